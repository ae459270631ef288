#pragma once

#include "core/FileWriteFailure.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <memory>

namespace ProfileDataColumns {
struct Table;
}
struct sqlite3_stmt;

// Writes profiles with their keywords and stored results into a profile data
// file (".pd"), the format ProfileDataReader reads:
//
//   BEGIN TRANSACTION;
//   insert or ignore into projects ("pro_url", ...) values ('www.example.com', ...);
//   ... the profile's keyword rows, then its result rows ...
//   ... the next profile ...
//   COMMIT;
//
// every line ended by CR LF, the text UTF-8 without a byte-order mark, every
// column but the row number id; a value is NULL, or its text between "'"
// with "'" doubled (numbers too), or X'hex' for bytes. Each table's rows come
// in the store's row order.
//
// The export runs on two threads of its own pool, so the window stays free
// and sees its progress: one reads the profiles in order through a
// read-only connection of its own, one writes what it read. The file
// appears only when it is complete: it is written under a temporary name in
// its folder and renamed at the end, so a cancelled or failed export leaves
// no file behind (and an existing file of the same name as it was).
class ProfileDataExport : public QObject
{
    Q_OBJECT

public:
    // DataFileDamaged: a read met damage in the data file (DataFileDamage
    // has it, and the session tells the user); no file is left.
    enum class Outcome { Running, Written, CannotCreate, Failed, DataFileDamaged, Cancelled };

    struct Request
    {
        // The data file, read as it stands when each profile is read.
        QString dataFile;
        QString file;
        // In the file's order.
        QStringList profiles;
        // Result rows whose check time lies between these texts, both
        // included (compared as texts); all rows when both are empty.
        QString from;
        QString to;
    };

    explicit ProfileDataExport(QObject* parent = nullptr);
    // Cancels a running export and waits for its threads.
    ~ProfileDataExport() override;

    void start(const Request& request);
    void cancel();

    // After finished(): how the export ended and, unless written, why.
    Outcome outcome() const;
    QString error() const;
    // Why the file could not be created or written (the folder, a full
    // disk); no failure when the export ended otherwise.
    FileWriteFailure fileFailure() const;
    // Rows written so far and rows to write (known shortly after the start).
    qint64 rowsWritten() const;
    qint64 rowsTotal() const;

    // The line end of the file.
    static constexpr const char* lineEnd = "\r\n";

signals:
    void finished();

private:
    // A statement line of the table up to its first value.
    static QByteArray statementStart(const ProfileDataColumns::Table& table);
    // The statement line of a row whose first columnCount columns are the
    // table's columns in order; start from statementStart().
    static void appendStatementLine(QByteArray& out, const QByteArray& start, sqlite3_stmt* row, int columnCount);

    struct Run;
    std::shared_ptr<Run> m_run;
    QThreadPool m_pool;
};
