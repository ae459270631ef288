// A write-ahead log left beside the data file by an unexpected end, with
// real kills of the built program and real files. The file's own log is
// folded in, whatever the end interrupted: a check run, a checkpoint
// copying the log into the file, the start's own fold of an earlier log, a
// VACUUM. A log that belongs to another state of the file (a copy put back,
// another file's log, a diverged copy's log, an older log of the file) is
// refused, with both files left byte for byte as they were. A log that
// another program has open while the program starts is that program's to
// share, not one to refuse.

#include "tests/startup/ProgramHome.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/TemporaryHome.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

#include <signal.h>

using namespace programhome;

namespace {

const QString site = QStringLiteral("widgets-shop.com");
const QStringList answered{QStringLiteral("alpha widgets"), QStringLiteral("beta widgets"),
                           QStringLiteral("gamma widgets")};
const QStringList waiting{QStringLiteral("omega widgets"), QStringLiteral("theta widgets")};

// The days of the runs, each on the program's clock.
const char* const firstDay = "2026-03-02";
const char* const secondDay = "2026-03-03";
const char* const thirdDay = "2026-03-04";

QString foundOn(const char* day)
{
    return QStringLiteral("SELECT count(*) FROM engines WHERE pro_url='widgets-shop.com' AND nup_rank=1 AND "
                          "substr(nup_time, 1, 10)='%1'")
        .arg(QLatin1String(day));
}

QByteArray digestOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

QString logOf(const QString& data)
{
    return data + QStringLiteral("-wal");
}

bool copyReplacing(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

// "cp -p": the copy keeps the date of the file it copies, as a backup does.
bool copyKeepingDate(const QString& from, const QString& to)
{
    return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-p"), from, to}) == 0;
}

// A profile with a history of results, keywords to check and the options of
// a start that checks them all, written the way an earlier run leaves them.
void prepareHome(const TemporaryHome& home)
{
    QVERIFY(makeDataFolder(home));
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
    rowsOf(dataPath(home), statements);
    storeOptions(home, {{QStringLiteral("autoUpdateOnStartup"), 1},
                        {QStringLiteral("checkForUpdatesOnStartup"), 0},
                        {QStringLiteral("showPopupAfterProfilesAutoUpdated"), 0},
                        {QStringLiteral("resultDepth"), 10}});
}

void setUpdateOnStart(const TemporaryHome& home, bool update)
{
    storeOptions(home, {{QStringLiteral("autoUpdateOnStartup"), update ? 1 : 0}});
}

} // namespace

class TestLeftoverLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ownLogIsFoldedInAfterAKill_data();
    void ownLogIsFoldedInAfterAKill();
    void logOfAnotherStateIsRefused_data();
    void logOfAnotherStateIsRefused();
    void logAnotherProgramHasOpenIsShared();

private:
    // A start on day whose check run of every keyword ends, and the program
    // with it.
    void runToTheEnd(const TemporaryHome& home, const char* day);
    // A start on day, killed once the answered keywords are stored (the
    // others wait for the engine), leaving its log.
    void runAndKill(const TemporaryHome& home, const char* day);
    // The same, killed instead at the writes-th write into the data file:
    // inside the first checkpoint that copies the log into it.
    void runToTheEndKilledAtWrite(const TemporaryHome& home, const char* day, int writes);
    // A start that opens the file and does not check.
    void startKilledAtWrite(const TemporaryHome& home, int writes);
    // The program's store removes a keyword, killed halfway through the
    // VACUUM that ends the removal.
    void removeKilledInVacuum(const TemporaryHome& home);
    // The program's store removes a note of the profile and ends.
    void removeNote(const TemporaryHome& home, const QString& date);
    // The program's store adds a note of length characters to the profile
    // and is killed once it is stored.
    void addNoteAndKill(const TemporaryHome& home, const QString& date, int length);
    // A start without checks that folds the log in and ends normally.
    void expectAcceptedStart(const TemporaryHome& home);
    void expectRefusedStart(const TemporaryHome& home);
    Program* checkingProgram(const TemporaryHome& home, const char* day, bool answerAll, int quitAfterMs);

    FixtureHttpServer m_answersAll;
    FixtureHttpServer m_answersSome;
    std::unique_ptr<Program> m_program;
};

