// The built program started as a child process in a temporary home: first
// start, window settings, the single running instance (hand-over, forced new
// instance, recovery after a crash, socket privacy), data files that cannot
// be used, an older data file brought up to date, and the end on a signal.

#include "tests/support/FileTrouble.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TemporaryHome.h"

#include <QDeadlineTimer>
#include <QDir>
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
// The verbose start's line once the window is up; and once its start-up
// load has ended, with the event loop running.
const char* const windowShownLine = "quorvane: main window shown in ";
const char* const loadedLine = "quorvane: profiles loaded in ";

class Program
{
public:
    // proxyPort: when set, the program reaches the web through the loopback
    // fixture server, as a user's http_proxy would send it.
    explicit Program(const TemporaryHome& home, int quitAfterMs, quint16 proxyPort = 0)
    {
        QProcessEnvironment environment = home.programEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QUORVANE_QUIT_AFTER_MS"), QString::number(quitAfterMs));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvane.store.debug=false"));
        // The lines that time the start and tell how it ends.
        environment.insert(QStringLiteral("QUORVANE_VERBOSE"), QStringLiteral("1"));
        if (proxyPort != 0)
            environment.insert(QStringLiteral("http_proxy"), QStringLiteral("http://127.0.0.1:%1").arg(proxyPort));
        m_process.setProcessEnvironment(environment);
        // What the program says comes on stderr: waitForReadyRead() waits for it.
        m_process.setReadChannel(QProcess::StandardError);
    }

    // The run of a user who asked for no log: the terminal gets only the
    // list of windows the quit timer writes.
    void withoutLog()
    {
        QProcessEnvironment environment = m_process.processEnvironment();
        environment.remove(QStringLiteral("QUORVANE_VERBOSE"));
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        m_process.setProcessEnvironment(environment);
    }

    void start(const QStringList& arguments = {})
    {
        m_process.start(QStringLiteral(QUORVANE_EXECUTABLE), arguments);
        QVERIFY2(m_process.waitForStarted(5000), qPrintable(m_process.errorString()));
    }

    bool finish(int timeoutMs = 60000) { return m_process.waitForFinished(timeoutMs); }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    QString errors()
    {
        m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_errors;
    }
    // Waits until the program has written the text on stderr.
    bool waitForLine(const QString& text, int timeoutMs = 60000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!errors().contains(text)) {
            if (deadline.hasExpired() || m_process.state() != QProcess::Running ||
                !m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
                return errors().contains(text);
        }
        return true;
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

// The running instance listens once its socket exists and answers once its
// start-up load has ended in its event loop.
bool waitForServer(const TemporaryHome& home, Program& program)
{
    return program.waitForLine(QLatin1String(loadedLine)) && QFileInfo::exists(socketPath(home));
}

QString settingsPath(const TemporaryHome& home)
{
    return home.path() + QStringLiteral("/.config/Quorvane/Quorvane.conf");
}

QString dataPath(const TemporaryHome& home)
{
    return home.path() + QStringLiteral("/.local/share/Quorvane/data.db");
}

QString optionsPath(const TemporaryHome& home)
{
    return home.path() + QStringLiteral("/.config/Quorvane/settings.db");
}

// Runs statements on a connection of its own, closed again at once, so that
// the program's files are read (or prepared) the way another program would.
QList<QVariantList> rowsOf(const QString& file, const QStringList& statements)
{
    QList<QVariantList> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            for (const QString& sql : statements) {
                if (!query.exec(sql)) {
                    qWarning() << sql << query.lastError().text();
                    continue;
                }
                while (query.next()) {
                    QVariantList row;
                    for (int i = 0; i < query.record().count(); ++i)
                        row.append(query.value(i));
                    rows.append(row);
                }
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
    return rows;
}

int countRows(const QString& file, const QString& sql)
{
    const QList<QVariantList> rows = rowsOf(file, {sql});
    return rows.isEmpty() ? -1 : rows.first().value(0).toInt();
}

int unixMode(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// The modification time to the nanosecond, and the bytes.
struct FileState
{
    qint64 seconds = -1;
    qint64 nanoseconds = -1;
    QByteArray bytes;

    static FileState of(const QString& path)
    {
        FileState state;
        struct stat status = {};
        if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
            state.seconds = status.st_mtim.tv_sec;
            state.nanoseconds = status.st_mtim.tv_nsec;
        }
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            state.bytes = file.readAll();
        return state;
    }
    bool operator==(const FileState& other) const
    {
        return seconds == other.seconds && nanoseconds == other.nanoseconds && bytes == other.bytes;
    }
};

// A clean end leaves the data file alone: no write-ahead log, no log index.
bool hasLogFiles(const QString& data)
{
    return QFileInfo::exists(data + QStringLiteral("-wal")) || QFileInfo::exists(data + QStringLiteral("-shm"));
}

// The tables of the data file in their full layout, as an earlier run of the
// program leaves them; the program adds what is missing.
const char* const projectsTable =
    "CREATE TABLE projects(id INTEGER PRIMARY KEY AUTOINCREMENT, pro_url VARCHAR(100) NOT NULL, create_time "
    "VARCHAR(20), keyword_count INTEGER, groupname TEXT, color TEXT, engines TEXT, category TEXT, extra TEXT, sort_id "
    "INTEGER, compe TEXT)";
const char* const keywordsTable =
    "CREATE TABLE keywords(id INTEGER PRIMARY KEY AUTOINCREMENT, pro_id VARCHAR(100) NOT NULL, create_time "
    "VARCHAR(20), keyword_name VARCHAR(50) NOT NULL, groupname VARCHAR(50), extra TEXT, sort_id INTEGER)";
const char* const enginesTable =
    "CREATE TABLE engines(id INTEGER PRIMARY KEY AUTOINCREMENT, keyword_id VARCHAR(100) NOT NULL, engine_name "
    "VARCHAR(10), language VARCHAR(20), lup_rank INTEGER, lup_url VARCHAR(100), lup_time VARCHAR(20), nup_rank "
    "INTEGER, nup_url VARCHAR(100), nup_time VARCHAR(20) NOT NULL, pro_url VARCHAR(100), note TEXT, compe TEXT)";

// count results of widgets-shop.com a second apart from day on, for the
// keywords "history keyword 0" to "history keyword 199": years of history
// whose index entries spread over many pages.
QString historyRows(int count, const char* day)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) INSERT INTO "
                          "engines(keyword_id, engine_name, language, nup_rank, nup_url, nup_time, pro_url) SELECT "
                          "'history keyword ' || (i * 7 % 200), 'Ask', 'USA_English', 11 + i % 89, "
                          "'http://widgets-shop.com/page-' || i, datetime('%2 08:00:00', '+' || i || ' seconds'), "
                          "'widgets-shop.com' FROM n")
        .arg(count - 1)
        .arg(QLatin1String(day));
}

