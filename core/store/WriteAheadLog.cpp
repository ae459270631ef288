#include "core/store/WriteAheadLog.h"

#include <QSet>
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

// The page size of a valid log header; 0 when the header is not valid.
quint32 validHeaderPageSize(const QByteArray& header)
{
    if (header.size() < kHeaderBytes)
        return 0;
    const quint32 magic = bigEndian32(header.constData());
    const quint32 pageSize = bigEndian32(header.constData() + 8);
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

WriteAheadLog::Generation generationOf(const QByteArray& header)
{
    return {bigEndian32(header.constData() + 12), bigEndian32(header.constData() + 16),
            bigEndian32(header.constData() + 20)};
}

} // namespace

WriteAheadLog::WriteAheadLog(const QString& path) : m_file(path)
{
    if (m_file.open(QIODevice::ReadOnly))
        readFrames();
}

bool WriteAheadLog::readGeneration(const QString& path, Generation* generation)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(kHeaderBytes);
    if (validHeaderPageSize(header) == 0)
        return false;
    *generation = generationOf(header);
    return true;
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
    QList<quint32> uncommittedPages;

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
        uncommittedPages.append(pageNumber);
        // A frame that ends a transaction carries the database's new size.
        const quint32 pageCount = bigEndian32(frame.constData() + 4);
        if (pageCount != 0) {
            m_frameOffsets.insert(uncommitted);
            uncommitted.clear();
            m_framePages.append(uncommittedPages);
            uncommittedPages.clear();
            m_pageCount = pageCount;
            m_smallestPageCount = m_smallestPageCount == 0 ? pageCount : qMin(m_smallestPageCount, pageCount);
            m_largestPageCount = qMax(m_largestPageCount, pageCount);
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
    m_generation = generationOf(header);
    m_frameCount = int(m_framePages.size());
}

QList<quint32> WriteAheadLog::pagesAfter(int firstFrame) const
{
    QList<quint32> pages;
    QSet<quint32> seen;
    for (int frame = qMax(0, firstFrame); frame < m_framePages.size(); ++frame) {
        const quint32 number = m_framePages.at(frame);
        if (!seen.contains(number)) {
            seen.insert(number);
            pages.append(number);
        }
    }
    return pages;
}

QByteArray WriteAheadLog::imageAt(qint64 offset)
{
    if (!m_file.seek(offset))
        return QByteArray();
    return m_file.read(m_pageSize);
}

QList<QByteArray> WriteAheadLog::imagesOf(quint32 page)
{
    // Indexed once: an interrupted copy of a log of millions of frames asks
    // for the images of as many pages.
    if (m_framesOfPage.isEmpty() && !m_framePages.isEmpty()) {
        m_framesOfPage.reserve(m_framePages.size());
        for (int frame = 0; frame < m_framePages.size(); ++frame)
            m_framesOfPage[m_framePages.at(frame)].append(frame);
    }
    QList<QByteArray> images;
    const qint64 frameBytes = kFrameHeaderBytes + m_pageSize;
    for (const int frame : m_framesOfPage.value(page))
        images.append(imageAt(kHeaderBytes + frame * frameBytes + kFrameHeaderBytes));
    return images;
}

QByteArray WriteAheadLog::page(quint32 page)
{
    const auto it = m_frameOffsets.constFind(page);
    if (it == m_frameOffsets.constEnd())
        return QByteArray();
    return imageAt(it.value());
}
