// Notes: profile notes (the note table, one per profile and day) and result
// notes (engines.note, one per result row). Days are "yyyy-MM-dd" texts; a
// day's result rows lie between its text and the next day's text.
#include "core/store/SqlDb.h"

#include "core/store/StoreRead.h"

#include <QDate>

namespace {

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
const QString kProfileNoteOfDay = QStringLiteral("SELECT 1 FROM note WHERE pro_url=? AND create_date=? LIMIT 1");

// The text of a stored time before its first blank: its day.
QString dayOfTime(const QString& time)
{
    const qsizetype blank = time.indexOf(QLatin1Char(' '));
    return blank < 0 ? time : time.left(blank);
}

} // namespace

bool SqlDb::isProfileNoteExist(const QString& url, const QString& date)
{
    return readRows(kProfileNoteOfDay, {url, date}).next();
}

bool SqlDb::appendProfileNote(const QString& url, const QString& date, const QString& content)
{
    // Never a second note for a day, never an empty one; the existing text
    // stays. A day whose note could not be looked for gets none.
    bool noted = false;
    if (!content.isEmpty() && !findsRow(kProfileNoteOfDay, {url, date}, &noted))
        return false;
    if (content.isEmpty() || noted)
        return true;
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("INSERT INTO note(pro_url, create_date, content) VALUES(?, ?, ?)"));
    bindValues(query, {url, date, content});
    return execOrWarn(query, "adding a note");
}

bool SqlDb::updateProfileNote(const QString& url, const QString& date, const QString& content)
{
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("UPDATE note SET content=? WHERE pro_url=? AND create_date=?"));
    bindValues(query, {content, url, date});
    return execOrWarn(query, "updating a note");
}

bool SqlDb::removeProfileNote(const QString& url, const QString& date)
{
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("DELETE FROM note WHERE pro_url=? AND create_date=?"));
    bindValues(query, {url, date});
    return execOrWarn(query, "removing a note");
}

QString SqlDb::noteForProfile(const QString& url, const QString& date)
{
    return readRows(QStringLiteral("SELECT content FROM note WHERE pro_url=? AND create_date=?"), {url, date})
        .firstText();
}

QString SqlDb::profileNoteValue(const QString& url, const QString& date)
{
    return noteForProfile(url, date);
}

QStringList SqlDb::noteDateListForProfile(const QString& url)
{
    // Row order, repeats kept.
    return readRows(QStringLiteral("SELECT create_date FROM note WHERE pro_url=? ORDER BY id"), {url}).texts();
}

bool SqlDb::updateNoteForItem(const QString& note, const QString& url, const QString& keyword,
                              const QString& engineName, const QString& language, const QString& nupTime)
{
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("UPDATE engines SET note=? WHERE pro_url=? AND keyword_id=? AND engine_name=? AND "
                                 "language=? AND nup_time=?"));
    bindValues(query, {note, url, keyword, engineName, language, nupTime});
    return execOrWarn(query, "storing a result note");
}

QString SqlDb::noteForKeyword(const QString& url, const QString& keyword, const QDate& day)
{
    // Every noted row of the day, empty notes included, one per line.
    if (!day.isValid())
        return QStringLiteral("");
    const QStringList notes =
        readRows(QStringLiteral("SELECT note FROM engines WHERE pro_url=? AND keyword_id=? AND nup_time>=? AND "
                                "nup_time<=? AND note IS NOT NULL ORDER BY id"),
                 {url, keyword, day.toString(kDayFormat), day.addDays(1).toString(kDayFormat)})
            .texts();
    return notes.isEmpty() ? QStringLiteral("") : notes.join(QLatin1Char('\n'));
}

QStringList SqlDb::noteDateListForKeyword(const QString& url, const QString& keyword)
{
    // A day once per noted row; an empty note counts.
    QStringList dates =
        readRows(QStringLiteral(
                     "SELECT nup_time FROM engines WHERE pro_url=? AND keyword_id=? AND note IS NOT NULL ORDER BY id"),
                 {url, keyword})
            .texts();
    for (QString& date : dates)
        date = dayOfTime(date);
    return dates;
}

QString SqlDb::oldNoteContentForProfile(const QString& url, const QString& date)
{
    // One "keyword: note" line per row of the day with a non-empty note.
    const QDate day = QDate::fromString(date, kDayFormat);
    if (!day.isValid())
        return QStringLiteral("");
    QStringList lines;
    StoreRead read =
        readRowsOnThisThread(QStringLiteral("SELECT keyword_id, note FROM engines WHERE pro_url=? AND "
                                            "nup_time>=? AND nup_time<=? AND note IS NOT NULL ORDER BY id"),
                             {url, date, day.addDays(1).toString(kDayFormat)});
    while (read.next()) {
        const QString note = read.value(1).toString();
        if (!note.isEmpty())
            lines.append(tr("%1: %2").arg(read.value(0).toString(), note));
    }
    // Notes of a part of the day are not the day's notes.
    return lines.isEmpty() || read.failed() ? QStringLiteral("") : lines.join(QLatin1Char('\n'));
}

QStringList SqlDb::oldNoteDateListForProfile(const QString& url)
{
    QStringList dates;
    StoreRead read = readRowsOnThisThread(
        QStringLiteral("SELECT nup_time, note FROM engines WHERE pro_url=? AND note IS NOT NULL ORDER BY id"), {url});
    while (read.next()) {
        if (!read.value(1).toString().isEmpty())
            dates.append(dayOfTime(read.value(0).toString()));
    }
    return read.failed() ? QStringList() : dates;
}
