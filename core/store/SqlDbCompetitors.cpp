// Competitor lists (projects.compe) and competitor results (engines.compe).
#include "core/store/SqlDb.h"

#include "core/store/StoreRead.h"

namespace {

// Joins the addresses of a list in projects.compe and of a result in engines.compe, so an address
// holding a comma would split into two entries on the next read.
const QLatin1Char kListSeparator(',');
// isValidCompetitorName refuses an address holding this text as well as the comma.
const QLatin1String kEntrySeparator("( # )");
const QString kCompetitorsOfProfile = QStringLiteral("SELECT compe FROM projects WHERE pro_url=?");

// The competitor addresses of a list or result text.
QStringList competitorsIn(const QString& text)
{
    // SkipEmptyParts makes an empty or NULL column give an empty list. "a.com,,b.com" gives two
    // entries, not three.
    return text.split(kListSeparator, Qt::SkipEmptyParts);
}

} // namespace

QStringList SqlDb::competitorListOfProfile(const QString& url) const
{
    // Workers read this at the start of every check while the GUI thread may
    // be writing.
    return competitorsIn(readRowsOnThisThread(kCompetitorsOfProfile, {url}).firstText());
}

// The list is filled even when the read failed. The return value tells whether the caller may
// write a changed list back, and both append and remove check it before writing.
bool SqlDb::readCompetitorsForChange(const QString& url, QStringList* competitors)
{
    StoreRead read = readRows(kCompetitorsOfProfile, {url});
    *competitors = competitorsIn(read.firstText());
    return readServesChange(read);
}

bool SqlDb::isValidCompetitorName(const QString& competitor)
{
    return !competitor.contains(kListSeparator) && !competitor.contains(kEntrySeparator);
}

bool SqlDb::appendCompetitorForProfile(const QString& competitor, const QString& url)
{
    if (!isValidCompetitorName(competitor)) {
        qCWarning(lcStore) << "competitor refused: its address holds \",\" or \"( # )\"" << competitor;
        return false;
    }
    QStringList competitors;
    if (!readCompetitorsForChange(url, &competitors))
        return false;
    // Repeats are found ignoring case. With "Example.com" stored, adding "example.com" writes
    // nothing and reports success.
    if (competitors.contains(competitor, Qt::CaseInsensitive))
        return true;
    competitors.append(competitor);

    // The whole list text is rewritten from the list read above, so each change rereads and
    // rejoins every entry.
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("UPDATE projects SET compe=? WHERE pro_url=?"));
    bindValues(query, {competitors.join(kListSeparator), url});
    return execOrWarn(query, "adding a competitor");
}

bool SqlDb::removeCompetitorForProfile(const QString& competitor, const QString& url)
{
    QStringList competitors;
    if (!readCompetitorsForChange(url, &competitors))
        return false;
    if (!competitors.contains(competitor, Qt::CaseInsensitive))
        return true;
    // The callers pass the stored text itself; only an exact match goes.
    competitors.removeOne(competitor);

    // An empty list joins to a null text, so the column becomes NULL.
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("UPDATE projects SET compe=? WHERE pro_url=?"));
    bindValues(query, {competitors.join(kListSeparator), url});
    return execOrWarn(query, "removing a competitor");
}

// Gives the day part of each result row holding competitor results, in row order, with repeats
// kept.
QStringList SqlDb::compeDateListForProfile(const QString& url)
{
    QStringList dates;
    StoreRead read = readRows(
        QStringLiteral("SELECT nup_time, compe FROM engines WHERE pro_url=? AND compe IS NOT NULL ORDER BY id"), {url});
    while (read.next()) {
        // A row whose compe is an empty text passes IS NOT NULL in the query, so it is skipped
        // here.
        if (read.value(1).toString().isEmpty())
            continue;
        const QString time = read.value(0).toString();
        // "yyyy-MM-dd hh:mm:ss" gives "yyyy-MM-dd"; a time with no blank is taken whole.
        const qsizetype blank = time.indexOf(QLatin1Char(' '));
        dates.append(blank < 0 ? time : time.left(blank));
    }
    // A failed read gives an empty list rather than the dates read before the failure.
    return read.failed() ? QStringList() : dates;
}

// Every row matching all five values gets the same text. The result of exec() is returned as it
// is, with nothing logged.
bool SqlDb::setCompetitorRankForEngine(const QString& compe, const QString& url, const QString& keyword,
                                       const QString& engineName, const QString& language, const QString& nupTime)
{
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("UPDATE engines SET compe=? WHERE pro_url=? AND keyword_id=? AND engine_name=? AND "
                                 "language=? AND nup_time=?"));
    bindValues(query, {compe, url, keyword, engineName, language, nupTime});
    return query.exec();
}

// Reads the compe text of the first matching row and splits it the same way as a profile's list.
QStringList SqlDb::competitorRankListOfEngine(const QString& url, const QString& keyword, const QString& engineName,
                                              const QString& language, const QString& nupTime)
{
    return competitorsIn(readRows(QStringLiteral("SELECT compe FROM engines WHERE pro_url=? AND keyword_id=? AND "
                                                 "engine_name=? AND language=? AND nup_time=?"),
                                  {url, keyword, engineName, language, nupTime})
                             .firstText());
}
