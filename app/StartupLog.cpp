#include "app/StartupLog.h"

#include "app/LogVerbosity.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QSet>

#include <cstdio>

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
    static QSet<QByteArray> written;
    const QByteArray key(event);
    if (written.contains(key))
        return;
    written.insert(key);
    if (!startClock().isValid())
        startClock().start();
    if (!LogVerbosity::tellsProgress())
        return;
    std::fprintf(stderr, "quorvane: %s in %lld ms\n", event, static_cast<long long>(startClock().elapsed()));
    std::fflush(stderr);
}
