#include "core/store/SqlDb.h"

#include "core/BusyNotice.h"
#include "core/EndDeadline.h"
#include "core/ProgramClock.h"
#include "core/UserPrompter.h"
#include "core/options/ProgramOptions.h"
#include "core/store/CheckpointResult.h"
#include "core/store/DataFileConnection.h"
#include "core/store/DataFileDamage.h"
#include "core/store/DataFileHeader.h"
#include "core/store/DataFileMark.h"
#include "core/store/LeftLogRecord.h"
#include "core/store/LeftoverLogCheck.h"
#include "core/store/LogCheckpointer.h"
#include "core/store/LogLockHolders.h"
#include "core/store/NewestResultPrefetch.h"
#include "core/store/RankSumFunction.h"
#include "core/store/SqliteHandle.h"
#include "core/store/StoreRead.h"
#include "core/store/StoreSettings.h"
#include "core/store/StoreTransaction.h"
#include "core/store/WriteAheadLog.h"
#include "platform/PlatformPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>

Q_LOGGING_CATEGORY(lcStore, "quorvane.store")

namespace {

SqlDb* s_instance = nullptr;

// Some page of a log an unexpected end left was folded into the data file
// at this start (by the preparation or the store): a file that then reads
// as damaged is no longer as it lay before the start.
std::atomic<bool> s_leftoverLogFolded{false};
// That log was the one the program left at its last end on purpose, having
// found the file damaged (LeftLogRecord), not one an unexpected end left.
std::atomic<bool> s_leftoverLogLeftOnPurpose{false};

SqlDb::ExitHandler& exitHandler()
{
    static SqlDb::ExitHandler handler = [](int status) { std::exit(status); };
    return handler;
}

SqlDb::RefusalNote& refusalNote()
{
    static SqlDb::RefusalNote note;
    return note;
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

// The indexes the schema step builds on the result rows.
const char* const kResultRowIndexes[] = {"newIndex2", "engines_newest_index", "engines_profile_variant_index"};

// The write-ahead log and its index beside the data file.
const char* const kCompanionSuffixes[] = {"-wal", "-shm"};

// The seven tables of the data file.
constexpr int kTableCount = 7;

// From about this many result rows on, building a missing index takes long
// enough (some 100,000 rows a second) for the user to wonder.
constexpr qint64 kLargeTableRows = 50000;

// Threads the sort of a large index build may use besides the calling one.
constexpr int kIndexBuildThreads = 3;

// A leftover log this large takes a moment to fold into the data file.
constexpr qint64 kLargeLeftoverLogBytes = 16 * 1024 * 1024;

// How long a statement waits for another connection's lock: a worker
// thread's read may hold the file for a moment.
constexpr int kBusyTimeoutMs = 5000;
// How often a write tries to bring the session's new mark into the file
// before it is refused as for a lock.
constexpr int kMarkAttempts = 3;
// While the new mark waits in the log, it is tried again every so often,
// each time waiting this long at most for a reader.
constexpr int kMarkRetryIntervalMs = 1000;
constexpr int kMarkRetryWaitMs = 50;

QString indexBuildMessage()
{
    return QCoreApplication::translate("SqlDb", "Quorvane is updating the data file for faster loading. This is done "
                                                "once and may take a few minutes... please wait...");
}

QString leftoverLogMessage(const QString& logPath)
{
    if (LeftLogRecord(logPath).namesTheLog())
        return QCoreApplication::translate("SqlDb", "Quorvane is completing the data file with the log it left beside "
                                                    "it when it last ended... please wait...");
    return QCoreApplication::translate(
        "SqlDb", "Quorvane is completing the data file after an unexpected end... please wait...");
}

QString cannotOpenText()
{
    return QCoreApplication::translate("QApplication", "Unable to establish a database connection.\nThis program "
                                                       "needs SQLite support. \n\nClick Cancel to exit.");
}

// A data file that another program holds or that the full disk cannot take:
// what is wrong comes first, then what the user can do.
QString passingProblemText(StoreProblem::Kind problem, const QString& path)
{
    QString advice;
    if (problem == StoreProblem::FileInUse)
        advice = QCoreApplication::translate("SqlDb", "Quorvane keeps every checked rank in this file and cannot "
                                                      "start while another program holds it. Close that program (or "
                                                      "wait until it is done) and start Quorvane again.");
    else if (problem == StoreProblem::DiskFull)
        advice = QCoreApplication::translate("SqlDb", "Quorvane cannot start without writing to its data file %1. "
                                                      "Free some room on that disk and start Quorvane again.")
                     .arg(QDir::toNativeSeparators(path));
    else
        advice = QCoreApplication::translate("SqlDb", "Start Quorvane again.");
    return StoreProblem::describe(problem, path) + QStringLiteral("\n") + advice +
           QCoreApplication::translate("SqlDb", "\n\nClick Cancel to exit.");
}

QString readOnlyText(const QString& path)
{
    return QCoreApplication::translate("SqlDb", "The data file %1 is read-only.\nQuorvane keeps every checked rank "
                                                "in this file and cannot work without writing to it. Make the file "
                                                "writable again (for example with \"chmod u+w\") and start Quorvane "
                                                "again.\n\nClick Cancel to exit.")
        .arg(QDir::toNativeSeparators(path));
}

QString readOnlyFolderText(const QString& folder)
{
    return QCoreApplication::translate("SqlDb", "The folder %1 that holds the data file is read-only.\nQuorvane "
                                                "writes every checked rank through a log that it keeps beside the "
                                                "data file in this folder, and cannot work without it. Make the "
                                                "folder writable again (for example with \"chmod u+w\") and start "
                                                "Quorvane again.\n\nClick Cancel to exit.")
        .arg(QDir::toNativeSeparators(folder));
}

// Judged by the entry's own mode as well as by what this process may do: a
// process with every right (root) would otherwise write where the owner
// protected the entry.
bool isReadOnlyEntry(const QFileInfo& entry)
{
    return !entry.permissions().testFlag(QFileDevice::WriteOwner) || !entry.isWritable();
}

// Why the data file at path cannot be written where it lies, as the box
// that tells the user; empty when it can. SQLite would open a file the user
// made read-only for reading only, and every result checked from then on
// would be lost without a word; in a read-only folder it can make no log,
// and a log left there would be folded into the file before the refusal.
QString readOnlyRefusal(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo file(path);
    if (file.isFile() && isReadOnlyEntry(file))
        return readOnlyText(path);
    const QFileInfo folder(file.absolutePath());
    if (folder.isDir() && isReadOnlyEntry(folder))
        return readOnlyFolderText(folder.filePath());
    return QString();
}

// The name of a file SQLite keeps beside the data file ("data.db-wal").
QString companionName(const QString& path, const char* suffix)
{
    return QFileInfo(path).fileName() + QLatin1String(suffix);
}

// A leftover log was folded into the file at this start: the file is no
// longer as it lay before, and the copy to keep first is of it as it is now.
QString foldedAtStartText(const QString& path)
{
    if (s_leftoverLogLeftOnPurpose)
        return QCoreApplication::translate("QApplication",
                                           "At this start Quorvane folded the log %2, which it had left beside the "
                                           "file when it last ended because it had found the file damaged, into the "
                                           "file, so the file is not as it was before this start. Before you try "
                                           "anything, copy %1 to a safe place as it is now.")
            .arg(QDir::toNativeSeparators(path), companionName(path, "-wal"));
    return QCoreApplication::translate("QApplication",
                                       "At this start Quorvane folded the log %2, which an unexpected end had left "
                                       "beside it, into the file, so the file is not as it was before this start. "
                                       "Before you try anything, copy %1 to a safe place as it is now.")
        .arg(QDir::toNativeSeparators(path), companionName(path, "-wal"));
}

// A data file that is no SQLite database or not a whole one: named, and what
// the user can do, since reinstalling the program would not help.
QString damagedFileText(const QString& path)
{
    if (s_leftoverLogFolded)
        return QCoreApplication::translate("QApplication",
                                           "The data file %1 is damaged or is not a Quorvane data file. %4\nThen put "
                                           "back a copy of your data file (remove any %2 and %3 beside the copy), or "
                                           "move this file away to start with an empty data file, and start Quorvane "
                                           "again.\n\nClick Cancel to exit.")
            .arg(QDir::toNativeSeparators(path), companionName(path, "-wal"), companionName(path, "-shm"),
                 foldedAtStartText(path));
    return QCoreApplication::translate("QApplication",
                                       "The data file %1 is damaged or is not a Quorvane data file. Quorvane has "
                                       "left it as it is.\nPut back a copy of your data file (remove any %2 and %3 "
                                       "beside the copy), or move this file away to start with an empty data file, "
                                       "and start Quorvane again.\n\nClick Cancel to exit.")
        .arg(QDir::toNativeSeparators(path), companionName(path, "-wal"), companionName(path, "-shm"));
}

// Damage met after the start: the program goes on, but writes nothing more
// into the file, so that the user can still put back a copy or move it away.
QString damageFoundText(const QString& path)
{
    const QString folded = s_leftoverLogFolded ? QLatin1Char(' ') + foldedAtStartText(path) : QString();
    return QCoreApplication::translate("QApplication",
                                       "The data file %1 is damaged: a part of it cannot be read. Quorvane writes "
                                       "nothing more into it and shows no rank history that it could read only in "
                                       "part; new check results wait beside it.%4\nQuit Quorvane, then put back a "
                                       "copy of your data file (remove any %2 and %3 beside the copy), or move this "
                                       "file away to start with an empty data file, and start Quorvane again.")
        .arg(QDir::toNativeSeparators(path), companionName(path, "-wal"), companionName(path, "-shm"), folded);
}

// A commit into a file known to be damaged is turned into a rollback: every
// write of the program, whatever statement it runs, ends there.
int refuseCommitToDamagedFile(void*)
{
    return DataFileDamage::isKnown() ? 1 : 0;
}

// A folder where the data file belongs: SQLite cannot open it, and reinstalling
// would not help either.
QString folderInPlaceText(const QString& path)
{
    return QCoreApplication::translate("QApplication",
                                       "The data file %1 is a folder, not a file. Quorvane has left it as it is.\n"
                                       "Move that folder away (or put your data file in its place) and start "
                                       "Quorvane again.\n\nClick Cancel to exit.")
        .arg(QDir::toNativeSeparators(path));
}

// What the user does first about a log that may not belong to the data file
// beside it: keep all three files together, since the log may hold
// results that the file lacks; never move the log away.
QString keepAllThreeText(const QString& path)
{
    return QCoreApplication::translate(
               "QApplication",
               "Before you try anything, copy all three files, %1, %2 and %3, together to a safe place: the log "
               "may hold results that are not in the data file. If you put back a copy of the data file, put back "
               "the one this log was written to.")
        .arg(QFileInfo(path).fileName(), companionName(path, "-wal"), companionName(path, "-shm"));
}

QString clickCancelText()
{
    return QCoreApplication::translate("QApplication", "\n\nClick Cancel to exit.");
}

// The way forward besides the end, where no other program has the file
// open: the data file as it lies, the log and its index kept in folder.
QString cancelOrOpenText(const QString& path, const QString& folder)
{
    return QCoreApplication::translate(
               "QApplication",
               "\n\nClick Cancel to exit. Or click Open to start Quorvane on the data file as it lies, without "
               "what the log holds: Quorvane then moves %1 and %2 into the new folder %3 beside the data file and "
               "deletes nothing.")
        .arg(companionName(path, "-wal"), companionName(path, "-shm"), QDir::toNativeSeparators(folder));
}

// A log that does not fit the data file (inUse: another program has it
// open): what is known of it, then how to keep all three files as they are
// before anything else, since the log may hold results that the file lacks.
QString foreignLogText(const QString& path, bool inUse)
{
    const QString known =
        inUse ? QCoreApplication::translate(
                    "QApplication",
                    "Another program has the data file %1 open with the log %2 beside it, and that log was written "
                    "to another state of this data file or to another data file. Quorvane has changed neither of "
                    "them. Close that program without letting it save anything.\n")
              : QCoreApplication::translate(
                    "QApplication",
                    "The data file %1 does not match the log %2 beside it. That log was written to another state "
                    "of this data file (a copy put back since, or the log of a copy on another computer) or to "
                    "another data file. Folded in, it would damage the file, so Quorvane has changed neither of "
                    "them.\n");
    return known.arg(QDir::toNativeSeparators(path), companionName(path, "-wal")) + keepAllThreeText(path);
}

// A leftover log that fitted the file by its marks, which SQLite could not
// fold in: the two do not belong together after all, or the log is
// damaged. Neither is said to be damaged, since neither is known to be on
// its own.
QString unfoldedLogText(const QString& path)
{
    return QCoreApplication::translate(
               "QApplication",
               "Quorvane cannot complete the data file %1 with the log %2 beside it. SQLite found that the two do "
               "not fit together: the log may have been written to another state of this data file (a copy put "
               "back since) or to another data file. Quorvane writes nothing more into either of them.\n")
               .arg(QDir::toNativeSeparators(path), companionName(path, "-wal")) +
           keepAllThreeText(path);
}

// A new folder beside the data file, named for the moment, for its log and
// the log's index when the user opens the file without them.
QString setAsideFolderFor(const QString& path)
{
    const QFileInfo file(path);
    const QString stem = file.fileName() + QStringLiteral("-log-set-aside-") +
                         ProgramClock::now().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString folder = file.absoluteDir().filePath(stem);
    for (int count = 2; QFileInfo::exists(folder); ++count)
        folder = file.absoluteDir().filePath(stem + QStringLiteral("-%1").arg(count));
    return folder;
}

// The file SQLite keeps beside the data file at path ("-wal", "-shm"):
// beside the file a link leads to.
QString companionPathOf(const QString& path, const char* suffix)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    return (target.isEmpty() ? path : target) + QLatin1String(suffix);
}

// The log SQLite keeps for the data file at path.
QString logPathOf(const QString& path)
{
    return companionPathOf(path, "-wal");
}

// The check of a leftover log, with its time in the log of the program.
LeftoverLogCheck::Outcome checkLeftoverLog(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    const LeftoverLogCheck::Outcome outcome = LeftoverLogCheck::check(path);
    if (outcome.verdict != LeftoverLogCheck::Verdict::NoLog)
        qCInfo(lcStore) << "the log left beside the data file checked in" << timer.elapsed() << "ms";
    return outcome;
}

// The number SQLite moves with every change of the file's layout.
int schemaVersion(const QSqlDatabase& database)
{
    QSqlQuery query(database);
    return query.exec(QStringLiteral("PRAGMA schema_version")) && query.next() ? query.value(0).toInt() : -1;
}

// How long the connection waits for another connection's lock now.
int busyTimeoutOf(sqlite3* connection)
{
    sqlite3_stmt* statement = nullptr;
    int ms = kBusyTimeoutMs;
    if (sqlite3_prepare_v2(connection, "PRAGMA busy_timeout", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        ms = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return ms;
}

QString cannotOpenTitle()
{
    return QCoreApplication::translate("QApplication", "Cannot open database");
}

// The refusal of the data file at path, with what the refusal leaves beside
// it as well (RefusalNote) before the words that say how to leave.
QString withRefusalNote(const QString& path, const QString& text)
{
    const QString note = refusalNote() ? refusalNote()(path) : QString();
    if (note.isEmpty())
        return text;
    const QString leave = clickCancelText();
    if (text.endsWith(leave))
        return text.chopped(leave.size()) + QLatin1Char('\n') + note + leave;
    return text + QStringLiteral("\n\n") + note;
}

void tellCannotOpen(const QString& path, const QString& text)
{
    UserPrompter::instance()->fatalError(cannotOpenTitle(), withRefusalNote(path, text));
}

} // namespace

SqlDb::SqlDb(QObject* parent) : QObject(parent), m_dataFilePath(QStringLiteral("data.db"))
{
    m_markRetry.setInterval(kMarkRetryIntervalMs);
    connect(&m_markRetry, &QTimer::timeout, this, &SqlDb::retryMarkIntoFile);
    m_dataFilePath = ProgramOptions::instance()->getDataFilePath();
    if (!m_database.isOpen()) {
        if (!createConnection()) {
            exitHandler()(1);
            return;
        }
        initializeDatabase();
        // A file can pass the first read and still refuse every statement
        // (one cut short, for instance): without its tables the program
        // would run empty and store nothing.
        if (!hasUsableSchema()) {
            refuseDataFile(cannotOpenMessage());
            return;
        }
        // Once the file is known to be ours; a refused one keeps its mode.
        restrictFilesToOwner();
        startLogCheckpoints();
    }
}

SqlDb::~SqlDb()
{
    m_resultsReadAhead.reset();
    m_logCheckpointer.reset();
    // Statements first: they hold results of the connection.
    finishStatements();
}

SqlDb* SqlDb::instance()
{
    if (!s_instance) {
        s_instance = new SqlDb(nullptr);
        // The store is never destroyed; its connection is closed when the
        // application object goes, so that the log is folded into the data
        // file and removed.
        static bool closeAtExitRegistered = false;
        if (!closeAtExitRegistered && QCoreApplication::instance()) {
            qAddPostRoutine([] {
                if (s_instance)
                    s_instance->closeAtExit();
            });
            closeAtExitRegistered = true;
        }
    }
    return s_instance;
}

bool SqlDb::checkpoint()
{
    if (!m_database.isOpen())
        return false;
    // Restart, not truncate: the next run writes over the log's blocks,
    // several times faster than growing the file again.
    return checkpointWithinAMoment(SQLITE_CHECKPOINT_RESTART);
}

bool SqlDb::checkpointWithinAMoment(int mode, CheckpointResult* outcome, int waitMs)
{
    // A reader of another connection (a check thread, another program) may
    // hold an older snapshot for a moment. Waiting the full busy time-out
    // for it would freeze the window; what it holds back goes at the next
    // checkpoint. Only one checkpoint runs at a time; the one beside the
    // writes takes a moment at most.
    if (m_logCheckpointer)
        m_logCheckpointer->waitUntilIdle();
    sqlite3* connection = nativeConnection();
    const int usualWait = busyTimeoutOf(connection);
    sqlite3_busy_timeout(connection, qMin(usualWait, waitMs));
    const bool complete = runCheckpoint(mode, outcome);
    sqlite3_busy_timeout(connection, usualWait);
    return complete;
}

void SqlDb::closeAtExit()
{
    if (!m_database.isOpen())
        return;
    // This connection must be the last one to the file to close.
    m_resultsReadAhead.reset();
    m_logCheckpointer.reset();
    // Statements first: an unfinished one would keep the log in use.
    finishStatements();
    // Folding the log in would write into the damaged file; what the log
    // holds stays beside it.
    if (DataFileDamage::isKnown()) {
        closeWithoutFolding();
        return;
    }
    // Another program's lock keeps the fold waiting; once the system has
    // asked the program to end, only as long as the end may still take (the
    // log then stays and is folded at the next start).
    const int wait = EndDeadline::allowedWaitMs(kBusyTimeoutMs);
    if (wait < kBusyTimeoutMs)
        QSqlQuery(m_database).exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(wait));
    runCheckpoint(SQLITE_CHECKPOINT_TRUNCATE);
    // The last connection to close folds what is left of the log into the
    // data file and deletes the log and its index.
    m_database.close();
    // A log the program left on purpose at an earlier end is in the file now.
    LeftLogRecord(logPathOf(m_dataFilePath)).remove();
}

void SqlDb::refuseUnreadableFile(int sqliteCode)
{
    if (!m_database.isOpen())
        return;
    // One line in the log; the box says the rest.
    qCInfo(lcStore) << "the data file cannot be read:" << sqlite3_errstr(sqliteCode) << m_dataFilePath;
    const StoreProblem::Kind problem = StoreProblem::fromSqliteCode(sqliteCode, m_dataFilePath);
    // Nothing more goes into the file: the user puts back a copy or moves it
    // away, and either needs it as it is now. Closing folds in only what
    // the program committed; at start that is nothing, and the file keeps
    // every byte.
    m_resultsReadAhead.reset();
    m_logCheckpointer.reset();
    finishStatements();
    closeWithoutFolding();
    tellCannotOpen(m_dataFilePath, StoreProblem::passes(problem) ? passingProblemText(problem, m_dataFilePath)
                                   : m_leftoverLogUnfolded       ? unfoldedLogText(m_dataFilePath) + clickCancelText()
                                                                 : damagedFileText(m_dataFilePath));
}

void SqlDb::closeWithoutFolding()
{
    // What a log holds stays in it, and the file keeps every byte. A log
    // that holds nothing goes with its index, as at any close.
    sqlite3* connection = nativeConnection();
    const bool logStays = connection && WriteAheadLog(logPathOf(m_dataFilePath)).hasPages();
    if (logStays)
        sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    m_database.close();
    // The next start folds that log in: it must not take it for one an
    // unexpected end left.
    if (logStays && DataFileDamage::isKnown())
        LeftLogRecord(logPathOf(m_dataFilePath)).write();
}

void SqlDb::startLogCheckpoints()
{
    m_logCheckpointer = std::make_unique<LogCheckpointer>(m_dataFilePath);
    m_logCheckpointer->start(QThread::LowPriority);
}

void SqlDb::noteStoredResult()
{
    if (!m_logCheckpointer || ++m_resultsSinceCheckpointRequest < StoreSettings::resultsPerLogCheckpoint)
        return;
    m_resultsSinceCheckpointRequest = 0;
    m_logCheckpointer->request();
}

bool SqlDb::runCheckpoint(int mode, CheckpointResult* outcome)
{
    // A damaged file takes nothing more, not even what the log holds.
    if (DataFileDamage::isKnown())
        return false;
    const CheckpointResult result = CheckpointResult::run(nativeConnection(), mode);
    if (outcome)
        *outcome = result;
    // A truncating checkpoint that completed counts no pages.
    if (m_leftoverLogUnfolded && (result.copiedAny() || result.isComplete()))
        s_leftoverLogFolded = true;
    if (result.isComplete()) {
        // Whatever an unexpected end left in the log is in the file now.
        m_leftoverLogUnfolded = false;
        return true;
    }
    const QString cause = result.cause(m_dataFilePath);
    if (StoreProblem::passes(result.problem(m_dataFilePath)))
        qCInfo(lcStore).noquote() << "the log was not folded into the data file completely:" << cause;
    else
        qCWarning(lcStore).noquote() << "cannot fold the log into the data file:" << cause;
    return false;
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

void SqlDb::setRefusalNote(RefusalNote note)
{
    refusalNote() = std::move(note);
}

void SqlDb::resetInstance()
{
    delete s_instance;
    s_instance = nullptr;
    // The next store's file has not been folded into yet.
    s_leftoverLogFolded = false;
    s_leftoverLogLeftOnPurpose = false;
    QSqlDatabase::removeDatabase(QString::fromLatin1(QSqlDatabase::defaultConnection));
}

bool SqlDb::createConnection()
{
    // Damage belongs to the file it was met in; the announcing object lives
    // on this (the GUI) thread.
    DataFileDamage::instance();
    DataFileDamage::forget();
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    m_database.setDatabaseName(m_dataFilePath);
    // A worker thread's read may hold the file for a moment.
    m_database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));

