// The built program started as a child process in a temporary home: first
// start, window settings, the single running instance (hand-over, forced new
// instance, recovery after a crash, socket privacy), data files that cannot
// be used, an older data file brought up to date, and the end on a signal.

#include "tests/startup/ProgramHome.h"
#include "tests/support/FileTrouble.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TemporaryHome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace programhome;

class TestStartupProgram : public QObject
{
    Q_OBJECT

private slots:
    void firstStartCreatesFilesAndEndsCleanly();
    void windowGeometryRestored_data();
    void windowGeometryRestored();
    void laterLaunchHandsOverItsCommandLine_data();
    void laterLaunchHandsOverItsCommandLine();
    void forcedNewInstanceOpensItsOwnWindow();
    void killedInstanceDoesNotBlockTheNext();
    void messageSocketIsPrivateToTheUser();
    void unopenableDataFileEndsWithStatusOne_data();
    void unopenableDataFileEndsWithStatusOne();
    void damageFoundWhileReadingIsNamedOnce();
    void folderInPlaceOfTheDataFileIsNamed();
    void troubledDataFileSaysWhatIsWrong_data();
    void troubledDataFileSaysWhatIsWrong();
    void readOnlyDataFileIsRefusedAndKeepsItsMode();
    void olderDataFileShowsWhatTheStartWaitsFor();
    void signalToEndClosesLikeTheUser_data();
    void signalToEndClosesLikeTheUser();
    void signalDuringCheckRunKeepsEveryReportedResult();
    void signalEndsWhenTheOptionsCannotBeSaved();
    void signalWhileTheDataFileIsHeldLosesNoShownResult_data();
    void signalWhileTheDataFileIsHeldLosesNoShownResult();
};

void TestStartupProgram::firstStartCreatesFilesAndEndsCleanly()
{
    TemporaryHome home;
    Program program(home, 1500);
    program.start();
    QVERIFY(program.finish());
    const QString errors = program.errors();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(errors.contains(QLatin1String(mainWindowLine)), qPrintable(errors));
    for (const char* warning : exitWarnings)
        QVERIFY2(!errors.contains(QLatin1String(warning)), qPrintable(errors));

    const QString data = home.path() + QStringLiteral("/.local/share/Quorvane/data.db");
    const QString options = home.path() + QStringLiteral("/.config/Quorvane/settings.db");
    QVERIFY(QFileInfo::exists(data));
    QVERIFY(QFileInfo::exists(options));
    QCOMPARE(QFileInfo(data).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QCOMPARE(QFileInfo(options).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QCOMPARE(countRows(data, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name IN "
                                            "('projects','keywords','engines','groups','note','category','proxy')")),
             7);
    QCOMPARE(countRows(options, QStringLiteral("SELECT COUNT(*) FROM settings")), 82);
    QCOMPARE(countRows(options, QStringLiteral("SELECT COUNT(*) FROM settings WHERE key='configuration/resultDepth' "
                                               "AND value=100")),
             1);
    // A clean end folds the write-ahead log into data.db and removes it.
    QVERIFY(!hasLogFiles(data));
    // The window settings are private like every other file of the program.
    QCOMPARE(unixMode(settingsPath(home)), 0600);

    // The window settings of a first start: 800 x 600, centred 50 pixels
    // above the middle of the offscreen screen (800 x 800); the window's
    // frame, too, stays on that screen, so the width gives it room.
    QSettings settings(settingsPath(home), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("mainwindow"));
    QVERIFY(fitsOffscreenWidth(settings.value(QStringLiteral("size")).toSize()));
    QCOMPARE(settings.value(QStringLiteral("pos")).toPoint(), QPoint(0, 50));
    QCOMPARE(settings.value(QStringLiteral("maximized")).toBool(), false);
    QCOMPARE(settings.value(QStringLiteral("keywordsgroup")).toBool(), false);
    QVERIFY(!settings.value(QStringLiteral("splitter")).toByteArray().isEmpty());
}

void TestStartupProgram::windowGeometryRestored_data()
{
    QTest::addColumn<QPoint>("storedPos");
    QTest::addColumn<QSize>("storedSize");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QPoint>("expectedPos");
    QTest::addColumn<QSize>("expectedSize");

    QTest::newRow("kept") << QPoint(40, 30) << QSize(640, 480) << false << QPoint(40, 30) << QSize(640, 480);
    // (0, 0) reads as "no position": the window is centred again.
    QTest::newRow("origin centred") << QPoint(0, 0) << QSize(640, 480) << false << QPoint(80, 110) << QSize(640, 480);
    QTest::newRow("maximised") << QPoint(40, 30) << QSize(640, 480) << true << QPoint() << QSize();
}

void TestStartupProgram::windowGeometryRestored()
{
    QFETCH(QPoint, storedPos);
    QFETCH(QSize, storedSize);
    QFETCH(bool, maximized);
    QFETCH(QPoint, expectedPos);
    QFETCH(QSize, expectedSize);

    TemporaryHome home;
    QDir().mkpath(home.path() + QStringLiteral("/.config/Quorvane"));
    {
        QSettings settings(settingsPath(home), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("mainwindow"));
        settings.setValue(QStringLiteral("pos"), storedPos);
        settings.setValue(QStringLiteral("size"), storedSize);
        settings.setValue(QStringLiteral("maximized"), maximized);
        settings.setValue(QStringLiteral("keywordsgroup"), true);
    }
    Program program(home, 1500);
    program.start();
    QVERIFY(program.finish());
    QCOMPARE(program.exitCode(), 0);

    // What the window had at its close is what it was given at its start.
    QSettings settings(settingsPath(home), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("mainwindow"));
    QCOMPARE(settings.value(QStringLiteral("maximized")).toBool(), maximized);
    QCOMPARE(settings.value(QStringLiteral("keywordsgroup")).toBool(), true);
    if (!maximized) {
        QCOMPARE(settings.value(QStringLiteral("pos")).toPoint(), expectedPos);
        QCOMPARE(settings.value(QStringLiteral("size")).toSize(), expectedSize);
    }
}

void TestStartupProgram::laterLaunchHandsOverItsCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("received");

    QTest::newRow("plain") << QStringList() << QStringLiteral("command line of a later launch: []");
    QTest::newRow("two arguments") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                   << QStringLiteral("command line of a later launch: [a] [b]");
    // Accepted words never reach the message; other letter case is an ordinary argument.
    QTest::newRow("accepted words") << QStringList{QStringLiteral("-nosplash"), QStringLiteral("-forceCheckUpdates"),
                                                   QStringLiteral("-NOSPLASH")}
                                    << QStringLiteral("command line of a later launch: [-NOSPLASH]");
}

