// Rank history: read-only questions about the result rows of a time window.
//
// Windows are pairs of texts compared with engines.nup_time as texts, both
// ends included. A bare day "yyyy-MM-dd" sorts before every time of that day,
// so (day, next day) holds exactly that day's rows, and the placeholder rows
// of unchecked keywords (nup_time '') fall into no window that starts with a
// date.
#include "core/store/SqlDb.h"

#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/options/ProgramOptions.h"
#include "core/store/DamageWatch.h"
#include "core/store/EngineKeyParts.h"
#include "core/store/RankSumFunction.h"
#include "core/store/ResultHistoryRow.h"
#include "core/store/StoreRead.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QThread>

namespace {

// A keyword's key as readBestRanksAhead() keeps it; the unit separator
// cannot occur in an address, a keyword or a key.
QString bestRankIdentity(const QString& url, const QString& keyword, const QString& engineKey)
{
    const QChar separator(0x1f);
    return url + separator + keyword + separator + engineKey;
}

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
const QString kMidnightFormat = QStringLiteral("yyyy-MM-dd 00:00:00");

// None values of the earlier-rank questions: -2 tells "no row" apart from a
// failed check (-1) for the day count; the week and month callers take -1
// as "no value" either way.
constexpr int kNoDaysAgoRank = -2;
constexpr int kNoWeekOrMonthRank = -1;

// The time texts of the earlier-rank windows; false for a time that is not
// "yyyy-MM-dd hh:mm:ss".
bool readTime(const QString& time, QDate* date, QTime* clock)
{
    const QDateTime parsed = QDateTime::fromString(time, kTimeFormat);
    if (!parsed.isValid())
        return false;
    // Date and clock apart: moving back by days keeps the wall-clock time,
    // also across a daylight-saving change.
    *date = parsed.date();
    *clock = parsed.time();
    return true;
}

QString timeText(const QDate& date, const QTime& clock)
{
    return date.toString(kDayFormat) + QLatin1Char(' ') + clock.toString(QStringLiteral("hh:mm:ss"));
}

// Hands the items to each keyword of the list, in the keyword order: the
// items of one profile address and keyword text, in the order given. Items
// that belong to no listed keyword are dropped.
QList<EngineItem*> groupByKeyword(const QList<EngineItem*>& items, const QList<Keyword*>& keywords)
{
    QHash<QPair<QString, QString>, QList<EngineItem*>> itemsOfKeyword;
    for (EngineItem* item : items)
        itemsOfKeyword[{item->proUrl, item->keywordId}].append(item);

    QList<EngineItem*> grouped;
    grouped.reserve(items.size());
    for (const Keyword* keyword : keywords) {
        // take(): a keyword listed twice must not hand out its items twice.
        grouped += itemsOfKeyword.take({keyword->projectUrl(), keyword->name()});
    }
    for (const QList<EngineItem*>& unclaimed : std::as_const(itemsOfKeyword))
        qDeleteAll(unclaimed);
    return grouped;
}

} // namespace

QList<EngineItem*> SqlDb::enginesInDateRange(const QString& url, const QString& keyword, const QString& from,
                                             const QString& to)
{
    StoreRead read = readRows(QStringLiteral("SELECT * FROM engines WHERE pro_url=? AND keyword_id=? AND "
                                             "nup_time>=? AND nup_time<=? ORDER BY nup_time ASC"),
                              {url, keyword, from, to});
    return itemsOfRows(read, true);
}

QList<EngineItem*> SqlDb::enginesInDateRange(const QString& url, const QString& from, const QString& to)
{
    QList<EngineItem*> items;
    {
        StoreRead read = readRows(
            QStringLiteral(
                "SELECT * FROM engines WHERE pro_url=? AND nup_time>=? AND nup_time<=? ORDER BY keyword_id ASC"),
            {url, from, to});
        items = itemsOfRows(read, true);
    }
    const QList<Keyword*> keywords = keywordsInDbForProfile(url);
    const QList<EngineItem*> grouped = groupByKeyword(items, keywords);
    qDeleteAll(keywords);
    return grouped;
}

