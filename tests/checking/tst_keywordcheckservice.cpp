/*
 * Tests the keyword check service against two local fixture HTTP servers. The one named m_internet
 * is the application proxy, so every request that uses the default proxy reaches it. The other is
 * reached only through a ProxyItem that points at its port. Each test owns its EngineItems in a
 * vector of unique_ptr and hands raw pointers to checkEngineItems, then watches the service's
 * signals through Reports. CheckTiming's scale and random source shrink or fix the waits, and init
 * restores the options, timing and routes before every test so that no test inherits another's
 * setup.
 */
#include "CheckingFixtures.h"

#include "core/checking/CheckDataSnapshot.h"
#include "core/checking/KeywordCheckService.h"
#include "core/model/ProxyItem.h"
#include "tests/support/TemporaryHome.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <algorithm>

using namespace checking;

namespace {

using Items = std::vector<std::unique_ptr<EngineItem>>;

// Returns non-owning pointers in the same order as the vector; the vector must outlive every use,
// and tests compare report order against this list.
QList<EngineItem*> pointers(const Items& items)
{
    QList<EngineItem*> list;
    for (const auto& item : items)
        list.append(item.get());
    return list;
}

// Formats a local time daysAgo days back in the pattern these tests give to nupTime, so 0 means
// today and 1 means yesterday for the roll-over rows.
QString stamp(int daysAgo)
{
    return QDateTime::currentDateTime().addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Records the reports of a service with the time they came.
struct Reports
{
    // The timer starts here, so every entry in times and finishedAt counts milliseconds from the
    // construction of this Reports. The connections have the service as their only object, so they
    // last until the service is destroyed; a second Reports on the same service adds a second set
    // beside the first.
    explicit Reports(KeywordCheckService& service)
    {
        timer.start();
        QObject::connect(&service, &KeywordCheckService::engineItemChanged, [this](EngineItem* item) {
            items.append(item);
            times.append(timer.elapsed());
        });
        QObject::connect(&service, &KeywordCheckService::progressValueChanged, [this] { ++progress; });
        QObject::connect(&service, &KeywordCheckService::checkServiceFinished, [this] {
            ++finished;
            finishedAt = timer.elapsed();
        });
        QObject::connect(&service, &KeywordCheckService::readyToCancelUpdate, [this] { ++readyToCancel; });
    }
    // qWaitFor turns the event loop, which lets the service's signals be delivered while it waits;
    // it returns false once ms pass without a finish.
    bool waitFinished(int ms = 10000) const
    {
        return QTest::qWaitFor([this] { return finished > 0; }, ms);
    }
    QElapsedTimer timer;
    QList<EngineItem*> items;
    // Parallel to items: entry i is the elapsed time of report i.
    QList<qint64> times;
    int progress = 0;
    int finished = 0;
    // Stays -1 until the first finish signal arrives; the tests compare it with report times to
    // see whether a report came before or after the end of the run.
    qint64 finishedAt = -1;
    int readyToCancel = 0;
};

} // namespace

// The run around the engine checks: reports, pacing, the cycle pause,
// cancel, proxy choice and the proxy-error question.
class TestKeywordCheckService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void runReportsEveryItem();
    void emptyList();
    void rollOver_data();
    void rollOver();
    void randomDelayRange_data();
    void randomDelayRange();
    void realScaleWaits_data();
    void realScaleWaits();
    void cyclePauseHoldsReportsBack();
    void cancelDuringPause();
    void destroyDuringPause();
    void noPauseWithoutAdvancedDelay();
    void cancelDuringWait();
    void cancelDuringStalledRequest();
    void destroyDuringRun();
    void newRunReplacesRunningOne();
    void noResultWaitsForASlowerCheck();
    void proxyChoice_data();
    void proxyChoice();
    void proxyQuestion_data();
    void proxyQuestion();
    void failedProxyStaysSkipped();
    void checksShareConnectionsButNotCookiesOrProxies();

private:
    // Checked for validity once, before any test runs.
    TemporaryHome m_home;
    // Stands in for every site: as the application proxy it receives every request made with the
    // default proxy, and the tests count those requests per host and path.
    FixtureHttpServer m_internet;
    // Receives requests only from a check whose ProxyItem names its port, so its request count
    // shows whether a proxy was used.
    FixtureHttpServer m_userProxy;
};

void TestKeywordCheckService::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Silences debug output from the checking code so that runs with thousands of items keep the
    // test log short.
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.checking.debug=false"));
    QVERIFY(m_internet.start());
    QVERIFY(m_userProxy.start());
    // Requests to askHost() now reach the fixture server; a QNetworkAccessManager left at
    // DefaultProxy uses this setting, which proxyChoice checks when no proxy is chosen.
    QNetworkProxy::setApplicationProxy(m_internet.proxy());
}

