// The check service reading competitors and proxy assignments straight from
// the data file, on its pool workers.
#include "EngineFixtures.h"

#include "core/catalog/EngineHosts.h"
#include "core/checking/SqlDbCheckDataSource.h"
#include "core/model/ProxyItem.h"
#include "core/store/SqlDb.h"
#include "tests/store/StoreFixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent>

using namespace engines;

namespace {

// Profile that init() stores the competitors and the proxy assignment for, and the site whose rank
// the run test checks.
const QString site = QStringLiteral("example.com");
// Engine-and-language key. Joined to the site with '#', it forms the assignment key stored in
// init(). Any other key, such as the Japan one in answersOnWorkerThreads, stays unassigned.
const QString aolKey = QStringLiteral("AOL_USA_English");

} // namespace

class TestSqlDbCheckDataSource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void answersOnWorkerThreads();
    void runUsesStoredCompetitorsAndProxy();

private:
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Returned by m_fixture->openStore(). It is used only between init() and cleanup(), and
    // cleanup() resets the fixture.
    SqlDb* m_store = nullptr;
    QList<ProxyItem*> m_proxies;
    // The application proxy set in initTestCase(), so a request sent without the stored proxy is
    // counted here. m_userProxy listens on the stored proxy's port, so a request counted there
    // went through the assignment.
    FixtureHttpServer m_internet;
    FixtureHttpServer m_userProxy;
};

void TestSqlDbCheckDataSource::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.checking.debug=false"));
    // Scales the check's timing down to a hundredth; cleanupTestCase() puts the scale back to 1.0.
    CheckTiming::setScale(0.01);
    QVERIFY(m_internet.start());
    QVERIFY(m_userProxy.start());
    QNetworkProxy::setApplicationProxy(m_internet.proxy());
}

void TestSqlDbCheckDataSource::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    const QString path = m_dir->filePath(QStringLiteral("data.db"));
    m_store = m_fixture->openStore(path);
    QVERIFY(m_store->isOpen());
    // The project row for the site goes in with raw SQL before competitors are appended for it.
    QVERIFY(StoreFixture::execute(path, QStringLiteral("INSERT INTO projects(pro_url) VALUES('example.com')")));
    // One competitor has a scheme and www, the other is bare; answersOnWorkerThreads expects both
    // back unchanged and in this order.
    QVERIFY(m_store->appendCompetitorForProfile(QStringLiteral("http://www.rival.org"), site));
    QVERIFY(m_store->appendCompetitorForProfile(QStringLiteral("nowhere.org"), site));
    // A loopback proxy on m_userProxy's port for area USA with status OK; this is the only proxy
    // the service gets.
    QVERIFY(m_store->appendProxy(QStringLiteral("127.0.0.1"), m_userProxy.port(), QStringLiteral("USA"),
                                 QStringLiteral("HTTP"), QStringLiteral("OK"), QString(), QString(), QString()));
    // Key "example.com#AOL_USA_English" is assigned area USA. It matches the item the run test
    // makes from engine AOL, language USA_English and this site.
    QVERIFY(m_store->updateProxyAreaAssigned(site + QLatin1Char('#') + aolKey, QStringLiteral("USA")));
    m_proxies = m_store->loadProxies();
    QCOMPARE(m_proxies.size(), 1);
    // Both servers are started once for the whole run, so routes and recorded requests are cleared
    // before each test.
    for (FixtureHttpServer* server : {&m_internet, &m_userProxy}) {
        server->clearRoutes();
        server->clearRequests();
    }
}

void TestSqlDbCheckDataSource::cleanup()
{
    m_proxies.clear();
    m_fixture.reset();
    m_dir.reset();
}

void TestSqlDbCheckDataSource::cleanupTestCase()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy());
    CheckTiming::setScale(1.0);
}

void TestSqlDbCheckDataSource::answersOnWorkerThreads()
{
    // The same four reads are done on this thread and on a QtConcurrent pool thread, and both must
    // give the expected list.
    const SqlDbCheckDataSource source(m_store);
    const auto read = [&source] {
        return QStringList{source.competitorListOfProfile(site).join(QLatin1Char(',')),
                           source.competitorListOfProfile(QStringLiteral("unknown.org")).join(QLatin1Char(',')),
                           source.isProxyAssigned(site, aolKey) ? "assigned" : "-",
                           source.isProxyAssigned(site, QStringLiteral("AOL_Japan_English")) ? "assigned" : "-"};
    };
    const QStringList expected{"http://www.rival.org,nowhere.org", "", "assigned", "-"};

    QCOMPARE(read(), expected);
    QCOMPARE(QtConcurrent::run(read).result(), expected);
    // A source with no store gives an empty list and no assignment.
    QCOMPARE(SqlDbCheckDataSource(nullptr).competitorListOfProfile(site), QStringList());
    QVERIFY(!SqlDbCheckDataSource(nullptr).isProxyAssigned(site, aolKey));
}

// A whole run in proxy and competitor mode: the worker reads the stored
// competitors and the stored assignment, and the pages come through the
// assigned proxy.
void TestSqlDbCheckDataSource::runUsesStoredCompetitorsAndProxy()
{
    options().setResultDepth(30);
    options().setIsProxyMode(true);
    options().isEnableCompetitorMode = true;
    // Pages 1 to 3 are routed only on m_userProxy, at the USA AOL host, so they are served only
    // when the request goes through the stored proxy.
    for (int index = 0; index < 3; ++index) {
        m_userProxy.addRoute(FixtureRoute::at(domainForAol(QStringLiteral("USA")), QStringLiteral("/aol/search"))
                                 .withQueryItem(QStringLiteral("page"), QString::number(index + 1)),
                             page(QStringLiteral("aol_page%1.html").arg(index + 1)));
    }
    KeywordCheckService service;
    service.setProxyItems(m_proxies);
    // Competitors and the assignment come from the data file through this source, not from lists
    // handed to the service.
    service.setDataSource(std::make_shared<SqlDbCheckDataSource>(m_store));
    QSignalSpy finished(&service, &KeywordCheckService::checkServiceFinished);
    auto item = makeItem(QStringLiteral("AOL"), QStringLiteral("USA_English"), site);

    service.checkEngineItems({item.get()});

    QVERIFY(finished.wait(10000));
    QCOMPARE(item->nupRank, 13);
    // Each competitor is recorded as address, "( # )" and its rank; nowhere.org at 0 is on none of
    // the pages read.
    QCOMPARE(item->compe,
             (QStringList{QStringLiteral("http://www.rival.org( # )7"), QStringLiteral("nowhere.org( # )0")}));
    QCOMPARE(m_userProxy.requestCount(), 3);
    // All three pages came through the stored proxy and none came directly.
    QCOMPARE(m_internet.requestCount(), 0);
    QVERIFY(!m_proxies.at(0)->isFailed.load());
    QVERIFY(m_fixture->criticals.isEmpty());
}

QTEST_GUILESS_MAIN(TestSqlDbCheckDataSource)
#include "tst_sqldbcheckdatasource.moc"
