/*
 * Drives KeywordService against a local fixture HTTP server that the application proxy puts in
 * place of every engine host, and checks both the addresses it builds and the lists it reports.
 * Each LiveEngine record gives the host, path and page query item a result page is asked at, and
 * the saved template that answers it. serveEngine registers one route per page and fills the
 * template's placeholder with the page number, so every page yields its own addresses. The fetch
 * helper expects keywordCheckFinished exactly once before getTempResultsForKeyword returns; tests
 * then compare the list with addressesOfPages and inspect the server's recorded requests.
 */
#include "core/checking/CheckTiming.h"
#include "core/checking/EngineCheck.h"
#include "core/checking/EngineServiceHosts.h"
#include "core/checking/KeywordService.h"
#include "tests/support/FixtureHttpServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

// Holds a plus, an ampersand, blanks and a non-ASCII letter, so any query built from it shows
// whether each one is percent-encoded rather than read as query syntax.
const QString keyword = QString::fromUtf8("c++ & b\xc3\xbc"
                                          "cher");
// The keyword as it must appear in a fully encoded query; queryUrl compares whole addresses
// against text built from it.
const QString encodedKeyword = QStringLiteral("c%2B%2B%20%26%20b%C3%BCcher");

// One engine's live pages on the fixture server: where page i is asked for,
// and which saved page answers it.
struct LiveEngine
{
    // Label passed to the service; per the queryUrl rows it picks the engine and its host.
    QString label;
    // Host the service must ask; a route only matches requests to it, and fetchesEveryPageInOrder
    // compares each request's host with it.
    QString host;
    QString path;
    // Name of the query item that carries the page, which pageRoute matches on.
    QString pageKey;
    // Maps a page index to that item's value: startValue(3) gives "30", firstResultValue(3) gives
    // "31", pageIndex(3) gives "3".
    std::function<QString(int)> pageValue;
    // Saved page under the checking_live fixture folder; pageResponse fills its %PAGE%
    // placeholder.
    QString templateFile;
    QStringList addressesOfPage; // what the engine's pattern reads from one page, "%PAGE%" for its number
};

// Zero-based offset of the page's first result in steps of ten: index 9 gives "90".
QString startValue(int index)
{
    return QString::number(10 * index);
}

// One-based number of the page's first result: index 9 gives "91".
QString firstResultValue(int index)
{
    return QString::number(10 * index + 1);
}

QString pageIndex(int index)
{
    return QString::number(index);
}

// Expected addresses for engines whose page needs no special form; the first and last carry the
// page name, the middle one repeats on every page.
const QStringList plainAddresses{QStringLiteral("http://www.p%PAGE%-first.example/"),
                                 QStringLiteral("http://www.example.com/"),
                                 QStringLiteral("http://www.p%PAGE%-last.example/")};

// Its third expected address keeps a percent-encoded path, matching what the pattern reads from
// the page.
LiveEngine googleEngine()
{
    return {QStringLiteral("google.co.uk"),
            QStringLiteral("www.google.co.uk"),
            QStringLiteral("/search"),
            QStringLiteral("start"),
            startValue,
            QStringLiteral("google_live.html"),
            {QStringLiteral("http://www.p%PAGE%-first.example/"), QStringLiteral("http://www.example.com/"),
             QStringLiteral("http://www.p%PAGE%-last.example/b%C3%BCcher")}};
}

// Uses the shared host from EngineServiceHosts, which the queryUrl rows show every bing label goes
// to.
LiveEngine bingEngine()
{
    return {QStringLiteral("uk.bing.com"),
            EngineServiceHosts::bingMainHost(),
            QStringLiteral("/search"),
            QStringLiteral("first"),
            firstResultValue,
            QStringLiteral("bing_live.html"),
            plainAddresses};
}

// Expected addresses carry no scheme, as the pattern reads them from this page.
LiveEngine yahooEngine()
{
    return {QStringLiteral("uk.yahoo.com"),
            QStringLiteral("uk.search.yahoo.com"),
            QStringLiteral("/search"),
            QStringLiteral("b"),
            firstResultValue,
            QStringLiteral("yahoo_live.html"),
            {QStringLiteral("www.p%PAGE%-first.example/"), QStringLiteral("www.example.com/"),
             QStringLiteral("www.p%PAGE%-last.example/")}};
}

