/*
 * Parses a SQLite write-ahead log the way recovery does: the header must carry a known magic
 * number, the format version, a power-of-two page size and its own checksum; then frames are read
 * while their salts match the header's and the running checksum, carried on from the header's
 * sums, agrees. Only frames up to the last one that commits a transaction count, and from them it
 * keeps the frame count, the file offsets of page-1 images, and the first transaction's pages and
 * database size. firstPageImages() later seeks back into the still-open file to read those images.
 */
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
    // Any tail shorter than 8 bytes is skipped; callers pass the 24-byte header prefix, the 8-byte
    // frame prefix and whole pages.
    for (qsizetype i = 0; i + 8 <= size; i += 8) {
        const quint32 first =
            bigEndianWords ? qFromBigEndian<quint32>(bytes + i) : qFromLittleEndian<quint32>(bytes + i);
        const quint32 second =
            bigEndianWords ? qFromBigEndian<quint32>(bytes + i + 4) : qFromLittleEndian<quint32>(bytes + i + 4);
        // Each word folds in the other running sum, so word order matters; quint32 addition wraps
        // modulo 2^32.
        sum[0] += first + sum[1];
        sum[1] += second + sum[0];
    }
}

// The page size of a valid log header; 0 when the header is not valid.
quint32 validHeaderPageSize(const QByteArray& header)
{
    if (header.size() < kHeaderBytes)
        return 0;
    const quint32 magic = bigEndian32(header.constData());
    const quint32 pageSize = bigEndian32(header.constData() + 8);
    // pageSize & (pageSize - 1) is zero only for powers of two: 4096 & 4095 is 0, but 4000 & 3999
    // is not.
    if ((magic != kMagicLittleEndianSums && magic != kMagicBigEndianSums) ||
        bigEndian32(header.constData() + 4) != kFormatVersion || pageSize < 512 || pageSize > 65536 ||
        (pageSize & (pageSize - 1)) != 0)
        return 0;
    quint32 sum[2] = {0, 0};
    addToChecksum(header.constData(), 24, magic == kMagicBigEndianSums, sum);
    if (sum[0] != bigEndian32(header.constData() + 24) || sum[1] != bigEndian32(header.constData() + 28))
        return 0;
    return pageSize;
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
    const quint32 pageSize = validHeaderPageSize(header);
    if (pageSize == 0)
        return;
    const bool bigEndianWords = bigEndian32(header.constData()) == kMagicBigEndianSums;
    quint32 sum[2] = {bigEndian32(header.constData() + 24), bigEndian32(header.constData() + 28)};
    const QByteArray salts = header.mid(16, 8);
    int frames = 0;
    QList<qint64> firstPageOffsets;
    QList<quint32> pages;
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
        ++frames;
        if (pageNumber == 1)
            firstPageOffsets.append(offset + kFrameHeaderBytes);
        // Page numbers are gathered only until the first commit frame sets m_frameCount.
        if (m_frameCount == 0)
            pages.append(pageNumber);
        // A frame that ends a transaction carries the database's new size.
        const quint32 databasePages = bigEndian32(frame.constData() + 4);
        if (databasePages != 0) {
            if (m_frameCount == 0) {
                m_firstTransactionPages = pages;
                m_firstTransactionDatabasePages = databasePages;
            }
            // Frames after the last commit frame never raise m_frameCount, so a torn final
            // transaction is left out: with commits at frames 3 and 5 of 6 frames, the count is 5.
            m_frameCount = frames;
            m_firstPageOffsets.append(firstPageOffsets);
            firstPageOffsets.clear();
        }
        offset += kFrameHeaderBytes + pageSize;
    }
    m_pageSize = int(pageSize);
}

QList<QByteArray> WriteAheadLog::firstPageImages()
{
    QList<QByteArray> images;
    for (const qint64 offset : std::as_const(m_firstPageOffsets)) {
        // A failed seek gives no images at all rather than a partial list.
        if (!m_file.seek(offset))
            return {};
        images.append(m_file.read(m_pageSize));
    }
    return images;
}
