/*
 * Builds response headers from Qt network replies and looks their fields up by name. fromReply
 * copies the status code, reason phrase and raw header pairs from a reply. hasKey, value and
 * allValues each walk the stored pairs in arrival order and match names without regard to case.
 */
#include "net/HttpResponseHeader.h"

#include <QNetworkReply>

HttpResponseHeader::HttpResponseHeader(int statusCode, const QString& reasonPhrase,
                                       const QList<QPair<QByteArray, QByteArray>>& fields)
    : m_valid(true), m_statusCode(statusCode), m_reasonPhrase(reasonPhrase), m_fields(fields)
{}

HttpResponseHeader HttpResponseHeader::fromReply(const QNetworkReply* reply)
{
    if (!reply)
        return HttpResponseHeader();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status attribute the result is the invalid default header, so callers can tell by
    // isValid that no response arrived.
    if (!status.isValid())
        return HttpResponseHeader();
    return HttpResponseHeader(status.toInt(), reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(),
                              reply->rawHeaderPairs());
}

bool HttpResponseHeader::hasKey(const QByteArray& name) const
{
    for (const auto& field : m_fields) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString HttpResponseHeader::value(const QByteArray& name) const
{
    for (const auto& field : m_fields) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(field.second);
    }
    return QString();
}

QList<QByteArray> HttpResponseHeader::allValues(const QByteArray& name) const
{
    QList<QByteArray> values;
    for (const auto& field : m_fields) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            values += field.second.split('\n');
    }
    return values;
}
