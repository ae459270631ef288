// The two reads the checking service makes on its worker threads: each
// worker reads through a read-only connection of its own, never through the
// GUI thread's, while the GUI thread goes on writing.
#include "core/store/SqlDb.h"
#include "core/store/ThreadReadConnection.h"
#include "tests/store/StoreFixture.h"

#include <QAtomicInteger>
#include <QElapsedTimer>
#include <QMutex>
#include <QSqlError>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>
#include <QtTest>

#include <memory>

namespace {

// Tests the reads that SqlDb's competitorListOfProfile and isProxyAssigned make from threads other
// than the GUI thread, through connections that ThreadReadConnection keeps for each thread. Each
// test starts with site.example holding the competitors rivalA and rivalB and one Germany proxy
// assigned to site.example#Google_USA_English. Worker reads are checked to use a read-only
// connection named with namePrefix that lasts as long as its thread. They must see committed data
// without blocking on the GUI thread's open transaction, follow the store to a newly opened file,
// and stay correct while the GUI thread writes and runs VACUUM. Any warning or worse logged during
// a test fails it in cleanup.
QMutex s_warningsMutex;
QStringList s_warnings;
// The handler that was active before init; recordWarnings passes every message on to it, and
// cleanup puts it back.
QtMessageHandler s_previousHandler = nullptr;

// Every warning fails the test: "connection is still in use", "does not
// belong to the calling thread" and a failed worker read among them.
void recordWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Debug and info messages pass through unrecorded; warnings, critical and fatal messages are
    // kept.
    if (type != QtDebugMsg && type != QtInfoMsg) {
        QMutexLocker lock(&s_warningsMutex);
        s_warnings.append(message);
    }
    if (s_previousHandler)
        s_previousHandler(type, context, message);
}

// Open Qt SQL connections whose names begin with the worker prefix; once the workers' threads have
// ended, the list must be empty.
QStringList threadConnections()
{
    QStringList found;
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (name.startsWith(ThreadReadConnection::namePrefix()))
            found.append(name);
    }
    return found;
}

const QString kSite = QStringLiteral("site.example");
const QString kAssignedKey = QStringLiteral("Google_USA_English");
// kOtherKey is only ever written with a trailing x, so a read that finds it assigned is wrong.
const QString kOtherKey = QStringLiteral("Google_USA_French");

} // namespace

class TestStoreThreadReads : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void workerConnectionIsReadOnlyAndGoesWithItsThread();
    void workerSeesCommittedStateWithoutWaitingForTheGuiThread();
    void workerFollowsTheStoreToANewFile();
    void readsUnderContinuousWritesAndVacuum_data();
    void readsUnderContinuousWritesAndVacuum();

private:
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    SqlDb* m_store = nullptr;
};

// The handler goes in before the store opens, so warnings raised while opening count too.
void TestStoreThreadReads::init()
{
    {
        QMutexLocker lock(&s_warningsMutex);
        s_warnings.clear();
    }
    s_previousHandler = qInstallMessageHandler(recordWarnings);
    m_fixture = std::make_unique<StoreFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("data.db"));
    m_store = m_fixture->openStore(m_path);
    QVERIFY(m_store->isOpen());
    QVERIFY(StoreFixture::execute(m_path, QStringLiteral("INSERT INTO projects(pro_url, compe) "
                                                         "VALUES('site.example', 'rivalA,rivalB')")));
    QVERIFY(m_store->appendProxy(QStringLiteral("de1.test"), 80, QStringLiteral("Germany"), QStringLiteral("HTTP"),
                                 QStringLiteral("Unknown"), QString(), QString(), QStringLiteral("GET")));
    QVERIFY(m_store->updateProxyAreaAssigned(kSite + QLatin1Char('#') + kAssignedKey, QStringLiteral("Germany")));
}

