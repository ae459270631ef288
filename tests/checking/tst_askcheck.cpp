/*
 * Tests the Ask rank check of KeywordCheckService against two loopback fixture servers. One is set
 * as the application proxy and stands in for the web; the other plays a user's own proxy. Each
 * test resets options, routes and recorded requests in init, serves fixture pages under the Ask
 * host and runs checkAskRank on an EngineItem. It then compares the item's rank, address, time and
 * competitor entries with the requests the servers recorded. initTestCase scales check timing down
 * so stalled answers end quickly, and cleanupTestCase restores the timing scale, the application
 * proxy and the options singleton.
 */
#include "CheckingFixtures.h"

#include "core/checking/CheckDataSnapshot.h"
#include "core/checking/EngineCheck.h"
#include "core/checking/KeywordCheckService.h"
#include "core/model/ProxyItem.h"
#include "tests/support/TemporaryHome.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QtTest>

#include <sys/resource.h>

using namespace checking;

namespace {

// ru_maxrss is the process's peak resident size, which on Linux is in kilobytes; being a
// high-water mark, a difference of two readings shows only growth past the earlier peak.
long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Engine key as it appears in proxy assignments and proxy engine lists, written "site#key" there.
const QString usaAsk = QStringLiteral("Ask_USA_English");

// Second part of the browser identity pair; the tests require that requests do not carry it as
// their User-Agent.
QByteArray identity()
{
    return EngineCheck::browserIdentity().second;
}

// An empty or misformatted time parses as invalid and counts as not recent; a valid one must lie
// within 60 seconds of now, on either side.
bool isRecent(const QString& time)
{
    const QDateTime stamp = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return stamp.isValid() && qAbs(stamp.secsTo(QDateTime::currentDateTime())) < 60;
}

} // namespace

// The request frame, driven through the Ask check: requests, positions,
// competitor entries, failures and the proxy of a check.
class TestAskCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void requestPlan_data();
    void requestPlan();
    void keywordEncoding_data();
    void keywordEncoding();
    void positions_data();
    void positions();
    void redirects_data();
    void redirects();
    void failures_data();
    void failures();
    void proxyWithCredentials();
    void proxyModeWithoutAssignment();
    void competitorMode_data();
    void competitorMode();
    void failureKeepsCompetitorEntries();
    void depthBelowTenSendsNothing();
    void positionsPastTheDepthAreNotListed_data();
    void positionsPastTheDepthAreNotListed();
    void oversizedPageFailsUnread_data();
    void oversizedPageFailsUnread();

private:
    // Runs one check with the test's snapshot as data source and requires a return of 0 and the
    // fetched page released from the item afterwards.
    void check(EngineItem& item);

    // Temporary home for the options the checks read.
    TemporaryHome m_home;
    // Application proxy standing in for the web; with no route it answers 404.
    FixtureHttpServer m_internet;
    // Proxy server that ProxyItem entries point at in the proxy tests.
    FixtureHttpServer m_userProxy;
    // Replaced in init so proxy assignments and competitors never carry over between tests.
    std::shared_ptr<CheckDataSnapshot> m_data;
};

void TestAskCheck::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Debug output of the checking category stays off for every test; redirects turns it on only
    // around its own check.
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.checking.debug=false"));
    // The 120 s deadline becomes 1.2 s.
    CheckTiming::setScale(0.01);
    QVERIFY(m_internet.start());
    QVERIFY(m_userProxy.start());
    // Requests without a proxy of their own go through m_internet, so it records every host asked
    // and marks the requests as arriving via a proxy.
    QNetworkProxy::setApplicationProxy(m_internet.proxy());
}

void TestAskCheck::init()
{
    resetOptions();
    // Both servers lose routes, recorded requests and any proxy credentials, and answer 404 by
    // default, so an unrouted request fails instead of waiting.
    for (FixtureHttpServer* server : {&m_internet, &m_userProxy}) {
        server->clearRoutes();
        server->clearRequests();
        server->clearProxyAuthentication();
        server->setDefaultResponse(FixtureResponse::answer(404));
    }
    m_data = std::make_shared<CheckDataSnapshot>();
}

