// The program ends while its check run's results are in flight: a logout's
// SIGTERM, a closed terminal's SIGHUP, or the user's Quit, with the data
// file free or locked by another program. The program runs as its own
// process on a prepared home, a loopback proxy answers as the engine, and
// each end comes the moment the engine has answered a check. No end may
// crash: the program ends with its own exit status, never by a signal.
// Runs under a held lock, or beside a terminal that takes no output, go on
// checking and store everything.
//
// QUORVANE_END_ROUNDS sets how many ends each kind gets (2 unless set).

#include "core/catalog/EngineHosts.h"
#include "tests/journeys/X11Session.h"
#include "tests/support/FileTrouble.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/GrowingCount.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/ThreadStacks.h"
#include "tests/wholeprogram/CheckingProgram.h"

#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <memory>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString site = QStringLiteral("widgets-shop.com");
const QString askKey = QStringLiteral("Ask_USA_English");
constexpr int keywordCount = 200;
const QString mainWindowTitle = QStringLiteral("^Quorvane [0-9]");

enum class End { Terminate, HangUp, Quit };

// How often a case runs: the environment variable's count, else fallback.
int rounds(const char* variable, int fallback)
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue(variable, &ok);
    return ok && asked > 0 ? asked : fallback;
}

// One program on a fresh home whose start checks keywordCount keywords,
// a loopback engine answering each after answerDelayMs.
struct CheckingRun
{
    TemporaryHome home;
    FixtureHttpServer engine;
    QProcess program;
    QString dataFile;

    int stored() const { return int(CheckingProgram::rankedKeywordsOfToday(dataFile, site).size()); }
    bool stopped() const { return program.state() == QProcess::NotRunning; }

    // Starts it (on the X display given, else offscreen) and waits until it
    // has stored a few results; what went wrong, or empty.
    QString start(int keywordCount, int answerDelayMs, const QString& display,
                  const QProcessEnvironment& extra = QProcessEnvironment(), const QString& errorFile = QString())
    {
        if (!home.isValid())
            return QStringLiteral("no temporary home");
        if (!engine.start())
            return QStringLiteral("no loopback engine");
        engine.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                        FixtureResponse::file(QStringLiteral("checking/ask_page0.html")).withDelay(answerDelayMs));
        QStringList keywords;
        for (int i = 0; i < keywordCount; ++i)
            keywords.append(QStringLiteral("widget %1").arg(i, 3, 10, QLatin1Char('0')));
        if (!CheckingProgram::prepareHome(site, keywords, askKey))
            return QStringLiteral("the home could not be prepared");
        dataFile = home.path() + QStringLiteral("/.local/share/Quorvane/data.db");
        CheckingProgram::start(program, home, engine.proxy().port(), QString(), display, extra, errorFile);
        if (!program.waitForStarted(5000))
            return program.errorString();
        if (waitForGrowingCount([this] { return stored(); }, 5, 60000, [this] { return stopped(); }) < 5)
            return QStringLiteral("no results stored");
        return QString();
    }

    // Waits until count results are stored, then ends the program as a
    // logout does; what went wrong, or empty. A run that stands still has
    // its threads' stacks in the log.
    QString storeAllAndEnd(int count)
    {
        const int all = waitForGrowingCount([this] { return stored(); }, count, 60000, [this] { return stopped(); });
        if (all < count && !stopped())
            qInfo().noquote() << "the program's threads when the run stood still:\n"
                              << ThreadStacks::of(program.processId());
        ::kill(pid_t(program.processId()), SIGTERM);
        const QString ended = end();
        return all < count ? QStringLiteral("%1 of %2 results stored").arg(all).arg(count) : ended;
    }

    // How the program ended, once asked to: empty for its own exit status 0.
    QString end()
    {
        // It may have ended already.
        if (!stopped() && !program.waitForFinished(30000)) {
            program.kill();
            program.waitForFinished(5000);
            return QStringLiteral("the program did not end");
        }
        if (program.exitStatus() != QProcess::NormalExit)
            return QStringLiteral("the program crashed");
        if (program.exitCode() != 0)
            return QStringLiteral("exit code %1").arg(program.exitCode());
        return QString();
    }
};

} // namespace

class TestEndsFromOutside : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void endWithResultsInFlightNeverCrashes_data();
    void endWithResultsInFlightNeverCrashes();
    void runsUnderAHeldLockNeverStall_data();
    void runsUnderAHeldLockNeverStall();
    void runGoesOnWhileTheTerminalTakesNoOutput();
    void runGoesOnWithStandardErrorClosed();

