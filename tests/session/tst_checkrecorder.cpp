// Check runs recorded in the core, with no window: workers check copies, each
// result reaches the loaded item and the data file as it is reported, a
// cancelled run ends without being reported as finished, and a run cannot
// start over a running one.

#include "core/catalog/EngineHosts.h"
#include "core/checking/CheckTiming.h"
#include "core/checking/KeywordCheckService.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/CheckRecorder.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/FixtureHttpServer.h"

#include <QLoggingCategory>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The value of pro_url that storedRows counts, and the one site that prepare duplicates.
const QString site = QStringLiteral("widgets-shop.com");
// The one engine given to duplicateProfiles, so prepare(n) yields n engine items.
const QString askKey = QStringLiteral("Ask_USA_English");

// Gives "widget 0" up to "widget count-1". The query route in cancelledRunEndsUnfinished answers
// only "widget 0".
QStringList keywordNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("widget %1").arg(i));
    return names;
}

// Flattens every engine item of every keyword of every profile. The pointers belong to the session
// and go stale once m_session is reset.
QList<EngineItem*> allItems(const ProfileSession& session)
{
    QList<EngineItem*> items;
    for (const KeywordProject* profile : session.profiles()) {
        for (const Keyword* keyword : profile->keywords())
            items.append(keyword->engines());
    }
    return items;
}

} // namespace

class TestCheckRecorder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void everyResultIsStoredAsItArrives();
    void workersNeverTouchLoadedItems();
    void secondRunIsRefusedWhileOneRuns();
    void cancelledRunEndsUnfinished_data();
    void cancelledRunEndsUnfinished();

private:
    void prepare(int keywords);
    int storedRows() const;

    FixtureHttpServer m_engines;
    // One fresh data file per test function, made in init and dropped last in cleanup.
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<ProfileSession> m_session;
    // Holds a pointer to m_session, so cleanup resets it first.
    std::unique_ptr<CheckRecorder> m_recorder;
};

void TestCheckRecorder::initTestCase()
{
    // Turns off debug output of the program's categories so check runs do not flood the test log.
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
    QVERIFY(m_engines.start());
    // Every request goes through the fixture server, so engine hosts are answered from fixture
    // files.
    QNetworkProxy::setApplicationProxy(m_engines.proxy());
}

void TestCheckRecorder::init()
{
    // Shrinks check delays for every test. cleanupTestCase sets the scale back to 1.0.
    CheckTiming::setScale(0.01);
    m_engines.clearRoutes();
    m_engines.clearRequests();
    // The default route answers every Ask query with the same page. Tests that need stalls or
    // delays clear it and add their own.
    m_engines.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                       FixtureResponse::file(QStringLiteral("checking/ask_page0.html")));
    m_fixture = std::make_unique<StoreFixture>();
    ProgramOptions* options = ProgramOptions::instance();
    // The options are set per test, before prepare builds the session, so every run uses depth 10,
    // no delay and no proxy mode.
    options->setResultDepth(10);
    options->setApplyDelayIndex(0);
    options->setIsProxyMode(false);
}

void TestCheckRecorder::cleanup()
{
    // Tears down in reverse order of dependency: recorder, session, store singleton, then the
    // fixture's files.
    m_recorder.reset();
    m_session.reset();
    SqlDb::resetInstance();
    m_fixture.reset();
}

void TestCheckRecorder::cleanupTestCase()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy());
    CheckTiming::setScale(1.0);
    ProgramOptions::destroyInstance();
}

void TestCheckRecorder::prepare(int keywords)
{
    SqlDb* store = m_fixture->openStore(m_fixture->defaultDataFile());
    // Creates one site × count keywords × one engine, so the item count equals the keyword count.
    QVERIFY(store->duplicateProfiles({site}, keywordNames(keywords), {askKey}));
    m_session = std::make_unique<ProfileSession>(store);
    m_session->loadProfiles();
    // Loads stored results in slices of 100 until all are in, so the items hold their stored
    // values before any run.
    while (!m_session->resultsLoaded())
        m_session->loadResultsSlice(100);
    m_recorder = std::make_unique<CheckRecorder>(m_session.get(), new KeywordCheckService);
}

int TestCheckRecorder::storedRows() const
{
    // Counts rows of the site at rank 1. The fixture page puts the site first, as the loop at the
    // end of everyResultIsStoredAsItArrives asserts, so this counts checked rows.
    return StoreFixture::rows(m_fixture->defaultDataFile(),
                              "SELECT COUNT(*) FROM engines WHERE nup_rank=1 AND pro_url=?", {site})
        .first()
        .first()
        .toInt();
}

void TestCheckRecorder::everyResultIsStoredAsItArrives()
{
    prepare(40);
    QSignalSpy recorded(m_recorder.get(), &CheckRecorder::resultRecorded);
    QSignalSpy finished(m_recorder.get(), &CheckRecorder::runFinished);
    // Each result is in the data file (read through a connection of its own)
    // when it is reported, not at the end of the run.
    int checkedOnReport = 0;
    // Runs at each report, in emission order, before the spies are read later. It queries the file
    // through StoreFixture rather than the session.
    connect(m_recorder.get(), &CheckRecorder::resultRecorded, this, [&](EngineItem* item, bool stored) {
        QVERIFY(stored);
        QVERIFY(item);
        const int rowsOfItem = StoreFixture::rows(m_fixture->defaultDataFile(),
                                                  "SELECT COUNT(*) FROM engines WHERE nup_rank=1 AND pro_url=? AND "
                                                  "keyword_id=?",
                                                  {site, item->keywordId})
                                   .first()
                                   .first()
                                   .toInt();
        // The row of this keyword must exist, and the file must hold at least as many rows as
        // results handled so far. For example, after the third report handled() is 3 and
        // storedRows() must be 3 or more.
        if (rowsOfItem == 1 && storedRows() >= m_recorder->handled())
            ++checkedOnReport;
    });
    QVERIFY(m_recorder->start(allItems(*m_session)));
    QVERIFY(finished.wait(20000));
    QCOMPARE(recorded.count(), 40);
    QCOMPARE(checkedOnReport, 40);
    QCOMPARE(finished.first().first().toInt(), 0);
    QCOMPARE(storedRows(), 40);
    for (const EngineItem* item : allItems(*m_session))
        QCOMPARE(item->nupRank, 1);
}