void TestAskCheck::cleanupTestCase()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy());
    CheckTiming::setScale(1.0);
    // Destroys the options singleton that resetOptions filled during the run.
    ProgramOptions::destroyInstance();
}

void TestAskCheck::check(EngineItem& item)
{
    KeywordCheckService service;
    service.setDataSource(m_data);
    QCOMPARE(service.checkAskRank(item), 0);
    QVERIFY(item.pageSource.isNull());
}

void TestAskCheck::requestPlan_data()
{
    // The number of pages asked is the depth divided by ten, for example depth 70 gives 7 requests
    // numbered 0 to 6.
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("pages");
    QTest::newRow("depth 100") << 100 << "USA_English" << askHost("USA") << 10;
    QTest::newRow("depth 30 in Brazil") << 30 << "Brazil_English" << askHost("Brazil") << 3;
    QTest::newRow("depth 70 in United Kingdom") << 70 << "United Kingdom_English" << askHost("United Kingdom") << 7;
    // An area without an Ask host of its own is asked on the USA host.
    QTest::newRow("unknown area asks the USA host") << 50 << "Mexico_English" << askHost("USA") << 5;
}

void TestAskCheck::requestPlan()
{
    QFETCH(QString, language);
    QFETCH(int, depth);
    QFETCH(QString, host);
    QFETCH(int, pages);
    options().setResultDepth(depth);
    // One file for every page number, and it does not list nowhere.com, so the check walks the
    // whole plan.
    m_internet.serveFile(host, QStringLiteral("/web"), QStringLiteral("checking/ask_page1.html"));
    auto item = askItem(QStringLiteral("blue widgets"), QStringLiteral("nowhere.com"), language);

    check(*item);

    const QList<FixtureRequest> requests = m_internet.requests();
    QCOMPARE(requests.size(), pages);
    for (int page = 0; page < pages; ++page) {
        const FixtureRequest& request = requests.at(page);
        QVERIFY(request.viaProxy);
        QCOMPARE(request.host, host);
        QCOMPARE(request.path, QStringLiteral("/web"));
        // Only the page number changes from request to request; it starts at 0, and the blank in
        // the keyword goes out as %20.
        QCOMPARE(request.query, QStringLiteral("qsrc=2417&frstpgo=0&o=0&l=dir&page=%1&q=blue%20widgets").arg(page));
        QVERIFY(request.header("User-Agent") != identity());
    }
    // A site not found within the depth gives rank 0 and no address, yet the check time is still
    // written.
    QCOMPARE(item->nupRank, 0);
    QCOMPARE(item->nupUrl, QString());
    QVERIFY(isRecent(item->nupTime));
}

void TestAskCheck::keywordEncoding_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("encoded");
    // Reserved characters are percent-encoded and non-ASCII letters go out as their UTF-8 bytes,
    // for example ü as %C3%BC.
    QTest::newRow("plus") << "c++"
                          << "c%2B%2B";
    QTest::newRow("ampersand, blank and hash") << "a&b #1"
                                               << "a%26b%20%231";
    QTest::newRow("percent") << "100% cotton"
                             << "100%25%20cotton";
    QTest::newRow("equals") << "x=y"
                            << "x%3Dy";
    QTest::newRow("non-ASCII letters") << "bücher straße"
                                       << "b%C3%BCcher%20stra%C3%9Fe";
}

void TestAskCheck::keywordEncoding()
{
    QFETCH(QString, encoded);
    QFETCH(QString, keyword);
    options().setResultDepth(10);
    serveAskPage(m_internet, 0, QStringLiteral("ask_page0.html"));
    auto item = askItem(keyword, QStringLiteral("widgets-shop.com"));

    check(*item);

    QCOMPARE(m_internet.requestCount(), 1);
    const FixtureRequest request = m_internet.lastRequest();
    QVERIFY2(request.query.endsWith(QStringLiteral("&page=0&q=") + encoded), qPrintable(request.query));
    // Decoding the sent query item gives back the keyword unchanged.
    QCOMPARE(request.queryItem(QStringLiteral("q")), keyword);
    // widgets-shop.com is the first result of the page-0 fixture.
    QCOMPARE(item->nupRank, 1);
}

