// A write-ahead log left beside the data file by an unexpected end, with
// real kills of the built program and real files. The file's own log is
// folded in, whatever the end interrupted (a check run at any moment, a
// checkpoint copying the log into the file, the start's own fold of an
// earlier log, a VACUUM), whatever another SQLite program copied of it,
// whatever start the user made while the folder was read-only, and
// wherever the folder went since; so is the log of a file and log of the
// previous version. A log that belongs to another state of the file (a
// copy put back, another file's log, a synced copy's log, an older log of
// the file, a log cut short) is refused, with both files left byte for byte
// as they were. A log that another program has open while the program
// starts is that program's to share, not one to refuse, unless it belongs
// to another state of the file.

#include "core/model/EngineItem.h"
#include "core/session/KeptResultsFile.h"
#include "tests/journeys/JourneyProgram.h"
#include "tests/journeys/X11Session.h"
#include "tests/startup/ProgramHome.h"
#include "tests/startup/ProgramUser.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/ShellReader.h"
#include "tests/support/TemporaryHome.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <memory>

#include <signal.h>

using namespace programhome;

namespace {

const QString site = QStringLiteral("widgets-shop.com");
const QStringList answered{QStringLiteral("alpha widgets"), QStringLiteral("beta widgets"),
                           QStringLiteral("gamma widgets")};
const QStringList waiting{QStringLiteral("omega widgets"), QStringLiteral("theta widgets"),
                          QStringLiteral("sigma widgets")};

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

// The digest of every file in folder, by name.
QMap<QString, QByteArray> digestsIn(const QDir& folder)
{
    QMap<QString, QByteArray> digests;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        digests.insert(name, digestOf(folder.filePath(name)));
    return digests;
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

// "cp": a file that exists keeps its inode and takes the copy's bytes.
bool copyInPlace(const QString& from, const QString& to)
{
    return QProcess::execute(QStringLiteral("cp"), {from, to}) == 0;
}

// The sqlite3 shell run on file with the statements given, as another
// program (a backup script) would.
bool runShell(const QString& file, const QString& statements)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-cmd"), QStringLiteral(".timeout 5000"), file, statements});
    return shell.waitForFinished(60000) && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
}

// The rows SQLite finds in the data file and the log beside it as they lie:
// read from a copy of the two, so that the reading folds nothing in here.
int committedRows(const QString& data, const QString& sql)
{
    QTemporaryDir copy;
    const QString copied = copy.filePath(QStringLiteral("data.db"));
    if (!QFile::copy(data, copied))
        return -1;
    QFile::copy(data + QStringLiteral("-wal"), copied + QStringLiteral("-wal"));
    return countRows(copied, sql);
}

// Where the frame that ends the log's last transaction begins: frames of
// the log's run (its salts) follow its header, the last of a transaction
// giving the database's size.
qint64 lastCommitFrameOffset(const QByteArray& log)
{
    constexpr qint64 headerBytes = 32;
    constexpr qint64 frameBytes = 24 + 4096;
    qint64 last = -1;
    for (qint64 frame = headerBytes; frame + frameBytes <= log.size(); frame += frameBytes) {
        if (log.mid(frame + 8, 8) != log.mid(16, 8))
            break;
        if (qFromBigEndian<quint32>(log.constData() + frame + 4) != 0)
            last = frame;
    }
    return last;
}

// Runs a command of the system; its output, empty when it failed.
QString commandOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// A disk image attached as the next free loop device; its name.
QString attachLoop(const QString& image)
{
    return commandOutput(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), image});
}

// The data folder moved (or copied) to a folder on another file system; a
// link leads from its old place to the new one.
bool moveFolder(const QString& data, const QString& to, bool copy)
{
    const QString folder = QFileInfo(data).path();
    const QString moved = to + QStringLiteral("/Quorvane");
    const bool done = copy ? QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), folder, moved}) == 0 &&
                                 QDir(folder).removeRecursively()
                           : QProcess::execute(QStringLiteral("mv"), {folder, moved}) == 0;
    return done && QFile::link(moved, folder);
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

// The marks a file of the version before them holds: an application id of
// 0 and a number of its own in the user version.
void markAsPreviousVersion(const QString& data)
{
    QVERIFY(runShell(data, QStringLiteral("PRAGMA application_id=0; PRAGMA user_version=1111")));
}

// What the program says once a write of its went into the data file itself
// with a new mark, and the log was emptied.
const char* const markInFileLine = "the data file itself carries the session's new mark";

void setUpdateOnStart(const TemporaryHome& home, bool update)
{
    storeOptions(home, {{QStringLiteral("autoUpdateOnStartup"), update ? 1 : 0}});
}

// What the program says when the mark of its next write cannot go into the
// data file for a reader, and the writes wait for it.
const char* const markWaitsLine = "the data file's new mark waits in its log";
const char* const resultsKeptLine = "check results are kept until the data file can take them";

// The rows of the result table and the file's own verdict on itself.
struct FileRows
{
    int results = -1;
    QString integrity;
    bool operator==(const FileRows& other) const { return results == other.results && integrity == other.integrity; }
};

// Of the file alone, read from a copy: a log beside it is not read through,
// nor folded in when the reading ends.
FileRows rowsAndIntegrityOf(const QString& file)
{
    QTemporaryDir copy;
    const QString copied = copy.filePath(QStringLiteral("alone.db"));
    if (!QFile::copy(file, copied))
        return {};
    return {countRows(copied, QStringLiteral("SELECT count(*) FROM engines")),
            rowsOf(copied, {QStringLiteral("PRAGMA integrity_check")}).value(0).value(0).toString()};
}

