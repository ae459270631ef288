#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QNetworkReply;

// The status line and header fields of one HTTP response, in the order
// received. Names are compared without regard to case.
class HttpResponseHeader
{
public:
    HttpResponseHeader() = default;
    HttpResponseHeader(int statusCode, const QString& reasonPhrase, const QList<QPair<QByteArray, QByteArray>>& fields);
    // Read from a reply once its header has arrived.
    static HttpResponseHeader fromReply(const QNetworkReply* reply);

    // False for a default-constructed header (no response was received).
    bool isValid() const { return m_valid; }
    int statusCode() const { return m_statusCode; }
    QString reasonPhrase() const { return m_reasonPhrase; }
    QList<QPair<QByteArray, QByteArray>> fields() const { return m_fields; }

    bool hasKey(const QByteArray& name) const;
    // First value of the field; "" when absent.
    QString value(const QByteArray& name) const;
    // Every value of the field in order. Repeated fields that arrived joined
    // by line feeds (as Qt joins Set-Cookie) are split again.
    QList<QByteArray> allValues(const QByteArray& name) const;
    // True when the answer carried a Content-Length field.
    bool hasContentLength() const { return hasKey("Content-Length"); }

private:
    bool m_valid = false;
    int m_statusCode = 0;
    QString m_reasonPhrase;
    QList<QPair<QByteArray, QByteArray>> m_fields;
};
