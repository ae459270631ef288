/*
 * Holds each profile's competitor list and the set of profile/engine pairs that have a proxy
 * assigned. The setters fill both, and the lookups read them.
 */
#include "core/checking/CheckDataSnapshot.h"

#include "core/model/ProxyItem.h"

namespace {

// The newline joins the two parts into one set key, e.g. profile URL, newline,
// "Google_USA_English".
QString assignmentKey(const QString& profileUrl, const QString& engineKey)
{
    return profileUrl + QLatin1Char('\n') + engineKey;
}

} // namespace

QStringList CheckDataSnapshot::competitorListOfProfile(const QString& profileUrl) const
{
    return m_competitors.value(profileUrl);
}

bool CheckDataSnapshot::isProxyAssigned(const QString& profileUrl, const QString& engineKey) const
{
    return m_assignments.contains(assignmentKey(profileUrl, engineKey));
}

void CheckDataSnapshot::setCompetitors(const QString& profileUrl, const QStringList& competitors)
{
    // Empty competitor names are dropped before the list is stored.
    QStringList kept;
    for (const QString& competitor : competitors) {
        if (!competitor.isEmpty())
            kept.append(competitor);
    }
    m_competitors.insert(profileUrl, kept);
}

void CheckDataSnapshot::addProxyAssignments(const QString& assignmentText)
{
    // The text is comma-separated "profile#engineKey" entries. In "p#k,,x" the empty part is
    // skipped and "x" has no "#", so only p/k is added.
    const QStringList entries = assignmentText.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        // The split happens at the first "#": an entry starting with "#" (hash 0) is skipped, and
        // later "#" signs stay in the engine key.
        const qsizetype hash = entry.indexOf(QLatin1Char('#'));
        if (hash > 0)
            m_assignments.insert(assignmentKey(entry.left(hash), entry.mid(hash + 1)));
    }
}

void CheckDataSnapshot::addProxyAssignments(const QList<ProxyItem*>& proxies)
{
    for (const ProxyItem* proxy : proxies) {
        // Null proxies are skipped; each proxy's engines text is parsed as above.
        if (proxy)
            addProxyAssignments(proxy->engines);
    }
}