// Its third expected address has a non-ASCII host name with the page number inside it.
LiveEngine askEngine()
{
    return {QStringLiteral("uk.ask.com"),
            QStringLiteral("uk.ask.com"),
            QStringLiteral("/web"),
            QStringLiteral("page"),
            pageIndex,
            QStringLiteral("ask_live.html"),
            {QStringLiteral("http://www.p%PAGE%-first.example/"), QStringLiteral("http://www.example.com/"),
             QString::fromUtf8("http://www.b\xc3\xbc"
                               "cher-p%PAGE%.example/")}};
}

LiveEngine aolEngine()
{
    return {QStringLiteral("aol.co.uk"),
            QStringLiteral("search.aol.co.uk"),
            QStringLiteral("/aol/search"),
            QStringLiteral("page"),
            pageIndex,
            QStringLiteral("aol_live.html"),
            plainAddresses};
}

// Paths are relative to the checking_live data folder; a missing file ends the whole run through
// qFatal rather than failing one row.
QByteArray readData(const QString& file)
{
    QFile data(FixtureResponse::resolveDataPath(QStringLiteral("checking_live/") + file));
    if (!data.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file));
    return data.readAll();
}

// The saved page with its placeholder filled in, so that every page of a
// fetch lists addresses of its own.
FixtureResponse pageResponse(const LiveEngine& engine, const QString& pageName)
{
    QByteArray body = readData(engine.templateFile);
    // Replacing every %PAGE% makes page 4 list p4-first and p4-last addresses, so the reported
    // list shows which page each address came from and in what order.
    body.replace("%PAGE%", pageName.toUtf8());
    return FixtureResponse::bytes(body, "text/html");
}

FixtureRoute pageRoute(const LiveEngine& engine, int index)
{
    // Matches only requests to the engine's host and path whose page item has this index's value,
    // e.g. start=30 for index 3 of the google engine.
    return FixtureRoute::at(engine.host, engine.path).withQueryItem(engine.pageKey, engine.pageValue(index));
}

QStringList addressesOf(const LiveEngine& engine, const QString& pageName)
{
    QStringList addresses;
    for (const QString& address : engine.addressesOfPage)
        addresses.append(QString(address).replace(QLatin1String("%PAGE%"), pageName));
    return addresses;
}

QStringList addressesOfPages(const LiveEngine& engine, const QList<int>& pages)
{
    QStringList addresses;
    // Concatenated in page order, the order the fetch must report them in.
    for (int page : pages)
        addresses += addressesOf(engine, QString::number(page));
    return addresses;
}

// Serves every page except those in skip.
void serveEngine(FixtureHttpServer& server, const LiveEngine& engine, const QList<int>& skip = {})
{
    // One route per index below KeywordService::pageCount; skipped indices are left to the test,
    // which registers its own response for them or none.
    for (int index = 0; index < KeywordService::pageCount; ++index) {
        if (!skip.contains(index))
            server.addRoute(pageRoute(engine, index), pageResponse(engine, QString::number(index)));
    }
}

QList<int> allPagesBut(const QList<int>& left)
{
    QList<int> pages;
    // allPagesBut({2, 7}) gives every index below pageCount except 2 and 7, in rising order.
    for (int index = 0; index < KeywordService::pageCount; ++index) {
        if (!left.contains(index))
            pages.append(index);
    }
    return pages;
}

// Runs one fetch; the list must have arrived, once, before the call returned.
QStringList fetch(KeywordService& service, const QString& label)
{
    // The spy exists before the call, so an emission during the synchronous fetch is caught.
    QSignalSpy finished(&service, &KeywordService::keywordCheckFinished);
    service.getTempResultsForKeyword(keyword, label);
    // Zero or several emissions give a one-item list naming the count, which no expected list
    // equals, so the caller's comparison fails and shows the count.
    if (finished.count() != 1) {
        qWarning("keywordCheckFinished came %d times", int(finished.count()));
        return QStringList{QStringLiteral("<signal count %1>").arg(finished.count())};
    }
    // First argument of the only emission: the addresses the service reported.
    return finished.at(0).at(0).toStringList();
}

} // namespace

