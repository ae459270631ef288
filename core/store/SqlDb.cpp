#include "core/store/SqlDb.h"

#include "core/UserPrompter.h"
#include "core/options/ProgramOptions.h"
#include "core/store/StoreTransaction.h"
#include "platform/PlatformPaths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>

#include <cstdlib>

Q_LOGGING_CATEGORY(lcStore, "quorvane.store")

namespace {

SqlDb* s_instance = nullptr;

// How long the store's connection waits for a worker thread's read.
constexpr int kBusyTimeoutMs = 5000;

SqlDb::ExitHandler& exitHandler()
{
    static SqlDb::ExitHandler handler = [](int status) { std::exit(status); };
    return handler;
}

// The layout of the data file, run in this order at every start. On an older
// file each ALTER adds its missing column at the end of its table (and fails
// harmlessly when the column exists), so the column order is the same for
// every file; readers that select "*" rely on it.
const char* const kSchemaStatements[] = {
    "CREATE TABLE IF NOT EXISTS projects(id INTEGER PRIMARY KEY AUTOINCREMENT, pro_url VARCHAR(100) NOT NULL, "
    "create_time VARCHAR(20), keyword_count INTEGER)",
    "CREATE TABLE IF NOT EXISTS keywords(id INTEGER PRIMARY KEY AUTOINCREMENT, pro_id VARCHAR(100) NOT NULL, "
    "create_time VARCHAR(20), keyword_name VARCHAR(50) NOT NULL)",
    "CREATE TABLE IF NOT EXISTS engines(id INTEGER PRIMARY KEY AUTOINCREMENT, keyword_id VARCHAR(100) NOT NULL, "
    "engine_name VARCHAR(10), language VARCHAR(20), lup_rank INTEGER, lup_url VARCHAR(100), lup_time VARCHAR(20), "
    "nup_rank INTEGER, nup_url VARCHAR(100), nup_time VARCHAR(20) NOT NULL, pro_url VARCHAR(100))",
    "CREATE TABLE IF NOT EXISTS proxy(id INTEGER PRIMARY KEY AUTOINCREMENT, address VARCHAR(20) NOT NULL, port "
    "INTEGER, country VARCHAR(50), status VARCHAR(10), type VARCHAR(10), method VARCHAR(10))",
    "CREATE TABLE IF NOT EXISTS note(id INTEGER PRIMARY KEY AUTOINCREMENT, create_date VARCHAR(20) NOT NULL, content "
    "TEXT, pro_url VARCHAR(100) NOT NULL)",
    "CREATE TABLE IF NOT EXISTS category(id INTEGER PRIMARY KEY AUTOINCREMENT, category TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS groups(id INTEGER PRIMARY KEY AUTOINCREMENT, group_name TEXT NOT NULL, pro_url TEXT, "
    "engines TEXT, url TEXT, color TEXT)",
    "ALTER TABLE projects ADD groupname TEXT",
    "ALTER TABLE keywords ADD groupname VARCHAR(50)",
    "ALTER TABLE projects ADD color TEXT",
    "ALTER TABLE proxy ADD username VARCHAR(50)",
    "ALTER TABLE proxy ADD password VARCHAR(50)",
    "ALTER TABLE proxy ADD engines TEXT",
    "ALTER TABLE projects ADD engines TEXT",
    "ALTER TABLE projects ADD category TEXT",
    "ALTER TABLE engines ADD note TEXT",
    "ALTER TABLE projects ADD extra TEXT",
    "ALTER TABLE keywords ADD extra TEXT",
    "ALTER TABLE projects ADD sort_id INTEGER",
    "ALTER TABLE keywords ADD sort_id INTEGER",
    "ALTER TABLE projects ADD compe TEXT",
    "ALTER TABLE engines ADD compe TEXT",
    "DROP INDEX IF EXISTS engine_index",
    "DROP INDEX IF EXISTS newIndex",
    "CREATE UNIQUE INDEX IF NOT EXISTS project_index ON projects(pro_url)",
    "CREATE UNIQUE INDEX IF NOT EXISTS keyword_index ON keywords(pro_id, keyword_name)",
    "CREATE UNIQUE INDEX IF NOT EXISTS newIndex2 ON engines(keyword_id, nup_time, engine_name, language, pro_url)",
    // Answers "newest row of this profile, keyword and engine variant" and
    // "rows of this variant on this day" from the index alone; the start-up
    // load and every stored result ask exactly that. The name must not be one
    // of the dropped index names above.
    "CREATE INDEX IF NOT EXISTS engines_newest_index ON engines(pro_url, keyword_id, engine_name, language, nup_time)",
    // Profile-wide history (the chart's average line, the top-rank counts)
    // reads one variant of a profile over a date range, ranks included.
    // With these two extra indexes SQLite may return rows in index order, so
    // every statement whose caller relies on row order says ORDER BY id.
    "CREATE INDEX IF NOT EXISTS engines_profile_variant_index ON engines(pro_url, engine_name, language, nup_time, "
    "nup_rank)",
};

// Statements whose outcome is worth a line in the debug output: the groups
// table and the index changes (a unique index stays missing when existing
// rows hold duplicates).
bool isLoggedSchemaStep(int step)
{
    return step == 7 || step >= 23;
}

} // namespace

