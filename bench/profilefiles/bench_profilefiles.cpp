// Times one export or one import of a profile data file through the
// program's own classes, printing the progress they report and the peak
// memory of the process:
//
//   bench_profilefiles export <data file> <file.pd>   reads the data file only
//   bench_profilefiles import <file.pd> <new data file>
//
// The export's line gives wall and processor time (every thread of the
// process) as pd_writer, its baseline, gives them.
#include "core/options/ProgramOptions.h"
#include "core/store/ProfileDataExport.h"
#include "core/store/ProfileDataImport.h"
#include "core/store/SqlDb.h"
#include "tests/support/TemporaryHome.h"

// The C baselines' clock, so that both sides are timed alike.
#include "plain_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <cstdio>

namespace {

constexpr int kProgressEveryMs = 5000;

// Returns the profile addresses in id order through a separate read-only connection named
// "profiles". If the file does not open or the query fails, the list is empty, and runExport stops
// with "no profiles".
QStringList profilesOf(const QString& dataFile)
{
    QStringList profiles;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("profiles"));
        db.setDatabaseName(dataFile);
        // Read-only keeps export mode from ever writing to the data file.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("SELECT pro_url FROM projects ORDER BY id"))) {
            while (query.next())
                profiles.append(query.value(0).toString());
        }
    }
    // The connection is removed only after the inner scope has ended, because while db and query
    // still exist they hold it, and Qt then warns that the connection is still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("profiles"));
    return profiles;
}

int runExport(const QString& dataFile, const QString& target)
{
    const QStringList profiles = profilesOf(dataFile);
    if (profiles.isEmpty()) {
        std::fprintf(stderr, "no profiles in %s\n", qPrintable(dataFile));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    // Processor time comes from the same clock as pd_writer, so the two lines compare alike.
    const double processorAtStart = plain_processor_milliseconds();
    ProfileDataExport exporter;
    // start returns while the export is still running, so this thread only polls its outcome and
    // counters.
    exporter.start({dataFile, target, profiles, QString(), QString()});
    qint64 lastReport = 0;
    // Each poll sleeps 50 ms first, so the measured wall time can run up to about 50 ms past the
    // export's end.
    while (exporter.outcome() == ProfileDataExport::Outcome::Running) {
        QThread::msleep(50);
        // A progress line is printed once at least kProgressEveryMs (5,000 ms) of wall time has
        // passed since the last one, for example at 5.0 s and then at 10.05 s, never on every
        // poll.
        if (timer.elapsed() - lastReport >= kProgressEveryMs) {
            lastReport = timer.elapsed();
            std::fprintf(stderr, "export: %lld of %lld rows\n", static_cast<long long>(exporter.rowsWritten()),
                         static_cast<long long>(exporter.rowsTotal()));
        }
    }
    const qint64 elapsed = timer.elapsed();
    const double processor = plain_processor_milliseconds() - processorAtStart;
    // Any outcome other than Written, once Running has ended, is reported as a failure with the
    // exporter's error text.
    if (exporter.outcome() != ProfileDataExport::Outcome::Written) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(exporter.error()));
        return 1;
    }
    std::printf("wall %lld ms, processor %.0f ms, peak RSS %ld MB, %lld rows, %lld bytes\n",
                static_cast<long long>(elapsed), processor, plain_peak_megabytes(),
                static_cast<long long>(exporter.rowsWritten()), static_cast<long long>(QFileInfo(target).size()));
    return 0;
}

int runImport(const QString& source, const QString& dataFile)
{
    // The import only targets a file that does not exist yet, so that it fills a new store.
    if (QFileInfo::exists(dataFile)) {
        std::fprintf(stderr, "%s exists: the import goes into a new data file\n", qPrintable(dataFile));
        return 1;
    }
    // The path is set before the store is first asked for, and isOpen then shows whether it opened
    // that file.
    ProgramOptions::instance()->setDataFilePath(dataFile);
    SqlDb* store = SqlDb::instance();
    QFile file(source);
    if (!store->isOpen() || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s or %s\n", qPrintable(dataFile), qPrintable(source));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    ProfileDataImport import(store);
    qint64 lastReport = 0;
    // If start fails, the loop is skipped and the outcome check below reports the error.
    if (import.start(&file)) {
        // The steps the window runs between two turns of its event loop.
        while (import.step(40)) {
            if (timer.elapsed() - lastReport >= kProgressEveryMs) {
                lastReport = timer.elapsed();
                std::fprintf(stderr, "import: %lld of %lld bytes, %lld rows\n",
                             static_cast<long long>(import.bytesRead()), static_cast<long long>(import.bytesTotal()),
                             static_cast<long long>(import.rowsRead()));
            }
        }
    }
    const qint64 elapsed = timer.elapsed();
    if (import.outcome() != ProfileDataImport::Outcome::Imported) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(import.error()));
        return 1;
    }
    std::printf("import: %lld rows (%lld new), %lld bytes in %lld ms, peak RSS %ld MB\n",
                static_cast<long long>(import.rowsRead()), static_cast<long long>(import.rowsAdded()),
                static_cast<long long>(import.bytesRead()), static_cast<long long>(elapsed), plain_peak_megabytes());
    SqlDb::resetInstance();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QStringList modes{QStringLiteral("export"), QStringLiteral("import")};
    if (arguments.size() != 4 || !modes.contains(arguments.at(1))) {
        std::fprintf(stderr, "usage: %s export <data file> <file.pd> | import <file.pd> <new data file>\n", argv[0]);
        return 2;
    }
    // The options go to a throw-away home.
    TemporaryHome home;
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.store.debug=false"));
    const int status = arguments.at(1) == QLatin1String("export") ? runExport(arguments.at(2), arguments.at(3))
                                                                  : runImport(arguments.at(2), arguments.at(3));
    // The options are destroyed here, while the throw-away home still exists, since home is
    // destroyed only when main returns.
    ProgramOptions::destroyInstance();
    return status;
}