// A profile of many keywords to check, each once a run.
void prepareManyKeywordsHome(const TemporaryHome& home, int keywords)
{
    QVERIFY(makeDataFolder(home));
    QStringList names;
    for (int i = 0; i < keywords; ++i)
        names.append(QStringLiteral("many widgets %1").arg(i));
    rowsOf(dataPath(home), QStringList{QStringLiteral("PRAGMA journal_mode=WAL")} + shopProfile(names) +
                               QStringList{historyRows(3000, "2024-01-01")});
    storeCheckAtStartOptions(home);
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
    void logThatCannotBeFoldedIsNamedAndKept();
    void logAnotherProgramHasOpenIsShared();
    void everyCommittedResultSurvivesKillsAtRandomMoments();
    void ownLogIsFoldedOnTheDiskMountedAgainAsAnotherDevice();
    void backupPutBackAfterAReaderHeldTheSessionsMark_data();
    void backupPutBackAfterAReaderHeldTheSessionsMark();
    void refusalOpensThePutBackBackupWithItsLogSetAside();
    void foldThatDamagesTheFileIsToldAsAFold();
    void resultsWaitForAReaderThroughARun_data();
    void resultsWaitForAReaderThroughARun();

private:
    // The sqlite3 shell runs statements on the file and is killed, leaving
    // its log.
    void leaveShellLog(const QString& data, const QString& statements);
    // A start on day whose check run of every keyword ends, and the program
    // with it.
    void runToTheEnd(const TemporaryHome& home, const char* day);
    // A start on day, killed once the answered keywords are stored and then
    // inLog of the waiting ones, one at a time (the last waiting keyword
    // waits for the engine), leaving its log. The run's first write goes
    // into the data file itself; the results after it stay in the log.
    // Before those, another program runs a checkpoint of the mode given
    // (none when empty). m_killedRunResults: the results stored.
    void runAndKill(const TemporaryHome& home, const char* day, int inLog = 1,
                    const QString& outsideCheckpoint = QString());
    // Answers the more-th waiting keyword and waits until its result is stored.
    void answerWaiting(const QString& data, const char* day, int more);
    // The same, killed instead at the writes-th write into the data file:
    // inside the first checkpoint that copies the log into it.
    void runToTheEndKilledAtWrite(const TemporaryHome& home, const char* day, int writes);
    // A start on day whose check run of every keyword is killed at the
    // writes-th write into the log, or ends when it writes less.
    void runKilledAtLogWrite(const TemporaryHome& home, const char* day, int writes);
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
    // A start while the data folder (and the data file, fileToo) is
    // read-only for the program: it says so in one box and ends, leaving the
    // folder as it was; the user then makes both writable again.
    void expectReadOnlyStart(const TemporaryHome& home, bool fileToo);
    // The program of the row runs as m_user when one is set.
    void runAsRowUser(const TemporaryHome& home, Program& program);
    // A start without checks that ends by itself, quitAfterMs after its
    // window would show, with exitCode; errors: what it said.
    void startWithoutChecks(const TemporaryHome& home, int quitAfterMs, int exitCode, QString& errors);
    // inUse: another program has the log open.
    void expectRefusedStart(const TemporaryHome& home, bool inUse = false);
    // A start that says so in one box, whose first sentence (with the data
    // file for %1) is given, and ends, leaving the file and its log byte for
    // byte as they were.
    void expectBothKept(const TemporaryHome& home, const QString& firstSentence);
    Program* checkingProgram(const TemporaryHome& home, const char* day, bool answerAll, int quitAfterMs);

    FixtureHttpServer m_answersAll;
    FixtureHttpServer m_answersSome;
    std::unique_ptr<Program> m_program;
    int m_killedRunResults = 0;
    const ProgramUser* m_user = nullptr;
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
    // The waits between the checks come to a tenth: what the runs write is
    // the same, only sooner.
    m_program->setEnvironmentValue(QStringLiteral("QUORVANE_WAIT_SCALE"), QStringLiteral("0.1"));
    runAsRowUser(home, *m_program);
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

void TestLeftoverLog::runAndKill(const TemporaryHome& home, const char* day, int inLog,
                                 const QString& outsideCheckpoint)
{
    setUpdateOnStart(home, true);
    Program* program = checkingProgram(home, day, false, 600000);
    program->start();
    const QString data = dataPath(home);
    QTRY_COMPARE_WITH_TIMEOUT(committedRows(data, foundOn(day)), answered.size(), 60000);
    QVERIFY(program->waitForLine(QLatin1String(markInFileLine)));
    int more = 0;
    if (!outsideCheckpoint.isEmpty()) {
        QVERIFY(runShell(data, QStringLiteral("PRAGMA wal_checkpoint(%1)").arg(outsideCheckpoint)));
        // A truncating checkpoint starts another log: the program's next
        // write after it goes into the data file as well.
        if (outsideCheckpoint == QLatin1String("TRUNCATE")) {
            const int marks = int(program->errors().count(QLatin1String(markInFileLine)));
            answerWaiting(data, day, ++more);
            QTRY_VERIFY_WITH_TIMEOUT(program->errors().count(QLatin1String(markInFileLine)) > marks, 60000);
        }
    }
    for (int result = 0; result < inLog; ++result)
        answerWaiting(data, day, ++more);
    QVERIFY(more < waiting.size());
    m_killedRunResults = int(answered.size()) + more;
    ::kill(pid_t(program->pid()), SIGKILL);
    QVERIFY(program->finish(20000));
    QCOMPARE(program->exitStatus(), QProcess::CrashExit);
    QVERIFY(QFileInfo(logOf(data)).size() > 0);
}

void TestLeftoverLog::answerWaiting(const QString& data, const char* day, int more)
{
    const FixtureRoute route = FixtureRoute::at(QStringLiteral("www.ask.com"), QStringLiteral("/web"))
                                   .withQueryItem(QStringLiteral("q"), waiting.at(more - 1));
    QTRY_VERIFY_WITH_TIMEOUT(
        (m_answersSome.answerStalled(route, FixtureResponse::file(QStringLiteral("checking/ask_page0.html"))),
         committedRows(data, foundOn(day)) == answered.size() + more),
        60000);
}

void TestLeftoverLog::leaveShellLog(const QString& data, const QString& statements)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {data});
    QVERIFY(shell.waitForStarted());
    shell.write(
        (QStringLiteral("PRAGMA journal_mode=WAL;\n") + statements + QStringLiteral("\nSELECT 'written';\n")).toUtf8());
    QDeadlineTimer deadline(60000);
    QByteArray said;
    while (!said.contains("written") && !deadline.hasExpired()) {
        QVERIFY(shell.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))));
        said += shell.readAllStandardOutput();
    }
    ::kill(pid_t(shell.processId()), SIGKILL);
    QVERIFY(shell.waitForFinished(20000));
    QVERIFY(QFileInfo(logOf(data)).size() > 0);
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