    if (isFolderInPlace()) {
        qCInfo(lcStore) << "a folder stands where the data file belongs" << m_dataFilePath;
        tellCannotOpen(m_dataFilePath, folderInPlaceText(m_dataFilePath));
        return false;
    }

    // The file and its folder are left as the user set them.
    const QString readOnly = readOnlyRefusal(m_dataFilePath);
    if (!readOnly.isEmpty()) {
        qCWarning(lcStore) << "the data file or its folder is read-only" << m_dataFilePath;
        tellCannotOpen(m_dataFilePath, readOnly);
        return false;
    }

    // An empty path would make SQLite open a throw-away temporary database,
    // and everything stored would silently be lost.
    if (!m_dataFilePath.isEmpty() && !QFileInfo::exists(m_dataFilePath))
        PlatformPaths::createPrivateFile(m_dataFilePath);
    // Once more after the user had a log that does not fit set aside.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Opening opening = openAsItLies();
        if (opening != Opening::LogSetAside)
            return opening == Opening::Opened;
    }
    return false;
}

SqlDb::Opening SqlDb::openAsItLies()
{
    const bool hasPath = !m_dataFilePath.isEmpty();
    const qint64 leftoverLogBytes = hasPath ? QFileInfo(logPathOf(m_dataFilePath)).size() : 0;
    m_companionsBeforeOpen.clear();
    for (const char* suffix : kCompanionSuffixes) {
        if (hasPath && QFileInfo::exists(m_dataFilePath + QLatin1String(suffix)))
            m_companionsBeforeOpen.append(QLatin1String(suffix));
    }

    // Folding a large log in takes a moment; checking that it fits the file
    // is part of that.
    std::unique_ptr<BusyNotice::Scope> notice;
    if (leftoverLogBytes > kLargeLeftoverLogBytes)
        notice = std::make_unique<BusyNotice::Scope>(leftoverLogMessage(logPathOf(m_dataFilePath)));
    if (hasPath) {
        bool logMaySetAside = false;
        const QString refusal = refusalOfFileAsItLies(leftoverLogBytes, &logMaySetAside);
        if (!refusal.isEmpty())
            return refuseAsItLies(refusal, logMaySetAside);
    }
    m_leftoverLogUnfolded = leftoverLogBytes > 0 && !m_logInUseAtOpen;
    if (m_leftoverLogUnfolded)
        s_leftoverLogLeftOnPurpose = LeftLogRecord(logPathOf(m_dataFilePath)).namesTheLog();
    const bool opened = hasPath && m_database.open();
    if (opened)
        DataFileConnection::setUp(nativeConnection());
    if (opened && isSqliteDatabase()) {
        // The leftover log first: the log the program records begins after it.
        if (!foldLeftoverLog())
            return refuseAsItLies(unfoldedLogText(m_dataFilePath), true);
        tuneConnection();
        // The record of the log that an earlier version kept beside the
        // file: the marks in the file have taken its place.
        QFile::remove(m_dataFilePath + QStringLiteral("-logrecord"));
        return Opening::Opened;
    }

    qCWarning(lcStore) << "cannot open the data file" << m_dataFilePath << m_database.lastError().text();
    noteOpenFailure(m_database.lastError());
    // SQLite could not read the file through a log an unexpected end left.
    if (m_openDamaged && m_leftoverLogUnfolded && !StoreProblem::passes(m_openProblem))
        return refuseAsItLies(unfoldedLogText(m_dataFilePath), true);
    closeRefusedFile();
    tellCannotOpen(m_dataFilePath, cannotOpenMessage());
    return Opening::Refused;
}

