#include "core/store/NativeStatement.h"

#include "core/store/DataFileDamage.h"

#include <QByteArray>
#include <QVariant>

#include <sqlite3.h>

#include <limits>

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

void NativeStatement::bindUtf8(int position, QByteArrayView utf8)
{
    if (utf8.isNull())
        sqlite3_bind_null(m_statement, position);
    else
        sqlite3_bind_text(m_statement, position, utf8.data(), int(utf8.size()), SQLITE_STATIC);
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
        DataFileDamage::noteFailure(result);
    }
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    return ok;
}

bool NativeStatement::next()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    m_lastErrorCode = 0;
    if (result != SQLITE_DONE) {
        m_lastError = QString::fromUtf8(sqlite3_errmsg(m_connection));
        m_lastErrorCode = result;
        DataFileDamage::noteFailure(result);
    }
    reset();
    return false;
}

void NativeStatement::reset()
{
    // Resetting also ends the read the statement held open.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

QString NativeStatement::text(int column) const
{
    // Texts are kept as UTF-8 in the file; reading them as such spares
    // SQLite a conversion and an allocation per value.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    if (!bytes)
        return QString();
    const int size = sqlite3_column_bytes(m_statement, column);
    // '' stays an empty text, not a null one.
    return size > 0 ? QString::fromUtf8(bytes, size) : QStringLiteral("");
}

void NativeStatement::appendText(int column, QString& out) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_TEXT:
        break;
    case SQLITE_NULL:
        return;
    case SQLITE_INTEGER:
        out += QVariant(qint64(sqlite3_column_int64(m_statement, column))).toString();
        return;
    case SQLITE_FLOAT:
        out += QVariant(sqlite3_column_double(m_statement, column)).toString();
        return;
    default: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
        out += QVariant(QByteArray(bytes, sqlite3_column_bytes(m_statement, column))).toString();
        return;
    }
    }
    const QByteArrayView bytes = utf8(column);
    // Or-ed together, every byte of an ASCII text stays below 0x80: a plain
    // loop the compiler can widen, for texts of a few dozen bytes.
    unsigned char highBits = 0;
    for (const char byte : bytes)
        highBits |= static_cast<unsigned char>(byte);
    if (highBits < 0x80) {
        out.append(QLatin1StringView(bytes.data(), bytes.size()));
        return;
    }
    // SQLite's own conversion, as the database layer reads texts: the same
    // characters also where the bytes are no valid UTF-8.
    const auto* units = static_cast<const char16_t*>(sqlite3_column_text16(m_statement, column));
    out.append(QStringView(units, sqlite3_column_bytes16(m_statement, column) / qsizetype(sizeof(char16_t))));
}

bool NativeStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QByteArrayView NativeStatement::utf8(int column) const
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column)) : QByteArrayView();
}

int NativeStatement::number(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER: {
        const qint64 value = sqlite3_column_int64(m_statement, column);
        // Read for every row of a report: no variant where the number fits.
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            return int(value);
        return QVariant(value).toInt();
    }
    case SQLITE_NULL:
        return 0;
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column)).toInt();
    default:
        // A text (or bytes) in a number column converts as the text would.
        return QVariant(text(column)).toInt();
    }
}

qint64 NativeStatement::rowId(int column) const
{
    return sqlite3_column_int64(m_statement, column);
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
