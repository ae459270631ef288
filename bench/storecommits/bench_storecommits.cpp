// Times storing 10,000 results of a new day through the program's store, one
// commit per result as a check run stores a result that arrives alone (results
// that arrive together share one), against plain SQLite storing the same rows
// with the program's statement (a new row unless the day has one), one commit
// each, with the program's settings: its log mode, syncs, page
// cache and log limits, and its checkpoints, which copy the log into the file
// on a thread and connection of their own every few hundred results (the
// program's LogCheckpointer) and once after the run, outside the time. That
// is the limit a commit per result sets. The two take turns, run by run;
// after each run the new rows are deleted again, so every run starts from the
// same file. Each run gives the wall time and the processor time of the
// process (every thread of it), the longest single commit of each side (a
// stall the user would see as a frozen window), and the load average. The
// data file given is only read: the runs write into a copy of it, made in a
// folder of its own under WORK_FOLDER (TMPDIR, else /tmp) and deleted at the
// end.
//
//   bench_storecommits DATA_FILE [RUNS] [WORK_FOLDER]
#include "core/model/EngineItem.h"
#include "core/options/ProgramOptions.h"
#include "core/store/ResultStatements.h"
#include "core/store/SqlDb.h"
#include "core/store/SqliteHandle.h"
#include "core/store/StoreSettings.h"
#include "tests/support/TemporaryHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kResults = 10000;

// The newest rows of the file's first keywords, moved to the day after the
// newest one: what the first check of a new day stores.
std::vector<EngineItem*> resultsOfNewDay(SqlDb* store)
{
    std::vector<EngineItem*> items;
    QSqlQuery query(store->database());
    query.exec(QStringLiteral("SELECT max(nup_time) FROM engines"));
    const QString newest = query.next() ? query.value(0).toString() : QString();
    const QString newDay = QDate::fromString(newest.left(10), QStringLiteral("yyyy-MM-dd"))
                               .addDays(1)
                               .toString(QStringLiteral("yyyy-MM-dd"));
    query.prepare(QStringLiteral("SELECT keyword_id, engine_name, language, nup_rank, nup_url, nup_time, pro_url FROM "
                                 "engines WHERE nup_time>=? ORDER BY id LIMIT ?"));
    query.addBindValue(newest.left(10));
    query.addBindValue(kResults);
    query.exec();
    while (query.next()) {
        auto* item = new EngineItem;
        item->keywordId = query.value(0).toString();
        item->engineName = query.value(1).toString();
        item->language = query.value(2).toString();
        item->lupRank = item->nupRank = query.value(3).toInt();
        item->lupUrl = item->nupUrl = query.value(4).toString();
        item->lupTime = query.value(5).toString();
        item->nupTime = newDay + item->lupTime.mid(10);
        item->proUrl = query.value(6).toString();
        items.push_back(item);
    }
    return items;
}

qint64 lastRowId(sqlite3* connection)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(connection, "SELECT max(id) FROM engines", -1, &statement, nullptr);
    const qint64 id = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
    sqlite3_finalize(statement);
    return id;
}

void removeRowsAfter(sqlite3* connection, qint64 id)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(connection, "DELETE FROM engines WHERE id>?", -1, &statement, nullptr);
    sqlite3_bind_int64(statement, 1, id);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    sqlite3_exec(connection, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
}

// Milliseconds of processor time the whole process has used.
double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Wall and processor milliseconds of one run, and its longest commit.
struct Timing
{
    qint64 wallMs = 0;
    double processorMs = 0;
    double longestCommitMs = 0;
};

// The wall time of the commits of one run, one at a time: the run's time and
// the longest of them.
class CommitClock
{
public:
    CommitClock() : m_processorBefore(processorMs()) { m_run.start(); }

    void commitStarts() { m_commitStart = m_run.nsecsElapsed(); }
    void commitEnded() { m_longestNs = std::max(m_longestNs, m_run.nsecsElapsed() - m_commitStart); }

    Timing timing() const { return {m_run.elapsed(), processorMs() - m_processorBefore, m_longestNs / 1e6}; }

private:
    QElapsedTimer m_run;
    double m_processorBefore = 0;
    qint64 m_commitStart = 0;
    qint64 m_longestNs = 0;
};

Timing storeThroughProgram(SqlDb* store, const std::vector<EngineItem*>& items, bool* ok)
{
    CommitClock clock;
    for (EngineItem* item : items) {
        clock.commitStarts();
        *ok = store->updateEngine(item) && *ok;
        clock.commitEnded();
    }
    return clock.timing();
}

// What LogCheckpointer does for the store, for plain SQLite: a thread with a
// connection of its own copies the log into the data file (a passive
// checkpoint, which neither waits for nor blocks the writer) whenever the
// writer asks.
class PlainCheckpointer
{
public:
    explicit PlainCheckpointer(const std::string& path) : m_thread([this, path] { run(path); }) {}

