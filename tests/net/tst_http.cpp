/*
 * Drives Http against a local FixtureHttpServer: blocking page fetches by GET, POST and HEAD, the
 * fields and cookies it sends, redirects, time-outs, proxies and threads, then asynchronous file
 * downloads with naming, retries, resume, pause and cancel. init gives every test a new server and
 * temporary folder and cleanup drops both, so routes, recorded requests and files never carry
 * over. initTestCase sets the process-wide agent once before any test runs. Tests register routes
 * with serve, call Http, then check the requests the server recorded. Download tests watch signals
 * through QSignalSpy, whose wait runs the event loop the transfers progress in.
 */
#include "net/Http.h"

#include "tests/support/FixtureHttpServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Set as the process-wide agent in initTestCase; requests from an Http with no agent of its own,
// including a copy of one that had one, are expected to carry exactly this text.
const char* const ProgramAgent = "Quorvane-3.5.0";

// Byte i is 'a' + i % 26, so 30 bytes run from a to z and then abcd; the fixed pattern lets a
// partial file be compared with a prefix of the body.
QByteArray numberedBody(int size)
{
    QByteArray body;
    body.reserve(size);
    for (int i = 0; i < size; ++i)
        body.append(char('a' + i % 26));
    return body;
}

// An unreadable file yields the text <missing>, which no expected body here equals, so a missing
// file fails the comparison instead of passing for empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// True only when the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Position of the first header with that name, ignoring case, in the order received; -1 when
// absent, so comparing two positions shows which field came first.
int headerIndex(const FixtureRequest& request, const QByteArray& name)
{
    for (int i = 0; i < request.headers.size(); ++i) {
        if (request.headers.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

class TestHttp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageFetchSendsTheProgramsFields();
    void pageFetchDecodesUpToFirstZero_data();
    void pageFetchDecodesUpToFirstZero();
    void ownUserAgentAndHeaderParameters();
    void postSendsFormBodyAndRedirectBecomesGet();
    void cookiesOfEveryResponseAreSentBack();
    void redirectsResolveAgainstTheRequestAddress();
    void redirectLimitStopsTheFetch_data();
    void redirectLimitStopsTheFetch();
    void refusedStatusFailsTheFetch_data();
    void refusedStatusFailsTheFetch();
    void headReturnsTheFinalHeader();
    void silentServerTimesOut_data();
    void silentServerTimesOut();
    void trickleIsBoundedByTheWaitDeadline();
    void pageCutShortIsAFailure();
    void redirectToOtherSchemesIsRefused();
    void environmentProxyIsHonoured();
    void copyTakesSettingsCookiesAndFields();
    void cancelDuringPageFetchReturnsEmpty();
    void cancelBeforeQueuedFetchStartsSendsNothing();
    void workerThreadFetchLeavesOwnerThreadFree();

    void downloadWritesTheFile();
    void downloadNamesTheFile_data();
    void downloadNamesTheFile();
    void downloadReplacesExistingFileWithoutFollowingLinks();
    void downloadRefusals();
    void skipExistentFilesReportsAtOnce();
    void shortBodyRemovesFileWithoutRetry();
    void unknownLengthFinishesWithZeroProgress();
    void failingConnectionRetriesThenReportsOnce();
    void timedOutDownloadRetriesThenFails();
    void redirectLoopEndsDownloadWithError();
    void resumeContinuesFromTheFileSize();
    void resumeRefusedRangeRestartsFullDownload();
    void resumeRefusals();
    void resumeRefusesUnplaceableRanges_data();
    void resumeRefusesUnplaceableRanges();
    void cancelRemovesThePartialFile();
    void pauseKeepsThePartialFileForResume();
    void destroyingRunningTransferCancelsOrPauses_data();
    void destroyingRunningTransferCancelsOrPauses();
    void speedAndRemainingTime();
    void speedAverageKeepsTheLastSamples();

private:
    QUrl url(const QString& pathAndQuery) const { return m_server->url(pathAndQuery); }
    // times caps how often this route answers, which the POST test sets to 1 so that a later route
    // for /form takes over.
    void serve(const QString& path, const FixtureResponse& response, int times = -1)
    {
        m_server->addRoute(FixtureRoute::at(QString(), path), response, times);
    }

    std::unique_ptr<FixtureHttpServer> m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHttp::initTestCase()
{
    Http::setGlobalUserAgent(QString::fromLatin1(ProgramAgent));
}

void TestHttp::init()
{
    m_server = std::make_unique<FixtureHttpServer>();
    QVERIFY(m_server->start());
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestHttp::cleanup()
{
    m_server.reset();
    m_dir.reset();
}

// --- Page fetches ------------------------------------------------------------

void TestHttp::pageFetchSendsTheProgramsFields()
{
    serve("/page", FixtureResponse::bytes("<html>hello</html>"));
    Http http;
    QSignalSpy started(&http, &Http::downloadStarted);
    QSignalSpy progress(&http, &Http::downloadEvent);

    QCOMPARE(http.downloadWebpage(url("/page?x=1")), QString("<html>hello</html>"));
    // A page fetch emits downloadStarted once even though it returns its result directly.
    QCOMPARE(started.count(), 1);
    QVERIFY(progress.count() >= 1);
    // The 18-byte body gives a final event of 18 received out of 18 in total.
    QCOMPARE(progress.last().at(0).toInt(), 18);
    QCOMPARE(progress.last().at(1).toInt(), 18);
    QVERIFY(!http.isDownloading());

    const FixtureRequest request = m_server->lastRequest();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.pathAndQuery(), QString("/page?x=1"));
    QCOMPARE(request.version, QByteArray("HTTP/1.1"));
    // With no agent of its own the client sends the global one set in initTestCase.
    QCOMPARE(request.header("User-Agent"), QByteArray(ProgramAgent));
    QCOMPARE(request.header("Connection"), QByteArray("Keep-Alive"));
    QCOMPARE(request.header("Accept-Ranges"), QByteArray("bytes"));
    // Exactly one Accept-Encoding value, identity, so the body arrives uncompressed.
    QCOMPARE(request.headerValues("Accept-Encoding"), QList<QByteArray>{"identity"});
    // An empty jar sends no Cookie or Cookie2 field, and a plain fetch asks for no range.
    QVERIFY(!request.hasHeader("Cookie"));
    QVERIFY(!request.hasHeader("Cookie2"));
    QVERIFY(!request.hasHeader("Range"));
    QVERIFY(!request.viaProxy);
}

void TestHttp::pageFetchDecodesUpToFirstZero_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("expected");

    const QByteArray eAcuteUtf8("caf\xc3\xa9");
    QTest::newRow("utf8") << eAcuteUtf8 << true << QString("caf") + QChar(0xe9);
    QTest::newRow("latin1") << eAcuteUtf8 << false << QString::fromLatin1("caf\xc3\xa9");
    // The length 7 is passed explicitly because constructing from a bare char pointer would stop
    // at the zero byte before the fetch is tested.
    QTest::newRow("stops at zero byte") << QByteArray("abc\0def", 7) << false << "abc";
}

void TestHttp::pageFetchDecodesUpToFirstZero()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, utf8);
    QFETCH(QString, expected);
    serve("/p", FixtureResponse::bytes(body));
    Http http;
    // The second argument selects UTF-8 decoding; false decodes each byte as Latin-1, so the two
    // UTF-8 bytes of the e acute come out as two letters.
    QCOMPARE(http.downloadWebpage(url("/p"), utf8), expected);
}