QList<EngineItem*> SqlDb::enginesInDateRange(const QString& from, const QString& to)
{
    const QString sql = ProgramOptions::instance()->getSortProfileListBy() == 1
                            ? QStringLiteral("SELECT * FROM engines WHERE nup_time>=? AND nup_time<=? ORDER BY pro_url")
                            : QStringLiteral("SELECT * FROM engines WHERE nup_time>=? AND nup_time<=? ORDER BY id");
    QList<EngineItem*> items;
    {
        StoreRead read = readRows(sql, {from, to});
        items = itemsOfRows(read, false);
    }
    const QList<Keyword*> keywords = keywordsInDb();
    const QList<EngineItem*> grouped = groupByKeyword(items, keywords);
    qDeleteAll(keywords);
    return grouped;
}

bool SqlDb::visitEnginesOfKeyword(const QString& url, const QString& keyword, const QString& from, const QString& to,
                                  const std::function<void(const ResultHistoryRow&)>& visit)
{
    Q_ASSERT(QThread::currentThread() == thread());
    // Only the columns a history report shows, on SQLite's own statement
    // prepared once: a year of every profile is millions of rows, and the
    // database layer made a variant and a text of every value.
    NativeStatement& rows = m_keywordHistory;
    if (!rows.prepare(nativeConnection(), "SELECT engine_name, language, lup_rank, nup_rank, nup_url, nup_time, "
                                          "lup_time FROM engines "
                                          "WHERE pro_url=?1 AND keyword_id=?2 AND nup_time>=?3 AND nup_time<=?4 "
                                          "ORDER BY nup_time ASC, id ASC"))
        return false;
    rows.bind(1, url);
    rows.bind(2, keyword);
    rows.bind(3, from);
    rows.bind(4, to);
    const ResultHistoryRow row(rows);
    while (rows.next())
        visit(row);
    return rows.lastErrorCode() == 0;
}

QList<EngineItem*> SqlDb::enginesInProfileBySearchEngine(const QString& url, const QString& from, const QString& to,
                                                         const QString& engineKey)
{
    const auto [engineName, language] = EngineKeyParts::of(engineKey);
    StoreRead read = readRows(QStringLiteral("SELECT * FROM engines WHERE pro_url=? AND nup_time>=? AND nup_time<=? "
                                             "AND engine_name=? AND language=? ORDER BY keyword_id ASC"),
                              {url, from, to, engineName, language});
    return itemsOfRows(read, false);
}

QList<Keyword*> SqlDb::keywordsInProfile(const QString& url, const QString& from, const QString& to)
{
    const QList<Keyword*> keywords = keywordsInDbForProfile(url);
    for (Keyword* keyword : keywords) {
        // This list carries no groups; keywordsInDateRange() does.
        keyword->setGroup(QStringLiteral(""));
        keyword->setEngines(enginesInDateRange(url, keyword->name(), from, to));
    }
    return keywords;
}

QList<Keyword*> SqlDb::keywordsInDateRange(const QString& url, const QString& from, const QString& to)
{
    const QList<Keyword*> keywords = keywordsInDbForProfile(url);
    for (Keyword* keyword : keywords)
        keyword->setEngines(enginesInDateRange(url, keyword->name(), from, to));
    return keywords;
}

