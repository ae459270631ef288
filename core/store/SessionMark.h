#pragma once

#include "core/store/NativeStatement.h"

#include <QtGlobal>

struct sqlite3;

// Keeps the log of the program's writes beginning at a state of the data
// file whose mark no other state carries. A log left by a crash is folded
// in only beside the state it began at, told by the marks (DataFileMark);
// yet every file of the version before the marks carries the same ones, and
// another SQLite program changes the file and leaves them as they are. A
// backup taken before such a change would carry the mark the program's
// next log began at, and folded into that backup, the log would damage it.
//
// So before the program's first write of content in a session, and again
// before its first after another connection committed to the file, a new
// mark is committed alone and brought into the file by a checkpoint that
// empties the log: the log of every write of content then begins at a mark
// that only this file carries. While a reader keeps that checkpoint from
// completing, the mark waits in the log alone, and writes of content wait
// with it. A session that writes nothing leaves the file as it was.
class SessionMark
{
public:
    enum class State {
        // The log's next write may begin at a mark another state carries.
        Stale,
        // A new mark is committed alone, but still in the log.
        Stamped,
        // The file itself carries a new mark of the session's.
        Fresh,
    };

    // The state now; inside a write transaction, where no other connection
    // can commit, the state the write's log begins at.
    State current(sqlite3* connection);
    // A new mark was just committed alone.
    void noteStamped(sqlite3* connection);
    // A checkpoint brought every page of the log into the file and emptied
    // the log: the file carries the new mark unless another connection
    // committed after it.
    void noteCheckpointed(sqlite3* connection);
    // Whether the mark waits in the log, as last known.
    bool waitsInLog() const { return m_state == State::Stamped; }
    // Before the connection closes.
    void finalize();

private:
    // SQLite's count of the other connections' commits; -1 when unread.
    qint64 dataVersion(sqlite3* connection);

    State m_state = State::Stale;
    // The count when the mark was committed.
    qint64 m_dataVersion = -1;
    NativeStatement m_readDataVersion;
};