void TestHttp::ownUserAgentAndHeaderParameters()
{
    serve("/h", FixtureResponse::bytes("ok"));
    Http http;
    http.setUserAgent("Own-Agent/1");
    QCOMPARE(http.downloadWebpage(url("/h")), QString("ok"));
    QCOMPARE(m_server->lastRequest().header("User-Agent"), QByteArray("Own-Agent/1"));

    // A parameter named user-agent in lower case replaces the client's own field instead of adding
    // a second one.
    http.addHeaderParameter("user-agent", "Param-Agent");
    // The list is split at ';' into fields and each field only at its first '=', so X-Second keeps
    // 'a=b' as its value.
    http.addHeaderParameters("X-First=1;X-Second=a=b", ";");
    // Only the text before '|' is sent.
    http.addHeaderParameter("X-Piped", "left|right");
    QCOMPARE(http.downloadWebpage(url("/h")), QString("ok"));
    const FixtureRequest request = m_server->lastRequest();
    QCOMPARE(request.headerValues("User-Agent"), QList<QByteArray>{"Param-Agent"});
    QCOMPARE(request.header("X-First"), QByteArray("1"));
    QCOMPARE(request.header("X-Second"), QByteArray("a=b"));
    QCOMPARE(request.header("X-Piped"), QByteArray("left"));
    // New fields come after the ones the client sets itself.
    QVERIFY(headerIndex(request, "X-First") > headerIndex(request, "Accept-Ranges"));

    // clearHeaderParameters removes every field added above, so X-First is gone from the next
    // request.
    http.clearHeaderParameters();
    QCOMPARE(http.downloadWebpage(url("/h")), QString("ok"));
    QVERIFY(!m_server->lastRequest().hasHeader("X-First"));
}

void TestHttp::postSendsFormBodyAndRedirectBecomesGet()
{
    serve("/form", FixtureResponse::bytes("posted"), 1);
    Http http;
    QCOMPARE(http.downloadWebpagePost(url("/form"), "a=1&b=x y"), QString("posted"));
    FixtureRequest request = m_server->lastRequest();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.body, QByteArray("a=1&b=x y"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    // The body is sent as given, blank included, and its length of 9 is counted from 'a=1&b=x y'.
    QCOMPARE(request.header("Content-Length"), QByteArray("9"));

    // Requests are cleared so the count below covers only the redirected POST: the POST itself and
    // the GET that follows.
    m_server->clearRequests();
    serve("/form", FixtureResponse::redirect("/done", 302));
    serve("/done", FixtureResponse::bytes("thanks"));
    QCOMPARE(http.downloadWebpagePost(url("/form"), "a=1"), QString("thanks"));
    QCOMPARE(m_server->requestCount(), 2);
    request = m_server->lastRequest();
    // After the 302 the client fetches /done with GET, dropping the body and its Content-Type.
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QString("/done"));
    QVERIFY(request.body.isEmpty());
    QVERIFY(!request.hasHeader("Content-Type"));
}

void TestHttp::cookiesOfEveryResponseAreSentBack()
{
    // Three cookies arrive on the redirect; the one whose domain is bank.example does not cover
    // the server's host and is refused.
    serve("/login", FixtureResponse::redirect("/home")
                        .withCookie("sid=42; path=/")
                        .withCookie("theme=dark; path=/")
                        .withCookie("planted=1; domain=bank.example; path=/"));
    serve("/home", FixtureResponse::bytes("home"));
    serve("/other", FixtureResponse::bytes("other"));
    Http http;
    QCOMPARE(http.downloadWebpage(url("/login")), QString("home"));

    const FixtureRequest home = m_server->lastRequest();
    QCOMPARE(home.path, QString("/home"));
    // Cookies set by a redirect response are already sent on the request that follows it, in
    // arrival order and in the jar's 'name=value;' form.
    QCOMPARE(home.header("Cookie"), QByteArray("sid=42;theme=dark;"));
    QCOMPARE(home.header("Cookie2"), QByteArray("$Version=1"));
    // getCookies(sep) lists the stored raw values with the separator between them and none after
    // the last.
    QCOMPARE(http.getCookies("\n"), QString("sid=42; path=/\ntheme=dark; path=/"));

    QCOMPARE(http.downloadWebpage(url("/other")), QString("other"));
    // Cookies stay in the jar across fetches to other paths.
    QCOMPARE(m_server->lastRequest().header("Cookie"), QByteArray("sid=42;theme=dark;"));

    http.clearCookies();
    QCOMPARE(http.downloadWebpage(url("/other")), QString("other"));
    QVERIFY(!m_server->lastRequest().hasHeader("Cookie"));
}

