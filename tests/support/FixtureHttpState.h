#pragma once

#include "tests/support/FixtureRequest.h"
#include "tests/support/FixtureResponse.h"
#include "tests/support/FixtureRoute.h"

#include <QElapsedTimer>
#include <QList>
#include <QMutex>

// What the fixture server's thread and the test's thread share: the routes,
// the proxy credentials and the record of requests, behind one lock.
class FixtureHttpState
{
public:
    FixtureHttpState();

    void addRoute(const FixtureRoute& route, const FixtureResponse& response, int times);
    void clearRoutes();
    void setDefaultResponse(const FixtureResponse& response);
    void requireProxyAuthentication(const QString& user, const QString& password);
    void clearProxyAuthentication();

    // Records the request and picks its answer (a 407 when proxy credentials are due).
    FixtureResponse record(const FixtureRequest& request);

    QList<FixtureRequest> requests() const;
    int requestCount() const;
    void clearRequests();
    int nextConnectionId();
    int connectionCount() const;
    qint64 elapsedMs() const;

private:
    struct Entry
    {
        FixtureRoute route;
        FixtureResponse response;
        int remaining; // < 0: unlimited
    };

    FixtureResponse answerFor(const FixtureRequest& request);
    bool proxyCredentialsAccepted(const FixtureRequest& request) const;

    mutable QMutex m_mutex;
    QList<Entry> m_routes;
    FixtureResponse m_defaultResponse;
    QByteArray m_proxyCredentials; // base64 of "user:password"; empty: none required
    QList<FixtureRequest> m_requests;
    int m_connections = 0;
    QElapsedTimer m_clock;
};
