/*
 * Gathers items and shows them in one callback per timer turn, skipping freed and repeated items.
 */
#include "app/StoredResultBatch.h"

#include "core/model/EngineItem.h"

#include <QSet>

#include <utility>

StoredResultBatch::StoredResultBatch(Show show, int intervalMs, QObject* parent)
    : QObject(parent), m_show(std::move(show))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &StoredResultBatch::flush);
}

void StoredResultBatch::add(EngineItem* item)
{
    if (!item)
        return;
    m_waiting.append(item);
    // The timer starts only for the first item of a batch, so later adds never postpone the show.
    if (!m_timer.isActive())
        m_timer.start();
}

void StoredResultBatch::flush()
{
    m_timer.stop();
    QList<EngineItem*> items;
    QSet<EngineItem*> taken;
    // Exchanged before the callback, so items added during it start a new batch.
    for (const QPointer<EngineItem>& item : std::exchange(m_waiting, {})) {
        if (item && !taken.contains(item.data())) {
            taken.insert(item.data());
            items.append(item.data());
        }
    }
    if (!items.isEmpty())
        m_show(items);
}

bool StoredResultBatch::isEmpty() const
{
    return m_waiting.isEmpty();
}