void TestHttp::redirectsResolveAgainstTheRequestAddress()
{
    serve("/a/start", FixtureResponse::redirect("next", 301));        // relative to /a/
    serve("/a/next", FixtureResponse::redirect("/b/third?q=1", 303)); // absolute path
    // A full URL, with scheme and port, is taken as it stands.
    serve("/b/third", FixtureResponse::redirect(url("/c/last").toEncoded(), 307));
    serve("/c/last", FixtureResponse::bytes("arrived"));
    Http http;
    QCOMPARE(http.downloadWebpage(url("/a/start")), QString("arrived"));

    const QList<FixtureRequest> requests = m_server->requests();
    QCOMPARE(requests.size(), 4);
    QCOMPARE(requests.at(1).pathAndQuery(), QString("/a/next"));
    QCOMPARE(requests.at(2).pathAndQuery(), QString("/b/third?q=1"));
    QCOMPARE(requests.at(3).pathAndQuery(), QString("/c/last"));
    for (const FixtureRequest& request : requests)
        QCOMPARE(request.port, int(m_server->port())); // the port is kept
}

void TestHttp::redirectLimitStopsTheFetch_data()
{
    QTest::addColumn<int>("chainLength");
    QTest::addColumn<bool>("arrives");

    // A chain of five redirects still arrives; with six the client stops after following five and
    // returns a null string.
    QTest::newRow("five redirects followed") << 5 << true;
    QTest::newRow("sixth redirect stops") << 6 << false;
}

void TestHttp::redirectLimitStopsTheFetch()
{
    QFETCH(int, chainLength);
    QFETCH(bool, arrives);
    for (int i = 0; i < chainLength; ++i)
        serve(QString("/r%1").arg(i), FixtureResponse::redirect(QString("/r%1").arg(i + 1).toLatin1()));
    serve(QString("/r%1").arg(chainLength), FixtureResponse::bytes("end"));

    Http http;
    QCOMPARE(http.downloadWebpage(url("/r0")), arrives ? QString("end") : QString());
    QCOMPARE(http.getLastStopReason(), arrives ? int(Http::StopNone) : int(Http::StopTooManyRedirects));
    // With chain length 5, /r0 to /r4 redirect and /r5 answers; with 6, /r0 to /r5 are requested
    // and the redirect from /r5 is not followed, so both rows count 6.
    QCOMPARE(m_server->requestCount(), 6); // the first request and five redirects
}

void TestHttp::refusedStatusFailsTheFetch_data()
{
    QTest::addColumn<int>("status");

    QTest::newRow("404") << 404;
    QTest::newRow("500") << 500;
    // A 308 with a Location is not followed and counts as a refused status, like 404 and 500.
    QTest::newRow("308 not followed") << 308;
}

void TestHttp::refusedStatusFailsTheFetch()
{
    QFETCH(int, status);
    FixtureResponse response = FixtureResponse::answer(status, "error page");
    if (status == 308)
        response.withHeader("Location", "/elsewhere");
    serve("/missing", response);
    Http http;
    QSignalSpy started(&http, &Http::downloadStarted);
    QSignalSpy errors(&http, &Http::downloadError);

    const QString page = http.downloadWebpage(url("/missing"));
    // A refused status returns a null string; downloadStarted and downloadError stay silent and
    // the reason is left in getLastError.
    QVERIFY(page.isNull());
    QCOMPARE(started.count(), 0);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(http.getLastError(), int(Http::Aborted));
    QCOMPARE(m_server->requestCount(), 1);
}

void TestHttp::headReturnsTheFinalHeader()
{
    serve("/moved", FixtureResponse::redirect("/file"));
    serve("/file", FixtureResponse::bytes(numberedBody(123)).withHeader("X-Kind", "data"));
    serve("/gone", FixtureResponse::answer(404, "nothing"));
    Http http;

    // head follows the redirect and returns the final header; value lookups ignore the case of the
    // field name.
    HttpResponseHeader header = http.head(url("/moved"));
    QVERIFY(header.isValid());
    QCOMPARE(header.statusCode(), 200);
    QCOMPARE(header.value("content-length"), QString("123"));
    QCOMPARE(header.value("X-KIND"), QString("data"));
    QCOMPARE(m_server->lastRequest().method, QByteArray("HEAD"));

    // A refused status still yields its header, so the status code can be read.
    header = http.head(url("/gone"));
    QCOMPARE(header.statusCode(), 404);

    // An empty URL gives an invalid header.
    QVERIFY(!http.head(QUrl()).isValid());
}

void TestHttp::silentServerTimesOut_data()
{
    QTest::addColumn<FixtureResponse>("response");

    // One row gets no answer at all, the other gets the header and then silence, so both stall
    // while waiting for the next piece.
    QTest::newRow("no answer") << FixtureResponse::stall();
    QTest::newRow("header then silence") << FixtureResponse::bytes(numberedBody(1000)).withHeadersThenStall();
}

void TestHttp::silentServerTimesOut()
{
    QFETCH(FixtureResponse, response);
    serve("/silent", response);
    Http http;
    // A time-out of 200 ms, far below the default, so an early end shows that this setting ended
    // the fetch.
    http.setTimeOutMilliseconds(200);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(http.downloadWebpage(url("/silent")).isNull());
    // Well before the default time-out.
    QVERIFY2(clock.elapsed() < Http::DefaultTimeOutMs / 2, qPrintable(QString::number(clock.elapsed())));
    // A time-out is reported as StopTimedOut, with Aborted as the error.
    QCOMPARE(http.getLastStopReason(), int(Http::StopTimedOut));
    QCOMPARE(http.getLastError(), int(Http::Aborted));
    QVERIFY(!http.isDownloading());
}

void TestHttp::trickleIsBoundedByTheWaitDeadline()
{
    serve("/trickle", FixtureResponse::bytes(numberedBody(100000)).withPacing(10, 50));
    Http http;
    http.setWaitDeadline(400); // every piece re-arms the time-out, only the deadline ends it
    QElapsedTimer clock;
    clock.start();
    QVERIFY(http.downloadWebpage(url("/trickle")).isNull());
    // The whole trickle would take minutes.
    QVERIFY2(clock.elapsed() < Http::DefaultTimeOutMs / 2, qPrintable(QString::number(clock.elapsed())));
    // Even though data keeps arriving, the deadline ends the fetch with StopTimedOut.
    QCOMPARE(http.getLastStopReason(), int(Http::StopTimedOut));
}

