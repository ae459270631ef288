#include "core/store/ThreadReadConnection.h"

#include "core/store/DataFileConnection.h"
#include "core/store/SqliteHandle.h"

#include <QAtomicInteger>
#include <QLoggingCategory>
#include <QSqlError>
#include <QThreadStorage>

Q_DECLARE_LOGGING_CATEGORY(lcStore)

namespace {

// Thread ids are reused once a thread has ended, so a counter keeps every
// connection name unique for the whole run.
QAtomicInteger<quint64> s_connectionCounter;

// Owns one thread's connection. It keeps only the name, never a handle, so
// that removing the connection finds no copy still in use.
class ConnectionHolder
{
public:
    ConnectionHolder()
        : m_name(ThreadReadConnection::namePrefix() + QString::number(s_connectionCounter.fetchAndAddRelaxed(1) + 1))
    {}

    // Runs on the owning thread when it ends (thread-local storage clean-up).
    ~ConnectionHolder() { close(); }

    ConnectionHolder(const ConnectionHolder&) = delete;
    ConnectionHolder& operator=(const ConnectionHolder&) = delete;

    QSqlDatabase open(const QString& path)
    {
        if (m_isAdded && m_path == path) {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen() || db.open())
                return db;
        }
        close();
        m_path = path;
        m_isAdded = true;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(ThreadReadConnection::busyTimeoutMs));
        if (!db.open())
            qCWarning(lcStore) << "a worker thread cannot open the data file" << db.lastError().text();
        else
            DataFileConnection::setUp(SqliteHandle::of(db));
        return db;
    }

    QString name() const { return m_isAdded ? m_name : QString(); }

private:
    void close()
    {
        if (!m_isAdded)
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
        m_isAdded = false;
    }

    QString m_name;
    QString m_path;
    bool m_isAdded = false;
};

QThreadStorage<ConnectionHolder*>& holders()
{
    // Never destroyed: pool threads may still end after static destruction
    // has begun, and their clean-up must find the storage alive.
    static auto* storage = new QThreadStorage<ConnectionHolder*>;
    return *storage;
}

} // namespace

QSqlDatabase ThreadReadConnection::forCurrentThread(const QString& path)
{
    QThreadStorage<ConnectionHolder*>& storage = holders();
    if (!storage.hasLocalData())
        storage.setLocalData(new ConnectionHolder);
    return storage.localData()->open(path);
}

QString ThreadReadConnection::currentThreadConnectionName()
{
    QThreadStorage<ConnectionHolder*>& storage = holders();
    return storage.hasLocalData() ? storage.localData()->name() : QString();
}

QString ThreadReadConnection::namePrefix()
{
    return QStringLiteral("quorvane-thread-read-");
}
