#pragma once

#include "core/checking/CheckDataSource.h"
#include "core/checking/CheckRunHost.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <memory>

class CheckRun;
class EngineCheck;
class EngineItem;
class ProxyItem;
class QNetworkAccessManager;
class QNetworkReply;
struct CheckOptions;

// Runs a rank check over a list of engine items: one worker per item on a
// thread pool of the service's own, a wait before each item, an optional pause after each
// cycle of keywords, a proxy for each item's requests in proxy mode, and a
// report of every finished item on the GUI thread.
//
// The items stay the caller's; while a run goes on, each belongs to its one
// worker until it is reported or the run has ended.
class KeywordCheckService : public QObject, public CheckRunHost
{
    Q_OBJECT

public:
    explicit KeywordCheckService(QObject* parent = nullptr);
    // Cancels the run and waits for its running workers, whose network waits
    // end at once, so this never hangs on a silent server.
    ~KeywordCheckService() override;

    // Position of the proxy list entry setProxy chose when it chose none.
    static constexpr int noProxy = -1;

    // The current proxy list for every later proxy choice, running checks
    // included. The objects stay the caller's and must outlive any run that
    // may still use them.
    void setProxyItems(QList<ProxyItem*> proxyItems);
    // The competitor and proxy-assignment reads of later runs. Without one,
    // profiles have no competitors and no proxy assignments.
    void setDataSource(std::shared_ptr<const CheckDataSource> dataSource);

    // Starts a run over the items and returns; a run still in progress is
    // cancelled first and waited for. The options are copied now.
    void checkEngineItems(QList<EngineItem*> items);
    bool isServiceRunning() const;
    // Waits until no worker of any run is left, at most timeoutMs; false when
    // some still ran at the deadline.
    bool waitForWorkers(int timeoutMs);
    // Workers of the service's runs on their threads, all of them in the
    // service's own pool.
    int activeWorkerCount() const { return m_pool.activeThreadCount(); }
    // No effect: a pause ends by itself.
    void resumeService();
    // A cycle pause holds the reports back now.
    bool isPausing() const { return m_pausedItem != nullptr; }

    // Sets the last qualifying proxy for the engine key on the manager and
    // returns its position in the proxy list, or noProxy.
    int setProxy(const QString& engineKey, QNetworkAccessManager& manager);
    // What the workers of a run ask of the service (any thread).
    ProxyItem* proxyFor(const QString& engineKey, QNetworkAccessManager& manager) override;
    void raiseProxyQuestion(quint64 runId) override;

    // Each checks one item of its engine on the calling thread with the
    // current options, and returns 0; the outcome is written into the item.
    int checkGoogleRank(EngineItem& item);
    int checkYahooRank(EngineItem& item);
    int checkBingRank(EngineItem& item);
    int checkAolRank(EngineItem& item);
    // Checks one Ask item on the calling thread with the current options.
    int checkAskRank(EngineItem& item);

    // Average number of engine variants per keyword; divisor of the cycle pacing.
    int averageEnginesPerKeyword = 1;

    // Runs on the GUI thread when a worker of run runId found no proxy.
    void askProxyQuestion(quint64 runId);

    // The texts of the proxy-error question.
    static QString proxyErrorTitle();
    static QString proxyErrorText();

signals:
    void checkServiceFinished();
    void progressValueChanged();
    void engineItemChanged(EngineItem* item);
    void readyToCancelUpdate();

public slots:
    void cancelKeywordCheck();
    void quitService();

private slots:
    void handleFinishedEngineItem(int index);
    void watcherFinished();
    void handleReplyFinished(QNetworkReply* reply);

private:
    // The last qualifying proxy of the current list for the key, set on the
    // manager; its position, or noProxy. chosen gets the proxy, if any.
    static int chooseProxy(const QString& engineKey, QNetworkAccessManager& manager, ProxyItem** chosen);
    void makeWatcher();
    void stopCurrentRun();
    std::shared_ptr<CheckRun> newRun();
    void report(EngineItem* item);
    void reportOrPause(int index);
    bool pauseDue(int index);
    int checkWith(const EngineCheck& engine, EngineItem& item);
    void endPause();

    // The workers hold their threads for seconds (waits, network). Qt's own
    // painting and image scaling on the GUI thread hand slices of work to the
    // global pool and wait for them, so workers there would freeze the window
    // and hold back every report until the run ends: they get a pool of their
    // own, as large as the global one.
    QThreadPool m_pool;
    QFutureWatcher<EngineItem*>* watcher = nullptr;
    bool proxyErrorShown = false;

    std::shared_ptr<const CheckDataSource> m_dataSource;
    std::shared_ptr<CheckRun> m_run;
    quint64 m_lastRunId = 0;
    bool m_running = false;
    // From a cancel on, no item of the run is reported (but a paused one).
    bool m_reportsStopped = false;
    // The cycle pause: items finishing meanwhile wait in m_heldBack.
    QTimer m_pauseTimer;
    EngineItem* m_pausedItem = nullptr;
    QList<int> m_heldBack;
    bool m_finishAfterPause = false;
};