void TestKeywordCheckService::init()
{
    // Options and timing are process-wide, so every test starts from these values. At scale 0.01
    // the 2000 ms wait before an item becomes 20 ms.
    resetOptions();
    CheckTiming::setScale(0.01);
    CheckTiming::resetRandomSource();
    // The default is a 404, so a request without a route fails at once instead of waiting.
    for (FixtureHttpServer* server : {&m_internet, &m_userProxy}) {
        server->clearRoutes();
        server->clearRequests();
        server->setDefaultResponse(FixtureResponse::answer(404));
    }
    // Three result pages for askHost(); the ranks asserted below come from them.
    serveAskPage(m_internet, 0, QStringLiteral("ask_page0.html"));
    serveAskPage(m_internet, 1, QStringLiteral("ask_page1.html"));
    serveAskPage(m_internet, 2, QStringLiteral("ask_page2.html"));
}

void TestKeywordCheckService::cleanupTestCase()
{
    // Undoes the process-wide settings so that nothing else in the process keeps the fixture proxy
    // or the scaled timing.
    QNetworkProxy::setApplicationProxy(QNetworkProxy());
    CheckTiming::setScale(1.0);
    ProgramOptions::destroyInstance();
}

void TestKeywordCheckService::runReportsEveryItem()
{
    Items items;
    items.push_back(askItem(QStringLiteral("blue widgets"), QStringLiteral("example.com")));
    items.push_back(askItem(QStringLiteral("red widgets"), QStringLiteral("widgets-shop.com")));
    items.push_back(askItem(QStringLiteral("green widgets"), QStringLiteral("nowhere.com")));
    // A domain written as a full URL with scheme and www is still matched, at rank 7.
    items.push_back(askItem(QStringLiteral("c++ widgets"), QStringLiteral("http://www.rival.org")));
    KeywordCheckService service;
    Reports reports(service);

    service.checkEngineItems(pointers(items));
    // Still true right after the call, before any event is processed, so the run counts as running
    // from the moment it is requested.
    QVERIFY(service.isServiceRunning());
    QVERIFY(reports.waitFinished());

    QVERIFY(!service.isServiceRunning());
    QCOMPARE(reports.finished, 1);
    QCOMPARE(reports.items.size(), 4);
    QCOMPARE(reports.progress, 4);
    QCOMPARE(items[0]->nupRank, 23);
    // The page spells the host with a capital letter while the item's domain is lower case, so the
    // match ignores letter case.
    QCOMPARE(items[0]->nupUrl, QStringLiteral("http://www.Example.com/blue-widgets.html"));
    QCOMPARE(items[1]->nupRank, 1);
    QCOMPARE(items[2]->nupRank, 0);
    QCOMPARE(items[3]->nupRank, 7);
    for (const auto& item : items) {
        QVERIFY(reports.items.contains(item.get()));
        QVERIFY(!item->nupTime.isEmpty());
    }
    // Eight /web requests in all, written as one term per item in list order.
    QCOMPARE(m_internet.requestsTo(askHost(), QStringLiteral("/web")).size(), 3 + 1 + 3 + 1);
}

void TestKeywordCheckService::emptyList()
{
    KeywordCheckService service;
    Reports reports(service);
    // An empty list still ends with a finish signal and reports no item.
    service.checkEngineItems({});
    QVERIFY(reports.waitFinished());
    QCOMPARE(reports.items.size(), 0);
}

// copied is true whenever nupTime is not a readable stamp of today: yesterday, empty and the
// unreadable pattern all roll over, and only today keeps the last values.
void TestKeywordCheckService::rollOver_data()
{
    QTest::addColumn<QString>("nupTime");
    QTest::addColumn<bool>("copied");
    QTest::newRow("yesterday") << stamp(1) << true;
    QTest::newRow("today") << stamp(0) << false;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("unreadable") << QStringLiteral("31.12.2020") << true;
}

// A name outside the engine table gets the roll-over and the wait but no
// check; it is reported with the failure values so that it lands on today's row.
void TestKeywordCheckService::rollOver()
{
    QFETCH(QString, nupTime);
    QFETCH(bool, copied);
    auto item = askItem(QStringLiteral("blue widgets"));
    item->engineName = QStringLiteral("ask");
    item->nupRank = 4;
    item->nupUrl = QStringLiteral("http://www.example.com/");
    item->nupTime = nupTime;
    item->lupRank = 9;
    item->lupUrl = QStringLiteral("http://www.example.com/old");
    item->lupTime = stamp(9);
    item->compe = QStringList{QStringLiteral("rival.org( # )2")};
    // Kept to compare against, because the item's own lupTime may be overwritten.
    const QString oldLupTime = item->lupTime;
    KeywordCheckService service;
    Reports reports(service);

    service.checkEngineItems({item.get()});
    QVERIFY(reports.waitFinished());

    QCOMPARE(reports.items, QList<EngineItem*>{item.get()});
    // Trace of the yesterday row: lupRank takes the old nupRank 4, lupUrl takes the old nupUrl,
    // and lupTime takes yesterday's stamp. In the today row, lupRank stays 9.
    QCOMPARE(item->lupRank, copied ? 4 : 9);
    QCOMPARE(item->lupUrl,
             copied ? QStringLiteral("http://www.example.com/") : QStringLiteral("http://www.example.com/old"));
    QCOMPARE(item->lupTime, copied ? nupTime : oldLupTime);
    // compe is cleared only when the values roll over.
    QCOMPARE(item->compe.isEmpty(), copied);
    // Every row ends at -1 and makes no request, since this engine name gets no check.
    QCOMPARE(item->nupRank, -1);
    QCOMPARE(m_internet.requestCount(), 0);
}

