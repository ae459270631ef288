#pragma once

#include <QtGlobal>

#include <functional>

// Every wait of a rank check in one place, with the program's real values.
// Tests shrink them all at once with setScale() (0.01 turns the 120 s
// time-out into 1.2 s) and replace the random jitter with setRandomSource().
// Both seams are meant to be set before a run starts, not during one.
class CheckTiming
{
public:
    // Wait before an item when the configured delay applies to Google only.
    static constexpr int itemWaitMs = 2000;
    // The configured delay never goes below this many seconds.
    static constexpr int minimumDelaySeconds = 3;
    // The random part of the delay: 0 to this many seconds, inclusive.
    static constexpr int maximumJitterSeconds = 5;
    // One check, every request and redirect included, ends by this time.
    static constexpr int checkTimeoutMs = 120000;
    // One minute of the advanced delay's pause between cycles.
    static constexpr int pauseMinuteMs = 60000;

    // The wait before an item for "2000 ms" scaled.
    static qint64 itemWait();
    // max(delaySeconds, 3) + jitter seconds, the jitter drawn from the random source.
    static qint64 randomDelay(int delaySeconds);
    // The time-out of one check.
    static qint64 checkTimeout();
    // The pause after a cycle of minutes minutes (never negative).
    static qint64 cyclePause(int minutes);

    // 1.0 is real time; tests use smaller factors. Values below 0 count as 0.
    static void setScale(double scale);
    static double scale();
    // Scales only the waits (before items, the random delay, the pause) and
    // keeps the check's time-out: a benchmark runs with no waits at all.
    static void setWaitScale(double scale);
    // Whole-program tests shorten the waits of the program they start
    // through the environment variable QUORVANE_WAIT_SCALE, a factor from 0
    // to 1: hundreds of keywords then take seconds rather than minutes. A
    // value that is no such factor is ignored; the waits never grow.
    static void shortenWaitsFromEnvironment();
    // Returns 0 .. bound-1; the default draws from QRandomGenerator::global().
    using RandomSource = std::function<int(int bound)>;
    static void setRandomSource(RandomSource source);
    static void resetRandomSource();

private:
    static qint64 scaled(qint64 ms);
    static qint64 scaledWait(qint64 ms);
};
