// The CSV report of every profile over the last quarter and over the whole
// year of the year-of-history data file: 200 profiles, 10,000 keywords, 5
// engine variants, a row per keyword, variant and day (18.25 million rows).
// The report is written a keyword at a time, so its time should grow with
// the lines written and its memory stay that of one keyword. Each benchmark
// reports the lines and bytes written and the process's peak resident memory
// so far: run one benchmark per process (--benchmark_filter) for its own
// peak, as `run` beside this file does.
#include "bench/common/StoreBenchmarkRun.h"
#include "bench/common/SyntheticDataFile.h"
#include "core/options/ProgramOptions.h"
#include "gui/ModalSeam.h"
#include "reports/Report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

namespace {

const SyntheticDataFile& dataFile()
{
    return SyntheticDataFile::yearOfHistory();
}

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Lines of a UTF-16 file, read in blocks.
qint64 countLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qint64 lines = 0;
    while (!file.atEnd()) {
        const QByteArray block = file.read(1 << 22);
        // "\n" in UTF-16LE: 0x0a 0x00 at an even offset; blocks are even.
        for (qsizetype i = 0; i + 1 < block.size(); i += 2) {
            if (block[i] == '\n' && block[i + 1] == '\0')
                ++lines;
        }
    }
    return lines;
}

// stepped: written from the event loop as the report dialog does, with its
// progress signals; else within the call.
void allProfilesCsv(benchmark::State& state, int days, bool stepped)
{
    ModalSeam::setStrict(true);
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
    dataFile().openStore();
    const QDate lastDay = dataFile().layout().firstDay.addDays(dataFile().layout().days - 1);
    QTemporaryDir folder;
    qint64 bytes = 0;
    qint64 lines = 0;
    int progressSignals = 0;
    for (auto _ : state) {
        Report report;
        report.setRankDepth(100);
        report.setReportDateRange(lastDay.addDays(1 - days), lastDay);
        report.setReportRankRange(-1, 100);
        report.setReportFormat(QStringLiteral("csv"));
        report.setReportExportDir(folder.path());
        bool written = false;
        if (stepped) {
            QObject::connect(&report, &Report::progressChanged, [&progressSignals] { ++progressSignals; });
            QSignalSpy finished(&report, &Report::pdfReportFinished);
            if (report.startCsvReport(Report::CsvReport::AllProfiles) && finished.wait(3600 * 1000))
                written = finished.first().first().toBool();
        } else {
            written = report.exportAllProfilesToCsv();
        }
        if (!written) {
            state.SkipWithError("the report was not written");
            break;
        }
        state.PauseTiming();
        bytes = QFileInfo(report.reportExportFileName()).size();
        lines = countLines(report.reportExportFileName());
        QFile::remove(report.reportExportFileName());
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["progressSignals"] = progressSignals;
    state.counters["peakRssMB"] = peakResidentMegabytes();
}

void registerExport(const char* name, int days, bool stepped)
{
    benchmark::RegisterBenchmark(name,
                                 [days, stepped](benchmark::State& state) { allProfilesCsv(state, days, stepped); })
        ->Unit(benchmark::kSecond)
        ->Iterations(1)
        ->UseRealTime();
}

} // namespace

int main(int argc, char** argv)
{
    registerExport("AllProfilesCsv/week", 7, false);
    registerExport("AllProfilesCsv/quarter", 91, false);
    registerExport("AllProfilesCsv/year", 365, false);
    registerExport("AllProfilesCsvFromEventLoop/quarter", 91, true);
    registerExport("AllProfilesCsvFromEventLoop/year", 365, true);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return runStoreBenchmarks(argc, argv, dataFile(), [](int& count, char** arguments) {
        return std::unique_ptr<QCoreApplication>(new QApplication(count, arguments));
    });
}
