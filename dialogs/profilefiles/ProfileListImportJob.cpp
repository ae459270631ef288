#include "dialogs/profilefiles/ProfileListImportJob.h"

#include "core/store/SqlDb.h"
#include "core/store/StoreTransaction.h"
#include "dialogs/profiles/ProfileRecords.h"

#include <QElapsedTimer>

namespace {

// Writing between two turns of the event loop.
constexpr int kStepMs = 40;

} // namespace

ProfileListImportJob::ProfileListImportJob(QWidget* window, SqlDb* store,
                                           const QList<QPair<QString, QStringList>>& profiles,
                                           const QStringList& engineKeys)
    : ProgressJob(window, tr("Importing New Profiles"), tr("Quorvane is importing new profiles now... please wait..."),
                  0)
    , m_store(store)
    , m_profiles(profiles)
    , m_engineKeys(engineKeys)
{}

ProfileListImportJob::~ProfileListImportJob() = default;

bool ProfileListImportJob::runStep()
{
    if (m_isCancelled)
        return false;
    if (!m_transaction) {
        m_transaction = std::make_unique<StoreTransaction>(m_store->database());
        if (!m_transaction->isActive())
            return false;
    }
    QElapsedTimer timer;
    timer.start();
    bool ok = true;
    while (ok && m_next < m_profiles.size() && timer.elapsed() < kStepMs) {
        const QPair<QString, QStringList>& profile = m_profiles.at(m_next++);
        // The list may name a profile twice: the first line makes it.
        if (m_store->isKeyProjectExist(profile.first))
            continue;
        ok = ProfileRecords::insertNewProfile(m_store, profile.first, profile.second, m_engineKeys);
        if (ok)
            m_written.append(profile.first);
    }
    showProgress(m_next, m_profiles.size());
    if (ok && m_next < m_profiles.size())
        return true;
    m_isWritten = m_transaction->finish(ok);
    if (!m_isWritten)
        m_written.clear();
    return false;
}

void ProfileListImportJob::cancelWork()
{
    m_isCancelled = true;
    // Rolls back.
    m_transaction.reset();
    m_written.clear();
}