SqlDb::Opening SqlDb::refuseAsItLies(const QString& text, bool logMaySetAside)
{
    closeRefusedFile();
    if (!logMaySetAside) {
        tellCannotOpen(m_dataFilePath, text + clickCancelText());
        return Opening::Refused;
    }
    const QString folder = setAsideFolderFor(m_dataFilePath);
    if (!UserPrompter::instance()->fatalErrorOrOpen(cannotOpenTitle(), withRefusalNote(m_dataFilePath, text) +
                                                                           cancelOrOpenText(m_dataFilePath, folder)))
        return Opening::Refused;
    const QString failure = setLogAside(folder);
    if (!failure.isEmpty()) {
        tellCannotOpen(m_dataFilePath, failure);
        return Opening::Refused;
    }
    qCInfo(lcStore).noquote() << "the log and its index were moved into" << folder
                              << "and the data file is opened as it lies";
    m_leftoverLogUnfolded = false;
    m_logInUseAtOpen = false;
    m_openDamaged = false;
    m_openProblem = StoreProblem::None;
    return Opening::LogSetAside;
}

QString SqlDb::setLogAside(const QString& folder)
{
    // The user may have started another program on the file meanwhile: the
    // log is theirs to share then.
    if (LeftoverLogCheck::isLogInUse(m_dataFilePath)) {
        qCWarning(lcStore) << "another program opened the data file before its log could be set aside";
        return QCoreApplication::translate("QApplication",
                                           "Another program has opened the data file %1 meanwhile, so Quorvane has "
                                           "moved nothing. Close that program without letting it save anything.\n")
                   .arg(QDir::toNativeSeparators(m_dataFilePath)) +
               keepAllThreeText(m_dataFilePath) + clickCancelText();
    }
    QStringList moved;
    bool done = PlatformPaths::makePrivateFolder(folder);
    for (const char* suffix : kCompanionSuffixes) {
        const QString companion = companionPathOf(m_dataFilePath, suffix);
        if (!done || !QFileInfo::exists(companion))
            continue;
        const QString target = QDir(folder).filePath(QFileInfo(companion).fileName());
        done = QFile::rename(companion, target);
        if (done)
            moved.append(companion);
    }
    if (done)
        return QString();
    // Back where they were: the box then tells of both files as they lay.
    for (const QString& companion : std::as_const(moved))
        QFile::rename(QDir(folder).filePath(QFileInfo(companion).fileName()), companion);
    QDir().rmdir(folder);
    qCWarning(lcStore).noquote() << "the log could not be moved into" << folder;
    return QCoreApplication::translate("QApplication",
                                       "Quorvane could not move the log %1 and its index %2 into the new folder %3 "
                                       "beside the data file. It has left the data file and the log as they "
                                       "were.\n")
               .arg(companionName(m_dataFilePath, "-wal"), companionName(m_dataFilePath, "-shm"),
                    QDir::toNativeSeparators(folder)) +
           keepAllThreeText(m_dataFilePath) + clickCancelText();
}

