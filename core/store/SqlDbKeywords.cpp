// Keyword records and keyword groups: the keywords and groups tables.
#include "core/store/SqlDb.h"

QString SqlDb::groupNameOfKeyword(const QString& url, const QString& keyword)
{
    StatementScope scope(
        preparedStatement(QStringLiteral("SELECT groupname FROM keywords WHERE pro_id=? AND keyword_name=?")));
    QSqlQuery& query = scope.query();
    bindValues(query, {url, keyword});
    if (query.exec() && query.next())
        return query.value(0).toString();
    return QStringLiteral("");
}

QStringList SqlDb::engineListOfGroup(const QString& url, const QString& group)
{
    StatementScope scope(
        preparedStatement(QStringLiteral("SELECT engines FROM groups WHERE pro_url=? AND group_name=?")));
    QSqlQuery& query = scope.query();
    bindValues(query, {url, group});
    if (query.exec() && query.next())
        return query.value(0).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    return {};
}