class TestKeywordService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void queryUrl_data();
    void queryUrl();

    void fetchesEveryPageInOrder_data();
    void fetchesEveryPageInOrder();
    void failedPagesAreLeftOut_data();
    void failedPagesAreLeftOut();
    void googleRedirectGoesToHongKong();
    void otherRedirectsFollowTheirTarget_data();
    void otherRedirectsFollowTheirTarget();
    void secondRedirectLeavesPageOut();
    void stalledPageEndsAtTheDeadline_data();
    void stalledPageEndsAtTheDeadline();
    void lateReplyOfEarlierFetchFailsNothing();
    void nestedFetchRunsInsideTheWait();
    void unknownLabelSendsNothing();
    void serviceDeletedDuringFetch();

private:
    std::unique_ptr<FixtureHttpServer> m_server;
};

void TestKeywordService::initTestCase()
{
    // Turns off the service's debug logging so the many page fetches don't flood the test output.
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.checking.debug=false"));
}

void TestKeywordService::init()
{
    // Tests that shrink deadlines rely on starting from the real timing here.
    CheckTiming::setScale(1.0);
    m_server = std::make_unique<FixtureHttpServer>();
    QVERIFY(m_server->start());
    // The fixture server is "the internet": the service sets no proxy, so
    // the default one takes every request.
    QNetworkProxy::setApplicationProxy(m_server->proxy());
}

void TestKeywordService::cleanup()
{
    // The proxy is reset before the server is destroyed, so later tests don't send requests to a
    // proxy that no longer listens.
    QNetworkProxy::setApplicationProxy(QNetworkProxy());
    m_server.reset();
    // Restores the scale even when a test stopped early after changing it.
    CheckTiming::setScale(1.0);
}

void TestKeywordService::queryUrl_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expected");

    const QString googleQuery = QStringLiteral("hl=en&start=%1&num=10&as_dpr=all&sa=N&q=") + encodedKeyword;
    QTest::newRow("google first page") << "google.co.uk"
                                       << "0"
                                       << "http://www.google.co.uk/search?" + googleQuery.arg(0);
    QTest::newRow("google last page") << "google.co.uk"
                                      << "9"
                                      << "http://www.google.co.uk/search?" + googleQuery.arg(90);
    QTest::newRow("google any case") << "Google.DE"
                                     << "1"
                                     << "http://www.google.de/search?" + googleQuery.arg(10);
    // A page that is not a number gives start=0.
    QTest::newRow("google no number") << "google.com"
                                      << "x"
                                      << "http://www.google.com/search?" + googleQuery.arg(0);

    // Both uk.bing.com and ca.bing.com go to the main host; page 9 gives first=91.
    const QString bingAddress = QStringLiteral("http://%1/search?go=&form=W0FD&mkt=en-US&filt=all&first=%2&q=%3");
    QTest::newRow("bing first page") << "uk.bing.com"
                                     << "0" << bingAddress.arg(EngineServiceHosts::bingMainHost(), "1", encodedKeyword);
    QTest::newRow("bing last page") << "ca.bing.com"
                                    << "9" << bingAddress.arg(EngineServiceHosts::bingMainHost(), "91", encodedKeyword);

    // The search host puts search. in front of the label's domain; page 3 gives b=31.
    QTest::newRow("yahoo main") << "yahoo.com"
                                << "0"
                                << "http://search.yahoo.com/search?ei=UTF-8&b=1&p=" + encodedKeyword;
    // The catalog's host is "uk.search.yahoo.com"; "search.uk.yahoo.com" does not exist.
    QTest::newRow("yahoo country") << "uk.yahoo.com"
                                   << "3"
                                   << "http://uk.search.yahoo.com/search?ei=UTF-8&b=31&p=" + encodedKeyword;
    QTest::newRow("yahoo french canada") << "qc.yahoo.com"
                                         << "9"
                                         << "http://qc.search.yahoo.com/search?ei=UTF-8&b=91&p=" + encodedKeyword;
    QTest::newRow("yahoo japan") << "yahoo.co.jp"
                                 << "0"
                                 << "http://search.yahoo.co.jp/search?ei=UTF-8&b=1&p=" + encodedKeyword;
    // A country missing from the catalog still gets search. in front of its label.
    QTest::newRow("yahoo not in catalog") << "xx.yahoo.com"
                                          << "0"
                                          << "http://search.xx.yahoo.com/search?ei=UTF-8&b=1&p=" + encodedKeyword;

    // The label stays the host and the page index is passed unchanged.
    QTest::newRow("ask") << "ask.com"
                         << "0"
                         << "http://ask.com/web?qsrc=2417&frstpgo=0&o=0&l=dir&page=0&q=" + encodedKeyword;
    QTest::newRow("ask country") << "uk.ask.com"
                                 << "9"
                                 << "http://uk.ask.com/web?qsrc=2417&frstpgo=0&o=0&l=dir&page=9&q=" + encodedKeyword;

    // search. goes in front of the label and the page item comes after the keyword.
    QTest::newRow("aol") << "aol.com"
                         << "0"
                         << "http://search.aol.com/aol/search?query=" + encodedKeyword + "&count_override=10&page=0";
    QTest::newRow("aol country") << "aol.co.uk"
                                 << "9"
                                 << "http://search.aol.co.uk/aol/search?query=" + encodedKeyword +
                                        "&count_override=10&page=9";

    // A label naming no engine, or none at all, gives an empty address, whose text is empty.
    QTest::newRow("no engine word") << "example.org"
                                    << "0" << QString();
    QTest::newRow("empty label") << ""
                                 << "0" << QString();
}

