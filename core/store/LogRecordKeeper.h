#pragma once

#include <QString>

struct sqlite3;

// Keeps the record beside the data file (LogRecord) true while the program
// works with the file in write-ahead-log mode. Every change of the data
// file on the disk goes through here: checkpoints copy pages of the log
// into the file (recorded before and after), a new log begins with a
// transaction the record can recognise, and a change of the log's run is
// recorded after the commit that made it.
//
// Only the program's own checkpoints may copy the log into the file, so the
// connection that writes disables SQLite's automatic one and calls
// watchCommits() instead. The functions may be called from any thread; one
// checkpoint runs at a time.
class LogRecordKeeper
{
public:
    struct CheckpointResult
    {
        // SQLite's result code: SQLITE_BUSY when a reader or writer kept the
        // checkpoint from finishing in the modes that wait for them.
        int code = 0;
        // Frames in the log, and frames copied into the file.
        int logFrames = 0;
        int copiedFrames = 0;

        bool isComplete() const { return code == 0 && logFrames == copiedFrames; }
    };

    // Runs a checkpoint of the mode given (SQLITE_CHECKPOINT_PASSIVE ...
    // TRUNCATE) on connection, which must not be in a transaction. The
    // pages it may write are recorded with their bytes before it begins.
    // Whoever calls it from beside a writing connection must keep the log
    // from starting over until this returns (by holding a read open that
    // began before it): the record is written after the copy.
    static CheckpointResult checkpoint(sqlite3* connection, const QString& dataFilePath, int mode);
    // Begins a new log for a connection that just opened the file in
    // write-ahead-log mode, before anything else writes: records a nonce,
    // then commits it as the file's user version. False (with no record
    // left, so that a later check falls back to reading the log's pages)
    // when either could not be written.
    static bool startNewLog(sqlite3* writer, const QString& dataFilePath);
    // True while the log holds nothing but the mark of startNewLog(): a
    // file refused at start may then be closed without the log being
    // copied in (SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE), and dropMarkOnlyLog()
    // removes the log, its index and the record once the last connection
    // closed, leaving data.db as it was before the start.
    static bool holdsOnlyItsMark(const QString& dataFilePath);
    static void dropMarkOnlyLog(const QString& dataFilePath);
    // Before the file leaves write-ahead-log mode: copies the whole log in
    // (the switch would copy it unrecorded). noteLogLeft() once it left.
    static CheckpointResult leaveLog(sqlite3* connection, const QString& dataFilePath);
    static void noteLogLeft(const QString& dataFilePath);
    // Once the last connection closed and the log is gone with it: removes
    // the record, which only a log needs.
    static void forgetWithoutLog(const QString& dataFilePath);
    // Replaces SQLite's automatic checkpoint of writer: after each commit
    // the record follows a new run of the log, and once the log holds
    // checkpointFrames frames a checkpoint copies it (unless one runs).
    // The watch ends with stopWatching() (before the connection closes).
    static void watchCommits(sqlite3* writer, const QString& dataFilePath, int checkpointFrames);
    static void stopWatching(sqlite3* writer);
};