QString SqlDb::refusalOfFileAsItLies(qint64 leftoverLogBytes, bool* logMaySetAside)
{
    // SQLite reads a damaged file until it meets the damage, halfway through
    // the start: it is looked at before SQLite opens it.
    if (DataFileHeader::of(m_dataFilePath).isDamaged()) {
        qCWarning(lcStore) << "the data file is damaged or no SQLite file" << m_dataFilePath;
        return damagedFileText(m_dataFilePath);
    }
    if (leftoverLogBytes <= 0)
        return QString();
    const LeftoverLogCheck::Outcome log = checkLeftoverLog(m_dataFilePath);
    switch (log.verdict) {
    case LeftoverLogCheck::Verdict::NoLog:
    case LeftoverLogCheck::Verdict::Fits:
        return QString();
    case LeftoverLogCheck::Verdict::InUse:
        qCInfo(lcStore) << "another program has the data file open with its log";
        m_logInUseAtOpen = true;
        return QString();
    case LeftoverLogCheck::Verdict::InUseDoesNotFit:
    case LeftoverLogCheck::Verdict::DoesNotFit:
        break;
    }
    qCWarning(lcStore).noquote() << "the log beside" << m_dataFilePath << "does not fit it:" << log.detail;
    // Where no other program has the file open, the user may open it without the log.
    *logMaySetAside = log.verdict == LeftoverLogCheck::Verdict::DoesNotFit;
    return foreignLogText(m_dataFilePath, !*logMaySetAside);
}