int SqlDb::averageRankForProfile(const QString& url, const QString& engineKey, const QString& from, const QString& to)
{
    // The mean of the window's ranks, where "not found" (0), "failed" (-1)
    // and a value that is no number count as 100, whatever the depth. Summed
    // by SQLite: a year of a large profile is some 180,000 rows, and handing
    // each one over would cost several times the query. The column has
    // INTEGER affinity, so a text left in it is no number (it would have been
    // stored as one otherwise); a real is rounded as the row reader would.
    // The plain-SQL sum serves where the connection lacks the aggregate.
    const auto [engineName, language] = EngineKeyParts::of(engineKey);
    static const QString summed =
        QStringLiteral("SELECT %1(nup_rank), COUNT(*) ").arg(QLatin1String(RankSumFunction::name));
    static const QString summedInSql = QStringLiteral(
        "SELECT SUM(CASE "
        "WHEN typeof(nup_rank)='integer' AND nup_rank<>0 AND nup_rank<>-1 THEN nup_rank "
        "WHEN typeof(nup_rank)='real' AND round(nup_rank)<>0 AND round(nup_rank)<>-1 THEN CAST(round(nup_rank) AS "
        "INTEGER) "
        "ELSE 100 END), COUNT(*) ");
    StoreRead read = readPreparedRows(
        (m_hasRankSumFunction ? summed : summedInSql) +
            QStringLiteral(
                "FROM engines WHERE pro_url=? AND engine_name=? AND language=? AND nup_time>=? AND nup_time<=?"),
        {url, engineName, language, from, to});
    if (!read.next())
        return 0;
    const qint64 rows = read.value(1).toLongLong();
    if (rows == 0)
        return 0;
    return static_cast<int>(read.value(0).toLongLong() / rows);
}

int SqlDb::topCountByRange(const QString& url, const QString& engineKey, const QString& from, const QString& to,
                           int lowRank, int highRank)
{
    // Counts rows, not distinct keywords; both rank bounds are included.
    const auto [engineName, language] = EngineKeyParts::of(engineKey);
    StoreRead read =
        readPreparedRows(QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url=? AND engine_name=? AND "
                                        "language=? AND nup_time>=? AND nup_time<=? AND nup_rank>=? AND nup_rank<=?"),
                         {url, engineName, language, from, to, lowRank, highRank});
    return read.next() ? read.value(0).toInt() : 0;
}

bool SqlDb::isNoKeywordsDataExistOnDate(const QDate& day, const QString& url)
{
    // True when the profile has a row that day, whatever the name says.
    if (!day.isValid())
        return false;
    return readRows(QStringLiteral("SELECT 1 FROM engines WHERE pro_url=? AND nup_time>=? AND nup_time<=? LIMIT 1"),
                    {url, day.toString(kDayFormat), day.addDays(1).toString(kDayFormat)})
        .next();
}

int SqlDb::rankInWindow(std::initializer_list<QVariant> values, int noneValue) const
{
    StoreRead read =
        readRows(QStringLiteral("SELECT nup_rank FROM engines WHERE pro_url=? AND keyword_id=? AND "
                                "engine_name=? AND language=? AND nup_time>=? AND nup_time<=? ORDER BY id"),
                 values);
    return read.next() ? read.value(0).toInt() : noneValue;
}

int SqlDb::daysAgoRankValue(const QString& url, const QString& keyword, const QString& engineName,
                            const QString& language, const QString& time, int days) const
{
    // The whole calendar day days before, up to and including the next
    // midnight.
    QDate date;
    QTime clock;
    if (!readTime(time, &date, &clock))
        return kNoDaysAgoRank;
    const QDate earlier = date.addDays(-days);
    return rankInWindow({url, keyword, engineName, language, earlier.toString(kMidnightFormat),
                         earlier.addDays(1).toString(kMidnightFormat)},
                        kNoDaysAgoRank);
}

int SqlDb::weekAgoRankValue(const QString& url, const QString& keyword, const QString& engineName,
                            const QString& language, const QString& time) const
{
    // The 24 hours that begin exactly a week earlier.
    QDate date;
    QTime clock;
    if (!readTime(time, &date, &clock))
        return kNoWeekOrMonthRank;
    return rankInWindow(
        {url, keyword, engineName, language, timeText(date.addDays(-7), clock), timeText(date.addDays(-6), clock)},
        kNoWeekOrMonthRank);
}

int SqlDb::monthAgoRankValue(const QString& url, const QString& keyword, const QString& engineName,
                             const QString& language, const QString& time) const
{
    // The 24 hours that begin a calendar month earlier; from the 31st of
    // March that is the last day of February.
    QDate date;
    QTime clock;
    if (!readTime(time, &date, &clock))
        return kNoWeekOrMonthRank;
    const QDate monthBefore = date.addMonths(-1);
    return rankInWindow(
        {url, keyword, engineName, language, timeText(monthBefore, clock), timeText(monthBefore.addDays(1), clock)},
        kNoWeekOrMonthRank);
}

