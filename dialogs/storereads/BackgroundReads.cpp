#include "dialogs/storereads/BackgroundReads.h"

#include "core/store/SqlDb.h"
#include "core/store/ThreadReadConnection.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace {

// The one thread of the reads and what it keeps. The pool and the counter
// are used from the GUI thread; everything else only by the reads, which all
// run on the pool's single thread, one after another.
class ReadsThread
{
public:
    static ReadsThread& instance()
    {
        static ReadsThread reads;
        return reads;
    }

    // Null once the program is ending: what is posted then is dropped.
    QThreadPool* pool()
    {
        if (m_shutDown)
            return nullptr;
        if (!m_pool) {
            m_pool = new QThreadPool;
            m_pool->setMaxThreadCount(1);
            // The thread never ends while the program runs: its connection
            // stays open for the next read.
            m_pool->setExpiryTimeout(-1);
            static bool shutdownRegistered = false;
            if (!shutdownRegistered) {
                qAddPostRoutine([] { ReadsThread::instance().shutdown(); });
                shutdownRegistered = true;
            }
        }
        return m_pool;
    }

    // At the end of the program: reads not started are dropped, and the
    // thread ends while Qt's database registry still exists, so its
    // connection goes cleanly.
    void shutdown()
    {
        m_shutDown = true;
        if (!m_pool)
            return;
        m_pool->clear();
        m_pool->waitForDone();
        delete m_pool;
        m_pool = nullptr;
        outstanding.storeRelaxed(0);
    }

    // Before every read: the connection follows the store's data file (tests
    // and a new data file change it).
    void useDataFile(const QString& path)
    {
        m_currentPath = path;
        ThreadReadConnection::forCurrentThread(path);
    }

    QSqlDatabase connection() const { return ThreadReadConnection::forCurrentThread(m_currentPath); }

    // Reads posted and not yet handed back (or dropped).
    QAtomicInt outstanding;

private:
    QThreadPool* m_pool = nullptr;
    bool m_shutDown = false;
    QString m_currentPath;
};

} // namespace

void BackgroundReads::start(QObject* receiver, Work work)
{
    Q_ASSERT(QCoreApplication::instance());
    ReadsThread& reads = ReadsThread::instance();
    const QPointer<QObject> guard(receiver);
    QThreadPool* pool = reads.pool();
    if (!pool)
        return;
    const QString path = SqlDb::instance()->dataFilePath();
    reads.outstanding.ref();
    pool->start([guard, path, work = std::move(work)]() mutable {
        ReadsThread& thread = ReadsThread::instance();
        // A window closed before its read started: nothing to read for.
        if (guard.isNull()) {
            thread.outstanding.deref();
            return;
        }
        thread.useDataFile(path);
        Delivery delivery = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, delivery = std::move(delivery)] {
                if (guard)
                    delivery();
                ReadsThread::instance().outstanding.deref();
            },
            Qt::QueuedConnection);
    });
}

void BackgroundReads::postDetached(std::function<void()> work)
{
    ReadsThread& reads = ReadsThread::instance();
    QThreadPool* pool = reads.pool();
    if (!pool)
        return;
    reads.outstanding.ref();
    pool->start([work = std::move(work)] {
        work();
        ReadsThread::instance().outstanding.deref();
    });
}

bool BackgroundReads::isIdle()
{
    return ReadsThread::instance().outstanding.loadAcquire() == 0;
}

QSqlDatabase BackgroundReads::connection()
{
    return ReadsThread::instance().connection();
}
