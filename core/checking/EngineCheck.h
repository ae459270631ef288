#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>

class EngineItem;
class QNetworkAccessManager;
class Regex;
struct CheckOptions;

// One request of an engine's page plan.
struct PageRequest
{
    QUrl url;
    // Set on the request before it is sent, and again before the request
    // that follows its redirect.
    QList<QPair<QByteArray, QByteArray>> headers;
    // Written to the debug output before the request; empty: nothing.
    QString debugLine;
};

// What is an engine's own in a rank check: its page plan and the few points
// where it departs from the shared request frame (EngineRequestFrame). Each
// engine is one small subclass, listed in EngineCheckTable.
class EngineCheck
{
public:
    virtual ~EngineCheck() = default;

    // The requests of one check in their order; the last one is the last page.
    virtual QList<PageRequest> pagePlan(const EngineItem& item, const CheckOptions& options) const = 0;

    // A wait of the engine's own before any request (ms); 0 for none.
    virtual qint64 waitBeforeRequests(const EngineItem&, const CheckOptions&) const { return 0; }
    // The address of the request that follows a redirect to target, which
    // is already resolved against the request's address.
    virtual QUrl redirectAddress(const QUrl& target, const PageRequest&, const CheckOptions&) const { return target; }
    // Before each request of the plan (a fresh cookie jar, for instance).
    virtual void beforePage(QNetworkAccessManager&, int /*pageIndex*/, const CheckOptions&) const {}
    // After a page was appended and before it is read: the pattern flags.
    virtual void beforeRead(Regex&, const EngineItem&, const CheckOptions&) const {}

    // The header that the engines which send a browser identity send.
    static QPair<QByteArray, QByteArray> browserIdentity();
};
