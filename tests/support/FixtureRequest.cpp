/*
 * Lookups over a FixtureRequest's raw fields: header names are matched case-insensitively by a
 * linear scan of the ordered header list, and the query helpers parse the stored query string on
 * every call.
 */
#include "tests/support/FixtureRequest.h"

QByteArray FixtureRequest::header(const QByteArray& name) const
{
    for (const auto& field : headers) {
        // Returns the first match, and an empty array both when the header is missing and when it
        // is empty; hasHeader tells those two cases apart.
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            return field.second;
    }
    return QByteArray();
}

QList<QByteArray> FixtureRequest::headerValues(const QByteArray& name) const
{
    QList<QByteArray> values;
    for (const auto& field : headers) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            values.append(field.second);
    }
    return values;
}

bool FixtureRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& field : headers) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QUrlQuery FixtureRequest::queryItems() const
{
    return QUrlQuery(query);
}

QString FixtureRequest::queryItem(const QString& key) const
{
    // FullyDecoded turns percent escapes into characters, so "q=a%20b" gives "a b".
    return queryItems().queryItemValue(key, QUrl::FullyDecoded);
}

QString FixtureRequest::pathAndQuery() const
{
    // hasQuery keeps "/p?" with an empty query distinct from plain "/p".
    return hasQuery ? path + QLatin1Char('?') + query : path;
}
