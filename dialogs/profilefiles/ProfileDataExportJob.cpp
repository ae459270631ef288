/*
 * Runs a ProfileDataExport under the ProgressJob loop: the first runStep() starts it, each later
 * step reports rows written against the total, and the job ends once the export's finished signal
 * sets m_isDone.
 */
#include "dialogs/profilefiles/ProfileDataExportJob.h"

namespace {

// How often the dialog looks at the export's progress.
constexpr int kLookEveryMs = 100;

} // namespace

ProfileDataExportJob::ProfileDataExportJob(QWidget* window, const ProfileDataExport::Request& request)
    : ProgressJob(window, tr("Exporting Profile Data"), tr("Quorvane is exporting profile data now... please wait..."),
                  kLookEveryMs)
    , m_request(request)
{
    connect(&m_export, &ProfileDataExport::finished, this, [this] { m_isDone = true; });
}

bool ProfileDataExportJob::runStep()
{
    if (!m_isStarted) {
        // A cancel that came before the first step has already set m_isDone, so the export never
        // starts.
        if (m_isDone)
            return false;
        m_isStarted = true;
        m_export.start(m_request);
    }
    showProgress(m_export.rowsWritten(), m_export.rowsTotal());
    return !m_isDone;
}

void ProfileDataExportJob::cancelWork()
{
    // Once started, only the export can end the job, through its finished signal; before that,
    // m_isDone ends it directly.
    if (m_isStarted)
        m_export.cancel();
    else
        m_isDone = true;
}