    ~PlainCheckpointer()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    PlainCheckpointer(const PlainCheckpointer&) = delete;
    PlainCheckpointer& operator=(const PlainCheckpointer&) = delete;

    void request()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_requested = true;
        }
        m_wake.notify_one();
    }

private:
    void run(const std::string& path)
    {
        sqlite3* connection = nullptr;
        sqlite3_open(path.c_str(), &connection);
        sqlite3_busy_timeout(connection, 5000);
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_requested || m_stopping; });
            if (m_stopping)
                break;
            m_requested = false;
            lock.unlock();
            sqlite3_exec(connection, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
            lock.lock();
        }
        lock.unlock();
        sqlite3_close(connection);
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_requested = false;
    bool m_stopping = false;
    // Last: the thread starts once the rest is set up.
    std::thread m_thread;
};

// One result's values as plain SQLite binds them, made before the time is
// taken: the texts in UTF-8, the bounds of the result's day worked out.
struct PlainRow
{
    std::string nupTime, keyword, engineName, language, lupUrl, lupTime, nupUrl, profile, day, nextDay;
    int lupRank = 0;
    int nupRank = 0;
};

std::vector<PlainRow> plainRowsOf(const std::vector<EngineItem*>& items)
{
    std::vector<PlainRow> rows;
    rows.reserve(items.size());
    for (const EngineItem* item : items) {
        const QDate day = QDate::fromString(item->nupTime.left(10), QStringLiteral("yyyy-MM-dd"));
        rows.push_back({item->nupTime.toStdString(), item->keywordId.toStdString(), item->engineName.toStdString(),
                        item->language.toStdString(), item->lupUrl.toStdString(), item->lupTime.toStdString(),
                        item->nupUrl.toStdString(), item->proUrl.toStdString(),
                        day.toString(QStringLiteral("yyyy-MM-dd")).toStdString(),
                        day.addDays(1).toString(QStringLiteral("yyyy-MM-dd")).toStdString(), item->lupRank,
                        item->nupRank});
    }
    return rows;
}

// Plain SQLite on a connection of its own, kept open from run to run as the
// program keeps its own, with the program's settings: one statement and its
// commit per result, the log copied into the file beside the writes as the
// program copies it. Each side deletes its rows on its own connection, so
// that each run starts after the other side's writes.
class PlainStore
{
public:
    explicit PlainStore(const QString& path) : m_checkpointer(path.toStdString())
    {
        sqlite3_open(path.toUtf8().constData(), &m_connection);
        sqlite3_busy_timeout(m_connection, 5000);
        const std::string settings = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-" +
                                     std::to_string(StoreSettings::pageCacheKiB) + "; PRAGMA wal_autocheckpoint=" +
                                     std::to_string(StoreSettings::logAutoCheckpointPages) +
                                     "; PRAGMA journal_size_limit=" + std::to_string(StoreSettings::logSizeLimitBytes);
        sqlite3_exec(m_connection, settings.c_str(), nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(m_connection, ResultStatements::insertUnlessDayHasRow, -1, &m_insert, nullptr);
    }

    ~PlainStore()
    {
        sqlite3_finalize(m_insert);
        sqlite3_close(m_connection);
    }

    PlainStore(const PlainStore&) = delete;
    PlainStore& operator=(const PlainStore&) = delete;

    sqlite3* connection() const { return m_connection; }

    Timing store(const std::vector<PlainRow>& rows, bool* ok)
    {
        CommitClock clock;
        int sinceCheckpoint = 0;
        for (const PlainRow& row : rows) {
            clock.commitStarts();
            bindText(1, row.nupTime);
            bindText(2, row.keyword);
            bindText(3, row.engineName);
            bindText(4, row.language);
            sqlite3_bind_int(m_insert, 5, row.lupRank);
            bindText(6, row.lupUrl);
            bindText(7, row.lupTime);
            sqlite3_bind_int(m_insert, 8, row.nupRank);
            bindText(9, row.nupUrl);
            bindText(10, row.profile);
            // No competitors: NULL, as the program stores an empty list.
            sqlite3_bind_null(m_insert, 11);
            bindText(12, row.day);
            bindText(13, row.nextDay);
            *ok = sqlite3_step(m_insert) == SQLITE_DONE && sqlite3_changes(m_connection) == 1 && *ok;
            sqlite3_reset(m_insert);
            clock.commitEnded();
            if (++sinceCheckpoint == StoreSettings::resultsPerLogCheckpoint) {
                sinceCheckpoint = 0;
                m_checkpointer.request();
            }
        }
        const Timing timing = clock.timing();
        // As the program does once a run has ended, outside the time.
        sqlite3_exec(m_connection, "PRAGMA wal_checkpoint(RESTART)", nullptr, nullptr, nullptr);
        return timing;
    }

private:
    void bindText(int position, const std::string& text)
    {
        sqlite3_bind_text(m_insert, position, text.data(), int(text.size()), SQLITE_STATIC);
    }

    PlainCheckpointer m_checkpointer;
    sqlite3* m_connection = nullptr;
    sqlite3_stmt* m_insert = nullptr;
};

void printSummary(const char* name, std::vector<double> values, const char* unit)
{
    std::sort(values.begin(), values.end());
    std::printf("%s: min %.2f, median %.2f, max %.2f %s (%d runs)\n", name, values.front(), values[values.size() / 2],
                values.back(), unit, int(values.size()));
}

// A copy of the data file (shared blocks where the file system can): the
// runs write into it. Its log, if any, comes along.
bool copyDataFile(const QString& from, const QString& to)
{
    std::printf("copying %s to %s ...\n", qPrintable(from), qPrintable(to));
    std::fflush(stdout);
    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        if (!QFileInfo::exists(from + suffix))
            continue;
        if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("--reflink=auto"),
                                                     QStringLiteral("--sparse=always"), from + suffix, to + suffix}) !=
            0) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(from + suffix));
            return false;
        }
    }
    return true;
}

