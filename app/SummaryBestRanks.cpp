#include "app/SummaryBestRanks.h"

#include "core/store/DamageWatch.h"
#include "core/store/SqlDb.h"

#include <QElapsedTimer>

namespace {

// Work between two turns of the event loop: short enough that the window
// answers, long enough that the timer costs nothing next to the lookups.
constexpr int sliceMs = 30;

} // namespace

SummaryBestRanks::SummaryBestRanks(SqlDb* store, QObject* parent) : QObject(parent), m_store(store)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &SummaryBestRanks::fillSlice);
}

void SummaryBestRanks::add(const QString& url, const QString& keyword, const QString& engineKey)
{
    m_pending.append({url, keyword, engineKey});
}

void SummaryBestRanks::start()
{
    if (m_next < m_pending.size() && !m_timer.isActive())
        m_timer.start();
}

void SummaryBestRanks::clear()
{
    stop();
    m_metDamage = false;
}

void SummaryBestRanks::stop()
{
    m_timer.stop();
    m_pending.clear();
    m_next = 0;
}

QString SummaryBestRanks::bestRank(const QString& url, const QString& keyword, const QString& engineKey) const
{
    return m_store->highestRankForEngine(url, keyword, engineKey);
}

void SummaryBestRanks::fillSlice()
{
    QElapsedTimer slice;
    slice.start();
    QList<Found> ranks;
    const DamageWatch reads;
    while (m_next < m_pending.size() && slice.elapsed() < sliceMs && !reads.metDamage()) {
        const Pending& entry = m_pending.at(m_next++);
        ranks.append({entry.keyword, entry.engineKey, bestRank(entry.url, entry.keyword, entry.engineKey)});
    }
    // A rank that could not be read is none; the window says why, and the
    // lookups after it would meet the same damaged file.
    if (reads.metDamage()) {
        m_metDamage = true;
        stop();
        emit found(ranks);
        emit damageMet();
        return;
    }
    emit found(ranks);
    if (m_next < m_pending.size())
        return;
    stop();
    emit filled();
}
