// Categories: the category table of names offered to the user, and each
// profile's category (projects.category, plain text, not a reference).
#include "core/store/SqlDb.h"

#include "core/store/StoreRead.h"

#include <algorithm>

namespace {

const QString kCategoryOfName = QStringLiteral("SELECT 1 FROM category WHERE category=? LIMIT 1");
// Existence probe that yields one row when the name is in the category table and none otherwise;
// both isCategoryExist and addCategory use it.
const QString kProfilesInCategory = QStringLiteral("SELECT pro_url FROM projects WHERE category=? ORDER BY id");

} // namespace

bool SqlDb::isCategoryExist(const QString& name)
{
    return readRows(kCategoryOfName, {name}).next();
}

bool SqlDb::addCategory(const QString& name)
{
    bool exists = false;
    // A failed lookup returns false without inserting, and a name already present returns true, so
    // adding a duplicate succeeds without a second row.
    if (!findsRow(kCategoryOfName, {name}, &exists))
        return false;
    if (exists)
        return true;
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("INSERT INTO category(category) VALUES (?)"));
    bindValues(query, {name});
    return execOrWarn(query, "adding a category");
}

bool SqlDb::removeCategory(const QString& name)
{
    QSqlQuery query = newWriteQuery();
    // Only the category table row is deleted; profiles still carrying this name keep it until
    // clearCategoryForAllProfiles runs.
    query.prepare(QStringLiteral("DELETE FROM category WHERE category=?"));
    bindValues(query, {name});
    return execOrWarn(query, "removing a category");
}

QString SqlDb::categoryOfProfile(const QString& url)
{
    return readRows(QStringLiteral("SELECT category FROM projects WHERE pro_url=?"), {url}).firstText();
}

bool SqlDb::setCategoryForProfile(const QString& url, const QString& category)
{
    // '' (not NULL) marks a profile taken out of its category.
    QString trimmed = category.trimmed();
    // A null input stays null after trimming and would bind as NULL, so it becomes an empty
    // string; "  Work " is stored as "Work".
    if (trimmed.isNull())
        trimmed = QStringLiteral("");
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("UPDATE projects SET category=? WHERE pro_url=?"));
    bindValues(query, {trimmed, url});
    return execOrWarn(query, "storing a profile's category");
}

QStringList SqlDb::profileListInCategory(const QString& category)
{
    // Passing an empty string lists the profiles taken out of their category.
    return readRows(kProfilesInCategory, {category}).texts();
}

QStringList SqlDb::categoryList()
{
    // The query has no ORDER BY, so the names are sorted here before duplicates are dropped.
    QStringList names = readRows(QStringLiteral("SELECT category FROM category")).texts();
    // By character code, case-sensitive.
    std::sort(names.begin(), names.end());
    names.removeDuplicates();
    // QString compares null and empty as equal, so both kinds of entry are removed.
    names.removeAll(QString());
    return names;
}

bool SqlDb::clearCategoryForAllProfiles(const QString& category)
{
    QStringList urls;
    {
        // The read lives in its own block so it goes out of scope before any write starts.
        StoreRead read = readRows(kProfilesInCategory, {category});
        urls = read.texts();
        // If the read is rejected, no profile is changed and false is returned.
        if (!readServesChange(read))
            return false;
    }
    bool ok = true;
    for (const QString& url : std::as_const(urls))
        ok = setCategoryForProfile(url, QStringLiteral("")) && ok;
    return ok;
}

int SqlDb::profileCountInCategory(const QString& category)
{
    // Empty urls are not counted, so the count can be lower than the list length.
    const QStringList urls = profileListInCategory(category);
    return static_cast<int>(
        std::count_if(urls.cbegin(), urls.cend(), [](const QString& url) { return !url.isEmpty(); }));
}
