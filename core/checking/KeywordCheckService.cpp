#include "core/checking/KeywordCheckService.h"

#include "core/ProgramClock.h"
#include "core/UserPrompter.h"
#include "core/checking/AolCheck.h"
#include "core/checking/AskCheck.h"
#include "core/checking/BingCheck.h"
#include "core/checking/BoundedWait.h"
#include "core/checking/CheckRun.h"
#include "core/checking/CheckTiming.h"
#include "core/checking/EngineCheckTable.h"
#include "core/checking/EngineRequestFrame.h"
#include "core/checking/GoogleCheck.h"
#include "core/checking/YahooCheck.h"
#include "core/model/EngineItem.h"
#include "core/model/ProxyItem.h"
#include "core/options/ProgramOptions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <limits>
#include <list>

namespace {

// The current proxy list, shared by every service and worker; replaced on
// the GUI thread, read by workers, so a worker sees the whole old list or the
// whole new one.
QMutex proxyItemsLock;
QList<ProxyItem*> m_proxyItems;

// Keywords counted in the current cycle of the advanced delay; GUI thread only.
int keywordsCycleCounter = 1;

// On a new day the latest result becomes the previous one. The competitor
// entries have no previous field: they are cleared, so that a row of a new
// day never carries positions measured on an earlier one.
void rollOver(EngineItem& item)
{
    const QDate checked = ProgramClock::dayOfTimeText(item.nupTime);
    if (checked.isValid() && checked >= ProgramClock::today())
        return;
    item.lupUrl = item.nupUrl;
    item.lupRank = item.nupRank;
    item.lupTime = item.nupTime;
    item.compe.clear();
}

qint64 waitBeforeItem(const CheckOptions& options)
{
    if (options.applayDelayIndex == 1)
        return CheckTiming::randomDelay(options.checkKeywordDelay);
    return CheckTiming::itemWait();
}

// The worker mapped over a run's items, on a pool thread.
EngineItem* checkEngineItem(CheckRun& run, EngineItem* item)
{
    if (run.isCancelled())
        return item;
    rollOver(*item);
    if (BoundedWait::forTime(waitBeforeItem(run.options()), &run) == BoundedWait::Outcome::Cancelled)
        return item;
    const std::unique_ptr<EngineCheck> check = EngineCheckTable::create(item->engineName);
    if (check) {
        EngineRequestFrame(run).check(*check, *item);
    } else {
        // Rolled over but not checked: the failure values put it on today's row.
        EngineRequestFrame::writeFailure(*item);
    }
    return item;
}

} // namespace

KeywordCheckService::KeywordCheckService(QObject* parent) : QObject(parent)
{
    m_pool.setMaxThreadCount(QThread::idealThreadCount());
    m_pauseTimer.setSingleShot(true);
    connect(&m_pauseTimer, &QTimer::timeout, this, &KeywordCheckService::endPause);
    makeWatcher();
}

KeywordCheckService::~KeywordCheckService()
{
    m_pauseTimer.stop();
    stopCurrentRun();
    delete watcher;
    m_pool.waitForDone();
}

bool KeywordCheckService::waitForWorkers(int timeoutMs)
{
    return m_pool.waitForDone(timeoutMs);
}

QString KeywordCheckService::proxyErrorTitle()
{
    return tr("Proxy Mode Error");
}

QString KeywordCheckService::proxyErrorText()
{
    return tr("Sorry, all of your assigned proxy items do not work now.<br>Please reset and make sure your proxy items "
              "work fine.<br>Click <b>Cancel</b> button to cancel current profile update, or click <b>Ingore</b> "
              "button to continue the current updating process(will not use the proxy).");
}

void KeywordCheckService::makeWatcher()
{
    watcher = new QFutureWatcher<EngineItem*>(this);
    connect(watcher, &QFutureWatcherBase::resultReadyAt, this, &KeywordCheckService::handleFinishedEngineItem);
    connect(watcher, &QFutureWatcherBase::finished, this, &KeywordCheckService::watcherFinished);
}

void KeywordCheckService::setProxyItems(QList<ProxyItem*> proxyItems)
{
    QMutexLocker lock(&proxyItemsLock);
    m_proxyItems = std::move(proxyItems);
}