void SqlDb::noteOpenFailure(const QSqlError& error)
{
    // SQLite finds a file it cannot read as a database at the first read.
    const int code = error.nativeErrorCode().toInt();
    if ((code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT)
        m_openDamaged = true;
    if (m_openProblem != StoreProblem::None)
        return;
    const StoreProblem::Kind problem = StoreProblem::fromSqlError(error, m_dataFilePath);
    if (StoreProblem::passes(problem))
        m_openProblem = problem;
    else if (StoreProblem::isDiskFull(QFileInfo(m_dataFilePath).absolutePath()))
        m_openProblem = StoreProblem::DiskFull;
}

QString SqlDb::damageFoundMessage() const
{
    return damageFoundText(m_dataFilePath);
}

QString SqlDb::cannotOpenMessage() const
{
    if (StoreProblem::passes(m_openProblem))
        return passingProblemText(m_openProblem, m_dataFilePath);
    if (m_openDamaged)
        return m_leftoverLogUnfolded ? unfoldedLogText(m_dataFilePath) + clickCancelText()
                                     : damagedFileText(m_dataFilePath);
    return cannotOpenText();
}

int SqlDb::busyTimeoutMs()
{
    return kBusyTimeoutMs;
}

void SqlDb::setLockWaitMs(int ms)
{
    if (sqlite3* connection = nativeConnection())
        sqlite3_busy_timeout(connection, ms);
}

void SqlDb::closeRefusedFile()
{
    finishStatements();
    closeWithoutFolding();
    if (m_dataFilePath.isEmpty())
        return;
    // A damaged file whose header asks for a write-ahead log gets one made
    // at the first read. No other program had the file open in that mode
    // (it would have made the log first), so the log files are ours alone.
    for (const char* suffix : kCompanionSuffixes) {
        const QString companion = m_dataFilePath + QLatin1String(suffix);
        if (!m_companionsBeforeOpen.contains(QLatin1String(suffix)) && QFileInfo(companion).isFile() &&
            (QLatin1String(suffix) != QLatin1String("-wal") || QFileInfo(companion).size() == 0))
            QFile::remove(companion);
    }
}

bool SqlDb::isFolderInPlace() const
{
    return !m_dataFilePath.isEmpty() && QFileInfo(m_dataFilePath).isDir();
}

bool SqlDb::hasUsableSchema()
{
    if (!m_database.isOpen() || m_layoutHeldBack)
        return false;
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN ('projects', "
                                   "'keywords', 'engines', 'proxy', 'note', 'category', 'groups')")) ||
        !query.next()) {
        noteOpenFailure(query.lastError());
        return false;
    }
    return query.value(0).toInt() == kTableCount;
}

void SqlDb::refuseDataFile(const QString& text)
{
    qCWarning(lcStore) << "the data file cannot be used" << m_dataFilePath;
    closeRefusedFile();
    tellCannotOpen(m_dataFilePath, text);
    exitHandler()(1);
}

bool SqlDb::foldLeftoverLog()
{
    if (!m_leftoverLogUnfolded)
        return true;
    // Until it is folded in, every start reads the whole log again, and a
    // copy of data.db alone lacks what it holds.
    CheckpointResult fold;
    if (runCheckpoint(SQLITE_CHECKPOINT_TRUNCATE, &fold))
        qCInfo(lcStore) << "a leftover log was folded into the data file";
    // Another program's reader lets the fold wait for the next checkpoint;
    // a log SQLite finds not to fit the file is never read through.
    return !DataFileDamage::isDamageCode(fold.code());
}

