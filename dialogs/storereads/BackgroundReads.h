#pragma once

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>

// Reads of the data file that can take long (a large profile's whole
// history, its engine names, the days of its result-row notes) run here, off
// the GUI thread, so that a window opens at once and fills in as the answers
// come.
//
// The reads share one thread of their own (never Qt's global pool, which the
// GUI thread's painting waits on) with its own read-only connection to the
// data file, and run one after another in the order they were posted. An
// answer is handed back on the GUI thread, and only while its receiver still
// exists: a window closed while it fills never hears of its reads, and a read
// whose receiver is gone before it starts is skipped.
class BackgroundReads
{
public:
    // read() runs on the reads thread; done(result) then runs on the GUI
    // thread unless receiver is gone by then. Call on the GUI thread.
    template <class Read, class Done> static void post(QObject* receiver, Read read, Done done);

    // work() runs on the reads thread and answers no one.
    static void postDetached(std::function<void()> work);

    // True when no read is waiting, running or waiting to be handed back.
    static bool isIdle();

    // --- On the reads thread only ---
    // The thread's connection to the data file of the read that runs. A
    // read ends its statements before it returns: one left open would hold
    // the program's own writes back (the session's new mark cannot reach the
    // data file past it).
    static QSqlDatabase connection();

private:
    using Delivery = std::function<void()>;
    using Work = std::function<Delivery()>;
    static void start(QObject* receiver, Work work);
};

template <class Read, class Done> void BackgroundReads::post(QObject* receiver, Read read, Done done)
{
    start(receiver, [read = std::move(read), done = std::move(done)]() mutable -> Delivery {
        using Result = std::decay_t<std::invoke_result_t<Read&>>;
        auto result = std::make_shared<Result>(read());
        return [done, result]() mutable { done(*result); };
    });
}