SqlDb::SqlDb(QObject* parent) : QObject(parent), m_dataFilePath(QStringLiteral("data.db"))
{
    m_dataFilePath = ProgramOptions::instance()->getDataFilePath();
    if (!m_database.isOpen()) {
        if (!createConnection()) {
            exitHandler()(1);
            return;
        }
        initializeDatabase();
    }
}

SqlDb::~SqlDb()
{
    // Statements first: they hold results of the connection.
    m_unpreparedStatement.reset();
    m_preparedStatements.clear();
}

SqlDb* SqlDb::instance()
{
    if (!s_instance) {
        s_instance = new SqlDb(nullptr);
        // The store is never destroyed and its connection never closed, so
        // the log is folded into the data file when the program ends.
        static bool checkpointAtExitRegistered = false;
        if (!checkpointAtExitRegistered && QCoreApplication::instance()) {
            qAddPostRoutine([] {
                if (s_instance)
                    s_instance->checkpoint();
            });
            checkpointAtExitRegistered = true;
        }
    }
    return s_instance;
}

void SqlDb::checkpoint()
{
    if (!m_database.isOpen())
        return;
    QSqlQuery query(m_database);
    if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
        qCWarning(lcStore) << "cannot fold the log into the data file" << query.lastError().text();
}

bool SqlDb::setWriteAheadLog(bool on)
{
    if (!m_database.isOpen())
        return false;
    QSqlQuery query(m_database);
    // Leaving the log needs the file to itself: with another connection open
    // it fails at once rather than after the busy time-out.
    if (!on)
        query.exec(QStringLiteral("PRAGMA busy_timeout=0"));
    const QString wanted = on ? QStringLiteral("wal") : QStringLiteral("delete");
    const bool switched = query.exec(QStringLiteral("PRAGMA journal_mode=") + wanted) && query.next() &&
                          query.value(0).toString().compare(wanted, Qt::CaseInsensitive) == 0;
    query.finish();
    if (!on)
        query.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(kBusyTimeoutMs));
    return switched;
}

void SqlDb::setExitHandler(ExitHandler handler)
{
    exitHandler() = handler ? std::move(handler) : ExitHandler([](int status) { std::exit(status); });
}

void SqlDb::resetInstance()
{
    delete s_instance;
    s_instance = nullptr;
    QSqlDatabase::removeDatabase(QString::fromLatin1(QSqlDatabase::defaultConnection));
}

bool SqlDb::createConnection()
{
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    m_database.setDatabaseName(m_dataFilePath);
    // A worker thread's read may hold the file for a moment.
    m_database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));

    // An empty path would make SQLite open a throw-away temporary database,
    // and everything stored would silently be lost.
    const bool hasPath = !m_dataFilePath.isEmpty();
    if (hasPath && !QFileInfo::exists(m_dataFilePath))
        PlatformPaths::createPrivateFile(m_dataFilePath);

    if (hasPath && m_database.open() && isSqliteDatabase()) {
        restrictFilesToOwner();
        tuneConnection();
        return true;
    }

    qCWarning(lcStore) << "cannot open the data file" << m_dataFilePath << m_database.lastError().text();
    m_database.close();
    UserPrompter::instance()->fatalError(
        QCoreApplication::translate("QApplication", "Cannot open database"),
        QCoreApplication::translate("QApplication", "Unable to establish a database connection.\nThis program needs "
                                                    "SQLite support. \n\nClick Cancel to exit."));
    return false;
}

bool SqlDb::isSqliteDatabase()
{
    // SQLite opens lazily: a file that is no database only shows at the first
    // read. This read writes nothing, so a foreign file stays as it was.
    QSqlQuery probe(m_database);
    return probe.exec(QStringLiteral("PRAGMA schema_version")) && probe.next();
}

void SqlDb::restrictFilesToOwner()
{
    // The file holds proxy passwords. SQLite gives its journal files the
    // data file's mode, so tightening the data file covers them too.
    PlatformPaths::restrictToOwner(m_dataFilePath);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString companion = m_dataFilePath + QLatin1String(suffix);
        if (QFileInfo::exists(companion))
            PlatformPaths::restrictToOwner(companion);
    }
}

