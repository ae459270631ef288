#include "core/EndDeadline.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace {

QMutex s_lock;
// Forever until the end is asked for.
QDeadlineTimer s_deadline(QDeadlineTimer::Forever);

} // namespace

void EndDeadline::start(int ms)
{
    QMutexLocker locker(&s_lock);
    // A second request does not give more time.
    if (s_deadline.isForever())
        s_deadline.setRemainingTime(std::max(0, ms));
}

int EndDeadline::allowedWaitMs(int wantedMs)
{
    QMutexLocker locker(&s_lock);
    if (s_deadline.isForever())
        return wantedMs;
    return int(std::clamp<qint64>(s_deadline.remainingTime(), 0, wantedMs));
}

void EndDeadline::reset()
{
    QMutexLocker locker(&s_lock);
    s_deadline = QDeadlineTimer(QDeadlineTimer::Forever);
}