void TestAskCheck::positions_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("site");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("requests");
    const QStringList threePages{"ask_page0.html", "ask_page1.html", "ask_page2.html"};
    // The address is stored as the page lists it, letter case included.
    QTest::newRow("third page, address as listed")
        << 100 << threePages << "example.com" << 23 << "http://www.Example.com/blue-widgets.html" << 3;
    // A site stored with scheme and www matches the same result as the bare host.
    QTest::newRow("site stored with scheme and www")
        << 100 << threePages << "http://www.example.com" << 23 << "http://www.Example.com/blue-widgets.html" << 3;
    // Found on the first page, the check asks no further pages.
    QTest::newRow("first page, one request")
        << 100 << threePages << "widgets-shop.com" << 1 << "http://www.widgets-shop.com/" << 1;
    // Four results on page 1: page 2's second result is 10 + 4 + 2.
    QTest::newRow("short page counts on") << 100 << QStringList{"ask_page0.html", "ask_short.html", "ask_page2.html"}
                                          << "widgetguide.com" << 16 << "http://www.widgetguide.com/" << 3;
    // Depth 30 plans three pages; pages 1 and 2 both get the same file.
    QTest::newRow("not listed") << 30 << QStringList{"ask_page0.html", "ask_page1.html", "ask_page1.html"}
                                << "nowhere.com" << 0 << "" << 3;
    // Empty pages after the first still give rank 0, not the failure value -1.
    QTest::newRow("later empty pages are no failure")
        << 30 << QStringList{"ask_page0.html", "ask_empty.html", "ask_empty.html"} << "nowhere.com" << 0 << "" << 3;
    QTest::newRow("page's own charset") << 10 << QStringList{"ask_charset.html"} << "bücher-laden.de" << 1
                                        << "http://www.bücher-laden.de/angebote" << 1;
}

void TestAskCheck::positions()
{
    QFETCH(int, requests);
    QFETCH(QString, url);
    QFETCH(int, rank);
    QFETCH(QString, site);
    QFETCH(int, depth);
    QFETCH(QStringList, files);
    options().setResultDepth(depth);
    for (int page = 0; page < files.size(); ++page)
        serveAskPage(m_internet, page, files.at(page));
    auto item = askItem(QStringLiteral("blue widgets"), site);
    // Stale values, so the comparisons show the check overwrote them.
    item->nupRank = 99;
    item->nupUrl = QStringLiteral("old");

    check(*item);

    QCOMPARE(item->nupRank, rank);
    QCOMPARE(item->nupUrl, url);
    QVERIFY(isRecent(item->nupTime));
    QCOMPARE(m_internet.requestCount(), requests);
}

void TestAskCheck::redirects_data()
{
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("path");
    // A relative location is resolved against the Ask host; an absolute one leads to another host.
    QTest::newRow("relative") << QByteArray("/moved?page=0") << askHost() << "/moved";
    QTest::newRow("absolute") << QByteArray("http://www.elsewhere.test/results") << "www.elsewhere.test"
                              << "/results";
}

namespace {
// Global because the message handler is a plain function with no context of its own.
QStringList debugLines;
void recordDebugLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Keeps only debug lines of the checking category and drops every other message.
    if (type == QtDebugMsg && qstrcmp(context.category, "quorvane.checking") == 0)
        debugLines.append(message);
}
} // namespace

void TestAskCheck::redirects()
{
    QFETCH(QByteArray, location);
    QFETCH(QString, host);
    QFETCH(QString, path);
    options().setResultDepth(10);
    m_internet.addRoute(FixtureRoute::at(host, path), FixtureResponse::file(QStringLiteral("checking/ask_page2.html")));
    m_internet.addRoute(FixtureRoute::at(askHost(), QStringLiteral("/web")), FixtureResponse::redirect(location));
    auto item = askItem(QStringLiteral("blue widgets"));
    // Clear, enable the category, then install the handler, so only this check's lines are caught.
    debugLines.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.checking.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(recordDebugLine);

    check(*item);

    // The handler and filter are restored before any comparison, since a failing comparison
    // returns early and would leave them in place.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.checking.debug=false"));
    // Rank 3 comes from the page served at the redirect target; the planned request and the
    // followed one make two requests.
    QCOMPARE(item->nupRank, 3);
    QCOMPARE(m_internet.requestCount(), 2);
    // One line before the request of the plan (address, then the base with
    // its host), none before the one that follows the redirect; then the
    // result list of the accepted site.
    const QString planned = m_internet.requests().at(0).url.toString();
    QCOMPARE(debugLines.size(), 2);
    QCOMPARE(debugLines.at(0), planned + QStringLiteral("\nhttp://") + askHost() + QStringLiteral("/web?"));
    const FixtureRequest followed = m_internet.requests().at(1);
    QCOMPARE(followed.host, host);
    QCOMPARE(followed.path, path);
    QVERIFY(followed.header("User-Agent") != identity());
}

