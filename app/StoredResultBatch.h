#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class EngineItem;

// Stored results gathered for the views. A check run with no waits stores
// hundreds of results a second; repainting the summary and the detail table
// for each one kept the window busy and slowed the run to half its pace.
// The results still reach the data file one by one; the views catch up a
// few times a second with every result of the moment at once.
class StoredResultBatch : public QObject
{
    Q_OBJECT

public:
    using Show = std::function<void(const QList<EngineItem*>&)>;

    StoredResultBatch(Show show, int intervalMs, QObject* parent = nullptr);

    // The item shows at the next turn: within intervalMs of the first
    // result of a batch.
    void add(EngineItem* item);
    // Shows what waits now (the run has ended, the views are rebuilt).
    void flush();
    bool isEmpty() const;

private:
    Show m_show;
    QTimer m_timer;
    // Items may be freed meanwhile (a profile removed, the data reloaded).
    QList<QPointer<EngineItem>> m_waiting;
};
