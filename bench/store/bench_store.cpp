// Start-up load and check-run storing over a data file with a year of
// history: 200 profiles, 10,000 keywords, 5 engine variants each, one row
// per day for 365 days.
#include "bench/common/StoreBenchmarkRun.h"
#include "bench/common/SyntheticDataFile.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/store/SqlDb.h"

#include <QHash>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

namespace {

constexpr int kStoredResults = 10000;

// 200 profiles of 50 keywords, 5 variants, a year.
const SyntheticDataFile& dataFile()
{
    return SyntheticDataFile::yearOfHistory();
}

SqlDb* openStore()
{
    return dataFile().openStore();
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
    const QString newDay = dataFile().dayText(dataFile().layout().days);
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
    return runStoreBenchmarks(argc, argv, dataFile());
}
