/*
 * Drives the AOL check through the shared EngineBench and checks what it sends and what it stores
 * on the item. Each test runs after init has reset the options and servers. It serves saved pages
 * from the loopback server that stands as the application proxy, runs m_bench.check on an item
 * made for "AOL", and compares the recorded requests or the item's rank, address and time. Pages
 * are told apart by their "page" query item, numbered from 1, and servePages adds a catch-all
 * empty page behind them.
 */
#include "EngineFixtures.h"

#include "core/catalog/EngineHosts.h"

using namespace engines;

namespace {

// The engine name that EngineBench::check matches to call checkAolRank; any other spelling would
// leave the returned value at -2 and fail its QCOMPARE.
const QString aol = QStringLiteral("AOL");

// Host the check is expected to ask for an area, taken from the catalog; rows compare against it
// rather than a written host, so "unknown area asks the USA host" expects aolHost() for Brazil.
QString aolHost(const QString& area = QStringLiteral("USA"))
{
    return domainForAol(area);
}

} // namespace

// The AOL check: pages numbered from 1 whose number and size follow the
// depth (Japan has its own rule), the second pattern for Japan and India,
// and the browser identity on every request.
class TestAolCheck : public QObject
{
    Q_OBJECT

private slots:
    // start must succeed once for the class, init clears routes, requests and options before every
    // row, and stop puts the application proxy, timing and scheme back.
    void initTestCase() { QVERIFY(m_bench.start()); }
    void init() { m_bench.reset(); }
    void cleanupTestCase() { m_bench.stop(); }

    void requestPlan_data();
    void requestPlan();
    void positions_data();
    void positions();
    void redirectKeepsIdentity();
    void competitorMode();

private:
    void servePages(const QStringList& files, const QString& area = QStringLiteral("USA"));
    EngineBench m_bench;
};

// The numbered routes answer page 1, 2, ... with the files in order; the catch-all added after
// them answers any page past the list, so a row expecting five requests with three files sees
// pages 4 and 5 come back empty.
void TestAolCheck::servePages(const QStringList& files, const QString& area)
{
    serveInOrder(m_bench.internet, aolHost(area), QStringLiteral("/aol/search"), QStringLiteral("page"), files,
                 [](int index) { return index + 1; });
    m_bench.internet.addRoute(FixtureRoute::at(aolHost(area), QStringLiteral("/aol/search")), page("aol_empty.html"));
}

// Depth decides how many pages and of what size: 30 is three of 10, 100 is five of 20 except in
// Japan, which asks ten of 10. A depth not in the table (60) is expected to give three of 20, 45
// in Japan four of 10, and a depth of 10 or less no request at all.
void TestAolCheck::requestPlan_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("count");
    QTest::newRow("depth 30") << 30 << "USA_English" << aolHost() << 3 << "10";
    QTest::newRow("depth 50") << 50 << "USA_English" << aolHost() << 5 << "10";
    QTest::newRow("depth 70, Germany") << 70 << "Germany_English" << aolHost("Germany") << 7 << "10";
    QTest::newRow("depth 100 is five of 20") << 100 << "USA_English" << aolHost() << 5 << "20";
    QTest::newRow("depth 100, Japan") << 100 << "Japan_English" << aolHost("Japan") << 10 << "10";
    QTest::newRow("depth 100, India") << 100 << "India_English" << aolHost("India") << 5 << "20";
    QTest::newRow("depth outside the table") << 60 << "USA_English" << aolHost() << 3 << "20";
    QTest::newRow("depth outside the table, Japan") << 45 << "Japan_English" << aolHost("Japan") << 4 << "10";
    QTest::newRow("blank inside the area") << 30 << "Hong Kong_English" << aolHost("Hong Kong") << 3 << "10";
    QTest::newRow("unknown area asks the USA host") << 30 << "Brazil_English" << aolHost() << 3 << "10";
    QTest::newRow("depth 10 gives no page") << 10 << "USA_English" << aolHost() << 0 << "20";
    QTest::newRow("depth 5 in Japan gives no page") << 5 << "Japan_English" << aolHost("Japan") << 0 << "10";
    QTest::newRow("depth 0") << 0 << "USA_English" << aolHost() << 0 << "20";
}

// One route answers every page with the same saved page, so only the plan shows: the count, host,
// query and identity of each request.
void TestAolCheck::requestPlan()
{
    QFETCH(QString, count);
    QFETCH(int, requests);
    QFETCH(QString, host);
    QFETCH(QString, language);
    QFETCH(int, depth);
    options().setResultDepth(depth);
    // The site is on no page, so every request of the plan goes out.
    m_bench.internet.addRoute(FixtureRoute::at(host, QStringLiteral("/aol/search")), page("aol_page1.html"));
    auto item = makeItem(aol, language, QStringLiteral("nowhere.com"));

    m_bench.check(*item);

    const QList<FixtureRequest> sent = m_bench.internet.requests();
    QCOMPARE(sent.size(), requests);
    for (int index = 0; index < sent.size(); ++index) {
        const FixtureRequest& request = sent.at(index);
        QCOMPARE(request.host, host);
        QCOMPARE(request.path, QStringLiteral("/aol/search"));
        // The query order is exact; index 0 is page=1, index 2 is page=3, and count_override is
        // the same on every request of a row.
        QCOMPARE(request.query,
                 QStringLiteral("query=blue%20widgets&count_override=%1&page=%2").arg(count).arg(index + 1));
        QCOMPARE(request.header("User-Agent"), identity());
    }
    // Nothing asked: the item, rolled over to today, is not left with an old day's result.
    if (requests == 0)
        QCOMPARE(item->nupRank, -1);
}

