#include "core/ProgramClock.h"

#include <QtGlobal>

#include <atomic>
#include <limits>

namespace {

// Milliseconds added to the wall clock.
std::atomic<qint64> offsetMs{0};

// A character of a time text as a number: a text's UTF-16 unit or a UTF-8
// text's byte, which is below 128 exactly where the texts are alike.
char16_t unitAt(const QString& text, int at)
{
    return text.at(at).unicode();
}

char16_t unitAt(QByteArrayView text, int at)
{
    return static_cast<unsigned char>(text.at(at));
}

// The value of the digits of text from index for count characters; -1 when
// one of them is no digit.
template <typename Text> int digitsValue(const Text& text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = unitAt(text, i);
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

template <typename Text> QDate dayOf(const Text& time)
{
    static const int separatorAt[] = {4, 7, 10, 13, 16};
    if (time.size() != 19)
        return QDate();
    for (int i = 0; i < 5; ++i) {
        const char16_t expected = i < 2 ? u'-' : (i == 2 ? u' ' : u':');
        if (unitAt(time, separatorAt[i]) != expected)
            return QDate();
    }
    const int hour = digitsValue(time, 11, 2);
    const int minute = digitsValue(time, 14, 2);
    const int second = digitsValue(time, 17, 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return QDate();
    const int year = digitsValue(time, 0, 4);
    const int month = digitsValue(time, 5, 2);
    const int day = digitsValue(time, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return QDate();
    // An impossible date (month 13, April 31) gives an invalid one.
    return QDate(year, month, day);
}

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
    // Asked for every checked item: read from the text of the second, which
    // each thread writes once a second, rather than from the time zone.
    return dayOfTimeText(nowText());
}

QString ProgramClock::nowText()
{
    // Every check result asks for it, on several threads at once: each
    // thread writes the text of a second once and hands out copies of it
    // until the next second begins.
    thread_local qint64 secondWritten = std::numeric_limits<qint64>::min();
    thread_local QString text;
    const qint64 msecs = QDateTime::currentMSecsSinceEpoch() + offsetMs.load();
    const qint64 second = msecs >= 0 ? msecs / 1000 : (msecs - 999) / 1000;
    if (second != secondWritten) {
        text = QDateTime::fromMSecsSinceEpoch(second * 1000).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        secondWritten = second;
    }
    return text;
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

QDate ProgramClock::dayOfTimeText(const QString& time)
{
    return dayOf(time);
}

QDate ProgramClock::dayOfTimeText(QByteArrayView utf8Time)
{
    return dayOf(utf8Time);
}
