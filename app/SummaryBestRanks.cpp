#include "app/SummaryBestRanks.h"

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
    while (m_next < m_pending.size() && slice.elapsed() < sliceMs) {
        const Pending& entry = m_pending.at(m_next++);
        ranks.append({entry.keyword, entry.engineKey, bestRank(entry.url, entry.keyword, entry.engineKey)});
    }
    emit found(ranks);
    if (m_next < m_pending.size())
        return;
    clear();
    emit filled();
}
