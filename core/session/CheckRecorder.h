#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class EngineItem;
class KeywordCheckService;
class ProfileSession;

// Runs rank checks over loaded items and records every result as it arrives,
// with no window needed: the workers check copies of the items; each
// finished copy is applied to its loaded item and stored through the session
// on the GUI thread, as soon as the reports before it are handled (results
// that arrive together share one commit). A window follows the signals for
// its progress and status texts.
class CheckRecorder : public QObject
{
    Q_OBJECT

public:
    // The service becomes the recorder's (its Qt child).
    CheckRecorder(ProfileSession* session, KeywordCheckService* service, QObject* parent = nullptr);
    // Stops a running check and waits (bounded) for its workers.
    ~CheckRecorder() override;

    KeywordCheckService* service() const { return m_service; }

    // Starts a check of the loaded items; false (nothing started) while a run
    // goes on or when the list is empty.
    bool start(const QList<EngineItem*>& items);
    // A run started and neither ended nor cancelled.
    bool isRunning() const { return m_running && !m_cancelled; }
    // Stops the run: no later result is recorded; runCancelled follows.
    void cancel();
    // Stops the run and waits for its workers at most timeoutMs; false when
    // some still ran then.
    bool stop(int timeoutMs);

    int total() const { return m_total; }
    int handled() const { return m_handled; }
    int unstored() const { return m_unstored; }

signals:
    void runStarted(int total);
    // One result was applied to its loaded item (stored true when it reached
    // the data file or is kept until the file can take it).
    void resultRecorded(EngineItem* item, bool stored);
    // The run ended with every reported result recorded; results the data
    // file could not take yet are counted by the session's resultWrites().
    // unstoredResults counts the results that are not stored: those refused
    // at once, and those kept and refused once written at last.
    void runFinished(int unstoredResults);
    // The run was cancelled (by cancel() or by the proxy question).
    void runCancelled();
    // A cancelled run's workers have stopped; what was recorded before the
    // cancel is in the data file. A cancelled run never reports runFinished.
    void cancelledRunEnded();

private slots:
    void recordReported(EngineItem* copy);
    void serviceFinished();
    void serviceCancelled();

private:
    // Records the results that arrived since the last time, in their order.
    void recordArrived();
    void endRun();

    ProfileSession* m_session = nullptr;
    KeywordCheckService* m_service = nullptr;
    // The workers' copies of the current run; freed once no worker can use them.
    std::vector<std::unique_ptr<EngineItem>> m_copies;
    // Reported copies not yet recorded.
    QList<EngineItem*> m_arrived;
    bool m_running = false;
    bool m_cancelled = false;
    int m_total = 0;
    int m_handled = 0;
    int m_unstored = 0;
    // Kept results refused for good before the run began (ResultWriteQueue::refusedCount()).
    int m_refusedBeforeRun = 0;
};
