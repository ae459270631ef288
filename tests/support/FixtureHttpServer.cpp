/*
 * Runs a QTcpServer on a dedicated QThread and reaches it only through lambdas invoked on a "home"
 * QObject living on that thread; BlockingQueuedConnection makes the caller wait until each lambda
 * has finished. Routes, credentials and the request log live in the shared FixtureHttpState, which
 * is the only thing the calling thread touches directly. Accepted sockets become
 * FixtureHttpConnection objects created with home as their parent, so stop can tear everything
 * down by deleting home's children. start must succeed before stop or answerStalled do any work;
 * the query methods only read the shared state.
 */
#include "tests/support/FixtureHttpServer.h"

#include "tests/support/FixtureHttpConnection.h"
#include "tests/support/FixtureHttpState.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QTcpServer>
#include <QTest>
#include <QThread>

class FixtureHttpServer::Private
{
public:
    // Shared ownership lets the listener lambda and every connection hold the state on their own,
    // independent of this Private.
    std::shared_ptr<FixtureHttpState> state = std::make_shared<FixtureHttpState>();
    QThread* thread = nullptr;
    QObject* home = nullptr; // lives on the server thread; parent of the listener and the connections
    quint16 port = 0;
};

FixtureHttpServer::FixtureHttpServer() : d(std::make_unique<Private>()) {}

FixtureHttpServer::~FixtureHttpServer()
{
    stop();
}

bool FixtureHttpServer::start()
{
    // A second start does nothing and reports whether the first one got a port; a failed start has
    // already run stop, so it leaves thread null and can be retried.
    if (d->thread)
        return d->port != 0;
    d->thread = new QThread;
    d->thread->setObjectName(QStringLiteral("FixtureHttpServer"));
    // Created without a parent because moveToThread refuses objects that have one.
    d->home = new QObject;
    d->home->moveToThread(d->thread);
    d->thread->start();

    // Capturing port by reference works only because the blocking call returns after the lambda
    // has written it.
    quint16 port = 0;
    std::shared_ptr<FixtureHttpState> state = d->state;
    QObject* home = d->home;
    QMetaObject::invokeMethod(
        home,
        [home, state, &port] {
            // Parented to home, so the listener lives on the server thread and stop's qDeleteAll
            // removes it.
            auto* listener = new QTcpServer(home);
            QObject::connect(listener, &QTcpServer::newConnection, home, [listener, state, home] {
                // Loops until nextPendingConnection returns null, because one newConnection signal
                // may stand for several queued sockets.
                while (QTcpSocket* socket = listener->nextPendingConnection())
                    new FixtureHttpConnection(socket, state, home);
            });
            // Port 0 lets the system choose a free port; when listen fails, port stays 0, which
            // start treats as failure.
            if (listener->listen(QHostAddress::LocalHost, 0))
                port = listener->serverPort();
        },
        Qt::BlockingQueuedConnection);
    d->port = port;
    if (port == 0) {
        // Tearing down here leaves Private as it was before start, so isRunning is false.
        stop();
        return false;
    }
    return true;
}

void FixtureHttpServer::stop()
{
    if (!d->thread)
        return;
    QObject* home = d->home;
    QMetaObject::invokeMethod(
        home,
        [home] {
            // Closes the listener and every connection, stalled ones included.
            const QObjectList children = home->children();
            // Iterates over a copy, since deleting a child removes it from home's live children
            // list.
            qDeleteAll(children);
        },
        Qt::BlockingQueuedConnection);
    // The thread must have stopped before home and thread are deleted: a QThread must not be
    // destroyed while running, and home must not be destroyed while its thread is still delivering
    // events to it.
    d->thread->quit();
    d->thread->wait();
    delete d->home;
    delete d->thread;
    d->home = nullptr;
    d->thread = nullptr;
    d->port = 0;
}

bool FixtureHttpServer::isRunning() const
{
    return d->thread && d->port != 0;
}

quint16 FixtureHttpServer::port() const
{
    return d->port;
}

QUrl FixtureHttpServer::url(const QString& pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(d->port).arg(pathAndQuery));
}

QNetworkProxy FixtureHttpServer::proxy() const
{
    return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), d->port);
}

void FixtureHttpServer::addRoute(const FixtureRoute& route, const FixtureResponse& response, int times)
{
    d->state->addRoute(route, response, times);
}

void FixtureHttpServer::serveBytes(const QString& host, const QString& path, const QByteArray& body,
                                   const QByteArray& contentType)
{
    addRoute(FixtureRoute::at(host, path), FixtureResponse::bytes(body, contentType));
}

void FixtureHttpServer::serveFile(const QString& host, const QString& path, const QString& file,
                                  const QByteArray& contentType)
{
    addRoute(FixtureRoute::at(host, path), FixtureResponse::file(file, contentType));
}

void FixtureHttpServer::clearRoutes()
{
    d->state->clearRoutes();
}

void FixtureHttpServer::setDefaultResponse(const FixtureResponse& response)
{
    d->state->setDefaultResponse(response);
}

void FixtureHttpServer::requireProxyAuthentication(const QString& user, const QString& password)
{
    d->state->requireProxyAuthentication(user, password);
}

void FixtureHttpServer::clearProxyAuthentication()
{
    d->state->clearProxyAuthentication();
}

QList<FixtureRequest> FixtureHttpServer::requests() const
{
    return d->state->requests();
}

int FixtureHttpServer::requestCount() const
{
    return d->state->requestCount();
}

FixtureRequest FixtureHttpServer::lastRequest() const
{
    const QList<FixtureRequest> all = requests();
    return all.isEmpty() ? FixtureRequest() : all.last();
}

QList<FixtureRequest> FixtureHttpServer::requestsTo(const QString& host, const QString& path) const
{
    QList<FixtureRequest> found;
    for (const FixtureRequest& request : requests()) {
        // Host is compared case-insensitively and path exactly; an empty path matches every path
        // on that host.
        if (request.host.compare(host, Qt::CaseInsensitive) == 0 && (path.isEmpty() || request.path == path))
            found.append(request);
    }
    return found;
}

void FixtureHttpServer::clearRequests()
{
    d->state->clearRequests();
}

int FixtureHttpServer::connectionCount() const
{
    return d->state->connectionCount();
}

bool FixtureHttpServer::waitForRequests(int count, int timeoutMs) const
{
    // requestCount takes the state lock on each poll, so the check runs alongside the server
    // thread recording requests.
    return QTest::qWaitFor([this, count] { return requestCount() >= count; }, timeoutMs);
}

quint16 FixtureHttpServer::unusedPort()
{
    // The port is free once probe closes, but another socket may claim it before the test uses it.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void FixtureHttpServer::answerStalled(const FixtureRoute& route, const FixtureResponse& response)
{
    if (!d->thread)
        return;
    QObject* home = d->home;
    QMetaObject::invokeMethod(
        home,
        [home, route, response] {
            // dynamic_cast skips children that are not connections, such as the listener; each
            // connection itself checks whether its stalled request matches route.
            for (QObject* child : home->children()) {
                if (auto* connection = dynamic_cast<FixtureHttpConnection*>(child))
                    connection->answerStalled(route, response);
            }
        },
        Qt::BlockingQueuedConnection);
}
