/*
 * Holds what one run's workers share: the copied options, the data reads, a cancel flag, the event
 * loops now waiting and a once-only proxy question. cancel() and registerWait() take the same
 * lock, so a wait either registers before the flag is set and is quit by cancel(), or sees the
 * flag and is refused. No wait slips between the two. A worker registers its loop before running
 * it and unregisters it afterwards.
 */
#include "core/checking/CheckRun.h"

#include "core/checking/CheckRunHost.h"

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

// A null data pointer becomes the empty source, so data() always has an object to return.
CheckRun::CheckRun(quint64 id, const CheckOptions& options, std::shared_ptr<const CheckDataSource> data,
                   CheckRunHost* host)
    : m_id(id)
    , m_options(options)
    , m_data(data ? std::move(data) : std::make_shared<EmptyCheckData>())
    , m_host(host)
{}

void CheckRun::cancel()
{
    QMutexLocker lock(&m_waitsLock);
    // Set under the lock, so registerWait() cannot check the flag and then append between this
    // store and the quit loop below.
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

ProxyItem* CheckRun::chooseProxy(const QString& engineKey, QNetworkAccessManager& manager)
{
    // With no host there is never a proxy, so the question path is taken and ends silently.
    ProxyItem* proxy = m_host ? m_host->proxyFor(engineKey, manager) : nullptr;
    if (!proxy)
        raiseProxyQuestion();
    return proxy;
}

void CheckRun::raiseProxyQuestion()
{
    // exchange() lets only the first caller on any thread go on; the flag is set even when there
    // is no host to ask.
    if (m_questionRaised.exchange(true))
        return;
    if (m_host)
        m_host->raiseProxyQuestion(m_id);
}
