#pragma once

#include "core/store/ProfileDataReader.h"

#include <QByteArrayView>
#include <QString>
#include <QThreadPool>

#include <map>
#include <memory>
#include <utility>

class QIODevice;
class SqlDb;
class StoreTransaction;
struct sqlite3;
struct sqlite3_stmt;

// Imports a profile data file (".pd") into the store: every row the reader
// reads is written as a bound INSERT OR IGNORE of the program's own text
// (table and column names from its fixed lists, never from the file), all
// in one transaction, so that the file is imported whole or not at all.
// Rows the store holds already stay as they are.
//
// A file is written in steps on the store's own thread and connection, so
// that the window keeps drawing its progress and its Cancel button answers,
// and no other connection writes meanwhile. The file itself is read and its
// rows parsed on a thread of the import's own, a few pieces ahead of the
// writing. Memory stays bounded whatever the file's size: a few pieces of the
// file with their rows, and the connection's page cache.
class ProfileDataImport
{
public:
    enum class Outcome {
        Running,
        // Every row is in the store (rows present already count).
        Imported,
        // The file holds something else than the export writes, or no row:
        // nothing was written.
        Refused,
        // The store could not write a row or commit: nothing was written.
        Failed,
        Cancelled,
    };

    // From this size on a file is written with a rollback journal (see
    // SqlDb::setWriteAheadLog) when no other connection has the data file open.
    static constexpr qint64 rollbackJournalFromBytes = 64 * 1024 * 1024;

    explicit ProfileDataImport(SqlDb* store);
    // An import not ended is rolled back.
    ~ProfileDataImport();
    ProfileDataImport(const ProfileDataImport&) = delete;
    ProfileDataImport& operator=(const ProfileDataImport&) = delete;

    // Imports a text held whole. It is read to its end before anything is
    // written, so a refused text touches nothing. False unless imported;
    // error (optional) then says why.
    static bool importText(SqlDb* store, QByteArrayView text, QString* error = nullptr);

    // Starts importing the file, open for reading; false (and an outcome)
    // when the transaction could not begin.
    bool start(QIODevice* file);
    // Reads and writes for about budgetMs; false once the import has ended.
    bool step(int budgetMs);
    void cancel();

    Outcome outcome() const { return m_outcome; }
    // Why the file was refused or could not be written.
    QString error() const { return m_error; }
    qint64 bytesRead() const;
    qint64 bytesTotal() const { return m_bytesTotal; }
    qint64 rowsRead() const { return m_rowsRead; }
    // Rows the store did not hold before.
    qint64 rowsAdded() const { return m_rowsAdded; }

private:
    class Reading;

    bool begin(bool isBulk);
    // Writes the batch's rows; false (and an outcome) when a row failed.
    bool writeRows(const ProfileDataReader::Batch& batch);
    bool writeRun(const ProfileDataReader::Batch& batch, std::size_t first, int rowCount);
    sqlite3_stmt* insertStatement(const ProfileDataReader::ColumnList& columns, int columnList, int rowCount);
    // Commits, unless the file held no row.
    void end();
    void stop(Outcome outcome, const QString& error = QString());
    void releaseStatements();

    SqlDb* m_store;
    sqlite3* m_connection = nullptr;
    std::unique_ptr<Reading> m_reading;
    QThreadPool m_readingThread;
    std::unique_ptr<StoreTransaction> m_transaction;
    bool m_leftWriteAheadLog = false;
    // Prepared statements by column list and row count.
    std::map<std::pair<int, int>, sqlite3_stmt*> m_statements;
    Outcome m_outcome = Outcome::Running;
    QString m_error;
    qint64 m_bytesTotal = 0;
    qint64 m_rowsRead = 0;
    qint64 m_rowsAdded = 0;
};
