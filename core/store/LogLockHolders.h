#pragma once

#include <QString>

// Who keeps the data file's log from being emptied when a checkpoint cannot
// complete: another program (its reader, its write or its own checkpoint),
// or only the program's own connections, whose reads end by themselves.
class LogLockHolders
{
public:
    // True unless the system's list of locks shows that no other process
    // holds a lock of the log's index of the data file at dataFilePath;
    // where the system cannot tell, it says another program, as SQLite's
    // answer alone would.
    static bool anotherProgramHolds(const QString& dataFilePath);
};
