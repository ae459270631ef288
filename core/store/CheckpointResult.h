#pragma once

#include "core/StoreProblem.h"

#include <QString>

struct sqlite3;

// What a checkpoint of the data file's log did: whether every page of the
// log reached the file and, where not, why, in the terms the log of the
// program and the user can act on (a full disk, another program's lock, a
// reader that holds part of the log).
class CheckpointResult
{
public:
    // Runs a checkpoint on connection in mode (SQLITE_CHECKPOINT_PASSIVE ...
    // TRUNCATE).
    static CheckpointResult run(sqlite3* connection, int mode);

    // Every page of the log is in the file (and, for a truncating
    // checkpoint, the log is empty).
    bool isComplete() const;
    // SQLite's result code.
    int code() const { return m_code; }
    // Some page of the log reached the file.
    bool copiedAny() const { return m_copiedFrames > 0; }
    // Why it did not complete, for the program's log, of the data file at
    // filePath; empty when it did.
    QString cause(const QString& filePath) const;
    // The same as the problem of the file at filePath (None when it
    // completed).
    StoreProblem::Kind problem(const QString& filePath) const;

private:
    // Not an SQLite code: no checkpoint ran (the file is known damaged).
    int m_code = -1;
    int m_logFrames = -1;
    int m_copiedFrames = -1;
};