void TestLeftoverLog::initTestCase()
{
    QVERIFY(m_answersAll.start());
    m_answersAll.addRoute(FixtureRoute::at(QStringLiteral("www.ask.com"), QStringLiteral("/web")),
                          FixtureResponse::file(QStringLiteral("checking/ask_page0.html")));
    QVERIFY(m_answersSome.start());
    answerOnly(m_answersSome, answered);
}

Program* TestLeftoverLog::checkingProgram(const TemporaryHome& home, const char* day, bool answerAll, int quitAfterMs)
{
    FixtureHttpServer& engines = answerAll ? m_answersAll : m_answersSome;
    m_program = std::make_unique<Program>(home, quitAfterMs, engines.port());
    m_program->setEnvironmentValue(QStringLiteral("QUORVANE_CLOCK_START"),
                                   QLatin1String(day) + QStringLiteral("T10:00:00"));
    return m_program.get();
}

void TestLeftoverLog::runToTheEnd(const TemporaryHome& home, const char* day)
{
    setUpdateOnStart(home, true);
    Program* program = checkingProgram(home, day, true, 500);
    program->start();
    QVERIFY(program->finish(120000));
    QCOMPARE(program->exitCode(), 0);
    QCOMPARE(countRows(dataPath(home), foundOn(day)), answered.size() + waiting.size());
}

void TestLeftoverLog::runAndKill(const TemporaryHome& home, const char* day)
{
    setUpdateOnStart(home, true);
    Program* program = checkingProgram(home, day, false, 600000);
    program->start();
    QTRY_COMPARE_WITH_TIMEOUT(countRows(dataPath(home), foundOn(day)), answered.size(), 60000);
    ::kill(pid_t(program->pid()), SIGKILL);
    QVERIFY(program->finish(20000));
    QCOMPARE(program->exitStatus(), QProcess::CrashExit);
    QVERIFY(QFileInfo(logOf(dataPath(home))).size() > 0);
}

void TestLeftoverLog::runToTheEndKilledAtWrite(const TemporaryHome& home, const char* day, int writes)
{
    setUpdateOnStart(home, true);
    Program* program = checkingProgram(home, day, true, 600000);
    program->setEnvironmentValue(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUORVANE_KILL_SHIM));
    program->setEnvironmentValue(QStringLiteral("QUORVANE_TEST_KILL_FILE"),
                                 QFileInfo(dataPath(home)).canonicalFilePath());
    program->setEnvironmentValue(QStringLiteral("QUORVANE_TEST_KILL_AFTER_WRITES"), QString::number(writes));
    program->start();
    QVERIFY(program->finish(120000));
    QCOMPARE(program->exitStatus(), QProcess::CrashExit);
    QVERIFY(QFileInfo(logOf(dataPath(home))).size() > 0);
}

void TestLeftoverLog::startKilledAtWrite(const TemporaryHome& home, int writes)
{
    setUpdateOnStart(home, false);
    Program program(home, 600000);
    program.setEnvironmentValue(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUORVANE_KILL_SHIM));
    program.setEnvironmentValue(QStringLiteral("QUORVANE_TEST_KILL_FILE"),
                                QFileInfo(dataPath(home)).canonicalFilePath());
    program.setEnvironmentValue(QStringLiteral("QUORVANE_TEST_KILL_AFTER_WRITES"), QString::number(writes));
    program.start();
    QVERIFY(program.finish(120000));
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
}

void TestLeftoverLog::removeKilledInVacuum(const TemporaryHome& home)
{
    // The kill comes at a write halfway through the pages the VACUUM writes
    // into the log.
    const qint64 pages = QFileInfo(dataPath(home)).size() / 4096;
    QProcess worker;
    QProcessEnvironment environment = home.programEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUORVANE_KILL_SHIM));
    environment.insert(QStringLiteral("QUORVANE_TEST_KILL_FILE"),
                       QFileInfo(dataPath(home)).canonicalFilePath() + QStringLiteral("-wal"));
    environment.insert(QStringLiteral("QUORVANE_TEST_KILL_AFTER_WRITES"), QString::number(pages / 2));
    worker.setProcessEnvironment(environment);
    worker.start(QStringLiteral(QUORVANE_STORE_WORKER),
                 {QStringLiteral("remove-keyword"), site, QStringLiteral("history keyword 3")});
    QVERIFY(worker.waitForFinished(120000));
    QCOMPARE(worker.exitStatus(), QProcess::CrashExit);
    QVERIFY(worker.readAllStandardOutput().contains("removing"));
    QVERIFY(QFileInfo(logOf(dataPath(home))).size() > 0);
}

