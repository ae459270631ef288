#pragma once

#include "core/StoreProblem.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

class EngineItem;
class SqlDb;

// The way check results reach the data file. A result the file cannot take
// now (another program holds its lock, the disk is full) is not lost: a copy
// is kept and written again every few moments, and at the end of a run,
// until the file takes it. Results are written in the order they came: once
// one is kept, the next ones queue behind it. The window never waits for the
// lock meanwhile: each try waits only a moment (SqlDb::updateEngine).
// GUI thread only.
class ResultWriteQueue : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        Written,
        // Kept for a later try: the data file cannot take it now.
        Kept,
        // Refused for good (not a lock, not a full disk).
        Failed,
    };

    explicit ResultWriteQueue(SqlDb* store, QObject* parent = nullptr);
    // A last try for what is kept (waiting a few seconds for a lock to
    // free); what still cannot be written is logged.
    ~ResultWriteQueue() override;

    // Writes the result's values now, or keeps a copy of them.
    Outcome write(EngineItem* item);
    // Writes results that came together in one commit, or, when the file
    // cannot take them all so, each on its own as write() does (kept,
    // refused or written); an outcome for each, in their order.
    QList<Outcome> writeAll(const QList<EngineItem*>& items);
    // Tries now to write what is kept, in order; true when nothing is kept
    // any more.
    bool flush();
    int pendingCount() const { return int(m_pending.size()); }
    // Why results are kept; None when none are.
    StoreProblem::Kind problem() const { return m_problem; }
    // Kept results the data file refused for good when they were written
    // at last, since the queue was made.
    int refusedCount() const { return m_refusedTotal; }

    // Kept results of profiles or keywords that are gone must not come back
    // as rows; a renamed profile's kept results follow its new address.
    void discardProfile(const QString& url);
    void discardKeywords(const QString& url, const QStringList& keywords);
    void renameProfile(const QString& oldUrl, const QString& newUrl);

    // How often kept results are tried again; tests shorten it.
    static void setRetryInterval(int ms);

signals:
    // The first result was kept, naming why: the user is told once for each
    // stretch of time the file cannot be written.
    void writesDelayed(StoreProblem::Kind problem);
    // No result is kept any more: written of them reached the data file,
    // refused were refused for good (and dropped) when they were written at
    // last, since writesDelayed.
    void delayedWritesDone(int written, int refused);
    // A kept result of this item was refused for good when it was written
    // at last (not a lock, not a full disk) and is dropped; no later result
    // of the item waits behind it.
    void keptResultRefused(const QString& url, const QString& keyword, const QString& engineName,
                           const QString& language);

private:
    void keep(const EngineItem* item);
    // Drops the first kept result, which the data file refused for good.
    void dropRefused();
    void discardWhere(const std::function<bool(const EngineItem&)>& doomed);
    void finishIfEmpty();

    SqlDb* m_store = nullptr;
    std::deque<std::unique_ptr<EngineItem>> m_pending;
    StoreProblem::Kind m_problem = StoreProblem::None;
    int m_writtenSinceDelay = 0;
    int m_refusedSinceDelay = 0;
    int m_refusedTotal = 0;
    QTimer m_retry;
};