void TestKeywordCheckService::randomDelayRange_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("jitter");
    QTest::addColumn<qint64>("ms");
    // The expected result is (max(delay, 3) + jitter) × 1000: 3 + 0 → 3000, 3 + 5 → 8000, 10 + 5 →
    // 15000, and 1 is raised to 3, so 3 + 2 → 5000.
    QTest::newRow("3, no jitter") << 3 << 0 << qint64(3000);
    QTest::newRow("3, most jitter") << 3 << 5 << qint64(8000);
    QTest::newRow("10") << 10 << 5 << qint64(15000);
    QTest::newRow("1 counts as 3") << 1 << 2 << qint64(5000);
}

void TestKeywordCheckService::randomDelayRange()
{
    QFETCH(int, jitter);
    QFETCH(int, delay);
    QFETCH(qint64, ms);
    // Unscaled, so the returned value is in real milliseconds.
    CheckTiming::setScale(1.0);
    int bound = 0;
    // The stub records the bound that randomDelay asks for and returns the row's jitter; every row
    // expects the bound 6.
    CheckTiming::setRandomSource([&](int b) {
        bound = b;
        return jitter;
    });
    QCOMPARE(CheckTiming::randomDelay(delay), ms);
    QCOMPARE(bound, 6);
    CheckTiming::resetRandomSource();
    // With the real source, delay 3 stays between 3000 and 8000 ms, which fits jitter values from
    // 0 to 5.
    for (int i = 0; i < 50; ++i) {
        const qint64 drawn = CheckTiming::randomDelay(3);
        QVERIFY(drawn >= 3000 && drawn <= 8000);
    }
}

void TestKeywordCheckService::realScaleWaits_data()
{
    QTest::addColumn<int>("delayIndex");
    QTest::addColumn<qint64>("minimumMs");
    // Delay index 0 applies the fixed 2000 ms before each item; index 1 applies the per-engine
    // delay, where a delay of 1 counts as 3 and the stubbed jitter is 0, giving 3000 ms.
    QTest::newRow("2000 ms before every item") << 0 << qint64(2000);
    QTest::newRow("3 s delay on every engine") << 1 << qint64(3000);
}

// The waits at real scale: the request of an item comes only after them.
void TestKeywordCheckService::realScaleWaits()
{
    QFETCH(int, delayIndex);
    QFETCH(qint64, minimumMs);
    CheckTiming::setScale(1.0);
    CheckTiming::setRandomSource([](int) { return 0; });
    options().setApplyDelayIndex(delayIndex);
    options().setCheckKeywordDelay(1);
    options().setResultDepth(10);
    auto item = askItem(QStringLiteral("blue widgets"), QStringLiteral("widgets-shop.com"));
    KeywordCheckService service;
    Reports reports(service);

    service.checkEngineItems({item.get()});
    // The time is read once the server has seen the request, so requestAt is an upper bound on
    // when the request was sent.
    QVERIFY(m_internet.waitForRequests(1, 10000));
    const qint64 requestAt = reports.timer.elapsed();
    QVERIFY(reports.waitFinished());

    // After its wait, and not after the other one as well.
    QVERIFY2(requestAt >= minimumMs - 20, qPrintable(QString::number(requestAt)));
    // The upper bound rules out both waits being added together: with index 1, a request at or
    // after 3000 + itemWaitMs ms would mean the item wait was applied as well.
    QVERIFY2(requestAt < minimumMs + CheckTiming::itemWaitMs, qPrintable(QString::number(requestAt)));
    QCOMPARE(item->nupRank, 1);
}

