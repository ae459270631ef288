// A check run with no waits: one profile of ITEMS keywords on one Ask
// variant, its summary shown in the main window, checked through the window
// against the loopback engine, which answers at once. The engine runs in a
// process of its own (this program started with --engine), so that what it
// costs is not work of the measured process, and its processor time is told
// apart. Beside the window's run, turn by turn: the engine's own rate, the
// same pages asked through the same proxy by a plain client with as many
// threads as the check pool, each reading its answer and asking the next at
// once (kept-alive connections right before and right after the window's run,
// their mean set beside it; and a connection per page); and the same items
// through the check service alone, nothing painted: the rate the engine and
// the checking give without the window. A thread of its own reads data.db
// every 50 ms and notes when each keyword's result showed in the file; the
// engine tells when it answered each page: every result must be there within
// a second. Each run gives wall and processor times (the measured process,
// the GUI thread, the engine's process) and the load average; the summary
// gives min / median / max of each.
//
//   bench_checkrun [ITEMS] [RUNS]
#include "app/MainWindow.h"
#include "bench/common/AskItems.h"
#include "core/catalog/EngineHosts.h"
#include "core/checking/CheckTiming.h"
#include "core/checking/KeywordCheckService.h"
#include "core/model/EngineItem.h"
#include "core/options/ProgramOptions.h"
#include "core/session/CheckRecorder.h"
#include "core/store/SqlDb.h"
#include "dialogs/summary/KeywordsSummaryTable.h"
#include "tests/mainwindow_checks/ChecksFixture.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/LoadedMainWindow.h"
#include "tests/support/ProfileTreeRows.h"
#include "tests/support/TemporaryHome.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QProgressBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

const QString site = QStringLiteral("widgets-shop.com");

QString keywordName(int i)
{
    return QStringLiteral("widget %1").arg(i, 4, 10, QLatin1Char('0'));
}

// The loopback engine in a process of its own: this program started with
// --engine (runEngine()). It answers every Ask page at once; on its standard
// input it takes "requests" (it writes each request it answered since the
// last "clear": the wall-clock millisecond it came in, a tab, the address),
// and "clear".
class EngineProcess
{
public:
    struct Request
    {
        qint64 arrivalMs = 0;
        QUrl url;
    };

    bool start()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--engine")});
        const QStringList first = readUntilEnd();
        if (first.size() != 1 || !first.first().startsWith(QLatin1String("port ")))
            return false;
        m_port = quint16(first.first().mid(5).toUInt());
        return m_port != 0;
    }

    ~EngineProcess()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }

    QNetworkProxy proxy() const { return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_port); }

    QList<Request> requests()
    {
        QList<Request> requests;
        for (const QString& line : ask("requests")) {
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            requests.append({line.left(tab).toLongLong(), QUrl::fromEncoded(line.mid(tab + 1).toLatin1())});
        }
        return requests;
    }

    void clearRequests() { ask("clear"); }

    // Seconds of processor time the engine's process has used.
    double processorSeconds() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        // The fields after the command name, which is in parentheses.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            return 0;
        return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
    }

private:
    QStringList ask(const char* command)
    {
        m_process.write(QByteArray(command) + '\n');
        m_process.waitForBytesWritten(10000);
        return readUntilEnd();
    }

    // The lines up to the end mark ".".
    QStringList readUntilEnd()
    {
        QStringList lines;
        for (;;) {
            while (!m_process.canReadLine()) {
                if (!m_process.waitForReadyRead(30000))
                    return lines;
            }
            const QString line = QString::fromLatin1(m_process.readLine()).trimmed();
            if (line == QLatin1String("."))
                return lines;
            lines.append(line);
        }
    }

    QProcess m_process;
    quint16 m_port = 0;
};

// The engine's side: serves until its standard input ends.
int runEngine(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    FixtureHttpServer engine;
    if (!engine.start())
        return 1;
    engine.serveFile(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web"),
                     QStringLiteral("checking/ask_page0.html"));
    std::printf("port %d\n.\n", int(engine.port()));
    std::fflush(stdout);
    char command[64];
    while (std::fgets(command, sizeof command, stdin)) {
        if (std::strncmp(command, "requests", 8) == 0) {
            for (const FixtureRequest& request : engine.requests())
                std::printf("%lld\t%s\n", static_cast<long long>(request.arrival.toMSecsSinceEpoch()),
                            request.url.toEncoded().constData());
        } else if (std::strncmp(command, "clear", 5) == 0) {
            engine.clearRequests();
        }
        std::printf(".\n");
        std::fflush(stdout);
    }
    return 0;
}