double loadAverage()
{
    double load = 0;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATA_FILE [RUNS] [WORK_FOLDER]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    const QString workFolder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QDir::tempPath();
    QTemporaryDir copyFolder(workFolder + QStringLiteral("/quorvane-storecommits-XXXXXX"));
    const QString path = copyFolder.filePath(QStringLiteral("data.db"));
    if (!copyFolder.isValid() || !copyDataFile(QString::fromLocal8Bit(argv[1]), path))
        return 1;
    TemporaryHome home;
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.store.debug=false"));
    ProgramOptions::instance()->setDataFilePath(path);
    SqlDb* store = SqlDb::instance();
    if (!store->isOpen())
        return 1;
    const std::vector<EngineItem*> items = resultsOfNewDay(store);
    const std::vector<PlainRow> plainRows = plainRowsOf(items);
    const qint64 generated = lastRowId(SqliteHandle::of(store->database()));
    auto plainStore = std::make_unique<PlainStore>(path);
    std::vector<double> program, plain, ratio, timeRatio, programProcessor, plainProcessor, programLongest,
        plainLongest, loads;
    bool ok = true;
    // The first round, not counted, brings the file's pages into the system's cache.
    for (int run = -1; run < runs; ++run) {
        const double load = loadAverage();
        const Timing programRun = storeThroughProgram(store, items, &ok);
        store->checkpoint();
        removeRowsAfter(SqliteHandle::of(store->database()), generated);
        const Timing plainRun = plainStore->store(plainRows, &ok);
        removeRowsAfter(plainStore->connection(), generated);
        if (run < 0)
            continue;
        std::printf(
            "run %d: %d results, program %lld ms (processor %.0f ms, longest commit %.1f ms), plain SQLite %lld ms "
            "(processor %.0f ms, longest commit %.1f ms), load average %.2f\n",
            run + 1, int(items.size()), static_cast<long long>(programRun.wallMs), programRun.processorMs,
            programRun.longestCommitMs, static_cast<long long>(plainRun.wallMs), plainRun.processorMs,
            plainRun.longestCommitMs, load);
        std::fflush(stdout);
        program.push_back(programRun.wallMs / 1000.0);
        plain.push_back(plainRun.wallMs / 1000.0);
        programProcessor.push_back(programRun.processorMs / 1000.0);
        plainProcessor.push_back(plainRun.processorMs / 1000.0);
        programLongest.push_back(programRun.longestCommitMs);
        plainLongest.push_back(plainRun.longestCommitMs);
        loads.push_back(load);
        // The rate against the limit's: above 1 the program stores faster.
        ratio.push_back(double(plainRun.wallMs) / double(std::max<qint64>(programRun.wallMs, 1)));
        timeRatio.push_back(double(programRun.wallMs) / double(std::max<qint64>(plainRun.wallMs, 1)));
    }
    printSummary("program", program, "s");
    printSummary("plain SQLite", plain, "s");
    printSummary("program's processor time", programProcessor, "s");
    printSummary("plain SQLite's processor time", plainProcessor, "s");
    printSummary("program's longest commit", programLongest, "ms");
    printSummary("plain SQLite's longest commit", plainLongest, "ms");
    std::printf("longest commit of all runs: program %.1f ms, plain SQLite %.1f ms\n",
                *std::max_element(programLongest.begin(), programLongest.end()),
                *std::max_element(plainLongest.begin(), plainLongest.end()));
    printSummary("program's rate / plain rate", ratio, "");
    printSummary("program's time / plain time", timeRatio, "");
    printSummary("load average (1 min) at each run", loads, "");
    std::printf("load average now: %.2f\n", loadAverage());
    plainStore.reset();
    qDeleteAll(items);
    SqlDb::resetInstance();
    ProgramOptions::destroyInstance();
    return ok ? 0 : 1;
}
