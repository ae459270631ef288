// How a check run ends in the window: the window goes while results are in
// flight, and Cancel of the update that starts by itself at program start.

#include "ChecksFixture.h"

#include "core/checking/KeywordCheckService.h"

#include <QElapsedTimer>
#include <QFutureWatcherBase>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>

using namespace checks;

namespace {

const QString many = QStringLiteral("many-widgets.com");
constexpr int keywordCount = 60;

int storedOfMany()
{
    return sqlValue(QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url=? AND substr(nup_time, 1, 10)=?"),
                    {many, today()})
        .toInt();
}

} // namespace

class TestRunEnds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { m_bench.startCase(); }
    void cleanup();
    void cleanupTestCase() { m_bench.stop(); }

    void windowGoesWithResultsInFlight();
    void cancelStopsTheStartupUpdate();

private:
    void serveMany(int delayMs);

    WindowBench m_bench;
};

void TestRunEnds::initTestCase()
{
    QVERIFY(m_bench.start());
    QStringList keywords;
    for (int i = 0; i < keywordCount; ++i)
        keywords.append(QStringLiteral("gadget %1").arg(i, 2, 10, QLatin1Char('0')));
    QVERIFY(SqlDb::instance()->duplicateProfiles({many}, keywords, {askKey}));
}

void TestRunEnds::cleanup()
{
    CheckTiming::setScale(0.01);
    QVERIFY(runSql(QStringLiteral("DELETE FROM engines WHERE nup_time <> ''")));
    const QString unexpectedBoxes = m_bench.finishCase();
    QVERIFY2(unexpectedBoxes.isEmpty(), qPrintable(unexpectedBoxes));
}

void TestRunEnds::serveMany(int delayMs)
{
    m_bench.engines.clearRoutes();
    m_bench.engines.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                             FixtureResponse::file(QStringLiteral("checking/ask_page0.html")).withDelay(delayMs));
}

// The window is destroyed after a worker's result reached the check service
// and before it was recorded: the result is stored, and recording it
// reaches no part of the window that is already gone.
void TestRunEnds::windowGoesWithResultsInFlight()
{
    serveMany(0);
    auto window = loadedWindow();
    auto* service = window->findChild<KeywordCheckService*>();
    QVERIFY(service);
    auto* watcher = service->findChild<QFutureWatcherBase*>();
    QVERIFY(watcher);
    int reported = 0;
    connect(service, &KeywordCheckService::engineItemChanged, this, [&] { ++reported; });
    trigger(window.get(), "actionUpdate_All_Projects");
    QVERIFY(progressBar(window.get())->isVisible());
    // Only the service's own reports are handed on: the recorder's turn to
    // record them never comes before the window goes.
    QVERIFY(QTest::qWaitFor(
        [&] {
            QCoreApplication::sendPostedEvents(watcher);
            return reported > 0;
        },
        30000));
    window.reset();
    const int storedOfToday =
        sqlValue(QStringLiteral("SELECT COUNT(*) FROM engines WHERE substr(nup_time, 1, 10)=?"), {today()}).toInt();
    QVERIFY2(storedOfToday >= reported,
             qPrintable(QStringLiteral("%1 reported, %2 stored").arg(reported).arg(storedOfToday)));
}

// The update of all profiles that the start runs stops at Cancel as one
// from the menu does: only the checks already under way (one a thread of
// the check pool) store a result after the click. The status says that the
// update stops, and that it was cancelled once its checks have ended.
void TestRunEnds::cancelStopsTheStartupUpdate()
{
    // Each answer is held a second; the wait before each check is short.
    serveMany(1000);
    CheckTiming::setScale(1.0);
    CheckTiming::setWaitScale(0.01);
    ProgramOptions::instance()->setAutoUpdateOnStartup(true);
    ProgramOptions::instance()->save();
    auto window = loadedWindow();
    auto* recorder = window->findChild<CheckRecorder*>();
    QVERIFY(recorder);
    QTRY_VERIFY_WITH_TIMEOUT(storedOfMany() >= 3, 30000);
    QVERIFY(recorder->isRunning());
    QSignalSpy ended(recorder, &CheckRecorder::cancelledRunEnded);
    const int atClick = storedOfMany();
    QElapsedTimer sinceClick;
    sinceClick.start();
    window->findChild<QPushButton*>(QStringLiteral("pushButtonCancelUpdateProfiles"))->click();
    QCOMPARE(statusLabel(window.get())->text(), QStringLiteral("Canceling the update... please wait..."));
    QVERIFY(ended.wait(30000));
    qInfo("the cancelled run ended %lld ms after the click", sinceClick.elapsed());
    QCOMPARE(statusLabel(window.get())->text(), QStringLiteral("Update task canceled"));
    const int afterClick = storedOfMany() - atClick;
    QVERIFY2(afterClick <= QThread::idealThreadCount(),
             qPrintable(QStringLiteral("%1 results stored after the click").arg(afterClick)));
}

QTEST_MAIN(TestRunEnds)
#include "tst_runends.moc"
