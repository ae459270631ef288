// Storing check results: one row per profile, keyword, engine variant and day
// in the engines table.
#include "core/store/SqlDb.h"

#include "core/model/EngineItem.h"

#include <QDate>
#include <QSqlError>
#include <QTime>

namespace {

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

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

QVariant competitorsText(const EngineItem* item)
{
    // An empty list joins to a null text, stored as NULL.
    return item->compe.join(QLatin1Char(','));
}

} // namespace

bool SqlDb::updateEngine(EngineItem* item)
{
    if (!item)
        return false;
    // The look-up and the write form one transaction: one commit per result
    // instead of one per statement, and no other connection sees half of it.
    if (!beginSavepoint())
        return false;
    return endSavepoint(storeResult(item));
}

bool SqlDb::storeResult(EngineItem* item)
{
    qCDebug(lcStore) << "store result" << item->keywordId << item->engineName << item->language << item->nupTime
                     << item->compe;

    // The row of the item's day, newest row id first. Only rows whose time
    // text lies within the day's bounds can be the day's row, so the index
    // narrows the walk to them instead of the variant's whole history. The
    // bounds are those of isEngineExist(), so the same rows also tell whether
    // a new row may be added.
    const QDate itemDate = dateOfTime(item->nupTime);
    if (!itemDate.isValid())
        return appendNewDay(item);
    QString storedTime;
    bool hasRowOfDay = false;
    bool hasRowWithinBounds = false;
    {
        StatementScope scope(preparedStatement(QStringLiteral(
            "SELECT nup_time FROM engines WHERE pro_url=? AND keyword_id=? AND engine_name=? AND language=? "
            "AND nup_time>=? AND nup_time<=? ORDER BY id DESC")));
        QSqlQuery& query = scope.query();
        bindValues(query, {item->proUrl, item->keywordId, item->engineName, item->language, dayText(itemDate),
                           dayText(itemDate.addDays(1))});
        if (!query.exec()) {
            qCWarning(lcStore) << "cannot look up the row of the day" << query.lastError().text();
            return false;
        }
        while (query.next()) {
            hasRowWithinBounds = true;
            const QString time = query.value(0).toString();
            if (dateOfTime(time) == itemDate) {
                storedTime = time;
                hasRowOfDay = true;
                break;
            }
        }
    }
    if (!hasRowOfDay) {
        // As appendEngine(): a row within the day's bounds, even one whose
        // time does not read as a time, means the day has its row.
        return hasRowWithinBounds || insertEngineRow(item);
    }

    // The note of the row stays as it is.
    StatementScope scope(preparedStatement(QStringLiteral(
        "UPDATE engines SET keyword_id=?, engine_name=?, language=?, lup_rank=?, lup_url=?, lup_time=?, nup_rank=?, "
        "nup_url=?, nup_time=?, pro_url=?, compe=? WHERE pro_url=? AND keyword_id=? AND engine_name=? AND "
        "nup_time=? AND language=?")));
    QSqlQuery& update = scope.query();
    bindValues(update, {item->keywordId, item->engineName, item->language, item->lupRank, item->lupUrl, item->lupTime,
                        item->nupRank, item->nupUrl, item->nupTime, item->proUrl, competitorsText(item), item->proUrl,
                        item->keywordId, item->engineName, storedTime, item->language});
    const bool ok = update.exec();
    if (!ok)
        qCWarning(lcStore) << "cannot update the row of the day" << update.lastError().text();
    return ok;
}

bool SqlDb::appendEngine(EngineItem* item)
{
    if (!item)
        return false;
    if (!beginSavepoint())
        return false;
    return endSavepoint(appendNewDay(item));
}

bool SqlDb::appendNewDay(const EngineItem* item)
{
    if (isEngineExist(item->proUrl, item->keywordId, item->engineName, item->language, item->nupTime))
        return true;
    return insertEngineRow(item);
}

bool SqlDb::beginSavepoint()
{
    // A savepoint rather than BEGIN, so that it also nests inside a
    // transaction a caller may have open.
    StatementScope scope(preparedStatement(QStringLiteral("SAVEPOINT store_result")));
    if (scope.query().exec())
        return true;
    qCWarning(lcStore) << "cannot start storing a result" << scope.query().lastError().text();
    return false;
}