void TestLeftoverLog::removeNote(const TemporaryHome& home, const QString& date)
{
    QProcess worker;
    worker.setProcessEnvironment(home.programEnvironment());
    worker.start(QStringLiteral(QUORVANE_STORE_WORKER), {QStringLiteral("remove-note"), site, date});
    QVERIFY(worker.waitForFinished(120000));
    QCOMPARE(worker.exitStatus(), QProcess::NormalExit);
    QCOMPARE(worker.exitCode(), 0);
}

void TestLeftoverLog::addNoteAndKill(const TemporaryHome& home, const QString& date, int length)
{
    QProcess worker;
    worker.setProcessEnvironment(home.programEnvironment());
    worker.start(QStringLiteral(QUORVANE_STORE_WORKER),
                 {QStringLiteral("add-note"), site, date, QString::number(length)});
    QDeadlineTimer deadline(120000);
    while (!worker.readAllStandardOutput().contains("stored") && !deadline.hasExpired())
        QVERIFY(worker.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))));
    ::kill(pid_t(worker.processId()), SIGKILL);
    QVERIFY(worker.waitForFinished(20000));
    QVERIFY(QFileInfo(logOf(dataPath(home))).size() > 0);
}

void TestLeftoverLog::expectAcceptedStart(const TemporaryHome& home)
{
    setUpdateOnStart(home, false);
    Program program(home, 500);
    program.start();
    QVERIFY(program.finish(120000));
    const QString errors = program.errors();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, qPrintable(errors));
    QVERIFY2(errors.contains(QLatin1String(mainWindowLine)), qPrintable(errors));
    QVERIFY2(!errors.contains(QLatin1String("message box text")), qPrintable(errors));
    // data.db alone holds everything, and reads as whole.
    QVERIFY(!hasLogFiles(dataPath(home)));
    QCOMPARE(rowsOf(dataPath(home), {QStringLiteral("PRAGMA integrity_check")}).value(0).value(0).toString(),
             QStringLiteral("ok"));
}

void TestLeftoverLog::expectRefusedStart(const TemporaryHome& home)
{
    const QString data = dataPath(home);
    QVERIFY(QFileInfo(logOf(data)).size() > 0);
    const QByteArray dataBefore = digestOf(data);
    const QByteArray logBefore = digestOf(logOf(data));
    setUpdateOnStart(home, false);
    Program program(home, 3000);
    program.start();
    QVERIFY(program.finish(120000));
    const QString errors = program.errors();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    // One box, naming both files.
    QVERIFY2(errors.contains(
                 QStringLiteral("quorvane: message box text \"The data file %1 does not match the log data.db-wal "
                                "beside it.")
                     .arg(data)),
             qPrintable(errors));
    QCOMPARE(errors.count(QLatin1String("message box text")), 1);
    QVERIFY2(!errors.contains(QLatin1String(mainWindowLine)), qPrintable(errors));
    QCOMPARE(digestOf(data), dataBefore);
    QCOMPARE(digestOf(logOf(data)), logBefore);
}

void TestLeftoverLog::ownLogIsFoldedInAfterAKill_data()
{
    QTest::addColumn<QString>("interrupted");
    QTest::newRow("a check run") << QStringLiteral("run");
    QTest::newRow("a checkpoint") << QStringLiteral("checkpoint");
    QTest::newRow("the start's own fold") << QStringLiteral("fold");
    QTest::newRow("the start's own fold, killed twice") << QStringLiteral("fold twice");
    QTest::newRow("a VACUUM") << QStringLiteral("vacuum");
}

