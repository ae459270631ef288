/*
 * Drives the Bing check in its two modes through the shared EngineBench. Result pages come from
 * the one main host, told apart by the "first" item (1, 11, 21, ...) and carrying the market of
 * the item's area and language. With the interface switched on, answers come from
 * bingInterfaceHost told apart by "web.offset" (0, 10, 20, ...) and carry the user's id.
 * DebugCapture is used where the debug output must show a redirect, one line per interface
 * request, or never the id.
 */
#include "EngineFixtures.h"

#include "core/catalog/EngineHosts.h"

using namespace engines;

namespace {

const QString bing = QStringLiteral("Bing");
// The id set with setBingApi; interfacePlan checks it appears in the query but never in the debug
// output.
const QString userId = QStringLiteral("my-bing-app-id");
const QString interfacePath = QStringLiteral("/xml.aspx");

// Result pages, whatever the area, are asked of this one host; only mkt changes.
QString mainHost()
{
    return EngineServiceHosts::bingMainHost();
}

} // namespace

// The Bing check: depth / 10 result pages of the variant's market from the
// one main host, or as many interface answers with the user's id; no header
// of the program's own in either mode.
class TestBingCheck : public QObject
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
    void redirectIsFollowedUnchanged();
    void interfacePlan_data();
    void interfacePlan();
    void interfacePositions_data();
    void interfacePositions();
    void depthBelowTenSendsNothing_data();
    void depthBelowTenSendsNothing();

private:
    EngineBench m_bench;
};

// Each row's market is the mkt value expected for its language: Canada splits by French and
// English and falls to en-US otherwise, the United Kingdom is en-UK, an unknown area is en-US.
// Requests are depth / 10, so 45 asks four pages.
void TestBingCheck::resultPagePlan_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("market");
    QTest::addColumn<int>("requests");
    QTest::newRow("depth 30, USA") << 30 << "USA_English"
                                   << "en-US" << 3;
    QTest::newRow("depth 100") << 100 << "USA_English"
                               << "en-US" << 10;
    QTest::newRow("depth outside the table") << 45 << "USA_English"
                                             << "en-US" << 4;
    QTest::newRow("French Canada") << 30 << "Canada_French"
                                   << "fr-CA" << 3;
    QTest::newRow("English Canada") << 30 << "Canada_English"
                                    << "en-CA" << 3;
    QTest::newRow("Canada in another language") << 30 << "Canada_German"
                                                << "en-US" << 3;
    QTest::newRow("United Kingdom is en-UK") << 30 << "United Kingdom_English"
                                             << "en-UK" << 3;
    QTest::newRow("Norway") << 30 << "Norway_English"
                            << "nb-NO" << 3;
    QTest::newRow("blank inside the area") << 30 << "Czech Republic_English"
                                           << "cs-CZ" << 3;
    QTest::newRow("unknown area") << 30 << "Atlantis_English"
                                  << "en-US" << 3;
}

// The served page never holds nowhere.com, so every planned request goes out and the item ends
// with rank 0 and a fresh time.
void TestBingCheck::resultPagePlan()
{
    QFETCH(int, requests);
    QFETCH(QString, market);
    QFETCH(QString, language);
    QFETCH(int, depth);
    options().setResultDepth(depth);
    m_bench.internet.addRoute(FixtureRoute::at(mainHost(), QStringLiteral("/search")), page("bing_page1.html"));
    auto item = makeItem(bing, language, QStringLiteral("nowhere.com"));

    m_bench.check(*item);

    const QList<FixtureRequest> sent = m_bench.internet.requests();
    QCOMPARE(sent.size(), requests);
    for (int index = 0; index < sent.size(); ++index) {
        const FixtureRequest& request = sent.at(index);
        QCOMPARE(request.host, mainHost());
        QCOMPARE(request.path, QStringLiteral("/search"));
        // first is 10 * index + 1, so the third request asks from result 21.
        QCOMPARE(
            request.query,
            QStringLiteral("go=&form=W0FD&mkt=%1&filt=all&first=%2&q=blue%20widgets").arg(market).arg(10 * index + 1));
        // Bing gets no browser identity of the program's own, unlike AOL and Google.
        QVERIFY(request.header("User-Agent") != identity());
    }
    QCOMPARE(item->nupRank, 0);
    QVERIFY(isRecent(item->nupTime));
}