void TestKeywordService::queryUrl()
{
    QFETCH(QString, label);
    QFETCH(QString, page);
    QFETCH(QString, expected);
    const QUrl address = KeywordService::queryUrlForEngine(label, keyword, page);
    // Comparing the fully encoded text checks the keyword's percent-encoding as well as the order
    // of every item.
    QCOMPARE(address.toString(QUrl::FullyEncoded), expected);
}

void TestKeywordService::fetchesEveryPageInOrder_data()
{
    QTest::addColumn<int>("engineIndex");
    QTest::newRow("Google") << 0;
    QTest::newRow("Bing") << 1;
    QTest::newRow("Yahoo") << 2;
    QTest::newRow("Ask") << 3;
    QTest::newRow("AOL") << 4;
}

void TestKeywordService::fetchesEveryPageInOrder()
{
    QFETCH(int, engineIndex);
    // The index follows the _data rows, Google first.
    const LiveEngine engine =
        QList<LiveEngine>{googleEngine(), bingEngine(), yahooEngine(), askEngine(), aolEngine()}.at(engineIndex);
    serveEngine(*m_server, engine);
    KeywordService service;

    // Every address of every page, page after page, duplicates kept.
    QCOMPARE(fetch(service, engine.label), addressesOfPages(engine, allPagesBut({})));

    // Requests are listed in the order the server got them, so request i must be page i; exactly
    // pageCount requests means no page was asked twice.
    const QList<FixtureRequest> requests = m_server->requests();
    QCOMPARE(requests.size(), KeywordService::pageCount);
    const auto identity = EngineCheck::browserIdentity();
    for (int index = 0; index < KeywordService::pageCount; ++index) {
        const FixtureRequest& request = requests.at(index);
        // The address the service builds for page i, whose path and encoded query the request must
        // repeat.
        const QUrl asked = KeywordService::queryUrlForEngine(engine.label, keyword, QString::number(index));
        QCOMPARE(request.host, engine.host);
        QCOMPARE(request.pathAndQuery(), asked.path() + QLatin1Char('?') + asked.query(QUrl::FullyEncoded));
        QCOMPARE(request.queryItem(engine.pageKey), engine.pageValue(index));
        // Every page request must carry the header pair from EngineCheck::browserIdentity.
        QCOMPARE(request.header(identity.first), identity.second);
    }
}

void TestKeywordService::failedPagesAreLeftOut_data()
{
    QTest::addColumn<FixtureResponse>("failure");
    // Error pages that hold result-like links: only a page with status 200 is read.
    QTest::newRow("404") << FixtureResponse::answer(404, readData("error_page.html"));
    QTest::newRow("500") << FixtureResponse::answer(500, readData("error_page.html"));
    // The rows cover a status other than 200, a connection closed with no answer and a truncated
    // body.
    QTest::newRow("closed without answer") << FixtureResponse::drop();
    QTest::newRow("body cut short") << FixtureResponse::file("checking_live/google_live.html").withCutBody(200);
}

