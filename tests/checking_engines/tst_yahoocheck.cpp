/*
 * Runs the Yahoo rank check through an EngineBench against a fixture HTTP server, and checks both
 * the requests sent and the rank, address and time recorded on the item. In result-page mode the
 * check asks for offsets 1, 11, 21 and so on up to ten pages. It stops early once the site is
 * found or a page fails. In interface mode, switched on together with the user's id, it sends XML
 * requests in steps of 50 results, and the depth sets how many are sent. Data-driven rows feed the
 * same bodies, and each row sets the options it depends on.
 */
#include "EngineFixtures.h"

#include "core/catalog/EngineHosts.h"
#include "core/catalog/EngineList.h"

using namespace engines;

namespace {

const QString yahoo = QStringLiteral("Yahoo");
const QString userId = QStringLiteral("my-yahoo-app-id");
// The keyword "blue widgets" as a single percent-encoded segment after the interface's fixed path.
const QString interfacePath = QStringLiteral("/ysearch/web/v1/blue%20widgets");

// Defaults to the USA English host. It is empty when the catalog has no host for the area, which
// areaWithoutHostFails relies on.
QString pageHost(const QString& area = QStringLiteral("USA"), const QString& language = QStringLiteral("English"))
{
    return domainForYahoo(area, language);
}

} // namespace

// The Yahoo check: ten result pages whatever the depth, each with a fresh
// cookie jar, Japan's pattern, and the search interface with the user's own
// application id (none is built in).
class TestYahooCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_bench.start()); }
    void init() { m_bench.reset(); }
    void cleanupTestCase() { m_bench.stop(); }

    void resultPagePlan_data();
    void resultPagePlan();
    void positions_data();
    void positions();
    void freshCookieJarForEachPage();
    void areaWithoutHostFails();
    void interfacePlan_data();
    void interfacePlan();
    void interfacePositions_data();
    void interfacePositions();
    void interfaceWithoutIdReadsPages();
    void keywordIsOnePathSegment();

private:
    void servePages(const QStringList& files, const QString& area = QStringLiteral("USA"));
    EngineBench m_bench;
};

void TestYahooCheck::servePages(const QStringList& files, const QString& area)
{
    // The files are served in order on query item "b", at offsets 1 + 10 × index: the third file
    // answers b=21.
    serveInOrder(m_bench.internet, pageHost(area), QStringLiteral("/search"), QStringLiteral("b"), files,
                 [](int index) { return 1 + 10 * index; });
    // The pages after the saved ones list nothing.
    m_bench.internet.addRoute(FixtureRoute::at(pageHost(area), QStringLiteral("/search")), page("yahoo_empty.html"));
}

void TestYahooCheck::resultPagePlan_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("host");
    QTest::newRow("depth 30 still reads ten pages") << 30 << "USA_English" << pageHost();
    QTest::newRow("depth 100") << 100 << "USA_English" << pageHost();
    QTest::newRow("depth 0") << 0 << "USA_English" << pageHost();
    QTest::newRow("French Canada") << 50 << "Canada_French" << pageHost("Canada", "French");
    QTest::newRow("English Canada") << 50 << "Canada_English" << pageHost("Canada", "English");
    QTest::newRow("Hong Kong") << 50 << "Hong Kong_English" << pageHost("Hong Kong");
}

void TestYahooCheck::resultPagePlan()
{
    QFETCH(QString, host);
    QFETCH(QString, language);
    QFETCH(int, depth);
    QVERIFY(!host.isEmpty());
    options().setResultDepth(depth);
    // This route has no query item, so page 1 answers every offset. "nowhere.com" is on none of
    // the pages, so all ten are read whatever the depth.
    m_bench.internet.addRoute(FixtureRoute::at(host, QStringLiteral("/search")), page("yahoo_page1.html"));
    auto item = makeItem(yahoo, language, QStringLiteral("nowhere.com"));

    m_bench.check(*item);

    const QList<FixtureRequest> requests = m_bench.internet.requests();
    QCOMPARE(requests.size(), 10);
    for (int index = 0; index < requests.size(); ++index) {
        const FixtureRequest& request = requests.at(index);
        QCOMPARE(request.host, host);
        QCOMPARE(request.path, QStringLiteral("/search"));
        // Offsets step by ten from 1, so the tenth request asks for b=91, and the keyword follows
        // as "p".
        QCOMPARE(request.query, QStringLiteral("ei=UTF-8&b=%1&p=blue%20widgets").arg(1 + 10 * index));
        QCOMPARE(request.header("User-Agent"), identity());
    }
    // Rank 0 with no address means checked and not found; failures elsewhere record -1.
    QCOMPARE(item->nupRank, 0);
    QCOMPARE(item->nupUrl, QString());
    QVERIFY(isRecent(item->nupTime));
}