void TestBingCheck::positions_data()
{
    addPositionColumns("files");
    const QStringList pages{"bing_page1.html", "bing_page2.html", "bing_page3.html"};
    QTest::newRow("first page") << pages << "widgets-shop.com" << 1 << "http://www.widgets-shop.com/" << 1;
    QTest::newRow("second page, address as listed")
        << pages << "example.com" << 13 << "http://www.Example.com/blue-widgets.html" << 2;
    QTest::newRow("third page") << pages << "www.cheapwidgets.com" << 21 << "http://www.cheapwidgets.com/" << 3;
    QTest::newRow("not within the depth") << pages << "deepwidgets.com" << 0 << "" << 3;
    // The 503 on the second page ends the check with -1 after two requests; no third page is
    // asked.
    QTest::newRow("failed second page") << QStringList{"bing_page1.html", "503"} << "cheapwidgets.com" << -1 << "" << 2;
    QTest::newRow("no page with results is a failure")
        << QStringList{"bing_empty.html", "bing_empty.html", "bing_empty.html"} << "example.com" << -1 << "" << 3;
}

// The pages are keyed by first; with no catch-all, a request past the list would get the bench's
// default 404.
void TestBingCheck::positions()
{
    const ExpectedPosition expected = fetchExpectedPosition();
    QFETCH(QStringList, files);
    serveInOrder(m_bench.internet, mainHost(), QStringLiteral("/search"), QStringLiteral("first"), files,
                 [](int index) { return 10 * index + 1; });
    // Germany_English asks with its own market, which the routes ignore since they match only
    // host, path and first.
    auto item = makeItem(bing, QStringLiteral("Germany_English"), expected.site);

    m_bench.check(*item);

    verifyPosition(*item, expected, m_bench.internet, CheckTime::StampedNow);
}

// The target as given, no header of our own, and the redirect in the debug output.
void TestBingCheck::redirectIsFollowedUnchanged()
{
    // The redirect target is another host; the application proxy still routes it to the same
    // loopback server.
    m_bench.internet.addRoute(FixtureRoute::at(QStringLiteral("www.bing.test"), QStringLiteral("/results")),
                              page("bing_page1.html"));
    m_bench.internet.addRoute(FixtureRoute::at(mainHost(), QStringLiteral("/search")),
                              FixtureResponse::redirect("http://www.bing.test/results?x=1"));
    auto item = makeItem(bing, QStringLiteral("USA_English"), QStringLiteral("widgets-shop.com"));
    DebugCapture debug;

    m_bench.check(*item);

    QCOMPARE(item->nupRank, 1);
    const QList<FixtureRequest> requests = m_bench.internet.requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(1).host, QStringLiteral("www.bing.test"));
    QCOMPARE(requests.at(1).query, QStringLiteral("x=1"));
    QVERIFY(requests.at(1).header("User-Agent") != identity());
    const QStringList lines = DebugCapture::captured();
    // Exactly one debug line marks the redirect; the whole output is printed if the count differs.
    QVERIFY2(lines.filter(QStringLiteral("IN REDIRECT URL ::: ")).size() == 1, qPrintable(lines.join('\n')));
}

// encodedId is how the id must appear in the query, so two blanks go out as %20%20 rather than
// being trimmed or dropped.
void TestBingCheck::interfacePlan_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("encodedId");
    QTest::addColumn<QString>("language");
    QTest::newRow("USA") << userId << userId << "USA_English";
    QTest::newRow("Germany gets the same requests") << userId << userId << "Germany_English";
    QTest::newRow("an id of blanks is sent as it is") << "  "
                                                      << "%20%20"
                                                      << "USA_English";
}