void TestAskCheck::failures_data()
{
    // Requests counts what the user's proxy sees before the check gives up; a second redirect
    // makes three, a dead proxy none.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("requests");
    QTest::newRow("404 on the second page") << "404" << 2;
    QTest::newRow("503 on the second page") << "503" << 2;
    QTest::newRow("connection dropped") << "drop" << 2;
    QTest::newRow("second redirect") << "redirect twice" << 3;
    QTest::newRow("server never answers") << "stall" << 2;
    QTest::newRow("header, then silence") << "headers then stall" << 2;
    QTest::newRow("body cut short") << "cut body" << 2;
    QTest::newRow("block pages only") << "block" << 3;
    QTest::newRow("407 without credentials") << "407" << 1;
    QTest::newRow("dead proxy") << "dead proxy" << 0;
}

// Every failure gives -1, no address, the time, marks the proxy of the
// check failed and sends nothing more.
void TestAskCheck::failures()
{
    QFETCH(int, requests);
    QFETCH(QString, kind);
    options().setResultDepth(30);
    options().setIsProxyMode(true);
    // Assigns the site and Ask key to a proxy, so the check must go through the user's proxy.
    m_data->addProxyAssignments(QStringLiteral("example.com#") + usaAsk);
    ProxyItem proxy;
    proxy.address = QStringLiteral("127.0.0.1");
    // A port nothing listens on, so the connection to the proxy is refused.
    proxy.port = kind == QLatin1String("dead proxy") ? FixtureHttpServer::unusedPort() : m_userProxy.port();
    proxy.engines = QStringLiteral("example.com#") + usaAsk;

    const QString file = QStringLiteral("checking/ask_page1.html");
    FixtureResponse failing = FixtureResponse::answer(404);
    if (kind == QLatin1String("503"))
        failing = FixtureResponse::answer(503, "busy");
    else if (kind == QLatin1String("drop"))
        failing = FixtureResponse::drop();
    else if (kind == QLatin1String("redirect twice")) {
        // Page 1 is sent to /again, which redirects once more; that second redirect ends the
        // check.
        m_userProxy.addRoute(FixtureRoute::at(askHost(), QStringLiteral("/again")),
                             FixtureResponse::redirect("/again?twice=1"));
        failing = FixtureResponse::redirect("/again");
    } else if (kind == QLatin1String("stall"))
        failing = FixtureResponse::stall();
    else if (kind == QLatin1String("headers then stall"))
        failing = FixtureResponse::file(file).withHeadersThenStall();
    else if (kind == QLatin1String("cut body"))
        failing = FixtureResponse::file(file).withCutBody(200);
    // Block pages answer every page, and 407 demands credentials this proxy item lacks; in the
    // remaining cases page 1 gets the failing answer and other pages get the normal file.
    if (kind == QLatin1String("block")) {
        m_userProxy.serveFile(askHost(), QStringLiteral("/web"), QStringLiteral("checking/ask_block.html"));
    } else if (kind == QLatin1String("407")) {
        m_userProxy.requireProxyAuthentication(QStringLiteral("user"), QStringLiteral("secret"));
    } else {
        m_userProxy.addRoute(FixtureRoute::at(askHost(), QStringLiteral("/web")).withQueryItem("page", "1"), failing);
        m_userProxy.serveFile(askHost(), QStringLiteral("/web"), file);
    }

    KeywordCheckService service;
    service.setProxyItems({&proxy});
    service.setDataSource(m_data);
    auto item = askItem(QStringLiteral("blue widgets"));
    // Earlier results that a failure must overwrite, except for the competitor entries.
    item->nupRank = 5;
    item->nupUrl = QStringLiteral("http://www.example.com/old");
    item->compe = QStringList{QStringLiteral("old( # )3")};

    QElapsedTimer elapsed;
    elapsed.start();
    service.checkAskRank(*item);

    QCOMPARE(item->nupRank, -1);
    QCOMPARE(item->nupUrl, QString());
    QVERIFY(isRecent(item->nupTime));
    // Competitor entries are left as they were before the failed check.
    QCOMPARE(item->compe, QStringList{QStringLiteral("old( # )3")});
    QVERIFY(proxy.isFailed.load());
    QVERIFY(item->pageSource.isNull());
    // 407 answers are recorded too; the retry with credentials never comes.
    // Qt may send a request again on a new connection after a drop.
    if (kind == QLatin1String("drop"))
        QVERIFY(m_userProxy.requestCount() >= requests);
    else
        QCOMPARE(m_userProxy.requestCount(), requests);
    // The page after the failing one is never asked; with two requests, page number 2 never
    // appears.
    QVERIFY(!pagesAsked(m_userProxy).contains(QString::number(requests)));
    // Nothing goes around the failed proxy to the application proxy.
    QCOMPARE(m_internet.requestCount(), 0);
    // The silent server ends at the (scaled) deadline of 1.2 s, not later.
    QVERIFY2(elapsed.elapsed() < 4000, qPrintable(QString::number(elapsed.elapsed())));
    // Stalled answers last at least the scaled deadline, less 50 ms of slack.
    if (kind.contains(QLatin1String("stall")))
        QVERIFY(elapsed.elapsed() >= CheckTiming::checkTimeout() - 50);
}