void TestStartupProgram::laterLaunchHandsOverItsCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, received);

    TemporaryHome home;
    // The running instance stays until the test ends it, however long the
    // later launch takes to start.
    Program first(home, 600000);
    first.start();
    QVERIFY(waitForServer(home, first));
    const FileState optionsBefore = FileState::of(optionsPath(home));
    QVERIFY(!optionsBefore.bytes.isEmpty());

    // The hand-over ends the later launch long before its own quit timer,
    // which only a window of its own would have started.
    Program second(home, 600000);
    second.start(arguments);
    QVERIFY(second.finish());
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(!second.errors().contains(QLatin1String(windowShownLine)), qPrintable(second.errors()));
    // The launch that handed over wrote nothing.
    QVERIFY(FileState::of(optionsPath(home)) == optionsBefore);

    QVERIFY2(first.waitForLine(received), qPrintable(first.errors()));
    ::kill(pid_t(first.pid()), SIGTERM);
    QVERIFY(first.finish());
    QCOMPARE(first.exitCode(), 0);
    const QString errors = first.errors();
    QVERIFY2(errors.contains(received), qPrintable(errors));
    QVERIFY2(errors.contains(QLatin1String("bringing the window to the front")), qPrintable(errors));
}

void TestStartupProgram::forcedNewInstanceOpensItsOwnWindow()
{
    TemporaryHome home;
    Program first(home, 4000);
    first.start();
    QVERIFY(waitForServer(home, first));

    Program second(home, 1500);
    second.start({QStringLiteral("-forcenewinstance"), QStringLiteral("a")});
    QVERIFY(second.finish());
    QCOMPARE(second.exitCode(), 0);
    const QString errors = second.errors();
    QVERIFY2(errors.contains(QLatin1String(mainWindowLine)), qPrintable(errors));
    // Its own extra arguments go to its own window.
    QVERIFY2(errors.contains(QLatin1String("command line of a later launch: [a]")), qPrintable(errors));

    QVERIFY(first.finish());
    QVERIFY2(!first.errors().contains(QLatin1String("command line of a later launch")), qPrintable(first.errors()));
}

