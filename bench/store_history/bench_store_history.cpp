// Rank-history queries over a data file with a year of history: 200
// profiles, 10,000 keywords, 5 engine variants each, one row per keyword,
// variant and day for 365 days (18.25 million rows). The first profile holds
// 500 keywords, the others share the rest, so the profile-wide queries run
// over the largest profile the reports meet.
#include "core/model/EngineItem.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "tests/support/TemporaryHome.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kProfiles = 200;
constexpr int kKeywords = 10000;
constexpr int kKeywordsOfLargeProfile = 500;
constexpr int kDays = 365;
// Bump when the generated content changes, so that an older file is remade.
constexpr int kLayoutVersion = 1;

const QStringList kEngineKeys{QStringLiteral("Google_USA_English"), QStringLiteral("Google_United Kingdom_English"),
                              QStringLiteral("Yahoo_USA_English"), QStringLiteral("Bing_USA_English"),
                              QStringLiteral("AOL_USA_English")};
const QDate kFirstDay(2025, 1, 1);

QString dataFile()
{
    return QStringLiteral(QUORVANE_BENCH_DATA_DIR "/history-year.db");
}

QString readyMarker()
{
    return dataFile() + QStringLiteral(".ready-v%1").arg(kLayoutVersion);
}

QString profileUrl(int profile)
{
    return QStringLiteral("www.site-%1.com").arg(profile, 3, 10, QLatin1Char('0'));
}

int keywordsOfProfile(int profile)
{
    if (profile == 0)
        return kKeywordsOfLargeProfile;
    const int others = kProfiles - 1;
    const int rest = kKeywords - kKeywordsOfLargeProfile;
    return rest / others + (profile - 1 < rest % others ? 1 : 0);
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

QString dayText(int day)
{
    return kFirstDay.addDays(day).toString(QStringLiteral("yyyy-MM-dd"));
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
            project.addBindValue(keywordsOfProfile(p));
            project.addBindValue(kEngineKeys.join(QLatin1Char(',')));
            project.addBindValue(kProfiles - p);
            if (!project.exec())
                return false;
            for (int k = 0; k < keywordsOfProfile(p); ++k) {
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
                for (int k = 0; k < keywordsOfProfile(p); ++k) {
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

// The chart and the HTML tables: one keyword's year, all its variants.
void BM_KeywordYear(benchmark::State& state)
{
    SqlDb* store = openStore();
    const QString url = profileUrl(0);
    const QString keyword = keywordName(0, 250);
    std::size_t rows = 0;
    for (auto _ : state) {
        const QList<EngineItem*> items = store->enginesInDateRange(url, keyword, dayText(0), dayText(kDays));
        rows = items.size();
        state.PauseTiming();
        qDeleteAll(items);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_AverageRankYear(benchmark::State& state)
{
    SqlDb* store = openStore();
    int average = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(average = store->averageRankForProfile(profileUrl(0), kEngineKeys.at(1), dayText(0),
                                                                         dayText(kDays)));
    state.counters["average"] = average;
}

// The chart's daily average line: one call per day of the year.
void BM_AverageRankEveryDay(benchmark::State& state)
{
    SqlDb* store = openStore();
    for (auto _ : state) {
        for (int day = 0; day < kDays; ++day)
            benchmark::DoNotOptimize(
                store->averageRankForProfile(profileUrl(0), kEngineKeys.at(1), dayText(day), dayText(day + 1)));
    }
}

void BM_TopCountYear(benchmark::State& state)
{
    SqlDb* store = openStore();
    const int low = static_cast<int>(state.range(0));
    const int high = static_cast<int>(state.range(1));
    int count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            count = store->topCountByRange(profileUrl(0), kEngineKeys.at(1), dayText(0), dayText(kDays), low, high));
    state.counters["rows"] = count;
}

BENCHMARK(BM_KeywordYear)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AverageRankYear)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AverageRankEveryDay)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TopCountYear)
    ->Args({1, 10})
    ->Args({11, 30})
    ->Args({31, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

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
