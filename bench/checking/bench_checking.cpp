/*
 * Benchmarks keyword checking two ways. The first runs whole Ask item checks through the check
 * service against a local fixture server used as the application proxy, with the wait scale set to
 * zero. The second times only the result-matching patterns on a padded results page for three
 * engines. The run benchmark pauses timing around setup and verification, adds up process
 * processor time per run, and requires every item to be reported and ranked first. main sets up a
 * temporary home and the application before the benchmark library runs, and destroys the options
 * instance afterwards.
 */
#include "bench/common/AskItems.h"
#include "core/catalog/EngineHosts.h"
#include "core/checking/CheckTiming.h"
#include "core/checking/KeywordCheckService.h"
#include "core/checking/Regex.h"
#include "core/model/EngineItem.h"
#include "core/options/ProgramOptions.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/TemporaryHome.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkProxy>

#include <benchmark/benchmark.h>

#include <sys/resource.h>


namespace {

QString fixture(const QString& name)
{
    // The path is the test data directory's checking folder with the name appended; the contents
    // are decoded as UTF-8.
    QFile file(QStringLiteral(QUORVANE_TEST_DATA_DIR "/checking/") + name);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Adds user and system time; for example 1 s 500000 us of user time and 0 s 250000 us of
    // system time give 1.75.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakMemoryKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// 1,000 Ask items, one request each, through the service and its pool.
void BM_AskRun(benchmark::State& state)
{
    // This is the registered Arg, 1000 items.
    const int itemCount = int(state.range(0));
    FixtureHttpServer server;
    server.start();
    server.serveFile(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web"),
                     QStringLiteral("checking/ask_page0.html"));
    // With this proxy, the Ask domain's /web path is answered from the fixture page for every
    // request in the process.
    QNetworkProxy::setApplicationProxy(server.proxy());
    CheckTiming::setWaitScale(0.0);
    ProgramOptions::instance()->setResultDepth(10);

    double cpu = 0;
    for (auto _ : state) {
        // Building the items, service and loop stays outside the timed part.
        state.PauseTiming();
        const AskItems items(itemCount, QStringLiteral("widgets-shop.com"),
                             [](int i) { return QStringLiteral("keyword %1").arg(i); });
        KeywordCheckService service;
        QEventLoop loop;
        int reported = 0;
        QObject::connect(&service, &KeywordCheckService::engineItemChanged, [&] { ++reported; });
        QObject::connect(&service, &KeywordCheckService::checkServiceFinished, &loop, &QEventLoop::quit);
        // Read while timing is paused, so the processor time counts the check itself plus the
        // timer's resume.
        const double cpuBefore = processCpuSeconds();
        state.ResumeTiming();

        service.checkEngineItems(items.list());
        // Runs until checkServiceFinished quits the loop.
        loop.exec();

        state.PauseTiming();
        cpu += processCpuSeconds() - cpuBefore;
        int found = 0;
        // An item counts as found only when the check placed the site at rank 1 on the fixture
        // page.
        for (const EngineItem* item : items.list())
            found += item->nupRank == 1 ? 1 : 0;
        state.ResumeTiming();
        // One missed report or rank, for example 999 of 1000, stops the benchmark with both counts
        // in the message.
        if (reported != itemCount || found != itemCount) {
            state.SkipWithError(qPrintable(QStringLiteral("reported %1, found %2").arg(reported).arg(found)));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * itemCount);
    // The total processor time is divided by the iteration count to give seconds per run.
    state.counters["cpu_s_per_run"] = cpu / double(state.iterations());
    state.counters["peak_rss_MiB"] = double(peakMemoryKiB()) / 1024.0;
    QNetworkProxy::setApplicationProxy(QNetworkProxy());
    CheckTiming::setScale(1.0);
}
BENCHMARK(BM_AskRun)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// A result page of about 300 KB as engines send them: a hundred results,
// each with its abstract and a few KB of inline markup and script, the
// profile's site listed near the end, and the engine's saved page around it.
QString resultPage(const QString& file, const QString& resultTemplate)
{
    // Each block is about 2.9 KB, so 100 results add roughly 290 thousand characters.
    const QString padding = QStringLiteral("<div class=\"ad\" data-track=\"") + QString(2850, QLatin1Char('x')) +
                            QStringLiteral("\"><script>var s=1;</script></div>\n");
    QString page = fixture(file);
    const qsizetype body = page.indexOf(QLatin1String("<body"));
    QString results;
    for (int i = 1; i <= 100; ++i) {
        // Only the 90th result carries the example.com site that the matcher looks for.
        const QString site =
            i == 90 ? QStringLiteral("www.example.com/page") : QStringLiteral("www.site%1.com/").arg(i);
        // arg fills every %1 in the template, so the Google and AOL templates get the site twice.
        results += resultTemplate.arg(site) + padding;
    }
    // The results go just after the '>' closing the body tag, ahead of the fixture's own body
    // content.
    page.insert(page.indexOf(QLatin1Char('>'), body) + 1, results);
    return page;
}

void BM_Patterns300KB(benchmark::State& state, const char* engine, const char* file, const char* resultTemplate)
{
    const QString page = resultPage(QString::fromLatin1(file), QString::fromLatin1(resultTemplate));
    Regex check;
    // If the pattern finds nothing the benchmark is marked skipped, and the timed loop then does
    // not run.
    if (check.getResultsMatch(QString::fromLatin1(engine), page, QStringLiteral("example.com")).isEmpty())
        state.SkipWithError("site not found");
    for (auto _ : state) {
        // Built inside the loop, so each timed iteration includes constructing a Regex.
        Regex regex;
        benchmark::DoNotOptimize(
            regex.getResultsMatch(QString::fromLatin1(engine), page, QStringLiteral("example.com")));
    }
    // size() counts UTF-16 characters, not bytes.
    state.counters["page_KiB"] = double(page.size()) / 1024.0;
}
BENCHMARK_CAPTURE(BM_Patterns300KB, ask, "Ask", "ask_page0.html",
                  R"(<div class="tsrc_tled"><a id="r3_t" href="http://%1" class="title">Result</a>
<div class="abstract">An abstract of the result.</div></div>)")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Patterns300KB, google, "Google", "google_page.html",
                  R"(<li class=g><h3 class=r><a href="http://%1" class=l>Result</a></h3>
<div class=s>An abstract of the result.<br><cite>%1</cite></div></li>)")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Patterns300KB, aol, "AOL", "aol_page.html",
                  R"(<li><h3 class="hac"><a rel="f:url" class="find" href="http://%1">Result</a></h3>
<p property="f:desc">An abstract.</p><p class="deleted" property="f:url">http://%1</p></li>)")
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Declared first so it outlives the application and every benchmark.
    TemporaryHome home;
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.checking.debug=false"));
    // Consumes the benchmark library's own flags from argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Destroyed after the benchmarks finish, while the application and home still exist.
    ProgramOptions::destroyInstance();
    return 0;
}
