/*
 * Tests FixtureHttpServer through QNetworkAccessManager: requests sent through its proxy or
 * straight to its port, and routes matched by host, path, query and method. It also covers answers
 * from bytes or files, redirects, cookies, delays, stalls, broken and cut bodies, chunked bodies,
 * byte ranges, proxy credentials, connection reuse and answers given while the test thread blocks.
 * init starts a fresh server and a manager that uses its proxy before each test, and cleanup drops
 * both, the manager first. The fetch helper runs one GET in a local event loop and gathers what
 * the reply held.
 */
#include "tests/support/FixtureHttpServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>
#include <QtTest>

namespace {

// What one fetch saw; finished is false when the loop's own timer, not the reply, ended the wait.
struct Fetched
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;
    qint64 elapsedMs = 0;
    bool finished = false;

    // Header names are compared without case, as HTTP treats them; a header that is missing gives
    // an empty array.
    QByteArray header(const QByteArray& name) const
    {
        for (const auto& pair : headers) {
            if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
                return pair.second;
        }
        return QByteArray();
    }
};

// One GET through the manager, bounded so that a broken server cannot hang the test.
Fetched fetch(QNetworkAccessManager& manager, QNetworkRequest request, int transferTimeoutMs = 5000)
{
    // With manual redirects, a 3xx answer stays the reply itself, so its status and Location can
    // be read.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The transfer timeout ends a reply that receives nothing for that long; the loop's timer, 5 s
    // later, is a second bound in case it does not.
    request.setTransferTimeout(transferTimeoutMs);
    QElapsedTimer clock;
    clock.start();
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Example: the default 5000 ms lets the loop run for 10000 ms at most.
    QTimer::singleShot(transferTimeoutMs + 5000, &loop, &QEventLoop::quit);
    loop.exec();
    Fetched result;
    result.finished = reply->isFinished();
    // An unfinished reply is aborted here, so its error and headers are final when they are read.
    if (!result.finished)
        reply->abort();
    result.error = reply->error();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The body is read only while the reply is open: an aborted reply is closed.
    if (reply->isOpen())
        result.body = reply->readAll();
    result.headers = reply->rawHeaderPairs();
    // Taken after any abort, so a stalled fetch shows its whole wait.
    result.elapsedMs = clock.elapsed();
    reply->deleteLater();
    return result;
}

Fetched fetch(QNetworkAccessManager& manager, const QUrl& url, int transferTimeoutMs = 5000)
{
    return fetch(manager, QNetworkRequest(url), transferTimeoutMs);
}

} // namespace

