#include "core/checking/CheckRun.h"

#include "core/checking/KeywordCheckService.h"

#include <QEventLoop>
#include <QMetaObject>

namespace {

// Used when a run is made without data reads: no competitors, no proxies.
class EmptyCheckData final : public CheckDataSource
{
public:
    QStringList competitorListOfProfile(const QString&) const override { return QStringList(); }
    bool isProxyAssigned(const QString&, const QString&) const override { return false; }
};

} // namespace

CheckRun::CheckRun(quint64 id, const CheckOptions& options, std::shared_ptr<const CheckDataSource> data,
                   KeywordCheckService* service)
    : m_id(id)
    , m_options(options)
    , m_data(data ? std::move(data) : std::make_shared<EmptyCheckData>())
    , m_service(service)
{}

void CheckRun::cancel()
{
    QMutexLocker lock(&m_waitsLock);
    m_cancelled.store(true);
    // Queued: each loop belongs to its worker's thread.
    for (QEventLoop* loop : std::as_const(m_waits))
        QMetaObject::invokeMethod(loop, &QEventLoop::quit, Qt::QueuedConnection);
}

bool CheckRun::registerWait(QEventLoop* loop)
{
    QMutexLocker lock(&m_waitsLock);
    if (m_cancelled.load())
        return false;
    m_waits.append(loop);
    return true;
}

void CheckRun::unregisterWait(QEventLoop* loop)
{
    QMutexLocker lock(&m_waitsLock);
    m_waits.removeOne(loop);
}

void CheckRun::raiseProxyQuestion()
{
    if (m_questionRaised.exchange(true))
        return;
    const quint64 runId = m_id;
    // The pointer is only read here; the service outlives its running workers
    // (its destructor waits for them), and the posted call dies with it.
    KeywordCheckService* service = m_service;
    if (service)
        QMetaObject::invokeMethod(
            service, [service, runId] { service->askProxyQuestion(runId); }, Qt::QueuedConnection);
}