void TestHttp::pageCutShortIsAFailure()
{
    serve("/cut", FixtureResponse::bytes(numberedBody(100)).withCutBody(40));
    Http http;
    // A body cut off part way makes the fetch return null rather than the part received.
    QVERIFY(http.downloadWebpage(url("/cut")).isNull());
}

void TestHttp::redirectToOtherSchemesIsRefused()
{
    serve("/to-file", FixtureResponse::redirect("file:///etc/passwd"));
    serve("/to-ftp", FixtureResponse::redirect("ftp://127.0.0.1/x"));
    Http http;
    // Location values with file or ftp schemes are not followed, and the fetch returns null.
    QVERIFY(http.downloadWebpage(url("/to-file")).isNull());
    QVERIFY(http.downloadWebpage(url("/to-ftp")).isNull());
    // Only the two redirecting requests reach the server.
    QCOMPARE(m_server->requestCount(), 2);
}

void TestHttp::environmentProxyIsHonoured()
{
    // The client leaves proxy choice to the user's settings, so a proxy set
    // for the application carries its requests.
    m_server->serveBytes("www.example.invalid", "/x", "through the proxy");
    QNetworkProxy::setApplicationProxy(m_server->proxy());
    Http http;
    // The .invalid name cannot resolve, so the page can only arrive through the proxy.
    const QString page = http.downloadWebpage(QUrl("http://www.example.invalid/x"));
    // The application proxy is process-wide; it is reset before the checks because a failing
    // QCOMPARE returns at once and would leave it set for later tests.
    QNetworkProxy::setApplicationProxy(QNetworkProxy());
    QCOMPARE(page, QString("through the proxy"));
    QVERIFY(m_server->lastRequest().viaProxy);
}

void TestHttp::copyTakesSettingsCookiesAndFields()
{
    serve("/c", FixtureResponse::bytes("ok"));
    Http original;
    // setTimeOut takes seconds, read back as 7000 milliseconds; setTimeOut(30) below reads back as
    // 30000 the same way.
    original.setTimeOut(7);
    original.setMaxRetries(1);
    original.addCookie("k=v; path=/");
    original.addHeaderParameter("X-Copied", "yes");
    original.setUserAgent("not copied");

    // The copy takes the time-out, cookies and added fields but not the user agent, so its
    // requests carry the global agent.
    Http copy(original);
    QCOMPARE(copy.getTimeOut(), 7000);
    QCOMPARE(copy.getCookies(";"), QString("k=v; path=/"));
    QCOMPARE(copy.downloadWebpage(url("/c")), QString("ok"));
    const FixtureRequest request = m_server->lastRequest();
    QCOMPARE(request.header("Cookie"), QByteArray("k=v;"));
    QCOMPARE(request.header("X-Copied"), QByteArray("yes"));
    QCOMPARE(request.header("User-Agent"), QByteArray(ProgramAgent));

    Http assigned;
    assigned.addCookie("own=1");
    // Assignment appends the original's cookies after the ones already in the jar instead of
    // replacing them.
    assigned = original;
    QCOMPARE(assigned.getCookies(";"), QString("own=1;k=v; path=/"));
    // Self-assignment leaves the cookies as they were, whereas CookieController::copyCookies on
    // itself doubles them.
    assigned = assigned;
    QCOMPARE(assigned.getCookies(";"), QString("own=1;k=v; path=/"));
}

void TestHttp::cancelDuringPageFetchReturnsEmpty()
{
    serve("/slow", FixtureResponse::stall());
    Http http;
    QSignalSpy canceled(&http, &Http::downloadCanceled);
    // The timer can only fire if downloadWebpage keeps this thread's events running while it
    // blocks.
    QTimer::singleShot(100, &http, &Http::cancel);
    QVERIFY(http.downloadWebpage(url("/slow")).isNull());
    QCOMPARE(http.getLastStopReason(), int(Http::StopCanceled));
    // A stopped page fetch emits no downloadCanceled; the reason is read from getLastStopReason
    // instead.
    QCOMPARE(canceled.count(), 0);

    // Nothing runs now: stopping again changes nothing.
    http.cancel();
    http.pause();
    QCOMPARE(http.getLastStopReason(), int(Http::StopCanceled));
}

void TestHttp::cancelBeforeQueuedFetchStartsSendsNothing()
{
    // A worker asks for a page; the owner thread cancels before it has
    // started the request (a Cancel pressed as the update check begins).
    serve("/slow", FixtureResponse::stall());
    Http http;
    http.setTimeOutMilliseconds(20000);
    http.setWaitDeadline(4000); // bounds a request that went out all the same
    // The cancel comes as the worker's request reaches the owner thread,
    // just before it would start.
    class CancelOnArrival : public QObject
    {
    public:
        explicit CancelOnArrival(Http& http) : m_http(http) {}
        // Cancels on the first queued meta-call delivered to the Http, which is the worker's
        // request reaching the owner thread, and returns false so the call is still delivered
        // after the cancel.
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MetaCall && !m_cancelled) {
                m_cancelled = true;
                m_http.cancel();
            }
            return false;
        }

    private:
        Http& m_http;
        bool m_cancelled = false;
    } cancelOnArrival(http);
    http.installEventFilter(&cancelOnArrival);
    QString page = QStringLiteral("not fetched");
    QScopedPointer<QThread> worker(QThread::create([&] { page = http.downloadWebpage(url("/slow")); }));
    worker->start();
    // qWaitFor keeps this thread's event loop turning, which the queued request needs in order to
    // reach the Http at all.
    QVERIFY(QTest::qWaitFor([&] { return worker->isFinished(); }, 30000));
    // The filter lives on this stack and is destroyed before the Http, so it is removed first.
    http.removeEventFilter(&cancelOnArrival);
    QVERIFY(page.isNull());
    QCOMPARE(http.getLastStopReason(), int(Http::StopCanceled));
    // The cancel landed before the request went out, so the server saw nothing.
    QCOMPARE(m_server->requestCount(), 0);
}

