/*
 * Reads the two header marks straight from first-page bytes, and stamps a write transaction
 * through SQLite. stamp and stampOn read the current user version, then stampAfter moves it into
 * the application id and writes a new random mark as the user version. stampOn keeps its read
 * prepared, so finalize must run before the connection closes.
 */
#include "core/store/DataFileMark.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <sqlite3.h>

namespace {

// Where SQLite keeps the two fields in the database header.
constexpr int kUserVersionOffset = 60;
constexpr int kApplicationIdOffset = 68;
constexpr int kHeaderBytes = 100;

qint32 currentMark(sqlite3* connection, bool* read)
{
    sqlite3_stmt* statement = nullptr;
    qint32 mark = 0;
    *read = sqlite3_prepare_v2(connection, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW;
    if (*read)
        mark = qint32(sqlite3_column_int(statement, 0));
    sqlite3_finalize(statement);
    return mark;
}

qint32 newMark(qint32 previous)
{
    qint32 mark = 0;
    do {
        // Setting the top bit makes every mark negative, so isProgramMark holds: 0x12345678
        // becomes 0x92345678. Redrawing on a match means each commit changes the mark.
        mark = qint32(QRandomGenerator::global()->generate() | 0x80000000u);
    } while (mark == previous);
    return mark;
}

} // namespace

DataFileMark::Marks DataFileMark::of(const QByteArray& firstPage)
{
    if (firstPage.size() < kHeaderBytes)
        return {};
    return {qFromBigEndian<qint32>(firstPage.constData() + kApplicationIdOffset),
            qFromBigEndian<qint32>(firstPage.constData() + kUserVersionOffset)};
}

QByteArray DataFileMark::withoutMarks(QByteArray firstPage)
{
    if (firstPage.size() < kHeaderBytes)
        return firstPage;
    for (const int offset : {kUserVersionOffset, kApplicationIdOffset})
        firstPage.replace(offset, 4, QByteArray(4, '\0'));
    return firstPage;
}

bool DataFileMark::stamp(sqlite3* connection)
{
    if (!connection)
        return false;
    bool read = false;
    const qint32 previous = currentMark(connection, &read);
    return read && stampAfter(connection, previous);
}

bool DataFileMark::stampOn(sqlite3* connection)
{
    if (!m_readMark.prepare(connection, "PRAGMA user_version") || !m_readMark.next())
        return false;
    const qint32 previous = qint32(m_readMark.number(0));
    // The reset lets the prepared read run again on the next stamp.
    m_readMark.reset();
    return stampAfter(connection, previous);
}

void DataFileMark::finalize()
{
    m_readMark.finalize();
}

bool DataFileMark::stampAfter(sqlite3* connection, qint32 previous)
{
    const QByteArray statements = "PRAGMA application_id=" + QByteArray::number(previous) +
                                  ";PRAGMA user_version=" + QByteArray::number(newMark(previous));
    return sqlite3_exec(connection, statements.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}