// The store and its file go first and the handler is restored; then any warning recorded during
// the test, teardown included, fails it.
void TestStoreThreadReads::cleanup()
{
    m_fixture.reset();
    m_dir.reset();
    qInstallMessageHandler(s_previousHandler);
    QMutexLocker lock(&s_warningsMutex);
    QVERIFY2(s_warnings.isEmpty(), qPrintable(s_warnings.join(QLatin1Char('\n'))));
}

// Runs both reads on a new QThread and, from inside that thread, checks that the connection name
// has the prefix, is registered while the thread runs, is reused by a second read, and refuses an
// UPDATE. Once the thread has ended, its name is gone, and reads on the GUI thread use no thread
// connection.
void TestStoreThreadReads::workerConnectionIsReadOnlyAndGoesWithItsThread()
{
    QString name;
    bool listedWhileRunning = false;
    bool writeRefused = false;
    bool sameConnectionOnNextRead = false;
    QStringList competitors;
    bool assigned = false;
    const QString path = m_path;
    SqlDb* store = m_store;
    // The lambda writes into these locals by reference, and they are read only after wait has
    // returned.
    std::unique_ptr<QThread> thread(QThread::create([&] {
        competitors = store->competitorListOfProfile(kSite);
        assigned = store->isProxyAssigned(kSite, kAssignedKey);
        name = ThreadReadConnection::currentThreadConnectionName();
        listedWhileRunning = QSqlDatabase::connectionNames().contains(name);
        store->competitorListOfProfile(kSite);
        sameConnectionOnNextRead = ThreadReadConnection::currentThreadConnectionName() == name;
        QSqlQuery write(ThreadReadConnection::forCurrentThread(path));
        writeRefused = !write.exec(QStringLiteral("UPDATE projects SET compe='x'"));
    }));
    thread->start();
    QVERIFY(thread->wait(30000));

    QCOMPARE(competitors, QStringList({QStringLiteral("rivalA"), QStringLiteral("rivalB")}));
    QVERIFY(assigned);
    QVERIFY(name.startsWith(ThreadReadConnection::namePrefix()));
    QVERIFY(listedWhileRunning);
    QVERIFY(sameConnectionOnNextRead);
    QVERIFY(writeRefused);
    // The thread took its connection with it; the GUI thread never had one.
    QVERIFY(!QSqlDatabase::connectionNames().contains(name));
    QVERIFY(ThreadReadConnection::currentThreadConnectionName().isEmpty());
    QCOMPARE(m_store->competitorListOfProfile(kSite), competitors);
    QVERIFY(ThreadReadConnection::currentThreadConnectionName().isEmpty());
}