void TestAskCheck::proxyWithCredentials()
{
    options().setResultDepth(10);
    options().setIsProxyMode(true);
    // The assignment list is comma-separated; only the second entry matches this site and engine.
    m_data->addProxyAssignments(QStringLiteral("other.org#Google_USA_English,example.com#") + usaAsk);
    m_userProxy.requireProxyAuthentication(QStringLiteral("user"), QStringLiteral("secret"));
    serveAskPage(m_userProxy, 0, QStringLiteral("ask_page2.html"));
    ProxyItem proxy;
    proxy.address = QStringLiteral("127.0.0.1");
    proxy.port = m_userProxy.port();
    proxy.username = QStringLiteral("user");
    proxy.password = QStringLiteral("secret");
    // The engine written in other letter case still selects this proxy for the check.
    proxy.engines = QStringLiteral("example.com#ASK_usa_english");
    KeywordCheckService service;
    service.setProxyItems({&proxy});
    service.setDataSource(m_data);
    auto item = askItem(QStringLiteral("blue widgets"));

    service.checkAskRank(*item);

    QCOMPARE(item->nupRank, 3);
    QVERIFY(!proxy.isFailed.load());
    QCOMPARE(m_internet.requestCount(), 0);
    // The request that finally got through carried the credentials the proxy demanded.
    QVERIFY(m_userProxy.lastRequest().hasHeader("Proxy-Authorization"));
}

void TestAskCheck::proxyModeWithoutAssignment()
{
    options().setResultDepth(10);
    options().setIsProxyMode(true);
    ProxyItem proxy;
    proxy.address = QStringLiteral("127.0.0.1");
    proxy.port = m_userProxy.port();
    proxy.engines = QStringLiteral("example.com#") + usaAsk; // in the list, but the profile has no assignment
    KeywordCheckService service;
    service.setProxyItems({&proxy});
    service.setDataSource(m_data);
    auto item = askItem(QStringLiteral("blue widgets"));

    service.checkAskRank(*item); // 404 from "the internet"

    QCOMPARE(item->nupRank, -1);
    // Without an assignment the request goes the usual way, through the application proxy, and the
    // unused proxy is not marked failed.
    QCOMPARE(m_internet.requestCount(), 1);
    QCOMPARE(m_userProxy.requestCount(), 0);
    QVERIFY(!proxy.isFailed.load());
}

