#include "core/store/CheckpointResult.h"

#include <sqlite3.h>

CheckpointResult CheckpointResult::run(sqlite3* connection, int mode)
{
    CheckpointResult result;
    result.m_code = sqlite3_wal_checkpoint_v2(connection, nullptr, mode, &result.m_logFrames, &result.m_copiedFrames);
    return result;
}

bool CheckpointResult::isComplete() const
{
    return m_code == SQLITE_OK && m_logFrames == m_copiedFrames;
}

QString CheckpointResult::cause(const QString& filePath) const
{
    if (isComplete())
        return QString();
    if (m_code < 0)
        return QStringLiteral("no checkpoint ran: the data file is damaged");
    // SQLite reports some writes that ran out of room as input and output
    // errors.
    if (problem(filePath) == StoreProblem::DiskFull)
        return QStringLiteral("the disk is full");
    switch (m_code & 0xff) {
    case SQLITE_OK:
    case SQLITE_BUSY:
        // SQLite counts no frames where it could not even begin: another
        // connection's checkpoint or write holds the lock it needs first.
        if (m_logFrames < 0 || m_copiedFrames < 0)
            return QStringLiteral("another program's checkpoint or write holds the log's lock");
        if (m_copiedFrames < m_logFrames)
            return QStringLiteral("a reader holds %1 of the log's %2 pages back")
                .arg(m_logFrames - m_copiedFrames)
                .arg(m_logFrames);
        return QStringLiteral("a reader or another program's write keeps the log from being emptied");
    default:
        break;
    }
    return QString::fromUtf8(sqlite3_errstr(m_code));
}

StoreProblem::Kind CheckpointResult::problem(const QString& filePath) const
{
    if (isComplete())
        return StoreProblem::None;
    // A checkpoint that merely could not wait is a file in use.
    if (m_code == SQLITE_OK)
        return StoreProblem::FileInUse;
    return StoreProblem::fromSqliteCode(m_code, filePath);
}