void TestLeftoverLog::runKilledAtLogWrite(const TemporaryHome& home, const char* day, int writes)
{
    setUpdateOnStart(home, true);
    Program* program = checkingProgram(home, day, true, 500);
    program->setEnvironmentValue(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUORVANE_KILL_SHIM));
    program->setEnvironmentValue(QStringLiteral("QUORVANE_TEST_KILL_FILE"),
                                 QFileInfo(dataPath(home)).canonicalFilePath() + QStringLiteral("-wal"));
    program->setEnvironmentValue(QStringLiteral("QUORVANE_TEST_KILL_AFTER_WRITES"), QString::number(writes));
    program->start();
    QVERIFY(program->finish(120000));
    QVERIFY(program->exitStatus() == QProcess::CrashExit || program->exitCode() == 0);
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

void TestLeftoverLog::runAsRowUser(const TemporaryHome& home, Program& program)
{
    if (!m_user)
        return;
    QVERIFY(m_user->handOver(home.path()));
    m_user->apply(program);
}

void TestLeftoverLog::expectReadOnlyStart(const TemporaryHome& home, bool fileToo)
{
    const QString data = dataPath(home);
    const QDir folder = QFileInfo(data).dir();
    const QFileDevice::Permissions readOnlyFolder = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    QVERIFY(QFile::setPermissions(folder.path(), readOnlyFolder));
    const int fileMode = fileToo ? 0400 : 0600;
    QVERIFY(QFile::setPermissions(data,
                                  fileToo ? QFileDevice::ReadOwner : QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QMap<QString, QByteArray> before = digestsIn(folder);
    QString errors;
    startWithoutChecks(home, 3000, 1, errors);
    if (QTest::currentTestFailed())
        return;
    const QString told =
        fileToo ? QStringLiteral("The data file %1 is read-only.").arg(data)
                : QStringLiteral("The folder %1 that holds the data file is read-only.").arg(folder.path());
    QVERIFY2(errors.contains(QStringLiteral("quorvane: message box text \"") + told), qPrintable(errors));
    QCOMPARE(errors.count(QLatin1String("message box text")), 1);
    QVERIFY2(!errors.contains(QLatin1String(mainWindowLine)), qPrintable(errors));
    QCOMPARE(digestsIn(folder), before);
    QCOMPARE(unixMode(folder.path()), 0500);
    QCOMPARE(unixMode(data), fileMode);
    QVERIFY(QFile::setPermissions(folder.path(), readOnlyFolder | QFileDevice::WriteOwner));
    QVERIFY(QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

void TestLeftoverLog::startWithoutChecks(const TemporaryHome& home, int quitAfterMs, int exitCode, QString& errors)
{
    setUpdateOnStart(home, false);
    Program program(home, quitAfterMs);
    runAsRowUser(home, program);
    program.start();
    QVERIFY(program.finish(120000));
    errors = program.errors();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == exitCode, qPrintable(errors));
}

void TestLeftoverLog::expectAcceptedStart(const TemporaryHome& home)
{
    QString errors;
    startWithoutChecks(home, 500, 0, errors);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(errors.contains(QLatin1String(mainWindowLine)), qPrintable(errors));
    QVERIFY2(!errors.contains(QLatin1String("message box text")), qPrintable(errors));
    // data.db alone holds everything, and reads as whole.
    QVERIFY(!hasLogFiles(dataPath(home)));
    QCOMPARE(rowsOf(dataPath(home), {QStringLiteral("PRAGMA integrity_check")}).value(0).value(0).toString(),
             QStringLiteral("ok"));
}

void TestLeftoverLog::expectRefusedStart(const TemporaryHome& home, bool inUse)
{
    expectBothKept(home, inUse ? QStringLiteral("Another program has the data file %1 open with the log "
                                                "data.db-wal beside it, and that log was written to another state")
                               : QStringLiteral("The data file %1 does not match the log data.db-wal beside it."));
}

void TestLeftoverLog::expectBothKept(const TemporaryHome& home, const QString& firstSentence)
{
    const QString data = dataPath(home);
    QVERIFY(QFileInfo(logOf(data)).size() > 0);
    const QByteArray dataBefore = digestOf(data);
    const QByteArray logBefore = digestOf(logOf(data));
    QString errors;
    startWithoutChecks(home, 3000, 1, errors);
    if (QTest::currentTestFailed())
        return;
    // One box, naming both files, that tells to keep all three aside, never
    // to move or remove the log, and calls neither file damaged.
    QVERIFY2(errors.contains(QStringLiteral("quorvane: message box text \"") + firstSentence.arg(data)),
             qPrintable(errors));
    QVERIFY2(errors.contains(QLatin1String("copy all three files, data.db, data.db-wal and data.db-shm, together to a "
                                           "safe place")),
             qPrintable(errors));
    for (const char* never : {"away", "remove", "damaged"})
        QVERIFY2(!errors.contains(QLatin1String(never)), qPrintable(errors));
    QCOMPARE(errors.count(QLatin1String("message box text")), 1);
    QVERIFY2(!errors.contains(QLatin1String(mainWindowLine)), qPrintable(errors));
    // Nor does the program's log say that it folded the log in.
    QVERIFY2(!errors.contains(QLatin1String("was folded")), qPrintable(errors));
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
    // Another SQLite program copies the log into the file while a run goes
    // on (a backup script's checkpoint), and the run is killed afterwards.
    QTest::newRow("another program's passive checkpoint") << QStringLiteral("outside PASSIVE");
    QTest::newRow("another program's truncating checkpoint") << QStringLiteral("outside TRUNCATE");
    // After the kill the data folder goes to another file system.
    QTest::newRow("the folder moved to another file system") << QStringLiteral("mv");
    QTest::newRow("the folder copied to another file system") << QStringLiteral("cp -a");
    // A file and a crash's log of the version before the marks.
    QTest::newRow("a file and log of the previous version") << QStringLiteral("previous version");
    // The user (not root: root ignores file modes) starts the program while
    // the data folder and file are read-only, makes them writable again, and
    // a run is killed; or the read-only start comes between the kill and
    // the next start.
    QTest::newRow("a start in a read-only folder before the run") << QStringLiteral("read-only, run");
    QTest::newRow("a start in a read-only folder after the kill") << QStringLiteral("run, read-only");
    // Only the folder is read-only: SQLite could still write the file and
    // the log, but make no log of its own beside them.
    QTest::newRow("a start in a read-only folder of a writable file after the kill")
        << QStringLiteral("run, read-only folder");
}

void TestLeftoverLog::ownLogIsFoldedInAfterAKill()
{
    QFETCH(QString, interrupted);
    TemporaryHome home;
    const ProgramUser user(home.path());
    const bool readOnlyStart = interrupted.contains(QLatin1String("read-only"));
    if (readOnlyStart && !user.whyNot().isEmpty())
        QSKIP(qPrintable(user.whyNot()));
    m_user = readOnlyStart ? &user : nullptr;
    const auto everyRowAsItself = qScopeGuard([this] { m_user = nullptr; });
    prepareHome(home);
    const QString data = dataPath(home);
    const int historyRowCount = countRows(data, QStringLiteral("SELECT count(*) FROM engines"));
    int expectedRows = historyRowCount + answered.size() + waiting.size();
    // A run of the program's before, so that the file has lived with it.
    runToTheEnd(home, firstDay);
    if (interrupted == QLatin1String("run")) {
        runAndKill(home, secondDay);
        expectedRows += m_killedRunResults;
    } else if (interrupted == QLatin1String("checkpoint")) {
        // The first write into the file is the checkpoint that brings the
        // run's first result into it.
        runToTheEndKilledAtWrite(home, secondDay, 3);
        expectedRows = committedRows(data, QStringLiteral("SELECT count(*) FROM engines"));
        QVERIFY(committedRows(data, foundOn(secondDay)) >= 1);
    } else if (interrupted.startsWith(QLatin1String("outside"))) {
        runAndKill(home, secondDay, 1, interrupted.mid(8));
        expectedRows += m_killedRunResults;
    } else if (interrupted == QLatin1String("mv") || interrupted == QLatin1String("cp -a")) {
        runAndKill(home, secondDay);
        expectedRows += m_killedRunResults;
        QTemporaryDir otherFileSystem(QStringLiteral("/dev/shm/quorvane-XXXXXX"));
        QVERIFY(otherFileSystem.isValid());
        QVERIFY(moveFolder(data, otherFileSystem.path(), interrupted == QLatin1String("cp -a")));
        expectAcceptedStart(home);
        QCOMPARE(countRows(data, QStringLiteral("SELECT count(*) FROM engines")), expectedRows);
        QVERIFY(QFile::remove(QFileInfo(data).path()));
        return;
    } else if (readOnlyStart) {
        const bool fileToo = !interrupted.endsWith(QLatin1String("folder"));
        if (interrupted.startsWith(QLatin1String("read-only")))
            expectReadOnlyStart(home, fileToo);
        runAndKill(home, secondDay);
        expectedRows += m_killedRunResults;
        QCOMPARE(QFileInfo(logOf(data)).ownerId(), user.id());
        if (!interrupted.startsWith(QLatin1String("read-only")))
            expectReadOnlyStart(home, fileToo);
        // Everything SQLite reads from the file and its log is kept.
        QCOMPARE(committedRows(data, QStringLiteral("SELECT count(*) FROM engines")), expectedRows);
    } else if (interrupted == QLatin1String("previous version")) {
        markAsPreviousVersion(data);
        leaveShellLog(data, QStringLiteral("PRAGMA user_version=2222; INSERT INTO engines(keyword_id, engine_name, "
                                           "language, nup_rank, nup_url, nup_time, pro_url) VALUES ('alpha "
                                           "widgets', 'Ask', 'USA_English', 1, 'http://widgets-shop.com/', "
                                           "'2026-03-03 10:00:00', 'widgets-shop.com');"));
        expectedRows += 1;
    } else if (interrupted.startsWith(QLatin1String("fold"))) {
        runAndKill(home, secondDay);
        expectedRows += m_killedRunResults;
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
    if (interrupted != QLatin1String("vacuum") && interrupted != QLatin1String("previous version") &&
        interrupted != QLatin1String("checkpoint"))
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
    // The same backup made and put back with "rsync -a".
    QTest::newRow("a backup put back by rsync") << QStringLiteral("backup, rsync");
    // A first session on a new computer, killed after storing a note; the
    // user then copies their own data file into its place.
    QTest::newRow("another file's log") << QStringLiteral("other file");
    // The file's own log of an earlier kill, kept aside and put back after
    // later runs.
    QTest::newRow("the file's own older log") << QStringLiteral("older");
    // A backup copied back with "cp" into the file itself (its inode stays)
    // after a clean close, beside the log of a run killed since.
    QTest::newRow("a backup copied into the file") << QStringLiteral("backup, same file");
    // Two computers share a synced folder: A runs and closes; B starts from
    // a copy of it, runs and is killed; A runs again and closes; the sync
    // brings B's log and its index (or the log alone) into A's folder.
    QTest::newRow("the synced second computer's log and index") << QStringLiteral("synced");
    QTest::newRow("the synced second computer's log") << QStringLiteral("synced, log alone");
    // A copy of the log kept aside after a kill, cut shorter than what
    // another program's checkpoint copied into the file since.
    QTest::newRow("the log cut shorter than a checkpoint copied") << QStringLiteral("cut short");
    // A backup copied back over the crashed file while a sqlite3 shell has
    // it open with its log.
    QTest::newRow("a backup put back under an open shell") << QStringLiteral("shell");
    // A backup taken of the closed file, put back beside the log of a run
    // killed since: the run's log began at a mark the file took at the run's
    // first write, which the backup lacks. Nothing tells this backup from
    // one over which another program wrote with the marks left as they were.
    QTest::newRow("a backup of the file as it still was") << QStringLiteral("unchanged backup");
    // A backup; another SQLite program then changes the closed file and
    // leaves its marks as they are; a run is killed and the backup put back.
    QTest::newRow("another program's inserts after the backup") << QStringLiteral("outside insert");
    QTest::newRow("another program's DELETE and VACUUM after the backup") << QStringLiteral("outside vacuum");
    // Every state of a file of the previous version has the same marks. A
    // backup of one, after which the previous version went on writing, put
    // back beside the log of this version's first run, killed.
    QTest::newRow("a previous-version backup after the first run's kill") << QStringLiteral("previous, backup");
    // The log of another previous-version file's first run of this version,
    // brought beside the user's own previous-version file by a synced folder.
    QTest::newRow("another previous-version file's first log") << QStringLiteral("previous, other file");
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
        // The new file took its layout and a mark of its own before any log
        // of the session could begin.
        QVERIFY(QFileInfo(logOf(data)).size() == 0);
        QVERIFY(countRows(data, QStringLiteral("PRAGMA user_version")) < 0);
        addNoteAndKill(home, QStringLiteral("2026-01-05"), 2000);
        QVERIFY(copyReplacing(aside.filePath(QStringLiteral("data.db")), data));
        expectRefusedStart(home);
        return;
    }
    if (how.startsWith(QLatin1String("previous"))) {
        prepareHome(home);
        markAsPreviousVersion(data);
        if (how == QLatin1String("previous, backup")) {
            QVERIFY(copyKeepingDate(data, aside.filePath(QStringLiteral("backup.db"))));
            // The previous version stores more results.
            QVERIFY(runShell(data, historyRows(2000, "2024-09-01")));
            runAndKill(home, firstDay);
            QVERIFY(copyKeepingDate(aside.filePath(QStringLiteral("backup.db")), data));
        } else {
            TemporaryHome other;
            prepareHome(other);
            markAsPreviousVersion(dataPath(other));
            // The user's own file holds a longer history.
            QVERIFY(runShell(data, historyRows(2500, "2024-09-01")));
            runAndKill(other, firstDay);
            for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
                QVERIFY(copyReplacing(dataPath(other) + suffix, data + suffix));
        }
        expectRefusedStart(home);
        return;
    }
    prepareHome(home);
    runToTheEnd(home, firstDay);
    // Two long notes, once the program has made their table.
    rowsOf(data, {QStringLiteral("INSERT INTO note(create_date, content, pro_url) VALUES ('2025-06-01', '%1', "
                                 "'widgets-shop.com'), ('2025-07-01', '%1', 'widgets-shop.com')")
                      .arg(QString(3000, QLatin1Char('o')))});
    QCOMPARE(countRows(data, QStringLiteral("SELECT count(*) FROM note")), 2);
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
    } else if (how == QLatin1String("unchanged backup")) {
        QVERIFY(copyKeepingDate(data, aside.filePath(QStringLiteral("backup.db"))));
        runAndKill(home, secondDay);
        QVERIFY(copyKeepingDate(aside.filePath(QStringLiteral("backup.db")), data));
    } else if (how.startsWith(QLatin1String("outside"))) {
        QVERIFY(copyKeepingDate(data, aside.filePath(QStringLiteral("backup.db"))));
        QVERIFY(runShell(data, how == QLatin1String("outside insert")
                                   ? historyRows(3000, "2025-09-01")
                                   : QStringLiteral("DELETE FROM engines WHERE keyword_id IN ('history keyword 3', "
                                                    "'history keyword 4'); VACUUM;")));
        runAndKill(home, secondDay);
        QVERIFY(copyKeepingDate(aside.filePath(QStringLiteral("backup.db")), data));
    } else if (how == QLatin1String("backup, rsync")) {
        if (QStandardPaths::findExecutable(QStringLiteral("rsync")).isEmpty())
            QSKIP("rsync is not installed");
        const QString backup = aside.filePath(QStringLiteral("backup.db"));
        QCOMPARE(QProcess::execute(QStringLiteral("rsync"), {QStringLiteral("-a"), data, backup}), 0);
        runToTheEnd(home, secondDay);
        runAndKill(home, thirdDay);
        QCOMPARE(QProcess::execute(QStringLiteral("rsync"), {QStringLiteral("-a"), backup, data}), 0);
    } else if (how == QLatin1String("backup, same file")) {
        QVERIFY(copyKeepingDate(data, aside.filePath(QStringLiteral("backup.db"))));
        runToTheEnd(home, secondDay);
        runAndKill(home, thirdDay);
        QVERIFY(copyInPlace(aside.filePath(QStringLiteral("backup.db")), data));
    } else if (how.startsWith(QLatin1String("synced"))) {
        const QString folder = QFileInfo(data).path();
        QVERIFY(QProcess::execute(QStringLiteral("cp"),
                                  {QStringLiteral("-a"), folder, aside.filePath(QStringLiteral("first"))}) == 0);
        // B's run, killed; its log and index go aside.
        runAndKill(home, secondDay);
        const QString second = aside.filePath(QStringLiteral("second"));
        QVERIFY(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), folder, second}) == 0);
        // A's folder back, and A's own run to its end.
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QProcess::execute(QStringLiteral("cp"),
                                  {QStringLiteral("-a"), aside.filePath(QStringLiteral("first")), folder}) == 0);
        runToTheEnd(home, thirdDay);
        QVERIFY(!hasLogFiles(data));
        QVERIFY(QFile::copy(second + QStringLiteral("/data.db-wal"), logOf(data)));
        if (how == QLatin1String("synced"))
            QVERIFY(QFile::copy(second + QStringLiteral("/data.db-shm"), data + QStringLiteral("-shm")));
    } else if (how == QLatin1String("cut short")) {
        runToTheEnd(home, secondDay);
        // At least two transactions in the log: the last one stores a result
        // of its own.
        runAndKill(home, thirdDay, 2);
        const QString kept = aside.filePath(QStringLiteral("kept.db-wal"));
        QVERIFY(QFile::copy(logOf(data), kept));
        // Another program folds the log in and removes it as it closes.
        QVERIFY(runShell(data, QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")));
        QVERIFY(!QFileInfo::exists(logOf(data)));
        // The copy up to its last whole transaction, which it loses.
        QFile log(kept);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray bytes = log.readAll();
        const qint64 cutAt = lastCommitFrameOffset(bytes);
        QVERIFY(cutAt > 32);
        QFile cut(logOf(data));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(bytes.left(cutAt));
    } else if (how == QLatin1String("shell")) {
        QVERIFY(copyKeepingDate(data, aside.filePath(QStringLiteral("backup.db"))));
        runToTheEnd(home, secondDay);
        runAndKill(home, thirdDay);
        // The shell reads the file through the log and stays open.
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"), {data});
        QVERIFY(shell.waitForStarted());
        shell.write("SELECT 'open', count(*) FROM engines;\n");
        QDeadlineTimer deadline(60000);
        QByteArray said;
        while (!said.contains("open") && !deadline.hasExpired()) {
            QVERIFY(shell.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))));
            said += shell.readAllStandardOutput();
        }
        QVERIFY(copyInPlace(aside.filePath(QStringLiteral("backup.db")), data));
        expectRefusedStart(home, true);
        // Killed: closing, the shell would fold the log into the backup.
        ::kill(pid_t(shell.processId()), SIGKILL);
        QVERIFY(shell.waitForFinished(20000));
        return;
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

