#include "core/session/ResultWriteQueue.h"

#include "core/model/EngineItem.h"
#include "core/store/SqlDb.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QThread>

#include <algorithm>
#include <utility>

namespace {

int s_retryIntervalMs = 1000;

// How long the end of the program waits for a lock to free, and how often
// it tries meanwhile.
constexpr int kLastTryMs = 5000;
constexpr unsigned long kLastTryPauseMs = 100;

} // namespace

ResultWriteQueue::ResultWriteQueue(SqlDb* store, QObject* parent) : QObject(parent), m_store(store)
{
    m_retry.setInterval(s_retryIntervalMs);
    connect(&m_retry, &QTimer::timeout, this, &ResultWriteQueue::flush);
}

ResultWriteQueue::~ResultWriteQueue()
{
    if (m_pending.empty())
        return;
    // Whoever listened is going as well (the window, its views): a last try
    // that succeeds must not call on them.
    blockSignals(true);
    // The program ends: another program's lock is worth a few seconds' wait
    // now (the window is closing), a full disk will not free meanwhile.
    const QDeadlineTimer deadline(kLastTryMs);
    while (!flush() && m_problem == StoreProblem::FileInUse && !deadline.hasExpired())
        QThread::msleep(kLastTryPauseMs);
    if (!m_pending.empty())
        qWarning("%d check result(s) could not be written into the data file before the end: %s", pendingCount(),
                 qPrintable(StoreProblem::describe(m_problem, m_store->dataFilePath())));
}

void ResultWriteQueue::setRetryInterval(int ms)
{
    s_retryIntervalMs = std::max(1, ms);
}

ResultWriteQueue::Outcome ResultWriteQueue::write(EngineItem* item)
{
    if (!item)
        return Outcome::Failed;
    // Behind a kept result: the file keeps the order the results came in.
    if (!m_pending.empty()) {
        keep(item);
        return Outcome::Kept;
    }
    if (m_store->updateEngine(item))
        return Outcome::Written;
    const StoreProblem::Kind problem = m_store->lastWriteProblem();
    if (!StoreProblem::passes(problem))
        return Outcome::Failed;
    m_problem = problem;
    m_writtenSinceDelay = 0;
    m_refusedSinceDelay = 0;
    keep(item);
    qWarning("check results are kept until the data file can take them: %s",
             qPrintable(StoreProblem::describe(problem, m_store->dataFilePath())));
    emit writesDelayed(problem);
    return Outcome::Kept;
}

QList<ResultWriteQueue::Outcome> ResultWriteQueue::writeAll(const QList<EngineItem*>& items)
{
    if (items.size() > 1 && m_pending.empty() && m_store->updateEngines(items))
        return QList<Outcome>(items.size(), Outcome::Written);
    // Behind kept results, or refused together: one at a time finds the
    // result the file refuses and keeps the ones it cannot take yet.
    QList<Outcome> outcomes;
    outcomes.reserve(items.size());
    for (EngineItem* item : items)
        outcomes.append(write(item));
    return outcomes;
}

void ResultWriteQueue::keep(const EngineItem* item)
{
    m_pending.emplace_back(item->detachedCopy());
    if (!m_retry.isActive()) {
        m_retry.setInterval(s_retryIntervalMs);
        m_retry.start();
    }
}

bool ResultWriteQueue::flush()
{
    while (!m_pending.empty()) {
        if (m_store->updateEngine(m_pending.front().get())) {
            ++m_writtenSinceDelay;
            m_pending.pop_front();
            continue;
        }
        const StoreProblem::Kind problem = m_store->lastWriteProblem();
        if (StoreProblem::passes(problem)) {
            m_problem = problem;
            return false;
        }
        dropRefused();
    }
    finishIfEmpty();
    return true;
}

void ResultWriteQueue::dropRefused()
{
    const std::unique_ptr<EngineItem> refused = std::move(m_pending.front());
    m_pending.pop_front();
    ++m_refusedSinceDelay;
    ++m_refusedTotal;
    qWarning() << "a kept check result was refused by the data file and is dropped:" << refused->proUrl
               << refused->keywordId << refused->engineName << refused->language;
    // A later result of the same item, kept behind it, decides what the item shows.
    const auto sameItem = [&](const std::unique_ptr<EngineItem>& later) {
        return later->proUrl == refused->proUrl && later->keywordId == refused->keywordId &&
               later->engineName == refused->engineName && later->language == refused->language;
    };
    if (std::none_of(m_pending.cbegin(), m_pending.cend(), sameItem))
        emit keptResultRefused(refused->proUrl, refused->keywordId, refused->engineName, refused->language);
}

void ResultWriteQueue::finishIfEmpty()
{
    if (!m_pending.empty() || m_problem == StoreProblem::None)
        return;
    m_retry.stop();
    m_problem = StoreProblem::None;
    emit delayedWritesDone(std::exchange(m_writtenSinceDelay, 0), std::exchange(m_refusedSinceDelay, 0));
}

void ResultWriteQueue::discardWhere(const std::function<bool(const EngineItem&)>& doomed)
{
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [&](const std::unique_ptr<EngineItem>& item) { return doomed(*item); }),
                    m_pending.end());
    finishIfEmpty();
}

void ResultWriteQueue::discardProfile(const QString& url)
{
    discardWhere([&](const EngineItem& item) { return item.proUrl == url; });
}

void ResultWriteQueue::discardKeywords(const QString& url, const QStringList& keywords)
{
    discardWhere([&](const EngineItem& item) { return item.proUrl == url && keywords.contains(item.keywordId); });
}

void ResultWriteQueue::renameProfile(const QString& oldUrl, const QString& newUrl)
{
    for (const std::unique_ptr<EngineItem>& item : m_pending) {
        if (item->proUrl == oldUrl)
            item->proUrl = newUrl;
    }
}