void TestHttp::workerThreadFetchLeavesOwnerThreadFree()
{
    // The answer is held back so the owner thread has time to tick while the worker waits.
    serve("/update", FixtureResponse::bytes("version=\"3.6.0\"").withDelay(600));
    Http http; // lives in this (the GUI) thread, like the update check's client

    int ticks = 0;
    QTimer ticker;
    // Each tick shows that this thread's event loop ran.
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(10);

    QString page;
    bool fromWorker = false;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        // Records that the fetch really ran on a thread other than the one owning the Http.
        fromWorker = QThread::currentThread() != http.thread();
        page = http.downloadWebpage(url("/update"), true);
    }));
    worker->start();
    // QTRY_VERIFY_WITH_TIMEOUT polls while processing events, so the ticker keeps firing during
    // the wait.
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 30000);
    // wait joins the thread before page and fromWorker, which the lambda writes from the worker,
    // are read here.
    worker->wait();

    QVERIFY(fromWorker);
    QCOMPARE(page, QString("version=\"3.6.0\""));
    // A blocked owner thread would not tick at all while the answer waits;
    // a busy machine lets it tick less often than every 10 ms.
    QVERIFY2(ticks >= 5, qPrintable(QString("owner thread ticked %1 times").arg(ticks)));
}

// --- File downloads -----------------------------------------------------------

void TestHttp::downloadWritesTheFile()
{
    const QByteArray body = numberedBody(5000);
    serve("/files/data.bin", FixtureResponse::bytes(body, "application/octet-stream"));
    Http http;
    QSignalSpy started(&http, &Http::downloadStarted);
    QSignalSpy progress(&http, &Http::downloadEvent);
    QSignalSpy finished(&http, &Http::downloadFinished);
    QSignalSpy errors(&http, &Http::downloadError);

    // download returns Started at once, creating the missing folders new/sub on the way; the
    // transfer itself goes on while the event loop runs.
    QCOMPARE(http.download(url("/files/data.bin"), m_dir->path() + "/new/sub", "data.bin"), int(Http::Started));
    QVERIFY(http.isDownloading());
    // A second download while one runs is refused with AlreadyDownloading and leaves the first
    // untouched.
    QCOMPARE(http.download(url("/files/data.bin"), m_dir->path(), "x"), int(Http::AlreadyDownloading));
    QVERIFY(finished.wait(5000));

    const QString path = m_dir->path() + "/new/sub/data.bin";
    // downloadFinished carries the written file as a QFileInfo.
    QCOMPARE(finished.first().at(0).value<QFileInfo>().absoluteFilePath(), path);
    QCOMPARE(readFile(path), body);
    QCOMPARE(started.count(), 1);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(progress.last().at(0).toInt(), 5000);
    QCOMPARE(progress.last().at(1).toInt(), 5000);
    QCOMPARE(http.getFileSize(), 5000);
    // With no failed attempt the attempt count stays at 0.
    QCOMPARE(http.getAttemptCount(), 0);
    QVERIFY(!http.isDownloading());
}

void TestHttp::downloadNamesTheFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("autoRename");
    QTest::addColumn<QString>("expected");

    // An empty name or '..' falls back to download.file; folder parts are stripped and ':' becomes
    // a blank.
    QTest::newRow("empty name") << "" << false << "download.file";
    QTest::newRow("folder parts and colon") << "../../etc/pass:wd" << false << "pass wd";
    QTest::newRow("dot-dot") << ".." << false << "download.file";
    // With autoRename a taken name gets (1), here before .tar.gz, so taken.tar.gz becomes
    // taken(1).tar.gz.
    QTest::newRow("taken name renamed") << "taken.tar.gz" << true << "taken(1).tar.gz";
}

void TestHttp::downloadNamesTheFile()
{
    QFETCH(QString, fileName);
    QFETCH(bool, autoRename);
    QFETCH(QString, expected);
    // Every row first creates taken.tar.gz, so the last check shows that no row overwrote it.
    QVERIFY(writeFile(m_dir->path() + "/taken.tar.gz", "old"));
    serve("/f", FixtureResponse::bytes("new content"));
    Http http;
    QSignalSpy finished(&http, &Http::downloadFinished);
    QCOMPARE(http.download(url("/f"), m_dir->path(), fileName, autoRename), int(Http::Started));
    QVERIFY(finished.wait(5000));
    QCOMPARE(http.getDestiationFile().fileName(), expected);
    QCOMPARE(readFile(m_dir->path() + "/" + expected), QByteArray("new content"));
    QCOMPARE(readFile(m_dir->path() + "/taken.tar.gz"), QByteArray("old"));
}

void TestHttp::downloadReplacesExistingFileWithoutFollowingLinks()
{
    const QString outside = m_dir->path() + "/outside.txt";
    QVERIFY(writeFile(outside, "precious"));
    const QString target = m_dir->path() + "/target.txt";
    QVERIFY(QFile::link(outside, target));
    const QString plain = m_dir->path() + "/plain.txt";
    QVERIFY(writeFile(plain, "older and longer content"));
    serve("/f", FixtureResponse::bytes("fresh"));

    Http http;
    QSignalSpy finished(&http, &Http::downloadFinished);
    QCOMPARE(http.download(url("/f"), m_dir->path(), "target.txt"), int(Http::Started));
    QVERIFY(finished.wait(5000));
    // The download replaces the link itself with a plain file holding the new body, and the file
    // it pointed to keeps its content.
    QCOMPARE(readFile(outside), QByteArray("precious"));
    QVERIFY(!QFileInfo(target).isSymLink());
    QCOMPARE(readFile(target), QByteArray("fresh"));

    QCOMPARE(http.download(url("/f"), m_dir->path(), "plain.txt"), int(Http::Started));
    QVERIFY(finished.wait(5000));
    // The longer old content is replaced completely, leaving no tail of it behind 'fresh'.
    QCOMPARE(readFile(plain), QByteArray("fresh"));
}

