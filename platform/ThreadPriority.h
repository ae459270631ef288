#pragma once

// The priority of the calling thread among the program's threads.
class ThreadPriority
{
public:
    // The calling thread gives way to every other thread of normal priority:
    // it runs where a core would otherwise be idle, and gets but a sliver of
    // a core others want. It is never stopped outright, so that what it
    // holds is let go of in the end. There is no way back: raising a
    // priority again needs rights a user's program does not have.
    static void giveWayToOthers();
};
