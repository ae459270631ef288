/*
 * Drives the Google check through the shared EngineBench: result pages from the area's web host,
 * planned by depth as start and num pairs, and the search interface with the user's key as eight
 * requests of eight results each. Positions come from saved pages keyed by "start" and answers
 * keyed the same way. Further tests follow redirects, check the Referer against header injection,
 * build plans directly from EngineCheckTable to see the scheme, and time the check to see the
 * extra wait, which the bench's 0.01 timing scale turns into milliseconds.
 */
#include "EngineFixtures.h"

#include "core/catalog/GoogleCodes.h"
#include "core/checking/EngineCheckTable.h"
#include "core/model/ProxyItem.h"
#include "core/options/CheckOptions.h"

#include <QElapsedTimer>

using namespace engines;

namespace {

const QString google = QStringLiteral("Google");
// The keyword "blue widgets" as it appears encoded in every query.
const QString keywordQuery = QStringLiteral("blue%20widgets");
const QString interfacePath = QStringLiteral("/ajax/services/search/web");
// Sent as the key item and checked to stay out of the debug output.
const QString userKey = QStringLiteral("my-google-key");

// The web host for an area; the default is the one the bench serves pages from in most tests.
QString webHost(const QString& area = QStringLiteral("USA"))
{
    return EngineServiceHosts::googleWebHost(area);
}

} // namespace

// The Google check: its result-page plan by depth, its search-interface plan
// with the user's key, the positions it stores across pages and answers, its
// redirect rule and its extra wait.
class TestGoogleCheck : public QObject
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
    void interfacePlan_data();
    void interfacePlan();
    void interfacePositions_data();
    void interfacePositions();
    void interfaceSwitchWithoutKeyReadsPages();
    void interfacesAreAskedOverHttps();
    void refererStaysOneLine();
    void redirects_data();
    void redirects();
    void extraWait_data();
    void extraWait();

private:
    void serveResultPages(const QStringList& files);
    EngineBench m_bench;
};

void TestGoogleCheck::serveResultPages(const QStringList& files)
{
    // Depth 100 asks from the starts 0, 10 and 30.
    const QList<int> starts{0, 10, 30};
    // Only three starts are known, so at most three files are served; any other start gets the
    // bench's default 404.
    serveInOrder(m_bench.internet, webHost(), QStringLiteral("/search"), QStringLiteral("start"), files,
                 [&starts](int index) { return starts.at(index); });
}

// Each start is the previous start plus the previous num, and the nums add up to the depth: depth
// 100 is 0+10, 10+20, 30+70. Depth 30 asks three pages of 10; a depth not in the table, and 0, are
// expected to plan as 100.
void TestGoogleCheck::resultPagePlan_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("hl");
    QTest::addColumn<QStringList>("starts");
    QTest::addColumn<QStringList>("nums");
    QTest::newRow("depth 30") << 30 << "USA_English" << webHost() << "en" << QStringList{"0", "10", "20"}
                              << QStringList{"10", "10", "10"};
    QTest::newRow("depth 50, United Kingdom") << 50 << "United Kingdom_English" << webHost("United Kingdom") << "en"
                                              << QStringList{"0", "10", "30"} << QStringList{"10", "20", "20"};
    QTest::newRow("depth 70, German") << 70 << "Germany_German" << webHost("Germany") << googleHlForLang("German")
                                      << QStringList{"0", "10", "30"} << QStringList{"10", "20", "40"};
    QTest::newRow("depth 100") << 100 << "USA_English" << webHost() << "en" << QStringList{"0", "10", "30"}
                               << QStringList{"10", "20", "70"};
    QTest::newRow("depth outside the table reads as 100")
        << 45 << "USA_English" << webHost() << "en" << QStringList{"0", "10", "30"} << QStringList{"10", "20", "70"};
    QTest::newRow("depth 0 reads as 100")
        << 0 << "USA_English" << webHost() << "en" << QStringList{"0", "10", "30"} << QStringList{"10", "20", "70"};
    QTest::newRow("unknown area and language use the defaults")
        << 30 << "Atlantis_Atlantean" << QStringLiteral("www.google.com") << "en" << QStringList{"0", "10", "20"}
        << QStringList{"10", "10", "10"};
}