void TestHttp::downloadRefusals()
{
    const QString file = m_dir->path() + "/regular";
    QVERIFY(writeFile(file, "x"));
    QVERIFY(QDir(m_dir->path()).mkdir("folder"));
    Http http;
    QSignalSpy errors(&http, &Http::downloadError);

    // Each refusal is returned synchronously: other schemes give InvalidUrl, a folder under a
    // regular file or an empty folder path gives FolderNotCreatable, and a name that is an
    // existing folder gives FileNotWritable.
    QCOMPARE(http.download(QUrl("ftp://127.0.0.1/x"), m_dir->path(), "x"), int(Http::InvalidUrl));
    QCOMPARE(http.download(QUrl("file:///etc/passwd"), m_dir->path(), "x"), int(Http::InvalidUrl));
    QCOMPARE(http.download(url("/x"), file + "/below", "x"), int(Http::FolderNotCreatable));
    QCOMPARE(http.download(url("/x"), QString(), "x"), int(Http::FolderNotCreatable));
    QCOMPARE(http.download(url("/x"), m_dir->path(), "folder"), int(Http::FileNotWritable));
    QVERIFY(!http.isDownloading());
    // Refusals emit no downloadError and send no request.
    QCOMPARE(errors.count(), 0);
    QCOMPARE(m_server->requestCount(), 0);
}

void TestHttp::skipExistentFilesReportsAtOnce()
{
    const QString path = m_dir->path() + "/have.txt";
    QVERIFY(writeFile(path, "kept"));
    Http http;
    // With skipping on, an existing file counts as finished without any request, and the file is
    // left as it was.
    http.setSkipExistentFiles(true);
    QSignalSpy finished(&http, &Http::downloadFinished);
    QCOMPARE(http.download(url("/have.txt"), m_dir->path(), "have.txt"), int(Http::Started));
    QCOMPARE(finished.count(), 1); // before download() returned
    QCOMPARE(finished.first().at(0).value<QFileInfo>().fileName(), QString("have.txt"));
    QCOMPARE(readFile(path), QByteArray("kept"));
    QCOMPARE(m_server->requestCount(), 0);
}

void TestHttp::shortBodyRemovesFileWithoutRetry()
{
    serve("/short", FixtureResponse::bytes(numberedBody(100)).withCutBody(90));
    Http http;
    QSignalSpy finished(&http, &Http::downloadFinished);
    QSignalSpy errors(&http, &Http::downloadError);
    QCOMPARE(http.download(url("/short"), m_dir->path(), "short.bin"), int(Http::Started));
    QVERIFY(errors.wait(5000));
    // A body that falls short is reported as FileIncomplete and the partial file is removed.
    QCOMPARE(errors.first().at(0).toInt(), int(Http::FileIncomplete));
    QVERIFY(!QFileInfo::exists(m_dir->path() + "/short.bin"));
    QTest::qWait(700); // no retry follows
    QCOMPARE(m_server->requestCount(), 1);
    // No downloadFinished and exactly one error: an incomplete body ends the download without a
    // retry.
    QCOMPARE(finished.count(), 0);
    QCOMPARE(errors.count(), 1);
}

void TestHttp::unknownLengthFinishesWithZeroProgress()
{
    serve("/chunked", FixtureResponse::bytes(numberedBody(3000)).withChunked());
    Http http;
    QSignalSpy progress(&http, &Http::downloadEvent);
    QSignalSpy finished(&http, &Http::downloadFinished);
    QCOMPARE(http.download(url("/chunked"), m_dir->path(), "c.bin"), int(Http::Started));
    QVERIFY(finished.wait(5000));
    QCOMPARE(readFile(m_dir->path() + "/c.bin").size(), 3000);
    // Without a known length every progress event reports 0 received of 0 in total, even though
    // 3000 bytes are written.
    QVERIFY(!progress.isEmpty());
    for (const QList<QVariant>& event : progress) {
        QCOMPARE(event.at(0).toInt(), 0);
        QCOMPARE(event.at(1).toInt(), 0);
    }
}

void TestHttp::failingConnectionRetriesThenReportsOnce()
{
    serve("/drop", FixtureResponse::drop());
    Http http;
    QSignalSpy errors(&http, &Http::downloadError);
    QSignalSpy finished(&http, &Http::downloadFinished);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(http.download(url("/drop"), m_dir->path(), "d.bin"), int(Http::Started));
    QVERIFY(errors.wait(8000));
    // Three attempts with RetryDelayMs between them mean at least two delays pass before the error
    // arrives.
    QVERIFY(clock.elapsed() >= 2 * Http::RetryDelayMs);
    QCOMPARE(errors.first().at(0).toInt(), int(Http::UnexpectedClose));
    QVERIFY(m_server->requestCount() >= 3); // Qt may re-send once on a reused connection
    QVERIFY(!QFileInfo::exists(m_dir->path() + "/d.bin"));
    // getAttemptCount counts each attempt, here 3, and only one error follows them.
    QCOMPARE(http.getAttemptCount(), 3);
    QTest::qWait(700);
    QCOMPARE(errors.count(), 1);

    // The counter is only reset by a success: the next download gets one attempt.
    m_server->clearRequests();
    QCOMPARE(http.download(url("/drop"), m_dir->path(), "d.bin"), int(Http::Started));
    QVERIFY(errors.wait(5000));
    QTest::qWait(700);
    QCOMPARE(errors.count(), 2);
    // The counter goes on from 3 to 4 on the next download, which errors without a retry.
    QCOMPARE(http.getAttemptCount(), 4);
    QCOMPARE(finished.count(), 0);
}

void TestHttp::timedOutDownloadRetriesThenFails()
{
    serve("/stall", FixtureResponse::stall());
    Http http;
    http.setTimeOutMilliseconds(150);
    // With two attempts allowed, the stalling path is requested at least twice before the download
    // fails.
    http.setMaxRetries(2);
    QSignalSpy errors(&http, &Http::downloadError);
    QCOMPARE(http.download(url("/stall"), m_dir->path(), "s.bin"), int(Http::Started));
    QVERIFY(errors.wait(5000));
    // A time-out surfaces as Aborted in downloadError, with StopTimedOut as the reason.
    QCOMPARE(errors.first().at(0).toInt(), int(Http::Aborted));
    QCOMPARE(http.getLastStopReason(), int(Http::StopTimedOut));
    QVERIFY(m_server->requestCount() >= 2);
    QVERIFY(!QFileInfo::exists(m_dir->path() + "/s.bin"));
}