// keywords keywords of widgets-shop.com with days results each (rank 1 to 89),
// keyword after keyword: the rows of each keyword, its newest ones too, lie
// together in the result table's pages.
QStringList profileWithHistoryByKeyword(int keywords, int days)
{
    return {QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count, engines) VALUES "
                           "('widgets-shop.com', '2024-01-01(10:00:00)', %1, 'Ask_USA_English')")
                .arg(keywords),
            QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < %1) INSERT INTO "
                           "keywords(pro_id, create_time, keyword_name) SELECT 'widgets-shop.com', "
                           "'2024-01-01 10:00:00', 'history keyword ' || i FROM k")
                .arg(keywords - 1),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) INSERT INTO "
                           "engines(keyword_id, engine_name, language, lup_rank, nup_rank, nup_url, nup_time, "
                           "pro_url) SELECT 'history keyword ' || (i / %2), 'Ask', 'USA_English', 1 + i % 89, "
                           "1 + (i + 1) % 89, 'http://widgets-shop.com/page-' || i, date('2024-01-01', '+' || "
                           "(i % %2) || ' days') || ' 08:00:00', 'widgets-shop.com' FROM n")
                .arg(keywords * days - 1)
                .arg(days)};
}

// Writes garbage over count leaf pages of the result table, from the middle
// of the table on, as a failing disk or a stray write would leave them.
// False when the pages cannot be found (SQLite without its page statistics).
bool damageResultPages(const QString& file, int count)
{
    const QList<QVariantList> pageSize = rowsOf(file, {QStringLiteral("PRAGMA page_size")});
    const QList<QVariantList> leaves = rowsOf(
        file, {QStringLiteral("SELECT pageno FROM dbstat WHERE name='engines' AND pagetype='leaf' ORDER BY path")});
    if (pageSize.isEmpty() || leaves.size() < 2 * count)
        return false;
    const qint64 size = pageSize.first().value(0).toLongLong();
    QFile data(file);
    if (!data.open(QIODevice::ReadWrite))
        return false;
    const qsizetype first = leaves.size() / 2 - count / 2;
    for (qsizetype leaf = first; leaf < first + count; ++leaf) {
        if (!data.seek((leaves.at(leaf).value(0).toLongLong() - 1) * size) ||
            data.write(QByteArray(int(size), char(0xa5))) != size)
            return false;
    }
    return true;
}