// Watches data.db from outside while a run goes: when each keyword's row of
// the run first showed in the file (wall-clock milliseconds).
class ArrivalWatch : public QThread
{
public:
    ArrivalWatch(const QString& dataFile, const QString& since) : m_dataFile(dataFile), m_since(since) {}

    void finish()
    {
        m_stop = true;
        wait();
    }

    // Seconds from each answer of the engine to its row in data.db.
    std::vector<double> lags(const QList<EngineProcess::Request>& answered) const
    {
        QHash<QString, qint64> askedAt;
        for (const EngineProcess::Request& request : answered) {
            const QString keyword = QUrlQuery(request.url).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
            if (!askedAt.contains(keyword))
                askedAt.insert(keyword, request.arrivalMs);
        }
        std::vector<double> lags;
        for (auto found = m_seenAt.cbegin(); found != m_seenAt.cend(); ++found) {
            if (askedAt.contains(found.key()))
                lags.push_back(double(found.value() - askedAt.value(found.key())) / 1000.0);
        }
        std::sort(lags.begin(), lags.end());
        return lags;
    }

protected:
    void run() override
    {
        const QString name = QStringLiteral("watch");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_dataFile);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
            db.open();
            while (!m_stop) {
                QThread::msleep(50);
                const qint64 now = QDateTime::currentMSecsSinceEpoch();
                QSqlQuery query(db);
                query.prepare(QStringLiteral("SELECT keyword_id FROM engines WHERE nup_time>=? AND nup_rank=1"));
                query.addBindValue(m_since);
                if (query.exec()) {
                    while (query.next()) {
                        const QString keyword = query.value(0).toString();
                        if (!m_seenAt.contains(keyword))
                            m_seenAt.insert(keyword, now);
                    }
                }
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    QString m_dataFile;
    QString m_since;
    std::atomic<bool> m_stop{false};
    QHash<QString, qint64> m_seenAt;
};

// The engine's own rate: the pages, asked by threadCount plain clients, each
// thread asking the next page as soon as its answer is read. Seconds for all.
// Kept-alive connections give the engine's best rate; a connection of its
// own for each page (a new manager, as the check service makes per item)
// gives the rate with the connection's cost in it.
enum class Connections { KeptAlive, OnePerPage };

double plainClientRun(const QList<QUrl>& pages, int threadCount, Connections connections)
{
    std::atomic<int> next{0};
    std::atomic<int> answered{0};
    std::vector<std::unique_ptr<QThread>> threads;
    QElapsedTimer timer;
    timer.start();
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back(QThread::create([&pages, &next, &answered, connections] {
            auto manager = std::make_unique<QNetworkAccessManager>();
            for (int i = next++; i < pages.size(); i = next++) {
                if (connections == Connections::OnePerPage)
                    manager = std::make_unique<QNetworkAccessManager>();
                std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(pages.at(i))));
                QEventLoop loop;
                QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
                loop.exec();
                if (reply->error() == QNetworkReply::NoError && !reply->readAll().isEmpty())
                    ++answered;
            }
        }));
        threads.back()->start();
    }
    for (auto& thread : threads)
        thread->wait();
    const double seconds = timer.elapsed() / 1000.0;
    if (answered != pages.size())
        std::printf("plain client: only %d of %lld pages answered\n", answered.load(), qlonglong(pages.size()));
    return seconds;
}

// The pages the check service asked for, for the plain client to ask again.
QList<QUrl> pagesAsked(EngineProcess& engine, int itemCount)
{
    QList<QUrl> pages;
    const QList<EngineProcess::Request> requests = engine.requests();
    for (qsizetype i = std::max<qsizetype>(0, requests.size() - itemCount); i < requests.size(); ++i)
        pages.append(requests.at(i).url);
    return pages;
}

