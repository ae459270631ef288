#pragma once

#include <QString>

// The first 100 bytes of an SQLite file as they lie on the disk, read before
// SQLite opens the file, so that a file that cannot be a whole SQLite
// database (another kind of file, one cut short) is refused as it is: SQLite
// would take some of them for a new database, or fail only later, halfway
// through reading years of results.
class DataFileHeader
{
public:
    // Reads the header of the file at path; a missing file reads as empty.
    static DataFileHeader of(const QString& path);

    // An empty file is a new database, not a damaged one.
    bool isEmpty() const { return m_fileBytes == 0; }
    // Not an SQLite file (or no page size SQLite knows), or shorter than the
    // pages its header counts. A crash while SQLite copied pages from its
    // journal or log into the file may leave it short; with the journal or
    // log still beside it, the next open completes it.
    bool isDamaged() const;
    qint64 fileBytes() const { return m_fileBytes; }
    // The page size; 0 when the file holds no valid header.
    int pageSize() const { return m_pageSize; }
    // The bytes at the end of every page that SQLite keeps for itself.
    int reservedBytes() const { return m_reservedBytes; }

private:
    qint64 m_fileBytes = 0;
    bool m_isSqlite = false;
    int m_pageSize = 0;
    int m_reservedBytes = 0;
    // 0 when the header does not vouch for it.
    qint64 m_pageCount = 0;
    bool m_hasJournal = false;
};
