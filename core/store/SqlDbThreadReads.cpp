// Reads that the checking service makes on its worker threads.
#include "core/store/SqlDb.h"

#include "core/store/StoreRead.h"
#include "core/store/ThreadReadConnection.h"

#include <QThread>

bool SqlDb::isOnStoreThread() const
{
    return QThread::currentThread() == thread();
}

QSqlDatabase SqlDb::readConnectionForCurrentThread() const
{
    // On the GUI thread the store's own connection also sees what its open
    // transaction has written; a worker must never touch that connection.
    if (isOnStoreThread())
        return m_database;
    return ThreadReadConnection::forCurrentThread(m_dataFilePath);
}

StoreRead SqlDb::readRowsOnThisThread(const QString& sql, std::initializer_list<QVariant> values) const
{
    return StoreRead(readConnectionForCurrentThread(), sql, values);
}