void SqlDb::tuneConnection()
{
    // Every finished check is stored at once, one result per transaction, so
    // that a crash loses nothing already checked. With a rollback journal each
    // of those commits waits for several disk syncs and creates and deletes
    // the journal file (a check run of 10,000 results spent half a minute on
    // that); a write-ahead log appends instead and syncs at its checkpoints.
    // A crash of the program still loses no committed result, and the file
    // stays consistent after a power loss. Readers on other connections (the
    // check threads) also no longer block the writer.
    if (!setWriteAheadLog(true))
        qCWarning(lcStore) << "cannot use a write-ahead log";
    QSqlQuery query(m_database);
    query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // Room for the index pages a check run touches: with years of history the
    // four result indexes are far larger than the default cache, and every
    // stored result walks each of them. The cache only grows this large for
    // data files that big.
    query.exec(QStringLiteral("PRAGMA cache_size=-262144"));
    // Fewer, larger checkpoints: a check run rewrites the same index pages
    // many times, and each checkpoint waits for the disk. The log is cut back
    // to this size after a checkpoint, so it never stays larger.
    query.exec(QStringLiteral("PRAGMA wal_autocheckpoint=8192"));
    query.exec(QStringLiteral("PRAGMA journal_size_limit=33554432"));
}

void SqlDb::initializeDatabase()
{
    if (!m_database.isOpen())
        return;
    QSqlQuery query(m_database);
    int step = 0;
    for (const char* statement : kSchemaStatements) {
        ++step;
        const bool ok = query.exec(QLatin1String(statement));
        if (isLoggedSchemaStep(step))
            qCDebug(lcStore) << statement << ok;
    }
}

QSqlDatabase SqlDb::database() const
{
    return m_database;
}

QString SqlDb::dataFilePath() const
{
    return m_dataFilePath;
}

bool SqlDb::isOpen() const
{
    return m_database.isOpen();
}

QStringList SqlDb::columnNames(const QString& table) const
{
    QSqlQuery query(m_database);
    QStringList names;
    if (!query.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0, 0").arg(table)))
        return names;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    return names;
}

QStringList SqlDb::tableProjectsHeaders() const
{
    return columnNames(QStringLiteral("projects"));
}

QStringList SqlDb::tableKeywordsHeaders() const
{
    return columnNames(QStringLiteral("keywords"));
}

QStringList SqlDb::tableEnginesHeaders() const
{
    return columnNames(QStringLiteral("engines"));
}

void SqlDb::clearDb()
{
    QSqlQuery query = newQuery();
    query.exec(QStringLiteral("DELETE FROM projects"));
    query.exec(QStringLiteral("DELETE FROM keywords"));
    query.exec(QStringLiteral("DELETE FROM engines"));
    query.finish();
    runVacuum();
}

bool SqlDb::isDataExist(const QString&, const QString&, const QString&, const QString&)
{
    return false;
}

QSqlQuery SqlDb::newQuery() const
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    return query;
}

QSqlQuery& SqlDb::preparedStatement(const QString& sql)
{
    Q_ASSERT(QThread::currentThread() == thread());
    auto found = m_preparedStatements.find(sql);
    if (found != m_preparedStatements.end())
        return *found->second;
    auto query = std::make_unique<QSqlQuery>(m_database);
    query->setForwardOnly(true);
    if (!query->prepare(sql)) {
        qCWarning(lcStore) << "cannot prepare" << sql << query->lastError().text();
        m_unpreparedStatement = std::move(query);
        return *m_unpreparedStatement;
    }
    return *m_preparedStatements.emplace(sql, std::move(query)).first->second;
}

void SqlDb::bindValues(QSqlQuery& query, std::initializer_list<QVariant> values)
{
    int position = 0;
    for (const QVariant& value : values)
        query.bindValue(position++, value);
}

bool SqlDb::execOrWarn(QSqlQuery& query, const char* what)
{
    if (query.exec())
        return true;
    qCWarning(lcStore) << what << "failed" << query.lastError().text();
    return false;
}

QString SqlDb::firstText(QSqlQuery& query)
{
    if (query.exec() && query.next() && !query.value(0).isNull())
        return query.value(0).toString();
    return QStringLiteral("");
}

bool SqlDb::runInTransaction(const std::function<bool()>& work)
{
    StoreTransaction transaction(database());
    if (!transaction.isActive())
        return false;
    return transaction.finish(work());
}

void SqlDb::runVacuum()
{
    QSqlQuery query = newQuery();
    if (!query.exec(QStringLiteral("VACUUM")))
        qCWarning(lcStore) << "VACUUM failed" << query.lastError().text();
}