// Items finish at 100 ms steps; the pause follows the items at positions 2
// and 4 (one engine per keyword, two keywords per cycle). Items finishing
// during a pause are reported after it, in order, and the end of the run
// comes last.
void TestKeywordCheckService::cyclePauseHoldsReportsBack()
{
    const qint64 pauseMs = 600;
    // 600 / 60000 maps one minute to 600 ms, so minutesOfPerCycle = 1 yields a 600 ms pause.
    CheckTiming::setScale(pauseMs / 60000.0); // one minute of pause
    options().isUseAdvancedDelay = true;
    options().numberOfKeywordsInCycle = 2;
    options().minutesOfPerCycle = 1;
    options().setResultDepth(10);
    m_internet.clearRoutes();
    Items items;
    for (int i = 0; i < 5; ++i) {
        const QString keyword = QStringLiteral("kw%1").arg(i);
        // Each keyword gets its own route, with delays of 100, 200, 300, 400 and 500 ms, so the
        // items finish in list order.
        m_internet.addRoute(FixtureRoute::at(askHost(), QStringLiteral("/web")).withQueryItem("q", keyword),
                            FixtureResponse::file(QStringLiteral("checking/ask_page0.html")).withDelay(100 * (i + 1)));
        items.push_back(askItem(keyword, QStringLiteral("widgets-shop.com")));
    }
    KeywordCheckService service;
    // With one engine per keyword, a cycle of two keywords is two items, so the pause follows the
    // second and fourth items reported.
    service.averageEnginesPerKeyword = 1;
    Reports reports(service);

    service.checkEngineItems(pointers(items));
    QVERIFY(reports.waitFinished(10000));

    QCOMPARE(reports.items, pointers(items));
    const QList<qint64>& t = reports.times;
    // Item 2's page arrives at about 300 ms and the report waits out the 600 ms pause: 300 + 600 −
    // 50 ms of slack.
    QVERIFY2(t[2] >= 300 + pauseMs - 50, qPrintable(QString::number(t[2])));
    QVERIFY(t[3] >= t[2]);
    // Item 4 is held by the second pause, which starts no earlier than item 2's report.
    QVERIFY2(t[4] >= t[2] + pauseMs - 50, qPrintable(QString::number(t[4] - t[2])));
    // Item 1 came before the pause that held item 2 back.
    QVERIFY2(t[2] - t[1] >= pauseMs - 50, qPrintable(QString::number(t[2] - t[1])));
    QVERIFY(reports.finishedAt >= t[4]);
    QCOMPARE(reports.finished, 1);
}

namespace {

// Four items finishing at 100 ms steps; with two keywords per cycle the item
// at position 2 starts a pause of pauseMs.
Items pausingRun(FixtureHttpServer& server, qint64 pauseMs)
{
    // Sets process-wide options and scale, so it must run after init within a test; the items it
    // returns must outlive the run.
    CheckTiming::setScale(pauseMs / 60000.0);
    options().isUseAdvancedDelay = true;
    options().numberOfKeywordsInCycle = 2;
    options().minutesOfPerCycle = 1;
    options().setResultDepth(10);
    server.clearRoutes();
    Items items;
    for (int i = 0; i < 4; ++i) {
        const QString keyword = QStringLiteral("kw%1").arg(i);
        server.addRoute(FixtureRoute::at(askHost(), QStringLiteral("/web")).withQueryItem("q", keyword),
                        FixtureResponse::file(QStringLiteral("checking/ask_page0.html")).withDelay(100 * (i + 1)));
        items.push_back(askItem(keyword, QStringLiteral("widgets-shop.com")));
    }
    return items;
}

} // namespace

// The pause runs to its end and its item is reported then, after the end of
// the run; no other item is reported after the cancel.
void TestKeywordCheckService::cancelDuringPause()
{
    const qint64 pauseMs = 800;
    Items items = pausingRun(m_internet, pauseMs);
    KeywordCheckService service;
    Reports reports(service);
    service.checkEngineItems(pointers(items));
    // Two reports arrive before the first pause starts.
    QVERIFY(QTest::qWaitFor([&] { return reports.items.size() == 2; }, 30000));
    // Item 2 starts the pause.
    QVERIFY(QTest::qWaitFor([&] { return service.isPausing(); }, 30000));

    // Cancelling while paused ends the run, but the held item still comes once the pause is over.
    service.cancelKeywordCheck();
    QVERIFY(reports.waitFinished(30000));
    QCOMPARE(reports.items.size(), 2);
    QVERIFY(QTest::qWaitFor([&] { return reports.items.size() == 3; }, 30000));

    QCOMPARE(reports.items.at(2), items[2].get());
    // The held item is reported after the finish signal.
    QVERIFY(reports.times.at(2) > reports.finishedAt);
    // A further 200 ms with no new report shows that item 3 was never checked.
    QTest::qWait(200);
    QCOMPARE(reports.items.size(), 3);
    QCOMPARE(reports.finished, 1);
}

void TestKeywordCheckService::destroyDuringPause()
{
    // A 20 s pause, far longer than the 10 s allowed for destruction.
    Items items = pausingRun(m_internet, 20000);
    auto service = std::make_unique<KeywordCheckService>();
    Reports reports(*service);
    service->checkEngineItems(pointers(items));
    QVERIFY(QTest::qWaitFor([&] { return reports.items.size() == 2; }, 30000));
    QVERIFY(QTest::qWaitFor([&] { return service->isPausing(); }, 30000));

    // Not held by the pause of 20 s.
    QElapsedTimer destroying;
    destroying.start();
    // quitService comes before destruction in this test and in destroyDuringRun.
    service->quitService();
    service.reset();
    QVERIFY2(destroying.elapsed() < 10000, qPrintable(QString::number(destroying.elapsed())));
    QTest::qWait(100);
    // No report arrives after destruction, including the item held by the pause.
    QCOMPARE(reports.items.size(), 2);
}

