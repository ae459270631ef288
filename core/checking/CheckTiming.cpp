/*
 * Turns the check's wait constants into milliseconds through two atomic factors. The time-out uses
 * timingScale and every wait uses waitScale. setScale() moves both factors, while setWaitScale()
 * and the environment moves only the waits. The jitter is drawn under a mutex, from a replaceable
 * source or else the global generator.
 */
#include "core/checking/CheckTiming.h"

#include <QMutex>
#include <QString>
#include <QtGlobal>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Scales only checkTimeout().
std::atomic<double> timingScale{1.0};
// Scales the item wait, the random delay and the cycle pause.
std::atomic<double> waitScale{1.0};

QMutex randomLock;
CheckTiming::RandomSource randomSource;

int drawJitter(int bound)
{
    QMutexLocker lock(&randomLock);
    const int value = randomSource ? randomSource(bound) : int(QRandomGenerator::global()->bounded(bound));
    // Keeps a replaced source that answers out of range within 0 .. bound-1.
    return std::clamp(value, 0, bound - 1);
}

} // namespace

qint64 CheckTiming::scaled(qint64 ms)
{
    // Rounded to the nearest millisecond: at 0.01 the 120000 ms time-out becomes 1200.
    return qint64(std::llround(double(ms) * timingScale.load()));
}

qint64 CheckTiming::scaledWait(qint64 ms)
{
    return qint64(std::llround(double(ms) * waitScale.load()));
}

qint64 CheckTiming::itemWait()
{
    return scaledWait(itemWaitMs);
}

qint64 CheckTiming::randomDelay(int delaySeconds)
{
    // The bound is 6, so the jitter is 0 to 5: delaySeconds 1 with a draw of 4 gives max(1, 3) + 4
    // = 7 s, or 7000 ms at scale 1.
    const int seconds = std::max(delaySeconds, minimumDelaySeconds) + drawJitter(maximumJitterSeconds + 1);
    return scaledWait(qint64(seconds) * 1000);
}

qint64 CheckTiming::checkTimeout()
{
    return scaled(checkTimeoutMs);
}

qint64 CheckTiming::cyclePause(int minutes)
{
    // Negative minutes count as 0, so the pause is never negative.
    return scaledWait(qint64(std::max(minutes, 0)) * pauseMinuteMs);
}

void CheckTiming::setScale(double scale)
{
    timingScale.store(std::max(scale, 0.0));
    waitScale.store(std::max(scale, 0.0));
}

void CheckTiming::shortenWaitsFromEnvironment()
{
    constexpr int longestFactorText = 16;
    const QString text = qEnvironmentVariable("QUORVANE_WAIT_SCALE").trimmed();
    // An unset, blank or over-long value leaves the waits as they are before any parsing.
    if (text.isEmpty() || text.size() > longestFactorText)
        return;
    bool isNumber = false;
    const double factor = text.toDouble(&isNumber);
    // Factors of 1 or more, negatives and non-numbers are ignored, so the waits can only shrink; 0
    // removes them.
    if (isNumber && factor >= 0.0 && factor < 1.0)
        setWaitScale(factor);
}

void CheckTiming::setWaitScale(double scale)
{
    waitScale.store(std::max(scale, 0.0));
}

double CheckTiming::scale()
{
    return timingScale.load();
}

void CheckTiming::setRandomSource(RandomSource source)
{
    QMutexLocker lock(&randomLock);
    randomSource = std::move(source);
}

void CheckTiming::resetRandomSource()
{
    setRandomSource(RandomSource());
}