void TestAskCheck::competitorMode_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QStringList>("competitors");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("requests");
    const QStringList pages{"ask_page0.html", "ask_page1.html", "ask_page2.html"};
    // Entries are written "competitor( # )position", keeping the competitor text as stored; here
    // at positions 7 and 17, and the site at 23.
    QTest::newRow("competitors on pages 1 and 2, site on 3")
        << 30 << "example.com" << QStringList{"http://www.rival.org", "www.other-rival.com"} << pages << 23
        << QStringList{"http://www.rival.org( # )7", "www.other-rival.com( # )17"} << 3;
    // The site is found on page 1, but the search goes on to page 2 until the competitor is found
    // too.
    QTest::newRow("site on page 1, competitor on page 2") << 100 << "widgets-shop.com" << QStringList{"other-rival.com"}
                                                          << pages << 1 << QStringList{"other-rival.com( # )17"} << 2;
    // Without competitors the check stops as soon as the site is found.
    QTest::newRow("profile without competitors")
        << 100 << "widgets-shop.com" << QStringList{} << pages << 1 << QStringList{} << 1;
    // Competitors not listed get position 0, their stored text kept as given.
    QTest::newRow("competitors nowhere, stored text kept")
        << 30 << "nowhere.com" << QStringList{"nowhere.org", "rival.org%2"}
        << QStringList{"ask_page1.html", "ask_page1.html", "ask_page1.html"} << 0
        << QStringList{"nowhere.org( # )0", "rival.org%2( # )0"} << 3;
    // A competitor found on the last page is listed even though the site itself is not.
    QTest::newRow("competitor only on the last page") << 30 << "nowhere.com" << QStringList{"www.cheapwidgets.com"}
                                                      << pages << 0 << QStringList{"www.cheapwidgets.com( # )21"} << 3;
}

void TestAskCheck::competitorMode()
{
    QFETCH(int, requests);
    QFETCH(QStringList, entries);
    QFETCH(int, rank);
    QFETCH(QStringList, competitors);
    QFETCH(int, depth);
    QFETCH(QString, site);
    QFETCH(QStringList, files);
    options().setResultDepth(depth);
    options().isEnableCompetitorMode = true;
    m_data->setCompetitors(site, competitors);
    for (int page = 0; page < files.size(); ++page)
        serveAskPage(m_internet, page, files.at(page));
    auto item = askItem(QStringLiteral("blue widgets"), site);
    // A stale entry the check must replace with the current ones.
    item->compe = QStringList{QStringLiteral("stale( # )1")};

    check(*item);

    QCOMPARE(item->nupRank, rank);
    QCOMPARE(item->compe, entries);
    QCOMPARE(m_internet.requestCount(), requests);
}

// In competitor mode a later failed page replaces the position found before.
void TestAskCheck::failureKeepsCompetitorEntries()
{
    options().setResultDepth(30);
    options().isEnableCompetitorMode = true;
    m_data->setCompetitors(QStringLiteral("widgets-shop.com"), {QStringLiteral("nowhere.org")});
    // Page 0 lists the site but not the competitor, so the check asks page 1, which gets 503.
    serveAskPage(m_internet, 0, QStringLiteral("ask_page0.html"));
    m_internet.addRoute(FixtureRoute::at(askHost(), QStringLiteral("/web")), FixtureResponse::answer(503));
    auto item = askItem(QStringLiteral("blue widgets"), QStringLiteral("widgets-shop.com"));
    item->compe = QStringList{QStringLiteral("old( # )3")};

    check(*item);

    QCOMPARE(item->nupRank, -1);
    QCOMPARE(item->nupUrl, QString());
    QCOMPARE(item->compe, QStringList{QStringLiteral("old( # )3")});
    QCOMPARE(m_internet.requestCount(), 2);
}

void TestAskCheck::depthBelowTenSendsNothing()
{
    options().setResultDepth(5);
    auto item = askItem(QStringLiteral("blue widgets"));
    item->nupRank = 4;

    check(*item);

    QCOMPARE(m_internet.requestCount(), 0);
    QCOMPARE(item->nupRank, -1);
    QVERIFY(isRecent(item->nupTime));
}

