#pragma once

#include "tests/support/FixtureRequest.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Which requests a fixture answers. Every field left empty matches anything.
//
//   FixtureRoute::at("www.google.com", "/search")                       any query
//   FixtureRoute::at("www.google.com", "/search").withQuery("q=a&num=10") exactly this encoded query
//   FixtureRoute::at("www.google.com", "/search").withQueryItem("start", "10")
struct FixtureRoute
{
    QString host;                              // compared case-insensitively, without port; empty: any host
    QString path;                              // exact encoded path ("/search"); empty: any path
    bool matchQuery = false;                   // false: any query
    QString query;                             // with matchQuery: the exact encoded query ("" means none)
    QList<QPair<QString, QString>> queryItems; // each must be present with this decoded value
    QByteArray method;                         // empty: any method
    int port = -1;                             // port of the address asked for; -1: any

    static FixtureRoute any();
    static FixtureRoute at(const QString& host, const QString& path = QString());

    FixtureRoute& withQuery(const QString& encodedQuery);
    FixtureRoute& withQueryItem(const QString& key, const QString& value);
    FixtureRoute& withMethod(const QByteArray& method);
    FixtureRoute& withPort(int port);

    bool matches(const FixtureRequest& request) const;
};