void TestLeftoverLog::logThatCannotBeFoldedIsNamedAndKept()
{
    // Files and logs of the previous version carry no marks of their own,
    // so a log of one fits every other: here a backup, taken before the
    // previous version stored a long history and then ended unexpectedly,
    // put back beside that end's log. SQLite finds that the log does not fit
    // the file (it names pages far beyond the file's end) and folds nothing.
    TemporaryHome home;
    QTemporaryDir aside;
    prepareHome(home);
    const QString data = dataPath(home);
    markAsPreviousVersion(data);
    const QString backup = aside.filePath(QStringLiteral("backup.db"));
    QVERIFY(copyKeepingDate(data, backup));
    QVERIFY(runShell(data, historyRows(20000, "2024-09-01")));
    leaveShellLog(data, historyRows(1, "2024-10-01") + QStringLiteral(";"));
    QVERIFY(copyKeepingDate(backup, data));
    expectBothKept(home, QStringLiteral("Quorvane cannot complete the data file %1 with the log data.db-wal beside "
                                        "it."));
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

void TestLeftoverLog::everyCommittedResultSurvivesKillsAtRandomMoments()
{
    TemporaryHome home;
    prepareHome(home);
    const QString data = dataPath(home);
    const QString allRows = QStringLiteral("SELECT count(*) FROM engines");
    runToTheEnd(home, firstDay);
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo() << "the kills come at writes drawn with seed" << seed;
    QRandomGenerator draw(seed);
    const QDate firstKill(2026, 4, 1);
    for (int kill = 0; kill < 30; ++kill) {
        const QByteArray day = firstKill.addDays(kill).toString(Qt::ISODate).toLatin1();
        // Inside a result's commit or between two: a result takes a few
        // pages of the log, two writes each.
        const int writes = 1 + int(draw.bounded(70));
        runKilledAtLogWrite(home, day.constData(), writes);
        const int committed = committedRows(data, allRows);
        expectAcceptedStart(home);
        QVERIFY2(countRows(data, allRows) == committed, qPrintable(QStringLiteral("killed at write %1").arg(writes)));
    }
}

void TestLeftoverLog::ownLogIsFoldedOnTheDiskMountedAgainAsAnotherDevice()
{
    if (::getuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("losetup")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("mkfs.ext4")).isEmpty())
        QSKIP("attaching and mounting a disk image takes root and losetup");
    QTemporaryDir work;
    const QString image = work.filePath(QStringLiteral("disk.img"));
    const QString placeholder = work.filePath(QStringLiteral("placeholder.img"));
    const QString mountPoint = work.filePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(mountPoint));
    QVERIFY(QProcess::execute(QStringLiteral("truncate"), {QStringLiteral("-s"), QStringLiteral("64M"), image}) == 0);
    QVERIFY(QProcess::execute(QStringLiteral("truncate"), {QStringLiteral("-s"), QStringLiteral("1M"), placeholder}) ==
            0);
    QVERIFY(QProcess::execute(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), image}) == 0);
    const QString first = attachLoop(image);
    QVERIFY(!first.isEmpty());
    QString second;
    QString placeholderDevice;
    const auto detachAll = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("umount"), {mountPoint});
        for (const QString& device : {first, second, placeholderDevice}) {
            if (!device.isEmpty())
                QProcess::execute(QStringLiteral("losetup"), {QStringLiteral("-d"), device});
        }
    });
    QVERIFY(QProcess::execute(QStringLiteral("mount"), {first, mountPoint}) == 0);

    TemporaryHome home;
    prepareHome(home);
    const QString data = dataPath(home);
    runToTheEnd(home, firstDay);
    QVERIFY(moveFolder(data, mountPoint, false));
    runAndKill(home, secondDay);
    const int committed = committedRows(data, QStringLiteral("SELECT count(*) FROM engines"));
    // The disk comes back as another device: its first one is taken.
    QVERIFY(QProcess::execute(QStringLiteral("umount"), {mountPoint}) == 0);
    QVERIFY(QProcess::execute(QStringLiteral("losetup"), {QStringLiteral("-d"), first}) == 0);
    placeholderDevice = attachLoop(placeholder);
    second = attachLoop(image);
    QVERIFY(!second.isEmpty());
    QVERIFY(second != first);
    QVERIFY(QProcess::execute(QStringLiteral("mount"), {second, mountPoint}) == 0);

    expectAcceptedStart(home);
    QCOMPARE(countRows(data, QStringLiteral("SELECT count(*) FROM engines")), committed);
    QVERIFY(countRows(data, foundOn(secondDay)) >= answered.size());
    QVERIFY(QFile::remove(QFileInfo(data).path()));
}

