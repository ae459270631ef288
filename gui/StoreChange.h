#pragma once

#include <QString>

#include <functional>

class SqlDb;
class QWidget;

// A change of the data file the user asked for in a window, and what the
// user is told when the file refuses it.
class StoreChange
{
public:
    // Runs change (which writes through the session into store). It waits
    // only a moment for another program's lock (BriefLockWait): the window
    // never stands still for it, and the user asks again once it is gone.
    // When the file refuses it, a warning box over over, titled title, gives
    // the sentence followed by why (another program holds the file, its disk
    // is full) as far as the file told; beforeBox runs first. False then.
    // A change that was the first to meet damage in the file gets no box:
    // the session's box tells of the damage. Once that box was shown, a
    // change the damaged file refuses says so in its own box.
    static bool runOrWarn(SqlDb* store, QWidget* over, const QString& title, const QString& sentence,
                          const std::function<bool()>& change, const std::function<void()>& beforeBox = {});
};
