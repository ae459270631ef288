// Keyword records and keyword groups: the keywords and groups tables.
#include "core/store/SqlDb.h"

#include "core/store/StoreRead.h"

// Reads a keyword's group by profile address and keyword name; engineKeysOfKeyword() calls it only
// in group engine mode.
QString SqlDb::groupNameOfKeyword(const QString& url, const QString& keyword)
{
    return readPreparedRows(QStringLiteral("SELECT groupname FROM keywords WHERE pro_id=? AND keyword_name=?"),
                            {url, keyword})
        .firstText();
}

QStringList SqlDb::engineListOfGroup(const QString& url, const QString& group)
{
    // Empty pieces are dropped, so "a,,b" gives two keys; an empty list makes
    // engineKeysOfKeyword() keep the profile's keys.
    return readPreparedRows(QStringLiteral("SELECT engines FROM groups WHERE pro_url=? AND group_name=?"), {url, group})
        .firstText()
        .split(QLatin1Char(','), Qt::SkipEmptyParts);
}
