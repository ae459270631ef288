#pragma once

#include <QString>

class ProxyItem;
class QNetworkAccessManager;

// What the workers of a run need from whoever runs it: a proxy for an engine
// variant, and a way to ask the user when none works. Both are called on the
// workers' threads. The request frame knows only this, never the service.
class CheckRunHost
{
public:
    virtual ~CheckRunHost() = default;

    // Sets the proxy in force for the engine key on the manager and returns
    // it, or null (the manager is left alone) when none qualifies.
    virtual ProxyItem* proxyFor(const QString& engineKey, QNetworkAccessManager& manager) = 0;
    // Asks the user, on the GUI thread, what to do now that run runId found
    // no working proxy; returns at once.
    virtual void raiseProxyQuestion(quint64 runId) = 0;
};