void TestStartupProgram::killedInstanceDoesNotBlockTheNext()
{
    TemporaryHome home;
    Program first(home, 600000);
    first.start();
    QVERIFY(waitForServer(home, first));
    ::kill(pid_t(first.pid()), SIGKILL);
    QVERIFY(first.finish());
    // The crashed instance left its socket file behind.
    QVERIFY(QFileInfo::exists(socketPath(home)));

    Program next(home, 600000);
    next.start({QStringLiteral("x")});
    QVERIFY2(waitForServer(home, next), qPrintable(next.errors()));
    QVERIFY2(next.errors().contains(QLatin1String(windowShownLine)), qPrintable(next.errors()));
    // And the launch after it finds the new instance.
    Program third(home, 600000);
    third.start();
    QVERIFY(third.finish());
    QCOMPARE(third.exitCode(), 0);
    QVERIFY2(!third.errors().contains(QLatin1String(windowShownLine)), qPrintable(third.errors()));

    QVERIFY2(next.waitForLine(QStringLiteral("command line of a later launch: []")), qPrintable(next.errors()));
    QVERIFY(next.isRunning());
    ::kill(pid_t(next.pid()), SIGTERM);
    QVERIFY(next.finish());
    QCOMPARE(next.exitCode(), 0);
}

void TestStartupProgram::messageSocketIsPrivateToTheUser()
{
    TemporaryHome home;
    Program first(home, 4000);
    first.start();
    QVERIFY(waitForServer(home, first));
    const QFileInfo socket(socketPath(home));
    QCOMPARE(socket.ownerId(), ::getuid());
    // Neither the socket nor its folder lets another user in.
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(socket.permissions() & others, QFile::Permissions());
    QCOMPARE(QFileInfo(socket.absolutePath()).permissions() & others, QFile::Permissions());
    QVERIFY(first.finish());
    QCOMPARE(first.exitCode(), 0);
    // A normal end removes the socket.
    QVERIFY(!QFileInfo::exists(socketPath(home)));
}

void TestStartupProgram::unopenableDataFileEndsWithStatusOne_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("not an SQLite file") << "foreign";
    // Its header passes the first read; every statement after it fails.
    QTest::newRow("SQLite file cut to 50 bytes") << "cut";
    // A data file of years of results that lost its second half.
    QTest::newRow("data file cut to half") << "half";
}

void TestStartupProgram::unopenableDataFileEndsWithStatusOne()
{
    QFETCH(QString, kind);
    TemporaryHome home;
    QVERIFY(makeDataFolder(home));
    const QString data = dataPath(home);
    if (kind == QLatin1String("cut")) {
        rowsOf(data, {QStringLiteral("PRAGMA journal_mode=WAL"), QLatin1String(enginesTable)});
        QVERIFY(QFile::resize(data, 50));
    } else if (kind == QLatin1String("half")) {
        rowsOf(data, {QStringLiteral("PRAGMA journal_mode=WAL"), QLatin1String(projectsTable),
                      QLatin1String(keywordsTable), QLatin1String(enginesTable), historyRows(6000, "2024-01-01")});
        QVERIFY(QFile::resize(data, QFileInfo(data).size() / 2));
    } else {
        QFile file(data);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    const QByteArray before = FileState::of(data).bytes;

    Program program(home, 1500);
    program.start();
    QVERIFY(program.finish());
    const QString errors = program.errors();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(saysFileIsDamaged(errors, data), qPrintable(errors));
    QVERIFY2(!errors.contains(QLatin1String(mainWindowLine)), qPrintable(errors));
    // The file is left as it was, and nothing is made beside it.
    QCOMPARE(FileState::of(data).bytes, before);
    QVERIFY(!hasLogFiles(data));
}

// Damage that the first look at the file cannot see, met by the start-up
// load: one box that names the file and what to do, as for a damaged header,
// and not a summary of keywords never checked nor a warning per keyword.
void TestStartupProgram::damageFoundWhileReadingIsNamedOnce()
{
    TemporaryHome home;
    QVERIFY(makeDataFolder(home));
    const QString data = dataPath(home);
    QStringList statements{QLatin1String(projectsTable), QLatin1String(keywordsTable), QLatin1String(enginesTable)};
    statements << profileWithHistoryByKeyword(200, 150);
    rowsOf(data, statements);
    {
        // A start on the sound file gives it the program's layout and indexes.
        Program first(home, 500);
        first.start();
        QVERIFY(first.finish());
        QCOMPARE(first.exitCode(), 0);
    }
    if (!damageResultPages(data, 40))
        QSKIP("this SQLite cannot list the pages of a table (dbstat)");
    const QByteArray before = FileState::of(data).bytes;

    Program program(home, 1500);
    program.withoutLog();
    program.start();
    QVERIFY(program.finish());
    const QString errors = program.errors();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 1, qPrintable(errors));
    QVERIFY2(saysFileIsDamaged(errors, data), qPrintable(errors));
    // Nothing reaches the terminal before the quit timer lists the windows
    // (the headless platform's one complaint about size hints apart).
    QString terminal = errors;
    terminal.remove(QStringLiteral("This plugin does not support propagateSizeHints()\n"));
    QVERIFY2(terminal.startsWith(QLatin1String("quorvane: visible window ")), qPrintable(errors));
    QVERIFY2(!errors.contains(QLatin1String("malformed")), qPrintable(errors));
    // The file is left as it was, and nothing is left beside it.
    QCOMPARE(FileState::of(data).bytes, before);
    QVERIFY(!hasLogFiles(data));
}