void KeywordCheckService::setDataSource(std::shared_ptr<const CheckDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
}

std::shared_ptr<CheckRun> KeywordCheckService::newRun()
{
    ProgramOptions* options = ProgramOptions::instance();
    return std::make_shared<CheckRun>(++m_lastRunId, options ? options->snapshot() : CheckOptions(), m_dataSource,
                                      this);
}

void KeywordCheckService::stopCurrentRun()
{
    if (m_run)
        m_run->cancel();
    if (watcher) {
        QFuture<EngineItem*> future = watcher->future();
        future.cancel();
        future.waitForFinished();
    }
}

void KeywordCheckService::checkEngineItems(QList<EngineItem*> items)
{
    proxyErrorShown = false;
    keywordsCycleCounter = 1;
    if (m_running) {
        stopCurrentRun();
        // The old run's pending reports must not reach the new one.
        watcher->disconnect(this);
        watcher->deleteLater();
        makeWatcher();
    }
    if (m_pausedItem) {
        m_pauseTimer.stop();
        endPause();
    }
    m_heldBack.clear();
    m_finishAfterPause = false;
    m_reportsStopped = false;
    m_running = true;

    std::shared_ptr<CheckRun> run = newRun();
    m_run = run;
    // Each worker takes one item at a time and reports it before it takes
    // the next. Over a list it can index, QtConcurrent gives each worker a
    // share of items that doubles whenever its own bookkeeping between two
    // items takes a hundredth of a check (a busy machine, items that end at
    // once), and reports a share only when all of it is done: checked
    // results waited unshown and unstored behind a slow check of their
    // share, up to its time-out. Over a list it can only walk, it takes the
    // items one by one.
    watcher->setFuture(QtConcurrent::mapped(&m_pool, std::list<EngineItem*>(items.cbegin(), items.cend()),
                                            [run](EngineItem* item) { return checkEngineItem(*run, item); }));
}

bool KeywordCheckService::isServiceRunning() const
{
    return m_running;
}

void KeywordCheckService::resumeService() {}

void KeywordCheckService::handleReplyFinished(QNetworkReply*) {}

void KeywordCheckService::cancelKeywordCheck()
{
    m_reportsStopped = true;
    m_heldBack.clear();
    if (m_run)
        m_run->cancel();
    if (watcher)
        watcher->cancel();
}

void KeywordCheckService::quitService()
{
    if (watcher)
        watcher->suspend();
    cancelKeywordCheck();
}

void KeywordCheckService::handleFinishedEngineItem(int index)
{
    if (m_reportsStopped)
        return;
    // Qt delivers the results of items still running during a suspension:
    // they wait here until the pause is over.
    if (m_pausedItem) {
        m_heldBack.append(index);
        return;
    }
    reportOrPause(index);
}

void KeywordCheckService::reportOrPause(int index)
{
    EngineItem* item = watcher->resultAt(index);
    if (pauseDue(index)) {
        m_pausedItem = item;
        watcher->suspend();
        m_pauseTimer.start(int(std::min<qint64>(CheckTiming::cyclePause(m_run->options().minutesOfPerCycle),
                                                std::numeric_limits<int>::max())));
        return;
    }
    report(item);
}

bool KeywordCheckService::pauseDue(int index)
{
    const CheckOptions& options = m_run->options();
    if (!options.isUseAdvancedDelay)
        return false;
    // The caller's average can be 0; a cycle below one keyword means no pause.
    const int enginesPerKeyword = std::max(averageEnginesPerKeyword, 1);
    const int keywordsInCycle = options.numberOfKeywordsInCycle;
    if (index > 0 && index % enginesPerKeyword == 0)
        keywordsCycleCounter = index / enginesPerKeyword;
    return keywordsInCycle >= 1 && keywordsCycleCounter >= keywordsInCycle &&
           keywordsCycleCounter % keywordsInCycle == 0;
}

