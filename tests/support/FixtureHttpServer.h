#pragma once

#include "tests/support/FixtureRequest.h"
#include "tests/support/FixtureResponse.h"
#include "tests/support/FixtureRoute.h"

#include <QList>
#include <QNetworkProxy>
#include <QString>
#include <QUrl>

#include <memory>

// A loopback HTTP/1.1 server for tests, on 127.0.0.1 at a free port, that
// runs on its own thread: a test thread that blocks, or clients on worker
// threads, still get their answers. It is at once an origin server and an
// HTTP proxy: a proxy request ("GET http://www.google.com/search?q=x HTTP/1.1")
// is routed by the host of its address, an origin request by its Host header.
// Nothing is ever forwarded: every answer comes from the routes below.
//
// Every member function may be called from any thread.
//
//   FixtureHttpServer server;
//   QVERIFY(server.start());
//   server.addRoute(FixtureRoute::at("www.google.com", "/search"), FixtureResponse::file("checking/g1.html"));
//   manager.setProxy(server.proxy());          // or QNetworkProxy::setApplicationProxy(server.proxy())
//   ... run the code under test ...
//   QVERIFY(server.waitForRequests(1));
//   QCOMPARE(server.requests().at(0).queryItem("q"), QStringLiteral("x"));
class FixtureHttpServer
{
public:
    FixtureHttpServer();
    ~FixtureHttpServer(); // stops the server

    FixtureHttpServer(const FixtureHttpServer&) = delete;
    FixtureHttpServer& operator=(const FixtureHttpServer&) = delete;

    // Starts listening on 127.0.0.1, port 0 (a free port). False when it cannot listen.
    bool start();
    // Closes every connection and the listener, and ends the thread. Safe to call twice.
    void stop();
    bool isRunning() const;

    quint16 port() const;
    // http://127.0.0.1:<port><pathAndQuery>, for tests that talk to the server directly.
    QUrl url(const QString& pathAndQuery = QStringLiteral("/")) const;
    // An HTTP proxy pointing at this server, for setProxy / setApplicationProxy.
    QNetworkProxy proxy() const;

    // Routes are tried in the order they were added; the first that matches and
    // has uses left answers. times < 0: unlimited.
    void addRoute(const FixtureRoute& route, const FixtureResponse& response, int times = -1);
    // Shorthands: any query on host and path.
    void serveBytes(const QString& host, const QString& path, const QByteArray& body,
                    const QByteArray& contentType = QByteArray());
    void serveFile(const QString& host, const QString& path, const QString& file,
                   const QByteArray& contentType = QByteArray());
    void clearRoutes();
    // Answer for requests no route takes; by default 404 "Not Found".
    void setDefaultResponse(const FixtureResponse& response);
    // Answers, as response says, the requests that match route and that a
    // stall() keeps waiting now: a test lets a client go on at the moment
    // of its choosing. Later requests are answered as the routes say.
    void answerStalled(const FixtureRoute& route, const FixtureResponse& response);

    // Proxy requests (absolute form) without "Proxy-Authorization: Basic <user:password>"
    // get 407 with "Proxy-Authenticate: Basic realm=\"fixture\"". Origin requests are not affected.
    void requireProxyAuthentication(const QString& user, const QString& password);
    void clearProxyAuthentication();

    // Every request received so far, in order of arrival.
    QList<FixtureRequest> requests() const;
    int requestCount() const;
    FixtureRequest lastRequest() const; // a default FixtureRequest when there is none
    // Requests whose host (and path, when given) are these.
    QList<FixtureRequest> requestsTo(const QString& host, const QString& path = QString()) const;
    void clearRequests();
    // Connections accepted so far (keep-alive checks, "did anything connect").
    int connectionCount() const;

    // Waits until at least count requests have arrived in total, spinning the
    // calling thread's event loop meanwhile; false at the time-out.
    bool waitForRequests(int count, int timeoutMs = 5000) const;

    // A loopback port nothing listens on (it was free a moment ago): a dead proxy or server.
    static quint16 unusedPort();

private:
    class Private;
    std::unique_ptr<Private> d;
};
