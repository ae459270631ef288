/*
 * Begins a read transaction through TwinReadConnection only while the connection is in autocommit
 * mode. The destructor commits only the transaction this object began.
 */
#include "core/store/ReadTransaction.h"

#include "core/store/TwinReadConnection.h"

#include <sqlite3.h>

ReadTransaction::ReadTransaction(sqlite3* connection) : m_connection(connection)
{
    if (!connection) {
        m_errorCode = SQLITE_MISUSE;
        return;
    }
    // The connection is already inside a transaction, so nothing is begun, m_began stays false and
    // isActive() is true.
    if (!sqlite3_get_autocommit(connection))
        return;
    if (TwinReadConnection::beginRead(connection)) {
        m_began = true;
        return;
    }
    m_errorCode = sqlite3_extended_errcode(connection);
    // A failed beginning must never read as active, so an OK code is replaced with SQLITE_ERROR.
    if (m_errorCode == SQLITE_OK)
        m_errorCode = SQLITE_ERROR;
    // A transaction begun whose first read failed is ended here.
    if (!sqlite3_get_autocommit(connection))
        sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
}

ReadTransaction::~ReadTransaction()
{
    if (m_began)
        sqlite3_exec(m_connection, "COMMIT", nullptr, nullptr, nullptr);
}
