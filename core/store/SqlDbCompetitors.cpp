// Competitor lists (projects.compe) and competitor results (engines.compe).
#include "core/store/SqlDb.h"

#include <QSqlError>

namespace {

const QLatin1Char kListSeparator(',');
const QLatin1String kEntrySeparator("( # )");

} // namespace

QStringList SqlDb::competitorListOfProfile(const QString& url) const
{
    // Workers read this at the start of every check while the GUI thread may
    // be writing; the query object must go before its connection's handle.
    QStringList competitors;
    const QSqlDatabase connection = readConnectionForCurrentThread();
    {
        QSqlQuery query(connection);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT compe FROM projects WHERE pro_url=?"));
        query.addBindValue(url);
        if (!query.exec()) {
            if (!isOnStoreThread())
                qCWarning(lcStore) << "competitor list read failed" << query.lastError().text();
            return competitors;
        }
        if (query.next())
            competitors = query.value(0).toString().split(kListSeparator, Qt::SkipEmptyParts);
    }
    return competitors;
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
    QStringList competitors = competitorListOfProfile(url);
    if (competitors.contains(competitor, Qt::CaseInsensitive))
        return true;
    competitors.append(competitor);

    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("UPDATE projects SET compe=? WHERE pro_url=?"));
    bindValues(query, {competitors.join(kListSeparator), url});
    return runStampedWrite([&query] { return query.exec(); }, "storing a profile's competitors");
}

bool SqlDb::removeCompetitorForProfile(const QString& competitor, const QString& url)
{
    QStringList competitors = competitorListOfProfile(url);
    if (!competitors.contains(competitor, Qt::CaseInsensitive))
        return true;
    // The callers pass the stored text itself; only an exact match goes.
    competitors.removeOne(competitor);

    // An empty list joins to a null text, so the column becomes NULL.
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("UPDATE projects SET compe=? WHERE pro_url=?"));
    bindValues(query, {competitors.join(kListSeparator), url});
    return runStampedWrite([&query] { return query.exec(); }, "storing a profile's competitors");
}

QStringList SqlDb::compeDateListForProfile(const QString& url)
{
    QStringList dates;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT nup_time, compe FROM engines WHERE pro_url=? AND compe IS NOT NULL ORDER BY id"));
    bindValues(query, {url});
    if (!query.exec())
        return dates;
    while (query.next()) {
        if (query.value(1).toString().isEmpty())
            continue;
        const QString time = query.value(0).toString();
        const qsizetype blank = time.indexOf(QLatin1Char(' '));
        dates.append(blank < 0 ? time : time.left(blank));
    }
    return dates;
}

bool SqlDb::setCompetitorRankForEngine(const QString& compe, const QString& url, const QString& keyword,
                                       const QString& engineName, const QString& language, const QString& nupTime)
{
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("UPDATE engines SET compe=? WHERE pro_url=? AND keyword_id=? AND engine_name=? AND "
                                 "language=? AND nup_time=?"));
    bindValues(query, {compe, url, keyword, engineName, language, nupTime});
    return runStampedWrite([&query] { return query.exec(); }, "storing competitor ranks");
}

QStringList SqlDb::competitorRankListOfEngine(const QString& url, const QString& keyword, const QString& engineName,
                                              const QString& language, const QString& nupTime)
{
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT compe FROM engines WHERE pro_url=? AND keyword_id=? AND engine_name=? AND "
                                 "language=? AND nup_time=?"));
    bindValues(query, {url, keyword, engineName, language, nupTime});
    if (!query.exec() || !query.next())
        return QStringList();
    return query.value(0).toString().split(kListSeparator, Qt::SkipEmptyParts);
}