// Not "This program needs SQLite support": the folder is named.
void TestStartupProgram::folderInPlaceOfTheDataFileIsNamed()
{
    TemporaryHome home;
    const QString data = dataPath(home);
    QVERIFY(QDir().mkpath(data + QStringLiteral("/kept")));

    Program program(home, 1500);
    program.start();
    QVERIFY(program.finish());
    const QString errors = program.errors();
    QVERIFY2(program.exitCode() == 1, qPrintable(errors));
    QVERIFY2(errors.contains(QLatin1String("quorvane: visible window QMessageBox \"Cannot open database\" [Cancel]\n")),
             qPrintable(errors));
    QVERIFY2(errors.contains(
                 QStringLiteral("quorvane: message box text \"The data file %1 is a folder, not a file.").arg(data)),
             qPrintable(errors));
    QVERIFY2(!errors.contains(QLatin1String("SQLite support")), qPrintable(errors));
    QVERIFY2(!errors.contains(QLatin1String(mainWindowLine)), qPrintable(errors));
    // The folder and what it holds stay.
    QVERIFY(QFileInfo(data + QStringLiteral("/kept")).isDir());
}

void TestStartupProgram::troubledDataFileSaysWhatIsWrong_data()
{
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("cause");
    // Holding it in its rollback-journal mode keeps every reader out.
    QTest::newRow("held by another program") << "locked"
                                             << "is in use by another program";
    QTest::newRow("disk full") << "full"
                               << "is full";
}

// Not "This program needs SQLite support": the user is told what is wrong,
// and the program ends (status 1) leaving the file as it was.
void TestStartupProgram::troubledDataFileSaysWhatIsWrong()
{
    QFETCH(QString, trouble);
    QFETCH(QString, cause);
    TemporaryHome home;
    QVERIFY(makeDataFolder(home));
    const QString data = dataPath(home);
    std::unique_ptr<SmallDisk> disk;
    if (trouble == QLatin1String("full")) {
        disk = std::make_unique<SmallDisk>(QFileInfo(data).path(), 1024);
        if (!disk->isMounted())
            QSKIP("no right to mount a small file system here");
    }
    rowsOf(data,
           {QLatin1String(projectsTable), QStringLiteral("INSERT INTO projects(pro_url) VALUES('widgets-shop.com')")});
    // Read before the lock is taken: closing a file of this process would
    // drop every lock it holds on that file.
    const QByteArray before = FileState::of(data).bytes;
    {
        FileTrouble fileTrouble(data, disk.get());
        QVERIFY(fileTrouble.isOn());

        Program program(home, 1500);
        program.start();
        QVERIFY(program.finish(40000));
        const QString errors = program.errors();
        QVERIFY2(program.exitCode() == 1, qPrintable(errors));
        QVERIFY2(
            errors.contains(QLatin1String("quorvane: visible window QMessageBox \"Cannot open database\" [Cancel]\n")),
            qPrintable(errors));
        QVERIFY2(errors.contains(cause), qPrintable(errors));
        QVERIFY2(!errors.contains(QLatin1String("SQLite support")), qPrintable(errors));
        QVERIFY2(!errors.contains(QLatin1String(mainWindowLine)), qPrintable(errors));
    }
    QCOMPARE(FileState::of(data).bytes, before);
}