private:
    // One end of one program on a fresh home; what went wrong, or empty.
    QString endOnce(End end, bool locked);
    // One run of one program on a fresh home, locked by another program
    // with lockStatement for a while; what went wrong, or empty.
    QString lockedRunOnce(const QString& lockStatement);

    X11Session m_x11;
    bool m_hasX11 = false;
};

void TestEndsFromOutside::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
    // Quit is the user's key on a real display; the signals need none.
    QString reason;
    m_hasX11 = X11Session::hasTools(&reason) && m_x11.start(&reason);
    if (!m_hasX11)
        qInfo("%s: Quit is not tried", qPrintable(reason));
}

void TestEndsFromOutside::endWithResultsInFlightNeverCrashes_data()
{
    QTest::addColumn<End>("end");
    QTest::addColumn<bool>("locked");
    QTest::newRow("SIGTERM") << End::Terminate << false;
    QTest::newRow("SIGHUP") << End::HangUp << false;
    QTest::newRow("SIGTERM, data file locked") << End::Terminate << true;
    QTest::newRow("SIGHUP, data file locked") << End::HangUp << true;
    // Under a lock Quit asks about the kept results first: a free file only.
    QTest::newRow("Quit") << End::Quit << false;
}

void TestEndsFromOutside::endWithResultsInFlightNeverCrashes()
{
    QFETCH(End, end);
    QFETCH(bool, locked);
    if (end == End::Quit && !m_hasX11)
        QSKIP("no X display for the Quit key");
    const int count = rounds("QUORVANE_END_ROUNDS", 2);
    QStringList faults;
    for (int round = 0; round < count; ++round) {
        const QString fault = endOnce(end, locked);
        if (!fault.isEmpty())
            faults.append(QStringLiteral("end %1: %2").arg(round + 1).arg(fault));
    }
    qInfo("%d end(s), %lld fault(s)", count, qlonglong(faults.size()));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QString TestEndsFromOutside::endOnce(End end, bool locked)
{
    CheckingRun run;
    // Answered at once: a result is on its way in the moment a check is
    // asked for. Quit is the user's key on the real display.
    const QString started = run.start(keywordCount, 0, m_hasX11 ? m_x11.display() : QString());
    if (!started.isEmpty())
        return started;
    QProcess& program = run.program;
    FixtureHttpServer& engine = run.engine;
    std::unique_ptr<FileTrouble> lock;
    if (locked) {
        lock = std::make_unique<FileTrouble>(run.dataFile, nullptr);
        if (!lock->isOn())
            return QStringLiteral("the data file could not be locked");
    }
    // A few more checks are asked for, then the end comes right after one.
    const int requests = engine.requestCount();
    if (!QTest::qWaitFor([&] { return engine.requestCount() >= requests + 3; }, 60000))
        return QStringLiteral("the run asked for nothing more");
    const int before = engine.requestCount();
    if (!QTest::qWaitFor([&] { return engine.requestCount() > before; }, 30000))
        return QStringLiteral("the run asked for nothing more");
    switch (end) {
    case End::Terminate:
        ::kill(pid_t(program.processId()), SIGTERM);
        break;
    case End::HangUp:
        ::kill(pid_t(program.processId()), SIGHUP);
        break;
    case End::Quit: {
        const QString window = m_x11.waitForWindow(mainWindowTitle);
        if (window.isEmpty())
            return QStringLiteral("no main window on the display");
        m_x11.focus(window);
        m_x11.key(QStringLiteral("ctrl+q"));
        break;
    }
    }
    // The lock frees while the program ends: its last try may take what is kept.
    if (lock) {
        QTest::qWait(200);
        lock.reset();
    }
    return run.end();
}

// Runs during which another program holds the data file's write lock for a
// few seconds, as "sqlite3 data.db" does with either statement that takes
// it: each goes on asking the engine and storing results, and stores every
// one of them once the lock is gone. A run that stands still has its
// threads' stacks in the log, since where each waits is what tells why.
//
// QUORVANE_LOCKED_RUNS sets how many runs each statement gets (3 unless set).
void TestEndsFromOutside::runsUnderAHeldLockNeverStall_data()
{
    QTest::addColumn<QString>("lockStatement");
    QTest::newRow("BEGIN EXCLUSIVE") << QStringLiteral("BEGIN EXCLUSIVE");
    QTest::newRow("BEGIN IMMEDIATE") << QStringLiteral("BEGIN IMMEDIATE");
}

void TestEndsFromOutside::runsUnderAHeldLockNeverStall()
{
    QFETCH(QString, lockStatement);
    const int count = rounds("QUORVANE_LOCKED_RUNS", 3);
    QStringList faults;
    for (int round = 0; round < count; ++round) {
        const QString fault = lockedRunOnce(lockStatement);
        if (!fault.isEmpty())
            faults.append(QStringLiteral("run %1: %2").arg(round + 1).arg(fault));
    }
    qInfo("%d run(s), %lld fault(s)", count, qlonglong(faults.size()));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QString TestEndsFromOutside::lockedRunOnce(const QString& lockStatement)
{
    constexpr int lockedRunKeywords = 60;
    CheckingRun run;
    const QString started = run.start(lockedRunKeywords, 100, QString());
    if (!started.isEmpty())
        return started;
    FixtureHttpServer& engine = run.engine;
    const auto stopped = [&] { return run.stopped(); };
    QString fault;
    {
        FileTrouble lock(run.dataFile, nullptr, lockStatement);
        if (!lock.isOn())
            return QStringLiteral("the data file could not be locked");
        // Held while the run asks for more: a run that stands still asks
        // for nothing more for a minute.
        const int requestsAtLock = engine.requestCount();
        const int asked = waitForGrowingCount([&] { return engine.requestCount(); },
                                              std::min(requestsAtLock + 12, lockedRunKeywords), 60000, stopped);
        if (asked < std::min(requestsAtLock + 12, lockedRunKeywords))
            fault = QStringLiteral("the run stood still under the lock: %1 requests at the lock, %2 a minute later")
                        .arg(requestsAtLock)
                        .arg(asked);
    }
    if (fault.isEmpty()) {
        const int all = waitForGrowingCount([&] { return run.stored(); }, lockedRunKeywords, 60000, stopped);
        if (all < lockedRunKeywords)
            fault = QStringLiteral("%1 of %2 results stored after the lock, and no more for a minute; %3 requests")
                        .arg(all)
                        .arg(lockedRunKeywords)
                        .arg(engine.requestCount());
    }
    if (!fault.isEmpty() && !stopped())
        qInfo().noquote() << "the program's threads when the run stood still:\n"
                          << ThreadStacks::of(run.program.processId());
    ::kill(pid_t(run.program.processId()), SIGTERM);
    const QString ended = run.end();
    return fault.isEmpty() ? ended : fault;
}

// The whole log asked for, on a terminal that takes no output (paused with
// Ctrl-S, a pipe nobody reads): the run goes on and stores every result,
// and the program still ends when asked.
void TestEndsFromOutside::runGoesOnWhileTheTerminalTakesNoOutput()
{
    CheckingRun run;
    QVERIFY(run.home.isValid());
    const QString terminalPath = run.home.path() + QStringLiteral("/paused-terminal");
    QVERIFY(::mkfifo(QFile::encodeName(terminalPath).constData(), 0600) == 0);
    // Opened for reading and never read: the program's writes fill it.
    const int terminal = ::open(QFile::encodeName(terminalPath).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(terminal >= 0);
    const auto closeTerminal = qScopeGuard([terminal] { ::close(terminal); });
    (void)::fcntl(terminal, F_SETPIPE_SZ, 4096);
    QProcessEnvironment verbose;
    verbose.insert(QStringLiteral("QUORVANE_VERBOSE"), QStringLiteral("1"));
    verbose.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvane.*.debug=true"));
    const QString started = run.start(keywordCount, 0, QString(), verbose, terminalPath);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    const QString fault = run.storeAllAndEnd(keywordCount);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// Started with standard error closed, as a launcher or a script may start
// it ("2>&-"), and the whole log asked for, on a real display: the window
// shows, the run stores every result, and the program ends when asked. The
// display's connection took the closed number before, the log's lines went
// into it, and the program stood still before its window showed.
void TestEndsFromOutside::runGoesOnWithStandardErrorClosed()
{
    if (!m_hasX11)
        QSKIP("no X display: its connection is what took the closed descriptor");
    CheckingRun run;
    run.program.setChildProcessModifier([] { ::close(STDERR_FILENO); });
    QProcessEnvironment verbose;
    verbose.insert(QStringLiteral("QUORVANE_VERBOSE"), QStringLiteral("1"));
    verbose.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvane.*.debug=true"));
    const QString started = run.start(keywordCount, 0, m_x11.display(), verbose);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY(!m_x11.waitForWindow(mainWindowTitle).isEmpty());
    const QString fault = run.storeAllAndEnd(keywordCount);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QTEST_GUILESS_MAIN(TestEndsFromOutside)
#include "tst_endsfromoutside.moc"