void TestLeftoverLog::backupPutBackAfterAReaderHeldTheSessionsMark_data()
{
    QTest::addColumn<bool>("readerLetsGo");
    QTest::newRow("a reader held at the program's next write") << false;
    QTest::newRow("the reader gone after that write") << true;
}

// The program runs; the user takes a backup; another program inserts rows
// and its checkpoint empties the log; a reader holds what it read when the
// program's next write comes; the program is killed and the backup put back
// beside the log. Folded in, a log of that write would damage the backup:
// the backup is refused, or gets no more than the mark, and keeps its rows.
void TestLeftoverLog::backupPutBackAfterAReaderHeldTheSessionsMark()
{
    QFETCH(bool, readerLetsGo);
    TemporaryHome home;
    QTemporaryDir aside;
    prepareHome(home);
    const QString data = dataPath(home);
    runToTheEnd(home, firstDay);

    setUpdateOnStart(home, true);
    Program* program = checkingProgram(home, secondDay, false, 600000);
    program->start();
    QTRY_COMPARE_WITH_TIMEOUT(committedRows(data, foundOn(secondDay)), answered.size(), 60000);
    QVERIFY(program->waitForLine(QLatin1String(markInFileLine)));
    const QString backup = aside.filePath(QStringLiteral("backup.db"));
    QVERIFY(runShell(data, QStringLiteral(".backup '%1'").arg(backup)));
    const FileRows backupRows = rowsAndIntegrityOf(backup);
    QCOMPARE(backupRows.integrity, QStringLiteral("ok"));
    QVERIFY(runShell(data, historyRows(3000, "2025-09-01") + QStringLiteral(";\nPRAGMA wal_checkpoint(TRUNCATE);")));
    // Another program reads the file and holds what it read until it is
    // killed, which folds nothing in.
    ShellReader reader;
    QVERIFY(reader.hold(data));

    // The program's next write: the engine answers a waiting keyword.
    const FixtureRoute route = FixtureRoute::at(QStringLiteral("www.ask.com"), QStringLiteral("/web"))
                                   .withQueryItem(QStringLiteral("q"), waiting.first());
    QTRY_VERIFY_WITH_TIMEOUT(
        (m_answersSome.answerStalled(route, FixtureResponse::file(QStringLiteral("checking/ask_page0.html"))),
         program->errors().contains(QLatin1String(markWaitsLine))),
        60000);
    if (readerLetsGo) {
        const qsizetype marks = program->errors().count(QLatin1String(markInFileLine));
        reader.kill();
        QTRY_VERIFY_WITH_TIMEOUT(program->errors().count(QLatin1String(markInFileLine)) > marks, 60000);
        answerWaiting(data, secondDay, 2);
    }
    ::kill(pid_t(program->pid()), SIGKILL);
    QVERIFY(program->finish(20000));
    reader.kill();
    QVERIFY(QFileInfo(logOf(data)).size() > 0);
    QVERIFY(copyKeepingDate(backup, data));

    const QByteArray logBefore = digestOf(logOf(data));
    QString errors;
    setUpdateOnStart(home, false);
    {
        Program start(home, 3000);
        start.start();
        QVERIFY(start.finish(120000));
        errors = start.errors();
    }
    if (errors.contains(QLatin1String("message box text"))) {
        QVERIFY2(errors.contains(QStringLiteral("quorvane: message box text \"The data file %1 does not match the log "
                                                "data.db-wal beside it.")
                                     .arg(data)),
                 qPrintable(errors));
        QCOMPARE(digestOf(logOf(data)), logBefore);
        QCOMPARE(digestOf(data), digestOf(backup));
        QVERIFY(!errors.contains(QLatin1String("was folded")));
    } else {
        QVERIFY2(errors.contains(QLatin1String(mainWindowLine)), qPrintable(errors));
    }
    // Refused, the backup keeps every byte; folded, it got the mark alone.
    const FileRows after = rowsAndIntegrityOf(data);
    QVERIFY2(after == backupRows, qPrintable(QStringLiteral("%1 rows (%2), the backup's %3 (%4)\n")
                                                 .arg(after.results)
                                                 .arg(after.integrity.left(200))
                                                 .arg(backupRows.results)
                                                 .arg(backupRows.integrity) +
                                             errors));
    QVERIFY2(!readerLetsGo || errors.contains(QLatin1String("does not match")), qPrintable(errors));
}

