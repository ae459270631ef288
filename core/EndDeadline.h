#pragma once

// How long the program may still wait for other programs once the system has
// asked it to end (SIGTERM at a logout). A desktop session kills a program
// some seconds after asking, so the waits of the end (the options, the
// results still kept, the data file's last fold) share one bound from the
// request on instead of each taking its own. Without a request every wait
// keeps its own length. Thread-safe.
class EndDeadline
{
public:
    // The end was asked for: from now on every wait of the end ends within ms.
    static void start(int ms);
    // How long a wait that would take wantedMs may take now: wantedMs
    // before a request, what is left of the bound after it (0 once passed).
    static int allowedWaitMs(int wantedMs);
    // Forgets a request (tests).
    static void reset();
};