void TestYahooCheck::positions_data()
{
    QTest::addColumn<QString>("language");
    addPositionColumns("files");
    const QStringList pages{"yahoo_page1.html", "yahoo_page2.html", "yahoo_page3.html", "yahoo_page4.html"};
    // After the language and files, each row gives the site, the expected rank, the expected
    // address and the number of requests expected.
    QTest::newRow("first page") << "USA_English" << pages << "widgets-shop.com" << 1 << "www.widgets-shop.com/" << 1;
    // Rank 13 is the third result on the page at offset 11. The address keeps the capitalisation
    // the page lists.
    QTest::newRow("second page, address as listed")
        << "USA_English" << pages << "http://www.example.com" << 13 << "www.Example.com/blue-widgets.html" << 2;
    // Yahoo's pages are read whatever the depth, but a position past it
    // was not asked for: not listed.
    QTest::newRow("beyond the depth of 30")
        << "USA_English" << pages << "deepwidgets.com" << 0 << "" << 10;
    QTest::newRow("on none of the ten pages") << "USA_English" << pages << "nowhere.com" << 0 << "" << 10;
    // The third answer is status 503, so the check stops after three requests and records -1 even
    // though two pages were read.
    QTest::newRow("failed third page") << "USA_English" << QStringList{"yahoo_page1.html", "yahoo_page2.html", "503"}
                                       << "deepwidgets.com" << -1 << "" << 3;
    // No page lists any result at all, which counts as a failure (-1), unlike a site merely absent
    // (0).
    QTest::newRow("no page with results is a failure")
        << "USA_English" << QStringList{"yahoo_empty.html"} << "example.com" << -1 << "" << 10;
    QTest::newRow("Japan's pages") << "Japan_English" << QStringList{"yahoo_japan_page1.html", "yahoo_japan_page2.html"}
                                   << "example.com" << 13 << "www.Example.com/blue-widgets.html" << 2;
    // Japan's host served the usual layout: nothing is read from it, and all ten requests end in
    // -1.
    QTest::newRow("Japan reads no other layout")
        << "Japan_English" << QStringList{"yahoo_page1.html", "yahoo_page2.html"} << "example.com" << -1 << "" << 10;
}

void TestYahooCheck::positions()
{
    const ExpectedPosition expected = fetchExpectedPosition();
    QFETCH(QStringList, files);
    QFETCH(QString, language);
    options().setResultDepth(30);
    // The area is the language up to '_': "Japan_English" serves the pages at Japan's host.
    servePages(files, language.section(QLatin1Char('_'), 0, 0));
    auto item = makeItem(yahoo, language, expected.site);

    m_bench.check(*item);

    verifyPosition(*item, expected, m_bench.internet, CheckTime::StampedNow);
}

// A page sends no cookie that an earlier page's answers set; the request
// that follows a page's redirect sends the cookie that redirect set.
void TestYahooCheck::freshCookieJarForEachPage()
{
    const QString host = pageHost();
    // Page 1 sets cookie "seen". The offset-11 request is redirected to /search2 and sets "hop".
    // The site is found on the page after the redirect, so three requests are made in all.
    m_bench.internet.addRoute(FixtureRoute::at(host, QStringLiteral("/search")).withQueryItem("b", "1"),
                              page("yahoo_page1.html").withCookie("seen=1; path=/"));
    m_bench.internet.addRoute(FixtureRoute::at(host, QStringLiteral("/search")).withQueryItem("b", "11"),
                              FixtureResponse::redirect("/search2?b=11").withCookie("hop=2; path=/"));
    m_bench.internet.addRoute(FixtureRoute::at(host, QStringLiteral("/search2")), page("yahoo_page2.html"));
    auto item = makeItem(yahoo, QStringLiteral("USA_English"), QStringLiteral("example.com"));

    m_bench.check(*item);

    QCOMPARE(item->nupRank, 13);
    const QList<FixtureRequest> requests = m_bench.internet.requests();
    QCOMPARE(requests.size(), 3);
    QVERIFY(!requests.at(0).hasHeader("Cookie"));
    QVERIFY2(!requests.at(1).hasHeader("Cookie"), requests.at(1).header("Cookie").constData());
    QCOMPARE(requests.at(2).path, QStringLiteral("/search2"));
    QCOMPARE(requests.at(2).header("Cookie"), QByteArray("hop=2"));
    QCOMPARE(requests.at(2).header("User-Agent"), identity());
}