bool SqlDb::isSqliteDatabase()
{
    // SQLite opens lazily: a file that is no database, or one whose table
    // list is damaged, only shows at the first read of that list. This read
    // writes nothing, so such a file stays as it was.
    QSqlQuery probe(m_database);
    if (probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && probe.next())
        return true;
    // Another program that holds the file in its rollback-journal mode lets
    // no one read it; a full disk leaves no room for the log's index.
    noteOpenFailure(probe.lastError());
    return false;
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
    // A small page cache: the data file's pages stay in the system's file
    // cache anyway, and SQLite takes them from there about as fast as from
    // its own. A large one only costs: its pages are allocated one by one as
    // the start-up load walks the result index (a 256 MB cache made the
    // start almost twice as slow and tripled the program's memory), and
    // storing results was no faster with it.
    query.exec(QStringLiteral("PRAGMA cache_size=-%1").arg(StoreSettings::pageCacheKiB));
    // The log is copied into the data file on a thread of its own while a
    // check run stores its results (LogCheckpointer). This connection's own
    // checkpoint then only bounds the log's size: at 64 MB it copies what is
    // left, and the log starts over from its beginning. A log that grew
    // larger (a long transaction) is cut back to that size.
    query.exec(QStringLiteral("PRAGMA wal_autocheckpoint=%1").arg(StoreSettings::logAutoCheckpointPages));
    query.exec(QStringLiteral("PRAGMA journal_size_limit=%1").arg(StoreSettings::logSizeLimitBytes));
    m_hasRankSumFunction = RankSumFunction::registerOn(nativeConnection());
    if (nativeConnection())
        sqlite3_commit_hook(nativeConnection(), refuseCommitToDamagedFile, nullptr);
}

void SqlDb::initializeDatabase()
{
    if (!m_database.isOpen())
        return;
    // Building an index over years of results takes a minute or more, and
    // it runs before the window can show: the user is told what is going on.
    // (The program does this work beforehand, on a thread of its own, so
    // that this is quick; see prepareDataFile.)
    std::unique_ptr<BusyNotice::Scope> notice;
    const bool buildsLargeIndexes = schemaStepBuildsLargeIndexes(m_database);
    if (buildsLargeIndexes) {
        notice = std::make_unique<BusyNotice::Scope>(indexBuildMessage());
        prepareForLargeIndexBuilds(m_database);
    }
    // A new layout is a write of content like any other: the session's mark
    // goes into the file first (SessionMark).
    const auto markInFile = [this] { return m_sessionMark.current(nativeConnection()) == SessionMark::State::Fresh; };
    LayoutChange change = LayoutChange::None;
    QSqlError failure = runSchemaStatements(m_database, &change, markInFile);
    if (change == LayoutChange::HeldBack && beginWrite("bringing the layout up to date") &&
        endWrite(true, "bringing the layout up to date"))
        failure = runSchemaStatements(m_database, &change, markInFile);
    if (failure.type() != QSqlError::NoError)
        noteOpenFailure(failure);
    if (buildsLargeIndexes)
        finishLargeIndexBuilds();
    // Without its layout the program cannot work with the file.
    m_layoutHeldBack = change == LayoutChange::HeldBack;
    if (m_layoutHeldBack) {
        qCWarning(lcStore) << "the data file's layout could not be brought up to date:"
                           << StoreProblem::briefly(lastWriteProblem());
        if (m_openProblem == StoreProblem::None)
            m_openProblem = StoreProblem::passes(lastWriteProblem()) ? lastWriteProblem() : StoreProblem::FileInUse;
    }
    // The file takes the new layout at once, as it took the mark.
    if (change == LayoutChange::Committed)
        checkpointWithinAMoment(SQLITE_CHECKPOINT_TRUNCATE);
}

QSqlError SqlDb::runSchemaStatements(const QSqlDatabase& database, LayoutChange* change,
                                     const std::function<bool()>& mayCommitChange)
{
    // One transaction, stamped when it changed the layout: a new file's
    // tables are a write of the program's like any other.
    sqlite3* connection = SqliteHandle::of(database);
    const bool inTransaction = connection && sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    const int layoutBefore = schemaVersion(database);
    QSqlQuery query(database);
    QSqlError firstPassingFailure;
    int step = 0;
    for (const char* statement : kSchemaStatements) {
        ++step;
        const bool ok = query.exec(QLatin1String(statement));
        if (isLoggedSchemaStep(step))
            qCDebug(lcStore) << statement << ok;
        // The ALTER statements fail on every up-to-date file: only a lock or
        // a full disk tells why the tables may be missing.
        if (!ok && firstPassingFailure.type() == QSqlError::NoError &&
            StoreProblem::passes(StoreProblem::fromSqlError(query.lastError(), database.databaseName())))
            firstPassingFailure = query.lastError();
    }
    query.finish();
    if (inTransaction) {
        const bool changed = schemaVersion(database) != layoutBefore;
        if (changed && mayCommitChange && !mayCommitChange()) {
            sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
            if (change)
                *change = LayoutChange::HeldBack;
            return firstPassingFailure;
        }
        const bool stamped = !changed || DataFileMark::stamp(connection);
        if (!stamped || sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            qCWarning(lcStore) << "the data file's layout could not be brought up to date"
                               << sqlite3_errmsg(connection);
            sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
        } else if (change) {
            *change = changed ? LayoutChange::Committed : LayoutChange::None;
        }
    }
    return firstPassingFailure;
}

QString SqlDb::longPreparationMessage(const QString& path)
{
    const QFileInfo file(path);
    // A damaged file, or one in a read-only place, is not read at all: the
    // store refuses it as it lies.
    if (path.isEmpty() || !file.isFile() || !readOnlyRefusal(path).isEmpty() || DataFileHeader::of(path).isDamaged())
        return QString();
    // A log left by an unexpected end is checked and folded in there, before
    // anything reads the file through it; one another program has open is
    // that program's log at work.
    if (QFileInfo(logPathOf(path)).size() > 0)
        return LeftoverLogCheck::isLogInUse(path) ? QString() : leftoverLogMessage(logPathOf(path));
    const QString name = QStringLiteral("quorvane-probe");
    bool buildsIndexes = false;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        probe.setDatabaseName(path);
        probe.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        buildsIndexes = probe.open() && schemaStepBuildsLargeIndexes(probe);
        probe.close();
    }
    QSqlDatabase::removeDatabase(name);
    return buildsIndexes ? indexBuildMessage() : QString();
}

