#include "core/store/DataFileHeader.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

constexpr int kHeaderBytes = 100;
const char kMagic[] = "SQLite format 3";

quint32 bigEndian32(const QByteArray& bytes, int offset)
{
    return qFromBigEndian<quint32>(bytes.constData() + offset);
}

} // namespace

DataFileHeader DataFileHeader::of(const QString& path)
{
    DataFileHeader header;
    // SQLite keeps them beside the file a link leads to.
    const QString target = QFileInfo(path).canonicalFilePath();
    const QString file = target.isEmpty() ? path : target;
    header.m_hasJournal =
        QFileInfo(file + QStringLiteral("-wal")).size() > 0 || QFileInfo::exists(file + QStringLiteral("-journal"));
    QFile data(path);
    if (!data.open(QIODevice::ReadOnly))
        return header;
    header.m_fileBytes = data.size();
    const QByteArray bytes = data.read(kHeaderBytes);
    // The magic text with its closing zero byte.
    if (bytes.size() < kHeaderBytes || !bytes.startsWith(QByteArray(kMagic, sizeof kMagic)))
        return header;
    header.m_isSqlite = true;
    const int size = qFromBigEndian<quint16>(bytes.constData() + 16);
    const int pageSize = size == 1 ? 65536 : size;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return header;
    header.m_pageSize = pageSize;
    header.m_reservedBytes = quint8(bytes.at(20));
    // The page count counts only when the change counter and the number it
    // is valid for agree (every SQLite since 3.7.0 keeps them so).
    if (bigEndian32(bytes, 24) == bigEndian32(bytes, 92))
        header.m_pageCount = bigEndian32(bytes, 28);
    return header;
}

bool DataFileHeader::isDamaged() const
{
    if (isEmpty())
        return false;
    if (!m_isSqlite || m_pageSize == 0)
        return true;
    return !m_hasJournal && m_fileBytes < m_pageCount * m_pageSize;
}
