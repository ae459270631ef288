/*
 * Builds routes and tests requests against them. matches() checks each field in turn and rejects
 * at the first mismatch. A field left unset imposes nothing: empty host, path or method,
 * matchQuery false, port -1 and no query items. A route from any() therefore accepts every
 * request.
 */
#include "tests/support/FixtureRoute.h"

FixtureRoute FixtureRoute::any()
{
    return FixtureRoute();
}

FixtureRoute FixtureRoute::at(const QString& host, const QString& path)
{
    FixtureRoute route;
    route.host = host;
    route.path = path;
    return route;
}

FixtureRoute& FixtureRoute::withQuery(const QString& encodedQuery)
{
    // withQuery("") still sets matchQuery, so it accepts only requests whose query is empty,
    // whether or not they had a bare "?".
    matchQuery = true;
    query = encodedQuery;
    return *this;
}

FixtureRoute& FixtureRoute::withQueryItem(const QString& key, const QString& value)
{
    // Items accumulate, and every one must match.
    queryItems.append({key, value});
    return *this;
}

FixtureRoute& FixtureRoute::withMethod(const QByteArray& name)
{
    method = name;
    return *this;
}

FixtureRoute& FixtureRoute::withPort(int number)
{
    port = number;
    return *this;
}

bool FixtureRoute::matches(const FixtureRequest& request) const
{
    if (!host.isEmpty() && host.compare(request.host, Qt::CaseInsensitive) != 0)
        return false;
    if (!path.isEmpty() && path != request.path)
        return false;
    // The encoded texts are compared, so "a=1&b=2" does not match "b=2&a=1".
    if (matchQuery && query != request.query)
        return false;
    if (!method.isEmpty() && method.compare(request.method, Qt::CaseInsensitive) != 0)
        return false;
    if (port >= 0 && port != request.port)
        return false;
    const QUrlQuery items = request.queryItems();
    for (const auto& item : queryItems) {
        // The value is compared fully decoded; for a repeated key, QUrlQuery gives only its first
        // value.
        if (!items.hasQueryItem(item.first) || items.queryItemValue(item.first, QUrl::FullyDecoded) != item.second)
            return false;
    }
    return true;
}
