#pragma once

#include "core/checking/CheckDataSource.h"
#include "core/options/CheckOptions.h"

#include <QList>
#include <QMutex>

#include <atomic>
#include <memory>

class QEventLoop;
class CheckRunHost;
class ProxyItem;
class QNetworkAccessManager;

// What the workers of one run share: the options copied when the run
// started, the data reads, and the run's cancel. Shared by pointer with every
// worker, so it may outlive the service that started it; it holds no QObject
// of its own and may be destroyed on any thread.
class CheckRun
{
public:
    // host may be null: no proxies, no questions.
    CheckRun(quint64 id, const CheckOptions& options, std::shared_ptr<const CheckDataSource> data,
             CheckRunHost* host);

    quint64 id() const { return m_id; }
    const CheckOptions& options() const { return m_options; }
    const CheckDataSource& data() const { return *m_data; }

    // Any thread. Ends every wait of the run at once; later waits do not start.
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }

    // A worker's wait tells the run about its loop for the time it runs, so
    // that cancel() can quit it. registerWait returns false (and registers
    // nothing) when the run is already cancelled.
    bool registerWait(QEventLoop* loop);
    void unregisterWait(QEventLoop* loop);

    // Sets the proxy in force for the engine key on the manager and returns
    // it; with none, the proxy-error question is raised (the first time only;
    // the worker does not wait for the answer) and null returned.
    ProxyItem* chooseProxy(const QString& engineKey, QNetworkAccessManager& manager);
    void raiseProxyQuestion();

private:
    const quint64 m_id;
    const CheckOptions m_options;
    const std::shared_ptr<const CheckDataSource> m_data;
    // Alive while any worker of the run runs: its destructor waits for them.
    CheckRunHost* const m_host;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_questionRaised{false};
    QMutex m_waitsLock;
    QList<QEventLoop*> m_waits;
};
