/*
 * Plain accessors over the schedule's on flag and next due time, with no checks.
 */
#include "app/ScheduleItem.h"

#include "core/ProgramClock.h"

// Until set, the due time is the construction moment.
ScheduleItem::ScheduleItem(QObject* parent) : QObject(parent), m_lastUpdateTime(ProgramClock::now()) {}

bool ScheduleItem::isEnabled() const
{
    return m_enabled;
}

void ScheduleItem::setEnable(bool enabled)
{
    m_enabled = enabled;
}

QDateTime ScheduleItem::lastUpdateTime() const
{
    return m_lastUpdateTime;
}

void ScheduleItem::setLastUpdateTime(const QDateTime& time)
{
    m_lastUpdateTime = time;
}
