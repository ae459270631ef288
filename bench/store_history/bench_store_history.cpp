// Rank-history queries over a data file with a year of history: 200
// profiles, 10,000 keywords, 5 engine variants each, one row per keyword,
// variant and day for 365 days (18.25 million rows). The first profile holds
// 500 keywords, the others share the rest, so the profile-wide queries run
// over the largest profile the reports meet.
#include "bench/common/StoreBenchmarkRun.h"
#include "bench/common/SyntheticDataFile.h"
#include "core/model/EngineItem.h"
#include "core/store/SqlDb.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kKeywordsOfLargeProfile = SyntheticDataFile::keywordsOfLargeProfile;

const SyntheticDataFile& dataFile()
{
    static const SyntheticDataFile file(QStringLiteral(QUORVANE_BENCH_DATA_DIR "/history-year.db"),
                                        SyntheticDataFile::historyYearLayout());
    return file;
}

QString profileUrl(int profile)
{
    return SyntheticDataFile::profileUrl(profile);
}

QString dayText(int day)
{
    return dataFile().dayText(day);
}

QString engineKey(int index)
{
    return dataFile().layout().engineKeys.at(index);
}

int days()
{
    return dataFile().layout().days;
}

SqlDb* openStore()
{
    return dataFile().openStore();
}

// The chart and the HTML tables: one keyword's year, all its variants.
void BM_KeywordYear(benchmark::State& state)
{
    SqlDb* store = openStore();
    const QString url = profileUrl(0);
    const QString keyword = SyntheticDataFile::keywordName(0, kKeywordsOfLargeProfile / 2);
    std::size_t rows = 0;
    for (auto _ : state) {
        const QList<EngineItem*> items = store->enginesInDateRange(url, keyword, dayText(0), dayText(days()));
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
        benchmark::DoNotOptimize(
            average = store->averageRankForProfile(profileUrl(0), engineKey(1), dayText(0), dayText(days())));
    state.counters["average"] = average;
}

// The chart's daily average line: one call per day of the year.
void BM_AverageRankEveryDay(benchmark::State& state)
{
    SqlDb* store = openStore();
    for (auto _ : state) {
        for (int day = 0; day < days(); ++day)
            benchmark::DoNotOptimize(
                store->averageRankForProfile(profileUrl(0), engineKey(1), dayText(day), dayText(day + 1)));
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
            count = store->topCountByRange(profileUrl(0), engineKey(1), dayText(0), dayText(days()), low, high));
    state.counters["rows"] = count;
}

BENCHMARK(BM_KeywordYear)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AverageRankYear)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AverageRankEveryDay)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TopCountYear)
    ->Args({1, 10})
    ->Args({11, 30})
    ->Args({31, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return runStoreBenchmarks(argc, argv, dataFile());
}
