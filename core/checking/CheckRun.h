#pragma once

#include "core/checking/CheckDataSource.h"
#include "core/options/CheckOptions.h"

#include <QList>
#include <QMutex>

#include <atomic>
#include <memory>

class QEventLoop;
class KeywordCheckService;

// What the workers of one run share: the options copied when the run
// started, the data reads, and the run's cancel. Shared by pointer with every
// worker, so it may outlive the service that started it; it holds no QObject
// of its own and may be destroyed on any thread.
class CheckRun
{
public:
    CheckRun(quint64 id, const CheckOptions& options, std::shared_ptr<const CheckDataSource> data,
             KeywordCheckService* service);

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

    // Hands the proxy-error question to the service on the GUI thread, the
    // first time only; the worker does not wait for the answer.
    void raiseProxyQuestion();

private:
    const quint64 m_id;
    const CheckOptions m_options;
    const std::shared_ptr<const CheckDataSource> m_data;
    // Alive while any worker of the run runs: its destructor waits for them.
    KeywordCheckService* const m_service;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_questionRaised{false};
    QMutex m_waitsLock;
    QList<QEventLoop*> m_waits;
};
