/*
 * Serializes the record with QDataStream, fixed at the Qt_6_0 format for both directions: a magic
 * text, a format number, the state, the parts of the file identity, the log generation, the copied
 * frames, the nonce, the page count before, then a count of page entries followed by the entries
 * themselves. read() refuses anything that does not match this layout exactly, and write()
 * replaces the file through QSaveFile.
 */
#include "core/store/LogRecord.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr char kMagic[] = "QUORVANE-LOG-RECORD";
constexpr quint32 kFormat = 1;
// A record lists at most every page of a large data file.
constexpr qint64 kLargestRecordBytes = 256LL * 1024 * 1024;
// A quint32 page and a quint64 digest take 4 + 8 bytes. This sets a floor on the file size for a
// given count: 1000 entries need at least 12000 bytes, so a larger claimed count is refused before
// anything is reserved.
constexpr int kPageEntryBytes = 12;

QString canonical(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty when the file does not exist yet, and the path is then used as
    // given.
    return target.isEmpty() ? path : target;
}

bool isKnownState(quint8 state)
{
    // The range test relies on the states being numbered 1 to 4 without gaps, so a 0 or a 5 is
    // refused.
    return state >= quint8(LogRecord::State::NewLog) && state <= quint8(LogRecord::State::NoLog);
}

} // namespace

QString LogRecord::pathFor(const QString& dataFilePath)
{
    return canonical(dataFilePath) + QStringLiteral("-logrecord");
}

std::optional<LogRecord> LogRecord::read(const QString& dataFilePath)
{
    QFile file(pathFor(dataFilePath));
    // The size cap bounds what the magic text and the page list can ask to be read or reserved.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestRecordBytes)
        return std::nullopt;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    QByteArray magic;
    quint32 format = 0;
    quint8 state = 0;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0;
    LogRecord record;
    qint32 copiedFrames = 0;
    quint32 pageCount = 0;
    in >> magic >> format >> state >> device >> inode >> size >> modified >> record.generation.checkpoint >>
        record.generation.salt1 >> record.generation.salt2 >> copiedFrames >> record.nonce >> record.pageCountBefore >>
        pageCount;
    // A stream that runs out of input only sets its status, so one status test after the whole
    // header catches a record that was cut short.
    if (in.status() != QDataStream::Ok || magic != QByteArray(kMagic) || format != kFormat || !isKnownState(state) ||
        copiedFrames < 0 || qint64(pageCount) * kPageEntryBytes > file.size())
        return std::nullopt;
    record.state = State(state);
    record.file = FileIdentity::fromParts(device, inode, size, modified);
    record.copiedFrames = copiedFrames;
    record.pagesBefore.reserve(qsizetype(pageCount));
    for (quint32 i = 0; i < pageCount; ++i) {
        PageBefore page;
        in >> page.page >> page.digest;
        record.pagesBefore.append(page);
    }
    // Bytes left over after the last entry also mean a record this code did not write.
    if (in.status() != QDataStream::Ok || !file.atEnd())
        return std::nullopt;
    return record;
}

bool LogRecord::write(const QString& dataFilePath) const
{
    QSaveFile file(pathFor(dataFilePath));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    // These fields must go out in exactly the order read() takes them in.
    out << QByteArray(kMagic) << kFormat << quint8(state) << quint64(this->file.device());
    out << quint64(this->file.inode()) << qint64(this->file.size()) << qint64(this->file.modifiedNs())
        << generation.checkpoint << generation.salt1 << generation.salt2 << qint32(copiedFrames) << nonce
        << pageCountBefore << quint32(pagesBefore.size());
    for (const PageBefore& page : pagesBefore)
        out << page.page << page.digest;
    // cancelWriting leaves the previous record in place, untouched.
    if (out.status() != QDataStream::Ok) {
        file.cancelWriting();
        return false;
    }
    // The new record is synced to the disk before it is renamed into place:
    // after a power cut the old record or the new one is there, whole.
    return file.commit();
}

void LogRecord::remove(const QString& dataFilePath)
{
    // A failed remove is ignored, since a missing record already reads as none.
    QFile::remove(pathFor(dataFilePath));
}