void TestKeywordService::failedPagesAreLeftOut()
{
    QFETCH(FixtureResponse, failure);
    const LiveEngine engine = googleEngine();
    // Page 2 gets the row's failure and page 7 always a 404, so two gaps must be left out
    // mid-list.
    m_server->addRoute(pageRoute(engine, 2), failure);
    m_server->addRoute(pageRoute(engine, 7), FixtureResponse::answer(404, readData("error_page.html")));
    serveEngine(*m_server, engine, {2, 7});
    KeywordService service;

    // The other pages still count, in their order.
    QCOMPARE(fetch(service, engine.label), addressesOfPages(engine, allPagesBut({2, 7})));
    // At least one request per page must have been made.
    QVERIFY(m_server->requestCount() >= KeywordService::pageCount);
}

void TestKeywordService::googleRedirectGoesToHongKong()
{
    const LiveEngine engine = googleEngine();
    const QString hongKongHost = EngineServiceHosts::googleHongKongHost();
    const QString hongKongLabel = QString(hongKongHost).remove(QLatin1String("www."));
    // The redirect target has no route; the test expects the service to ask the Hong Kong host
    // instead and never this target.
    m_server->addRoute(pageRoute(engine, 3), FixtureResponse::redirect("http://consent.google.example/?continue=x"));
    // Only start=30, page 3's value, is served there, with addresses named hk.
    m_server->addRoute(FixtureRoute::at(hongKongHost, "/search").withQueryItem("start", "30"),
                       pageResponse(engine, QStringLiteral("hk")));
    serveEngine(*m_server, engine, {3});
    KeywordService service;

    // The hk addresses take page 3's place in the order.
    QStringList expected = addressesOfPages(engine, {0, 1, 2});
    expected += addressesOf(engine, QStringLiteral("hk"));
    expected += addressesOfPages(engine, {4, 5, 6, 7, 8, 9});
    QCOMPARE(fetch(service, engine.label), expected);

    // Whatever the target, the same page is asked of the Hong Kong host.
    QVERIFY(m_server->requestsTo(QStringLiteral("consent.google.example")).isEmpty());
    const QList<FixtureRequest> hongKong = m_server->requestsTo(hongKongHost);
    QCOMPARE(hongKong.size(), 1);
    const QUrl asked = KeywordService::queryUrlForEngine(hongKongLabel, keyword, QStringLiteral("3"));
    QCOMPARE(hongKong.at(0).query, asked.query(QUrl::FullyEncoded));
    QCOMPARE(hongKong.at(0).header("User-Agent"), EngineCheck::browserIdentity().second);
    // Pages 0 to 3 are requests 0 to 3, so the Hong Kong request must come right after the
    // redirected page and before page 4.
    QCOMPARE(m_server->requests().at(4).host, hongKongHost);
}

void TestKeywordService::otherRedirectsFollowTheirTarget_data()
{
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<QString>("targetHost");
    QTest::addColumn<QString>("targetPath");
    // A relative location must be resolved against the host that sent it.
    QTest::newRow("relative") << QByteArray("/moved/search?b=41") << "uk.search.yahoo.com"
                              << "/moved/search";
    QTest::newRow("absolute") << QByteArray("http://mirror.yahoo.example/search?b=41") << "mirror.yahoo.example"
                              << "/search";
}

