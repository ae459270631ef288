#include "core/store/WriteAheadLog.h"

#include <QtEndian>

namespace {

constexpr int kHeaderBytes = 32;
constexpr int kFrameHeaderBytes = 24;
constexpr quint32 kMagicLittleEndianSums = 0x377f0682;
constexpr quint32 kMagicBigEndianSums = 0x377f0683;
constexpr quint32 kFormatVersion = 3007000;

quint32 bigEndian32(const char* bytes)
{
    return qFromBigEndian<quint32>(bytes);
}

// SQLite's running checksum over bytes (a multiple of 8), words read in the
// byte order the log's magic number names.
void addToChecksum(const char* bytes, qsizetype size, bool bigEndianWords, quint32 sum[2])
{
    for (qsizetype i = 0; i + 8 <= size; i += 8) {
        const quint32 first =
            bigEndianWords ? qFromBigEndian<quint32>(bytes + i) : qFromLittleEndian<quint32>(bytes + i);
        const quint32 second =
            bigEndianWords ? qFromBigEndian<quint32>(bytes + i + 4) : qFromLittleEndian<quint32>(bytes + i + 4);
        sum[0] += first + sum[1];
        sum[1] += second + sum[0];
    }
}

} // namespace

WriteAheadLog::WriteAheadLog(const QString& path) : m_file(path)
{
    if (m_file.open(QIODevice::ReadOnly))
        readFrames();
}

void WriteAheadLog::readFrames()
{
    const QByteArray header = m_file.read(kHeaderBytes);
    if (header.size() < kHeaderBytes)
        return;
    const quint32 magic = bigEndian32(header.constData());
    const quint32 pageSize = bigEndian32(header.constData() + 8);
    if ((magic != kMagicLittleEndianSums && magic != kMagicBigEndianSums) ||
        bigEndian32(header.constData() + 4) != kFormatVersion || pageSize < 512 || pageSize > 65536 ||
        (pageSize & (pageSize - 1)) != 0)
        return;
    const bool bigEndianWords = magic == kMagicBigEndianSums;
    quint32 sum[2] = {0, 0};
    addToChecksum(header.constData(), 24, bigEndianWords, sum);
    if (sum[0] != bigEndian32(header.constData() + 24) || sum[1] != bigEndian32(header.constData() + 28))
        return;
    const QByteArray salts = header.mid(16, 8);

    QHash<quint32, qint64> uncommitted;
    qint64 offset = kHeaderBytes;
    QByteArray frame;
    while (true) {
        frame = m_file.read(kFrameHeaderBytes + pageSize);
        if (frame.size() < qsizetype(kFrameHeaderBytes + pageSize))
            break;
        const quint32 pageNumber = bigEndian32(frame.constData());
        if (pageNumber == 0 || frame.mid(8, 8) != salts)
            break;
        addToChecksum(frame.constData(), 8, bigEndianWords, sum);
        addToChecksum(frame.constData() + kFrameHeaderBytes, pageSize, bigEndianWords, sum);
        if (sum[0] != bigEndian32(frame.constData() + 16) || sum[1] != bigEndian32(frame.constData() + 20))
            break;
        uncommitted.insert(pageNumber, offset + kFrameHeaderBytes);
        // A frame that ends a transaction carries the database's new size.
        const quint32 pageCount = bigEndian32(frame.constData() + 4);
        if (pageCount != 0) {
            m_frameOffsets.insert(uncommitted);
            uncommitted.clear();
            m_pageCount = pageCount;
        }
        offset += kFrameHeaderBytes + pageSize;
    }
    // Pages past the end of the database are never read again.
    for (auto it = m_frameOffsets.begin(); it != m_frameOffsets.end();) {
        if (it.key() > m_pageCount)
            it = m_frameOffsets.erase(it);
        else
            ++it;
    }
    m_pageSize = int(pageSize);
}

QByteArray WriteAheadLog::page(quint32 page)
{
    const auto it = m_frameOffsets.constFind(page);
    if (it == m_frameOffsets.constEnd() || !m_file.seek(it.value()))
        return QByteArray();
    return m_file.read(m_pageSize);
}
