#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>

// "Now" and "today" for the whole program. Everything that asks what day it
// is (the day roll-over of results, the schedule, date ranges of tables and
// charts, file names of reports) asks here, so that a test can move the clock
// instead of waiting for midnight.
//
// The clock runs at the wall clock's pace from a settable offset; setting it
// is meant for tests and for whole-program runs (QUORVANE_CLOCK_START, an ISO
// date and time the program's clock starts at). Thread-safe.
class ProgramClock
{
public:
    static QDateTime now();
    static QDate today();
    // "yyyy-MM-dd hh:mm:ss", the form of the data file and the result items.
    static QString nowText();
    // The day of a time in that form; invalid for any other text, and for an
    // impossible date or clock. Read digit by digit: Qt's date-time parsing
    // asks the time zone each time, which costs more than a chart's row or a
    // check result's handling.
    static QDate dayOfTimeText(const QString& time);
    // The same for the time's UTF-8 bytes, as the data file keeps them.
    static QDate dayOfTimeText(QByteArrayView utf8Time);
    // Cheap for callers that make many items a second.
    static qint64 nowSecsSinceEpoch();

    // From now on the clock reads start plus the time passed since this call.
    static void startAt(const QDateTime& start);
    // Moves the clock by the given seconds (may be negative).
    static void advance(qint64 seconds);
    // Back to the wall clock.
    static void reset();
    // Reads QUORVANE_CLOCK_START once; the program calls it at start.
    static void startFromEnvironment();
};