// A user who put a backup back on purpose opens it from the refusal: the
// log and its index go into a new folder beside the data file, nothing is
// deleted, and the program starts on the backup with all its rows.
void TestLeftoverLog::refusalOpensThePutBackBackupWithItsLogSetAside()
{
    QString reason;
    if (!X11Session::hasTools(&reason))
        QSKIP(qPrintable(reason));
    TemporaryHome home;
    QTemporaryDir aside;
    prepareHome(home);
    const QString data = dataPath(home);
    runToTheEnd(home, firstDay);
    const QString backup = aside.filePath(QStringLiteral("backup.db"));
    QVERIFY(copyKeepingDate(data, backup));
    const FileRows backupRows = rowsAndIntegrityOf(backup);
    runToTheEnd(home, secondDay);
    runAndKill(home, thirdDay);
    QVERIFY(copyKeepingDate(backup, data));
    const QByteArray log = digestOf(logOf(data));
    const QByteArray index = digestOf(data + QStringLiteral("-shm"));
    QVERIFY(!index.isEmpty());

    X11Session x11;
    QVERIFY2(x11.start(&reason), qPrintable(reason));
    setUpdateOnStart(home, false);
    JourneyProgram program(home, x11, m_answersAll.port());
    x11.setWidgetMap(JourneyProgram::widgetMapOf(home));
    QVERIFY(program.start());
    const QString box = QStringLiteral("^Cannot open database$");
    const X11Session::Place open = x11.waitForText(box, QStringLiteral("QPushButton"), QStringLiteral("Open"), 60000);
    QVERIFY2(open.isValid(), qPrintable(program.errors()));
    QString text;
    for (const X11Session::Place& label : x11.placesOf(box, QStringLiteral("QLabel"))) {
        if (label.name == QLatin1String("qt_msgbox_label"))
            text = label.text;
    }
    QVERIFY2(text.startsWith(QStringLiteral("The data file %1 does not match").arg(data)), qPrintable(text));
    const QRegularExpressionMatch named =
        QRegularExpression(QStringLiteral("into the new folder (.+) beside the data file")).match(text);
    QVERIFY2(named.hasMatch(), qPrintable(text));
    const QString folder = named.captured(1);
    QCOMPARE(QFileInfo(folder).path(), QFileInfo(data).path());
    QVERIFY(x11.click(open));

    const QString window = x11.waitForWindow(QStringLiteral("^Quorvane [0-9]"), 60000);
    QVERIFY2(!window.isEmpty(), qPrintable(program.errors()));
    QVERIFY2(program.quit(x11, window), qPrintable(program.errors()));
    QCOMPARE(rowsAndIntegrityOf(data), backupRows);
    QCOMPARE(digestOf(folder + QStringLiteral("/data.db-wal")), log);
    QCOMPARE(digestOf(folder + QStringLiteral("/data.db-shm")), index);
    QVERIFY(!hasLogFiles(data));
}