bool SqlDb::endSavepoint(bool commit)
{
    if (!commit) {
        StatementScope rollback(preparedStatement(QStringLiteral("ROLLBACK TO store_result")));
        rollback.query().exec();
    }
    StatementScope release(preparedStatement(QStringLiteral("RELEASE store_result")));
    if (release.query().exec())
        return commit;
    qCWarning(lcStore) << "cannot commit a result" << release.query().lastError().text();
    return false;
}

bool SqlDb::insertEngineRow(const EngineItem* item)
{
    StatementScope scope(preparedStatement(
        QStringLiteral("INSERT INTO engines(nup_time, keyword_id, engine_name, language, lup_rank, lup_url, lup_time, "
                       "nup_rank, nup_url, pro_url, compe) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")));
    QSqlQuery& insert = scope.query();
    bindValues(insert, {item->nupTime, item->keywordId, item->engineName, item->language, item->lupRank, item->lupUrl,
                        item->lupTime, item->nupRank, item->nupUrl, item->proUrl, competitorsText(item)});
    const bool ok = insert.exec();
    qCDebug(lcStore) << "insert result row" << ok;
    if (!ok)
        qCWarning(lcStore) << "cannot insert a result row" << insert.lastError().text();
    return ok;
}

bool SqlDb::isEngineExist(const QString& url, const QString& keyword, const QString& engineName,
                          const QString& language, const QString& time)
{
    // A bare day text sorts before every time of that day, so the two bare
    // days bound exactly the times of the first one.
    const QDate date = dateOfTime(time);
    StatementScope scope(preparedStatement(
        QStringLiteral("SELECT id FROM engines WHERE pro_url=? AND keyword_id=? AND engine_name=? AND language=? "
                       "AND nup_time>=? AND nup_time<=? LIMIT 1")));
    QSqlQuery& query = scope.query();
    bindValues(query, {url, keyword, engineName, language, dayText(date), dayText(date.addDays(1))});
    return query.exec() && query.next();
}

int SqlDb::engineYesterdayRank(EngineItem* item)
{
    if (!item)
        return 0;
    const QDate date = dateOfTime(item->nupTime);
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT nup_rank FROM engines WHERE pro_url=? AND keyword_id=? AND engine_name=? "
                                 "AND language=? AND nup_time>=? AND nup_time<=? ORDER BY id"));
    bindValues(query, {item->proUrl, item->keywordId, item->engineName, item->language, dayText(date.addDays(-1)),
                       dayText(date)});
    int rank = 0;
    if (query.exec()) {
        while (query.next())
            rank = query.value(0).toInt();
    }
    return rank;
}

void SqlDb::removeEngineItemOfDay(const QString& url, const QString& keyword, const QString& engineName,
                                  const QString& day)
{
    // The upper bound is the bare next day, so a row checked at the next
    // midnight belongs to the next day and stays.
    const QDate date = QDate::fromString(day, kDayFormat);
    if (!date.isValid())
        return;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("DELETE FROM engines WHERE pro_url=? AND keyword_id=? AND engine_name=? AND "
                                 "nup_time>=? AND nup_time<=?"));
    bindValues(query, {url, keyword, engineName, day, dayText(date.addDays(1))});
    query.exec();
    query.finish();
    runVacuum();
}

void SqlDb::removeEngineFromProfileByDay(const QString& url, const QString& day)
{
    const QDate date = QDate::fromString(day, kDayFormat);
    if (!date.isValid())
        return;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("DELETE FROM engines WHERE pro_url=? AND nup_time>=? AND nup_time<=?"));
    bindValues(query, {url, day, dayText(date.addDays(1))});
    query.exec();
    query.finish();
    runVacuum();
}

void SqlDb::removeEngine(EngineItem* item)
{
    // Only the item's own variant of its own keyword: the engine name alone
    // would take that engine's rows of every profile with it.
    if (!item)
        return;
    QSqlQuery query = newQuery();
    query.prepare(
        QStringLiteral("DELETE FROM engines WHERE pro_url=? AND keyword_id=? AND engine_name=? AND language=?"));
    bindValues(query, {item->proUrl, item->keywordId, item->engineName, item->language});
    query.exec();
    query.finish();
    runVacuum();
}
