// Times one export or one import of a profile data file through the
// program's own classes, printing the progress they report and the peak
// memory of the process:
//
//   bench_profilefiles export <data file> <file.pd>   reads the data file only
//   bench_profilefiles import <file.pd> <new data file>
//   bench_profilefiles one-pass <data file> <file.pd>  the same bytes as the
//                     export of every profile, by one plain SQLite pass
#include "core/options/ProgramOptions.h"
#include "core/store/ProfileDataColumns.h"
#include "core/store/ProfileDataExport.h"
#include "core/store/ProfileDataImport.h"
#include "core/store/SqlDb.h"
#include "tests/support/TemporaryHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kProgressEveryMs = 5000;
// Text a spill file of the one-pass baseline gathers before it is written.
constexpr qsizetype kSpillBytes = 256 * 1024;

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

QStringList profilesOf(const QString& dataFile)
{
    QStringList profiles;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("profiles"));
        db.setDatabaseName(dataFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("SELECT pro_url FROM projects ORDER BY id"))) {
            while (query.next())
                profiles.append(query.value(0).toString());
        }
    }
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
    ProfileDataExport exporter;
    exporter.start({dataFile, target, profiles, QString(), QString()});
    qint64 lastReport = 0;
    while (exporter.outcome() == ProfileDataExport::Outcome::Running) {
        QThread::msleep(50);
        if (timer.elapsed() - lastReport >= kProgressEveryMs) {
            lastReport = timer.elapsed();
            std::fprintf(stderr, "export: %lld of %lld rows\n", static_cast<long long>(exporter.rowsWritten()),
                         static_cast<long long>(exporter.rowsTotal()));
        }
    }
    const qint64 elapsed = timer.elapsed();
    if (exporter.outcome() != ProfileDataExport::Outcome::Written) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(exporter.error()));
        return 1;
    }
    std::printf("export: %d profiles, %lld rows, %lld bytes in %lld ms, peak RSS %ld MB\n", int(profiles.size()),
                static_cast<long long>(exporter.rowsWritten()), static_cast<long long>(QFileInfo(target).size()),
                static_cast<long long>(elapsed), peakMegabytes());
    return 0;
}

// The baseline for the export: one thread, plain SQLite, every table read
// once from end to end in row order; each row's line goes to a spill file
// of its profile, and the spill files are then copied into the target in
// the profiles' order. The same bytes as the export of every profile.
int runOnePass(const QString& dataFile, const QString& target)
{
    const QStringList profiles = profilesOf(dataFile);
    QTemporaryDir spillFolder(QFileInfo(target).absolutePath() + QStringLiteral("/spill-XXXXXX"));
    sqlite3* connection = nullptr;
    if (profiles.isEmpty() || !spillFolder.isValid() ||
        sqlite3_open_v2(dataFile.toUtf8().constData(), &connection, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(dataFile));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    QHash<QByteArray, int> positionOf;
    std::vector<std::unique_ptr<QFile>> spills;
    std::vector<QByteArray> pending(std::size_t(profiles.size()));
    for (int i = 0; i < profiles.size(); ++i) {
        positionOf.insert(profiles.at(i).toUtf8(), i);
        spills.push_back(std::make_unique<QFile>(spillFolder.filePath(QString::number(i))));
        spills.back()->open(QIODevice::WriteOnly);
    }
    qint64 rows = 0;
    sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr);
    for (const ProfileDataColumns::Table& table : ProfileDataColumns::tables) {
        QByteArray sql = "SELECT ";
        for (int i = 0; i < table.columnCount; ++i)
            sql += QByteArray(table.columns[i]) + ", ";
        sql += QByteArray(table.profileColumn) + " FROM " + table.name + " ORDER BY id";
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(connection, sql.constData(), int(sql.size()), &statement, nullptr);
        const QByteArray start = ProfileDataExport::statementStart(table);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const QByteArray profile(static_cast<const char*>(sqlite3_column_blob(statement, table.columnCount)),
                                     sqlite3_column_bytes(statement, table.columnCount));
            const int position = positionOf.value(profile, -1);
            if (position < 0)
                continue;
            QByteArray& text = pending[std::size_t(position)];
            ProfileDataExport::appendStatementLine(text, start, statement, table.columnCount);
            ++rows;
            if (text.size() >= kSpillBytes) {
                spills[std::size_t(position)]->write(text);
                text.clear();
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(connection);
    QFile out(target);
    out.open(QIODevice::WriteOnly);
    out.write(QByteArray("BEGIN TRANSACTION;") + ProfileDataExport::lineEnd);
    for (std::size_t i = 0; i < spills.size(); ++i) {
        spills[i]->write(pending[i]);
        spills[i]->close();
        spills[i]->open(QIODevice::ReadOnly);
        while (!spills[i]->atEnd())
            out.write(spills[i]->read(kSpillBytes));
        spills[i]->remove();
    }
    out.write(QByteArray("COMMIT;") + ProfileDataExport::lineEnd);
    out.close();
    std::printf("one pass: %d profiles, %lld rows, %lld bytes in %lld ms, peak RSS %ld MB\n", int(profiles.size()),
                static_cast<long long>(rows), static_cast<long long>(QFileInfo(target).size()),
                static_cast<long long>(timer.elapsed()), peakMegabytes());
    return 0;
}

int runImport(const QString& source, const QString& dataFile)
{
    if (QFileInfo::exists(dataFile)) {
        std::fprintf(stderr, "%s exists: the import goes into a new data file\n", qPrintable(dataFile));
        return 1;
    }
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
                static_cast<long long>(import.bytesRead()), static_cast<long long>(elapsed), peakMegabytes());
    SqlDb::resetInstance();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QStringList modes{QStringLiteral("export"), QStringLiteral("import"), QStringLiteral("one-pass")};
    if (arguments.size() != 4 || !modes.contains(arguments.at(1))) {
        std::fprintf(stderr,
                     "usage: %s export <data file> <file.pd> | import <file.pd> <new data file> | one-pass <data file> "
                     "<file.pd>\n",
                     argv[0]);
        return 2;
    }
    // The options go to a throw-away home.
    TemporaryHome home;
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.store.debug=false"));
    const int status = arguments.at(1) == QLatin1String("export")     ? runExport(arguments.at(2), arguments.at(3))
                       : arguments.at(1) == QLatin1String("one-pass") ? runOnePass(arguments.at(2), arguments.at(3))
                                                                      : runImport(arguments.at(2), arguments.at(3));
    ProgramOptions::destroyInstance();
    return status;
}
