// The built program started as a child process in a temporary home: first
// start, window settings, the single running instance (hand-over, forced new
// instance, recovery after a crash, socket privacy) and a data file that
// cannot be opened.

#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <memory>

#include <signal.h>
#include <unistd.h>

namespace {

// Warnings that mean an unclean end.
const char* const exitWarnings[] = {
    "QThread: Destroyed while thread is still running",
    "QSqlDatabasePrivate::removeDatabase",
    "still in use",
    "QObject::~QObject: Timers cannot be stopped from another thread",
    "check workers still running",
};

const char* const mainWindowLine = "quorvane: visible window MainWindow";

class Program
{
public:
    explicit Program(const TemporaryHome& home, int quitAfterMs)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QHash<QString, QString> homeVariables = home.environment();
        for (auto it = homeVariables.constBegin(); it != homeVariables.constEnd(); ++it)
            environment.insert(it.key(), it.value());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QUORVANE_QUIT_AFTER_MS"), QString::number(quitAfterMs));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvane.store.debug=false"));
        m_process.setProcessEnvironment(environment);
    }

    void start(const QStringList& arguments = {})
    {
        m_process.start(QStringLiteral(QUORVANE_EXECUTABLE), arguments);
        QVERIFY2(m_process.waitForStarted(5000), qPrintable(m_process.errorString()));
    }

    bool finish(int timeoutMs = 20000) { return m_process.waitForFinished(timeoutMs); }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    QString errors()
    {
        m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_errors;
    }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
    QString m_errors;
};

QString socketPath(const TemporaryHome& home)
{
    return home.path() + QStringLiteral("/runtime/Quorvane_3.5.0-uid") + QString::number(::getuid());
}

// The running instance listens once its socket exists; a short wait more
// lets it reach its event loop.
bool waitForServer(const TemporaryHome& home)
{
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(socketPath(home))) {
        if (timer.elapsed() > 10000)
            return false;
        QTest::qWait(50);
    }
    QTest::qWait(700);
    return true;
}

QString settingsPath(const TemporaryHome& home)
{
    return home.path() + QStringLiteral("/.config/Quorvane/Quorvane.conf");
}

int countRows(const QString& file, const QString& sql)
{
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                count = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
    return count;
}

} // namespace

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
    void unopenableDataFileEndsWithStatusOne();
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

    // The window settings of a first start: 800 x 600, centred 50 pixels
    // above the middle of the offscreen screen (800 x 800).
    QSettings settings(settingsPath(home), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("mainwindow"));
    QCOMPARE(settings.value(QStringLiteral("size")).toSize(), QSize(800, 600));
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
    Program first(home, 4000);
    first.start();
    QVERIFY(waitForServer(home));

    Program second(home, 5000);
    QElapsedTimer timer;
    timer.start();
    second.start(arguments);
    QVERIFY(second.finish());
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(timer.elapsed() < 4000, "the hand-over took until the second launch's own quit timer");
    QVERIFY2(!second.errors().contains(QLatin1String(mainWindowLine)), qPrintable(second.errors()));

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
    QVERIFY(waitForServer(home));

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
    Program first(home, 30000);
    first.start();
    QVERIFY(waitForServer(home));
    ::kill(pid_t(first.pid()), SIGKILL);
    QVERIFY(first.finish());
    // The crashed instance left its socket file behind.
    QVERIFY(QFileInfo::exists(socketPath(home)));

    Program next(home, 2500);
    next.start({QStringLiteral("x")});
    QVERIFY(waitForServer(home));
    // And the launch after it finds the new instance.
    Program third(home, 5000);
    third.start();
    QVERIFY(third.finish());
    QCOMPARE(third.exitCode(), 0);
    QVERIFY2(!third.errors().contains(QLatin1String(mainWindowLine)), qPrintable(third.errors()));

    QVERIFY(next.finish());
    QCOMPARE(next.exitCode(), 0);
    QVERIFY2(next.errors().contains(QLatin1String(mainWindowLine)), qPrintable(next.errors()));
    QVERIFY2(next.errors().contains(QLatin1String("command line of a later launch: []")), qPrintable(next.errors()));
}

void TestStartupProgram::messageSocketIsPrivateToTheUser()
{
    TemporaryHome home;
    Program first(home, 4000);
    first.start();
    QVERIFY(waitForServer(home));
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

void TestStartupProgram::unopenableDataFileEndsWithStatusOne()
{
    TemporaryHome home;
    const QString folder = home.path() + QStringLiteral("/.local/share/Quorvane");
    QVERIFY(QDir().mkpath(folder));
    QFile data(folder + QStringLiteral("/data.db"));
    QVERIFY(data.open(QIODevice::WriteOnly));
    data.write(QByteArray(4096, 'x'));
    data.close();

    Program program(home, 1500);
    program.start();
    QVERIFY(program.finish());
    const QString errors = program.errors();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    // One Cancel button, as the text asks, and no default.
    QVERIFY2(errors.contains(QLatin1String("quorvane: visible window QMessageBox \"Cannot open database\" [Cancel]\n")),
             qPrintable(errors));
    QVERIFY2(!errors.contains(QLatin1String(mainWindowLine)), qPrintable(errors));
    // The foreign file is left as it was.
    QCOMPARE(QFileInfo(data.fileName()).size(), 4096);
}

QTEST_GUILESS_MAIN(TestStartupProgram)
#include "tst_startupprogram.moc"