void KeywordCheckService::endPause()
{
    keywordsCycleCounter = 1;
    EngineItem* item = m_pausedItem;
    m_pausedItem = nullptr;
    if (watcher && (watcher->isSuspending() || watcher->isSuspended()))
        watcher->resume();
    if (item)
        report(item);
    // The reports held back during the pause, in the order they came; one
    // of them may start the next pause.
    while (!m_reportsStopped && !m_heldBack.isEmpty() && !m_pausedItem)
        reportOrPause(m_heldBack.takeFirst());
    if (m_finishAfterPause && !m_pausedItem && m_heldBack.isEmpty()) {
        m_finishAfterPause = false;
        emit checkServiceFinished();
    }
}

void KeywordCheckService::report(EngineItem* item)
{
    emit engineItemChanged(item);
    emit progressValueChanged();
}

void KeywordCheckService::watcherFinished()
{
    m_running = false;
    // Without a cancel the end of the run follows the reports a pause holds back.
    if (m_pausedItem && !m_reportsStopped) {
        m_finishAfterPause = true;
        return;
    }
    emit checkServiceFinished();
}

void KeywordCheckService::askProxyQuestion(quint64 runId)
{
    if (!m_run || m_run->id() != runId || m_reportsStopped)
        return;
    proxyErrorShown = true;
    const bool cancelUpdate = UserPrompter::instance()->cancelOrIgnore(proxyErrorTitle(), proxyErrorText());
    if (cancelUpdate && m_run && m_run->id() == runId) {
        cancelKeywordCheck();
        emit readyToCancelUpdate();
    }
}

int KeywordCheckService::setProxy(const QString& engineKey, QNetworkAccessManager& manager)
{
    ProxyItem* chosen = nullptr;
    const int position = chooseProxy(engineKey, manager, &chosen);
    if (position == noProxy && m_run)
        m_run->raiseProxyQuestion();
    return position;
}

ProxyItem* KeywordCheckService::proxyFor(const QString& engineKey, QNetworkAccessManager& manager)
{
    ProxyItem* chosen = nullptr;
    chooseProxy(engineKey, manager, &chosen);
    return chosen;
}

void KeywordCheckService::raiseProxyQuestion(quint64 runId)
{
    // A worker's thread: the question is asked on the service's. The service
    // outlives its running workers (its destructor waits for them), and the
    // posted call dies with it.
    QMetaObject::invokeMethod(
        this, [this, runId] { askProxyQuestion(runId); }, Qt::QueuedConnection);
}

int KeywordCheckService::chooseProxy(const QString& engineKey, QNetworkAccessManager& manager, ProxyItem** chosen)
{
    QList<ProxyItem*> proxies;
    {
        QMutexLocker lock(&proxyItemsLock);
        proxies = m_proxyItems;
    }
    int position = noProxy;
    ProxyItem* proxyInForce = nullptr;
    for (int index = 0; index < proxies.size(); ++index) {
        ProxyItem* proxy = proxies.at(index);
        if (!proxy || proxy->isFailed.load() || !proxy->engines.contains(engineKey, Qt::CaseInsensitive))
            continue;
        // Every match replaces the one before: the last qualifying entry is in force.
        manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy->address, quint16(proxy->port), proxy->username,
                                       proxy->password));
        position = index;
        proxyInForce = proxy;
    }
    if (chosen)
        *chosen = proxyInForce;
    return position;
}

int KeywordCheckService::checkWith(const EngineCheck& engine, EngineItem& item)
{
    std::shared_ptr<CheckRun> run = m_run && m_running ? m_run : newRun();
    EngineRequestFrame(*run).check(engine, item);
    return 0;
}

int KeywordCheckService::checkGoogleRank(EngineItem& item)
{
    return checkWith(GoogleCheck(), item);
}

int KeywordCheckService::checkYahooRank(EngineItem& item)
{
    return checkWith(YahooCheck(), item);
}

int KeywordCheckService::checkBingRank(EngineItem& item)
{
    return checkWith(BingCheck(), item);
}

int KeywordCheckService::checkAolRank(EngineItem& item)
{
    return checkWith(AolCheck(), item);
}

int KeywordCheckService::checkAskRank(EngineItem& item)
{
    return checkWith(AskCheck(), item);
}
