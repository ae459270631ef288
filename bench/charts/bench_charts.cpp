// Rank charts over the data file of the store benchmark: 200 profiles of 50
// keywords, 5 engine variants each, one row per keyword, variant and day for
// 365 days (18.25 million rows).
#include "bench/common/StoreBenchmarkRun.h"
#include "bench/common/SyntheticDataFile.h"
#include "charts/ChartScene.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/store/OwnedObjects.h"
#include "core/store/SqlDb.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

const QSize imageSize(1200, 600);

const SyntheticDataFile& dataFile()
{
    return SyntheticDataFile::yearOfHistory();
}

SqlDb* openStore()
{
    return dataFile().openStore();
}

QDate firstDay()
{
    return dataFile().layout().firstDay;
}

QDate lastDay()
{
    return firstDay().addDays(dataFile().layout().days - 1);
}

// The year's chart of one keyword of a profile in the middle of the file,
// with its five variants, as the main window draws it; with painted:1 also
// painted once into a 1200 x 600 image (the figure that counts).
void BM_KeywordChartYear(benchmark::State& state)
{
    SqlDb* store = openStore();
    const QString url = SyntheticDataFile::profileUrl(100);
    const OwnedObjects<Keyword> keywords(store->keywordsContainsEnginesItemInDbOfProfile(url, 100));
    Keyword* keyword = keywords.at(7);
    std::size_t points = 0;
    for (auto _ : state) {
        ChartScene scene;
        scene.resize(imageSize);
        scene.setDateRange(ChartScene::OneYear);
        scene.setBottomRank(100);
        scene.generateKeywordData(keyword, firstDay(), lastDay(), 0, 100);
        if (state.range(0)) {
            const QImage image = scene.chartImage();
            benchmark::DoNotOptimize(image.constBits());
        }
        points = 0;
        for (const KeywordLine* line : scene.getLines())
            points += line->nodes().size();
    }
    for (const Keyword* keyword : keywords)
        qDeleteAll(keyword->engines());
    state.counters["points"] = double(points);
}

// The average chart of a whole profile over the year (one average per
// variant and day), as the profile overview and the profile report draw it.
void BM_ProfileAverageChartYear(benchmark::State& state)
{
    openStore();
    const QString url = SyntheticDataFile::profileUrl(100);
    std::size_t points = 0;
    for (auto _ : state) {
        ChartScene scene;
        scene.resize(QSize(800, 350));
        scene.setDateRange(ChartScene::OneYear);
        scene.generateProfileAverageData(url, firstDay(), lastDay(), 0, 100);
        const QImage image = scene.chartImage();
        benchmark::DoNotOptimize(image.constBits());
        points = 0;
        for (const KeywordLine* line : scene.getLines())
            points += line->nodes().size();
    }
    state.counters["points"] = double(points);
}

BENCHMARK(BM_KeywordChartYear)
    ->ArgName("painted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(10);
BENCHMARK(BM_ProfileAverageChartYear)->Unit(benchmark::kMillisecond)->Repetitions(3)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Paints off-screen, with or without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return runStoreBenchmarks(argc, argv, dataFile(), [](int& count, char** arguments) {
        return std::unique_ptr<QCoreApplication>(new QApplication(count, arguments));
    });
}
