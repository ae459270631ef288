#pragma once

#include <QDeadlineTimer>

class CheckRun;
class QNetworkReply;

// The waits of a rank check: a local event loop of the worker's thread that
// ends when the reply finishes, when the deadline passes or when the run is
// cancelled; the thread never sleeps. A deadline that has passed before the
// wait begins ends it at once.
class BoundedWait
{
public:
    enum class Outcome {
        Finished,  // the reply finished (or, without a reply, the time ran out)
        TimedOut,  // the deadline passed while the reply was still running
        Cancelled, // the run was cancelled
    };

    // run may be null (no cancel).
    static Outcome forReply(QNetworkReply* reply, const QDeadlineTimer& deadline, CheckRun* run);
    static Outcome forTime(qint64 ms, CheckRun* run);

private:
    static Outcome wait(QNetworkReply* reply, const QDeadlineTimer& deadline, CheckRun* run);
};
