#include "app/ScheduleThread.h"

#include "core/ProgramClock.h"
#include "app/ScheduleItem.h"

#include <QTimer>

#include <algorithm>

ScheduleThread::ScheduleThread(QObject* parent) : QThread(parent), m_scheduleItem(new ScheduleItem(this)) {}

ScheduleThread::~ScheduleThread()
{
    quit();
    wait();
}

void ScheduleThread::setScheduleDuration(int days)
{
    m_scheduleDuration = std::max(days, 1);
}

int ScheduleThread::scheduleDuration() const
{
    return m_scheduleDuration;
}

void ScheduleThread::setScheduleItem(ScheduleItem* item)
{
    m_scheduleItem = item;
}

void ScheduleThread::run()
{
    // Made here, so that the timer belongs to this thread and ticks in its event loop.
    m_timer = new QTimer;
    connect(m_timer, &QTimer::timeout, this, &ScheduleThread::checkSchedule);
    m_timer->start(tickIntervalMs);
    exec();
    delete m_timer;
    m_timer = nullptr;
}

void ScheduleThread::checkSchedule()
{
    checkScheduleAt(ProgramClock::now());
}

void ScheduleThread::checkScheduleAt(const QDateTime& now)
{
    if (!m_scheduleItem)
        return;
    const QDateTime due = m_scheduleItem->lastUpdateTime();
    // An unreadable due time would read as "now" at every tick.
    if (!due.isValid() || !now.isValid())
        return;

    // Whole seconds, truncated toward zero: a tick within a second of the due
    // time on either side counts as on time.
    if (m_scheduleItem->isEnabled() && now.secsTo(due) == 0) {
        const QDateTime next = due.addDays(m_scheduleDuration);
        emit scheduleTimeOut(next);
        m_scheduleItem->setLastUpdateTime(next);
        return;
    }
    if (due.secsTo(now) < 0)
        return;

    // Missed due times (the computer asleep, the program closed): one run,
    // and the next due time keeps the time of day and the period's rhythm.
    const qint64 periodSecs = qint64(m_scheduleDuration) * 24 * 60 * 60;
    const qint64 missedPeriods = due.secsTo(now) / periodSecs;
    QDateTime next = due.addDays(missedPeriods * m_scheduleDuration);
    // Days are not always 24 hours long: the last steps count real days.
    while (next.secsTo(now) >= 1)
        next = next.addDays(m_scheduleDuration);
    m_scheduleItem->setLastUpdateTime(next);
    emit scheduleTimeOut(next);
}