// No market, no header of our own, and the id never in the debug output.
void TestBingCheck::interfacePlan()
{
    QFETCH(QString, language);
    QFETCH(QString, encodedId);
    QFETCH(QString, id);
    // Depth 50 asks five interface answers of 10 each.
    options().setResultDepth(50);
    options().setIsUseBingApi(true);
    options().setBingApi(id);
    m_bench.internet.addRoute(FixtureRoute::at(EngineServiceHosts::bingInterfaceHost(), interfacePath),
                              page("bing_api_answer1.xml"));
    auto item = makeItem(bing, language, QStringLiteral("nowhere.com"));
    DebugCapture debug;

    m_bench.check(*item);

    const QList<FixtureRequest> requests = m_bench.internet.requests();
    QCOMPARE(requests.size(), 5);
    for (int index = 0; index < requests.size(); ++index) {
        const FixtureRequest& request = requests.at(index);
        QCOMPARE(request.host, EngineServiceHosts::bingInterfaceHost());
        QCOMPARE(request.path, interfacePath);
        // web.offset is 10 * index, from 0 to 40; the query has no mkt whatever the language.
        QCOMPARE(request.query, QStringLiteral("AppID=%1&web.count=10&web.offset=%2&sources=web&query=blue%20widgets")
                                    .arg(encodedId)
                                    .arg(10 * index));
        QVERIFY(request.header("User-Agent") != identity());
    }
    const QStringList lines = DebugCapture::captured();
    // One line with this marker per request, five in all.
    QCOMPARE(lines.filter(QStringLiteral("=============== : ")).size(), 5);
    // A blank id is skipped here because two spaces would match ordinary debug text.
    if (id.trimmed().size() > 0) {
        for (const QString& line : lines)
            QVERIFY2(!line.contains(id), qPrintable(line));
    }
    QCOMPARE(item->nupRank, 0);
}

// Answers are keyed by web.offset at the reset depth of 30, so the plan is three requests.
void TestBingCheck::interfacePositions_data()
{
    addPositionColumns("answers");
    const QStringList answers{"bing_api_answer1.xml", "bing_api_answer2.xml", "bing_api_answer3.xml"};
    QTest::newRow("first answer") << answers << "widgets-shop.com" << 1 << "http://www.widgets-shop.com/" << 1;
    QTest::newRow("second answer counts on")
        << answers << "example.com" << 13 << "http://www.Example.com/blue-widgets.html" << 2;
    QTest::newRow("not within the depth") << answers << "deepwidgets.com" << 0 << "" << 3;
    QTest::newRow("error answers only") << QStringList{"bing_api_error.xml", "bing_api_error.xml", "bing_api_error.xml"}
                                        << "example.com" << -1 << "" << 3;
    // The 401 stops the check after the first request with -1.
    QTest::newRow("id refused with 401") << QStringList{"401"} << "example.com" << -1 << "" << 1;
}

void TestBingCheck::interfacePositions()
{
    const ExpectedPosition expected = fetchExpectedPosition();
    QFETCH(QStringList, answers);
    options().setIsUseBingApi(true);
    options().setBingApi(userId);
    serveInOrder(m_bench.internet, EngineServiceHosts::bingInterfaceHost(), interfacePath, QStringLiteral("web.offset"),
                 answers, [](int index) { return 10 * index; });
    auto item = makeItem(bing, QStringLiteral("USA_English"), expected.site);

    m_bench.check(*item);

    // The interface mode is not checked for a fresh time here, only rank, address and request
    // count.
    verifyPosition(*item, expected, m_bench.internet, CheckTime::NotChecked);
}

// Below 10 no page is planned in either mode: 5 / 10 and 9 / 10 give none.
void TestBingCheck::depthBelowTenSendsNothing_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("interface");
    QTest::newRow("result pages, depth 5") << 5 << false;
    QTest::newRow("result pages, depth 0") << 0 << false;
    QTest::newRow("interface, depth 9") << 9 << true;
}

// Nothing is asked; the item, already rolled over to today, gets the
// failure values rather than keeping an old day's result.
void TestBingCheck::depthBelowTenSendsNothing()
{
    QFETCH(bool, interface);
    QFETCH(int, depth);
    options().setResultDepth(depth);
    options().setIsUseBingApi(interface);
    options().setBingApi(userId);
    auto item = makeItem(bing, QStringLiteral("USA_English"));
    // A stale rank and address, so the test shows they are replaced rather than kept.
    item->nupRank = 4;
    item->nupUrl = QStringLiteral("http://www.example.com/old");

    m_bench.check(*item);

    QCOMPARE(m_bench.internet.requestCount(), 0);
    QCOMPARE(item->nupRank, -1);
    QCOMPARE(item->nupUrl, QString());
    QVERIFY(isRecent(item->nupTime));
}

QTEST_GUILESS_MAIN(TestBingCheck)
#include "tst_bingcheck.moc"