void TestKeywordCheckService::noPauseWithoutAdvancedDelay()
{
    CheckTiming::setScale(0.01);
    options().numberOfKeywordsInCycle = 1;
    // isUseAdvancedDelay keeps the value init gave it here, so the 6 s pause that would exceed the
    // 5 s limit below must not happen.
    options().minutesOfPerCycle = 10; // 6 s if it paused
    options().setResultDepth(10);
    Items items;
    for (int i = 0; i < 4; ++i)
        items.push_back(askItem(QStringLiteral("kw"), QStringLiteral("widgets-shop.com")));
    KeywordCheckService service;
    service.averageEnginesPerKeyword = 0; // treated as 1
    Reports reports(service);
    service.checkEngineItems(pointers(items));
    QVERIFY(reports.waitFinished(5000));
    QCOMPARE(reports.items.size(), 4);
}

// Cancel during the waits before the items: the workers' waits end at once.
void TestKeywordCheckService::cancelDuringWait()
{
    // At scale 10 the 2000 ms item wait becomes 20 s, so every worker is still waiting when the
    // cancel comes.
    CheckTiming::setScale(10.0); // 20 s before each item
    Items items;
    for (int i = 0; i < 20; ++i)
        items.push_back(askItem(QStringLiteral("kw%1").arg(i)));
    KeywordCheckService service;
    Reports reports(service);
    service.checkEngineItems(pointers(items));
    // A non-zero active worker count means the workers have taken items and are in their waits.
    QVERIFY(QTest::qWaitFor([&] { return service.activeWorkerCount() > 0; }, 30000));

    service.cancelKeywordCheck();
    QVERIFY(reports.waitFinished(10000));

    // The extra 300 ms would catch a late report or request after the finish.
    QTest::qWait(300);
    QCOMPARE(reports.finished, 1);
    QCOMPARE(reports.items.size(), 0);
    // No request reached the server, so the waits ended without going on to the request.
    QCOMPARE(m_internet.requestCount(), 0);
    QVERIFY(!service.isServiceRunning());
}

// A silent server and a long deadline: cancel still ends the run at once,
// and the interrupted items keep what they held.
void TestKeywordCheckService::cancelDuringStalledRequest()
{
    CheckTiming::setScale(0.1); // 200 ms wait, 12 s deadline
    m_internet.clearRoutes();
    m_internet.setDefaultResponse(FixtureResponse::stall());
    // As many items as the service runs at once (it has a worker a core,
    // two on a small machine): each is waiting for its page at the cancel.
    const int inFlight = std::clamp(QThread::idealThreadCount(), 1, 3);
    Items items;
    for (int i = 0; i < inFlight; ++i) {
        items.push_back(askItem(QStringLiteral("kw%1").arg(i)));
        // A value a check would overwrite, so it shows that the interrupted items were left as
        // they were.
        items.back()->nupRank = 6;
    }
    KeywordCheckService service;
    Reports reports(service);
    service.checkEngineItems(pointers(items));
    QVERIFY(m_internet.waitForRequests(inFlight, 30000));

    // Not at the deadline of 12 s.
    QElapsedTimer cancelled;
    cancelled.start();
    service.cancelKeywordCheck();
    // 6000 ms is half the stalled request's 12 s deadline.
    QVERIFY(reports.waitFinished(6000));

    QVERIFY2(cancelled.elapsed() < 6000, qPrintable(QString::number(cancelled.elapsed())));
    QCOMPARE(reports.items.size(), 0);
    QCOMPARE(reports.finished, 1);
    // The interrupted items keep 6 rather than taking the failure value.
    for (const auto& item : items)
        QCOMPARE(item->nupRank, 6);
}

void TestKeywordCheckService::destroyDuringRun()
{
    CheckTiming::setScale(0.1);
    m_internet.clearRoutes();
    m_internet.setDefaultResponse(FixtureResponse::stall());
    Items items;
    for (int i = 0; i < 3; ++i)
        items.push_back(askItem(QStringLiteral("kw%1").arg(i)));
    auto service = std::make_unique<KeywordCheckService>();
    service->checkEngineItems(pointers(items));
    // All three stalled requests are in flight before the service is torn down.
    QVERIFY(m_internet.waitForRequests(3, 30000));

    // Not at the deadline of 12 s.
    QElapsedTimer destroying;
    destroying.start();
    service->quitService();
    service.reset();
    QVERIFY2(destroying.elapsed() < 6000, qPrintable(QString::number(destroying.elapsed())));
    QTest::qWait(100); // nothing posted by the workers may reach the dead service
}