void TestAskCheck::positionsPastTheDepthAreNotListed_data()
{
    QTest::addColumn<int>("sitePosition");
    QTest::addColumn<int>("competitorPosition");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("competitorEntry");
    // Positions are counted across the single page; only those not beyond depth 10 are kept.
    QTest::newRow("both at 10,000") << 10000 << 10000 << 0 << "rival.org( # )0";
    QTest::newRow("both just past the depth") << 11 << 12 << 0 << "rival.org( # )0";
    // Exactly at the depth still counts: the site at 10, the competitor at 9.
    QTest::newRow("both at the depth") << 10 << 9 << 10 << "rival.org( # )9";
    QTest::newRow("site within, competitor far past") << 4 << 9000 << 4 << "rival.org( # )0";
}

// One page listing 10,000 results, checked at depth 10: a position past the
// depth was never asked for, so it is "not listed", never stored as a rank.
void TestAskCheck::positionsPastTheDepthAreNotListed()
{
    QFETCH(int, sitePosition);
    QFETCH(int, competitorPosition);
    QFETCH(int, rank);
    QFETCH(QString, competitorEntry);
    options().setResultDepth(10);
    options().isEnableCompetitorMode = true;
    const QString site = QStringLiteral("widgets-shop.com");
    m_data->setCompetitors(site, {QStringLiteral("rival.org")});
    QByteArray page = "<html><body>\n";
    // Result ids cycle r0_t to r9_t by position, and one body answers every page asked.
    for (int position = 1; position <= 10000; ++position) {
        QByteArray host = "filler" + QByteArray::number(position) + ".test";
        if (position == sitePosition)
            host = "www.widgets-shop.com";
        else if (position == competitorPosition)
            host = "www.rival.org";
        page += "<a id=\"r" + QByteArray::number(position % 10) + "_t\" href=\"http://" + host + "/\">r</a>\n";
    }
    page += "</body></html>";
    m_internet.addRoute(FixtureRoute::at(askHost(), QStringLiteral("/web")), FixtureResponse::bytes(page));
    auto item = askItem(QStringLiteral("blue widgets"), site);

    check(*item);

    QCOMPARE(item->nupRank, rank);
    QCOMPARE(item->nupUrl, rank ? QStringLiteral("http://www.widgets-shop.com/") : QString());
    QCOMPARE(item->compe, QStringList{competitorEntry});
    // Depth 10 plans a single request whatever the page holds.
    QCOMPARE(m_internet.requestCount(), 1);
}

void TestAskCheck::oversizedPageFailsUnread_data()
{
    QTest::addColumn<bool>("chunked");
    QTest::newRow("announced length") << false;
    QTest::newRow("no length announced") << true;
}

void TestAskCheck::oversizedPageFailsUnread()
{
    QFETCH(bool, chunked);
    // 50 MB of result links: the site is on it, but no page is that big.
    QByteArray page = "<html><body>";
    // One listed result, repeated until the page passes 50 MiB.
    const QByteArray link =
        "<a id=\"r0_t\" href=\"http://www.example.com/\" class=\"title txt_lg\" onmousedown=\"x\">x</a>\n";
    while (page.size() < 50 * 1024 * 1024)
        page += link;
    // The page goes out in paced pieces of 1 MiB.
    FixtureResponse response = FixtureResponse::bytes(page).withPacing(1024 * 1024, 1);
    // Chunked sending leaves out the announced length, so the size cannot be read from the
    // headers.
    response.withChunked(chunked);
    // Drops the test's own copy before measuring, so only the fixture's copies and the check's
    // reading count.
    page.clear();
    m_internet.addRoute(FixtureRoute::at(askHost(), QStringLiteral("/web")), response);
    auto item = askItem(QStringLiteral("blue widgets"), QStringLiteral("example.com"));
    item->nupRank = 5;

    // Peak before the check; the later peak minus this shows what the check added.
    const long peakBefore = peakResidentKb();
    QElapsedTimer timer;
    timer.start();
    check(*item);
    // The page is refused as a failure even though it lists the site.
    QCOMPARE(item->nupRank, -1);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    // The fixture holds the page twice while sending it; a check that read
    // it would hold it several times more (as bytes, text and matches).
    const long grownKb = peakResidentKb() - peakBefore;
    // Growth must stay under 300 MiB.
    QVERIFY2(grownKb < 300 * 1024, qPrintable(QString::number(grownKb)));
}

// The tests need no widgets, so they run without a GUI application.
QTEST_GUILESS_MAIN(TestAskCheck)
#include "tst_askcheck.moc"
