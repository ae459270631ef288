// Times one CSV report of every profile through the program's own classes,
// started from the event loop as the report dialog starts it, with its
// progress signals:
//
//   bench_csv_export <data file> <target.csv> <first day> <last day>
//
// The report covers the days given ("yyyy-MM-dd", both included), ranks -1
// to 100, with the default options; it is written into a
// folder beside the target and then moved to the target. The data file is
// opened through the store, which may bring it up to date: give it a copy.
// Prints one line as csv_writer does: wall and processor time of the
// report alone, the process's peak memory, lines and bytes.
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"
#include "reports/Report.h"
#include "tests/support/TemporaryHome.h"

// The C baselines' clock, so that both sides are timed alike.
#include "plain_run.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>

namespace {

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

int writeReport(const QString& target, const QDate& firstDay, const QDate& lastDay)
{
    SqlDb* store = SqlDb::instance();
    if (!store->isOpen()) {
        std::fprintf(stderr, "cannot open the data file\n");
        return 1;
    }
    QTemporaryDir folder(QFileInfo(target).absolutePath() + QStringLiteral("/report-XXXXXX"));
    Report report;
    report.setRankDepth(100);
    report.setReportDateRange(firstDay, lastDay);
    report.setReportRankRange(-1, 100);
    report.setReportFormat(QStringLiteral("csv"));
    report.setReportExportDir(folder.path());
    int progressSignals = 0;
    QObject::connect(&report, &Report::progressChanged, [&progressSignals] { ++progressSignals; });
    QSignalSpy finished(&report, &Report::pdfReportFinished);

    QElapsedTimer timer;
    timer.start();
    const double processorAtStart = plain_processor_milliseconds();
    const bool written = report.startCsvReport(Report::CsvReport::AllProfiles) && finished.wait(24 * 3600 * 1000) &&
                         finished.first().first().toBool();
    const qint64 wall = timer.elapsed();
    const double processor = plain_processor_milliseconds() - processorAtStart;
    if (!written) {
        std::fprintf(stderr, "the report was not written\n");
        return 1;
    }
    QFile::remove(target);
    if (!QFile::rename(report.reportExportFileName(), target)) {
        std::fprintf(stderr, "cannot move the report to %s\n", qPrintable(target));
        return 1;
    }
    std::printf("wall %lld ms, processor %.0f ms, peak RSS %ld MB, %lld lines, %lld bytes, %d progress signals\n",
                static_cast<long long>(wall), processor, plain_peak_megabytes(),
                static_cast<long long>(countLines(target)), static_cast<long long>(QFileInfo(target).size()),
                progressSignals);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The options and the program's folders go to a throw-away home.
    TemporaryHome home;
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QDate firstDay =
        arguments.size() == 5 ? QDate::fromString(arguments.at(3), QStringLiteral("yyyy-MM-dd")) : QDate();
    const QDate lastDay =
        arguments.size() == 5 ? QDate::fromString(arguments.at(4), QStringLiteral("yyyy-MM-dd")) : QDate();
    if (!firstDay.isValid() || !lastDay.isValid() || !QFileInfo(arguments.at(1)).isFile()) {
        std::fprintf(stderr, "usage: %s <data file> <target.csv> <first day> <last day>\n", argv[0]);
        return 2;
    }
    ModalSeam::setStrict(true);
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
    ProgramOptions::instance()->setDataFilePath(arguments.at(1));
    const int status = writeReport(arguments.at(2), firstDay, lastDay);
    SqlDb::resetInstance();
    ProgramOptions::destroyInstance();
    return status;
}
