#include "core/session/ResultWriteQueue.h"

#include "core/EndDeadline.h"
#include "core/model/EngineItem.h"
#include "core/store/SqlDb.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <utility>

namespace {

int s_retryIntervalMs = 1000;

// How long the end of the program waits for a lock to free, and how often
// it tries meanwhile.
constexpr int kLastTryMs = 5000;
constexpr unsigned long kLastTryPauseMs = 100;

bool sameItem(const EngineItem& a, const EngineItem& b)
{
    return a.proUrl == b.proUrl && a.keywordId == b.keywordId && a.engineName == b.engineName &&
           a.language == b.language;
}

} // namespace

ResultWriteQueue::ResultWriteQueue(SqlDb* store, QObject* parent)
    : QObject(parent), m_store(store), m_file(store ? store->dataFilePath() : QString())
{
    m_retry.setInterval(s_retryIntervalMs);
    connect(&m_retry, &QTimer::timeout, this, &ResultWriteQueue::flush);
}

ResultWriteQueue::~ResultWriteQueue()
{
    // The file beside the data file needs no more room after the end.
    const auto roomGoes = qScopeGuard([this] { m_file.releaseRoom(); });
    if (m_pending.empty())
        return;
    // Whoever listened is going as well (the window, its views): a last try
    // that succeeds must not call on them.
    blockSignals(true);
    // The program ends: another program's lock is worth a few seconds' wait
    // now (the window is closing), a full disk will not free meanwhile.
    const QDeadlineTimer deadline(EndDeadline::allowedWaitMs(kLastTryMs));
    while (!flush() && (m_problem == StoreProblem::FileInUse || m_problem == StoreProblem::OwnRead) &&
           !deadline.hasExpired())
        QThread::msleep(kLastTryPauseMs);
    if (m_pending.empty())
        return;
    if (!m_fileHoldsPending)
        rewriteFile();
    const QString cause = StoreProblem::describe(m_problem, m_store->dataFilePath());
    if (m_fileHoldsPending)
        qWarning("%d check result(s) wait for the data file in %s until the next start: %s", pendingCount(),
                 qPrintable(m_file.path()), qPrintable(cause));
    else
        qWarning("%d check result(s) could not be written into the data file before the end: %s", pendingCount(),
                 qPrintable(cause));
}

void ResultWriteQueue::setRetryInterval(int ms)
{
    s_retryIntervalMs = std::max(1, ms);
}

ResultWriteQueue::Outcome ResultWriteQueue::write(EngineItem* item)
{
    return writeAll({item}).constFirst();
}

QList<ResultWriteQueue::Outcome> ResultWriteQueue::writeAll(const QList<EngineItem*>& items)
{
    if (items.size() > 1 && m_pending.empty() && !items.contains(nullptr) && m_store->updateEngines(items))
        return QList<Outcome>(items.size(), Outcome::Written);
    // Behind kept results, or refused together: one at a time finds the
    // result the file refuses and keeps the ones it cannot take yet.
    QList<Outcome> outcomes;
    outcomes.reserve(items.size());
    QList<const EngineItem*> newlyKept;
    for (EngineItem* item : items)
        outcomes.append(writeOrKeep(item, &newlyKept));
    keepInFile(newlyKept);
    // Told once the file holds them, or plainly that it does not: a write to
    // the terminal can hold the program still (output paused, a pipe no one
    // reads), and results it had only said it kept would then be lost with it.
    if (std::exchange(m_delayToTell, false)) {
        qWarning("check results are kept until the data file can take them: %s",
                 qPrintable(StoreProblem::describe(m_problem, m_store->dataFilePath())));
        emit writesDelayed(m_problem);
    }
    announceChange();
    return outcomes;
}