void TestKeywordCheckService::newRunReplacesRunningOne()
{
    CheckTiming::setScale(0.1);
    m_internet.clearRoutes();
    // Only the old run's keyword stalls; the new run's keyword gets page 0.
    m_internet.addRoute(FixtureRoute::at(askHost(), QStringLiteral("/web")).withQueryItem("q", "slow"),
                        FixtureResponse::stall());
    serveAskPage(m_internet, 0, QStringLiteral("ask_page0.html"));
    Items oldRun;
    for (int i = 0; i < 2; ++i)
        oldRun.push_back(askItem(QStringLiteral("slow")));
    Items newRun;
    newRun.push_back(askItem(QStringLiteral("fast"), QStringLiteral("widgets-shop.com")));
    KeywordCheckService service;
    Reports reports(service);
    service.checkEngineItems(pointers(oldRun));
    QVERIFY(m_internet.waitForRequests(2, 30000));

    // Not at the old run's deadline of 12 s.
    QElapsedTimer replacing;
    replacing.start();
    // A new call while a run is going replaces that run, and the call returns well before the
    // stalled requests' deadline.
    service.checkEngineItems(pointers(newRun));
    QVERIFY2(replacing.elapsed() < 6000, qPrintable(QString::number(replacing.elapsed())));
    QVERIFY(reports.waitFinished());

    QTest::qWait(200);
    // Only the new run's item is reported, and only one finish signal arrives, so the replaced run
    // emits neither.
    QCOMPARE(reports.items, pointers(newRun));
    QCOMPARE(reports.finished, 1);
    QCOMPARE(newRun[0]->nupRank, 1);
}

// A result is reported as soon as its check ends, never kept back until a
// slower check ends: one engine never answers while two thousand other
// items are done. Those are of an engine the program does not check, so
// each ends at once and the workers' own bookkeeping between two items is
// not small next to them, as with real checks on a busy machine. Workers
// that took the items in shares would report the silent item's share only
// at its deadline.
void TestKeywordCheckService::noResultWaitsForASlowerCheck()
{
    if (QThread::idealThreadCount() < 2)
        QSKIP("one worker: every item waits for the one before it");
    // At scale 1.0 the deadline is ten times the 12 s seen at scale 0.1, that is 120 s, far beyond
    // the 30 s waits below.
    CheckTiming::setScale(1.0); // the silent page stays awaited for the whole test
    // Removes the wait before each item while the deadline stays long, so the 1999 other items end
    // at once.
    CheckTiming::setWaitScale(0.0);
    options().setResultDepth(10);
    m_internet.clearRoutes();
    m_internet.setDefaultResponse(FixtureResponse::stall());
    Items items;
    for (int i = 0; i < 2000; ++i) {
        items.push_back(askItem(QStringLiteral("kw%1").arg(i)));
        items.back()->engineName = QStringLiteral("Lycos");
    }
    const int silent = 1500;
    items[silent]->engineName = QStringLiteral("Ask");
    KeywordCheckService service;
    Reports reports(service);
    service.checkEngineItems(pointers(items));

    const int others = int(items.size()) - 1;
    QVERIFY2(QTest::qWaitFor([&] { return reports.items.size() == others; }, 30000),
             qPrintable(QStringLiteral("%1 of the other %2 results reported").arg(reports.items.size()).arg(others)));
    QVERIFY(m_internet.waitForRequests(1, 30000));
    // The silent item is still unreported and the run has not finished, so the others were not
    // held back by it.
    QVERIFY(!reports.items.contains(items[silent].get()));
    QCOMPARE(reports.finished, 0);
    // Ends the run so that the stalled check does not outlive the test.
    service.cancelKeywordCheck();
    QVERIFY(reports.waitFinished());
}

void TestKeywordCheckService::proxyChoice_data()
{
    QTest::addColumn<QStringList>("engines");
    QTest::addColumn<QList<bool>>("failed");
    QTest::addColumn<int>("position");
    // Each entry is a domain, then #, then an engine. In the first row both the first and third
    // entries name the engine, and the last one wins, giving position 2, even with ",x" after the
    // engine.
    const QString key = QStringLiteral("a.com#Ask_USA_English");
    QTest::newRow("last qualifying wins") << QStringList{key, "b.com#Bing_USA_English", "c.com#Ask_USA_English,x"}
                                          << QList<bool>{false, false, false} << 2;
    QTest::newRow("other letter case") << QStringList{"d.com#ask_usa_ENGLISH"} << QList<bool>{false} << 0;
    // The second entry has failed, so the choice falls back to the first, at position 0.
    QTest::newRow("failed one skipped") << QStringList{key, key} << QList<bool>{false, true} << 0;
    QTest::newRow("all failed") << QStringList{key} << QList<bool>{true} << int(KeywordCheckService::noProxy);
    QTest::newRow("empty list") << QStringList{} << QList<bool>{} << int(KeywordCheckService::noProxy);
}

