#pragma once

#include <QString>

// Whether the write-ahead log that an unexpected end left beside the data
// file belongs to the file as it lies there now, checked before SQLite opens
// the file (SQLite folds any log it finds into the file beside it). A log
// left by a crash beside a copy of the file that the user put back
// afterwards, beside another file, or an older log of the file put back,
// would overwrite pages of the file with pages of another state of it: rows
// would go missing from their indexes, or the file would not read at all.
//
// The program decides by its record of what it last left of the two files
// (LogRecord, LogRecordCheck). A log that another program has open is not
// left over: SQLite shares it. Only a file without a record (last used by
// an older version of the program) is read through the log as SQLite would
// fold it, on a read-only connection that folds nothing: the database must
// count the pages the log ends with, every row on a page of the log must be
// the row the database finds under its id and be found through each index
// of its table, and every index entry on a page of the log must name a row
// that holds its values. Nothing is written to the file or to the log.
class LeftoverLogCheck
{
public:
    enum class Verdict {
        // No log, or none SQLite would fold in.
        NoLog,
        // Another program has the file open with its log: not left over.
        InUse,
        Fits,
        DoesNotFit,
        // The file could not be read now (another program holds it, no
        // room for the log's index): sqliteCode tells why.
        NotChecked,
    };

    struct Outcome
    {
        Verdict verdict = Verdict::NoLog;
        int sqliteCode = 0;
        // What did not fit, for the log.
        QString detail;
    };

    static Outcome check(const QString& dataFilePath);
    // Whether another program has the file open with its log. Only for a
    // file this program has not opened yet: the probe would drop the locks
    // of SQLite's own connections to it.
    static bool isLogInUse(const QString& dataFilePath);
};
