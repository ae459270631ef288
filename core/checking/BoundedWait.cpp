/*
 * Both public waits lead into one private wait. It runs a fresh local event loop, registered with
 * the run so that a cancel can end it. Afterwards it sorts the end into cancel, finish or timeout.
 */
#include "core/checking/BoundedWait.h"

#include "core/checking/CheckRun.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>

#include <chrono>

BoundedWait::Outcome BoundedWait::forReply(QNetworkReply* reply, const QDeadlineTimer& deadline, CheckRun* run)
{
    return wait(reply, deadline, run);
}

BoundedWait::Outcome BoundedWait::forTime(qint64 ms, CheckRun* run)
{
    // A negative time becomes 0: the deadline has already passed, so no loop runs and the result
    // is Finished unless the run is cancelled.
    return wait(nullptr, QDeadlineTimer(std::max<qint64>(ms, 0)), run);
}

BoundedWait::Outcome BoundedWait::wait(QNetworkReply* reply, const QDeadlineTimer& deadline, CheckRun* run)
{
    QEventLoop loop;
    // With no run, registration counts as done. If it fails, the loop is skipped and there is
    // nothing to unregister.
    const bool registered = !run || run->registerWait(&loop);
    const bool alreadyDone = reply && reply->isFinished();
    if (registered && !alreadyDone && !deadline.hasExpired()) {
        // Each wait gets its own loop and its own connections: a quit meant
        // for an earlier wait can never end this one.
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        if (reply)
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!deadline.isForever())
            timer.start(std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0)));
        loop.exec();
    }
    if (run && registered)
        run->unregisterWait(&loop);
    // Cancel is checked first, so a cancelled run reports Cancelled even when the reply has
    // finished.
    if (run && run->isCancelled())
        return Outcome::Cancelled;
    // Without a reply, any end of the wait counts as Finished.
    if (!reply || reply->isFinished())
        return Outcome::Finished;
    return Outcome::TimedOut;
}
