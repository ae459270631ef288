#include "core/store/LogCheckpointer.h"

#include "core/store/DataFileDamage.h"
#include "core/store/LogRecordKeeper.h"
#include "core/store/SqliteHandle.h"

#include <QAtomicInteger>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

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
    m_requested = false;
    m_running = !m_stopping;
    return m_running;
}

void LogCheckpointer::markIdle()
{
    QMutexLocker lock(&m_mutex);
    m_running = false;
    m_idle.wakeAll();
}

void LogCheckpointer::checkpointWhilePinned(const QSqlDatabase& db, const QSqlDatabase& pin)
{
    // A damaged file takes nothing more, not even what the log holds.
    if (DataFileDamage::isKnown())
        return;
    // The record of the copy is written after it. Until then the writer
    // must not start the log over, which SQLite does at a commit once the
    // whole log is in the file: a read held open from before the copy keeps
    // it from doing so (and the copy from going past what that read sees).
    QSqlQuery read(pin);
    const bool pinned = read.exec(QStringLiteral("BEGIN")) &&
                        read.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && read.next();
    read.finish();
    if (pinned) {
        // Passive: copies what it can without waiting for a reader or a
        // writer, and never holds one up.
        const LogRecordKeeper::CheckpointResult result =
            LogRecordKeeper::checkpoint(SqliteHandle::of(db), m_dataFilePath, SQLITE_CHECKPOINT_PASSIVE);
        if (result.code != SQLITE_OK)
            qCWarning(lcStore) << "a log checkpoint failed" << sqlite3_errstr(result.code);
    } else {
        qCInfo(lcStore) << "the log checkpoint waits: the data file cannot be read" << read.lastError().text();
    }
    read.exec(QStringLiteral("COMMIT"));
}

void LogCheckpointer::run()
{
    const QString name =
        QStringLiteral("quorvane-log-checkpoint-") + QString::number(s_connectionCounter.fetchAndAddRelaxed(1) + 1);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_dataFilePath);
        QSqlDatabase pin = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name + QStringLiteral("-pin"));
        pin.setDatabaseName(m_dataFilePath);
        if (!db.open() || !pin.open())
            qCWarning(lcStore) << "the log checkpoints cannot open the data file" << db.lastError().text();
        while (db.isOpen() && pin.isOpen() && waitForRequest()) {
            checkpointWhilePinned(db, pin);
            markIdle();
        }
        db.close();
        pin.close();
    }
    QSqlDatabase::removeDatabase(name);
    QSqlDatabase::removeDatabase(name + QStringLiteral("-pin"));
}
