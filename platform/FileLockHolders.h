#pragma once

#include <QByteArray>
#include <QString>

// Who holds POSIX advisory locks (as SQLite takes them) on a byte range of a
// file, as the system lists the locks of every process: this process, or
// another one. Unlike FileLockProbe it opens nothing, so it may be asked
// about a file this process has open through SQLite (closing a descriptor of
// such a file would drop every lock the process holds on it).
class FileLockHolders
{
public:
    enum class Answer {
        // No other process holds a lock on a byte of the range.
        NoOtherProcess,
        AnotherProcess,
        // The system lists no locks (not Linux), or none of the file.
        Unknown,
    };

    // About [offset, offset + length) of the file at path.
    static Answer ofRange(const QString& path, qint64 offset, qint64 length);
    // The same, with the system's list of locks given ("/proc/locks").
    static Answer ofRange(const QString& path, qint64 offset, qint64 length, const QByteArray& lockList,
                          qint64 thisProcess);
};
