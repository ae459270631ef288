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
// So the program's first write of a session, and again its first write
// after another connection committed to the file, is brought into the file
// by a checkpoint as soon as it is committed, and the log emptied: the file
// then carries that write's new mark, and the log of every later write
// begins at a mark that only this file carries. A write that fails reaches
// neither file, and a session that writes nothing leaves the file as it
// was.
class SessionMark
{
public:
    // Inside a write transaction, before its commit: whether the log it
    // joins begins at a mark of the session's own that no commit of another
    // connection has passed since. When not, the caller brings the write
    // into the file once committed.
    bool holds(sqlite3* connection);
    // A write of the program's that carries a new mark was just committed.
    void noteStamped(sqlite3* connection);
    // A checkpoint brought every page of the log into the file and emptied
    // the log: the file carries the new mark unless another connection
    // committed after it.
    void noteCheckpointed(sqlite3* connection);
    // Before the connection closes.
    void finalize();

private:
    enum class State {
        // The log's first write may begin at a mark another state carries.
        Stale,
        // A new mark is committed, but still in the log.
        Stamped,
        // The file itself carries a new mark of the session's.
        Fresh,
    };

    // SQLite's count of the other connections' commits; -1 when unread.
    qint64 dataVersion(sqlite3* connection);

    State m_state = State::Stale;
    // The count when the mark was committed.
    qint64 m_dataVersion = -1;
    NativeStatement m_readDataVersion;
};
