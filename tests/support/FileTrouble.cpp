/*
 * Holds one of two blocks on writes for as long as the object lives, or until end(). Given a disk,
 * it fills that disk. Otherwise it opens its own SQLite connection and runs the lock statement
 * there, keeping the query alive so the transaction stays open. m_on records whether the block
 * took hold, and end() releases only what was taken.
 */
#include "tests/support/FileTrouble.h"

#include "tests/support/SmallDisk.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// A process-wide counter gives each object its own connection name, even when several exist at
// once.
QAtomicInteger<int> s_connections;

} // namespace

FileTrouble::FileTrouble(const QString& path, SmallDisk* disk, const QString& lockStatement) : m_disk(disk)
{
    if (m_disk) {
        m_on = m_disk->fill();
        return;
    }
    m_connectionName = QStringLiteral("file-trouble-%1").arg(s_connections.fetchAndAddRelaxed(1));
    QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    holder.setDatabaseName(path);
    // A program writing to the file holds the lock for a moment at a time.
    holder.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!holder.open())
        return;
    m_lock = std::make_unique<QSqlQuery>(holder);
    m_on = m_lock->exec(lockStatement);
}

FileTrouble::~FileTrouble()
{
    end();
}

void FileTrouble::end()
{
    if (m_disk) {
        if (m_on)
            m_disk->free();
    } else if (m_lock) {
        if (m_on)
            m_lock->exec(QStringLiteral("COMMIT"));
        m_lock.reset();
        // The query is released and the connection closed before removeDatabase, so no query still
        // uses the connection when it is removed.
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    // After this, a second end(), such as the destructor's following an explicit call, frees or
    // commits nothing more.
    m_on = false;
}