void TestKeywordService::otherRedirectsFollowTheirTarget()
{
    QFETCH(QByteArray, location);
    QFETCH(QString, targetHost);
    QFETCH(QString, targetPath);
    const LiveEngine engine = yahooEngine();
    // The target route has no query item, so it answers whatever query the location carries.
    m_server->addRoute(FixtureRoute::at(targetHost, targetPath), pageResponse(engine, QStringLiteral("moved")));
    m_server->addRoute(pageRoute(engine, 4), FixtureResponse::redirect(location, 301));
    serveEngine(*m_server, engine, {4});
    KeywordService service;

    QStringList expected = addressesOfPages(engine, {0, 1, 2, 3});
    expected += addressesOf(engine, QStringLiteral("moved"));
    expected += addressesOfPages(engine, {5, 6, 7, 8, 9});
    QCOMPARE(fetch(service, engine.label), expected);

    // Pages 0 to 4 are requests 0 to 4; request 5 must be the followed redirect, before page 5 is
    // asked.
    const FixtureRequest followed = m_server->requests().at(5);
    QCOMPARE(followed.host, targetHost);
    // section(".example", -1) gives what follows the last ".example": "/search?b=41" for the
    // absolute row, and the whole relative location, which holds none, for the other.
    QCOMPARE(followed.pathAndQuery(), QString::fromLatin1(location).section(QLatin1String(".example"), -1));
    QCOMPARE(followed.header("User-Agent"), EngineCheck::browserIdentity().second);
}

void TestKeywordService::secondRedirectLeavesPageOut()
{
    const LiveEngine engine = bingEngine();
    // Page 5 redirects to /again, which redirects once more to /third.
    m_server->addRoute(pageRoute(engine, 5), FixtureResponse::redirect("/again"));
    m_server->addRoute(FixtureRoute::at(engine.host, "/again"), FixtureResponse::redirect("/third"));
    m_server->addRoute(FixtureRoute::at(engine.host, "/third"), pageResponse(engine, QStringLiteral("third")));
    serveEngine(*m_server, engine, {5});
    KeywordService service;

    QCOMPARE(fetch(service, engine.label), addressesOfPages(engine, allPagesBut({5})));
    // One redirect per page: the second one is not followed.
    QVERIFY(m_server->requestsTo(engine.host, "/third").isEmpty());
    // The pageCount page requests plus the one to /again, nothing more.
    QCOMPARE(m_server->requestCount(), KeywordService::pageCount + 1);
}

void TestKeywordService::stalledPageEndsAtTheDeadline_data()
{
    QTest::addColumn<int>("stalledPage");
    QTest::addColumn<FixtureResponse>("stall");
    // Rows stall at page 9 with no answer, at page 6 after headers, and at page 3 through a
    // redirect to /slow, which never answers.
    QTest::newRow("no answer on the last page") << 9 << FixtureResponse::stall();
    QTest::newRow("headers then silence")
        << 6 << FixtureResponse::file("checking_live/ask_live.html").withHeadersThenStall();
    QTest::newRow("redirect target stalls") << 3 << FixtureResponse::redirect("/slow");
}

void TestKeywordService::stalledPageEndsAtTheDeadline()
{
    QFETCH(int, stalledPage);
    QFETCH(FixtureResponse, stall);
    // The whole fetch has 120 s; scaled down, 1.2 s.
    CheckTiming::setScale(0.01);
    const LiveEngine engine = askEngine();
    // Registered for every row; only the redirect row reaches it.
    m_server->addRoute(FixtureRoute::at(engine.host, "/slow"), FixtureResponse::stall());
    m_server->addRoute(pageRoute(engine, stalledPage), stall);
    serveEngine(*m_server, engine, {stalledPage});
    KeywordService service;

    QElapsedTimer clock;
    clock.start();
    QList<int> answered;
    // With page 9 stalled, pages 0 to 8 are expected.
    for (int index = 0; index < stalledPage; ++index)
        answered.append(index);
    // The pages before the stall count; the stalled page and those that
    // would only start after the deadline add nothing.
    QCOMPARE(fetch(service, engine.label), addressesOfPages(engine, answered));
    // 1100 ms allows timer slack under the scaled 1.2 s deadline; 4000 ms bounds how far past it
    // the fetch may run.
    QVERIFY2(clock.elapsed() >= 1100, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    // No page after the stalled one may have been asked; the redirect row's /slow request is not
    // on this path.
    for (const FixtureRequest& request : m_server->requestsTo(engine.host, engine.path))
        QVERIFY(request.queryItem("page").toInt() <= stalledPage);
}

void TestKeywordService::lateReplyOfEarlierFetchFailsNothing()
{
    CheckTiming::setScale(0.005); // 600 ms for the whole fetch
    const LiveEngine engine = aolEngine();
    // The first fetch's page 0 answers well after that fetch's deadline, while
    // the next fetch (400 ms a page) is still running.
    m_server->addRoute(pageRoute(engine, 0), pageResponse(engine, QStringLiteral("late")).withDelay(3000), 1);
    // Every page, page 0 included, also has a route answering after 400 ms, which the second fetch
    // is expected to get.
    for (int index = 0; index < KeywordService::pageCount; ++index)
        m_server->addRoute(pageRoute(engine, index), pageResponse(engine, QString::number(index)).withDelay(400));
    KeywordService service;

    QElapsedTimer clock;
    clock.start();
    // With page 0 held for 3000 ms and a 600 ms budget, the first fetch must report an empty list
    // well before that answer.
    QCOMPARE(fetch(service, engine.label), QStringList());
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));

    // The second fetch gets 120 s, enough for every 400 ms page, and its list must be complete
    // although the first fetch's late reply arrives while it runs.
    CheckTiming::setScale(1.0);
    QCOMPARE(fetch(service, engine.label), addressesOfPages(engine, allPagesBut({})));
    // More than 3000 ms since the start shows the late reply's arrival time fell inside the second
    // fetch.
    QVERIFY(clock.elapsed() > 3000);
}

