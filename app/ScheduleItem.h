#pragma once

#include <QDateTime>
#include <QObject>

// The state of the scheduled update: whether it is on and when the next
// scheduled update is due. The time kept is a due time; one read from the
// options may already have passed when the schedule starts.
class ScheduleItem : public QObject
{
    Q_OBJECT

public:
    explicit ScheduleItem(QObject* parent = nullptr);

    bool isEnabled() const;
    void setEnable(bool enabled);
    // The next due time (named after the stored option it comes from).
    QDateTime lastUpdateTime() const;
    void setLastUpdateTime(const QDateTime& time);

private:
    bool m_enabled = false;
    QDateTime m_lastUpdateTime;
};
