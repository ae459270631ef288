/*
 * Times start-up events from one process-wide clock, writing each event's first occurrence only.
 */
#include "app/StartupLog.h"

#include "app/LogVerbosity.h"
#include "platform/TerminalLog.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QSet>

namespace {

QElapsedTimer& startClock()
{
    static QElapsedTimer timer;
    return timer;
}

} // namespace

void StartupLog::start()
{
    startClock().start();
}

void StartupLog::mark(const char* event)
{
    // Keyed by the text, not the pointer: equal strings count as one event.
    static QSet<QByteArray> written;
    const QByteArray key(event);
    if (written.contains(key))
        return;
    written.insert(key);
    // A mark before start() starts the clock, reading near 0 ms.
    if (!startClock().isValid())
        startClock().start();
    if (!LogVerbosity::tellsProgress())
        return;
    TerminalLog::writeLine("quorvane: " + QByteArray(event) + " in " + QByteArray::number(startClock().elapsed()) +
                           " ms");
}
