#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// A write-ahead log file ("-wal") read the way SQLite reads it when it finds
// one left by an unexpected end: its header, then its frames for as long as
// their salts and running checksums hold, up to the last frame that ends a
// transaction. Those transactions are what SQLite would fold into the data
// file.
class WriteAheadLog
{
public:
    // Reads the log at path; a missing, empty or broken log holds no pages.
    explicit WriteAheadLog(const QString& path);

    // Whether it holds a whole transaction SQLite would fold in.
    bool hasPages() const { return m_frameCount > 0; }
    int pageSize() const { return m_pageSize; }
    // Every image of the first page among the frames of whole
    // transactions, oldest first.
    QList<QByteArray> firstPageImages();
    // The pages the log's first whole transaction wrote, in frame order
    // (empty when it holds none), and the database's size in pages that
    // transaction committed.
    QList<quint32> firstTransactionPages() const { return m_firstTransactionPages; }
    quint32 firstTransactionDatabasePages() const { return m_firstTransactionDatabasePages; }

private:
    void readFrames();

    QFile m_file;
    int m_pageSize = 0;
    int m_frameCount = 0;
    // The file offsets of those images.
    QList<qint64> m_firstPageOffsets;
    QList<quint32> m_firstTransactionPages;
    quint32 m_firstTransactionDatabasePages = 0;
};