class TestFixtureHttpServer : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A server that fails to start fails the test here, before its body runs.
        m_server = std::make_unique<FixtureHttpServer>();
        QVERIFY(m_server->start());
        m_manager = std::make_unique<QNetworkAccessManager>();
        m_manager->setProxy(m_server->proxy());
    }

    void cleanup()
    {
        // The manager goes first, while the server it connects through is still up.
        m_manager.reset();
        m_server.reset();
    }

    // A Qt request through the proxy arrives as an absolute-form request line
    // for the real host and gets that host's fixture; .invalid names cannot
    // resolve, so an answer proves that nothing was looked up or left 127.0.0.1.
    // The application-wide proxy is how tests stand in for "the internet".
    void proxyRequestReachesFixtureByRealHost_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("applicationProxy");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("requestLine");
        QTest::newRow("google") << "http://www.google.com/search?q=x" << false << "www.google.com"
                                << "/search" << QByteArray("GET http://www.google.com/search?q=x HTTP/1.1");
        QTest::newRow("unresolvable, application proxy")
            << "http://rank.example.invalid/web?q=a%20b&page=2" << true << "rank.example.invalid"
            << "/web" << QByteArray("GET http://rank.example.invalid/web?q=a%20b&page=2 HTTP/1.1");
    }
    void proxyRequestReachesFixtureByRealHost()
    {
        QFETCH(QString, address);
        QFETCH(bool, applicationProxy);
        QFETCH(QString, host);
        QFETCH(QString, path);
        QFETCH(QByteArray, requestLine);
        m_server->serveBytes(host, path, "<html>fixture</html>");
        QNetworkAccessManager plain;
        // The application row gives the proxy to the whole application and fetches with a manager
        // that has none of its own, so the application proxy is what carries the request.
        if (applicationProxy)
            QNetworkProxy::setApplicationProxy(m_server->proxy());
        const Fetched got = fetch(applicationProxy ? plain : *m_manager, QUrl(address));
        // Reset before any check can return early, so later tests do not inherit the proxy.
        QNetworkProxy::setApplicationProxy(QNetworkProxy());

        QCOMPARE(got.error, QNetworkReply::NoError);
        QCOMPARE(got.body, QByteArray("<html>fixture</html>"));
        QCOMPARE(m_server->requestCount(), 1);
        const FixtureRequest request = m_server->lastRequest();
        QCOMPARE(request.requestLine, requestLine);
        QVERIFY(request.viaProxy);
        QCOMPARE(request.host, host);
        QCOMPARE(request.path, path);
        QCOMPARE(request.url, QUrl(address));
        // Qt sends no port in the Host header when the port is the default 80.
        QCOMPARE(request.header("host"), host.toLatin1());
        QVERIFY(request.arrival.isValid());
    }

    void originRequestIsRoutedByHostHeader()
    {
        // With NoProxy the manager connects to the server's own port, and the request line holds
        // only the path and query.
        QNetworkAccessManager direct;
        direct.setProxy(QNetworkProxy::NoProxy);
        m_server->addRoute(FixtureRoute::at("127.0.0.1", "/hello").withQuery("x=1"), FixtureResponse::bytes("direct"));

        const Fetched got = fetch(direct, m_server->url("/hello?x=1"));

        QCOMPARE(got.body, QByteArray("direct"));
        const FixtureRequest request = m_server->lastRequest();
        QVERIFY(!request.viaProxy);
        QCOMPARE(request.requestLine, QByteArray("GET /hello?x=1 HTTP/1.1"));
        QCOMPARE(request.port, int(m_server->port()));
        QCOMPARE(request.queryItem("x"), QStringLiteral("1"));
    }

    void routesMatchQueriesInOrderAndRunOut()
    {
        // Five routes on one host. GET s?q=a takes exact, q=b&start=10 takes item, the first q=b
        // takes once, and the second q=b falls to any once that route is used up.
        m_server->addRoute(FixtureRoute::at("e.invalid", "/s").withQuery("q=a"), FixtureResponse::bytes("exact"));
        m_server->addRoute(FixtureRoute::at("e.invalid", "/s").withQueryItem("start", "10"),
                           FixtureResponse::bytes("item"));
        // The host is matched without case, and the last argument lets this route answer only
        // once.
        m_server->addRoute(FixtureRoute::at("E.INVALID", "/s"), FixtureResponse::bytes("once"), 1);
        m_server->addRoute(FixtureRoute::at("e.invalid", "/s"), FixtureResponse::bytes("any"));
        m_server->addRoute(FixtureRoute::at("e.invalid", "/post").withMethod("POST"), FixtureResponse::bytes("post"));

        QCOMPARE(fetch(*m_manager, QUrl("http://e.invalid/s?q=a")).body, QByteArray("exact"));
        QCOMPARE(fetch(*m_manager, QUrl("http://e.invalid/s?q=b&start=10")).body, QByteArray("item"));
        QCOMPARE(fetch(*m_manager, QUrl("http://e.invalid/s?q=b")).body, QByteArray("once"));
        QCOMPARE(fetch(*m_manager, QUrl("http://e.invalid/s?q=b")).body, QByteArray("any"));
        // A GET to the POST-only route matches nothing; the 404 shows as ContentNotFoundError in
        // Qt.
        const Fetched unmatched = fetch(*m_manager, QUrl("http://e.invalid/post"));
        QCOMPARE(unmatched.status, 404);
        QCOMPARE(unmatched.error, QNetworkReply::ContentNotFoundError);
        // All four GETs to /s are recorded, whichever route answered them.
        QCOMPARE(m_server->requestsTo("e.invalid", "/s").size(), 4);

        QNetworkRequest post(QUrl("http://e.invalid/post"));
        post.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
        QNetworkReply* reply = m_manager->post(post, QByteArray("payload"));
        // qWaitFor keeps the event loop running, so the POST can finish without fetch's own loop.
        QVERIFY(QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000));
        QCOMPARE(reply->readAll(), QByteArray("post"));
        QCOMPARE(m_server->lastRequest().body, QByteArray("payload"));
        delete reply;
    }

    void answersFromFileAndReportsMissingFile()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("page.html"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<p>from file</p>");
        file.close();
        m_server->serveFile("f.invalid", "/page", file.fileName());
        m_server->serveFile("f.invalid", "/missing", "no/such/file.html");

        QCOMPARE(fetch(*m_manager, QUrl("http://f.invalid/page")).body, QByteArray("<p>from file</p>"));
        // The unreadable file must give the expected warning and a 500 answer.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot read fixture file .*no/such/file.html"));
        QCOMPARE(fetch(*m_manager, QUrl("http://f.invalid/missing")).status, 500);
    }

    void redirectAndCookies()
    {
        m_server->addRoute(FixtureRoute::at("r.invalid", "/old"),
                           FixtureResponse::redirect("/new?x=1", 302).withCookie("a=1; path=/").withCookie("b=2"));

        const Fetched got = fetch(*m_manager, QUrl("http://r.invalid/old"));

        QCOMPARE(got.status, 302);
        QCOMPARE(got.header("Location"), QByteArray("/new?x=1"));
        // Qt joins repeated Set-Cookie fields with "\n".
        QCOMPARE(got.header("Set-Cookie"), QByteArray("a=1; path=/\nb=2"));
        // The redirect is not followed under the manual policy, so the server sees a single
        // request.
        QCOMPARE(m_server->requestCount(), 1);
    }

    void delayHoldsTheAnswer()
    {
        m_server->addRoute(FixtureRoute::at("d.invalid"), FixtureResponse::bytes("late").withDelay(300));
        const Fetched got = fetch(*m_manager, QUrl("http://d.invalid/"));
        QCOMPARE(got.body, QByteArray("late"));
        // Example: a 300 ms delay must show as at least 290 ms from the GET to the finished reply.
        QVERIFY2(got.elapsedMs >= 290, qPrintable(QString::number(got.elapsedMs)));
    }

    // The client's own time-out is the only way out of a stall; stop() must not hang on it either.
    void stallNeverAnswers_data()
    {
        QTest::addColumn<bool>("headersFirst");
        QTest::newRow("nothing") << false;
        QTest::newRow("headers only") << true;
    }
    void stallNeverAnswers()
    {
        QFETCH(bool, headersFirst);
        m_server->addRoute(FixtureRoute::at("s.invalid"),
                           headersFirst ? FixtureResponse::bytes("never sent").withHeadersThenStall()
                                        : FixtureResponse::stall());

        // A 400 ms transfer timeout, so the reply must end by the client's timeout, and not before
        // 300 ms.
        const Fetched got = fetch(*m_manager, QUrl("http://s.invalid/"), 400);

        QVERIFY(got.finished);
        // Either error counts, as long as the client itself ended the reply.
        QVERIFY2(got.error == QNetworkReply::OperationCanceledError || got.error == QNetworkReply::TimeoutError,
                 qPrintable(QString::number(got.error)));
        QVERIFY(got.body.isEmpty());
        QVERIFY2(got.elapsedMs >= 300, qPrintable(QStringLiteral("%1 ms, error %2").arg(got.elapsedMs).arg(got.error)));
        QCOMPARE(m_server->requestsTo("s.invalid").size(), 1);
    }

    void stopClosesStalledConnections()
    {
        m_server->addRoute(FixtureRoute::any(), FixtureResponse::stall());
        QNetworkReply* reply = m_manager->get(QNetworkRequest(QUrl("http://s.invalid/")));
        // Waits until the stalled request has arrived, so stop meets an open connection.
        QVERIFY(m_server->waitForRequests(1));
        m_server->stop();
        QVERIFY(!m_server->isRunning());
        // No transfer timeout is set on this reply, so only the server's stop can end it.
        QVERIFY(QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000));
        QVERIFY(reply->error() != QNetworkReply::NoError);
        delete reply;
    }

    void brokenAnswersFail_data()
    {
        QTest::addColumn<FixtureResponse>("response");
        QTest::addColumn<int>("maxBodyBytes");
        // drop closes the connection with no answer at all; each cut row sends at most 4 body
        // bytes and then closes, one plain and one chunked.
        QTest::newRow("drop") << FixtureResponse::drop() << 0;
        QTest::newRow("cut body") << FixtureResponse::bytes("0123456789").withCutBody(4) << 4;
        QTest::newRow("cut chunked")
            << FixtureResponse::bytes("0123456789").withChunked().withPacing(2, 0).withCutBody(4) << 4;
    }
    void brokenAnswersFail()
    {
        QFETCH(FixtureResponse, response);
        QFETCH(int, maxBodyBytes);
        m_server->addRoute(FixtureRoute::at("b.invalid"), response);

        const Fetched got = fetch(*m_manager, QUrl("http://b.invalid/file"));

        // Every broken answer must reach the client as RemoteHostClosedError, with no more body
        // than was sent.
        QCOMPARE(got.error, QNetworkReply::RemoteHostClosedError);
        QVERIFY(got.body.size() <= maxBodyBytes);
        QVERIFY(m_server->requestCount() >= 1);
    }

    void chunkedAndPacedBodyArrivesWhole()
    {
        // A 10000-byte body, sent chunked and paced, must still arrive byte for byte.
        const QByteArray body(10000, 'x');
        m_server->addRoute(FixtureRoute::at("c.invalid"),
                           FixtureResponse::bytes(body).withChunked().withPacing(3000, 20));
        const Fetched got = fetch(*m_manager, QUrl("http://c.invalid/"));
        QCOMPARE(got.error, QNetworkReply::NoError);
        QCOMPARE(got.body, body);
        // Qt strips the chunk framing from the body; the header shows that chunks were used.
        QCOMPARE(got.header("Transfer-Encoding"), QByteArray("chunked"));
    }

    void rangeRequestsResume_data()
    {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentRange");
        QTest::newRow("none") << QByteArray() << 200 << QByteArray("0123456789") << QByteArray();
        QTest::newRow("open end") << QByteArray("bytes=4-") << 206 << QByteArray("456789")
                                  << QByteArray("bytes 4-9/10");
        QTest::newRow("closed") << QByteArray("bytes=2-3") << 206 << QByteArray("23") << QByteArray("bytes 2-3/10");
        QTest::newRow("past end") << QByteArray("bytes=10-") << 416 << QByteArray() << QByteArray("bytes */10");
    }
    void rangeRequestsResume()
    {
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentRange);
        m_server->addRoute(FixtureRoute::at("g.invalid"), FixtureResponse::bytes("0123456789").withRanges());
        QNetworkRequest request(QUrl("http://g.invalid/file.bin"));
        // identity keeps Qt from asking for a compressed answer, so the range counts bytes of the
        // body as stored.
        request.setRawHeader("Accept-Encoding", "identity");
        if (!range.isEmpty())
            request.setRawHeader("Range", range);

        const Fetched got = fetch(*m_manager, request);

        QCOMPARE(got.status, status);
        QCOMPARE(got.body, body);
        QCOMPARE(got.header("Content-Range"), contentRange);
        // Every row, the one without a Range header included, must announce byte ranges.
        QCOMPARE(got.header("Accept-Ranges"), QByteArray("bytes"));
    }

    void proxyCredentialsAreChallenged()
    {
        m_server->requireProxyAuthentication("user", "secret");
        m_server->serveBytes("p.invalid", "/", "behind proxy");

        const Fetched refused = fetch(*m_manager, QUrl("http://p.invalid/"));
        // The first try carries no Proxy-Authorization header and is refused.
        QCOMPARE(refused.error, QNetworkReply::ProxyAuthenticationRequiredError);
        QCOMPARE(m_server->lastRequest().hasHeader("Proxy-Authorization"), false);

        QNetworkProxy wrong = m_server->proxy();
        wrong.setUser("user");
        wrong.setPassword("wrong");
        QNetworkAccessManager wrongManager;
        wrongManager.setProxy(wrong);
        QCOMPARE(fetch(wrongManager, QUrl("http://p.invalid/")).error, QNetworkReply::ProxyAuthenticationRequiredError);

        QNetworkProxy right = m_server->proxy();
        right.setUser("user");
        right.setPassword("secret");
        QNetworkAccessManager rightManager;
        rightManager.setProxy(right);
        const Fetched accepted = fetch(rightManager, QUrl("http://p.invalid/"));
        QCOMPARE(accepted.error, QNetworkReply::NoError);
        QCOMPARE(accepted.body, QByteArray("behind proxy"));
        // Qt sends the credentials as Basic authentication, the base64 of "user:secret".
        QCOMPARE(m_server->lastRequest().header("Proxy-Authorization"),
                 QByteArray("Basic ") + QByteArray("user:secret").toBase64());

        // Origin requests are not asked for proxy credentials.
        QNetworkAccessManager direct;
        direct.setProxy(QNetworkProxy::NoProxy);
        m_server->serveBytes("127.0.0.1", "/", "origin");
        // The credentials asked of proxy requests are not asked of a direct request to the
        // server's port.
        QCOMPARE(fetch(direct, m_server->url("/")).body, QByteArray("origin"));
    }

    void keepAliveReusesOneConnection()
    {
        m_server->serveBytes("k.invalid", "/", "again");
        // Two GETs in turn on one manager; one connection in all, and the second request counted
        // as index 1 on it, show that the first connection was reused.
        QCOMPARE(fetch(*m_manager, QUrl("http://k.invalid/?n=1")).body, QByteArray("again"));
        QCOMPARE(fetch(*m_manager, QUrl("http://k.invalid/?n=2")).body, QByteArray("again"));
        QCOMPARE(m_server->connectionCount(), 1);
        QCOMPARE(m_server->lastRequest().indexOnConnection, 1);
    }

    // The server answers on its own thread: a client on a worker thread is served
    // while the test thread blocks without an event loop.
    void servesWorkerWhileTestThreadBlocks()
    {
        m_server->serveBytes("w.invalid", "/", "from worker");
        const QNetworkProxy proxy = m_server->proxy();
        QByteArray body;
        // The worker runs fetch's event loop itself, while the test thread sits in wait, which
        // handles no events, so only the server's own thread can answer.
        QScopedPointer<QThread> worker(QThread::create([&body, proxy] {
            QNetworkAccessManager manager;
            manager.setProxy(proxy);
            body = fetch(manager, QUrl("http://w.invalid/")).body;
        }));
        worker->start();
        QVERIFY(worker->wait(10000));
        QCOMPARE(body, QByteArray("from worker"));
    }

    void deadProxyPortRefuses()
    {
        QNetworkAccessManager manager;
        // A proxy on a port from unusedPort, where the connection to the proxy must be refused.
        manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", FixtureHttpServer::unusedPort()));
        const QNetworkReply::NetworkError error = fetch(manager, QUrl("http://x.invalid/")).error;
        QVERIFY2(error == QNetworkReply::ConnectionRefusedError || error == QNetworkReply::ProxyConnectionRefusedError,
                 qPrintable(QString::number(error)));
    }

private:
    // Made in init and dropped in cleanup for each test function.
    std::unique_ptr<FixtureHttpServer> m_server;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

// No widgets are used, so the tests run with an application object that has no GUI.
QTEST_GUILESS_MAIN(TestFixtureHttpServer)
#include "tst_fixturehttpserver.moc"