// Files and logs of the previous version carry no marks of their own: a log
// of one fits every other. Here a backup, taken before the previous version
// shrank the file, is put back beside the log of that version's next
// write, which SQLite folds in: the file is damaged after the fold. The
// program never says that it left the file as it was.
void TestLeftoverLog::foldThatDamagesTheFileIsToldAsAFold()
{
    TemporaryHome home;
    QTemporaryDir aside;
    prepareHome(home);
    runToTheEnd(home, firstDay);
    const QString data = dataPath(home);
    markAsPreviousVersion(data);
    const QString backup = aside.filePath(QStringLiteral("backup.db"));
    QVERIFY(copyKeepingDate(data, backup));
    QVERIFY(runShell(data, QStringLiteral("DELETE FROM engines WHERE id % 2 = 0; VACUUM;")));
    leaveShellLog(data, QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_url, "
                                       "nup_time, pro_url) VALUES ('alpha widgets', 'Ask', 'USA_English', 1, "
                                       "'http://widgets-shop.com/', '2026-03-03 10:00:00', 'widgets-shop.com');"));
    QVERIFY(copyKeepingDate(backup, data));

    QString errors;
    startWithoutChecks(home, 3000, 1, errors);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(errors.count(QLatin1String("message box text")) == 1, qPrintable(errors));
    QVERIFY2(errors.contains(QStringLiteral("quorvane: message box text \"The data file %1 is damaged").arg(data)),
             qPrintable(errors));
    QVERIFY2(errors.contains(QLatin1String("At this start Quorvane folded the log data.db-wal")), qPrintable(errors));
    QVERIFY2(!errors.contains(QLatin1String("left it as it is")), qPrintable(errors));
}