void TestKeywordCheckService::proxyChoice()
{
    QFETCH(QStringList, engines);
    QFETCH(QList<bool>, failed);
    QFETCH(int, position);
    std::vector<std::unique_ptr<ProxyItem>> proxies;
    QList<ProxyItem*> list;
    for (int i = 0; i < engines.size(); ++i) {
        proxies.push_back(std::make_unique<ProxyItem>());
        proxies.back()->address = QStringLiteral("10.0.0.%1").arg(i + 1);
        proxies.back()->port = 8000 + i;
        proxies.back()->username = QStringLiteral("user%1").arg(i);
        proxies.back()->engines = engines.at(i);
        proxies.back()->isFailed = failed.at(i);
        list.append(proxies.back().get());
    }
    KeywordCheckService service;
    service.setProxyItems(list);
    QNetworkAccessManager manager;

    // The returned position indexes the list given to setProxyItems, or is noProxy when no entry
    // qualifies.
    QCOMPARE(service.setProxy(QStringLiteral("Ask_USA_English"), manager), position);
    if (position == KeywordCheckService::noProxy) {
        // Without a choice the manager keeps the default proxy, which here is the fixture server.
        QCOMPARE(manager.proxy().type(), QNetworkProxy::DefaultProxy);
    } else {
        QCOMPARE(manager.proxy().type(), QNetworkProxy::HttpProxy);
        QCOMPARE(manager.proxy().hostName(), QStringLiteral("10.0.0.%1").arg(position + 1));
        QCOMPARE(manager.proxy().port(), quint16(8000 + position));
        QCOMPARE(manager.proxy().user(), QStringLiteral("user%1").arg(position));
    }
    service.setProxyItems({});
}

void TestKeywordCheckService::proxyQuestion_data()
{
    QTest::addColumn<bool>("cancelUpdate");
    QTest::newRow("Ignore: direct requests, no second question") << false;
    QTest::newRow("Cancel: the run is cancelled") << true;
}

// Proxy mode, the variant assigned, no working proxy: the question comes
// once per run with the program's texts; the request goes on directly.
void TestKeywordCheckService::proxyQuestion()
{
    QFETCH(bool, cancelUpdate);
    QueuedPrompter prompter;
    // The prompter answers from this queue; true picks Cancel.
    prompter.answers = {cancelUpdate};
    options().setIsProxyMode(true);
    options().setResultDepth(10);
    auto data = std::make_shared<CheckDataSnapshot>();
    // The item's domain is assigned to this engine, and the only proxy that serves it has failed,
    // so no working proxy is left.
    data->addProxyAssignments(QStringLiteral("widgets-shop.com#Ask_USA_English"));
    ProxyItem failedProxy;
    failedProxy.engines = QStringLiteral("widgets-shop.com#Ask_USA_English");
    failedProxy.isFailed = true;
    Items items;
    for (int i = 0; i < 6; ++i)
        items.push_back(askItem(QStringLiteral("kw%1").arg(i), QStringLiteral("widgets-shop.com")));
    KeywordCheckService service;
    service.setProxyItems({&failedProxy});
    service.setDataSource(data);
    Reports reports(service);

    service.checkEngineItems(pointers(items));
    QVERIFY(reports.waitFinished());
    QTest::qWait(100);

    QCOMPARE(prompter.asked.size(), 1);
    QCOMPARE(prompter.asked.first().first, QStringLiteral("Proxy Mode Error"));
    QCOMPARE(prompter.asked.first().second,
             QStringLiteral("Sorry, all of your assigned proxy items do not work now.<br>Please reset and make sure "
                            "your proxy items work fine.<br>Click <b>Cancel</b> button to cancel current profile "
                            "update, or click <b>Ingore</b> button to continue the current updating process(will not "
                            "use the proxy)."));
    // Records the default that the prompt was shown with.
    QCOMPARE(prompter.defaults, QList<bool>{true});
    // readyToCancel is emitted only when Cancel is chosen.
    QCOMPARE(reports.readyToCancel, cancelUpdate ? 1 : 0);
    QCOMPARE(reports.finished, 1);
    // The failed proxy is never used.
    QCOMPARE(m_userProxy.requestCount(), 0);
    if (!cancelUpdate) {
        // One direct request per item: each item is at rank 1 on the first page.
        QCOMPARE(m_internet.requestCount(), 6);
        QCOMPARE(reports.items.size(), 6);
        for (const auto& item : items)
            QCOMPARE(item->nupRank, 1);
        // The next run asks again.
        prompter.answers = {false};
        Reports second(service);
        service.checkEngineItems({items[0].get()});
        QVERIFY(second.waitFinished());
        QTest::qWait(100);
        QCOMPARE(prompter.asked.size(), 2);
    }
    service.setProxyItems({});
}