void TestLeftoverLog::ownLogIsFoldedInAfterAKill()
{
    QFETCH(QString, interrupted);
    TemporaryHome home;
    prepareHome(home);
    const QString data = dataPath(home);
    const int historyRowCount = countRows(data, QStringLiteral("SELECT count(*) FROM engines"));
    int expectedRows = historyRowCount + answered.size() + waiting.size();
    // A run of the program's before, so that the file has lived with it.
    runToTheEnd(home, firstDay);
    if (interrupted == QLatin1String("run")) {
        runAndKill(home, secondDay);
        expectedRows += answered.size();
    } else if (interrupted == QLatin1String("checkpoint")) {
        // The first write into the file is the checkpoint at the run's end.
        runToTheEndKilledAtWrite(home, secondDay, 3);
        expectedRows += answered.size() + waiting.size();
    } else if (interrupted.startsWith(QLatin1String("fold"))) {
        runAndKill(home, secondDay);
        expectedRows += answered.size();
        startKilledAtWrite(home, 2);
        if (interrupted.endsWith(QLatin1String("twice")))
            startKilledAtWrite(home, 1);
    } else {
        // Read before the kill: a connection of the test's own, the last to
        // close, would fold the log in itself.
        rowsOf(data, {historyRows(40000, "2025-01-01")});
        expectedRows = countRows(data, QStringLiteral("SELECT count(*) FROM engines WHERE keyword_id<>'history "
                                                      "keyword 3'"));
        removeKilledInVacuum(home);
    }
    expectAcceptedStart(home);
    QCOMPARE(countRows(data, QStringLiteral("SELECT count(*) FROM engines")), expectedRows);
    if (interrupted != QLatin1String("vacuum"))
        QVERIFY(countRows(data, foundOn(secondDay)) >= answered.size());
}

void TestLeftoverLog::logOfAnotherStateIsRefused_data()
{
    QTest::addColumn<QString>("how");
    // A backup made with "cp -p" before later runs, put back beside the log
    // of a run killed since.
    QTest::newRow("a backup put back") << QStringLiteral("backup");
    // A backup made with "cp -p"; a note is removed, the program closed, a
    // long note added and the program killed; the backup is put back.
    QTest::newRow("a backup put back beside a note's log") << QStringLiteral("backup, notes");
    // A first start on a new computer is killed; the user then copies their
    // own data file into its place.
    QTest::newRow("another file's log") << QStringLiteral("other file");
    // A copy of the data folder went its own way on a second computer; its
    // log is put beside the first computer's file.
    QTest::newRow("a diverged copy's log") << QStringLiteral("diverged");
    // The file's own log of an earlier kill, kept aside and put back after
    // later runs.
    QTest::newRow("the file's own older log") << QStringLiteral("older");
}

void TestLeftoverLog::logOfAnotherStateIsRefused()
{
    QFETCH(QString, how);
    TemporaryHome home;
    QTemporaryDir aside;
    const QString data = dataPath(home);
    if (how == QLatin1String("other file")) {
        // The user's file, made on their first computer.
        {
            TemporaryHome first;
            prepareHome(first);
            runToTheEnd(first, firstDay);
            QVERIFY(QFile::copy(dataPath(first), aside.filePath(QStringLiteral("data.db"))));
        }
        QVERIFY(makeDataFolder(home));
        storeOptions(home, {{QStringLiteral("checkForUpdatesOnStartup"), 0}});
        Program program(home, 600000);
        program.start();
        QVERIFY(program.waitForLine(QLatin1String(loadedLine)));
        ::kill(pid_t(program.pid()), SIGKILL);
        QVERIFY(program.finish(20000));
        QVERIFY(QFileInfo(logOf(data)).size() > 0);
        QVERIFY(copyReplacing(aside.filePath(QStringLiteral("data.db")), data));
        expectRefusedStart(home);
        return;
    }
    prepareHome(home);
    rowsOf(data, {QStringLiteral("INSERT INTO note(create_date, content, pro_url) VALUES ('2025-06-01', '%1', "
                                 "'widgets-shop.com'), ('2025-07-01', '%1', 'widgets-shop.com')")
                      .arg(QString(3000, QLatin1Char('o')))});
    runToTheEnd(home, firstDay);
    if (how == QLatin1String("backup, notes")) {
        QVERIFY(copyKeepingDate(data, aside.filePath(QStringLiteral("backup.db"))));
        removeNote(home, QStringLiteral("2025-06-01"));
        addNoteAndKill(home, QStringLiteral("2025-08-01"), 20000);
        QVERIFY(copyKeepingDate(aside.filePath(QStringLiteral("backup.db")), data));
    } else if (how == QLatin1String("backup")) {
        QVERIFY(copyKeepingDate(data, aside.filePath(QStringLiteral("backup.db"))));
        runToTheEnd(home, secondDay);
        runAndKill(home, thirdDay);
        QVERIFY(copyKeepingDate(aside.filePath(QStringLiteral("backup.db")), data));
    } else if (how == QLatin1String("diverged")) {
        // The folder as both computers had it.
        QDir().mkpath(aside.filePath(QStringLiteral("first")));
        const QString folder = QFileInfo(data).path();
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            QVERIFY(QFile::copy(folder + QLatin1Char('/') + name, aside.filePath(QStringLiteral("first/")) + name));
        // The second computer's run, killed.
        runAndKill(home, secondDay);
        QVERIFY(QFile::copy(logOf(data), aside.filePath(QStringLiteral("second.db-wal"))));
        // Back to the first computer, whose own run is killed too.
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            QVERIFY(QFile::remove(folder + QLatin1Char('/') + name));
        for (const QString& name : QDir(aside.filePath(QStringLiteral("first"))).entryList(QDir::Files))
            QVERIFY(QFile::copy(aside.filePath(QStringLiteral("first/")) + name, folder + QLatin1Char('/') + name));
        runAndKill(home, thirdDay);
        QFile::remove(data + QStringLiteral("-shm"));
        QVERIFY(copyReplacing(aside.filePath(QStringLiteral("second.db-wal")), logOf(data)));
    } else {
        runAndKill(home, secondDay);
        QVERIFY(QFile::copy(logOf(data), aside.filePath(QStringLiteral("older.db-wal"))));
        // The next start folds that log in; later runs go on.
        runToTheEnd(home, thirdDay);
        QVERIFY(!hasLogFiles(data));
        QVERIFY(QFile::copy(aside.filePath(QStringLiteral("older.db-wal")), logOf(data)));
    }
    expectRefusedStart(home);
}

