#include "core/store/NativeStatement.h"

#include <sqlite3.h>

NativeStatement::~NativeStatement()
{
    finalize();
}

bool NativeStatement::prepare(sqlite3* connection, const char* sql)
{
    if (m_statement)
        return true;
    if (!connection) {
        m_lastError = QStringLiteral("no connection");
        m_lastErrorCode = SQLITE_MISUSE;
        return false;
    }
    m_connection = connection;
    const int prepared = sqlite3_prepare_v3(connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
    if (prepared != SQLITE_OK) {
        m_lastError = QString::fromUtf8(sqlite3_errmsg(connection));
        m_lastErrorCode = prepared;
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return false;
    }
    return true;
}

bool NativeStatement::isPrepared() const
{
    return m_statement != nullptr;
}

void NativeStatement::bind(int position, const QString& text)
{
    // The text lives until run() returns, so SQLite need not copy it.
    if (text.isNull())
        sqlite3_bind_null(m_statement, position);
    else
        sqlite3_bind_text16(m_statement, position, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_STATIC);
}

void NativeStatement::bind(int position, int number)
{
    sqlite3_bind_int(m_statement, position, number);
}

bool NativeStatement::run()
{
    int result = sqlite3_step(m_statement);
    while (result == SQLITE_ROW)
        result = sqlite3_step(m_statement);
    const bool ok = result == SQLITE_DONE;
    m_changes = ok ? sqlite3_changes(m_connection) : 0;
    if (!ok) {
        m_lastError = QString::fromUtf8(sqlite3_errmsg(m_connection));
        m_lastErrorCode = result;
    }
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    return ok;
}

int NativeStatement::changes() const
{
    return m_changes;
}

QString NativeStatement::lastError() const
{
    return m_lastError;
}

int NativeStatement::lastErrorCode() const
{
    return m_lastErrorCode;
}

void NativeStatement::finalize()
{
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    m_connection = nullptr;
}
