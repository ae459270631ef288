// CSV and HTML reports over a data file with a year of history: 200
// profiles, 10,000 keywords, 5 engine variants each, one row per keyword,
// variant and day for 365 days (18.25 million rows). The reports are of the
// first profile, which holds 500 keywords (2,500 results a day), for the
// last day of the year, as the automatic export after a check writes them,
// and for its last week. Each benchmark reports the minimum, median and
// maximum of its repetitions.
#include "bench/common/StoreBenchmarkRun.h"
#include "bench/common/SyntheticDataFile.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"
#include "reports/Report.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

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

enum class Kind { Html, HtmlWithSections, RankHistoryCsv, BasicCsvWithChanges };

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
        const bool html = kind == Kind::Html || kind == Kind::HtmlWithSections;
        report.setReportFormat(html ? QStringLiteral("html") : QStringLiteral("csv"));
        report.setInsertTop10(kind == Kind::HtmlWithSections);
        report.setInsertTop30(kind == Kind::HtmlWithSections);
        report.setInsertTop50(kind == Kind::HtmlWithSections);
        report.setReportExportDir(folder.path());
        const bool written = html                           ? report.exportProfileToHtml()
                             : kind == Kind::RankHistoryCsv ? report.exportProfileToCsv()
                                                            : report.doExportBasicCSV();
        if (!written) {
            state.SkipWithError("the report was not written");
            break;
        }
        bytes = QFileInfo(report.reportExportFileName()).size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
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
    return runStoreBenchmarks(argc, argv, dataFile());
}