void TestGoogleCheck::resultPagePlan()
{
    QFETCH(QStringList, nums);
    QFETCH(QStringList, starts);
    QFETCH(QString, hl);
    QFETCH(QString, host);
    QFETCH(QString, language);
    QFETCH(int, depth);
    // Guards the table: only the United Kingdom rows may expect a .co.uk host.
    QVERIFY(host.endsWith(QLatin1String(".co.uk")) == language.startsWith(QLatin1String("United Kingdom")));
    options().setResultDepth(depth);
    m_bench.internet.addRoute(FixtureRoute::at(host, QStringLiteral("/search")), page("google_page1.html"));
    auto item = makeItem(google, language, QStringLiteral("nowhere.com"));

    m_bench.check(*item);

    const QList<FixtureRequest> requests = m_bench.internet.requests();
    QCOMPARE(requests.size(), 3);
    for (int index = 0; index < requests.size(); ++index) {
        const FixtureRequest& request = requests.at(index);
        QCOMPARE(request.host, host);
        QCOMPARE(request.path, QStringLiteral("/search"));
        // The six items in this order; hl comes from googleHlForLang for the language part of the
        // item.
        QCOMPARE(request.query, QStringLiteral("hl=%1&start=%2&num=%3&as_dpr=all&sa=N&q=%4")
                                    .arg(hl, starts.at(index), nums.at(index), keywordQuery));
        QCOMPARE(request.header("User-Agent"), identity());
        // Result pages carry no Referer; only interface requests send the site as one.
        QVERIFY(!request.hasHeader("Referer"));
    }
    QCOMPARE(item->nupRank, 0);
    QCOMPARE(item->nupUrl, QString());
    QVERIFY(isRecent(item->nupTime));
}

void TestGoogleCheck::positions_data()
{
    addPositionColumns("files");
    const QStringList pages{"google_page1.html", "google_page2.html", "google_page3.html"};
    QTest::newRow("first page") << pages << "www.widgets-shop.com" << 1 << "http://www.widgets-shop.com/" << 1;
    QTest::newRow("second page, address as listed")
        << pages << "example.com" << 13 << "http://www.Example.com/blue-widgets.html" << 2;
    // The second page was asked for 20 and held 10: the third page's first
    // result is 21, not 31.
    QTest::newRow("third page counts on from the results seen")
        << pages << "cheapwidgets.com" << 21 << "http://www.cheapwidgets.com/" << 3;
    QTest::newRow("not within the depth") << pages << "nowhere.com" << 0 << "" << 3;
    // The third page is served but never asked: the 503 ends the check with -1 after two requests.
    QTest::newRow("failed second page") << QStringList{"google_page1.html", "503", "google_page3.html"}
                                        << "cheapwidgets.com" << -1 << "" << 2;
    QTest::newRow("no page with results is a failure")
        << QStringList{"google_empty.html", "google_empty.html", "google_empty.html"} << "example.com" << -1 << "" << 3;
}

// Depth 100 matches the starts 0, 10 and 30 that serveResultPages keys the files by.
void TestGoogleCheck::positions()
{
    const ExpectedPosition expected = fetchExpectedPosition();
    QFETCH(QStringList, files);
    options().setResultDepth(100);
    serveResultPages(files);
    auto item = makeItem(google, QStringLiteral("USA_English"), expected.site);
    // Stale values, so the rows expecting 0 and an empty address show they were overwritten.
    item->nupRank = 99;
    item->nupUrl = QStringLiteral("old");

    m_bench.check(*item);

    verifyPosition(*item, expected, m_bench.internet, CheckTime::StampedNow);
}

