// What a user's terminal shows of a normal run: the built program starts on a
// prepared home, checks every keyword through a loopback proxy standing for
// the engine, and is ended as a logout ends it. Nothing may reach the
// terminal unless the user asks for the log (--verbose, QUORVANE_VERBOSE).

#include "StartupCheckHome.h"
#include "core/catalog/EngineHosts.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "tests/journeys/X11Session.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/TemporaryHome.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QTest>

#include <memory>

#include <signal.h>

namespace {

const QString site = QStringLiteral("widgets-shop.com");
const QString askKey = QStringLiteral("Ask_USA_English");
// Each keyword is one profile with one result page, so a complete run stores exactly this many
// rankings and asks the engine exactly this many times; both counts are compared against it below.
constexpr int keywordCount = 20;

// Counts the keywords of site with a ranking stored today in the given data file, read from
// outside the running program; the polling loop waits on it.
int checkedToday(const QString& dataFile)
{
    return int(startupcheck::keywordsRankedToday(dataFile, site, 1).size());
}

} // namespace

class TestQuietRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void terminalShowsOnlyWhatWasAskedFor_data();
    void terminalShowsOnlyWhatWasAskedFor();
    void helpNamesTheLogSwitch();

private:
    void prepareHome();
    QString dataFile() const { return m_home->path() + QStringLiteral("/.local/share/Quorvane/data.db"); }

    // Held by pointer so that init builds a new home and engine before every test function and
    // every data row, and cleanup drops them; a home kept from an earlier row would already hold
    // all of today's results.
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<FixtureHttpServer> m_engine;
    X11Session m_x11;
    bool m_hasX11 = false;
};

void TestQuietRun::initTestCase()
{
    // A real display as a user's, where the X tools are installed; else the
    // headless platform, whose one complaint about size hints is its own.
    QString reason;
    m_hasX11 = m_x11.start(&reason);
    if (!m_hasX11)
        qInfo("%s: running on the offscreen platform", qPrintable(reason));
}

void TestQuietRun::init()
{
    // The preparation's own store log is not the program's.
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_engine = std::make_unique<FixtureHttpServer>();
    QVERIFY(m_engine->start());
    m_engine->addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                       FixtureResponse::file(QStringLiteral("checking/ask_page0.html")).withDelay(20));
    // The route must exist before the home is prepared, and both before the program starts,
    // because the program checks every profile as soon as it starts.
    prepareHome();
}

void TestQuietRun::cleanup()
{
    // The engine is dropped before the home it served, the reverse of the order init built them
    // in.
    m_engine.reset();
    m_home.reset();
}

void TestQuietRun::prepareHome()
{
    // Every profile is checked at start, one result page each.
    startupcheck::prepareOptions();
    QStringList keywords;
    for (int i = 0; i < keywordCount; ++i)
        keywords.append(QStringLiteral("widget %1").arg(i));
    QVERIFY(SqlDb::instance()->duplicateProfiles({site}, keywords, {askKey}));
    startupcheck::finishHome();
}

void TestQuietRun::terminalShowsOnlyWhatWasAskedFor_data()
{
    // Each row gives the command-line arguments, a value for QUORVANE_VERBOSE (empty to leave it
    // unset) and text the terminal must contain.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("verbose");
    // Lines that only an asked-for log holds; none: the terminal stays empty.
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("a normal run") << QStringList() << QString() << QStringList();
    // Signal 15 is SIGTERM, the end this test sends below, so a verbose log must also report how
    // the program ended.
    QTest::newRow("--verbose") << QStringList{QStringLiteral("--verbose")} << QString()
                               << QStringList{QStringLiteral("quorvane: main window shown in "),
                                              QStringLiteral("quorvane.store: "), QStringLiteral("quorvane.checking: "),
                                              QStringLiteral("quorvane: ending on signal 15")};
    QTest::newRow("QUORVANE_VERBOSE=1") << QStringList() << QStringLiteral("1")
                                        << QStringList{QStringLiteral("quorvane: main window shown in ")};
}

void TestQuietRun::terminalShowsOnlyWhatWasAskedFor()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, verbose);
    QFETCH(QStringList, expected);
    QProcess program;
    QProcessEnvironment environment = m_home->programEnvironment();
    if (m_hasX11) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), m_x11.display());
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    environment.insert(QStringLiteral("http_proxy"),
                       QStringLiteral("http://127.0.0.1:%1").arg(m_engine->proxy().port()));
    // Both are removed so that the tester's own environment cannot turn the log on; only a row's
    // value puts QUORVANE_VERBOSE back.
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    environment.remove(QStringLiteral("QUORVANE_VERBOSE"));
    if (!verbose.isEmpty())
        environment.insert(QStringLiteral("QUORVANE_VERBOSE"), verbose);
    program.setProcessEnvironment(environment);
    // Standard output and standard error arrive merged into one stream, the way a terminal shows
    // them, and readAll below takes all of it.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(QUORVANE_EXECUTABLE), QStringList{QStringLiteral("-forcenewinstance")} + arguments);
    QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));

    QElapsedTimer timer;
    timer.start();
    // Polls every 200 ms for up to a minute and stops early once all 20 are stored; if time runs
    // out, the QCOMPARE below reports the shortfall.
    while (checkedToday(dataFile()) < keywordCount && timer.elapsed() < 60000)
        QTest::qWait(200);
    QCOMPARE(checkedToday(dataFile()), keywordCount);
    // An equal request count shows that no check was asked for twice.
    QCOMPARE(m_engine->requestCount(), keywordCount);
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    QString terminal = QString::fromLocal8Bit(program.readAll());
    // Only this exact line, with its newline, is removed; any other output from the offscreen
    // platform still counts as noise.
    if (!m_hasX11)
        terminal.remove(QStringLiteral("This plugin does not support propagateSizeHints()\n"));
    // With no expected lines the terminal must be completely empty; otherwise each expected text
    // only has to appear somewhere, and other lines may be there too.
    if (expected.isEmpty())
        QVERIFY2(terminal.isEmpty(), qPrintable(terminal));
    for (const QString& line : expected)
        QVERIFY2(terminal.contains(line), qPrintable(line + QStringLiteral(" missing in:\n") + terminal.left(4000)));
}

// The home that init prepared is used here as well, but with every display variable removed, so
// the help must print and exit 0 without starting any window.
void TestQuietRun::helpNamesTheLogSwitch()
{
    // Without a display too: the help needs no window.
    QProcess program;
    QProcessEnvironment environment = m_home->programEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUORVANE_EXECUTABLE), {QStringLiteral("--help")});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 0);
    const QString help = QString::fromLocal8Bit(program.readAllStandardOutput());
    QVERIFY2(help.startsWith(QStringLiteral("Usage: quorvane")), qPrintable(help));
    QVERIFY(help.contains(QStringLiteral("--verbose")));
    QVERIFY(help.contains(QStringLiteral("QUORVANE_VERBOSE=1")));
    // The help goes only to standard output; any byte on standard error would reach the user's
    // terminal and fails the test.
    QCOMPARE(program.readAllStandardError(), QByteArray());
}

QTEST_GUILESS_MAIN(TestQuietRun)
#include "tst_quietrun.moc"
