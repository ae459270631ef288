/*
 * Polls count() every 100 ms and restarts the stall timer on each change. The wait ends at target,
 * after stallMs without change, or when stopped() returns true.
 */
#include "tests/support/GrowingCount.h"

#include <QElapsedTimer>
#include <QTest>

int waitForGrowingCount(const std::function<int()>& count, int target, int stallMs,
                        const std::function<bool()>& stopped)
{
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    int last = count();
    while (last < target && sinceProgress.elapsed() <= stallMs && !(stopped && stopped())) {
        QTest::qWait(100);
        const int now = count();
        if (now != last)
            sinceProgress.restart();
        last = now;
    }
    return last;
}