void SqlDb::prepareDataFile(const QString& path)
{
    const QString name = QStringLiteral("quorvane-prepare");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        // A damaged file or a log that does not fit it is left as it is: the
        // store refuses it with its reason.
        const LeftoverLogCheck::Verdict log = DataFileHeader::of(path).isDamaged()
                                                  ? LeftoverLogCheck::Verdict::DoesNotFit
                                                  : checkLeftoverLog(path).verdict;
        if (log != LeftoverLogCheck::Verdict::NoLog && log != LeftoverLogCheck::Verdict::Fits) {
            qCInfo(lcStore) << "the data file is left for the store to refuse";
        } else if (database.open()) {
            // The index builds read every row of the results.
            DataFileConnection::setUp(SqliteHandle::of(database));
            QSqlQuery query(database);
            // Folds a leftover log in and empties it.
            QElapsedTimer timer;
            timer.start();
            // A connection that has read nothing has not opened the log yet.
            query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            query.finish();
            const bool leftOnPurpose = LeftLogRecord(logPathOf(path)).namesTheLog();
            const CheckpointResult fold = CheckpointResult::run(SqliteHandle::of(database), SQLITE_CHECKPOINT_TRUNCATE);
            // A truncating checkpoint that completed counts no pages.
            if (fold.copiedAny() || fold.isComplete()) {
                s_leftoverLogFolded = true;
                s_leftoverLogLeftOnPurpose = leftOnPurpose;
            }
            if (fold.isComplete())
                qCInfo(lcStore) << "a leftover log was folded into the data file in" << timer.elapsed() << "ms";
            else
                qCInfo(lcStore).noquote()
                    << "the leftover log was not folded into the data file completely:" << fold.cause(path);
            if (schemaStepBuildsLargeIndexes(database)) {
                prepareForLargeIndexBuilds(database);
                runSchemaStatements(database);
                query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            }
            database.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

void SqlDb::prepareForLargeIndexBuilds(const QSqlDatabase& database)
{
    // Through the write-ahead log a new index is written twice, first into
    // the log (as large as the index: a gigabyte and more, left behind if
    // the program is killed meanwhile), then into the data file. A rollback
    // journal keeps only the few pages the build overwrites, and the sort
    // may use a few threads: together the build takes less than half the
    // time. Nothing else has the file open yet; when something does, the
    // mode stays and the build merely takes longer. Every commit of the
    // build is synced in full: the journal is what survives a power cut.
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) || !query.next() ||
        query.value(0).toString() != QLatin1String("delete"))
        qCInfo(lcStore) << "the indexes are built through the write-ahead log";
    query.finish();
    query.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    query.exec(QStringLiteral("PRAGMA threads=%1").arg(kIndexBuildThreads));
}

void SqlDb::finishLargeIndexBuilds()
{
    QSqlQuery query(m_database);
    query.exec(QStringLiteral("PRAGMA threads=0"));
    tuneConnection();
}

bool SqlDb::schemaStepBuildsLargeIndexes(const QSqlDatabase& database)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // The highest row id is read from the end of the table at once; it is
    // close enough to the number of rows.
    if (!query.exec(QStringLiteral("SELECT max(rowid) FROM engines")) || !query.next() ||
        query.value(0).toLongLong() < kLargeTableRows)
        return false;
    query.finish();
    QStringList present;
    if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='engines'"))) {
        while (query.next())
            present.append(query.value(0).toString());
    }
    for (const char* name : kResultRowIndexes) {
        if (!present.contains(QLatin1String(name)))
            return true;
    }
    return false;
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
    // The table name comes from the fixed list of the callers.
    const StoreRead read = readRows(QStringLiteral("SELECT * FROM %1 LIMIT 0, 0").arg(table));
    QStringList names;
    if (read.failed())
        return names;
    const QSqlRecord record = read.row().record();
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

bool SqlDb::clearDb()
{
    // All three tables or none: a half-cleared file would keep keywords and
    // results that no profile shows.
    return removeRows({"DELETE FROM projects", "DELETE FROM keywords", "DELETE FROM engines"},
                      [](QSqlQuery& query) { return query.exec(); });
}

bool SqlDb::isDataExist(const QString&, const QString&, const QString&, const QString&)
{
    return false;
}

qint64 SqlDb::changeCount() const
{
    sqlite3* connection = nativeConnection();
    if (!connection)
        return 0;
    // The connection's own changes, plus the data version, which moves with
    // every commit of another connection. Both only grow, so their sum
    // stays the same only while neither moves.
    QSqlQuery version(m_database);
    const qint64 othersCommits =
        version.exec(QStringLiteral("PRAGMA data_version")) && version.next() ? version.value(0).toLongLong() : 0;
    return sqlite3_total_changes64(connection) + othersCommits;
}

qint64 SqlDb::ownChangeCount() const
{
    sqlite3* connection = nativeConnection();
    return connection ? sqlite3_total_changes64(connection) : 0;
}

sqlite3* SqlDb::nativeConnection() const
{
    return SqliteHandle::of(m_database);
}

void SqlDb::finishStatements()
{
    m_beginWrite.finalize();
    m_commitWrite.finalize();
    m_fileMark.finalize();
    m_sessionMark.finalize();
    m_updateRowOfDay.finalize();
    m_insertUnlessDayHasRow.finalize();
    m_newestRows.finalize();
    m_extrasOfKeywords.finalize();
    m_keywordHistory.finalize();
    m_unpreparedStatement.reset();
    m_preparedStatements.clear();
}

QSqlQuery SqlDb::newWriteQuery() const
{
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    return query;
}

StoreRead SqlDb::readRows(const QString& sql, std::initializer_list<QVariant> values) const
{
    return StoreRead(m_database, sql, values);
}

StoreRead SqlDb::readPreparedRows(const QString& sql, std::initializer_list<QVariant> values)
{
    return StoreRead(preparedStatement(sql), values);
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
    bool statementFailed = false;
    const bool written = runStampedWrite(
        [&] {
            statementFailed = !query.exec();
            return !statementFailed;
        },
        what);
    if (written) {
        m_lastWriteProblem = StoreProblem::None;
        return true;
    }
    if (statementFailed) {
        qCWarning(lcStore) << what << "failed" << query.lastError().text();
        noteWriteFailure(query.lastError());
    }
    return false;
}

bool SqlDb::runInTransaction(const std::function<bool()>& work)
{
    m_lastWriteProblem = StoreProblem::None;
    return runWrite(work, "a transaction");
}

bool SqlDb::runStampedWrite(const std::function<bool()>& work, const char* what)
{
    sqlite3* connection = nativeConnection();
    // Inside a transaction of another write the work becomes part of it,
    // and that transaction carries the mark.
    if (!connection || !sqlite3_get_autocommit(connection))
        return work();
    return runWrite(work, what);
}

bool SqlDb::runWrite(const std::function<bool()>& work, const char* what)
{
    sqlite3* connection = nativeConnection();
    return writeWithMarkInFile(what, [&]() -> std::optional<bool> {
        const bool markInFile = m_sessionMark.current(connection) == SessionMark::State::Fresh;
        const bool done = work();
        // A write that fails (on damage, say) or changes no row writes
        // nothing: the file stays as it was, without a new mark either.
        if (!done || markInFile || sqlite3_total_changes64(connection) == m_changesAtWriteBegin)
            return endWrite(done, what);
        // The work would join a log that may begin at a mark another state
        // of the file carries: it is done again once a new mark is in the file.
        return std::nullopt;
    });
}

