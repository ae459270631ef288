#pragma once

#include <QSqlError>
#include <QString>

// Why an SQLite file of the program (the data file, the options store) could
// not be written or opened, in the terms the user can act on. Three causes
// pass by themselves and are worth waiting for: another program holding the
// file's lock, a read of the program's own, and a disk that has no room left
// (until the user frees some).
class StoreProblem
{
public:
    enum Kind {
        None,
        // Another program holds the file's lock.
        FileInUse,
        // The disk that holds the file has no room left.
        DiskFull,
        // A read of the program's own (a report, an export, one of its
        // windows) keeps the log from being emptied for as long as it reads.
        OwnRead,
        // The file is damaged: the program writes nothing more into it, and
        // check results wait beside it as for a lock or a full disk.
        Damaged,
        // Anything else: a refused statement.
        Other,
    };

    // The cause behind an SQLite result code (primary or extended) of an
    // operation on the file at filePath. Input and output errors on a disk
    // that has (next to) no room left count as a full disk: SQLite reports
    // some writes that ran out of room that way.
    static Kind fromSqliteCode(int code, const QString& filePath);
    // The same for an error the database layer reports.
    static Kind fromSqlError(const QSqlError& error, const QString& filePath);
    // Whether a later try may succeed without the user changing the program.
    static bool passes(Kind kind);
    // Whether check results the file refuses for this cause are kept (beside
    // the data file) rather than dropped: every cause that passes, and a
    // damaged file, which the user can replace by a sound copy.
    static bool keepsResults(Kind kind);
    // One sentence naming the cause for the file at filePath, for a message
    // to the user; empty for None.
    static QString describe(Kind kind, const QString& filePath);
    // A box's sentence about what could not be done, followed by
    // describe(); the sentence alone for None.
    static QString withCause(const QString& sentence, Kind kind, const QString& filePath);
    // The cause alone, for a narrow place: "it is in use by another
    // program", "its disk is full"; empty for None.
    static QString briefly(Kind kind);
    // Whether the folder's disk has (next to) no room left.
    static bool isDiskFull(const QString& folder);
};
