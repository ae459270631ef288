#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

// One request as the fixture server received it. Proxy requests (absolute-form
// request line "GET http://host/path?q HTTP/1.1") and origin requests
// (origin-form "GET /path?q HTTP/1.1" plus a Host header) are described the
// same way: host, path and query are those of the address the client asked for.
struct FixtureRequest
{
    QByteArray method;      // "GET", "POST", "HEAD", "CONNECT", ...
    QByteArray requestLine; // exactly as received, without CR LF
    QByteArray target;      // the request target as sent (absolute or origin form)
    QByteArray version;     // "HTTP/1.1"
    QUrl url;               // the full address asked for (built from Host for origin-form requests)
    QString host;           // lower case, without port
    int port = 80;          // port of the address asked for
    QString path;           // encoded path as on the wire, e.g. "/search"
    QString query;          // encoded query without "?", empty when there is none
    bool hasQuery = false;  // true when the target had a "?" (even an empty query)
    QList<QPair<QByteArray, QByteArray>> headers; // in the order received, names as sent
    QByteArray body;
    QDateTime arrival;         // when the request line was complete (UTC, ms precision)
    qint64 elapsedMs = 0;      // ms since the server started (monotonic), for pacing checks
    bool viaProxy = false;     // absolute-form request line: the client used us as its HTTP proxy
    quint16 localPort = 0;     // the listener that took it
    int connectionId = 0;      // same number for requests on one kept-alive connection
    int indexOnConnection = 0; // 0 for the first request of a connection

    // First value of a header, name compared case-insensitively; empty when absent.
    QByteArray header(const QByteArray& name) const;
    QList<QByteArray> headerValues(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    // The query as items (decoded with QUrlQuery's rules).
    QUrlQuery queryItems() const;
    // Decoded value of one query item; empty when absent.
    QString queryItem(const QString& key) const;
    // "path?query" (or just "path") as sent.
    QString pathAndQuery() const;
};

Q_DECLARE_METATYPE(FixtureRequest)