void TestStartupProgram::readOnlyDataFileIsRefusedAndKeepsItsMode()
{
    TemporaryHome home;
    QVERIFY(makeDataFolder(home));
    const QString data = dataPath(home);
    rowsOf(data,
           {QLatin1String(projectsTable), QStringLiteral("INSERT INTO projects(pro_url) VALUES('widgets-shop.com')")});
    QVERIFY(QFile::setPermissions(data, QFileDevice::ReadOwner));
    const FileState before = FileState::of(data);

    Program program(home, 1500);
    program.start();
    QVERIFY(program.finish());
    const QString errors = program.errors();
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(errors.contains(QLatin1String("quorvane: visible window QMessageBox \"Cannot open database\"")),
             qPrintable(errors));
    QVERIFY2(!errors.contains(QLatin1String(mainWindowLine)), qPrintable(errors));
    // Not made writable behind the user's back, and not written.
    QCOMPARE(unixMode(data), 0400);
    QVERIFY(FileState::of(data) == before);
    QVERIFY(!hasLogFiles(data));
}

void TestStartupProgram::olderDataFileShowsWhatTheStartWaitsFor()
{
    // A file of an earlier version: a year of results without the indexes
    // this version reads them through.
    TemporaryHome home;
    QVERIFY(makeDataFolder(home));
    const QString data = dataPath(home);
    rowsOf(data, {QLatin1String(enginesTable),
                  QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 59999) "
                                 "INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_time, pro_url) "
                                 "SELECT 'keyword ' || (i % 200), 'Google', 'USA_English', i % 100, "
                                 "date('2024-01-01', '+' || (i / 200) || ' days') || ' 10:00:00', 'widgets-shop.com' "
                                 "FROM n")});
    QCOMPARE(countRows(data, QStringLiteral("SELECT count(*) FROM engines")), 60000);

    Program program(home, 1500);
    program.start();
    QVERIFY(program.finish(60000));
    QCOMPARE(program.exitCode(), 0);
    const QString errors = program.errors();
    // The splash told what the start waits for, before the window came.
    const qsizetype said =
        errors.indexOf(QLatin1String("quorvane: splash says \"Quorvane is updating the data file for faster loading."));
    const qsizetype shown = errors.indexOf(QLatin1String("quorvane: splash shown in "));
    const qsizetype window = errors.indexOf(QLatin1String("quorvane: main window shown in "));
    QVERIFY2(said >= 0 && shown >= 0 && shown < window, qPrintable(errors));
    QCOMPARE(countRows(data, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name IN "
                                            "('engines_newest_index', 'engines_profile_variant_index')")),
             2);
    QVERIFY(!hasLogFiles(data));
}

void TestStartupProgram::signalToEndClosesLikeTheUser_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestStartupProgram::signalToEndClosesLikeTheUser()
{
    QFETCH(int, signalNumber);
    TemporaryHome home;
    Program program(home, 600000);
    program.start();
    QVERIFY(waitForServer(home, program));
    QVERIFY(!QFileInfo::exists(settingsPath(home)));

    ::kill(pid_t(program.pid()), signalNumber);
    QVERIFY(program.finish());
    const QString errors = program.errors();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(errors.contains(QStringLiteral("quorvane: ending on signal %1").arg(signalNumber)), qPrintable(errors));
    for (const char* warning : exitWarnings)
        QVERIFY2(!errors.contains(QLatin1String(warning)), qPrintable(errors));
    // What a close saves: the window settings and the options; and the data
    // file is complete on its own.
    QSettings settings(settingsPath(home), QSettings::IniFormat);
    QVERIFY(fitsOffscreenWidth(settings.value(QStringLiteral("mainwindow/size")).toSize()));
    QCOMPARE(countRows(optionsPath(home), QStringLiteral("SELECT COUNT(*) FROM settings")), 82);
    QVERIFY(!hasLogFiles(dataPath(home)));
    QVERIFY(!QFileInfo::exists(socketPath(home)));
}

