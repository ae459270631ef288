#pragma once

#include <QSqlDatabase>
#include <QString>

// A read-only connection to the data file for the calling thread.
//
// SQLite connections belong to the thread that opened them, and the store's
// own connection belongs to the GUI thread. The checking service's workers
// read through a connection of their own instead: one per thread, opened on
// first use under a name no other thread uses, read-only (a worker never
// writes) and with a generous busy time-out, so that a read that meets a
// write or a VACUUM of the GUI thread waits for it rather than failing; it
// meets damage in the file as the store's own does (DataFileConnection).
//
// The connection is closed and removed on the thread that opened it when
// that thread ends, so no handle outlives its thread and Qt never sees a
// connection used from, or removed on, another thread.
class ThreadReadConnection
{
public:
    // How long a read waits for a writer before it gives up (milliseconds).
    static constexpr int busyTimeoutMs = 30000;

    // The calling thread's connection to path, opened (or reopened, when the
    // thread last read another file) as needed. The returned handle is
    // invalid or closed when the file cannot be opened.
    static QSqlDatabase forCurrentThread(const QString& path);

    // The calling thread's connection name, empty when it has none.
    static QString currentThreadConnectionName();

    // The prefix of every such connection name.
    static QString namePrefix();
};