void TestLeftoverLog::resultsWaitForAReaderThroughARun_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("the reader lets go during the run") << false;
    QTest::newRow("a kill while the reader holds") << true;
}

// A reader holds what it read from before the run's first write on: the
// mark of the run cannot go into the file, and every result waits beside
// it. None is lost: they are stored once the reader lets go, or by the next
// start after a kill.
void TestLeftoverLog::resultsWaitForAReaderThroughARun()
{
    QFETCH(bool, killed);
    constexpr int keywords = 200;
    TemporaryHome home;
    prepareManyKeywordsHome(home, keywords);
    const QString data = dataPath(home);
    // A start gives the file the program's layout.
    expectAcceptedStart(home);
    setUpdateOnStart(home, true);
    const QString ofTheDay = QStringLiteral("SELECT count(*) FROM engines WHERE nup_rank=1 AND "
                                            "substr(nup_time, 1, 10)='%1'")
                                 .arg(QLatin1String(secondDay));
    // Another program reads the file and holds what it read until it is
    // killed, which folds nothing in.
    ShellReader reader;
    QVERIFY(reader.hold(data));
    const KeptResultsFile kept(data);

    Program* program = checkingProgram(home, secondDay, true, killed ? 600000 : 1000);
    program->start();
    QVERIFY2(program->waitForLine(QLatin1String(resultsKeptLine), 120000), qPrintable(program->errors()));
    QVERIFY(program->errors().contains(QLatin1String(markWaitsLine)));
    if (!killed) {
        reader.kill();
        QVERIFY(program->finish(300000));
        QCOMPARE(program->exitCode(), 0);
        QCOMPARE(countRows(data, ofTheDay), keywords);
        QVERIFY(!kept.exists());
        return;
    }
    // Every result is kept beside the file before it is shown.
    QTRY_VERIFY_WITH_TIMEOUT(kept.read().results.size() >= 50, 120000);
    QCOMPARE(committedRows(data, ofTheDay), 0);
    ::kill(pid_t(program->pid()), SIGKILL);
    QVERIFY(program->finish(20000));
    const int waited = int(kept.read().results.size());
    reader.kill();
    expectAcceptedStart(home);
    QCOMPARE(countRows(data, ofTheDay), waited);
    QVERIFY(!kept.exists());
}

QTEST_GUILESS_MAIN(TestLeftoverLog)
#include "tst_leftoverlog.moc"
