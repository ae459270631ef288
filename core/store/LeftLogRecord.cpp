/*
 * Writes and checks a one-line note beside the log. lineNow builds the line from the log's current
 * header and size, write stores it, and namesTheLog compares the stored note with it byte for
 * byte.
 */
#include "core/store/LeftLogRecord.h"

#include "platform/PlatformPaths.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray kKind = QByteArrayLiteral("QUORVANE-LOG-LEFT-AT-END\t1\t");
// SQLite's log header: its salts and checksums change whenever the log
// starts over.
constexpr int kLogHeaderBytes = 32;
// A note is one short line; anything longer is not one.
constexpr qint64 kMaxNoteBytes = 256;

} // namespace

LeftLogRecord::LeftLogRecord(const QString& logPath)
    : m_logPath(logPath), m_path(logPath + QStringLiteral("-left-at-end"))
{}

QByteArray LeftLogRecord::lineNow() const
{
    QFile log(m_logPath);
    if (!log.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray header = log.read(kLogHeaderBytes);
    if (header.size() < kLogHeaderBytes)
        return QByteArray();
    // The line holds the 32 header bytes in hex, a tab and the log's size (ending in 8272 for an
    // 8272-byte log), so a restarted or grown log gives a different line.
    return kKind + header.toHex() + '\t' + QByteArray::number(log.size()) + '\n';
}

bool LeftLogRecord::write() const
{
    const QByteArray line = lineNow();
    if (line.isEmpty() || !PlatformPaths::createPrivateFile(m_path))
        return false;
    QFile note(m_path);
    return note.open(QIODevice::WriteOnly | QIODevice::Truncate) && note.write(line) == line.size() && note.flush();
}

bool LeftLogRecord::namesTheLog() const
{
    QFile note(m_path);
    // A note over 256 bytes is refused before it is read.
    if (!note.open(QIODevice::ReadOnly) || note.size() > kMaxNoteBytes)
        return false;
    const QByteArray line = lineNow();
    return !line.isEmpty() && note.read(kMaxNoteBytes) == line;
}

void LeftLogRecord::remove() const
{
    if (QFileInfo::exists(m_path))
        QFile::remove(m_path);
}
