/*
 * Gives the store tests a controlled environment. Building the fixture routes the store's prompts
 * and exit requests into the criticals and exitStatuses lists. Destroying it tears down the store
 * and the options before the temporary home goes. openStore points the options at a file and takes
 * a new store; execute, rows and schema look at a file through a separate, uniquely named SQLite
 * connection that lasts one call.
 */
#include "tests/store/StoreFixture.h"

#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "platform/PlatformPaths.h"

#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace {

// A short-lived connection of the test's own, removed when it goes away.
class InspectConnection
{
public:
    // The random name keeps each inspection connection apart from the store's own connection and
    // from any other still registered.
    explicit InspectConnection(const QString& path)
        : m_name(QStringLiteral("inspect-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    // Removing by name expects every handle on the connection to be gone, which is why callers
    // keep their queries in an inner block.
    ~InspectConnection() { QSqlDatabase::removeDatabase(m_name); }
    QSqlDatabase database() const { return QSqlDatabase::database(m_name); }

private:
    QString m_name;
};

} // namespace

StoreFixture::StoreFixture()
{
    // The schema and store steps log every start and every result.
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.store.debug=false"));
    UserPrompter::setInstance(this);
    SqlDb::setExitHandler([this](int status) { exitStatuses.append(status); });
}

StoreFixture::~StoreFixture()
{
    // The store is reset while the exit handler and prompter still point at this fixture; only
    // afterwards are they cleared.
    SqlDb::resetInstance();
    SqlDb::setExitHandler(nullptr);
    UserPrompter::setInstance(nullptr);
    // Before the temporary home goes: the options save themselves on the way out.
    ProgramOptions::destroyInstance();
}

SqlDb* StoreFixture::openStore(const QString& path)
{
    // Resetting first means the returned instance is never one left over from an earlier call.
    SqlDb::resetInstance();
    ProgramOptions::instance()->setDataFilePath(path);
    return SqlDb::instance();
}

QString StoreFixture::defaultDataFile() const
{
    return PlatformPaths::dataFolder() + QStringLiteral("/data.db");
}

bool StoreFixture::execute(const QString& path, const QString& statements)
{
    InspectConnection connection(path);
    bool ok = true;
    {
        QSqlQuery query(connection.database());
        // Splits on ";\n" only. For example, "CREATE TABLE t(x);\nINSERT INTO t VALUES(1);\n"
        // gives two statements, while a semicolon in mid-line stays inside its statement. A failed
        // statement is logged, the rest still run, and the result becomes false.
        for (const QString& statement : statements.split(QStringLiteral(";\n"), Qt::SkipEmptyParts)) {
            if (statement.trimmed().isEmpty())
                continue;
            if (!query.exec(statement)) {
                qWarning() << statement << query.lastError().text();
                ok = false;
            }
        }
    }
    return ok;
}

QList<QVariantList> StoreFixture::rows(const QString& path, const QString& sql, const QVariantList& values)
{
    InspectConnection connection(path);
    QList<QVariantList> result;
    {
        QSqlQuery query(connection.database());
        query.prepare(sql);
        // Binding is by position: values[0] fills the first placeholder.
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        if (!query.exec())
            qWarning() << sql << query.lastError().text();
        while (query.next()) {
            QVariantList row;
            for (int column = 0; column < query.record().count(); ++column)
                row.append(query.value(column));
            result.append(row);
        }
    }
    return result;
}

QStringList StoreFixture::schema(const QString& path)
{
    QStringList objects;
    // Rows with no SQL text, such as automatic indexes, are left out. Descending type puts views,
    // then triggers, tables and indexes, each group sorted by name.
    for (const QVariantList& row :
         rows(path, QStringLiteral("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY type DESC, name")))
        objects.append(row.value(0).toString());
    return objects;
}

void StoreFixture::critical(const QString& title, const QString& text)
{
    criticals.append({title, text});
}

void StoreFixture::information(const QString&, const QString&) {}

// Each question answers with its default, as though the user accepted what was offered.
bool StoreFixture::question(const QString&, const QString&, bool defaultYes)
{
    return defaultYes;
}