// gl is expected from the area and lr from the language, matched exactly: "french" in lower case
// and "Chinese (Traditional)" both fall back to lang_en, an unknown area to us.
void TestGoogleCheck::interfacePlan_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("gl");
    QTest::addColumn<QString>("lr");
    QTest::newRow("USA") << "USA_English"
                         << "us"
                         << "lang_en";
    QTest::newRow("United Kingdom, Hebrew")
        << "United Kingdom_Hebrew" << googleGlForArea("United Kingdom") << "lang_iw";
    QTest::newRow("Portuguese (Brazil)") << "Brazil_Portuguese (Brazil)" << googleGlForArea("Brazil") << "lang_pt";
    QTest::newRow("Portuguese (Portugal)")
        << "Portugal_Portuguese (Portugal)" << googleGlForArea("Portugal") << "lang_pt";
    QTest::newRow("letter case counts") << "USA_french"
                                        << "us"
                                        << "lang_en";
    QTest::newRow("the catalog's Chinese is not the table's")
        << "Taiwan_Chinese (Traditional)" << googleGlForArea("Taiwan") << "lang_en";
    QTest::newRow("unknown area and language") << "Atlantis_Atlantean"
                                               << "us"
                                               << "lang_en";
}

// Eight requests whatever the depth, with the user's key, the profile as
// Referer, and the key never in the debug output.
void TestGoogleCheck::interfacePlan()
{
    QFETCH(QString, lr);
    QFETCH(QString, gl);
    QFETCH(QString, language);
    // Depth 30, yet eight requests go out: the interface plan does not follow depth.
    options().setResultDepth(30);
    options().setIsUseGoogleApi(true);
    options().setGoogleApi(userKey);
    m_bench.internet.addRoute(FixtureRoute::at(EngineServiceHosts::googleInterfaceHost(), interfacePath),
                              page("google_api_answer1.json"));
    // The site is given with its scheme and must come back unchanged as the Referer.
    auto item = makeItem(google, language, QStringLiteral("http://www.nowhere.com/"));
    // hl is looked up from the part after the last '_', so "Portuguese (Brazil)" is passed whole.
    const QString hl = googleHlForLang(language.section(QLatin1Char('_'), -1));
    DebugCapture debug;

    m_bench.check(*item);

    const QStringList lines = DebugCapture::captured();
    const QList<FixtureRequest> requests = m_bench.internet.requests();
    QCOMPARE(requests.size(), 8);
    for (int index = 0; index < requests.size(); ++index) {
        const FixtureRequest& request = requests.at(index);
        QCOMPARE(request.host, EngineServiceHosts::googleInterfaceHost());
        QCOMPARE(request.path, interfacePath);
        // start is index * 8, from 0 to 56; the key sits between lr and q.
        QCOMPARE(request.query, QStringLiteral("hl=%1&start=%2&v=1.0&rsz=large&gl=%3&lr=%4&key=%5&q=%6")
                                    .arg(hl, QString::number(index * 8), gl, lr, userKey, keywordQuery));
        QCOMPARE(request.header("Referer"), QByteArray("http://www.nowhere.com/"));
        QCOMPARE(request.header("User-Agent"), identity());
    }
    for (const QString& line : lines)
        QVERIFY2(!line.contains(userKey), qPrintable(line));
    QCOMPARE(item->nupRank, 0);
}

void TestGoogleCheck::interfacePositions_data()
{
    addPositionColumns("answers");
    const QStringList answers{"google_api_answer1.json", "google_api_answer2.json", "google_api_answer3.json"};
    QTest::newRow("first answer") << answers << "widgets-shop.com" << 1 << "http://www.widgets-shop.com/" << 1;
    QTest::newRow("second answer counts on")
        << answers << "example.com" << 13 << "http://www.Example.com/blue-widgets.html" << 2;
    // Three answers are served and the catch-all empty answer meets the other five starts, so all
    // eight go out and the rank is 0.
    QTest::newRow("in none of the eight answers") << answers << "nowhere.com" << 0 << "" << 8;
    QTest::newRow("error answers only") << QStringList{"google_api_error.json"} << "example.com" << -1 << "" << 8;
    // The 403 ends the check after the first request with -1.
    QTest::newRow("key refused with 403") << QStringList{"403"} << "example.com" << -1 << "" << 1;
}

