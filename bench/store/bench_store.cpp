// Start-up load and check-run storing over a data file with a year of
// history: 200 profiles, 10,000 keywords, 5 engine variants each, one row
// per day for 365 days.
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "tests/support/TemporaryHome.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kProfiles = 200;
constexpr int kKeywordsPerProfile = 50;
constexpr int kDays = 365;
constexpr int kStoredResults = 10000;
// Bump when the generated content changes, so that an older file is remade.
constexpr int kLayoutVersion = 1;

const QStringList kEngineKeys{QStringLiteral("Google_USA_English"), QStringLiteral("Google_United Kingdom_English"),
                              QStringLiteral("Yahoo_USA_English"), QStringLiteral("Bing_USA_English"),
                              QStringLiteral("AOL_USA_English")};
const QDate kFirstDay(2025, 1, 1);

QString dataFile()
{
    return QStringLiteral(QUORVANE_BENCH_DATA_DIR "/store-year.db");
}

QString readyMarker()
{
    return dataFile() + QStringLiteral(".ready-v%1").arg(kLayoutVersion);
}

QString profileUrl(int profile)
{
    return QStringLiteral("www.site-%1.com").arg(profile, 3, 10, QLatin1Char('0'));
}

QString keywordName(int profile, int keyword)
{
    return QStringLiteral("blue widget %1 model %2").arg(profile).arg(keyword);
}

QString checkTime(int day, int keyword)
{
    return QDateTime(kFirstDay.addDays(day), QTime(8, 0).addSecs(keyword * 7))
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

bool run(QSqlQuery& query, const QString& sql)
{
    if (query.exec(sql))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(query.lastError().text()));
    return false;
}

// Writes the history straight into a file whose schema the store made, as
// fast as SQLite allows: no journal, no sync, one transaction, the result
// indexes built once at the end. The program itself never writes this way.
bool fillHistory()
{
    QStringList indexStatements;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("generator"));
        db.setDatabaseName(dataFile());
        if (!db.open())
            return false;
        QSqlQuery query(db);
        query.setForwardOnly(true);
        for (const char* pragma : {"PRAGMA journal_mode=OFF", "PRAGMA synchronous=OFF", "PRAGMA cache_size=-1000000",
                                   "PRAGMA temp_store=MEMORY", "PRAGMA threads=4"})
            run(query, QLatin1String(pragma));
        run(query, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name='engines' "
                                  "AND sql IS NOT NULL"));
        QStringList indexNames;
        while (query.next()) {
            indexNames.append(query.value(0).toString());
            indexStatements.append(query.value(1).toString());
        }
        for (const QString& name : indexNames)
            run(query, QStringLiteral("DROP INDEX \"%1\"").arg(name));

        run(query, QStringLiteral("BEGIN"));
        QSqlQuery project(db);
        project.prepare(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count, engines, sort_id) "
                                       "VALUES(?, ?, ?, ?, ?)"));
        QSqlQuery keyword(db);
        keyword.prepare(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name, sort_id) "
                                       "VALUES(?, ?, ?, ?)"));
        for (int p = 0; p < kProfiles; ++p) {
            project.addBindValue(profileUrl(p));
            project.addBindValue(QStringLiteral("2025-01-01(08:00:00)"));
            project.addBindValue(kKeywordsPerProfile);
            project.addBindValue(kEngineKeys.join(QLatin1Char(',')));
            project.addBindValue(kProfiles - p);
            if (!project.exec())
                return false;
            for (int k = 0; k < kKeywordsPerProfile; ++k) {
                keyword.addBindValue(profileUrl(p));
                keyword.addBindValue(checkTime(0, k));
                keyword.addBindValue(keywordName(p, k));
                keyword.addBindValue(k);
                if (!keyword.exec())
                    return false;
            }
        }

        // One statement per keyword and day: its five variants.
        QString insertSql = QStringLiteral("INSERT INTO engines(nup_time, keyword_id, engine_name, language, lup_rank, "
                                           "lup_url, lup_time, nup_rank, nup_url, pro_url) VALUES");
        for (int e = 0; e < kEngineKeys.size(); ++e)
            insertSql += (e ? QStringLiteral(",") : QString()) + QStringLiteral("(?,?,?,?,?,?,?,?,?,?)");
        QSqlQuery rows(db);
        rows.prepare(insertSql);
        QRandomGenerator random(4711);
        QElapsedTimer timer;
        timer.start();
        for (int day = 0; day < kDays; ++day) {
            for (int p = 0; p < kProfiles; ++p) {
                const QString url = profileUrl(p);
                for (int k = 0; k < kKeywordsPerProfile; ++k) {
                    const QString name = keywordName(p, k);
                    const QString time = checkTime(day, k);
                    const QString earlier = day ? checkTime(day - 1, k) : time;
                    int position = 0;
                    for (const QString& key : kEngineKeys) {
                        const int rank = static_cast<int>(random.bounded(-1, 101));
                        const QString found =
                            rank > 0 ? QStringLiteral("http://%1/page-%2.html").arg(url).arg(rank) : QString();
                        const int separator = key.indexOf(QLatin1Char('_'));
                        rows.bindValue(position++, time);
                        rows.bindValue(position++, name);
                        rows.bindValue(position++, key.left(separator));
                        rows.bindValue(position++, key.mid(separator + 1));
                        rows.bindValue(position++, rank);
                        rows.bindValue(position++, found);
                        rows.bindValue(position++, earlier);
                        rows.bindValue(position++, rank);
                        rows.bindValue(position++, found);
                        rows.bindValue(position++, url);
                    }
                    if (!rows.exec()) {
                        std::fprintf(stderr, "%s\n", qPrintable(rows.lastError().text()));
                        return false;
                    }
                }
            }
            if (day % 30 == 0)
                std::fprintf(stderr, "  day %d of %d (%.0f s)\n", day, kDays, timer.elapsed() / 1000.0);
        }
        run(query, QStringLiteral("COMMIT"));
        std::fprintf(stderr, "  rows written in %.0f s; building the indexes\n", timer.elapsed() / 1000.0);
        for (const QString& statement : indexStatements)
            if (!run(query, statement))
                return false;
        std::fprintf(stderr, "  done in %.0f s\n", timer.elapsed() / 1000.0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("generator"));
    return true;
}

