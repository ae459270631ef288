// Cancel of a check run the program starts by itself, through the whole
// program on a real X display: a prepared home, a loopback proxy as the
// engine holding each answer a second, and the user's click on Cancel. After
// the click only the checks already under way (one a thread of the check
// pool) may store a result, the status says that the update was cancelled
// once its checks have stopped, and from then on until the program is quit
// no engine is asked again: no run starts by itself.

#include "core/catalog/EngineHosts.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "net/UpdateAddress.h"
#include "tests/journeys/X11Session.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/GrowingCount.h"
#include "tests/support/TemporaryHome.h"
#include "tests/wholeprogram/CheckingProgram.h"
#include "tests/wholeprogram/StartupCheckHome.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <functional>

namespace {

const QString site = QStringLiteral("widgets-shop.com");
const QString askKey = QStringLiteral("Ask_USA_English");
const QString mainWindowTitle = QStringLiteral("^Quorvane [0-9]");
constexpr int keywordCount = 200;

// How the run that is cancelled comes about.
enum class RunStart {
    // The update of all profiles at start.
    StartupUpdate,
    // The schedule's first tick: its due time passed while the program was closed.
    ScheduleTick,
    // The update at start, after the start's update check has its answer.
    AfterUpdateCheck,
};

} // namespace

class TestCancelFromOutside : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cancelStopsARunTheProgramStarted_data();
    void cancelStopsARunTheProgramStarted();

private:
    // The text of the window's status line as the map shows it now.
    QString statusText() const;
    bool waitForStatus(const std::function<bool(const QString&)>& wanted) const;

    X11Session m_x11;
};

void TestCancelFromOutside::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
    QString reason;
    if (!X11Session::hasTools(&reason))
        QSKIP(qPrintable(reason));
    QVERIFY2(m_x11.start(&reason), qPrintable(reason));
}

QString TestCancelFromOutside::statusText() const
{
    return m_x11.waitForNamed(mainWindowTitle, QStringLiteral("labelKeyCheckProcess")).text;
}

bool TestCancelFromOutside::waitForStatus(const std::function<bool(const QString&)>& wanted) const
{
    return QTest::qWaitFor([&] { return wanted(statusText()); }, 60000);
}

void TestCancelFromOutside::cancelStopsARunTheProgramStarted_data()
{
    QTest::addColumn<RunStart>("runStart");
    QTest::newRow("update at start") << RunStart::StartupUpdate;
    QTest::newRow("schedule's first tick") << RunStart::ScheduleTick;
    QTest::newRow("update at start after the update check") << RunStart::AfterUpdateCheck;
}

void TestCancelFromOutside::cancelStopsARunTheProgramStarted()
{
    QFETCH(RunStart, runStart);
    const bool updateCheck = runStart == RunStart::AfterUpdateCheck;
    TemporaryHome home;
    QVERIFY(home.isValid());
    FixtureHttpServer engine;
    QVERIFY(engine.start());
    const QString askHost = domainForAsk(QStringLiteral("USA"));
    engine.addRoute(FixtureRoute::at(askHost, QStringLiteral("/web")),
                    FixtureResponse::file(QStringLiteral("checking/ask_page0.html")).withDelay(1000));
    const QString updatePath = UpdateAddress::updateFilePath();
    engine.addRoute(FixtureRoute::at(QStringLiteral("127.0.0.1"), updatePath), FixtureResponse::answer(404));

    QStringList keywords;
    for (int i = 0; i < keywordCount; ++i)
        keywords.append(QStringLiteral("widget %1").arg(i, 3, 10, QLatin1Char('0')));
    ProgramOptions* options = startupcheck::prepareOptions();
    options->setCheckForUpdatesOnStartup(updateCheck);
    if (runStart == RunStart::ScheduleTick) {
        options->setAutoUpdateOnStartup(false);
        options->setScheduleEnabled(true);
        options->setCheckForScheduleEvery(1);
        options->setLastScheduleTime(QDateTime::currentDateTime().addDays(-3).toString(Qt::ISODate));
    }
    QVERIFY(SqlDb::instance()->duplicateProfiles({site}, keywords, {askKey}));
    startupcheck::finishHome();
    const QString dataFile = home.path() + QStringLiteral("/.local/share/Quorvane/data.db");
    // Each keyword's result of today, as the engine's page ranks the site first.
    const auto stored = [&] { return int(CheckingProgram::rankedKeywordsOfToday(dataFile, site).size()); };
    const auto asked = [&] { return int(engine.requestsTo(askHost, QStringLiteral("/web")).size()); };

    QProcess program;
    const QString widgetMap = home.path() + QStringLiteral("/widgets.map");
    m_x11.setWidgetMap(widgetMap);
    QProcessEnvironment extra;
    // No wait before each keyword: a run that starts asks the engine at once.
    extra.insert(QStringLiteral("QUORVANE_WAIT_SCALE"), QStringLiteral("0"));
    extra.insert(QStringLiteral("QUORVANE_UPDATE_URL"), engine.url(updatePath).toString());
    CheckingProgram::start(program, home, engine.proxy().port(), widgetMap, m_x11.display(), extra);
    QVERIFY(program.waitForStarted(10000));
    const auto stopped = [&] { return program.state() == QProcess::NotRunning; };
    const QString window = m_x11.waitForWindow(mainWindowTitle);
    QVERIFY(!window.isEmpty());

    QVERIFY2(waitForGrowingCount(stored, 3, 60000, stopped) >= 3, "no results stored");
    const X11Session::Place cancel =
        m_x11.waitForNamed(mainWindowTitle, QStringLiteral("pushButtonCancelUpdateProfiles"));
    QVERIFY(cancel.isValid());
    const int storedAtClick = stored();
    QVERIFY(m_x11.click(cancel));
    // Said once the checks under way have stopped: the run has ended.
    QVERIFY2(waitForStatus([](const QString& text) { return text == QLatin1String("Update task canceled"); }),
             qPrintable(statusText()));
    const int askedAtEnd = asked();

    m_x11.focus(window);
    m_x11.key(QStringLiteral("ctrl+q"));
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const int afterClick = stored() - storedAtClick;
    qInfo("%d result(s) stored after the click; the engine was asked %d time(s) by the end, %d by the quit", afterClick,
          askedAtEnd, asked());
    QVERIFY2(afterClick <= QThread::idealThreadCount(),
             qPrintable(QStringLiteral("%1 results stored after the click").arg(afterClick)));
    QCOMPARE(asked(), askedAtEnd);
}

QTEST_GUILESS_MAIN(TestCancelFromOutside)
#include "tst_cancelfromoutside.moc"
