#pragma once

class SqlDb;

// While it lives, the store's own statements wait only a moment for another
// program's lock instead of the full busy time-out. A change the user asked
// for in a window runs on the window's thread: waiting seconds for the lock
// would hold the window still, so the change is refused at once, with its
// cause, and the user may ask again once the other program lets go.
class BriefLockWait
{
public:
    explicit BriefLockWait(SqlDb* store);
    ~BriefLockWait();

    BriefLockWait(const BriefLockWait&) = delete;
    BriefLockWait& operator=(const BriefLockWait&) = delete;

    // Long enough for another program's short write to end, short enough
    // not to be felt as a pause.
    static constexpr int waitMs = 100;

private:
    SqlDb* m_store;
};
