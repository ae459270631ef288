/*
 * Keeps the routes, default response, proxy credentials, request log and connection counter behind
 * one mutex that every public method takes. This lets the server thread record requests while the
 * test thread changes routes or reads the log. record appends the request and chooses its answer
 * under a single lock, so the log order matches the order in which route use counts were consumed.
 */
#include "tests/support/FixtureHttpState.h"

#include <QMutexLocker>

// Unmatched requests get a 404 until setDefaultResponse replaces it; the clock starts here, so
// elapsedMs counts from construction.
FixtureHttpState::FixtureHttpState() : m_defaultResponse(FixtureResponse::answer(404, QByteArrayLiteral("Not Found")))
{
    m_clock.start();
}

void FixtureHttpState::addRoute(const FixtureRoute& route, const FixtureResponse& response, int times)
{
    QMutexLocker lock(&m_mutex);
    m_routes.append({route, response, times});
}

void FixtureHttpState::clearRoutes()
{
    QMutexLocker lock(&m_mutex);
    m_routes.clear();
}

void FixtureHttpState::setDefaultResponse(const FixtureResponse& response)
{
    QMutexLocker lock(&m_mutex);
    m_defaultResponse = response;
}

void FixtureHttpState::requireProxyAuthentication(const QString& user, const QString& password)
{
    QMutexLocker lock(&m_mutex);
    // Stored already encoded, so checking a request is a byte comparison; user "u" and password
    // "p" store the base64 of "u:p".
    m_proxyCredentials = (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

void FixtureHttpState::clearProxyAuthentication()
{
    QMutexLocker lock(&m_mutex);
    m_proxyCredentials.clear();
}

FixtureResponse FixtureHttpState::record(const FixtureRequest& request)
{
    QMutexLocker lock(&m_mutex);
    m_requests.append(request);
    // answerFor takes no lock of its own and relies on the one held here.
    return answerFor(request);
}

FixtureResponse FixtureHttpState::answerFor(const FixtureRequest& request)
{
    // The 407 check comes before routing, so a rejected proxy request uses up no route.
    if (request.viaProxy && !proxyCredentialsAccepted(request)) {
        return FixtureResponse::answer(407, QByteArrayLiteral("Proxy Authentication Required"))
            .withHeader(QByteArrayLiteral("Proxy-Authenticate"), QByteArrayLiteral("Basic realm=\"fixture\""));
    }
    for (Entry& entry : m_routes) {
        // Zero means used up; negative counts are never decremented, so they stay unlimited. With
        // times 2 the count goes 2, 1, 0, and the third match falls through to later routes or the
        // default.
        if (entry.remaining == 0 || !entry.route.matches(request))
            continue;
        if (entry.remaining > 0)
            --entry.remaining;
        return entry.response;
    }
    return m_defaultResponse;
}

bool FixtureHttpState::proxyCredentialsAccepted(const FixtureRequest& request) const
{
    if (m_proxyCredentials.isEmpty())
        return true;
    const QByteArray given = request.header(QByteArrayLiteral("Proxy-Authorization")).trimmed();
    const QByteArray scheme = QByteArrayLiteral("basic ");
    // The scheme is matched case-insensitively ("Basic" or "BASIC"); the token must match exactly
    // after surrounding spaces are trimmed.
    if (!given.toLower().startsWith(scheme))
        return false;
    return given.mid(scheme.size()).trimmed() == m_proxyCredentials;
}

QList<FixtureRequest> FixtureHttpState::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

int FixtureHttpState::requestCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_requests.size());
}

void FixtureHttpState::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

int FixtureHttpState::nextConnectionId()
{
    QMutexLocker lock(&m_mutex);
    // Pre-increment makes ids start at 1, so the counter also equals the number of ids handed out.
    return ++m_connections;
}

int FixtureHttpState::connectionCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_connections;
}

qint64 FixtureHttpState::elapsedMs() const
{
    QMutexLocker lock(&m_mutex);
    return m_clock.elapsed();
}
