#pragma once

#include <QDateTime>
#include <QThread>

class QTimer;
class ScheduleItem;

// Ticks once a second on a thread of its own. The object itself lives in
// the thread that made it (the GUI thread), so each tick reaches
// checkSchedule() there as a queued call: the due test, the advance of the
// item and scheduleTimeOut all happen on the GUI thread.
class ScheduleThread : public QThread
{
    Q_OBJECT

public:
    explicit ScheduleThread(QObject* parent = nullptr);
    // Ends the ticking and waits for the thread: a QThread destroyed while it
    // runs aborts the program.
    ~ScheduleThread() override;

    // The period in days; a period below one day counts as one day, since
    // the catch-up could otherwise never reach the present.
    void setScheduleDuration(int days);
    int scheduleDuration() const;
    // The item to test and advance; not owned. Both setters go before start().
    void setScheduleItem(ScheduleItem* item);

    // The due test for the given moment; checkSchedule() passes the clock's.
    void checkScheduleAt(const QDateTime& now);

    static constexpr int tickIntervalMs = 1000;

signals:
    // Carries the next due time, never the one that has just come.
    void scheduleTimeOut(QDateTime next);

public slots:
    void checkSchedule();

protected:
    void run() override;

private:
    int m_scheduleDuration = 1;
    QTimer* m_timer = nullptr;
    ScheduleItem* m_scheduleItem = nullptr;
};