void TestHttp::redirectLoopEndsDownloadWithError()
{
    serve("/loop", FixtureResponse::redirect("/loop"));
    Http http;
    // One attempt only, so the six requests are the first one plus five followed redirects, the
    // same limit as for page fetches.
    http.setMaxRetries(1);
    QSignalSpy errors(&http, &Http::downloadError);
    QCOMPARE(http.download(url("/loop"), m_dir->path(), "loop.bin"), int(Http::Started));
    QVERIFY(errors.wait(5000));
    QCOMPARE(errors.first().at(0).toInt(), int(Http::Aborted));
    QCOMPARE(http.getLastStopReason(), int(Http::StopTooManyRedirects));
    QCOMPARE(m_server->requestCount(), 6);
    QVERIFY(!QFileInfo::exists(m_dir->path() + "/loop.bin"));
}

void TestHttp::resumeContinuesFromTheFileSize()
{
    const QByteArray body = numberedBody(100);
    serve("/big", FixtureResponse::bytes(body).withRanges());
    const QString path = m_dir->path() + "/big.bin";
    // The file already holds the first 40 bytes, so resuming asks for bytes=40- and appends the
    // rest.
    QVERIFY(writeFile(path, body.left(40)));

    Http http;
    QSignalSpy resumed(&http, &Http::downloadResumed);
    QSignalSpy started(&http, &Http::downloadStarted);
    QSignalSpy progress(&http, &Http::downloadEvent);
    QSignalSpy finished(&http, &Http::downloadFinished);
    QCOMPARE(http.resume(url("/big"), path), int(Http::Started));
    QVERIFY(finished.wait(5000));

    QCOMPARE(m_server->lastRequest().header("Range"), QByteArray("bytes=40-"));
    QCOMPARE(readFile(path), body);
    // A resume emits downloadResumed instead of downloadStarted.
    QCOMPARE(resumed.count(), 1);
    QCOMPARE(started.count(), 0);
    // 40 bytes already on disk plus 60 received give 100.
    QCOMPARE(progress.last().at(0).toInt(), 100); // offset plus received
    QCOMPARE(progress.last().at(1).toInt(), 100); // the range's full length
}

void TestHttp::resumeRefusedRangeRestartsFullDownload()
{
    const QByteArray body = numberedBody(100);
    serve("/norange", FixtureResponse::bytes(body)); // ignores Range: 200
    const QString path = m_dir->path() + "/part.bin";
    QVERIFY(writeFile(path, "stale partial content"));

    Http http;
    http.setMaxRetries(1); // only restart-if-refused brings the retry
    QSignalSpy finished(&http, &Http::downloadFinished);
    QSignalSpy started(&http, &Http::downloadStarted);
    // Passing true restarts: the 200 answer to the range request makes the client delete the stale
    // file and fetch the whole body again without a Range field.
    QCOMPARE(http.resume(url("/norange"), path, true), int(Http::Started));
    QTRY_VERIFY_WITH_TIMEOUT(!http.isDownloading(), 5000);
    QVERIFY(!QFileInfo::exists(path)); // the partial file goes before the retry
    QVERIFY(finished.wait(5000));
    QCOMPARE(readFile(path), body);
    // The restarted download emits downloadStarted once, and two requests reach the server in all.
    QCOMPARE(started.count(), 1);
    QCOMPARE(m_server->requestCount(), 2);
    QVERIFY(!m_server->lastRequest().hasHeader("Range"));

    // Without restart and without attempts left the resume fails with 7.
    QVERIFY(writeFile(path, "partial"));
    QSignalSpy errors(&http, &Http::downloadError);
    http.setMaxRetries(0);
    QCOMPARE(http.resume(url("/norange"), path, false), int(Http::Started));
    QVERIFY(errors.wait(5000));
    QCOMPARE(errors.first().at(0).toInt(), int(Http::Aborted));
    // The partial file is deleted even though no restart was asked for.
    QVERIFY(!QFileInfo::exists(path));
}

void TestHttp::resumeRefusals()
{
    QVERIFY(QDir(m_dir->path()).mkdir("folder"));
    Http http;
    QCOMPARE(http.resume(url("/x"), m_dir->path() + "/absent.bin"), int(Http::ResumeFileMissing));
    QCOMPARE(http.resume(url("/x"), m_dir->path() + "/folder"), int(Http::ResumeFileNotAppendable));
    // InvalidUrl wins over the folder path that gave ResumeFileNotAppendable above, so the URL is
    // checked before the file.
    QCOMPARE(http.resume(QUrl("gopher://x/"), m_dir->path() + "/folder"), int(Http::InvalidUrl));
    QCOMPARE(m_server->requestCount(), 0);
}

void TestHttp::resumeRefusesUnplaceableRanges_data()
{
    QTest::addColumn<QByteArray>("contentRange");

    // A 206 answer is rejected when its range cannot be placed in the 10-byte file: no
    // Content-Range, a start that is not a number, or a start of 50, past the file's end.
    QTest::newRow("no Content-Range") << QByteArray();
    QTest::newRow("unreadable start") << QByteArray("bytes x-99/100");
    QTest::newRow("start beyond the file") << QByteArray("bytes 50-99/100");
}

void TestHttp::resumeRefusesUnplaceableRanges()
{
    QFETCH(QByteArray, contentRange);
    FixtureResponse response = FixtureResponse::answer(206, numberedBody(50));
    if (!contentRange.isEmpty())
        response.withHeader("Content-Range", contentRange);
    serve("/odd", response);
    const QString path = m_dir->path() + "/odd.bin";
    QVERIFY(writeFile(path, numberedBody(10)));

    Http http;
    // No retry, so a single error ends the resume and the partial file is removed.
    http.setMaxRetries(0);
    QSignalSpy finished(&http, &Http::downloadFinished);
    QSignalSpy errors(&http, &Http::downloadError);
    QCOMPARE(http.resume(url("/odd"), path), int(Http::Started));
    QVERIFY(errors.wait(5000));
    QCOMPARE(errors.first().at(0).toInt(), int(Http::Aborted));
    QCOMPARE(finished.count(), 0);
    QVERIFY(!QFileInfo::exists(path));
}