// The same items through the check service alone: seconds for the run.
double serviceRun(int itemCount)
{
    const AskItems items(itemCount, site, keywordName);
    KeywordCheckService service;
    QEventLoop loop;
    QObject::connect(&service, &KeywordCheckService::checkServiceFinished, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    service.checkEngineItems(items.list());
    loop.exec();
    return timer.elapsed() / 1000.0;
}

// The run's end as the window shows it: the progress bar hidden and the
// status line telling that the run is over. The widgets are found once: a
// search through the window's children at every turn of the event loop
// would be work of the benchmark's own on the GUI thread.
class RunEndWatch
{
public:
    explicit RunEndWatch(MainWindow* window)
        : m_status(window->findChild<QLabel*>(QStringLiteral("labelKeyCheckProcess")))
        , m_progress(window->findChild<QProgressBar*>(QStringLiteral("progressBarKeyCheck")))
    {}

    bool ended() const
    {
        const QString text = m_status->text();
        return m_progress->isHidden() &&
               (text.startsWith(QLatin1String("Last updated on")) || text.startsWith(QLatin1String("Update ended")));
    }

private:
    QLabel* m_status;
    QProgressBar* m_progress;
};

// Seconds of processor time the calling thread has used.
double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Seconds of processor time the whole process has used, every thread of
// the engine included.
double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The profile's check through the window: seconds for the run; busy gets the
// share of them the GUI thread spent working rather than waiting. The GUI
// thread waits in its event loop as the program's own does: a loop that
// asked for events again and again would keep it busy for nothing and take
// a processor from the checks.
double windowRun(MainWindow* window, double* busy)
{
    const RunEndWatch runEnd(window);
    auto* recorder = window->findChild<CheckRecorder*>();
    QEventLoop loop;
    // Queued: the window handles the run's end first, then the watch looks.
    const QMetaObject::Connection ended = QObject::connect(
        recorder, &CheckRecorder::runFinished, &loop,
        [&] {
            if (runEnd.ended())
                loop.quit();
        },
        Qt::QueuedConnection);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = threadCpuSeconds();
    window->findChild<QAction*>(QStringLiteral("action_Update_Project"))->trigger();
    loop.exec();
    const double seconds = timer.elapsed() / 1000.0;
    *busy = 100.0 * (threadCpuSeconds() - cpuBefore) / seconds;
    QObject::disconnect(ended);
    if (!runEnd.ended())
        std::printf("the run did not end as the window shows it\n");
    return seconds;
}

void printSummary(const char* name, std::vector<double> values, const char* unit)
{
    std::sort(values.begin(), values.end());
    std::printf("%s: min %.2f, median %.2f, max %.2f %s (%zu runs)\n", name, values.front(), values[values.size() / 2],
                values.back(), unit, values.size());
}

double loadAverage()
{
    double load = 0;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--engine") == 0)
        return runEngine(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int itemCount = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    TemporaryHome home;
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
    EngineProcess engine;
    if (!engine.start()) {
        std::fprintf(stderr, "the engine's process did not start\n");
        return 1;
    }
    QNetworkProxy::setApplicationProxy(engine.proxy());
    CheckTiming::setWaitScale(0.0);
    checks::setQuietOptions();
    QStringList keywords;
    for (int i = 0; i < itemCount; ++i)
        keywords << keywordName(i);
    if (!SqlDb::instance()->duplicateProfiles({site}, keywords, {QStringLiteral("Ask_USA_English")}))
        return 1;

    auto window = loadedMainWindow(QSize(1366, 768));
    ProfileTreeView* tree = profileTreeOf(window.get());
    // The profile selected: its summary lists every keyword.
    makeCurrent(tree, topLevelRow(tree, 0));
    QCoreApplication::processEvents();
    std::printf("summary shown with %d rows\n", window->findChild<KeywordsSummaryTable*>()->model()->rowCount());

    // As many as the check service's pool has.
    const int clientThreads = QThread::idealThreadCount();
    std::vector<double> plainRates, separateRates, serviceRates, windowRates, ratios, plainRatios, separateRatios,
        slowest, guiBusy, windowSeconds, windowProcessor, engineProcessor, serviceProcessor, loads;
    int late = 0;
    for (int run = 0; run < runs; ++run) {
        loads.push_back(loadAverage());
        // The engine keeps every request it answered: a list grown over runs
        // would slow the engine itself.
        engine.clearRequests();
        double cpuBefore = processCpuSeconds();
        const double serviceSeconds = serviceRun(itemCount);
        serviceProcessor.push_back(processCpuSeconds() - cpuBefore);
        const QList<QUrl> pages = pagesAsked(engine, itemCount);
        const double separateSeconds = plainClientRun(pages, clientThreads, Connections::OnePerPage);
        // Results carry the time to the second: a run starting in the same
        // second as the last one ended would see its rows at once.
        QThread::msleep(1100);
        // The engine's own rate is taken right before and right after the
        // window's run, and their mean is set beside it: the machine's other
        // work changes the rates from one moment to the next.
        cpuBefore = processCpuSeconds();
        const double plainBeforeSeconds = plainClientRun(pages, clientThreads, Connections::KeptAlive);
        const double plainCpu = processCpuSeconds() - cpuBefore;
        engine.clearRequests();
        ArrivalWatch watch(SqlDb::instance()->dataFilePath(),
                           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        watch.start();
        double busy = 0;
        cpuBefore = processCpuSeconds();
        const double engineCpuBefore = engine.processorSeconds();
        const double seconds = windowRun(window.get(), &busy);
        windowProcessor.push_back(processCpuSeconds() - cpuBefore);
        engineProcessor.push_back(engine.processorSeconds() - engineCpuBefore);
        windowSeconds.push_back(seconds);
        guiBusy.push_back(busy);
        QThread::msleep(300);
        watch.finish();
        const std::vector<double> lags = watch.lags(engine.requests());
        const double plainSeconds =
            (plainBeforeSeconds + plainClientRun(pages, clientThreads, Connections::KeptAlive)) / 2;
        const int over = int(std::count_if(lags.begin(), lags.end(), [](double lag) { return lag > 1.0; }));
        late += over;
        plainRates.push_back(itemCount / plainSeconds);
        plainRatios.push_back(100.0 * plainSeconds / seconds);
        separateRates.push_back(itemCount / separateSeconds);
        separateRatios.push_back(100.0 * separateSeconds / seconds);
        serviceRates.push_back(itemCount / serviceSeconds);
        windowRates.push_back(itemCount / seconds);
        ratios.push_back(100.0 * serviceSeconds / seconds);
        slowest.push_back(lags.empty() ? -1 : lags.back());
        std::printf("run %d: engine's own rate (plain client, %d threads) %.0f pages/s kept alive, %.0f pages/s a "
                    "connection per page; service alone %.0f items/s; window %.0f items/s in %.2f s (%.0f %% / %.0f %% "
                    "of the engine's rates, %.0f %% of the service's; GUI thread %.0f %% busy); processor time: "
                    "window's run %.2f s (this process), engine %.2f s (its process); %zu results seen in data.db, "
                    "median %.2f s after the page, slowest %.2f s, %d over 1 s; processor time per item (this "
                    "process, all threads): plain client %.0f us, service %.0f us, window %.0f us; load average %.2f\n",
                    run + 1, clientThreads, plainRates.back(), separateRates.back(), serviceRates.back(),
                    windowRates.back(), seconds, plainRatios.back(), separateRatios.back(), ratios.back(),
                    guiBusy.back(), windowProcessor.back(), engineProcessor.back(), lags.size(),
                    lags.empty() ? -1 : lags[lags.size() / 2], slowest.back(), over, plainCpu * 1e6 / itemCount,
                    serviceProcessor.back() * 1e6 / itemCount, windowProcessor.back() * 1e6 / itemCount, loads.back());
        std::fflush(stdout);
    }
    printSummary("engine's own rate, kept alive", plainRates, "pages/s");
    printSummary("engine's own rate, a connection per page", separateRates, "pages/s");
    printSummary("service alone", serviceRates, "items/s");
    printSummary("through the window", windowRates, "items/s");
    printSummary("the window's run, wall time", windowSeconds, "s");
    printSummary("the window's run, processor time of this process", windowProcessor, "s");
    printSummary("the window's run, processor time of the engine's process", engineProcessor, "s");
    printSummary("the service's run, processor time of this process", serviceProcessor, "s");
    printSummary("window / engine's own rate, kept alive", plainRatios, "%");
    printSummary("window / engine's own rate, a connection per page", separateRatios, "%");
    printSummary("window / service alone", ratios, "%");
    printSummary("GUI thread busy during the window's run", guiBusy, "%");
    printSummary("slowest result to data.db", slowest, "s");
    printSummary("load average (1 min) at each run", loads, "");
    std::printf("results later than 1 s: %d; load average now: %.2f\n", late, loadAverage());
    window.reset();
    QNetworkProxy::setApplicationProxy(QNetworkProxy());
    SqlDb::resetInstance();
    ProgramOptions::destroyInstance();
    return 0;
}
