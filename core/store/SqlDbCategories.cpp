// Categories: the category table of names offered to the user, and each
// profile's category (projects.category, plain text, not a reference).
#include "core/store/SqlDb.h"

#include <algorithm>

bool SqlDb::isCategoryExist(const QString& name)
{
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT * FROM category WHERE category=?"));
    bindValues(query, {name});
    return query.exec() && query.next();
}

bool SqlDb::addCategory(const QString& name)
{
    if (isCategoryExist(name))
        return true;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("INSERT INTO category(category) VALUES (?)"));
    bindValues(query, {name});
    return execOrWarn(query, "adding a category");
}

bool SqlDb::removeCategory(const QString& name)
{
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("DELETE FROM category WHERE category=?"));
    bindValues(query, {name});
    return execOrWarn(query, "removing a category");
}

QString SqlDb::categoryOfProfile(const QString& url)
{
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT category FROM projects WHERE pro_url=?"));
    bindValues(query, {url});
    return firstText(query);
}

bool SqlDb::setCategoryForProfile(const QString& url, const QString& category)
{
    // '' (not NULL) marks a profile taken out of its category.
    QString trimmed = category.trimmed();
    if (trimmed.isNull())
        trimmed = QStringLiteral("");
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("UPDATE projects SET category=? WHERE pro_url=?"));
    bindValues(query, {trimmed, url});
    return execOrWarn(query, "storing a profile's category");
}

QStringList SqlDb::profileListInCategory(const QString& category)
{
    QStringList urls;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT pro_url FROM projects WHERE category=? ORDER BY id"));
    bindValues(query, {category});
    if (!query.exec())
        return urls;
    while (query.next())
        urls.append(query.value(0).toString());
    return urls;
}

QStringList SqlDb::categoryList()
{
    QStringList names;
    QSqlQuery query = newQuery();
    if (!query.exec(QStringLiteral("SELECT category FROM category")))
        return names;
    while (query.next())
        names.append(query.value(0).toString());
    // By character code, case-sensitive.
    std::sort(names.begin(), names.end());
    names.removeDuplicates();
    names.removeAll(QString());
    return names;
}

bool SqlDb::clearCategoryForAllProfiles(const QString& category)
{
    bool ok = true;
    for (const QString& url : profileListInCategory(category))
        ok = setCategoryForProfile(url, QStringLiteral("")) && ok;
    return ok;
}

int SqlDb::profileCountInCategory(const QString& category)
{
    const QStringList urls = profileListInCategory(category);
    return static_cast<int>(
        std::count_if(urls.cbegin(), urls.cend(), [](const QString& url) { return !url.isEmpty(); }));
}