void TestHttp::cancelRemovesThePartialFile()
{
    serve("/slow", FixtureResponse::bytes(numberedBody(20000)).withPacing(500, 50));
    Http http;
    QSignalSpy progress(&http, &Http::downloadEvent);
    QSignalSpy canceled(&http, &Http::downloadCanceled);
    QSignalSpy errors(&http, &Http::downloadError);
    QCOMPARE(http.download(url("/slow"), m_dir->path(), "slow.bin"), int(Http::Started));
    // Cancel only after the first progress event, so the transfer is under way.
    QVERIFY(progress.wait(5000));
    http.cancel();
    QTRY_COMPARE_WITH_TIMEOUT(canceled.count(), 1, 2000);
    QCOMPARE(http.getLastStopReason(), int(Http::StopCanceled));
    // Cancel removes the partial file, starts no retry and reports no error.
    QVERIFY(!QFileInfo::exists(m_dir->path() + "/slow.bin"));
    QTest::qWait(700);
    QCOMPARE(m_server->requestCount(), 1);
    QCOMPARE(errors.count(), 0);
}

void TestHttp::pauseKeepsThePartialFileForResume()
{
    const QByteArray body = numberedBody(20000);
    serve("/slow", FixtureResponse::bytes(body).withPacing(500, 50).withRanges());
    const QString path = m_dir->path() + "/slow.bin";
    Http http;
    QSignalSpy progress(&http, &Http::downloadEvent);
    QSignalSpy paused(&http, &Http::downloadPaused);
    QSignalSpy finished(&http, &Http::downloadFinished);
    QCOMPARE(http.download(url("/slow"), m_dir->path(), "slow.bin"), int(Http::Started));
    QVERIFY(progress.wait(5000));
    http.pause();
    QTRY_COMPARE_WITH_TIMEOUT(paused.count(), 1, 2000);
    // downloadPaused carries the partial file, which stays on disk for the resume.
    QCOMPARE(paused.first().at(0).value<QFileInfo>().absoluteFilePath(), path);
    QCOMPARE(http.getLastStopReason(), int(Http::StopPaused));
    const qint64 partial = QFileInfo(path).size();
    QVERIFY(partial > 0 && partial < body.size());
    // Thanks to the repeating pattern, the partial file must equal the body's first partial bytes.
    QCOMPARE(readFile(path), body.left(int(partial)));

    QCOMPARE(http.resume(url("/slow"), path), int(Http::Started));
    QVERIFY(finished.wait(10000));
    // The resume asks for the range starting exactly at the partial file's size.
    QCOMPARE(m_server->lastRequest().header("Range"), "bytes=" + QByteArray::number(partial) + "-");
    QCOMPARE(readFile(path), body);
}

void TestHttp::destroyingRunningTransferCancelsOrPauses_data()
{
    QTest::addColumn<bool>("pauseOnDestroy");
    QTest::newRow("cancel") << false;
    QTest::newRow("pause") << true;
}

void TestHttp::destroyingRunningTransferCancelsOrPauses()
{
    QFETCH(bool, pauseOnDestroy);
    serve("/slow", FixtureResponse::bytes(numberedBody(20000)).withPacing(500, 50));
    auto http = std::make_unique<Http>();
    http->pauseOnDestroy(pauseOnDestroy);
    QSignalSpy progress(http.get(), &Http::downloadEvent);
    // Counted in plain ints with this as the context object, since the signals fire inside the
    // Http's destructor and are checked right after reset with no waiting.
    int canceled = 0;
    int paused = 0;
    connect(http.get(), &Http::downloadCanceled, this, [&canceled] { ++canceled; });
    connect(http.get(), &Http::downloadPaused, this, [&paused] { ++paused; });
    QCOMPARE(http->download(url("/slow"), m_dir->path(), "slow.bin"), int(Http::Started));
    QVERIFY(progress.wait(5000));
    http.reset();
    QCOMPARE(canceled, pauseOnDestroy ? 0 : 1);
    QCOMPARE(paused, pauseOnDestroy ? 1 : 0);
    // Pausing keeps slow.bin on disk; cancelling removes it.
    QCOMPARE(QFileInfo::exists(m_dir->path() + "/slow.bin"), pauseOnDestroy);
}

void TestHttp::speedAndRemainingTime()
{
    serve("/paced", FixtureResponse::bytes(numberedBody(30000)).withPacing(2000, 100));
    // The constructor flag turns speed measurement on; without it getDownloadSpeed stays 0.
    Http measured(true);
    QSignalSpy finished(&measured, &Http::downloadFinished);
    QCOMPARE(measured.download(url("/paced"), m_dir->path(), "paced.bin"), int(Http::Started));
    // The speed is read while the paced body is still arriving.
    QTRY_VERIFY_WITH_TIMEOUT(measured.getDownloadSpeed() > 0, 5000);
    QVERIFY(measured.getTimeRemaining() >= 0);
    QVERIFY(finished.wait(5000));

    Http unmeasured(false);
    QSignalSpy done(&unmeasured, &Http::downloadFinished);
    QCOMPARE(unmeasured.download(url("/paced"), m_dir->path(), "paced2.bin"), int(Http::Started));
    QVERIFY(done.wait(5000));
    QCOMPARE(unmeasured.getDownloadSpeed(), 0);
    QCOMPARE(unmeasured.getTimeOut(), Http::DefaultTimeOutMs);
    unmeasured.setTimeOut(30);
    QCOMPARE(unmeasured.getTimeOut(), 30000);
}

void TestHttp::speedAverageKeepsTheLastSamples()
{
    // Average over the newest three samples: 3 gives 3, 3 and 6 give 4.5, 3, 6 and 9 give 6, and
    // after 12 the window holds 6, 9 and 12, giving 9.
    ArrayAvg average(3);
    QCOMPARE(average.avg(), 0.0f);
    QCOMPARE(average.add(3), 3.0f);
    QCOMPARE(average.add(6), 4.5f);
    QCOMPARE(average.add(9), 6.0f);
    QCOMPARE(average.add(12), 9.0f); // the 3 dropped out
    QCOMPARE(average.count(), 3);
    // reset empties the window, so avg is back to 0.
    average.reset();
    QCOMPARE(average.avg(), 0.0f);

    ArrayAvg none(0); // keeps the newest sample, never grows
    QCOMPARE(none.add(5), 5.0f);
    QCOMPARE(none.add(7), 7.0f);
    QCOMPARE(none.count(), 1);
}

QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
