/*
 * Adds the profile list to a NewProfilesBatch in slices of about 40 ms, one slice per step of the
 * progress job, so the dialog keeps drawing and Cancel is answered between slices. The batch is
 * made at the first step, m_next carries the position across steps, and the batch is finished at
 * the list's end or at the first refused add; Cancel drops the batch instead.
 */
#include "dialogs/profilefiles/ProfileListImportJob.h"

#include "core/session/NewProfilesBatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// Writing between two turns of the event loop.
constexpr int kStepMs = 40;

} // namespace

// The main window's import command shows this progress: its texts are the window's.
ProfileListImportJob::ProfileListImportJob(QWidget* window, ProfileSession* session,
                                           const QList<QPair<QString, QStringList>>& profiles,
                                           const QStringList& engineKeys)
    : ProgressJob(window, QCoreApplication::translate("MainWindow", "Importing New Profiles"),
                  QCoreApplication::translate("MainWindow", "Quorvane is importing new profiles now... please wait..."),
                  0)
    , m_session(session)
    , m_profiles(profiles)
    , m_engineKeys(engineKeys)
{}

ProfileListImportJob::~ProfileListImportJob() = default;

bool ProfileListImportJob::runStep()
{
    if (m_isCancelled)
        return false;
    if (!m_batch) {
        // Made in a step rather than in the constructor, so a batch that cannot begin ends the job
        // at once with isWritten() false.
        m_batch = std::make_unique<NewProfilesBatch>(m_session, m_engineKeys);
        if (!m_batch->isActive())
            return false;
    }
    QElapsedTimer timer;
    timer.start();
    bool ok = true;
    // The clock is read before each add, so every step adds at least one profile; a step that adds
    // 100 of 250 shows 100/250 and returns true.
    while (ok && m_next < m_profiles.size() && timer.elapsed() < kStepMs) {
        const QPair<QString, QStringList>& profile = m_profiles.at(m_next++);
        ok = m_batch->add(profile.first, profile.second);
    }
    showProgress(m_next, m_profiles.size());
    if (ok && m_next < m_profiles.size())
        return true;
    // Reached at the list's end or after a refused add, when ok is false.
    m_isWritten = m_batch->finish(ok);
    return false;
}

void ProfileListImportJob::cancelWork()
{
    // Set before the batch goes, so a later runStep returns at once instead of making a new batch.
    m_isCancelled = true;
    // Rolls back.
    m_batch.reset();
}