ResultWriteQueue::Outcome ResultWriteQueue::writeOrKeep(EngineItem* item, QList<const EngineItem*>* newlyKept)
{
    if (!item)
        return Outcome::Failed;
    // Behind a kept result: the file keeps the order the results came in.
    const bool delayedBefore = !m_pending.empty();
    if (!delayedBefore) {
        if (m_store->updateEngine(item))
            return Outcome::Written;
        const StoreProblem::Kind problem = m_store->lastWriteProblem();
        if (!StoreProblem::keepsResults(problem))
            return Outcome::Failed;
        m_problem = problem;
    }
    // What an earlier run left comes before the first result this run keeps.
    examineFile();
    m_pending.push_back({std::unique_ptr<EngineItem>(item->detachedCopy()), false});
    newlyKept->append(m_pending.back().result.get());
    startRetries();
    if (!delayedBefore) {
        m_writtenSinceDelay = 0;
        m_refusedSinceDelay = 0;
        m_keywordGoneSinceDelay = 0;
        m_delayToTell = true;
    }
    return Outcome::Kept;
}

void ResultWriteQueue::keepInFile(const QList<const EngineItem*>& newlyKept)
{
    if (newlyKept.isEmpty())
        return;
    // Announced only once they are on the disk: the window shows them next.
    if (m_fileHoldsPending && !m_fileBlocked)
        m_fileHoldsPending = m_file.append(newlyKept);
    else
        rewriteFile();
    noteWhereKept();
}

void ResultWriteQueue::noteWhereKept()
{
    const bool inMemoryOnly = keptInMemoryOnly();
    if (inMemoryOnly == m_toldInMemoryOnly)
        return;
    m_toldInMemoryOnly = inMemoryOnly;
    if (inMemoryOnly)
        qWarning("%d kept check result(s) are in memory only: they are lost if the program ends", pendingCount());
    emit keptInMemoryOnlyChanged(inMemoryOnly);
}

void ResultWriteQueue::reserveRoomFor(int results)
{
    m_runGoing = true;
    if (m_fileBlocked || !m_store || m_store->dataFilePath().isEmpty())
        return;
    // What waits already may be written anew beside itself as well.
    if (!m_file.reserveRoom(KeptResultsFile::roomForResults(pendingCount() + results)))
        qWarning("the disk of %s lacks the room to keep the results of this run should the data file refuse them; "
                 "they may be kept in memory only",
                 qPrintable(m_file.path()));
}

void ResultWriteQueue::runEnded()
{
    m_runGoing = false;
    releaseRoomWhenIdle();
}

void ResultWriteQueue::releaseRoomWhenIdle()
{
    if (!m_runGoing && m_pending.empty())
        m_file.releaseRoom();
}

void ResultWriteQueue::rewriteFile()
{
    // What is kept from now on starts a file of its own.
    if (m_fileUntaken)
        setAsideUntakenFile();
    if (m_fileBlocked)
        return;
    QList<const EngineItem*> kept;
    for (const Kept& entry : m_pending)
        kept.append(entry.result.get());
    m_fileHoldsPending = m_file.replaceWith(kept);
    noteWhereKept();
    if (m_fileHoldsPending || std::exchange(m_toldFileUnwritable, true))
        return;
    // Once a run: they stay kept in memory, and the data file takes them
    // as before once it can.
    qWarning("kept check results cannot be written into %s; they are kept in memory only", qPrintable(m_file.path()));
}

void ResultWriteQueue::startRetries()
{
    if (!m_retry.isActive()) {
        m_retry.setInterval(s_retryIntervalMs);
        m_retry.start();
    }
}

bool ResultWriteQueue::flush()
{
    bool changed = false;
    Step step = Step::Written;
    while (!m_pending.empty() && (step = writeFirst()) != Step::Waits)
        changed = true;
    // Results in memory only go into the file as soon as its disk has room.
    if (changed || keptInMemoryOnly())
        rewriteFile();
    if (!m_pending.empty()) {
        announceChange();
        return false;
    }
    finishIfEmpty();
    announceChange();
    return true;
}

