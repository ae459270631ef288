/*
 * A worker thread sleeps on a condition until request() is called, then runs one passive WAL
 * checkpoint on a QSQLITE connection that it opens inside run(), so the connection belongs to the
 * worker thread. One mutex guards three flags: m_requested gathers requests, m_running marks a
 * checkpoint under way for waitUntilIdle, and m_stopping ends the loop. stop() must come before
 * the object goes, and the destructor calls it.
 */
#include "core/store/LogCheckpointer.h"

#include "core/store/DataFileDamage.h"

#include <QAtomicInteger>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

Q_DECLARE_LOGGING_CATEGORY(lcStore)

namespace {

// Connection names stay unique for the whole run.
QAtomicInteger<quint64> s_connectionCounter;

} // namespace

LogCheckpointer::LogCheckpointer(const QString& dataFilePath, QObject* parent)
    : QThread(parent), m_dataFilePath(dataFilePath)
{
    setObjectName(QStringLiteral("quorvane-log-checkpoint"));
}

LogCheckpointer::~LogCheckpointer()
{
    stop();
}

void LogCheckpointer::request()
{
    QMutexLocker lock(&m_mutex);
    m_requested = true;
    m_wake.wakeOne();
}

void LogCheckpointer::stop()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_wake.wakeOne();
    }
    // The wait happens outside the lock, since run() needs the mutex to see m_stopping and leave
    // its loop.
    wait();
}

void LogCheckpointer::waitUntilIdle()
{
    QMutexLocker lock(&m_mutex);
    while (m_running)
        m_idle.wait(&m_mutex);
}

bool LogCheckpointer::waitForRequest()
{
    QMutexLocker lock(&m_mutex);
    while (!m_requested && !m_stopping)
        m_wake.wait(&m_mutex);
    // Clearing the flag here folds every request made during the coming checkpoint into one later
    // run.
    m_requested = false;
    // Setting m_running under the same lock as the wake-up leaves no gap in which waitUntilIdle
    // could return while a checkpoint is about to start.
    m_running = !m_stopping;
    return m_running;
}

void LogCheckpointer::markIdle()
{
    QMutexLocker lock(&m_mutex);
    m_running = false;
    m_idle.wakeAll();
}

void LogCheckpointer::run()
{
    // Each thread gets its own connection name; addDatabase with a name already in use would
    // replace that connection.
    const QString name =
        QStringLiteral("quorvane-log-checkpoint-") + QString::number(s_connectionCounter.fetchAndAddRelaxed(1) + 1);
    {
        // The inner scope destroys db before removeDatabase, which Qt requires so that no handle
        // to the connection is left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_dataFilePath);
        if (!db.open())
            qCWarning(lcStore) << "the log checkpoints cannot open the data file" << db.lastError().text();
        // When the open fails the loop never runs and the thread ends, so later requests are never
        // served and waitUntilIdle returns at once.
        while (db.isOpen() && waitForRequest()) {
            // A damaged file takes nothing more, not even what the log holds.
            if (!DataFileDamage::isKnown()) {
                QSqlQuery query(db);
                // Passive: copies what it can without waiting for a reader
                // or a writer, and never holds one up.
                if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")))
                    qCWarning(lcStore) << "a log checkpoint failed" << query.lastError().text();
                query.finish();
            }
            // markIdle runs even when a damaged file skipped the checkpoint, so waiters are
            // released either way.
            markIdle();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
