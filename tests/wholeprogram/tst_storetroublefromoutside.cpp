// A check run of the whole program while its data file cannot take results:
// another program holds the file's write lock, or the disk under it is full.
// The program runs as its own process on a prepared home with 200 keywords,
// a loopback proxy answers as the engine, and the data file is read from
// outside. No answered result may be lost once the file frees, and the
// window must keep answering while the lock is held.

#include "core/catalog/EngineHosts.h"
#include "tests/support/FileTrouble.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/GrowingCount.h"
#include "tests/support/MappedText.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TemporaryHome.h"
#include "tests/wholeprogram/CheckingProgram.h"
#include "tests/wholeprogram/StartupCheckHome.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <memory>

#include <signal.h>

namespace {

const QString site = QStringLiteral("widgets-shop.com");
const QString askKey = QStringLiteral("Ask_USA_English");
constexpr int keywordCount = 200;
// Slow enough that results keep arriving while the file is locked or full.
constexpr int answerDelayMs = 500;
// How long the file stays locked or the disk full.
constexpr int troubleMs = 6000;

QString keywordAt(int index)
{
    return QStringLiteral("widget %1").arg(index, 3, 10, QLatin1Char('0'));
}

// Results of today in the file, read as another program would.
int storedResults(const QString& dataFile)
{
    return int(CheckingProgram::rankedKeywordsOfToday(dataFile, site).size());
}

// How long the running program takes to answer a later launch's (empty)
// message: its event loop must be free to take it. -1 when it did not answer
// within the time given.
qint64 answerTimeMs(const QString& socketPath, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return -1;
    // A frame of an empty command line: its length, 0, in four bytes.
    socket.write(QByteArray(4, '\0'));
    socket.waitForBytesWritten(timeoutMs);
    while (socket.bytesAvailable() < 1) {
        if (timer.elapsed() > timeoutMs || !socket.waitForReadyRead(int(timeoutMs - timer.elapsed())))
            return -1;
    }
    return timer.elapsed();
}

} // namespace

class TestStoreTroubleFromOutside : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lockedDataFileLosesNoResultAndTheWindowAnswers();
    void fullDiskLosesNoResultOnceRoomReturns();
    void endBySignalWhileLockedAsksNothingAndTriesLast();
    void shownResultsOutliveAnEndOnAFullDisk_data();
    void shownResultsOutliveAnEndOnAFullDisk();

private:
    void prepareHome();
    void startProgram();
    // How many results the running program shows as handled (its progress
    // bar in the map of its windows); -1 while it shows none.
    int shownProgress() const;
    // Waits until at least count results are in the file.
    bool waitForStored(int count, int timeoutMs);
    // The program's single-instance socket, once it listens.
    QString socketPath() const;
    // Ends the program as a logout would and checks that every result stayed.
    void endProgramKeepingEveryResult();
    // How many results the file holds, and each keyword without one with how
    // often the engine was asked for it and whether the file holds a failed
    // check: tells a result never asked for, one asked for but not stored,
    // and one stored as a failure apart.
    QString storedResultsText() const;
    QString dataFolder() const { return m_home->path() + QStringLiteral("/.local/share/Quorvane"); }
    QString dataFile() const { return dataFolder() + QStringLiteral("/data.db"); }
    QString widgetMap() const { return m_home->path() + QStringLiteral("/widget-map.txt"); }

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<FixtureHttpServer> m_engine;
    std::unique_ptr<QProcess> m_program;
};

void TestStoreTroubleFromOutside::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_engine = std::make_unique<FixtureHttpServer>();
    QVERIFY(m_engine->start());
    m_engine->addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                       FixtureResponse::file(QStringLiteral("checking/ask_page0.html")).withDelay(answerDelayMs));
}

void TestStoreTroubleFromOutside::cleanup()
{
    if (m_program && m_program->state() != QProcess::NotRunning) {
        m_program->kill();
        m_program->waitForFinished(5000);
    }
    m_program.reset();
    m_engine.reset();
    m_home.reset();
}

void TestStoreTroubleFromOutside::prepareHome()
{
    // All profiles are checked at start, one result page each.
    QStringList keywords;
    for (int i = 0; i < keywordCount; ++i)
        keywords.append(keywordAt(i));
    QVERIFY(CheckingProgram::prepareHome(site, keywords, askKey));
}

void TestStoreTroubleFromOutside::startProgram()
{
    m_program = std::make_unique<QProcess>();
    CheckingProgram::start(*m_program, *m_home, m_engine->proxy().port(), widgetMap());
    QVERIFY2(m_program->waitForStarted(5000), qPrintable(m_program->errorString()));
}

int TestStoreTroubleFromOutside::shownProgress() const
{
    bool isNumber = false;
    const int value = mappedText(widgetMap(), QStringLiteral("progressBarKeyCheck")).toInt(&isNumber);
    return isNumber ? value : -1;
}

