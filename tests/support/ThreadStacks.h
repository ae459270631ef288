#pragma once

#include <QString>

// The stack of every thread of a running process, as the debugger prints
// them, for a test that finds a program standing still: where each thread
// waits is what the failure has to tell.
class ThreadStacks
{
public:
    // The stacks of the process, or why they could not be taken (no
    // debugger installed, the process could not be attached).
    static QString of(qint64 processId);
};
