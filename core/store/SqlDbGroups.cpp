// Keyword groups: the profile's group list (projects.groupname, names joined
// by "#"), the keywords' memberships (keywords.groupname) and the groups'
// own engine lists (the groups table).
#include "core/store/SqlDb.h"

namespace {

const QLatin1Char kGroupSeparator('#');

} // namespace

QString SqlDb::groupListFromProfile(const QString& url)
{
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT groupname FROM projects WHERE pro_url=?"));
    bindValues(query, {url});
    return firstText(query);
}

int SqlDb::groupCountInProfile(const QString& url)
{
    return static_cast<int>(groupListFromProfile(url).split(kGroupSeparator, Qt::SkipEmptyParts).size());
}

bool SqlDb::isGroupExist(const QString& url, const QString& group)
{
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT groupname FROM projects WHERE pro_url=?"));
    bindValues(query, {url});
    QString list;
    if (query.exec()) {
        while (query.next())
            list = query.value(0).toString();
    }
    return list.split(kGroupSeparator, Qt::SkipEmptyParts).contains(group);
}

bool SqlDb::isValidGroupName(const QString& group)
{
    return !group.isEmpty() && !group.contains(kGroupSeparator);
}

bool SqlDb::appendGroupForProfile(const QString& url, const QString& group)
{
    if (!isValidGroupName(group)) {
        qCWarning(lcStore) << "group refused: its name is empty or holds \"#\"" << group;
        return false;
    }
    if (isGroupExist(url, group))
        return true;
    QStringList groups = groupListFromProfile(url).split(kGroupSeparator, Qt::SkipEmptyParts);
    groups.append(group);
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("UPDATE projects SET groupname=? WHERE pro_url=?"));
    bindValues(query, {groups.join(kGroupSeparator), url});
    return execOrWarn(query, "adding a group");
}

bool SqlDb::removeGroupFromProfile(const QString& url, const QString& group)
{
    // The list, the memberships and the group's engine list change together.
    // Removing a group the list does not hold is no failure.
    QStringList groups = groupListFromProfile(url).split(kGroupSeparator, Qt::SkipEmptyParts);
    groups.removeOne(group);

    return runInTransaction([&] {
        QSqlQuery query = newQuery();
        // The last group gone, the list joins to a null text and becomes NULL.
        query.prepare(QStringLiteral("UPDATE projects SET groupname=? WHERE pro_url=?"));
        bindValues(query, {groups.join(kGroupSeparator), url});
        if (!execOrWarn(query, "removing a group"))
            return false;
        query.prepare(QStringLiteral("UPDATE keywords SET groupname=? WHERE pro_id=? AND groupname=?"));
        bindValues(query, {QStringLiteral(""), url, group});
        if (!execOrWarn(query, "moving a group's keywords out"))
            return false;
        query.prepare(QStringLiteral("DELETE FROM groups WHERE pro_url=? AND group_name=?"));
        bindValues(query, {url, group});
        return execOrWarn(query, "removing a group's engines");
    });
}

bool SqlDb::isGroupEngineExist(const QString& url, const QString& group)
{
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT * FROM groups WHERE pro_url=? AND group_name=?"));
    bindValues(query, {url, group});
    return query.exec() && query.next();
}

bool SqlDb::setEngineForGroup(const QString& url, const QString& group, const QStringList& engineKeys)
{
    // A group has at most one row, holding the list given last.
    QSqlQuery query = newQuery();
    query.prepare(isGroupEngineExist(url, group)
                      ? QStringLiteral("UPDATE groups SET engines=? WHERE pro_url=? AND group_name=?")
                      : QStringLiteral("INSERT INTO groups(engines, pro_url, group_name) VALUES(?, ?, ?)"));
    bindValues(query, {engineKeys.join(QLatin1Char(',')), url, group});
    return execOrWarn(query, "storing a group's engines");
}
