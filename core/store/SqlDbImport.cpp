// Importing profile data files (".pd"): rows read as data, written with
// bound values; the file's SQL text itself is never run.
#include "core/store/SqlDb.h"

#include "core/store/ProfileDataFile.h"

#include <QSqlError>

#include <map>

namespace {

QString insertStatement(const ProfileDataFile::Row& row)
{
    // Table and column names come from the reader's fixed lists, never from
    // the file's own text.
    QStringList placeholders;
    for (qsizetype i = 0; i < row.columns.size(); ++i)
        placeholders.append(QStringLiteral("?"));
    return QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
        .arg(row.table, row.columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
}

} // namespace

bool SqlDb::importFromSqlFormatData(const QStringList& statements)
{
    if (statements.isEmpty())
        return false;
    // The caller split the file at every ";". Putting the ";" back after each
    // piece restores the text, so a ";" inside a quoted value is a ";" again.
    QString text;
    for (const QString& piece : statements) {
        text.append(piece);
        text.append(QLatin1Char(';'));
    }
    return importFromSqlFormatText(text);
}

bool SqlDb::importFromSqlFormatText(const QString& text, QString* error)
{
    auto refuse = [error](const QString& reason) {
        qCWarning(lcStore) << "profile data file refused:" << reason;
        if (error)
            *error = reason;
        return false;
    };

    const ProfileDataFile::Result parsed = ProfileDataFile::parse(text);
    if (!parsed.ok)
        return refuse(parsed.error);
    if (parsed.rows.isEmpty())
        return refuse(QStringLiteral("the file holds no row"));

    if (!m_database.transaction())
        return refuse(QStringLiteral("cannot begin a transaction: ") + m_database.lastError().text());

    int added = 0;
    QString failure;
    {
        // One prepared statement per table and column list: files of one
        // export repeat the same few hundreds of thousands of times.
        std::map<QString, QSqlQuery> statements;
        for (const ProfileDataFile::Row& row : parsed.rows) {
            const QString sql = insertStatement(row);
            auto found = statements.find(sql);
            if (found == statements.end()) {
                QSqlQuery query(m_database);
                if (!query.prepare(sql)) {
                    failure = query.lastError().text();
                    break;
                }
                found = statements.emplace(sql, query).first;
            }
            QSqlQuery& query = found->second;
            for (qsizetype i = 0; i < row.values.size(); ++i)
                query.bindValue(int(i), row.values.at(i));
            if (!query.exec()) {
                failure = query.lastError().text();
                break;
            }
            added += query.numRowsAffected() > 0 ? 1 : 0;
        }
    }

    if (failure.isEmpty() && m_database.commit()) {
        qCDebug(lcStore) << "profile data imported:" << added << "new rows of" << parsed.rows.size();
        return true;
    }
    if (failure.isEmpty())
        failure = m_database.lastError().text();
    m_database.rollback();
    return refuse(QStringLiteral("a row could not be written: ") + failure);
}