// The engine answers the keywords of answered at once (rank 1 for the
// profile) and keeps every other request waiting.
void answerOnly(FixtureHttpServer& engines, const QStringList& answered)
{
    for (const QString& keyword : answered)
        engines.addRoute(FixtureRoute::at(QStringLiteral("www.ask.com"), QStringLiteral("/web"))
                             .withQueryItem(QStringLiteral("q"), keyword),
                         FixtureResponse::file(QStringLiteral("checking/ask_page0.html")));
    engines.setDefaultResponse(FixtureResponse::stall());
}

// The program's one box of a damaged data file, as its quit timer lists it:
// one Cancel button, as the text asks, and no default; the file named, for
// what is wrong with it.
bool saysFileIsDamaged(const QString& errors, const QString& data)
{
    return errors.contains(QLatin1String("quorvane: visible window QMessageBox \"Cannot open database\" [Cancel]\n")) &&
           errors.count(QLatin1String("quorvane: visible window QMessageBox ")) == 1 &&
           errors.contains(
               QStringLiteral(
                   "quorvane: message box text \"The data file %1 is damaged or is not a Quorvane data file.")
                   .arg(data));
}

bool makeDataFolder(const TemporaryHome& home)
{
    return QDir().mkpath(QFileInfo(dataPath(home)).path());
}

// Options stored before the start, as the Options dialog would leave them.
void storeOptions(const TemporaryHome& home, const QList<QPair<QString, QVariant>>& options)
{
    QDir().mkpath(QFileInfo(optionsPath(home)).path());
    QStringList statements{QStringLiteral("CREATE TABLE IF NOT EXISTS settings (key PRIMARY KEY ON CONFLICT "
                                          "REPLACE, value)")};
    for (const auto& [key, value] : options)
        statements << QStringLiteral("INSERT INTO settings VALUES ('configuration/%1', %2)").arg(key, value.toString());
    rowsOf(optionsPath(home), statements);
}