bool SqlDb::beginWrite(const char* what)
{
    sqlite3* connection = nativeConnection();
    return writeWithMarkInFile(what, [&]() -> std::optional<bool> {
        if (m_sessionMark.current(connection) == SessionMark::State::Fresh)
            return true;
        return std::nullopt;
    });
}

bool SqlDb::writeWithMarkInFile(const char* what, const std::function<std::optional<bool>()>& attempt)
{
    for (int tries = 0; tries < kMarkAttempts; ++tries) {
        if (!openWrite(what))
            return false;
        if (const std::optional<bool> outcome = attempt())
            return *outcome;
        rollBackKeepingProblem(what);
        if (!bringNewMarkFirst(what))
            return false;
    }
    m_lastWriteProblem = StoreProblem::FileInUse;
    return false;
}

bool SqlDb::openWrite(const char* what)
{
    sqlite3* connection = nativeConnection();
    // The write lock is taken at the start: a busy file refuses the write at
    // once instead of after some of its statements, and no other connection
    // commits while the mark is looked at.
    if (!connection || !runPrepared(m_beginWrite, "BEGIN IMMEDIATE", what))
        return false;
    m_changesAtWriteBegin = sqlite3_total_changes64(connection);
    return true;
}

bool SqlDb::bringNewMarkFirst(const char* what)
{
    if (!openWrite(what))
        return false;
    const SessionMark::State mark = m_sessionMark.current(nativeConnection());
    // One that waits in the log already is tried again, not followed by another.
    const bool committed = mark == SessionMark::State::Stale ? commitMarkAlone(what) : runNative("ROLLBACK", what);
    if (!committed) {
        rollBackKeepingProblem(what);
        return false;
    }
    if (mark == SessionMark::State::Fresh)
        return true;
    // Should another program have committed before the mark reached the
    // file, the next try brings a mark of its own.
    return bringSessionMarkIntoFile() || !m_sessionMark.waitsInLog();
}

bool SqlDb::endWrite(bool ok, const char* what)
{
    sqlite3* connection = nativeConnection();
    if (ok && connection) {
        // Work that changed no row (a result whose keyword is gone) writes
        // nothing, and needs no mark: on a full disk it is answered at once.
        const bool wrote = sqlite3_total_changes64(connection) != m_changesAtWriteBegin;
        if ((!wrote || stampTransaction(what)) && runPrepared(m_commitWrite, "COMMIT", what))
            return true;
    }
    rollBackKeepingProblem(what);
    return false;
}

void SqlDb::rollBackKeepingProblem(const char* what)
{
    // A failed statement or commit may have ended the transaction already.
    const StoreProblem::Kind problem = m_lastWriteProblem;
    sqlite3* connection = nativeConnection();
    if (connection && !sqlite3_get_autocommit(connection))
        runNative("ROLLBACK", what);
    m_lastWriteProblem = problem;
}

bool SqlDb::commitMarkAlone(const char* what)
{
    if (!stampTransaction(what) || !runPrepared(m_commitWrite, "COMMIT", what))
        return false;
    m_sessionMark.noteStamped(nativeConnection());
    return true;
}

bool SqlDb::bringSessionMarkIntoFile(int waitMs)
{
    // Truncated, the log keeps no frame of a state before the new mark.
    CheckpointResult checkpoint;
    if (checkpointWithinAMoment(SQLITE_CHECKPOINT_TRUNCATE, &checkpoint, waitMs)) {
        m_markRetry.stop();
        m_toldMarkWaits = false;
        m_sessionMark.noteCheckpointed(nativeConnection());
        if (m_sessionMark.current(nativeConnection()) == SessionMark::State::Fresh) {
            qCInfo(lcStore) << "the data file itself carries the session's new mark";
            return true;
        }
        // The next write brings a mark of its own.
        qCInfo(lcStore) << "another program committed before the session's new mark reached the data file";
        return false;
    }
    // Writes of content wait for it, as they do for another program's lock:
    // check results are kept, a change is refused with the cause.
    m_lastWriteProblem = checkpoint.problem(m_dataFilePath);
    if (m_lastWriteProblem == StoreProblem::None)
        m_lastWriteProblem = StoreProblem::FileInUse;
    // A reader of the program's own (a window, a report or an export that
    // reads off the GUI thread) is no other program, and its read ends by
    // itself.
    if (m_lastWriteProblem == StoreProblem::FileInUse && !LogLockHolders::anotherProgramHolds(m_dataFilePath))
        m_lastWriteProblem = StoreProblem::OwnRead;
    // Once for each stretch, not at every try.
    if (!std::exchange(m_toldMarkWaits, true))
        qCInfo(lcStore).noquote() << "the data file's new mark waits in its log, and writes wait with it:"
                                  << checkpoint.cause(m_dataFilePath)
                                  << (m_lastWriteProblem == StoreProblem::OwnRead ? "(a read of the program's own)"
                                                                                  : "");
    if (!m_markRetry.isActive())
        m_markRetry.start();
    return false;
}

void SqlDb::retryMarkIntoFile()
{
    sqlite3* connection = nativeConnection();
    // Another program's commit since leaves the mark behind: the next write
    // brings a new one. A transaction open on the connection (an import in
    // steps) keeps any checkpoint from running.
    if (!connection || DataFileDamage::isKnown() || m_sessionMark.current(connection) != SessionMark::State::Stamped) {
        m_markRetry.stop();
        return;
    }
    if (!sqlite3_get_autocommit(connection))
        return;
    // Tried often, so each try waits only briefly.
    const StoreProblem::Kind problem = m_lastWriteProblem;
    bringSessionMarkIntoFile(kMarkRetryWaitMs);
    m_lastWriteProblem = problem;
}

bool SqlDb::stampTransaction(const char* what)
{
    if (m_fileMark.stampOn(nativeConnection()))
        return true;
    m_lastWriteProblem = StoreProblem::fromSqliteCode(sqlite3_extended_errcode(nativeConnection()), m_dataFilePath);
    if (m_lastWriteProblem == StoreProblem::None)
        m_lastWriteProblem = StoreProblem::Other;
    qCWarning(lcStore) << what << "cannot mark the data file" << sqlite3_errmsg(nativeConnection());
    return false;
}

bool SqlDb::removeRows(std::initializer_list<const char*> statements, const std::function<bool(QSqlQuery&)>& run)
{
    const bool ok = runInTransaction([&] {
        QSqlQuery query = newWriteQuery();
        for (const char* statement : statements) {
            if (!query.prepare(QLatin1String(statement)) || !run(query)) {
                qCWarning(lcStore) << statement << "failed" << query.lastError().text();
                noteWriteFailure(query.lastError());
                return false;
            }
        }
        return true;
    });
    if (ok)
        runVacuum();
    return ok;
}

void SqlDb::runVacuum()
{
    QSqlQuery query = newWriteQuery();
    if (!query.exec(QStringLiteral("VACUUM")))
        qCWarning(lcStore) << "VACUUM failed" << query.lastError().text();
}
