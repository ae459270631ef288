#pragma once

#include "core/store/WriteAheadLog.h"
#include "platform/FileIdentity.h"

#include <QList>
#include <QString>

#include <optional>

// What the program last left of its data file and the file's write-ahead
// log, kept beside the data file ("data.db-logrecord"). The program writes
// both files; after an unexpected end it folds a leftover log into the data
// file only when the record says that the log continues the file as it lies
// (LogRecordCheck). Every state below holds whenever the program could
// end: it is written before the files change in a way the earlier state
// would not describe.
//
// The data file changes on the disk only while a checkpoint copies pages
// of the log into it; between checkpoints it lies as the record names it.
class LogRecord
{
public:
    enum class State : quint8 {
        // The program has opened the file and is about to write the first
        // transaction of a new log, which carries nonce as the file's user
        // version. The log's salts are new at random: the nonce is how the
        // log is known.
        NewLog = 1,
        // The log of generation continues the file; its first copiedFrames
        // frames are in the file already.
        Logging = 2,
        // A checkpoint of generation was copying the pages listed (with
        // their digests before it began) into the file, which lay as
        // fileBefore names it.
        Copying = 3,
        // The file was kept without a log (a bulk import, an index build):
        // no log of the program's can lie beside it.
        NoLog = 4,
    };

    struct PageBefore
    {
        quint32 page = 0;
        quint64 digest = 0;
    };

    State state = State::NoLog;
    // The data file as it lay when the record was written (before the copy
    // for Copying).
    FileIdentity file;
    WriteAheadLog::Generation generation;
    int copiedFrames = 0;
    quint32 nonce = 0;
    // Copying: the file's size in pages before the copy, and the pages the
    // copy may write.
    quint32 pageCountBefore = 0;
    QList<PageBefore> pagesBefore;

    // Where the record of the data file at dataFilePath lives: beside the
    // file a link leads to, as the log does.
    static QString pathFor(const QString& dataFilePath);
    // The record beside the data file; none when there is no readable one.
    // The file is read as outside input: a record the program did not write
    // (or one cut short) reads as none.
    static std::optional<LogRecord> read(const QString& dataFilePath);
    // Replaces the record in one step (written aside and synced, then
    // renamed into place), readable by the owner alone.
    bool write(const QString& dataFilePath) const;
    static void remove(const QString& dataFilePath);
};
