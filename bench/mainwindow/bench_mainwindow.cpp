// What a user waits for in the main window with one large profile (2,000
// keywords, 5 engine variants, a year of history): selecting the profile
// fills the keyword summary; selecting a keyword fills the detail table and
// draws its chart. Each repetition is one selection; the aggregates give
// median, minimum and maximum.
#include "app/MainWindow.h"
#include "app/SummaryBestRanks.h"
#include "bench/common/SyntheticDataFile.h"
#include "charts/ChartScene.h"
#include "charts/ChartView.h"
#include "core/ProgramClock.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "dialogs/summary/KeywordsSummaryTable.h"
#include "tests/support/ProfileTreeRows.h"
#include "tests/support/TemporaryHome.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int repetitions = 15;

const SyntheticDataFile& dataFile()
{
    static const SyntheticDataFile file = [] {
        SyntheticDataFile::Layout layout;
        layout.profiles = 1;
        layout.keywords = 2000;
        layout.days = 365;
        return SyntheticDataFile(QStringLiteral(QUORVANE_MAINWINDOW_BENCH_DIR "/mainwindow-year.db"), layout);
    }();
    return file;
}

MainWindow* g_window = nullptr;

ProfileTreeView* tree()
{
    return profileTreeOf(g_window);
}

TreeRow profileItem()
{
    return topLevelRow(tree(), 0);
}

void trigger(const char* action, bool checked)
{
    auto* found = g_window->findChild<QAction*>(QString::fromLatin1(action));
    if (found->isChecked() != checked)
        found->trigger();
}

double minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

double maximum(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

// Selecting the profile with the summary built anew ("Refresh Table" does
// exactly that), with or without the best-rank column, comparing with the
// previous check or with a week before (period:7); painted:1 also paints the
// table once. With best:1 the table shows first and the best ranks follow
// on a timer: best:2 waits for the last of them too.
void BM_SelectProfileFillsSummary(benchmark::State& state)
{
    trigger("actionShow_Hide_best_column", state.range(0) != 0);
    ProgramOptions::instance()->customizedDifDays = state.range(2) ? int(state.range(2)) : -1;
    makeCurrent(tree(), profileItem());
    auto* refresh = g_window->findChild<QPushButton*>(QStringLiteral("pushButtonRefreshData"));
    auto* table = g_window->findChild<KeywordsSummaryTable*>();
    auto* bestRanks = g_window->findChild<SummaryBestRanks*>();
    for (auto _ : state) {
        refresh->click();
        if (state.range(1))
            table->viewport()->repaint();
        while (state.range(0) == 2 && bestRanks->isFilling())
            QCoreApplication::processEvents();
    }
    while (bestRanks->isFilling())
        QCoreApplication::processEvents();
    state.counters["rows"] = double(table->model()->rowCount());
    state.counters["columns"] = double(table->model()->columnCount());
    trigger("actionShow_Hide_best_column", false);
    ProgramOptions::instance()->customizedDifDays = -1;
}

// Selecting a keyword: its detail table and its chart over the range chosen
// (1: a month, 4: a year); painted:1 also paints the table and the chart.
void BM_SelectKeywordFillsDetailAndChart(benchmark::State& state)
{
    const char* const buttons[] = {"toolButtonSevenDays", "toolButtonOneMonth", "toolButtonThreeMonths",
                                   "toolButtonSixMonths", "toolButtonOneYear"};
    makeCurrent(tree(), profileItem()->child(0));
    g_window->findChild<QToolButton*>(QLatin1String(buttons[state.range(0)]))->click();
    auto* detail = g_window->findChild<QTableView*>(QStringLiteral("tableWidgetDetail"));
    auto* chart = g_window->findChild<ChartView*>();
    int next = 1;
    for (auto _ : state) {
        makeCurrent(tree(), profileItem()->child(next));
        next = next % 1000 + 1;
        if (state.range(1)) {
            detail->viewport()->repaint();
            chart->viewport()->repaint();
        }
    }
    state.counters["rows"] = double(detail->model()->rowCount());
}

BENCHMARK(BM_SelectProfileFillsSummary)
    ->ArgNames({"best", "painted", "period"})
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 0, 0})
    ->Args({2, 0, 0})
    ->Args({0, 0, 7})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(repetitions)
    ->ComputeStatistics("min", minimum)
    ->ComputeStatistics("max", maximum)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SelectKeywordFillsDetailAndChart)
    ->ArgNames({"range", "painted"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(repetitions)
    ->ComputeStatistics("min", minimum)
    ->ComputeStatistics("max", maximum)
    ->ReportAggregatesOnly(true);

// Waits, by turning the event loop, until the window's start-up load ended.
bool waitForLoad(MainWindow* window)
{
    QElapsedTimer timer;
    timer.start();
    const auto loaded = [window] {
        const auto* progress = window->findChild<QProgressDialog*>();
        return progress && window->isEnabled() && !progress->isVisible();
    };
    while (!loaded()) {
        if (timer.elapsed() > 120000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    std::fprintf(stderr, "window loaded in %.1f s\n", timer.elapsed() / 1000.0);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Options and window settings go to a throw-away home.
    TemporaryHome home;
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
    if (!dataFile().ensureExists() || !dataFile().openOnceThroughStore()) {
        std::fprintf(stderr, "cannot make the benchmark data file\n");
        return 1;
    }
    // "Today" is the last day of the file's year.
    const SyntheticDataFile::Layout& layout = dataFile().layout();
    ProgramClock::startAt(QDateTime(layout.firstDay.addDays(layout.days - 1), QTime(12, 0)));
    ProgramOptions* options = ProgramOptions::instance();
    options->setCheckForUpdatesOnStartup(false);
    options->setScheduleEnabled(false);
    options->save();
    // The window opens the store that is open already: the benchmark's file.
    dataFile().openStore();

    auto window = std::make_unique<MainWindow>();
    window->resize(1400, 900);
    window->show();
    g_window = window.get();
    if (!waitForLoad(window.get())) {
        std::fprintf(stderr, "the window did not finish loading\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_window = nullptr;
    // The window's teardown saves and releases the options.
    window.reset();
    SqlDb::resetInstance();
    return 0;
}