void TestCheckRecorder::workersNeverTouchLoadedItems()
{
    prepare(8);
    m_engines.clearRoutes();
    m_engines.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                       FixtureResponse::file(QStringLiteral("checking/ask_page0.html")).withDelay(300));
    const QList<EngineItem*> items = allItems(*m_session);
    QList<int> ranksBefore;
    for (const EngineItem* item : items)
        ranksBefore.append(item->nupRank);
    QSet<EngineItem*> reported;
    connect(m_recorder.get(), &CheckRecorder::resultRecorded, this,
            [&](EngineItem* item, bool) { reported.insert(item); });
    QSignalSpy finished(m_recorder.get(), &CheckRecorder::runFinished);
    QVERIFY(m_recorder->start(items));
    // While the workers wait for their pages, every loaded item that has not
    // been reported keeps its values.
    for (int round = 0; round < 20 && finished.isEmpty(); ++round) {
        QTest::qWait(20);
        for (int i = 0; i < items.size(); ++i) {
            if (!reported.contains(items.at(i)))
                QCOMPARE(items.at(i)->nupRank, ranksBefore.at(i));
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 20000);
    QCOMPARE(reported.size(), items.size());
}

void TestCheckRecorder::secondRunIsRefusedWhileOneRuns()
{
    prepare(4);
    m_engines.clearRoutes();
    m_engines.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                       FixtureResponse::stall());
    QVERIFY(m_recorder->start(allItems(*m_session)));
    QVERIFY(m_recorder->isRunning());
    // Its workers wait on the service's own pool, not on the global one
    // that painting shares.
    QVERIFY(m_engines.waitForRequests(1, 30000));
    QVERIFY(m_recorder->service()->activeWorkerCount() > 0);
    QVERIFY(!m_recorder->start(allItems(*m_session)));
    // Refused even with an empty list while a run is active.
    QVERIFY(!m_recorder->start({}));
}

void TestCheckRecorder::cancelledRunEndsUnfinished_data()
{
    QTest::addColumn<bool>("byProxyQuestion");
    QTest::newRow("cancelled by the user") << false;
    QTest::newRow("cancelled by the proxy question") << true;
}

// A cancelled run ends once its workers stop, never as a finished run, and
// keeps what it stored before the cancel.
void TestCheckRecorder::cancelledRunEndsUnfinished()
{
    QFETCH(bool, byProxyQuestion);
    prepare(4);
    m_engines.clearRoutes();
    // This query-specific route is added before the catch-all stall. Only "widget 0" is answered,
    // so exactly one result is stored before the cancel.
    m_engines.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web"))
                           .withQueryItem(QStringLiteral("q"), QStringLiteral("widget 0")),
                       FixtureResponse::file(QStringLiteral("checking/ask_page0.html")));
    m_engines.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                       FixtureResponse::stall());
    QSignalSpy recorded(m_recorder.get(), &CheckRecorder::resultRecorded);
    QSignalSpy cancelled(m_recorder.get(), &CheckRecorder::runCancelled);
    QSignalSpy finished(m_recorder.get(), &CheckRecorder::runFinished);
    QSignalSpy ended(m_recorder.get(), &CheckRecorder::cancelledRunEnded);
    QVERIFY(m_recorder->start(allItems(*m_session)));
    // Waits for that one result so the cancel comes while the other three stall.
    QVERIFY(recorded.wait(5000));
    if (byProxyQuestion) {
        KeywordCheckService* service = m_recorder->service();
        // Goes the way the service takes after its proxy question: cancel the check, then emit
        // readyToCancelUpdate as the service would.
        service->cancelKeywordCheck();
        emit service->readyToCancelUpdate();
    } else {
        m_recorder->cancel();
    }
    // runCancelled comes at once and isRunning turns false at once. cancelledRunEnded comes only
    // after the stalled workers stop.
    QCOMPARE(cancelled.count(), 1);
    QVERIFY(!m_recorder->isRunning());
    QVERIFY(ended.wait(5000));
    // Gives a late runFinished time to arrive before asserting that none came.
    QTest::qWait(100);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(storedRows(), 1);

    // The next run starts, and ends as a finished run.
    m_engines.clearRoutes();
    // All four keywords are answered now. The new run finishes with one row per keyword, and
    // cancelledRunEnded stays at 1.
    m_engines.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                       FixtureResponse::file(QStringLiteral("checking/ask_page0.html")));
    QVERIFY(m_recorder->start(allItems(*m_session)));
    QVERIFY(finished.wait(20000));
    QCOMPARE(ended.count(), 1);
    QCOMPARE(storedRows(), 4);
}

// Runs without a window, under a core application only.
QTEST_GUILESS_MAIN(TestCheckRecorder)
#include "tst_checkrecorder.moc"