void TestGoogleCheck::interfacePositions()
{
    const ExpectedPosition expected = fetchExpectedPosition();
    QFETCH(QStringList, answers);
    options().setResultDepth(100);
    options().setIsUseGoogleApi(true);
    options().setGoogleApi(userKey);
    const QString host = EngineServiceHosts::googleInterfaceHost();
    for (int index = 0; index < answers.size(); ++index) {
        const FixtureResponse response = answers.at(index) == QLatin1String("403")
                                             ? FixtureResponse::answer(403, "{\"error\":\"forbidden\"}")
                                             : page(answers.at(index));
        FixtureRoute route = FixtureRoute::at(host, interfacePath);
        // With a single answer the route carries no start item, so the error answer or the 403
        // meets every request: the error row sees all eight, the 403 row stops at one.
        if (answers.size() > 1)
            route.withQueryItem(QStringLiteral("start"), QString::number(index * 8));
        m_bench.internet.addRoute(route, response);
    }
    // The empty answer is added last and meets any start not served above.
    m_bench.internet.addRoute(FixtureRoute::at(host, interfacePath), page("google_api_empty.json"));
    auto item = makeItem(google, QStringLiteral("USA_English"), expected.site);

    m_bench.check(*item);

    verifyPosition(*item, expected, m_bench.internet, CheckTime::NotChecked);
}