ResultWriteQueue::Step ResultWriteQueue::writeFirst()
{
    // A data file refused at the start is closed: nothing can be written
    // into it now, and nothing kept is refused for that.
    if (!m_store->isOpen())
        return Step::Waits;
    Kept& first = m_pending.front();
    bool written = false;
    bool keywordGone = false;
    if (first.earlier) {
        SqlDb::EarlierResult outcome = SqlDb::EarlierResult::Stored;
        written = m_store->storeEarlierResult(first.result.get(), &outcome);
        keywordGone = written && outcome == SqlDb::EarlierResult::NoSuchKeyword;
    } else {
        written = m_store->updateEngine(first.result.get());
    }
    if (written && !keywordGone) {
        ++m_writtenSinceDelay;
        const Kept stored = std::move(first);
        m_pending.pop_front();
        if (stored.earlier && std::none_of(m_pending.cbegin(), m_pending.cend(), [&](const Kept& later) {
                return sameItem(*later.result, *stored.result);
            })) {
            const EngineItem& result = *stored.result;
            emit earlierResultStored(result.proUrl, result.keywordId, result.engineName, result.language);
        }
        return Step::Written;
    }
    if (!written) {
        const StoreProblem::Kind problem = m_store->lastWriteProblem();
        if (StoreProblem::keepsResults(problem)) {
            // The wait goes on for another cause (a read of the program's own
            // has ended, another program's goes on): the user is told anew.
            if (std::exchange(m_problem, problem) != problem && !m_delayToTell)
                emit writesDelayed(problem);
            return Step::Waits;
        }
    }
    dropRefused(keywordGone);
    return Step::Refused;
}

bool ResultWriteQueue::sameItemWaitsBehindFirst() const
{
    const EngineItem& first = *m_pending.front().result;
    return std::any_of(m_pending.cbegin() + 1, m_pending.cend(),
                       [&](const Kept& later) { return sameItem(*later.result, first); });
}

void ResultWriteQueue::dropRefused(bool keywordGone)
{
    const bool laterWaits = sameItemWaitsBehindFirst();
    const std::unique_ptr<EngineItem> refused = std::move(m_pending.front().result);
    m_pending.pop_front();
    ++m_refusedSinceDelay;
    ++m_refusedTotal;
    if (keywordGone) {
        ++m_keywordGoneSinceDelay;
        ++m_keywordGoneTotal;
    }
    qWarning() << "a kept check result was refused by the data file and is dropped:" << refused->proUrl
               << refused->keywordId << refused->engineName << refused->language;
    // A later result of the same item, kept behind it, decides what the item shows.
    if (!laterWaits)
        emit keptResultRefused(refused->proUrl, refused->keywordId, refused->engineName, refused->language);
}

void ResultWriteQueue::finishIfEmpty()
{
    if (!m_pending.empty())
        return;
    noteWhereKept();
    releaseRoomWhenIdle();
    if (m_problem == StoreProblem::None)
        return;
    m_retry.stop();
    m_problem = StoreProblem::None;
    emit delayedWritesDone(std::exchange(m_writtenSinceDelay, 0), std::exchange(m_refusedSinceDelay, 0),
                           std::exchange(m_keywordGoneSinceDelay, 0));
}

void ResultWriteQueue::examineFile()
{
    if (std::exchange(m_fileExamined, true))
        return;
    m_earlier.filePath = m_file.path();
    if (!m_store || m_store->dataFilePath().isEmpty()) {
        m_fileBlocked = true;
        return;
    }
    KeptResultsFile::Contents contents = m_file.read();
    m_earlier.fileStatus = contents.status;
    switch (contents.status) {
    case KeptResultsFile::Status::None:
        m_fileHoldsPending = m_pending.empty();
        return;
    case KeptResultsFile::Status::Read: {
        m_fileHoldsPending = m_pending.empty();
        m_earlier.found = int(contents.results.size());
        // Before anything this run keeps: they were checked earlier.
        for (auto it = contents.results.rbegin(); it != contents.results.rend(); ++it)
            m_pending.push_front({std::move(*it), true});
        if (contents.results.empty())
            rewriteFile();
        return;
    }
    default:
        // Never written over, never stored; it stays where it is until the
        // user is told (setAsideUntakenFile()).
        m_fileUntaken = true;
        m_fileHoldsPending = false;
        return;
    }
}

QString ResultWriteQueue::setAsideUntakenFile()
{
    if (std::exchange(m_fileUntaken, false)) {
        m_setAsidePath = m_file.setAside();
        m_fileBlocked = m_setAsidePath.isEmpty();
        m_fileHoldsPending = !m_fileBlocked && m_pending.empty();
    }
    return m_setAsidePath;
}

