#include "core/ProgramClock.h"

#include <QtGlobal>

#include <atomic>

namespace {

// Milliseconds added to the wall clock.
std::atomic<qint64> offsetMs{0};

} // namespace

QDateTime ProgramClock::now()
{
    return QDateTime::currentDateTime().addMSecs(offsetMs.load());
}

qint64 ProgramClock::nowSecsSinceEpoch()
{
    return (QDateTime::currentMSecsSinceEpoch() + offsetMs.load()) / 1000;
}

QDate ProgramClock::today()
{
    return now().date();
}

QString ProgramClock::nowText()
{
    return now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

void ProgramClock::startAt(const QDateTime& start)
{
    if (!start.isValid())
        return;
    offsetMs.store(QDateTime::currentDateTime().msecsTo(start));
}

void ProgramClock::advance(qint64 seconds)
{
    offsetMs.fetch_add(seconds * 1000);
}

void ProgramClock::reset()
{
    offsetMs.store(0);
}

void ProgramClock::startFromEnvironment()
{
    const QString text = qEnvironmentVariable("QUORVANE_CLOCK_START").trimmed();
    if (text.isEmpty() || text.size() > 40)
        return;
    startAt(QDateTime::fromString(text, Qt::ISODate));
}