bool ensureDataFile()
{
    if (QFile::exists(readyMarker()))
        return true;
    std::fprintf(stderr, "Generating %s (made once, kept in the build tree)\n", qPrintable(dataFile()));
    QDir().mkpath(QStringLiteral(QUORVANE_BENCH_DATA_DIR));
    for (const QString& old : QDir(QStringLiteral(QUORVANE_BENCH_DATA_DIR)).entryList(QDir::Files))
        QFile::remove(QStringLiteral(QUORVANE_BENCH_DATA_DIR "/") + old);

    // The store makes the schema, exactly as at a first start.
    ProgramOptions::instance()->setDataFilePath(dataFile());
    if (!SqlDb::instance()->isOpen())
        return false;
    SqlDb::resetInstance();
    if (!fillHistory())
        return false;
    QFile marker(readyMarker());
    return marker.open(QIODevice::WriteOnly);
}

SqlDb* openStore()
{
    ProgramOptions::instance()->setDataFilePath(dataFile());
    return SqlDb::instance();
}

// What the main window does at start-up: profiles, every keyword appended to
// its profile, then each keyword's newest results.
QList<KeywordProject*> loadLikeStartUp(SqlDb* store)
{
    QList<KeywordProject*> projects = store->keyProjectsInDb();
    QHash<QString, KeywordProject*> byUrl;
    for (KeywordProject* project : projects)
        byUrl.insert(project->url(), project);
    for (Keyword* keyword : store->keywordsInDb()) {
        if (KeywordProject* project = byUrl.value(keyword->projectUrl()))
            project->appendNewKeyword(keyword);
    }
    benchmark::DoNotOptimize(store->keywordsCount());
    for (int p = 0; p < projects.size(); ++p) {
        const QList<Keyword*> keywords = projects.at(p)->keywords();
        for (int k = 0; k < keywords.size(); ++k) {
            Keyword* keyword = keywords.at(k);
            keyword->setEngines(store->enginesInKeyword(keyword->projectUrl(), p, keyword->name(), k));
        }
    }
    return projects;
}

