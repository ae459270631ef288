/*
 * Runs a ProfileDataImport under the ProgressJob loop, reading m_file in slices of about kStepMs
 * each so the event loop keeps turning. open() must succeed before the steps run, because the
 * first step hands m_file to the import.
 */
#include "dialogs/profilefiles/ProfileDataImportJob.h"

namespace {

// Writing between two turns of the event loop.
constexpr int kStepMs = 40;

} // namespace

ProfileDataImportJob::ProfileDataImportJob(QWidget* window, SqlDb* store)
    : ProgressJob(window, tr("Importing Profile Data"), tr("Quorvane is importing profile data now... please wait..."),
                  0)
    , m_import(store)
{}

bool ProfileDataImportJob::open(const QString& path)
{
    m_file.setFileName(path);
    return m_file.open(QIODevice::ReadOnly);
}

bool ProfileDataImportJob::runStep()
{
    // Any outcome other than Running (finished, refused or cancelled) ends the job before any
    // further reading.
    if (m_import.outcome() != ProfileDataImport::Outcome::Running)
        return false;
    if (!m_isStarted) {
        m_isStarted = true;
        // If the import cannot start, the job ends at once; the caller reads outcome() and
        // error().
        if (!m_import.start(&m_file))
            return false;
    }
    const bool more = m_import.step(kStepMs);
    showProgress(m_import.bytesRead(), m_import.bytesTotal());
    // Progress is counted in bytes of the file read so far.
    return more;
}

void ProfileDataImportJob::cancelWork()
{
    m_import.cancel();
}
