// Times storing 10,000 results of a new day through the program's store, one
// commit per result as a check run stores a result that arrives alone (results
// that arrive together share one), against plain SQLite
// inserting the same rows one commit each with SQLite's default page cache:
// the limit a commit per result sets. The two take turns, run by run; after
// each run the new rows are deleted again, so every run starts from the same
// file. It writes into the data file it is given: give it a copy.
//
//   bench_storecommits COPY_OF_DATA_FILE [RUNS]
#include "core/model/EngineItem.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "core/store/SqliteHandle.h"
#include "tests/support/TemporaryHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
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
    const QString newDay =
        QDate::fromString(newest.left(10), QStringLiteral("yyyy-MM-dd")).addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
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

qint64 storeThroughProgram(SqlDb* store, const std::vector<EngineItem*>& items, bool* ok)
{
    QElapsedTimer timer;
    timer.start();
    for (EngineItem* item : items)
        *ok = store->updateEngine(item) && *ok;
    return timer.elapsed();
}

void bindText(sqlite3_stmt* statement, int position, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    sqlite3_bind_text(statement, position, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

// Plain SQLite on a connection of its own: write-ahead log, normal syncs,
// the default page cache, one INSERT and its commit per result.
qint64 storePlain(const QString& path, const std::vector<EngineItem*>& items, bool* ok)
{
    sqlite3* connection = nullptr;
    sqlite3_open(path.toUtf8().constData(), &connection);
    sqlite3_busy_timeout(connection, 5000);
    sqlite3_exec(connection, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(connection,
                       "INSERT INTO engines(nup_time, keyword_id, engine_name, language, lup_rank, lup_url, lup_time, "
                       "nup_rank, nup_url, pro_url, compe) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, '')",
                       -1, &insert, nullptr);
    QElapsedTimer timer;
    timer.start();
    for (const EngineItem* item : items) {
        bindText(insert, 1, item->nupTime);
        bindText(insert, 2, item->keywordId);
        bindText(insert, 3, item->engineName);
        bindText(insert, 4, item->language);
        sqlite3_bind_int(insert, 5, item->lupRank);
        bindText(insert, 6, item->lupUrl);
        bindText(insert, 7, item->lupTime);
        sqlite3_bind_int(insert, 8, item->nupRank);
        bindText(insert, 9, item->nupUrl);
        bindText(insert, 10, item->proUrl);
        *ok = sqlite3_step(insert) == SQLITE_DONE && *ok;
        sqlite3_reset(insert);
    }
    const qint64 elapsed = timer.elapsed();
    sqlite3_finalize(insert);
    sqlite3_close(connection);
    return elapsed;
}

void printSummary(const char* name, std::vector<double> values, const char* unit)
{
    std::sort(values.begin(), values.end());
    std::printf("%s: min %.2f, median %.2f, max %.2f %s (%d runs)\n", name, values.front(),
                values[values.size() / 2], values.back(), unit, int(values.size()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s COPY_OF_DATA_FILE [RUNS]\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    TemporaryHome home;
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.store.debug=false"));
    ProgramOptions::instance()->setDataFilePath(path);
    SqlDb* store = SqlDb::instance();
    if (!store->isOpen())
        return 1;
    const std::vector<EngineItem*> items = resultsOfNewDay(store);
    const qint64 generated = lastRowId(SqliteHandle::of(store->database()));
    std::vector<double> program, plain, ratio;
    bool ok = true;
    // The first round, not counted, brings the file's pages into the system's cache.
    for (int run = -1; run < runs; ++run) {
        const qint64 programMs = storeThroughProgram(store, items, &ok);
        store->checkpoint();
        removeRowsAfter(SqliteHandle::of(store->database()), generated);
        const qint64 plainMs = storePlain(path, items, &ok);
        removeRowsAfter(SqliteHandle::of(store->database()), generated);
        if (run < 0)
            continue;
        std::printf("run %d: %d results, program %lld ms, plain SQLite %lld ms\n", run + 1, int(items.size()),
                    static_cast<long long>(programMs), static_cast<long long>(plainMs));
        program.push_back(programMs / 1000.0);
        plain.push_back(plainMs / 1000.0);
        // The rate against the limit's: above 1 the program stores faster.
        ratio.push_back(double(plainMs) / double(std::max<qint64>(programMs, 1)));
    }
    printSummary("program", program, "s");
    printSummary("plain SQLite", plain, "s");
    printSummary("program's rate / plain rate", ratio, "");
    qDeleteAll(items);
    SqlDb::resetInstance();
    ProgramOptions::destroyInstance();
    return ok ? 0 : 1;
}
