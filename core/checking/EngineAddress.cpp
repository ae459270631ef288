/*
 * Builds engine addresses from translated base texts with their host filled in. Query items are
 * appended, each key and value percent-encoded whole.
 */
#include "core/checking/EngineAddress.h"

#include <QCoreApplication>

QString EngineAddress::baseText(const char* base, const QString& host)
{
    return QCoreApplication::translate("KeywordCheckService", base).arg(host);
}

QUrl EngineAddress::build(const char* base, const QString& host, const QueryItems& items)
{
    return withQueryItems(QUrl(baseText(base, host)), items);
}

QUrl EngineAddress::withQueryItems(QUrl url, const QueryItems& items)
{
    // Keeps the query the address already has, encoded, and adds "&" only when something comes
    // before the item.
    QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    for (const auto& item : items) {
        if (!query.isEmpty())
            query += '&';
        query += QUrl::toPercentEncoding(item.first) + '=' + QUrl::toPercentEncoding(item.second);
    }
    // The text is already fully encoded when it is set.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}
