#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>

// A write-ahead log file ("-wal") read the way SQLite reads it when it finds
// one left by an unexpected end: its header, then its frames for as long as
// their salts and running checksums hold, up to the last frame that ends a
// transaction. What SQLite would fold into the data file is exactly the
// newest image of each page among those frames.
class WriteAheadLog
{
public:
    // Reads the log at path; a missing, empty or broken log holds no pages.
    explicit WriteAheadLog(const QString& path);

    // Transactions SQLite would fold into the data file.
    bool hasPages() const { return !m_frameOffsets.isEmpty(); }
    int pageSize() const { return m_pageSize; }
    // The database's size in pages after the last transaction of the log.
    quint32 pageCount() const { return m_pageCount; }
    // The pages the log holds, in no particular order.
    QList<quint32> pages() const { return m_frameOffsets.keys(); }
    bool holds(quint32 page) const { return m_frameOffsets.contains(page); }
    // The newest image of page; empty when the log does not hold it.
    QByteArray page(quint32 page);

private:
    void readFrames();

    QFile m_file;
    int m_pageSize = 0;
    quint32 m_pageCount = 0;
    // Page number to the file offset of its newest image.
    QHash<quint32, qint64> m_frameOffsets;
};
