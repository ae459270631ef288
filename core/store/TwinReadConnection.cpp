#include "core/store/TwinReadConnection.h"

#include "core/store/DataFileConnection.h"
#include "core/store/ThreadReadConnection.h"

#include <QFile>

#include <sqlite3.h>

namespace {

// The connection's count of commits it has seen; -1 when it cannot be read.
// Outside a transaction the pragma reads the file as it is now, inside one
// as the transaction sees it (and fixes that view).
qint64 dataVersion(sqlite3* connection)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, "PRAGMA data_version", -1, &statement, nullptr) != SQLITE_OK)
        return -1;
    const qint64 version = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return version;
}

} // namespace

TwinReadConnection::TwinReadConnection(const QString& dataFilePath)
{
    // Used by one thread at a time: SQLite's own locking would only cost.
    if (sqlite3_open_v2(QFile::encodeName(dataFilePath).constData(), &m_connection,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(m_connection);
        m_connection = nullptr;
        return;
    }
    sqlite3_busy_timeout(m_connection, ThreadReadConnection::busyTimeoutMs);
    DataFileConnection::setUp(m_connection);
}

TwinReadConnection::~TwinReadConnection()
{
    if (m_reading)
        sqlite3_exec(m_connection, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(m_connection);
}

bool TwinReadConnection::markBeforeOther()
{
    m_versionBefore = m_connection ? dataVersion(m_connection) : -1;
    return m_versionBefore >= 0;
}

bool TwinReadConnection::beginSameAsOther()
{
    if (m_versionBefore < 0 || sqlite3_exec(m_connection, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    m_reading = true;
    return dataVersion(m_connection) == m_versionBefore;
}

bool TwinReadConnection::beginRead(sqlite3* connection)
{
    return sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK && dataVersion(connection) >= 0;
}