bool TestStoreTroubleFromOutside::waitForStored(int count, int timeoutMs)
{
    // A run on two cores takes minutes for all results: what fails is a run
    // that stores nothing more for the whole time-out.
    return waitForGrowingCount([this] { return storedResults(dataFile()); }, count, timeoutMs,
                               [this] { return m_program->state() == QProcess::NotRunning; }) >= count;
}

QString TestStoreTroubleFromOutside::socketPath() const
{
    const QDir runtime(m_home->path() + QStringLiteral("/runtime"));
    const QStringList sockets = runtime.entryList({QStringLiteral("Quorvane_*")}, QDir::System | QDir::Files);
    return sockets.isEmpty() ? QString() : runtime.filePath(sockets.first());
}

QString TestStoreTroubleFromOutside::storedResultsText() const
{
    const QSet<QString> found = CheckingProgram::rankedKeywordsOfToday(dataFile(), site);
    const QSet<QString> failed = startupcheck::keywordsRankedToday(dataFile(), site, -1);
    const QList<FixtureRequest> requests = m_engine->requests();
    QStringList missing;
    for (int i = 0; i < keywordCount; ++i) {
        const QString keyword = keywordAt(i);
        if (found.contains(keyword))
            continue;
        const auto asked = std::count_if(requests.cbegin(), requests.cend(), [&](const FixtureRequest& request) {
            return request.queryItem(QStringLiteral("q")).replace(QLatin1Char('+'), QLatin1Char(' ')) == keyword;
        });
        missing.append(QStringLiteral("%1 (asked %2 time(s), %3)")
                           .arg(keyword)
                           .arg(asked)
                           .arg(failed.contains(keyword) ? QStringLiteral("stored as a failed check")
                                                         : QStringLiteral("no row of today")));
    }
    return QStringLiteral("%1 results in the file; missing: %2")
        .arg(found.size())
        .arg(missing.join(QStringLiteral(", ")));
}

void TestStoreTroubleFromOutside::endProgramKeepingEveryResult()
{
    ::kill(pid_t(m_program->processId()), SIGTERM);
    QVERIFY(m_program->waitForFinished(15000));
    QCOMPARE(m_program->exitCode(), 0);
    QCOMPARE(storedResults(dataFile()), keywordCount);
}

void TestStoreTroubleFromOutside::lockedDataFileLosesNoResultAndTheWindowAnswers()
{
    prepareHome();
    startProgram();
    QVERIFY(waitForStored(20, 60000));
    QVERIFY(!socketPath().isEmpty());

    // Another program takes the write lock in the middle of the run.
    {
        FileTrouble lock(dataFile(), nullptr);
        QVERIFY(lock.isOn());
        const int requestsAtLock = m_engine->requestCount();
        const int storedAtLock = storedResults(dataFile());

        // Held for a while, and until the run has asked for more results
        // (slower on a busy machine).
        QElapsedTimer held;
        held.start();
        qint64 slowestAnswer = 0;
        int answers = 0;
        while ((held.elapsed() < troubleMs || m_engine->requestCount() <= requestsAtLock + 5) &&
               held.elapsed() < 60000) {
            QTest::qWait(200);
            const qint64 answer = answerTimeMs(socketPath(), 4000);
            QVERIFY2(answer >= 0, "the window did not answer while the data file was locked");
            slowestAnswer = std::max(slowestAnswer, answer);
            ++answers;
        }
        qInfo("window answered %d times during the lock, the slowest after %lld ms; %d results asked for meanwhile",
              answers, slowestAnswer, m_engine->requestCount() - requestsAtLock);
        // Never held up by the lock (a write that waited for it would hold the
        // window for seconds).
        QVERIFY2(slowestAnswer < 2500, qPrintable(QStringLiteral("slowest answer %1 ms").arg(slowestAnswer)));
        // Results kept coming while the file was locked, and none got in.
        QVERIFY2(m_engine->requestCount() > requestsAtLock + 5,
                 qPrintable(
                     QStringLiteral("%1 requests, %2 at the lock").arg(m_engine->requestCount()).arg(requestsAtLock)));
        QCOMPARE(storedResults(dataFile()), storedAtLock);
    }

    // Once the lock is gone, every result reaches the file, kept ones included.
    QVERIFY2(waitForStored(keywordCount, 60000), qPrintable(storedResultsText()));
    endProgramKeepingEveryResult();
}

void TestStoreTroubleFromOutside::fullDiskLosesNoResultOnceRoomReturns()
{
    // The data file on a small disk of its own: room for the file and its
    // log, not much more.
    SmallDisk disk(dataFolder(), 16 * 1024);
    if (!disk.isMounted())
        QSKIP("no right to mount a small file system here");
    prepareHome();
    startProgram();
    QVERIFY(waitForStored(20, 60000));

    {
        FileTrouble full(dataFile(), &disk);
        QVERIFY(full.isOn());
        const int requestsAtFull = m_engine->requestCount();
        QTest::qWait(troubleMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->requestCount() > requestsAtFull + 5, 60000);
        QVERIFY2(
            m_engine->requestCount() > requestsAtFull + 5,
            qPrintable(
                QStringLiteral("%1 requests, %2 at the full disk").arg(m_engine->requestCount()).arg(requestsAtFull)));
        QVERIFY(storedResults(dataFile()) < keywordCount);
    }
    QVERIFY2(waitForStored(keywordCount, 60000), qPrintable(storedResultsText()));
    endProgramKeepingEveryResult();
}