void TestStartupProgram::signalDuringCheckRunKeepsEveryReportedResult()
{
    // A profile of six keywords on Ask; the engine answers three of them at
    // once and keeps the others waiting, so the run is still going when the
    // signal comes.
    // The answered ones come first in the profile's order, so that they are
    // checked first however few threads the machine has.
    const QStringList answered{QStringLiteral("alpha widgets"), QStringLiteral("beta widgets"),
                               QStringLiteral("gamma widgets")};
    const QStringList waiting{QStringLiteral("omega widgets"), QStringLiteral("theta widgets"),
                              QStringLiteral("zeta widgets")};
    FixtureHttpServer engines;
    QVERIFY(engines.start());
    answerOnly(engines, answered);

    TemporaryHome home;
    QVERIFY(makeDataFolder(home));
    const QString data = dataPath(home);
    rowsOf(data, shopProfile(answered + waiting));
    // Competitor mode: the check threads read the data file through
    // connections of their own, which must be gone before the log can go.
    storeCheckAtStartOptions(home, {{QStringLiteral("isEnableCompetitorMode"), 1}});

    Program program(home, 60000, engines.port());
    program.start();
    // Each answered result shows in the data file while the program runs;
    // the other three checks are still waiting for the engine.
    QTRY_COMPARE_WITH_TIMEOUT(countRows(data, storedAnswers), answered.size(), 30000);
    // The waiting checks asked for their pages, as many at once as the
    // program runs checks (a check a core: two on a small machine).
    const qsizetype inFlight = std::min<qsizetype>(waiting.size(), QThread::idealThreadCount());
    QTRY_VERIFY_WITH_TIMEOUT(engines.requestsTo(QStringLiteral("www.ask.com")).size() == answered.size() + inFlight,
                             30000);

    ::kill(pid_t(program.pid()), SIGTERM);
    QVERIFY(program.finish(20000));
    const QString errors = program.errors();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(errors.contains(QLatin1String("quorvane: ending on signal")), qPrintable(errors));
    QVERIFY(!hasLogFiles(data));

    // data.db alone, as a backup copies it, holds every reported result.
    QTemporaryDir copyFolder;
    const QString copy = copyFolder.filePath(QStringLiteral("copy.db"));
    QVERIFY(QFile::copy(data, copy));
    QCOMPARE(countRows(copy, storedAnswers), answered.size());
    QCOMPARE(rowsOf(copy, {QStringLiteral("PRAGMA integrity_check")}).value(0).value(0).toString(),
             QStringLiteral("ok"));
}

// A logout while another program holds the options file: nobody is there
// to read a box, so the program logs that the options were not saved and
// ends, its data file whole.
void TestStartupProgram::signalEndsWhenTheOptionsCannotBeSaved()
{
    TemporaryHome home;
    storeOptions(home, {{QStringLiteral("checkForUpdatesOnStartup"), 0}});
    // No quit timer within the test's bounds: only the signal ends it.
    Program program(home, 600000);
    program.start();
    QVERIFY(waitForServer(home, program));
    FileTrouble lock(optionsPath(home), nullptr);
    QVERIFY(lock.isOn());

    QElapsedTimer ending;
    ending.start();
    ::kill(pid_t(program.pid()), SIGTERM);
    QVERIFY2(program.finish(90000), qPrintable(program.errors()));
    const qint64 endedAfterMs = ending.elapsed();
    lock.end();
    qInfo("ended %lld ms after the signal", endedAfterMs);
    // A logout kills it 10 s after asking: the options are tried once, not
    // once for the window and once more for the option set.
    QVERIFY2(endedAfterMs < 8000, qPrintable(QStringLiteral("%1 ms").arg(endedAfterMs)));
    const QString errors = program.errors();
    QCOMPARE(errors.count(QLatin1String("the options could not be saved")), 1);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(errors.contains(QStringLiteral("quorvane: ending on signal %1").arg(SIGTERM)), qPrintable(errors));
    QVERIFY2(errors.contains(QLatin1String("Options Not Saved")), qPrintable(errors));
    QVERIFY2(!errors.contains(QLatin1String("QMessageBox")), qPrintable(errors));
    const QString data = dataPath(home);
    QVERIFY(!hasLogFiles(data));
    QCOMPARE(rowsOf(data, {QStringLiteral("PRAGMA integrity_check")}).value(0).value(0).toString(),
             QStringLiteral("ok"));
}

void TestStartupProgram::signalWhileTheDataFileIsHeldLosesNoShownResult_data()
{
    // When the other program lets the file go, counted from the signal; -1:
    // not before the program has gone.
    QTest::addColumn<int>("releaseAfterMs");
    QTest::newRow("held past the end") << -1;
    QTest::newRow("let go 7 s after the signal") << 7000;
}