QString SqlDb::highestRankForEngine(const QString& url, const QString& keyword, const QString& engineKey)
{
    // Ranks read ahead hold while nothing was written since, by this
    // program or another.
    if (std::optional<QString> best =
            m_bestRanksAhead.take(bestRankIdentity(url, keyword, engineKey), [this] { return changeCount(); }))
        return *best;
    const auto [engineName, language] = EngineKeyParts::of(engineKey);
    return readRows(QStringLiteral("SELECT MIN(nup_rank) FROM engines WHERE nup_rank<>0 AND nup_rank<>-1 AND "
                                   "pro_url=? AND keyword_id=? AND engine_name=? AND language=?"),
                    {url, keyword, engineName, language})
        .firstText();
}

void SqlDb::readBestRanksAhead(const QString& url, const QString& keyword, const QStringList& keys)
{
    // Only the latest keyword's ranks are kept. The count is taken first: a
    // write that comes while they are read makes them count as older.
    m_bestRanksAhead.clear();
    const qint64 changes = changeCount();
    const DamageWatch reads;
    QHash<QString, QString> ranks;
    for (const QString& key : keys)
        ranks.insert(bestRankIdentity(url, keyword, key), highestRankForEngine(url, keyword, key));
    // A rank that could not be read is no rank to serve: the view reads it
    // again, and meets the damage itself.
    if (!reads.metDamage())
        m_bestRanksAhead.keep(std::move(ranks), changes);
}

QList<QPair<QString, QString>> SqlDb::highestRankForKeyword(const QString& url, const QString& keyword)
{
    QList<QPair<QString, QString>> bestRanks;
    for (const QString& key : fullEngineListByProject(url))
        bestRanks.append({key, highestRankForEngine(url, keyword, key)});
    return bestRanks;
}

int SqlDb::rankOfNewestRow(const char* rankColumn, const QString& url, const QString& keyword, const QString& engineKey)
{
    // rankColumn is one of this file's two column names, never outside text.
    const auto [engineName, language] = EngineKeyParts::of(engineKey);
    StoreRead read = readRows(QStringLiteral("SELECT %1 FROM engines WHERE pro_url=? AND keyword_id=? AND "
                                             "engine_name=? AND language=? ORDER BY nup_time DESC LIMIT 1")
                                  .arg(QLatin1String(rankColumn)),
                              {url, keyword, engineName, language});
    return read.next() ? read.value(0).toInt() : 0;
}

int SqlDb::oldRankForEngineItem(const QString& url, const QString& keyword, const QString& engineKey)
{
    return rankOfNewestRow("lup_rank", url, keyword, engineKey);
}

int SqlDb::newRankForEngineItem(const QString& url, const QString& keyword, const QString& engineKey)
{
    return rankOfNewestRow("nup_rank", url, keyword, engineKey);
}

int SqlDb::top10KeywordsCountInProfile(const QString& url) const
{
    StoreRead read = readRows(QStringLiteral("SELECT COUNT(nup_rank) FROM engines WHERE pro_url=?"), {url});
    return read.next() ? read.value(0).toInt() : 0;
}

QStringList SqlDb::headerLabelsForProfile(const QString& url)
{
    // Every engine key of the profile's rows, whatever the keyword: a
    // keyword condition here would have no value to bind.
    QStringList labels{QStringLiteral("")};
    StoreRead read =
        readRows(QStringLiteral("SELECT engine_name, language FROM engines WHERE pro_url=? ORDER BY id"), {url});
    QSet<QString> seen;
    while (read.next()) {
        const QString key = EngineKeyParts::keyOf(read.value(0).toString(), read.value(1).toString());
        if (!seen.contains(key)) {
            seen.insert(key);
            labels.append(key);
        }
    }
    return read.failed() ? QStringList{QStringLiteral("")} : labels;
}
