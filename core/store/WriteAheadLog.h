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
    // Which run of the log the frames belong to. SQLite starts the log over
    // (writes a new header) only once every frame is in the data file: the
    // checkpoint number then grows by one and the first salt with it, the
    // second salt is new at random. A log made anew has new random salts.
    struct Generation
    {
        quint32 checkpoint = 0;
        quint32 salt1 = 0;
        quint32 salt2 = 0;

        bool operator==(const Generation& other) const
        {
            return checkpoint == other.checkpoint && salt1 == other.salt1 && salt2 == other.salt2;
        }
        bool operator!=(const Generation& other) const { return !(*this == other); }
        // Whether this run is the one SQLite starts after previous ended.
        bool follows(const Generation& previous) const
        {
            return checkpoint == previous.checkpoint + 1 && salt1 == previous.salt1 + 1;
        }
    };

    // Reads the log at path; a missing, empty or broken log holds no pages.
    explicit WriteAheadLog(const QString& path);

    // The header alone: whether it is valid, and its run.
    static bool readGeneration(const QString& path, Generation* generation);

    // Transactions SQLite would fold into the data file.
    bool hasPages() const { return !m_frameOffsets.isEmpty(); }
    int pageSize() const { return m_pageSize; }
    Generation generation() const { return m_generation; }
    // Frames of whole transactions, the ones SQLite would read.
    int frameCount() const { return m_frameCount; }
    // The database's size in pages after the last transaction of the log.
    quint32 pageCount() const { return m_pageCount; }
    // The smallest and largest size in pages a transaction of the log left
    // the database with.
    quint32 smallestPageCount() const { return m_smallestPageCount; }
    quint32 largestPageCount() const { return m_largestPageCount; }
    // The pages the log holds, in no particular order.
    QList<quint32> pages() const { return m_frameOffsets.keys(); }
    // The pages of the frames after the first firstFrame ones.
    QList<quint32> pagesAfter(int firstFrame) const;
    bool holds(quint32 page) const { return m_frameOffsets.contains(page); }
    // The newest image of page; empty when the log does not hold it.
    QByteArray page(quint32 page);
    // Every image of page among the frames of whole transactions, oldest
    // first.
    QList<QByteArray> imagesOf(quint32 page);

private:
    void readFrames();
    QByteArray imageAt(qint64 offset);

    QFile m_file;
    int m_pageSize = 0;
    Generation m_generation;
    int m_frameCount = 0;
    quint32 m_pageCount = 0;
    quint32 m_smallestPageCount = 0;
    quint32 m_largestPageCount = 0;
    // Page number to the file offset of its newest image.
    QHash<quint32, qint64> m_frameOffsets;
    // Page number of each frame of whole transactions, in order.
    QList<quint32> m_framePages;
    // The frames of each page, built at the first imagesOf().
    QHash<quint32, QList<int>> m_framesOfPage;
};