// The worker returns the last committed list at once, while the GUI thread holds an open
// transaction containing rivalC; after the commit, the worker sees rivalC.
void TestStoreThreadReads::workerSeesCommittedStateWithoutWaitingForTheGuiThread()
{
    QThreadPool pool;
    // Reads run on the pool's single thread, one at a time, and never on the GUI thread.
    pool.setMaxThreadCount(1);
    auto readOnWorker = [&] {
        return QtConcurrent::run(
                   &pool, [store = m_store] { return store->competitorListOfProfile(kSite).join(QLatin1Char(',')); })
            .result();
    };

    // A change the GUI thread has not committed yet: the worker answers with
    // the list before it, at once.
    QSqlDatabase gui = m_store->database();
    QVERIFY(gui.transaction());
    QVERIFY(m_store->appendCompetitorForProfile(QStringLiteral("rivalC"), kSite));
    // The GUI thread's own connection already sees its uncommitted rivalC.
    QCOMPARE(m_store->competitorListOfProfile(kSite).join(QLatin1Char(',')), QStringLiteral("rivalA,rivalB,rivalC"));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(readOnWorker(), QStringLiteral("rivalA,rivalB"));
    // Not after waiting for the writer's lock (the busy time-out of 5 s).
    QVERIFY2(timer.elapsed() < 4000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(gui.commit());
    QCOMPARE(readOnWorker(), QStringLiteral("rivalA,rivalB,rivalC"));

    // Clearing Germany's assignment with a null value is seen by the very next worker read.
    QVERIFY(m_store->updateProxyAreaAssigned(QString(), QStringLiteral("Germany")));
    QVERIFY(
        !QtConcurrent::run(&pool, [store = m_store] { return store->isProxyAssigned(kSite, kAssignedKey); }).result());
}

// SqlDb::instance() follows the most recently opened store, so after other.db opens, the worker
// reads the competitor stored there instead of the two in data.db.
void TestStoreThreadReads::workerFollowsTheStoreToANewFile()
{
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    auto readOnWorker = [&] {
        return QtConcurrent::run(&pool, [] { return SqlDb::instance()->competitorListOfProfile(kSite); }).result();
    };
    QCOMPARE(readOnWorker().size(), 2);

    const QString otherPath = m_dir->filePath(QStringLiteral("other.db"));
    m_store = m_fixture->openStore(otherPath);
    QVERIFY(StoreFixture::execute(otherPath, QStringLiteral("INSERT INTO projects(pro_url, compe) "
                                                            "VALUES('site.example', 'elsewhere')")));
    QCOMPARE(readOnWorker(), QStringList({QStringLiteral("elsewhere")}));
}

void TestStoreThreadReads::readsUnderContinuousWritesAndVacuum_data()
{
    // The worker connections must hold up whichever journal the data file uses.
    QTest::addColumn<QString>("journalMode");
    QTest::newRow("rollback journal") << QStringLiteral("delete");
    QTest::newRow("write-ahead log") << QStringLiteral("wal");
}

void TestStoreThreadReads::readsUnderContinuousWritesAndVacuum()
{
    QFETCH(QString, journalMode);
    {
        QSqlQuery pragma(m_store->database());
        QVERIFY(pragma.exec(QStringLiteral("PRAGMA journal_mode=") + journalMode) && pragma.next());
        QCOMPARE(pragma.value(0).toString(), journalMode);
    }
    // Enough rows that a VACUUM takes a noticeable moment.
    {
        QSqlDatabase gui = m_store->database();
        // All 5000 inserts share one transaction and are committed together.
        QVERIFY(gui.transaction());
        QSqlQuery insert(gui);
        insert.prepare(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, nup_time, pro_url, "
                                      "nup_url) VALUES(?, 'Google', 'USA_English', '2024-05-01 08:00:00', "
                                      "'site.example', ?)"));
        for (int i = 0; i < 5000; ++i) {
            insert.bindValue(0, QStringLiteral("keyword %1").arg(i));
            insert.bindValue(1, QStringLiteral("http://site.example/page/%1/").arg(i).repeated(4));
            QVERIFY(insert.exec());
        }
        QVERIFY(gui.commit());
    }

    const QString before = QStringLiteral("rivalA,rivalB");
    const QString after = QStringLiteral("rivalA,rivalB,rivalC");
    constexpr int workers = 8;
    constexpr int readsPerWorker = 400;
    QAtomicInteger<int> finishedWorkers;
    QAtomicInteger<int> wrongAnswers;
    QAtomicInteger<int> guiRounds;
    QAtomicInteger<int> reads;
    QMutex firstWrongMutex;
    QString firstWrong;

    QStringList connectionsSeen;
    QMutex connectionsMutex;
    int vacuums = 0;
    int writes = 0;
    {
        QThreadPool pool;
        pool.setMaxThreadCount(workers);
        for (int w = 0; w < workers; ++w) {
            pool.start([&, store = m_store] {
                // Reads go on until the GUI thread has been through several
                // rounds of writes, so that reads meet every kind of write.
                for (int i = 0; i < readsPerWorker || guiRounds.loadRelaxed() < 5; ++i) {
                    reads.fetchAndAddRelaxed(1);
                    const QString list = store->competitorListOfProfile(kSite).join(QLatin1Char(','));
                    const bool assigned = store->isProxyAssigned(kSite, kAssignedKey);
                    const bool other = store->isProxyAssigned(kSite, kOtherKey);
                    // Anything other than the list without or with rivalC is wrong, as is losing
                    // site.example's assignment or matching kOtherKey.
                    if ((list != before && list != after) || !assigned || other) {
                        wrongAnswers.fetchAndAddRelaxed(1);
                        QMutexLocker lock(&firstWrongMutex);
                        // Only the first wrong answer is kept for the failure message; the counter
                        // records them all.
                        if (firstWrong.isEmpty())
                            firstWrong = QStringLiteral("%1 %2 %3").arg(list).arg(assigned).arg(other);
                    }
                }
                // Recorded on the worker's thread after its loop, so it names the connection that
                // worker's reads used.
                QMutexLocker lock(&connectionsMutex);
                connectionsSeen.append(ThreadReadConnection::currentThreadConnectionName());
                finishedWorkers.fetchAndAddRelaxed(1);
            });
        }

        // The GUI thread keeps writing until every worker is done: the
        // competitor list, proxies and their assignments, result rows, and
        // the VACUUM that every removal of result rows ends with.
        QSqlDatabase gui = m_store->database();
        QSqlQuery statement(gui);
        // Each round makes six writes and one VACUUM; rounds continue until the last worker has
        // counted itself finished.
        while (finishedWorkers.loadRelaxed() < workers) {
            QVERIFY(m_store->appendCompetitorForProfile(QStringLiteral("rivalC"), kSite));
            QVERIFY(m_store->appendProxy(QStringLiteral("fr1.test"), 80, QStringLiteral("France"),
                                         QStringLiteral("HTTP"), QStringLiteral("Unknown"), QString(), QString(),
                                         QStringLiteral("GET")));
            QVERIFY(m_store->updateProxyAreaAssigned(kSite + QLatin1Char('#') + kOtherKey + QStringLiteral("x"),
                                                     QStringLiteral("France")));
            QVERIFY(statement.exec(QStringLiteral("DELETE FROM engines WHERE keyword_id LIKE 'keyword 1%'")));
            QVERIFY(m_store->removeCompetitorForProfile(QStringLiteral("rivalC"), kSite));
            QVERIFY(m_store->removeProxy(QStringLiteral("fr1.test"), 80));
            QVERIFY2(statement.exec(QStringLiteral("VACUUM")), qPrintable(statement.lastError().text()));
            writes += 6;
            ++vacuums;
            guiRounds.fetchAndAddRelaxed(1);
            // The GUI thread handles events between its writes; without this
            // pause the readers' busy waits would only end with the run.
            QThread::msleep(5);
        }
        // Releases the statement's last result on the GUI connection before waiting for the
        // workers.
        statement.finish();
        pool.waitForDone();
    }
    // The pool's threads have ended, and with them their connections.

    QCOMPARE(wrongAnswers.loadRelaxed(), 0);
    QVERIFY2(firstWrong.isEmpty(), qPrintable(firstWrong));
    // Workers only stop after 5 rounds, so at least 5 VACUUMs ran.
    QVERIFY2(vacuums >= 5, qPrintable(QString::number(vacuums)));
    QVERIFY(reads.loadRelaxed() >= workers * readsPerWorker);
    QVERIFY(writes > 0);
    connectionsSeen.removeDuplicates();
    // Every worker had a connection, and there are no more distinct names than threads.
    QVERIFY(!connectionsSeen.contains(QString()));
    QVERIFY(connectionsSeen.size() <= workers);
    QVERIFY2(threadConnections().isEmpty(), qPrintable(threadConnections().join(QLatin1Char(' '))));
}

QTEST_GUILESS_MAIN(TestStoreThreadReads)
#include "tst_storethreadreads.moc"