QString ResultWriteQueue::noteForRefusedDataFile(const QString& dataFilePath)
{
    const KeptResultsFile file(dataFilePath);
    const KeptResultsFile::Contents contents = file.read();
    const QString where = QDir::toNativeSeparators(file.path());
    switch (contents.status) {
    case KeptResultsFile::Status::None:
        return QString();
    case KeptResultsFile::Status::Read:
        if (contents.results.empty())
            return QString();
        return tr("The %1 check result(s) that Quorvane kept when it last ended are in %2 beside the data file. "
                  "Quorvane has left that file as it is, and stores them at a later start that can write into the "
                  "data file.")
                   .arg(contents.results.size())
                   .arg(where) +
               QLatin1Char(' ') + KeptResultsFile::whatACopyPutBackDoes();
    default:
        return tr("The file %1 beside the data file holds check results that Quorvane kept earlier. Quorvane has "
                  "left it as it is.")
            .arg(where);
    }
}

void ResultWriteQueue::announceChange()
{
    const int count = pendingCount();
    const bool inMemoryOnly = keptInMemoryOnly();
    if (count == m_announcedCount && m_problem == m_announcedProblem && inMemoryOnly == m_announcedInMemoryOnly)
        return;
    m_announcedCount = count;
    m_announcedProblem = m_problem;
    m_announcedInMemoryOnly = inMemoryOnly;
    emit keptResultsChanged();
}

ResultWriteQueue::EarlierResults ResultWriteQueue::takeEarlierResults()
{
    // Room an earlier run held and could not give back (a kill).
    if (!m_runGoing)
        m_file.releaseRoom();
    examineFile();
    EarlierResults outcome = m_earlier;
    const int writtenBefore = m_writtenSinceDelay;
    const int refusedBefore = m_refusedTotal;
    const int keywordGoneBefore = m_keywordGoneTotal;
    bool changed = false;
    while (!m_pending.empty() && m_pending.front().earlier) {
        const Step step = writeFirst();
        if (step == Step::Waits)
            break;
        changed = true;
    }
    if (changed)
        rewriteFile();
    outcome.stored = m_writtenSinceDelay - writtenBefore;
    outcome.refused = m_refusedTotal - refusedBefore;
    outcome.keywordGone = m_keywordGoneTotal - keywordGoneBefore;
    outcome.waiting =
        int(std::count_if(m_pending.cbegin(), m_pending.cend(), [](const Kept& kept) { return kept.earlier; }));
    if (outcome.waiting > 0) {
        // Tried again every few moments, as results of this run would be;
        // the start tells why they wait.
        outcome.problem = m_problem;
        startRetries();
    } else if (m_pending.empty()) {
        m_problem = StoreProblem::None;
    }
    // What the start stored or refused of them counts in what is told once
    // the rest is stored too; when none wait, the start told it all.
    if (outcome.waiting == 0) {
        m_writtenSinceDelay = 0;
        m_refusedSinceDelay = 0;
        m_keywordGoneSinceDelay = 0;
    }
    noteWhereKept();
    announceChange();
    return outcome;
}

void ResultWriteQueue::discardWhere(const std::function<bool(const EngineItem&)>& doomed)
{
    const auto end =
        std::remove_if(m_pending.begin(), m_pending.end(), [&](const Kept& kept) { return doomed(*kept.result); });
    if (end == m_pending.end())
        return;
    m_pending.erase(end, m_pending.end());
    rewriteFile();
    finishIfEmpty();
    announceChange();
}

void ResultWriteQueue::discardProfile(const QString& url)
{
    discardWhere([&](const EngineItem& item) { return item.proUrl == url; });
}

void ResultWriteQueue::discardAll()
{
    discardWhere([](const EngineItem&) { return true; });
}

void ResultWriteQueue::discardKeywords(const QString& url, const QStringList& keywords)
{
    discardWhere([&](const EngineItem& item) { return item.proUrl == url && keywords.contains(item.keywordId); });
}

void ResultWriteQueue::renameProfile(const QString& oldUrl, const QString& newUrl)
{
    bool renamed = false;
    for (const Kept& kept : m_pending) {
        if (kept.result->proUrl == oldUrl) {
            kept.result->proUrl = newUrl;
            renamed = true;
        }
    }
    if (renamed)
        rewriteFile();
}