// The catalog has no result-page host for the area: the request has no
// host and fails, and so does the check.
void TestYahooCheck::areaWithoutHostFails()
{
    QVERIFY(pageHost(QStringLiteral("Atlantis")).isEmpty());
    // A default answer would serve any request, so a count of zero shows that none was sent.
    m_bench.internet.setDefaultResponse(page("yahoo_page1.html"));
    auto item = makeItem(yahoo, QStringLiteral("Atlantis_English"), QStringLiteral("widgets-shop.com"));

    m_bench.check(*item);

    QCOMPARE(item->nupRank, -1);
    QCOMPARE(item->nupUrl, QString());
    QVERIFY(isRecent(item->nupTime));
    QCOMPARE(m_bench.internet.requestCount(), 0);
}

void TestYahooCheck::interfacePlan_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("starts");
    // Each row gives the depth, the language, the expected region and lang items, and the start
    // value of each request. Regions for most areas are the first label of the area's page host.
    QTest::newRow("USA, depth 30") << 30 << "USA_English"
                                   << "us"
                                   << "en" << QStringList{"0"};
    QTest::newRow("depth 50, one answer") << 50 << "USA_English"
                                          << "us"
                                          << "en" << QStringList{"0"};
    // The interface counts from 0: the 51st result is "start" 50.
    QTest::newRow("depth 70, two answers") << 70 << "USA_English"
                                           << "us"
                                           << "en" << QStringList{"0", "50"};
    // Depth 0 still sends one request, at start 0.
    QTest::newRow("depth 0") << 0 << "USA_English"
                             << "us"
                             << "en" << QStringList{"0"};
    QTest::newRow("Japan") << 30 << "Japan_English"
                           << "jp"
                           << "jp" << QStringList{"0"};
    QTest::newRow("French Canada") << 30 << "Canada_French" << pageHost("Canada", "French").section('.', 0, 0) << "fr"
                                   << QStringList{"0"};
    QTest::newRow("English Canada") << 30 << "Canada_English" << pageHost("Canada", "English").section('.', 0, 0)
                                    << "en" << QStringList{"0"};
    QTest::newRow("Brazil") << 30 << "Brazil_English" << pageHost("Brazil").section('.', 0, 0) << "pt"
                            << QStringList{"0"};
    QTest::newRow("Philippines in English")
        << 30 << "Philippines_English" << pageHost("Philippines").section('.', 0, 0) << "en" << QStringList{"0"};
    // Greece still takes its region from the host, and lang falls back to "en".
    QTest::newRow("Greece has no row") << 30 << "Greece_English" << pageHost("Greece").section('.', 0, 0) << "en"
                                       << QStringList{"0"};
    // An area with no host sends an empty region, not a failed request.
    QTest::newRow("unknown area: no region") << 30 << "Atlantis_English"
                                             << ""
                                             << "en" << QStringList{"0"};
}

// With the user's id: no browser identity, no cookie, the id never in the
// debug output.
void TestYahooCheck::interfacePlan()
{
    QFETCH(QStringList, starts);
    QFETCH(QString, lang);
    QFETCH(QString, region);
    QFETCH(QString, language);
    QFETCH(int, depth);
    options().setResultDepth(depth);
    options().setIsUseYahooApi(true);
    options().setYahooApi(userId);
    // One route answers every start with the same XML, and sets a cookie.
    m_bench.internet.addRoute(FixtureRoute::at(EngineServiceHosts::yahooInterfaceHost(), interfacePath),
                              page("yahoo_api_answer1.xml").withCookie("api=1; path=/"));
    auto item = makeItem(yahoo, language, QStringLiteral("nowhere.com"));
    DebugCapture debug;

    m_bench.check(*item);

    const QStringList lines = DebugCapture::captured();
    const QList<FixtureRequest> requests = m_bench.internet.requests();
    QCOMPARE(requests.size(), starts.size());
    for (int index = 0; index < requests.size(); ++index) {
        const FixtureRequest& request = requests.at(index);
        QCOMPARE(request.host, EngineServiceHosts::yahooInterfaceHost());
        QCOMPARE(request.path, interfacePath);
        // Item order is fixed: appid, format, start, count of 50, region, lang.
        QCOMPARE(request.query, QStringLiteral("appid=%1&format=xml&start=%2&count=50&region=%3&lang=%4")
                                    .arg(userId, starts.at(index), region, lang));
        // The interface request does not carry the browser identity that page requests send.
        QVERIFY(request.header("User-Agent") != identity());
    }
    // Debug lines are captured during the whole check, and none may contain the id.
    for (const QString& line : lines)
        QVERIFY2(!line.contains(userId), qPrintable(line));
    QCOMPARE(item->nupRank, 0);
}

