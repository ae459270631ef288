/*
 * Each reader runs one SQLite statement and walks its rows in order, keeping a set of the
 * identities already appended so that only the first row of each identity is kept. The identity is
 * the address for profiles, the address and keyword name for keywords, and the engine key for
 * history. Each reader returns true only when the statement's lastErrorCode() is 0 once stepping
 * stops; rows appended before a failure stay in the caller's list.
 */
#include "core/store/ListRowReader.h"

#include "core/store/EngineKeyParts.h"
#include "core/store/NativeStatement.h"

#include <QSet>

namespace {

// The UTF-8 bytes are a temporary that lives until the end of the full expression, so the pointer
// stays valid for the whole prepare call.
bool prepare(NativeStatement& statement, sqlite3* connection, const QString& sql)
{
    return statement.prepare(connection, sql.toUtf8().constData());
}

} // namespace

bool ListRowReader::readProfiles(sqlite3* connection, const QString& orderClause, QList<ProfileRow>* rows)
{
    NativeStatement statement;
    if (!prepare(statement, connection,
                 QStringLiteral("SELECT pro_url, create_time, keyword_count, engines FROM projects ") + orderClause))
        return false;
    QSet<QString> seen;
    while (statement.next()) {
        ProfileRow row;
        row.url = statement.text(0);
        // The address is checked before the other columns are read, so a repeated row costs one
        // text read. For example, rows a, b, a give a, b.
        if (seen.contains(row.url))
            continue;
        seen.insert(row.url);
        row.createTime = statement.text(1);
        row.keywordCount = statement.number(2);
        row.engines = statement.text(3);
        rows->append(std::move(row));
    }
    return statement.lastErrorCode() == 0;
}

bool ListRowReader::readKeywords(sqlite3* connection, const QString& url, const QString& orderClause,
                                 QList<KeywordRow>* rows)
{
    NativeStatement statement;
    // Only a null url lists every profile: an empty but non-null url still adds the filter and
    // matches pro_id=''.
    const QString where = url.isNull() ? QString() : QStringLiteral("WHERE pro_id=?1 ");
    if (!prepare(statement, connection,
                 QStringLiteral("SELECT pro_id, create_time, keyword_name, groupname, extra FROM keywords ") + where +
                     orderClause))
        return false;
    // The parameter is bound only when the WHERE clause that holds ?1 was added.
    if (!url.isNull())
        statement.bind(1, url);
    // Pairs of shared texts: no text is made to tell the rows apart.
    QSet<std::pair<QString, QString>> seen;
    while (statement.next()) {
        KeywordRow row;
        row.url = statement.text(0);
        row.name = statement.text(2);
        // The same keyword name under two profiles gives two rows, because the pair differs in its
        // address.
        std::pair<QString, QString> identity(row.url, row.name);
        if (seen.contains(identity))
            continue;
        seen.insert(std::move(identity));
        row.createTime = statement.text(1);
        row.group = statement.text(3);
        row.extra = statement.text(4);
        rows->append(std::move(row));
    }
    return statement.lastErrorCode() == 0;
}

bool ListRowReader::readKeysOfHistory(sqlite3* connection, const QString& url, QStringList* keys)
{
    NativeStatement statement;
    // Ordering by id is what puts the keys in the order of their first rows.
    if (!statement.prepare(connection, "SELECT engine_name, language FROM engines WHERE pro_url=?1 ORDER BY id"))
        return false;
    statement.bind(1, url);
    QSet<QString> seen;
    while (statement.next()) {
        // Rows whose name and language give the same key count once, with the first one.
        const QString key = EngineKeyParts::keyOf(statement.text(0), statement.text(1));
        if (seen.contains(key))
            continue;
        seen.insert(key);
        keys->append(key);
    }
    return statement.lastErrorCode() == 0;
}