void TestKeywordService::nestedFetchRunsInsideTheWait()
{
    // The window keeps handling input while pages load, so a second fetch can
    // start inside the first one's wait; it runs to its end there, and the
    // first one goes on with its own pages.
    const LiveEngine outer = googleEngine();
    const LiveEngine inner = aolEngine();
    // Holding the outer first page 150 ms makes the 20 ms timer fire while the outer fetch waits.
    m_server->addRoute(pageRoute(outer, 0), pageResponse(outer, QStringLiteral("0")).withDelay(150));
    serveEngine(*m_server, outer, {0});
    for (int index = 0; index < KeywordService::pageCount; ++index)
        m_server->addRoute(pageRoute(inner, index), pageResponse(inner, QString::number(index)).withDelay(40));

    KeywordService service;
    QList<QStringList> reports;
    // fetch() can't be used: two reports arrive during one outer call, so each is collected as it
    // comes.
    connect(&service, &KeywordService::keywordCheckFinished, this,
            [&reports](const QStringList& results) { reports.append(results); });
    // The timer only fires if the outer fetch handles events while waiting; the inner label picks
    // a different engine on the same service.
    QTimer::singleShot(20, &service, [&service, &inner] { service.getTempResultsForKeyword(keyword, inner.label); });
    service.getTempResultsForKeyword(keyword, outer.label);

    // The inner report comes first, and the outer one then lists only its own pages.
    QCOMPARE(reports.size(), 2);
    QCOMPARE(reports.at(0), addressesOfPages(inner, allPagesBut({})));
    QCOMPARE(reports.at(1), addressesOfPages(outer, allPagesBut({})));
}

void TestKeywordService::unknownLabelSendsNothing()
{
    KeywordService service;
    // An unknown label still yields one signal with an empty list, and no request reaches the
    // server.
    QCOMPARE(fetch(service, QStringLiteral("example.org")), QStringList());
    QCOMPARE(m_server->requestCount(), 0);
}

void TestKeywordService::serviceDeletedDuringFetch()
{
    const LiveEngine engine = googleEngine();
    // Page 1 never comes: the deletion comes long before the fetch's
    // deadline (6 s) ends its wait.
    CheckTiming::setScale(0.05);
    m_server->addRoute(pageRoute(engine, 1), FixtureResponse::stall());
    serveEngine(*m_server, engine, {1});
    // Made on the heap so the timer can delete it during the call; the QPointer turns null on
    // deletion.
    QPointer<KeywordService> service = new KeywordService;
    QSignalSpy finished(service.data(), &KeywordService::keywordCheckFinished);
    // Fires 100 ms into the fetch, while page 1 stalls.
    QTimer::singleShot(100, this, [&service] { delete service.data(); });
    // This call must return normally even though its object is deleted inside it.
    service->getTempResultsForKeyword(keyword, engine.label);
    QVERIFY(service.isNull());
    QCOMPARE(finished.count(), 0);
}

QTEST_GUILESS_MAIN(TestKeywordService)
#include "tst_keywordservice.moc"