void TestGoogleCheck::interfaceSwitchWithoutKeyReadsPages()
{
    options().setIsUseGoogleApi(true);
    // The switch alone decides that there is no extra wait: a delay of 10 s
    // (at the tests' scale) would show.
    options().setCheckKeywordDelay(1000);
    // Only the page at start 0 is served; it holds widgets-shop.com, so one request is enough.
    serveResultPages({"google_page1.html"});
    auto item = makeItem(google, QStringLiteral("USA_English"), QStringLiteral("widgets-shop.com"));
    QElapsedTimer elapsed;
    elapsed.start();

    m_bench.check(*item);

    QVERIFY2(elapsed.elapsed() < 5000, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(item->nupRank, 1);
    // The switch is on but no key is set, so the check reads result pages from the web host, not
    // the interface host.
    QCOMPARE(m_bench.internet.lastRequest().host, webHost());
}

// The three search interfaces carry the user's key: https, while the result
// pages keep the scheme they have.
void TestGoogleCheck::interfacesAreAskedOverHttps()
{
    // The interface hosts are asked for https here; the bench's start had set http because the
    // fixture speaks no TLS.
    EngineServiceHosts::setInterfaceScheme(QStringLiteral("https"));
    CheckOptions withKeys;
    withKeys.resultDepth = 100;
    // One set with the switches and keys of all three engines, one with neither; only the first
    // should plan interface requests.
    withKeys.isUseGoogleApi = withKeys.isUseYahooApi = withKeys.isUseBingApi = true;
    withKeys.googleApiKey = withKeys.yahooApiKey = withKeys.bingApiKey = userKey;
    CheckOptions withoutKeys;
    withoutKeys.resultDepth = 100;
    QStringList schemes;
    for (const QString& engine : {QStringLiteral("Google"), QStringLiteral("Yahoo"), QStringLiteral("Bing")}) {
        // Each check is built by engine name and asked for its plan without sending anything.
        const std::unique_ptr<EngineCheck> check = EngineCheckTable::create(engine);
        QVERIFY(check);
        auto item = makeItem(engine, QStringLiteral("USA_English"));
        for (const CheckOptions& set : {withKeys, withoutKeys}) {
            const QList<PageRequest> plan = check->pagePlan(*item, set);
            QVERIFY(!plan.isEmpty());
            schemes.append(engine + QLatin1Char(' ') + plan.first().url.scheme());
        }
    }
    // Restores the http scheme start set, so later tests can reach the loopback fixture.
    EngineServiceHosts::setInterfaceScheme(QStringLiteral("http"));
    // Entries run engine by engine, with keys first and without keys second.
    QCOMPARE(schemes,
             (QStringList{"Google https", "Google http", "Yahoo https", "Yahoo http", "Bing https", "Bing http"}));
}

// A stored address with a line break cannot add a header of its own.
void TestGoogleCheck::refererStaysOneLine()
{
    options().setIsUseGoogleApi(true);
    options().setGoogleApi(userKey);
    m_bench.internet.addRoute(FixtureRoute::at(EngineServiceHosts::googleInterfaceHost(), interfacePath),
                              page("google_api_answer1.json"));
    // The site holds a CR LF followed by text shaped like a header.
    auto item = makeItem(google, QStringLiteral("USA_English"), QStringLiteral("widgets-shop.com\r\nX-Injected: 1"));

    m_bench.check(*item);

    QCOMPARE(m_bench.internet.requestCount(), 8);
    const FixtureRequest request = m_bench.internet.lastRequest();
    QVERIFY(!request.hasHeader("X-Injected"));
    // The line break is removed and the rest stays in the Referer as one value.
    QCOMPARE(request.header("Referer"), QByteArray("widgets-shop.comX-Injected: 1"));
}

// queryBefore is what the followed request's query must start with before the first request's
// query. The Hong Kong target written in capitals is expected to be asked at the lower-case host
// and /search with only the page's query, while another host keeps its own path and query, and a
// relative target stays on the web host.
void TestGoogleCheck::redirects_data()
{
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("queryBefore");
    QTest::addColumn<int>("rank");
    QTest::newRow("Hong Kong host in capitals")
        << QByteArray("http://") + EngineServiceHosts::googleHongKongHost().toUpper().toLatin1() +
               "/webhp?gws_rd=cr&q=x"
        << EngineServiceHosts::googleHongKongHost() << "/search"
        << "" << 1;
    QTest::newRow("other address keeps its query")
        << QByteArray("http://www.google.test/sorry/index?continue=1") << "www.google.test"
        << "/sorry/index"
        << "continue=1&" << 1;
    QTest::newRow("relative target") << QByteArray("/moved") << webHost() << "/moved"
                                     << "" << 1;
    QTest::newRow("second redirect fails") << QByteArray("http://www.google.test/again") << "www.google.test"
                                           << "/again"
                                           << "" << -1;
}

// The request after a redirect carries the page's six items again, after
// whatever query its base has, and the browser identity.
void TestGoogleCheck::redirects()
{
    QFETCH(int, rank);
    QFETCH(QString, queryBefore);
    QFETCH(QString, path);
    QFETCH(QString, host);
    QFETCH(QByteArray, location);
    // For the failing row the target redirects once more; the check is expected not to follow it
    // and to end with -1.
    const FixtureResponse answer = rank == -1 ? FixtureResponse::redirect("/yet-again") : page("google_page1.html");
    m_bench.internet.addRoute(FixtureRoute::at(host, path), answer);
    m_bench.internet.addRoute(FixtureRoute::at(webHost(), QStringLiteral("/search")),
                              FixtureResponse::redirect(location));
    auto item = makeItem(google, QStringLiteral("USA_English"), QStringLiteral("widgets-shop.com"));

    m_bench.check(*item);

    QCOMPARE(item->nupRank, rank);
    const QList<FixtureRequest> requests = m_bench.internet.requests();
    // Two requests in every row: the first to /search and the one redirect followed.
    QCOMPARE(requests.size(), 2);
    const FixtureRequest& followed = requests.at(1);
    QCOMPARE(followed.host, host);
    QCOMPARE(followed.path, path);
    // The page's own items are sent again after the redirect's query, so "continue=1&" comes first
    // when the target has one.
    QCOMPARE(followed.query, queryBefore + requests.at(0).query);
    QCOMPARE(followed.header("User-Agent"), identity());
}

// delayIndex 0 applies the delay to Google only, 1 to every engine; proxyMode serves through the
// user's proxy. A jitter of 5 adds 5 s, 50 ms at the scale, so both bounds rise by 50 ms.
void TestGoogleCheck::extraWait_data()
{
    QTest::addColumn<int>("delayIndex");
    QTest::addColumn<bool>("interfaceSwitch");
    QTest::addColumn<bool>("proxyMode");
    QTest::addColumn<int>("jitter");
    QTest::addColumn<int>("delaySeconds");
    QTest::addColumn<int>("minimumMs");
    QTest::addColumn<int>("maximumMs");
    // 100 s of delay is 1 s at the tests' scale; the jitter adds whole
    // seconds. The upper bounds leave room for a busy machine but not for
    // the wait twice; where no wait is due, one of 10 s would show.
    QTest::newRow("delay for Google only") << 0 << false << false << 0 << 100 << 1000 << 1999;
    QTest::newRow("with the largest jitter") << 0 << false << false << 5 << 100 << 1050 << 2099;
    QTest::newRow("delay for every engine: none here") << 1 << false << false << 0 << 1000 << 0 << 5000;
    QTest::newRow("proxy mode: none") << 0 << false << true << 0 << 1000 << 0 << 5000;
}

void TestGoogleCheck::extraWait()
{
    QFETCH(int, maximumMs);
    QFETCH(int, minimumMs);
    QFETCH(int, delaySeconds);
    QFETCH(int, jitter);
    QFETCH(bool, proxyMode);
    QFETCH(bool, interfaceSwitch);
    QFETCH(int, delayIndex);
    options().setApplyDelayIndex(delayIndex);
    options().setCheckKeywordDelay(delaySeconds);
    options().setIsUseGoogleApi(interfaceSwitch);
    options().setIsProxyMode(proxyMode);
    int bound = 0;
    // Records the upper bound the check asks the random source for and returns the row's jitter.
    CheckTiming::setRandomSource([jitter, &bound](int upper) {
        bound = upper;
        return jitter;
    });
    // In proxy mode the variant's proxy serves the pages.
    m_bench.data->addProxyAssignments(QStringLiteral("widgets-shop.com#Google_USA_English"));
    ProxyItem proxy;
    proxy.address = QStringLiteral("127.0.0.1");
    proxy.port = m_bench.userProxy.port();
    proxy.engines = QStringLiteral("widgets-shop.com#Google_USA_English");
    // In proxy mode the route sits on the user's proxy and the internet server must stay unasked.
    FixtureHttpServer& server = proxyMode ? m_bench.userProxy : m_bench.internet;
    server.addRoute(FixtureRoute::at(webHost(), QStringLiteral("/search")), page("google_page1.html"));
    auto item = makeItem(google, QStringLiteral("USA_English"), QStringLiteral("widgets-shop.com"));
    QElapsedTimer elapsed;
    elapsed.start();

    // The proxy list is passed in every row; only proxy mode sends through it.
    m_bench.check(*item, {&proxy});

    const qint64 took = elapsed.elapsed();
    // The source goes back to 0 before any comparison, so a failing row does not leave its jitter
    // for later tests, as reset does not touch it.
    CheckTiming::setRandomSource([](int) { return 0; });
    QCOMPARE(item->nupRank, 1);
    // Exactly one request on whichever server serves the page: the wait does not come with a
    // second request.
    QCOMPARE(server.requestCount(), 1);
    QVERIFY2(took >= minimumMs && took <= maximumMs, qPrintable(QString::number(took)));
    // The bound is checked only where a wait is due; where none is, the random source may never be
    // asked.
    if (minimumMs > 0)
        QCOMPARE(bound, 6); // 0 to 5 seconds
}

QTEST_GUILESS_MAIN(TestGoogleCheck)
#include "tst_googlecheck.moc"