// The first start's window of 800 x 600 on the offscreen screen, 800 wide:
// as wide as the screen leaves beside the window's frame.
bool fitsOffscreenWidth(const QSize& size)
{
    return size.height() == 600 && size.width() <= 800 && size.width() >= 790;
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
    void unopenableDataFileEndsWithStatusOne_data();
    void unopenableDataFileEndsWithStatusOne();
    void damageFoundWhileReadingIsNamedOnce();
    void folderInPlaceOfTheDataFileIsNamed();
    void killDuringCheckRunLosesNothing_data();
    void killDuringCheckRunLosesNothing();
    void troubledDataFileSaysWhatIsWrong_data();
    void troubledDataFileSaysWhatIsWrong();
    void readOnlyDataFileIsRefusedAndKeepsItsMode();
    void olderDataFileShowsWhatTheStartWaitsFor();
    void signalToEndClosesLikeTheUser_data();
    void signalToEndClosesLikeTheUser();
    void signalDuringCheckRunKeepsEveryReportedResult();
    void signalEndsWhenTheOptionsCannotBeSaved();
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
    QVERIFY(waitForServer(home, next));
    QVERIFY2(next.errors().contains(QLatin1String(windowShownLine)), qPrintable(next.errors()));
    // And the launch after it finds the new instance.
    Program third(home, 600000);
    third.start();
    QVERIFY(third.finish());
    QCOMPARE(third.exitCode(), 0);
    QVERIFY2(!third.errors().contains(QLatin1String(windowShownLine)), qPrintable(third.errors()));

    QVERIFY2(next.waitForLine(QStringLiteral("command line of a later launch: []")), qPrintable(next.errors()));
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
    QStringList statements{QLatin1String(projectsTable), QLatin1String(keywordsTable), QLatin1String(enginesTable),
                           QStringLiteral("INSERT INTO projects(pro_url, create_time, engines) VALUES "
                                          "('widgets-shop.com', '2024-05-01(10:00:00)', 'Ask_USA_English')")};
    for (const QString& keyword : answered + waiting)
        statements << QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES "
                                     "('widgets-shop.com', '2024-05-01 10:00:00', '%1')")
                          .arg(keyword);
    rowsOf(data, statements);
    // Competitor mode: the check threads read the data file through
    // connections of their own, which must be gone before the log can go.
    storeOptions(home, {{QStringLiteral("autoUpdateOnStartup"), 1},
                        {QStringLiteral("checkForUpdatesOnStartup"), 0},
                        {QStringLiteral("showPopupAfterProfilesAutoUpdated"), 0},
                        {QStringLiteral("isEnableCompetitorMode"), 1},
                        {QStringLiteral("resultDepth"), 10}});

    Program program(home, 60000, engines.port());
    program.start();
    // Each answered result shows in the data file while the program runs;
    // the other three checks are still waiting for the engine.
    const QString storedAnswers = QStringLiteral("SELECT count(*) FROM engines WHERE pro_url='widgets-shop.com' AND "
                                                 "engine_name='Ask' AND nup_rank=1");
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

    ::kill(pid_t(program.pid()), SIGTERM);
    QVERIFY2(program.finish(90000), qPrintable(program.errors()));
    lock.end();
    const QString errors = program.errors();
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

void TestStartupProgram::killDuringCheckRunLosesNothing_data()
{
    QTest::addColumn<bool>("copyPutBack");
    // The file and the log the kill left, as they are: every result the run
    // stored is there after the next start.
    QTest::newRow("started again") << false;
    // The user puts back a backup copy of data.db made before an earlier
    // run, while the log of the killed run still lies beside it.
    QTest::newRow("copy put back beside the log") << true;
}