void TestLeftoverLog::logAnotherProgramHasOpenIsShared()
{
    TemporaryHome home;
    prepareHome(home);
    runToTheEnd(home, firstDay);
    const QString data = dataPath(home);
    rowsOf(data, {QStringLiteral("UPDATE engines SET nup_rank=11 WHERE id IN (SELECT id FROM engines ORDER BY id "
                                 "LIMIT 20)")});
    const int firstRank = 11;
    // Another program (a browser of SQLite files, a backup tool) commits to
    // the file again and again while the program starts: its log is in use.
    QAtomicInt stop(0);
    QAtomicInt commits(0);
    std::unique_ptr<QThread> writer(QThread::create([&] {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other program"));
            db.setDatabaseName(data);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            if (db.open()) {
                QSqlQuery query(db);
                query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
                // It copies its log into the file as it goes, as SQLite does
                // by itself, only more often.
                query.exec(QStringLiteral("PRAGMA wal_autocheckpoint=10"));
                // About 24 commits a second, each changing 20 results together.
                while (!stop.loadRelaxed()) {
                    if (query.exec(QStringLiteral("UPDATE engines SET nup_rank=nup_rank+1 WHERE id IN (SELECT id "
                                                  "FROM engines ORDER BY id LIMIT 20)")))
                        commits.fetchAndAddRelaxed(1);
                    QThread::msleep(40);
                }
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other program"));
    }));
    writer->start();
    QTRY_VERIFY_WITH_TIMEOUT(commits.loadRelaxed() >= 3, 30000);
    QVERIFY(QFileInfo(logOf(data)).size() > 0);

    setUpdateOnStart(home, false);
    Program program(home, 500);
    program.start();
    QVERIFY(program.finish(120000));
    const QString errors = program.errors();
    stop.storeRelaxed(1);
    writer->wait();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, qPrintable(errors));
    QVERIFY2(errors.contains(QLatin1String(mainWindowLine)), qPrintable(errors));
    QVERIFY2(!errors.contains(QLatin1String("message box text")), qPrintable(errors));
    // Nor does the start speak of an unexpected end.
    QVERIFY2(!errors.contains(QLatin1String("unexpected end")), qPrintable(errors));
    // Every commit of the other program is in the file.
    QCOMPARE(countRows(data, QStringLiteral("SELECT min(nup_rank) - %1 FROM (SELECT nup_rank FROM engines ORDER BY "
                                            "id LIMIT 20)")
                                 .arg(firstRank)),
             commits.loadRelaxed());
    QCOMPARE(rowsOf(data, {QStringLiteral("PRAGMA integrity_check")}).value(0).value(0).toString(),
             QStringLiteral("ok"));
}

QTEST_GUILESS_MAIN(TestLeftoverLog)
#include "tst_leftoverlog.moc"
