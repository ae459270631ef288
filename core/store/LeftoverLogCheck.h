#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Whether the write-ahead log beside the data file continues the file as it
// lies there now, checked before SQLite opens the file (SQLite folds any log
// it finds into the file beside it). A log left by a crash beside a copy of
// the file put back afterwards, beside another file, or an older log of the
// file put back, would overwrite pages of the file with pages of another
// state of it: rows would go missing from their indexes, or the file would
// not read at all.
//
// The decision rests on the two files alone: on the marks every write of the
// program leaves in the file's first page (DataFileMark), which the log's
// images of that page carry too. Nothing is written to either file.
class LeftoverLogCheck
{
public:
    enum class Verdict {
        // No log, or none SQLite would fold in.
        NoLog,
        Fits,
        DoesNotFit,
        // Another program has the file open with its log, which fits the
        // file: SQLite shares it.
        InUse,
        // The same, with a log that does not fit the file.
        InUseDoesNotFit,
    };

    struct Outcome
    {
        Verdict verdict = Verdict::NoLog;
        // What did not fit, for the program's log.
        QString detail;
    };

    // What the log's first transaction wrote, beside the file's size.
    struct FirstWrite
    {
        // The first page alone: a mark and nothing else, as the program
        // commits one before its first write of content in a session.
        bool firstPageAlone = false;
        // The database's size in pages that transaction committed, and the
        // file's size in pages now.
        qint64 committedPages = 0;
        qint64 filePages = 0;
    };

    static Outcome check(const QString& dataFilePath);
    // Whether another program has the file open with its log. Only for a
    // file this program has not opened yet: the probe would drop the locks
    // of SQLite's own connections to it.
    static bool isLogInUse(const QString& dataFilePath);
    // The decision itself, from the file's first page (empty for an empty
    // file), the log's images of its first page, oldest first, and what its
    // first transaction wrote: empty when it fits, otherwise what does not.
    static QString mismatch(const QByteArray& fileFirstPage, const QList<QByteArray>& logImages,
                            const FirstWrite& firstWrite);
    // The same for a log whose first transaction wrote more than a mark.
    static QString mismatch(const QByteArray& fileFirstPage, const QList<QByteArray>& logImages);
};
