#pragma once

#include <QString>

// Whether another process holds a lock on a byte range of a file (POSIX
// advisory locks, as SQLite takes them). Nothing is locked by asking.
//
// Careful: the probe opens and closes the file, and closing any descriptor
// of a file drops every POSIX lock this process holds on it. Ask only about
// files this process has not opened through SQLite.
class FileLockProbe
{
public:
    static bool isLockedElsewhere(const QString& path, qint64 offset, qint64 length);
};