// A logout during a check run while another program holds the data file: the
// session asks the program to end and kills it 10 s later. It ends by itself
// within 8 s, and every result the window showed is in the data file after
// the next start, which says what it stored.
void TestStartupProgram::signalWhileTheDataFileIsHeldLosesNoShownResult()
{
    QFETCH(int, releaseAfterMs);
    QStringList answered;
    for (int i = 0; i < 40; ++i)
        answered << QStringLiteral("answered %1").arg(i, 2, 10, QLatin1Char('0'));
    const QStringList waiting{QStringLiteral("waiting 1"), QStringLiteral("waiting 2"), QStringLiteral("waiting 3")};
    FixtureHttpServer engines;
    QVERIFY(engines.start());
    answerOnly(engines, answered);

    TemporaryHome home;
    QVERIFY(makeDataFolder(home));
    const QString data = dataPath(home);
    rowsOf(data, shopProfile(answered + waiting));
    storeCheckAtStartOptions(home);
    const QString map = home.path() + QStringLiteral("/windows.map");

    Program program(home, 600000, engines.port());
    program.mapWindowsInto(map);
    program.start();
    // A few results reach the file before another program takes its lock.
    QTRY_VERIFY_WITH_TIMEOUT(countRows(data, storedAnswers) >= 3, 60000);
    auto lock = std::make_unique<FileTrouble>(data, nullptr);
    QVERIFY(lock->isOn());
    const int storedAtLock = countRows(data, storedAnswers);
    // The window shows every answered result while the others wait for the engine.
    QTRY_COMPARE_WITH_TIMEOUT(mappedText(map, QStringLiteral("progressBarKeyCheck")), QString::number(answered.size()),
                              60000);
    QCOMPARE(countRows(data, storedAnswers), storedAtLock);

    const pid_t pid = pid_t(program.pid());
    QVERIFY(pid > 0);
    QElapsedTimer ending;
    ending.start();
    ::kill(pid, SIGTERM);
    // Until the program has gone, or the time counted from the signal.
    const auto endsBefore = [&](qint64 ms) {
        if (program.isRunning())
            program.finish(int(std::max<qint64>(0, ms - ending.elapsed())));
        return !program.isRunning();
    };
    bool endedBySelf = endsBefore(releaseAfterMs >= 0 ? releaseAfterMs : 10000);
    qint64 endedAfterMs = ending.elapsed();
    if (releaseAfterMs >= 0) {
        lock.reset();
        if (!endedBySelf) {
            endedBySelf = endsBefore(10000);
            endedAfterMs = ending.elapsed();
        }
    }
    // The session's kill 10 s after its request.
    if (!endedBySelf) {
        ::kill(pid, SIGKILL);
        program.finish();
    }
    lock.reset();
    qInfo("ended %lld ms after the signal%s", endedAfterMs, endedBySelf ? "" : ", killed");
    const int storedAtEnd = countRows(data, storedAnswers);

    // The next start stores what the program could not, and says so.
    storeOptions(home, {{QStringLiteral("autoUpdateOnStartup"), 0}});
    const QString nextMap = home.path() + QStringLiteral("/next.map");
    Program next(home, 600000);
    next.mapWindowsInto(nextMap);
    next.start();
    QVERIFY2(waitForServer(home, next), qPrintable(next.errors()));
    QCOMPARE(countRows(data, storedAnswers), answered.size());
    QVERIFY(!QFileInfo::exists(data + QStringLiteral("-waiting")));
    if (storedAtEnd < answered.size()) {
        const QString told = QStringLiteral("The data file took the %1 result(s) kept when Quorvane last ended: every "
                                            "checked result is stored.")
                                 .arg(answered.size() - storedAtEnd);
        QTRY_COMPARE_WITH_TIMEOUT(mappedText(nextMap, QStringLiteral("labelKeyCheckProcess")), told, 30000);
    }
    ::kill(pid_t(next.pid()), SIGTERM);
    QVERIFY(next.finish());
    QCOMPARE(next.exitCode(), 0);

    QVERIFY2(endedBySelf, "still running 10 s after the signal");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(endedAfterMs < 8000, qPrintable(QStringLiteral("%1 ms").arg(endedAfterMs)));
    if (releaseAfterMs < 0)
        QVERIFY2(storedAtEnd < answered.size(), "the data file took the results while it was held");
}

QTEST_GUILESS_MAIN(TestStartupProgram)
#include "tst_startupprogram.moc"