void TestStartupProgram::killDuringCheckRunLosesNothing()
{
    QFETCH(bool, copyPutBack);
    // As signalDuringCheckRunKeepsEveryReportedResult, with years of history.
    const QStringList answered{QStringLiteral("alpha widgets"), QStringLiteral("beta widgets"),
                               QStringLiteral("gamma widgets")};
    const QStringList waiting{QStringLiteral("omega widgets"), QStringLiteral("theta widgets")};
    FixtureHttpServer engines;
    QVERIFY(engines.start());
    answerOnly(engines, answered);

    TemporaryHome home;
    QVERIFY(makeDataFolder(home));
    const QString data = dataPath(home);
    QStringList statements{QStringLiteral("PRAGMA journal_mode=WAL"),
                           QLatin1String(projectsTable),
                           QLatin1String(keywordsTable),
                           QLatin1String(enginesTable),
                           QStringLiteral("INSERT INTO projects(pro_url, create_time, engines) VALUES "
                                          "('widgets-shop.com', '2024-05-01(10:00:00)', 'Ask_USA_English')"),
                           historyRows(6000, "2024-01-01")};
    for (const QString& keyword : answered + waiting)
        statements << QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES "
                                     "('widgets-shop.com', '2024-05-01 10:00:00', '%1')")
                          .arg(keyword);
    rowsOf(data, statements);
    QTemporaryDir backups;
    const QString backup = backups.filePath(QStringLiteral("data.db"));
    QVERIFY(QFile::copy(data, backup));
    // Results of runs after the backup, in the file.
    rowsOf(data, {historyRows(3000, "2024-03-01")});
    storeOptions(home, {{QStringLiteral("autoUpdateOnStartup"), 1},
                        {QStringLiteral("checkForUpdatesOnStartup"), 0},
                        {QStringLiteral("showPopupAfterProfilesAutoUpdated"), 0},
                        {QStringLiteral("resultDepth"), 10}});

    const QString storedAnswers = QStringLiteral("SELECT count(*) FROM engines WHERE pro_url='widgets-shop.com' AND "
                                                 "engine_name='Ask' AND nup_rank=1");
    {
        Program program(home, 60000, engines.port());
        program.start();
        QTRY_COMPARE_WITH_TIMEOUT(countRows(data, storedAnswers), answered.size(), 30000);
        ::kill(pid_t(program.pid()), SIGKILL);
        QVERIFY(program.finish(20000));
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    }
    QVERIFY(QFileInfo(data + QStringLiteral("-wal")).size() > 0);
    storeOptions(home, {{QStringLiteral("autoUpdateOnStartup"), 0}});
    if (copyPutBack) {
        QVERIFY(QFile::remove(data));
        QVERIFY(QFile::copy(backup, data));
    }
    const QByteArray dataBefore = FileState::of(data).bytes;
    const QByteArray logBefore = FileState::of(data + QStringLiteral("-wal")).bytes;

    Program program(home, 3000);
    program.start();
    QVERIFY(program.finish(60000));
    const QString errors = program.errors();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    if (copyPutBack) {
        QCOMPARE(program.exitCode(), 1);
        QVERIFY2(errors.contains(QStringLiteral("quorvane: message box text \"The data file %1 does not match the "
                                                "log data.db-wal beside it.")
                                     .arg(data)),
                 qPrintable(errors));
        QVERIFY2(!errors.contains(QLatin1String(mainWindowLine)), qPrintable(errors));
        // The splash that told of the check does not hide the box.
        QVERIFY2(!errors.contains(QLatin1String("quorvane: visible window LoadingSplash")), qPrintable(errors));
        // Both as the user left them.
        QCOMPARE(FileState::of(data).bytes, dataBefore);
        QCOMPARE(FileState::of(data + QStringLiteral("-wal")).bytes, logBefore);
        return;
    }
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(errors.contains(QLatin1String(mainWindowLine)), qPrintable(errors));
    // data.db alone, as a backup copies it, holds every stored result.
    QVERIFY(!hasLogFiles(data));
    QTemporaryDir copyFolder;
    const QString copy = copyFolder.filePath(QStringLiteral("copy.db"));
    QVERIFY(QFile::copy(data, copy));
    QCOMPARE(countRows(copy, storedAnswers), answered.size());
    QCOMPARE(countRows(copy, QStringLiteral("SELECT count(*) FROM engines")), 9000 + answered.size());
    QCOMPARE(rowsOf(copy, {QStringLiteral("PRAGMA integrity_check")}).value(0).value(0).toString(),
             QStringLiteral("ok"));
}

QTEST_GUILESS_MAIN(TestStartupProgram)
#include "tst_startupprogram.moc"