// Depth 100 is set in positions, so the plan is five pages of 20, or ten of 10 for Japan. Request
// counts show where the check stops: at the page holding the site, after a failed page, or after
// the whole plan.
void TestAolCheck::positions_data()
{
    QTest::addColumn<QString>("language");
    addPositionColumns("files");
    const QStringList pages{"aol_page1.html", "aol_page2.html", "aol_page3.html"};
    const QStringList japanPages{"aol_japan_page1.html", "aol_japan_page2.html", "aol_japan_page3.html"};
    QTest::newRow("first page") << "USA_English" << pages << "widgets-shop.com" << 1 << "http://www.widgets-shop.com/"
                                << 1;
    // Page 1 was asked for 20 results and held 10: page 2's third is 13, not 23.
    QTest::newRow("second page counts on from the results seen")
        << "USA_English" << pages << "example.com" << 13 << "http://www.Example.com/blue-widgets.html" << 2;
    QTest::newRow("third page") << "USA_English" << pages << "cheapwidgets.com" << 21 << "http://www.cheapwidgets.com/"
                                << 3;
    QTest::newRow("on none of the five pages") << "USA_English" << pages << "nowhere.com" << 0 << "" << 5;
    // The 503 stops the check on the second page: rank -1 with only two requests, though the plan
    // has five.
    QTest::newRow("failed second page") << "USA_English" << QStringList{"aol_page1.html", "503"} << "cheapwidgets.com"
                                        << -1 << "" << 2;
    QTest::newRow("no page with results is a failure")
        << "USA_English" << QStringList{"aol_empty.html"} << "example.com" << -1 << "" << 5;
    QTest::newRow("Japan's layout") << "Japan_English" << japanPages << "example.com" << 13
                                    << "http://www.Example.com/blue-widgets.html" << 2;
    QTest::newRow("India's layout") << "India_English" << japanPages << "cheapwidgets.com" << 21
                                    << "http://www.cheapwidgets.com/" << 3;
    // Japan's layout served to Germany finds nothing, and ends at -1 rather than 0 because no page
    // held results the check could read.
    QTest::newRow("other areas do not read it") << "Germany_English" << japanPages << "example.com" << -1 << "" << 5;
    QTest::newRow("Japan does not read the others") << "Japan_English" << pages << "example.com" << -1 << "" << 10;
}

// The area for the host is the language's part before the first '_', so "Japan_English" serves
// pages at aolHost("Japan").
void TestAolCheck::positions()
{
    const ExpectedPosition expected = fetchExpectedPosition();
    QFETCH(QStringList, files);
    QFETCH(QString, language);
    options().setResultDepth(100);
    servePages(files, language.section(QLatin1Char('_'), 0, 0));
    auto item = makeItem(aol, language, expected.site);
    // A stale rank from an earlier day, so a row expecting 0 or -1 shows that the check overwrote
    // it.
    item->nupRank = 99;

    m_bench.check(*item);

    verifyPosition(*item, expected, m_bench.internet, CheckTime::StampedNow);
}

void TestAolCheck::redirectKeepsIdentity()
{
    // The search path answers with a relative redirect to /moved on the same host, which serves
    // the first page holding widgets-shop.com.
    m_bench.internet.addRoute(FixtureRoute::at(aolHost(), QStringLiteral("/moved")), page("aol_page1.html"));
    m_bench.internet.addRoute(FixtureRoute::at(aolHost(), QStringLiteral("/aol/search")),
                              FixtureResponse::redirect("/moved?page=1"));
    auto item = makeItem(aol, QStringLiteral("USA_English"), QStringLiteral("widgets-shop.com"));

    m_bench.check(*item);

    QCOMPARE(item->nupRank, 1);
    const QList<FixtureRequest> requests = m_bench.internet.requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(1).path, QStringLiteral("/moved"));
    // The followed request must carry the same browser identity as the first, not a default one.
    QCOMPARE(requests.at(1).header("User-Agent"), identity());
}

// Depth 100, the site on page 2, one of two competitors nowhere: every page
// is asked, and the entries are written after the last one.
void TestAolCheck::competitorMode()
{
    options().setResultDepth(100);
    options().isEnableCompetitorMode = true;
    // Competitors are keyed by the item's site; one is given with scheme and www, the other bare.
    m_bench.data->setCompetitors(QStringLiteral("example.com"),
                                 {QStringLiteral("http://www.rival.org"), QStringLiteral("nowhere.org")});
    servePages({"aol_page1.html", "aol_page2.html", "aol_page3.html"});
    auto item = makeItem(aol, QStringLiteral("USA_English"), QStringLiteral("example.com"));

    m_bench.check(*item);

    QCOMPARE(item->nupRank, 13);
    // Each entry keeps the competitor as it was given, followed by "( # )" and its rank; the one
    // never found gets 0.
    QCOMPARE(item->compe,
             (QStringList{QStringLiteral("http://www.rival.org( # )7"), QStringLiteral("nowhere.org( # )0")}));
    // Five requests although the site is found on page 2; without competitors the positions row
    // for example.com stops after two.
    QCOMPARE(m_bench.internet.requestCount(), 5);
}

QTEST_GUILESS_MAIN(TestAolCheck)
#include "tst_aolcheck.moc"
