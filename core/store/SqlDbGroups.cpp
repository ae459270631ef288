// Keyword groups: the profile's group list (projects.groupname, names joined
// by "#"), the keywords' memberships (keywords.groupname) and the groups'
// own engine lists (the groups table).
#include "core/store/SqlDb.h"

#include "core/store/StoreRead.h"

namespace {

const QLatin1Char kGroupSeparator('#');
const QString kGroupListOfProfile = QStringLiteral("SELECT groupname FROM projects WHERE pro_url=?");
const QString kEnginesOfGroup = QStringLiteral("SELECT 1 FROM groups WHERE pro_url=? AND group_name=? LIMIT 1");

} // namespace

QString SqlDb::groupListFromProfile(const QString& url)
{
    return readRows(kGroupListOfProfile, {url}).firstText();
}

bool SqlDb::readGroupsForChange(const QString& url, QStringList* groups)
{
    StoreRead read = readRows(kGroupListOfProfile, {url});
    *groups = read.firstText().split(kGroupSeparator, Qt::SkipEmptyParts);
    return readServesChange(read);
}

int SqlDb::groupCountInProfile(const QString& url)
{
    return static_cast<int>(groupListFromProfile(url).split(kGroupSeparator, Qt::SkipEmptyParts).size());
}

bool SqlDb::isGroupExist(const QString& url, const QString& group)
{
    // A profile has one row: its address is unique.
    return groupListFromProfile(url).split(kGroupSeparator, Qt::SkipEmptyParts).contains(group);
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
    QStringList groups;
    if (!readGroupsForChange(url, &groups))
        return false;
    if (groups.contains(group))
        return true;
    groups.append(group);
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("UPDATE projects SET groupname=? WHERE pro_url=?"));
    bindValues(query, {groups.join(kGroupSeparator), url});
    return execOrWarn(query, "adding a group");
}

bool SqlDb::removeGroupFromProfile(const QString& url, const QString& group)
{
    // The list, the memberships and the group's engine list change together.
    // Removing a group the list does not hold is no failure.
    QStringList groups;
    if (!readGroupsForChange(url, &groups))
        return false;
    groups.removeOne(group);

    return runInTransaction([&] {
        QSqlQuery query = newWriteQuery();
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
    return readRows(kEnginesOfGroup, {url, group}).next();
}

bool SqlDb::setEngineForGroup(const QString& url, const QString& group, const QStringList& engineKeys)
{
    // A group has at most one row, holding the list given last.
    bool exists = false;
    if (!findsRow(kEnginesOfGroup, {url, group}, &exists))
        return false;
    QSqlQuery query = newWriteQuery();
    query.prepare(exists ? QStringLiteral("UPDATE groups SET engines=? WHERE pro_url=? AND group_name=?")
                         : QStringLiteral("INSERT INTO groups(engines, pro_url, group_name) VALUES(?, ?, ?)"));
    bindValues(query, {engineKeys.join(QLatin1Char(',')), url, group});
    return execOrWarn(query, "storing a group's engines");
}
