// CSV, HTML and PDF reports over a data file with a year of history: 200
// profiles, 10,000 keywords, 5 engine variants each, one row per keyword,
// variant and day for 365 days (18.25 million rows). The reports are of the
// first profile, which holds 500 keywords (2,500 results a day), for the
// last day of the year, as the automatic export after a check writes them,
// and for its last week. Each benchmark reports the minimum, median and
// maximum of its repetitions, and the process's peak resident memory so far
// (run one benchmark per process, --benchmark_filter, for its own peak).
#include "bench/common/StoreBenchmarkRun.h"
#include "bench/common/SyntheticDataFile.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"
#include "reports/Report.h"

#include <QApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const SyntheticDataFile& dataFile()
{
    static const SyntheticDataFile file(QStringLiteral(QUORVANE_BENCH_DATA_DIR "/history-year.db"),
                                        SyntheticDataFile::historyYearLayout());
    return file;
}

// The largest profile with its keywords, as a window would hand it over.
class LoadedProfile
{
public:
    LoadedProfile()
    {
        ProgramOptions::instance()->setDataFilePath(dataFile().path());
        m_profile.setUrl(SyntheticDataFile::profileUrl(0));
        const QList<Keyword*> keywords = SqlDb::instance()->keywordsInDbForProfile(m_profile.url());
        for (Keyword* keyword : keywords)
            keyword->setParent(&m_profile);
        m_profile.setKeywordsForNewProject(keywords);
    }
    KeywordProject* profile() { return &m_profile; }

private:
    KeywordProject m_profile;
};

enum class Kind {
    Html,
    HtmlWithSections,
    RankHistoryCsv,
    BasicCsvWithChanges,
    BasicPdf,
    ProfilePdf,
    ProfilePdfWithChart
};

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

bool writeReport(Report& report, Kind kind)
{
    switch (kind) {
    case Kind::Html:
    case Kind::HtmlWithSections:
        return report.exportProfileToHtml();
    case Kind::RankHistoryCsv:
        return report.exportProfileToCsv();
    case Kind::BasicCsvWithChanges:
        return report.doExportBasicCSV();
    case Kind::BasicPdf:
        return report.doBasicKeywordsExport();
    case Kind::ProfilePdf:
    case Kind::ProfilePdfWithChart:
        return report.exportProfileToPdf();
    }
    return false;
}

QString formatWord(Kind kind)
{
    switch (kind) {
    case Kind::Html:
    case Kind::HtmlWithSections:
        return QStringLiteral("html");
    case Kind::RankHistoryCsv:
    case Kind::BasicCsvWithChanges:
        return QStringLiteral("csv");
    default:
        return QStringLiteral("pdf");
    }
}

void runReport(benchmark::State& state, Kind kind, int days)
{
    // A failed export must not wait for a box; the trace lines would only
    // slow the runs down.
    ModalSeam::setStrict(true);
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.store.debug=false\nquorvane.reports.debug=false"));
    LoadedProfile loaded;
    QTemporaryDir folder;
    const QDate lastDay = dataFile().layout().firstDay.addDays(dataFile().layout().days - 1);
    ProgramOptions::instance()->setIsAddWeekMonthColumnForAutoReport(kind == Kind::BasicCsvWithChanges);
    qint64 bytes = 0;
    for (auto _ : state) {
        Report report;
        report.setProfile(loaded.profile());
        report.setRankDepth(100);
        report.setReportDateRange(lastDay.addDays(1 - days), lastDay);
        report.setReportRankRange(0, 100);
        report.setReportFormat(formatWord(kind));
        report.setInsertTop10(kind == Kind::HtmlWithSections);
        report.setInsertTop30(kind == Kind::HtmlWithSections);
        report.setInsertTop50(kind == Kind::HtmlWithSections);
        report.setInsertAverageRankGraph(kind == Kind::ProfilePdfWithChart);
        report.setExportKeywords(loaded.profile()->keywordList());
        report.setReportExportDir(folder.path());
        if (!writeReport(report, kind)) {
            state.SkipWithError("the report was not written");
            break;
        }
        bytes = QFileInfo(report.reportExportFileName()).size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["peakRssMB"] = peakResidentMegabytes();
}

double minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

double maximum(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

void registerReport(const char* name, Kind kind, int days)
{
    benchmark::RegisterBenchmark(name, [kind, days](benchmark::State& state) { runReport(state, kind, days); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(7)
        ->ComputeStatistics("min", minimum)
        ->ComputeStatistics("max", maximum)
        ->ReportAggregatesOnly(true);
}

} // namespace

int main(int argc, char** argv)
{
    registerReport("Html/day", Kind::Html, 1);
    registerReport("HtmlWithTopRankSections/day", Kind::HtmlWithSections, 1);
    registerReport("RankHistoryCsv/day", Kind::RankHistoryCsv, 1);
    registerReport("BasicCsvWeekMonthChanges/day", Kind::BasicCsvWithChanges, 1);
    registerReport("Html/week", Kind::Html, 7);
    registerReport("RankHistoryCsv/week", Kind::RankHistoryCsv, 7);
    registerReport("BasicPdf/day", Kind::BasicPdf, 1);
    registerReport("ProfilePdf/day", Kind::ProfilePdf, 1);
    registerReport("ProfilePdfWithAverageChart/day", Kind::ProfilePdfWithChart, 1);
    registerReport("ProfilePdf/week", Kind::ProfilePdf, 7);
    registerReport("ProfilePdf/month", Kind::ProfilePdf, 30);
    registerReport("BasicPdf/year", Kind::BasicPdf, 365);
    // The PDF reports paint: off-screen, with or without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return runStoreBenchmarks(argc, argv, dataFile(), [](int& count, char** arguments) {
        return std::unique_ptr<QCoreApplication>(new QApplication(count, arguments));
    });
}