// A logout while results wait for a locked file: nobody can answer a
// question, so the program asks none; its last try stores what is kept once
// the lock frees within a few seconds.
void TestStoreTroubleFromOutside::endBySignalWhileLockedAsksNothingAndTriesLast()
{
    prepareHome();
    startProgram();
    QVERIFY(waitForStored(20, 60000));

    auto lock = std::make_unique<FileTrouble>(dataFile(), nullptr);
    QVERIFY(lock->isOn());
    const int storedAtLock = storedResults(dataFile());
    const int requestsAtLock = m_engine->requestCount();
    // Answers keep coming meanwhile and are kept: the run asks for more.
    QTest::qWait(troubleMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->requestCount() > requestsAtLock + 5, 60000);

    QElapsedTimer ending;
    ending.start();
    ::kill(pid_t(m_program->processId()), SIGTERM);
    QTest::qWait(1000);
    QCOMPARE(m_program->state(), QProcess::Running);
    lock.reset();
    QVERIFY(m_program->waitForFinished(15000));
    QCOMPARE(m_program->exitCode(), 0);
    qInfo("ended %lld ms after the request", ending.elapsed());
    QVERIFY2(storedResults(dataFile()) > storedAtLock,
             qPrintable(QStringLiteral("%1 stored, %2 at the lock").arg(storedResults(dataFile())).arg(storedAtLock)));
}

void TestStoreTroubleFromOutside::shownResultsOutliveAnEndOnAFullDisk_data()
{
    QTest::addColumn<int>("signal");
    // A logout's end: the program's last try meets the full disk too.
    QTest::newRow("SIGTERM") << int(SIGTERM);
    // A crash, or a kill when the logout does not wait.
    QTest::newRow("SIGKILL") << int(SIGKILL);
}

// The disk of the data file fills in the middle of a run, and the program
// ends before it has room again: every result the window showed as waiting
// is in the data file after the next start, which says so.
void TestStoreTroubleFromOutside::shownResultsOutliveAnEndOnAFullDisk()
{
    QFETCH(int, signal);
    // As small as the disk it was seen on: the data file, its log, and
    // little more.
    SmallDisk disk(dataFolder(), 3 * 1024);
    if (!disk.isMounted())
        QSKIP("no right to mount a small file system here");
    prepareHome();
    startProgram();
    QVERIFY(waitForStored(12, 60000));

    FileTrouble full(dataFile(), &disk);
    QVERIFY(full.isOn());
    const int storedAtFull = storedResults(dataFile());
    // Results keep coming, and the window shows them as waiting.
    QTRY_VERIFY_WITH_TIMEOUT(shownProgress() > storedAtFull + 20, 60000);
    QCOMPARE(storedResults(dataFile()), storedAtFull);
    const int shown = shownProgress();
    ::kill(pid_t(m_program->processId()), signal);
    QVERIFY(m_program->waitForFinished(15000));
    full.end();

    // The next start checks nothing: what it stores is what was kept.
    ProgramOptions* options = startupcheck::prepareOptions();
    options->setAutoUpdateOnStartup(false);
    ProgramOptions::instance()->save();
    ProgramOptions::destroyInstance();
    QFile::remove(widgetMap());
    startProgram();
    const QString told = QStringLiteral("kept when Quorvane last ended");
    QTRY_VERIFY_WITH_TIMEOUT(mappedText(widgetMap(), QStringLiteral("labelKeyCheckProcess")).contains(told), 60000);
    const int stored = storedResults(dataFile());
    qInfo("%d result(s) shown at the end, %d stored before the disk filled, %d stored after the next start", shown,
          storedAtFull, stored);
    QVERIFY2(stored >= shown, qPrintable(storedResultsText()));
    QCOMPARE(mappedText(widgetMap(), QStringLiteral("labelKeyCheckProcess")),
             QStringLiteral("The data file took the %1 result(s) kept when Quorvane last ended: every checked result "
                            "is stored.")
                 .arg(stored - storedAtFull));
    // Nothing is left beside the data file: no kept results, no room held.
    QCOMPARE(QDir(dataFolder()).entryList({QStringLiteral("data.db-waiting*")}, QDir::Files | QDir::Hidden),
             QStringList());
    ::kill(pid_t(m_program->processId()), SIGTERM);
    QVERIFY(m_program->waitForFinished(15000));
    QCOMPARE(m_program->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestStoreTroubleFromOutside)
#include "tst_storetroublefromoutside.moc"
