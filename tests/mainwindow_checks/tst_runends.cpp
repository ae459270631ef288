// How a check run ends in the window: the window goes while results are in
// flight, and Cancel of the update that starts by itself at program start.

#include "ChecksFixture.h"

#include "app/ScheduleThread.h"
#include "core/checking/KeywordCheckService.h"
#include "net/UpdateAddress.h"

#include <QDateTime>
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
    void cancelDuringTheStartupUpdateCheckStartsNoRun();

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

// The start holds its update of all profiles back until its update check has
// an answer. A run the user starts meanwhile takes the start-up update's place,
// and its Cancel stops that run alone: the check goes on until its server
// answers, and once it has, no run starts by itself.
void TestRunEnds::cancelDuringTheStartupUpdateCheckStartsNoRun()
{
    serveMany(1000);
    CheckTiming::setScale(1.0);
    CheckTiming::setWaitScale(0.01);
    const QString updatePath = UpdateAddress::updateFilePath();
    const FixtureRoute updateFile = FixtureRoute::at(QStringLiteral("127.0.0.1"), updatePath);
    m_bench.engines.addRoute(updateFile, FixtureResponse::stall());
    UpdateAddress::setOverride(m_bench.engines.url(updatePath).toString());
    ProgramOptions* options = ProgramOptions::instance();
    options->setCheckForUpdatesOnStartup(true);
    options->setAutoUpdateOnStartup(true);
    // The schedule's thread shows that the check has ended.
    options->setScheduleEnabled(true);
    options->setLastScheduleTime(QDateTime::currentDateTime().addDays(1).toString(Qt::ISODate));
    options->save();
    auto window = loadedWindow();
    QTRY_COMPARE_WITH_TIMEOUT(m_bench.engines.requestsTo(QStringLiteral("127.0.0.1"), updatePath).size(), 1, 30000);

    trigger(window.get(), "actionUpdate_All_Projects");
    auto* recorder = window->findChild<CheckRecorder*>();
    QVERIFY(recorder->isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(storedOfMany() >= 3, 30000);
    QSignalSpy started(recorder, &CheckRecorder::runStarted);
    const int atClick = storedOfMany();
    QVERIFY(cancelRunAndWaitForItsEnd(window.get()));
    const int askedAtEnd = m_bench.engines.requestCount();

    m_bench.engines.answerStalled(updateFile, FixtureResponse::answer(404));
    QTRY_COMPARE_WITH_TIMEOUT(window->findChildren<ScheduleThread*>().size(), 1, 30000);
    UpdateAddress::setOverride(QString());
    QCOMPARE(started.count(), 0);
    QVERIFY(!recorder->isRunning());
    QCOMPARE(m_bench.engines.requestCount(), askedAtEnd);
    const int afterClick = storedOfMany() - atClick;
    QVERIFY2(afterClick <= QThread::idealThreadCount(),
             qPrintable(QStringLiteral("%1 results stored after the click").arg(afterClick)));
}

QTEST_MAIN(TestRunEnds)
#include "tst_runends.moc"