void TestYahooCheck::interfacePositions_data()
{
    QTest::addColumn<int>("depth");
    addPositionColumns("answers");
    const QStringList answers{"yahoo_api_answer1.xml", "yahoo_api_answer2.xml"};
    QTest::newRow("first answer") << 100 << answers << "widgets-shop.com" << 1 << "http://www.widgets-shop.com/" << 1;
    // Rank 53 is the third result of the answer at start 50.
    QTest::newRow("second answer counts on from 50")
        << 100 << answers << "example.com" << 53 << "http://www.Example.com/blue-widgets.html" << 2;
    // Depth 50 allows only the first answer, so example.com at 53 is not listed and one request is
    // made.
    QTest::newRow("not within one answer at depth 50") << 50 << answers << "example.com" << 0 << "" << 1;
    // An error answer ends the check with -1 after its single request.
    QTest::newRow("error answer") << 50 << QStringList{"yahoo_api_error.xml"} << "example.com" << -1 << "" << 1;
    QTest::newRow("second request refused")
        << 100 << QStringList{"yahoo_api_answer1.xml", "403"} << "example.com" << -1 << "" << 2;
}

void TestYahooCheck::interfacePositions()
{
    const ExpectedPosition expected = fetchExpectedPosition();
    QFETCH(QStringList, answers);
    QFETCH(int, depth);
    options().setResultDepth(depth);
    options().setIsUseYahooApi(true);
    options().setYahooApi(userId);
    serveInOrder(m_bench.internet, EngineServiceHosts::yahooInterfaceHost(), interfacePath, QStringLiteral("start"),
                 answers, [](int index) { return index * 50; });
    auto item = makeItem(yahoo, QStringLiteral("USA_English"), expected.site);

    m_bench.check(*item);

    verifyPosition(*item, expected, m_bench.internet, CheckTime::NotChecked);
}

// No id of the user's and no built-in one: the switch alone reads the pages.
void TestYahooCheck::interfaceWithoutIdReadsPages()
{
    // Precondition: no built-in ids exist, so only the user's id could switch the interface on.
    QVERIFY(yahooApiKeys.isEmpty());
    options().setIsUseYahooApi(true);
    // Only page 1 is served. widgets-shop.com is first on it, so one page request with the browser
    // identity is enough.
    servePages({"yahoo_page1.html"});
    auto item = makeItem(yahoo, QStringLiteral("USA_English"), QStringLiteral("widgets-shop.com"));

    m_bench.check(*item);

    QCOMPARE(item->nupRank, 1);
    QCOMPARE(m_bench.internet.requestCount(), 1);
    QCOMPARE(m_bench.internet.lastRequest().host, pageHost());
    QCOMPARE(m_bench.internet.lastRequest().header("User-Agent"), identity());
}

// "/", "?" and "#" in the keyword can neither end the path nor add items.
void TestYahooCheck::keywordIsOnePathSegment()
{
    options().setIsUseYahooApi(true);
    options().setYahooApi(userId);
    // The route names only the host, so any path is answered and the test can read the path that
    // was sent.
    m_bench.internet.addRoute(FixtureRoute::at(EngineServiceHosts::yahooInterfaceHost()),
                              page("yahoo_api_answer1.xml"));
    auto item = makeItem(yahoo, QStringLiteral("USA_English"), QStringLiteral("widgets-shop.com"),
                         QStringLiteral("a/b?appid=x#c d+é"));

    m_bench.check(*item);

    QCOMPARE(item->nupRank, 1);
    const FixtureRequest request = m_bench.internet.lastRequest();
    // Each reserved character is percent-encoded inside the segment: / %2F, ? %3F, = %3D, # %23,
    // space %20, + %2B, and é as UTF-8 %C3%A9.
    QCOMPARE(request.path, QStringLiteral("/ysearch/web/v1/a%2Fb%3Fappid%3Dx%23c%20d%2B%C3%A9"));
    // The "appid=x" inside the keyword adds no query item: the only appid is the user's, and it
    // comes first.
    QCOMPARE(request.queryItem(QStringLiteral("appid")), userId);
    QVERIFY(request.query.startsWith(QLatin1String("appid=") + userId + QLatin1String("&format=xml")));
}

QTEST_GUILESS_MAIN(TestYahooCheck)
#include "tst_yahoocheck.moc"
