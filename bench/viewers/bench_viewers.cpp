// Opening the viewer windows on a year of history: the data file of the
// rank-history benchmark (200 profiles, 10,000 keywords, 5 engine variants,
// one row per keyword, variant and day for 365 days: 18.25 million rows; its
// first profile holds 500 keywords).
//
// The file is opened as an immutable SQLite file ("mode=ro&immutable=1"), by
// the store and by the reads thread alike, so nothing can write to it.
//
// A window counts as filled in when every read it made has been handed back,
// its table holds rows, and it has been painted once.
#include "bench/common/SyntheticDataFile.h"
#include "core/ProgramClock.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/OwnedObjects.h"
#include "core/store/SqlDb.h"
#include "dialogs/history/DialogDetail.h"
#include "dialogs/overview/DialogProfileManager.h"
#include "dialogs/storereads/BackgroundReads.h"
#include "tests/support/TemporaryHome.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

const QString kDataFile = QStringLiteral(QUORVANE_BENCH_DATA_DIR "/history-year.db");

const SyntheticDataFile::Layout& layout()
{
    static const SyntheticDataFile::Layout history = SyntheticDataFile::historyYearLayout();
    return history;
}

QDate lastDay()
{
    return layout().firstDay.addDays(layout().days - 1);
}

// Runs the event loop until done() holds and every read is back.
void waitUntil(const std::function<bool()>& done)
{
    while (!(BackgroundReads::isIdle() && done()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

int shownRows(const QTableView* table)
{
    return table && table->model() ? table->model()->rowCount() : 0;
}

int historyRows(QWidget* window)
{
    return shownRows(window->findChild<QTableView*>(QStringLiteral("tableViewDetail")));
}

// The first profile (500 keywords) with its keywords and newest results, as
// the main window lends them; the other profiles are only listed.
class LoadedProfile
{
public:
    LoadedProfile()
    {
        const QString url = SyntheticDataFile::profileUrl(0);
        m_profile.setUrl(url);
        m_keywords.reset(SqlDb::instance()->keywordsContainsEnginesItemInDbOfProfile(url, 0));
        m_profile.setKeywordsForNewProject(m_keywords.list());
    }
    ~LoadedProfile()
    {
        for (const Keyword* keyword : m_keywords)
            qDeleteAll(keyword->engines());
    }
    KeywordProject* profile() { return &m_profile; }

private:
    KeywordProject m_profile;
    OwnedObjects<Keyword> m_keywords;
};

// The history window as the History command opens it, all its reads back.
std::unique_ptr<DialogDetail> openHistory(LoadedProfile& loaded, const QStringList& profiles)
{
    auto window = std::make_unique<DialogDetail>();
    window->setKeywordProjects({loaded.profile()});
    window->setProfiles(profiles);
    window->setResultDepth(ProgramOptions::instance()->getResultDepth());
    waitUntil([&] { return historyRows(window.get()) > 0; });
    return window;
}

// Chooses the first profile in the history window, after its first keyword,
// and waits for the profile's first page.
void chooseWholeProfile(DialogDetail* window, bool timed, benchmark::State& state)
{
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    state.PauseTiming();
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    waitUntil([] { return true; });
    if (timed)
        state.ResumeTiming();
    tree->setCurrentItem(tree->topLevelItem(0));
    waitUntil([&] { return historyRows(window) > 0; });
    if (!timed)
        state.ResumeTiming();
}

// As the History command opens it: on the first keyword of the first
// profile, five variants with a row a day for the year.
void BM_OpenHistory(benchmark::State& state)
{
    LoadedProfile loaded;
    const QStringList profiles = SqlDb::instance()->profilesList();
    int rows = 0;
    for (auto _ : state) {
        auto window = openHistory(loaded, profiles);
        window->repaint();
        state.PauseTiming();
        rows = historyRows(window.get());
        window.reset();
        waitUntil([] { return true; });
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["profiles"] = double(profiles.size());
}

// Choosing the 500-keyword profile itself in the history: its whole year
// (912,500 rows) newest first, of which the first page is shown.
void BM_HistoryOfWholeProfile(benchmark::State& state)
{
    LoadedProfile loaded;
    auto window = openHistory(loaded, SqlDb::instance()->profilesList());
    for (auto _ : state) {
        chooseWholeProfile(window.get(), true, state);
        window->repaint();
    }
}

// Scrolling on in that history: its rows read on, as the view asks for them
// at the end of those it has, until it holds 20,480 (eight days of the profile).
void BM_HistoryOfWholeProfileScrolledOn(benchmark::State& state)
{
    LoadedProfile loaded;
    auto window = openHistory(loaded, SqlDb::instance()->profilesList());
    auto* table = window->findChild<QTableView*>(QStringLiteral("tableViewDetail"));
    constexpr int wanted = 20480;
    int pages = 0;
    for (auto _ : state) {
        chooseWholeProfile(window.get(), false, state);
        pages = 0;
        while (historyRows(window.get()) < wanted) {
            const int before = historyRows(window.get());
            table->model()->fetchMore(QModelIndex());
            waitUntil([&] { return historyRows(window.get()) > before; });
            ++pages;
        }
        window->repaint();
    }
    state.counters["pages"] = pages;
}

// As the Profile Manager command opens it: on the first profile, 500
// keywords, with the average chart over the default range (one month).
void BM_OpenOverview(benchmark::State& state)
{
    ProfileSession session(SqlDb::instance());
    session.loadProfiles();
    for (auto _ : state) {
        auto window = std::make_unique<DialogProfileManager>(&session);
        waitUntil([] { return true; });
        window->repaint();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

// The overview's point command: the 500 keywords of one variant and day by
// rank band.
void BM_OverviewRankBands(benchmark::State& state)
{
    ProfileSession session(SqlDb::instance());
    session.loadProfiles();
    auto window = std::make_unique<DialogProfileManager>(&session);
    int listed = 0;
    for (auto _ : state) {
        window->showKeywordsByRankRange(SyntheticDataFile::profileUrl(0), layout().engineKeys.at(0),
                                        lastDay().addDays(-1));
        window->repaint();
        listed = shownRows(
            qobject_cast<QTableView*>(window->findChild<QTabWidget*>(QStringLiteral("tabWidgetData"))->widget(1)));
    }
    state.counters["firstBandRows"] = listed;
}

double smallest(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

double largest(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

void reportedAs(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(7)
        ->ComputeStatistics("min", smallest)
        ->ComputeStatistics("max", largest);
}

BENCHMARK(BM_OpenHistory)->Apply(reportedAs);
BENCHMARK(BM_HistoryOfWholeProfile)->Apply(reportedAs);
BENCHMARK(BM_HistoryOfWholeProfileScrolledOn)->Apply(reportedAs);
BENCHMARK(BM_OpenOverview)->Apply(reportedAs);
BENCHMARK(BM_OverviewRankBands)->Apply(reportedAs);

} // namespace

int main(int argc, char** argv)
{
    // Paints off-screen, with or without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Options and anything else the program writes go to a throw-away home.
    TemporaryHome home;
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.store.debug=false"));
    // A file whose making was cut short is made anew, never read as if it
    // were whole; the store brings its indexes up to date once, since the
    // immutable file the windows read cannot take them.
    const SyntheticDataFile file(kDataFile, layout());
    if (!file.ensureExists() || !file.openOnceThroughStore()) {
        std::fprintf(stderr, "cannot make the benchmark data file %s\n", qPrintable(kDataFile));
        return 1;
    }
    // "Today" is the last day of the file's year, as for a user who checks daily.
    ProgramClock::startAt(QDateTime(lastDay(), QTime(12, 0)));
    ProgramOptions::instance()->setDataFilePath(QStringLiteral("file:%1?mode=ro&immutable=1").arg(kDataFile));
    if (!SqlDb::instance()->isOpen())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SqlDb::resetInstance();
    ProgramOptions::destroyInstance();
    return 0;
}
