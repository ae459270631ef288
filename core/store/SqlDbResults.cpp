// Storing check results: one row per profile, keyword, engine variant and day
// in the engines table.
#include "core/store/SqlDb.h"

#include "core/model/EngineItem.h"
#include "core/store/DataFileDamage.h"
#include "core/store/NativeStatement.h"
#include "core/store/ResultRowBinding.h"
#include "core/store/ResultStatements.h"
#include "core/store/StoreRead.h"

#include <QDate>
#include <QSqlError>
#include <QTime>

#include <sqlite3.h>

namespace {

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

// How long storing a result waits for another connection's write lock: a
// moment only, enough for a short write of another program to end.
constexpr int kResultBusyWaitMs = 50;

bool readNumber(const QString& text, int from, int length, int* number)
{
    int value = 0;
    for (int i = from; i < from + length; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    *number = value;
    return true;
}

// The date of a stored "yyyy-MM-dd hh:mm:ss" time; invalid when the text is
// not such a time. Written out because the general date parser cost a third
// of the time of storing a result.
QDate dateOfTime(const QString& time)
{
    static const int kLength = 19;
    if (time.size() != kLength || time.at(4) != QLatin1Char('-') || time.at(7) != QLatin1Char('-') ||
        time.at(10) != QLatin1Char(' ') || time.at(13) != QLatin1Char(':') || time.at(16) != QLatin1Char(':'))
        return {};
    int year, month, day, hour, minute, second;
    if (!readNumber(time, 0, 4, &year) || !readNumber(time, 5, 2, &month) || !readNumber(time, 8, 2, &day) ||
        !readNumber(time, 11, 2, &hour) || !readNumber(time, 14, 2, &minute) || !readNumber(time, 17, 2, &second))
        return {};
    if (!QTime::isValid(hour, minute, second))
        return {};
    return QDate(year, month, day);
}

QString dayText(const QDate& date)
{
    return date.toString(kDayFormat);
}

QString competitorsText(const EngineItem* item)
{
    // An empty list joins to a null text, stored as NULL.
    return item->compe.isEmpty() ? QString() : item->compe.join(QLatin1Char(','));
}

// The values of a result row in the numbering both store statements share:
// the item's columns (ResultRowBinding), then ?11 compe, ?12 and ?13 the
// bounds of the item's day. The texts made here live as long as the object,
// so SQLite need not copy them.
class ResultRowValues
{
public:
    ResultRowValues(const EngineItem* item, const QDate& day)
        : m_item(item), m_day(dayText(day)), m_nextDay(dayText(day.addDays(1))), m_competitors(competitorsText(item))
    {}

    void bindTo(NativeStatement& statement) const
    {
        ResultRowBinding::bindItem(statement, *m_item);
        statement.bind(11, m_competitors);
        statement.bind(12, m_day);
        statement.bind(13, m_nextDay);
    }

private:
    const EngineItem* m_item;
    const QString m_day;
    const QString m_nextDay;
    const QString m_competitors;
};

} // namespace

bool SqlDb::updateEngine(EngineItem* item)
{
    m_lastWriteProblem = StoreProblem::None;
    if (!item)
        return false;
    // A result never waits long for another program's lock: the window would
    // stand still meanwhile, once for every result. A result that finds the
    // file locked is kept by the caller and written again later.
    sqlite3* connection = nativeConnection();
    if (connection)
        sqlite3_busy_timeout(connection, kResultBusyWaitMs);
    const bool stored = runStampedWrite([&] { return storeResult(item); }, "cannot store a result");
    if (connection)
        sqlite3_busy_timeout(connection, busyTimeoutMs());
    return stored;
}

bool SqlDb::updateEngines(const QList<EngineItem*>& items)
{
    if (items.size() == 1)
        return updateEngine(items.first());
    m_lastWriteProblem = StoreProblem::None;
    sqlite3* connection = nativeConnection();
    if (!connection || items.contains(nullptr))
        return false;
    sqlite3_busy_timeout(connection, kResultBusyWaitMs);
    const bool stored = storeResultsTogether(items);
    sqlite3_busy_timeout(connection, busyTimeoutMs());
    return stored;
}

bool SqlDb::storeEarlierResult(EngineItem* item, EarlierResult* outcome)
{
    m_lastWriteProblem = StoreProblem::None;
    sqlite3* connection = nativeConnection();
    if (!item || !outcome || !connection)
        return false;
    sqlite3_busy_timeout(connection, kResultBusyWaitMs);
    const bool stored = storeUnlessSuperseded(item, outcome);
    sqlite3_busy_timeout(connection, busyTimeoutMs());
    return stored;
}

bool SqlDb::storeUnlessSuperseded(EngineItem* item, EarlierResult* outcome)
{
    // The look-ups and the write in one transaction: no other program's
    // write comes between them. Inside a transaction of another write (a
    // list import in steps) they become part of it, as a result does.
    return runStampedWrite(
        [&] {
            const QDate day = dateOfTime(item->nupTime);
            bool keywordKnown = false;
            bool laterOfDay = false;
            bool done = findsRow(QStringLiteral("SELECT 1 FROM keywords WHERE pro_id=? AND keyword_name=? LIMIT 1"),
                                 {item->proUrl, item->keywordId}, &keywordKnown);
            if (done && keywordKnown) {
                done = findsRow(QStringLiteral("SELECT 1 FROM engines WHERE pro_url=? AND keyword_id=? AND "
                                               "engine_name=? AND language=? AND nup_time>? AND nup_time<=? LIMIT 1"),
                                {item->proUrl, item->keywordId, item->engineName, item->language, item->nupTime,
                                 dayText(day.addDays(1))},
                                &laterOfDay);
            }
            *outcome = !keywordKnown ? EarlierResult::NoSuchKeyword
                                     : (laterOfDay ? EarlierResult::Superseded : EarlierResult::Stored);
            return done && (*outcome != EarlierResult::Stored || storeResult(item));
        },
        "cannot store an earlier result");
}

bool SqlDb::findsRow(const QString& sql, std::initializer_list<QVariant> values, bool* found)
{
    StoreRead read = readPreparedRows(sql, values);
    *found = read.next();
    return readServesChange(read);
}

bool SqlDb::readServesChange(const StoreRead& read)
{
    // The change names the read's cause, as a statement of its own would.
    if (read.failed())
        noteWriteFailure(read.error());
    return !read.failed();
}

bool SqlDb::storeResultsTogether(const QList<EngineItem*>& items)
{
    // Inside a transaction of another write (a list import in steps) the
    // results become part of it, one statement each, as a single one does.
    return runStampedWrite(
        [&] {
            for (EngineItem* item : items) {
                if (!storeResult(item))
                    return false;
            }
            return true;
        },
        "cannot store results");
}

bool SqlDb::runNative(const char* sql, const char* what)
{
    char* message = nullptr;
    const int code = sqlite3_exec(nativeConnection(), sql, nullptr, nullptr, &message);
    if (code == SQLITE_OK)
        return true;
    DataFileDamage::noteFailure(code);
    m_lastWriteProblem = StoreProblem::fromSqliteCode(code, m_dataFilePath);
    if (StoreProblem::keepsResults(lastWriteProblem()))
        qCDebug(lcStore) << what << message;
    else
        qCWarning(lcStore) << what << message;
    sqlite3_free(message);
    return false;
}

bool SqlDb::runPrepared(NativeStatement& statement, const char* sql, const char* what)
{
    if (statement.prepare(nativeConnection(), sql) && statement.run())
        return true;
    noteWriteFailure(statement, what);
    return false;
}

StoreProblem::Kind SqlDb::lastWriteProblem() const
{
    // Once damage is known every commit is refused, whatever the statement
    // said: the cause to tell is the damage.
    if (m_lastWriteProblem != StoreProblem::None && DataFileDamage::isKnown())
        return StoreProblem::Damaged;
    return m_lastWriteProblem;
}

void SqlDb::forgetLastWriteProblem()
{
    m_lastWriteProblem = StoreProblem::None;
}

QString SqlDb::withLastWriteProblem(const QString& sentence) const
{
    return StoreProblem::withCause(sentence, lastWriteProblem(), m_dataFilePath);
}

void SqlDb::noteWriteFailure(const NativeStatement& statement, const char* what)
{
    m_lastWriteProblem = StoreProblem::fromSqliteCode(statement.lastErrorCode(), m_dataFilePath);
    // A locked file or a full disk is retried every few moments until it
    // passes, and a damaged file refuses each result; the caller says so once.
    if (StoreProblem::keepsResults(lastWriteProblem()))
        qCDebug(lcStore) << what << statement.lastError();
    else
        qCWarning(lcStore) << what << statement.lastError();
}

void SqlDb::noteWriteFailure(const QSqlError& error)
{
    DataFileDamage::noteFailure(error);
    m_lastWriteProblem = StoreProblem::fromSqlError(error, m_dataFilePath);
    // A failure the database layer put no error to still had a cause.
    if (m_lastWriteProblem == StoreProblem::None)
        m_lastWriteProblem = StoreProblem::Other;
}

bool SqlDb::storeResult(EngineItem* item)
{
    qCDebug(lcStore) << "store result" << item->keywordId << item->engineName << item->language << item->nupTime
                     << item->compe;
    // Each result is its own transaction, committed at once, so that a
    // result once reported survives a crash. Each step is one statement,
    // atomic on its own: the look-up of the row of the day is part of the
    // write, so no other connection ever sees half of it.
    //
    // Either order of the two steps stores the same: a day with its row is
    // updated, a day without one gets a new row. A check run mostly does
    // one or the other (the first run of a day adds, a later one updates),
    // so the step that wrote last time goes first and a result usually
    // takes a single statement.
    bool written = false;
    const bool addFirst = m_lastResultAddedRow;
    if (!(addFirst ? insertUnlessDayHasRow(item, &written) : updateRowOfDay(item, &written)))
        return false;
    if (!written) {
        if (!(addFirst ? updateRowOfDay(item, &written) : insertUnlessDayHasRow(item, &written)))
            return false;
        if (written)
            m_lastResultAddedRow = !addFirst;
    }
    noteStoredResult();
    return true;
}

bool SqlDb::updateRowOfDay(const EngineItem* item, bool* updated)
{
    // The row of the day is the newest row (highest id) whose time reads as
    // a "yyyy-MM-dd hh:mm:ss" time of the item's day. The bounds let the
    // index narrow the search to that day; the pattern leaves out rows
    // within them whose time does not read as a time. Its note stays.
    *updated = false;
    const QDate itemDate = dateOfTime(item->nupTime);
    if (!itemDate.isValid())
        return true;
    NativeStatement& update = m_updateRowOfDay;
    if (!update.prepare(nativeConnection(),
                        "UPDATE engines SET lup_rank=?5, lup_url=?6, lup_time=?7, nup_rank=?8, nup_url=?9, "
                        "nup_time=?1, compe=?11 WHERE id=(SELECT max(id) FROM engines WHERE pro_url=?10 AND "
                        "keyword_id=?2 AND engine_name=?3 AND language=?4 AND nup_time>=?12 AND nup_time<=?13 AND "
                        "substr(nup_time, 1, 10)=?12 AND substr(nup_time, 11) GLOB ' [0-2][0-9]:[0-5][0-9]:[0-5][0-9]' "
                        "AND substr(nup_time, 12, 2)<'24')")) {
        noteWriteFailure(update, "cannot prepare the update of a result");
        return false;
    }
    const ResultRowValues values(item, itemDate);
    values.bindTo(update);
    if (!update.run()) {
        noteWriteFailure(update, "cannot update the row of the day");
        return false;
    }
    *updated = update.changes() > 0;
    return true;
}

bool SqlDb::appendEngine(EngineItem* item)
{
    if (!item)
        return false;
    bool inserted = false;
    return insertUnlessDayHasRow(item, &inserted);
}

bool SqlDb::insertUnlessDayHasRow(const EngineItem* item, bool* inserted)
{
    // As isEngineExist(): any row within the day's bounds, even one whose
    // time does not read as a time, means the day has its row.
    *inserted = false;
    NativeStatement& insert = m_insertUnlessDayHasRow;
    if (!insert.prepare(nativeConnection(), ResultStatements::insertUnlessDayHasRow)) {
        noteWriteFailure(insert, "cannot prepare the insert of a result");
        return false;
    }
    const ResultRowValues values(item, dateOfTime(item->nupTime));
    values.bindTo(insert);
    const bool ok = insert.run();
    qCDebug(lcStore) << "insert result row" << ok;
    if (!ok) {
        noteWriteFailure(insert, "cannot insert a result row");
        return false;
    }
    *inserted = insert.changes() > 0;
    return true;
}

bool SqlDb::isEngineExist(const QString& url, const QString& keyword, const QString& engineName,
                          const QString& language, const QString& time)
{
    // A bare day text sorts before every time of that day, so the two bare
    // days bound exactly the times of the first one.
    const QDate date = dateOfTime(time);
    return readPreparedRows(
               QStringLiteral("SELECT id FROM engines WHERE pro_url=? AND keyword_id=? AND engine_name=? AND "
                              "language=? AND nup_time>=? AND nup_time<=? LIMIT 1"),
               {url, keyword, engineName, language, dayText(date), dayText(date.addDays(1))})
        .next();
}

int SqlDb::engineYesterdayRank(EngineItem* item)
{
    if (!item)
        return 0;
    const QDate date = dateOfTime(item->nupTime);
    StoreRead read = readRows(
        QStringLiteral("SELECT nup_rank FROM engines WHERE pro_url=? AND keyword_id=? AND "
                       "engine_name=? AND language=? AND nup_time>=? AND nup_time<=? ORDER BY id"),
        {item->proUrl, item->keywordId, item->engineName, item->language, dayText(date.addDays(-1)), dayText(date)});
    int rank = 0;
    while (read.next())
        rank = read.value(0).toInt();
    return read.failed() ? 0 : rank;
}

void SqlDb::removeEngineItemOfDay(const QString& url, const QString& keyword, const QString& engineName,
                                  const QString& day)
{
    // The upper bound is the bare next day, so a row checked at the next
    // midnight belongs to the next day and stays.
    const QDate date = QDate::fromString(day, kDayFormat);
    if (!date.isValid())
        return;
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("DELETE FROM engines WHERE pro_url=? AND keyword_id=? AND engine_name=? AND "
                                 "nup_time>=? AND nup_time<=?"));
    bindValues(query, {url, keyword, engineName, day, dayText(date.addDays(1))});
    runStampedWrite([&query] { return query.exec(); }, "removing results");
    query.finish();
    runVacuum();
}

void SqlDb::removeEngineFromProfileByDay(const QString& url, const QString& day)
{
    const QDate date = QDate::fromString(day, kDayFormat);
    if (!date.isValid())
        return;
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("DELETE FROM engines WHERE pro_url=? AND nup_time>=? AND nup_time<=?"));
    bindValues(query, {url, day, dayText(date.addDays(1))});
    runStampedWrite([&query] { return query.exec(); }, "removing results");
    query.finish();
    runVacuum();
}

void SqlDb::removeEngine(EngineItem* item)
{
    // Only the item's own variant of its own keyword: the engine name alone
    // would take that engine's rows of every profile with it.
    if (!item)
        return;
    QSqlQuery query = newWriteQuery();
    query.prepare(
        QStringLiteral("DELETE FROM engines WHERE pro_url=? AND keyword_id=? AND engine_name=? AND language=?"));
    bindValues(query, {item->proUrl, item->keywordId, item->engineName, item->language});
    runStampedWrite([&query] { return query.exec(); }, "removing results");
    query.finish();
    runVacuum();
}