// A proxy that failed a check is passed over by later checks until a new
// list is handed in.
void TestKeywordCheckService::failedProxyStaysSkipped()
{
    QueuedPrompter prompter;
    prompter.answers = {false};
    options().setIsProxyMode(true);
    options().setResultDepth(10);
    auto data = std::make_shared<CheckDataSnapshot>();
    data->addProxyAssignments(QStringLiteral("widgets-shop.com#Ask_USA_English"));
    ProxyItem dead;
    dead.address = QStringLiteral("127.0.0.1");
    // A local port with no listener, so a check through this proxy fails.
    dead.port = FixtureHttpServer::unusedPort();
    dead.engines = QStringLiteral("widgets-shop.com#Ask_USA_English");
    KeywordCheckService service;
    service.setProxyItems({&dead});
    service.setDataSource(data);

    auto first = askItem(QStringLiteral("kw"), QStringLiteral("widgets-shop.com"));
    Reports reports(service);
    service.checkEngineItems({first.get()});
    QVERIFY(reports.waitFinished());
    // The first check goes through the dead proxy and gets the failure value, with no question,
    // because the proxy had not yet failed when it was chosen.
    QCOMPARE(first->nupRank, -1);
    // isFailed is read with load(), so the flag is atomic.
    QVERIFY(dead.isFailed.load());
    QCOMPARE(prompter.asked.size(), 0);

    auto second = askItem(QStringLiteral("kw"), QStringLiteral("widgets-shop.com"));
    Reports again(service);
    service.checkEngineItems({second.get()});
    QVERIFY(again.waitFinished());
    QTest::qWait(100);
    QCOMPARE(second->nupRank, 1); // directly, after the question
    QCOMPARE(prompter.asked.size(), 1);
    service.setProxyItems({});
}

// A checking thread keeps its connections from one check to the next, but
// each check starts afresh otherwise: no cookie an earlier check was given,
// and its own proxy (or none) whatever the check before it used.
void TestKeywordCheckService::checksShareConnectionsButNotCookiesOrProxies()
{
    options().setIsProxyMode(true);
    for (FixtureHttpServer* server : {&m_internet, &m_userProxy}) {
        server->clearRoutes();
        for (int page = 0; page < 3; ++page)
            server->addRoute(FixtureRoute::at(askHost(), QStringLiteral("/web"))
                                 .withQueryItem(QStringLiteral("page"), QString::number(page)),
                             FixtureResponse::file(QStringLiteral("checking/ask_page%1.html").arg(page))
                                 .withCookie("visitor=" + QByteArray::number(page) + "; path=/"));
    }
    const QString proxied = QStringLiteral("proxied.com");
    auto data = std::make_shared<CheckDataSnapshot>();
    data->addProxyAssignments(proxied + QStringLiteral("#Ask_USA_English"));
    ProxyItem proxy;
    proxy.address = QStringLiteral("127.0.0.1");
    proxy.port = m_userProxy.port();
    proxy.engines = proxied + QStringLiteral("#Ask_USA_English");
    Items items;
    for (int i = 0; i < 60; ++i)
        items.push_back(askItem(QStringLiteral("kw%1").arg(i), i % 2 ? proxied : QStringLiteral("direct.com")));
    const int connectionsBefore = m_internet.connectionCount();
    KeywordCheckService service;
    service.setProxyItems({&proxy});
    service.setDataSource(data);
    Reports reports(service);
    service.checkEngineItems(pointers(items));
    QVERIFY(reports.waitFinished());

    QCOMPARE(reports.items.size(), 60);
    for (const FixtureHttpServer* server : {&m_internet, &m_userProxy}) {
        const bool viaProxy = server == &m_userProxy;
        const QList<FixtureRequest> requests = server->requests();
        // Each server sees at least one request for each of its 30 items.
        QVERIFY(requests.size() >= 30);
        for (const FixtureRequest& request : requests) {
            // The keyword number is parsed from "kwN" by dropping its first two characters; its
            // parity must match the server that received it.
            const int keyword = request.queryItem(QStringLiteral("q")).mid(2).toInt();
            QVERIFY2(bool(keyword % 2) == viaProxy, qPrintable(request.queryItem(QStringLiteral("q"))));
            // A check's own first page goes without any cookie.
            if (request.queryItem(QStringLiteral("page")) == QLatin1String("0"))
                QVERIFY2(!request.hasHeader("Cookie"), request.header("Cookie").constData());
        }
    }
    const int connections = m_internet.connectionCount() - connectionsBefore;
    // Fewer new connections than pages, and no more than the ideal thread count, so each thread
    // reused its connections across checks.
    QVERIFY2(connections <= QThread::idealThreadCount() && connections < m_internet.requestCount(),
             qPrintable(QStringLiteral("%1 connections for %2 pages").arg(connections).arg(m_internet.requestCount())));
    service.setProxyItems({});
}

// Runs the tests with a QCoreApplication. The .moc include is needed because the Q_OBJECT class is
// defined in this .cpp file.
QTEST_GUILESS_MAIN(TestKeywordCheckService)
#include "tst_keywordcheckservice.moc"
