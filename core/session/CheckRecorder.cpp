#include "core/session/CheckRecorder.h"

#include "core/checking/CheckingLog.h"
#include "core/checking/KeywordCheckService.h"
#include "core/model/EngineItem.h"
#include "core/session/ProfileSession.h"
#include "core/session/ResultWriteQueue.h"
#include "core/store/SqlDb.h"

#include <QDebug>

#include <utility>

namespace {

// How long destruction waits for workers that do not end at once.
constexpr int kShutdownWaitMs = 10000;

} // namespace

CheckRecorder::CheckRecorder(ProfileSession* session, KeywordCheckService* service, QObject* parent)
    : QObject(parent), m_session(session), m_service(service)
{
    m_service->setParent(this);
    // The service reports on this thread, one result at a time, in order.
    connect(m_service, &KeywordCheckService::engineItemChanged, this, &CheckRecorder::recordReported);
    connect(m_service, &KeywordCheckService::checkServiceFinished, this, &CheckRecorder::serviceFinished);
    connect(m_service, &KeywordCheckService::readyToCancelUpdate, this, &CheckRecorder::serviceCancelled);
}

CheckRecorder::~CheckRecorder()
{
    // What its owner had connected may be going with it: the last results
    // are still recorded, but no longer announced.
    blockSignals(true);
    if (!stop(kShutdownWaitMs))
        qCInfo(lcChecking, "check workers still running after %d ms at exit", kShutdownWaitMs);
    // The service goes first: its destruction waits for the last worker, so
    // the copies are unused when they are freed.
    delete m_service;
    m_service = nullptr;
    m_copies.clear();
}

bool CheckRecorder::start(const QList<EngineItem*>& items)
{
    // A cancelled run may still be winding down; the service waits for it
    // when the next run starts, and its copies live until then.
    if ((m_running && !m_cancelled) || items.isEmpty())
        return false;
    std::vector<std::unique_ptr<EngineItem>> previousCopies = std::exchange(m_copies, {});
    QList<EngineItem*> work;
    work.reserve(items.size());
    m_copies.reserve(size_t(items.size()));
    for (const EngineItem* item : items) {
        if (!item)
            continue;
        m_copies.emplace_back(item->detachedCopy());
        work.append(m_copies.back().get());
    }
    m_running = true;
    m_cancelled = false;
    m_total = int(work.size());
    m_handled = 0;
    m_unstored = 0;
    m_refusedBeforeRun = m_session->resultWrites()->refusedCount();
    // Held before the first result: the disk may fill during the run.
    m_session->resultWrites()->reserveRoomFor(m_total);
    m_service->averageEnginesPerKeyword = m_session->store()->averageEngienCountInAllProfiles();
    emit runStarted(m_total);
    m_service->checkEngineItems(work);
    return true;
}

void CheckRecorder::cancel()
{
    if (!m_running || m_cancelled)
        return;
    // What arrived before the cancel was checked to its end.
    recordArrived();
    m_cancelled = true;
    m_service->cancelKeywordCheck();
    emit runCancelled();
}

bool CheckRecorder::stop(int timeoutMs)
{
    recordArrived();
    m_service->quitService();
    m_service->cancelKeywordCheck();
    const bool ended = m_service->waitForWorkers(timeoutMs);
    m_running = false;
    return ended;
}

void CheckRecorder::recordReported(EngineItem* copy)
{
    if (!m_running || m_cancelled || !copy)
        return;
    // Results that arrive while the thread is busy are recorded together,
    // after the ones already waiting to be reported: one commit for them
    // all, so that a fast run is not held back by a commit per result. A
    // result waits no longer than the reports queued before it.
    m_arrived.append(copy);
    if (m_arrived.size() == 1)
        QMetaObject::invokeMethod(this, &CheckRecorder::recordArrived, Qt::QueuedConnection);
}

void CheckRecorder::recordArrived()
{
    if (m_arrived.isEmpty())
        return;
    const QList<EngineItem*> arrived = std::exchange(m_arrived, {});
    const QList<const EngineItem*> reported(arrived.cbegin(), arrived.cend());
    const QList<ProfileSession::RecordedResult> results = m_session->recordResults(reported);
    for (qsizetype i = 0; i < results.size(); ++i) {
        const ProfileSession::RecordedResult& result = results.at(i);
        if (!result.item) {
            // Counted below: the status line tells the user how many were not stored.
            const EngineItem* copy = arrived.at(i);
            qCInfo(lcChecking) << "a check result matches no loaded item; not stored:" << copy->proUrl
                               << copy->keywordId << copy->engineName << copy->language;
        }
        if (!result.recorded)
            ++m_unstored;
        ++m_handled;
        emit resultRecorded(result.item, result.recorded);
    }
}

void CheckRecorder::serviceFinished()
{
    if (!m_running)
        return;
    recordArrived();
    const bool cancelled = m_cancelled;
    endRun();
    // Results the file could not take during the run get one more try now;
    // what it still cannot take stays kept and is tried again later.
    ResultWriteQueue* writes = m_session->resultWrites();
    writes->flush();
    writes->runEnded();
    // A result kept during the run and refused for good once it was written
    // at last was not stored either.
    m_unstored += writes->refusedCount() - m_refusedBeforeRun;
    // A run's results are all in the data file proper, not only in its log,
    // so that a copy of data.db alone holds them, cancelled or not.
    m_session->store()->checkpoint();
    // A cancelled run has not finished: telling it so would report the
    // items it never checked as updated.
    if (cancelled)
        emit cancelledRunEnded();
    else
        emit runFinished(m_unstored);
}

void CheckRecorder::serviceCancelled()
{
    // The proxy question's Cancel: the service has stopped the run already.
    if (!m_running || m_cancelled)
        return;
    recordArrived();
    m_cancelled = true;
    emit runCancelled();
}

void CheckRecorder::endRun()
{
    m_running = false;
    m_cancelled = false;
    // The service reports its end after its last worker: nothing uses the copies.
    m_copies.clear();
}