void dropLoaded(const QList<KeywordProject*>& projects)
{
    for (KeywordProject* project : projects) {
        for (Keyword* keyword : project->keywords()) {
            qDeleteAll(keyword->engines());
            delete keyword;
        }
        delete project;
    }
}

// Result items of the first keywords, as a check run hands them back.
QList<EngineItem*> itemsToStore(const QList<KeywordProject*>& projects)
{
    QList<EngineItem*> items;
    for (KeywordProject* project : projects) {
        for (Keyword* keyword : project->keywords()) {
            for (EngineItem* item : keyword->engines()) {
                if (items.size() == kStoredResults)
                    return items;
                items.append(item);
            }
        }
    }
    return items;
}

void BM_OpenStore(benchmark::State& state)
{
    for (auto _ : state) {
        SqlDb::resetInstance();
        benchmark::DoNotOptimize(openStore());
    }
}

void BM_LoadLikeStartUp(benchmark::State& state)
{
    SqlDb* store = openStore();
    std::size_t items = 0;
    for (auto _ : state) {
        const QList<KeywordProject*> projects = loadLikeStartUp(store);
        state.PauseTiming();
        items = 0;
        for (KeywordProject* project : projects)
            for (Keyword* keyword : project->keywords())
                items += keyword->enginesList().size();
        state.ResumeTiming();
    }
    // The loaded objects are children of the store and go with it.
    SqlDb::resetInstance();
    state.counters["items"] = static_cast<double>(items);
}

// The program's start: a fresh connection (its page cache empty), then the load.
void BM_OpenAndLoadLikeStartUp(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        SqlDb::resetInstance();
        state.ResumeTiming();
        benchmark::DoNotOptimize(loadLikeStartUp(openStore()));
    }
    SqlDb::resetInstance();
}

// The first check of a new day: every result inserts a row.
void BM_StoreNewDay(benchmark::State& state)
{
    SqlDb* store = openStore();
    const QList<KeywordProject*> projects = loadLikeStartUp(store);
    const QList<EngineItem*> items = itemsToStore(projects);
    const QString newDay = kFirstDay.addDays(kDays).toString(QStringLiteral("yyyy-MM-dd"));
    for (EngineItem* item : items) {
        item->lupRank = item->nupRank;
        item->lupUrl = item->nupUrl;
        item->lupTime = item->nupTime;
        item->nupTime = newDay + item->nupTime.mid(10);
    }
    QVariant lastGeneratedRow;
    {
        QSqlQuery last(store->database());
        last.exec(QStringLiteral("SELECT max(id) FROM engines"));
        if (last.next())
            lastGeneratedRow = last.value(0);
    }
    bool ok = true;
    for (auto _ : state) {
        for (EngineItem* item : items)
            ok = store->updateEngine(item) && ok;
        state.PauseTiming();
        // Back to the year as generated, so the cached file stays the same.
        QSqlQuery cleanup(store->database());
        cleanup.prepare(QStringLiteral("DELETE FROM engines WHERE id>?"));
        cleanup.addBindValue(lastGeneratedRow);
        cleanup.exec();
        state.ResumeTiming();
    }
    if (!ok)
        state.SkipWithError("a result was not stored");
    state.counters["results"] = static_cast<double>(items.size());
    dropLoaded(projects);
}

// A later check on the same day: every result updates its row of the day.
void BM_StoreSameDay(benchmark::State& state)
{
    SqlDb* store = openStore();
    const QList<KeywordProject*> projects = loadLikeStartUp(store);
    const QList<EngineItem*> items = itemsToStore(projects);
    bool ok = true;
    for (auto _ : state) {
        for (EngineItem* item : items)
            ok = store->updateEngine(item) && ok;
    }
    if (!ok)
        state.SkipWithError("a result was not stored");
    state.counters["results"] = static_cast<double>(items.size());
    dropLoaded(projects);
}

BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadLikeStartUp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenAndLoadLikeStartUp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StoreNewDay)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StoreSameDay)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Options and anything else the program writes go to a throw-away home.
    TemporaryHome home;
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.store.debug=false"));
    if (!ensureDataFile()) {
        std::fprintf(stderr, "cannot make the benchmark data file\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SqlDb::resetInstance();
    ProgramOptions::destroyInstance();
    return 0;
}
