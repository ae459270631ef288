#pragma once

// Lines on the standard error that time the start of the program, such as
// "quorvane: profiles loaded in 850 ms", counted from the start of main().
// The start-up benchmark reads them; they are written only when the user asks
// for the whole log (LogVerbosity). Each event is written the first time
// it happens only, so a later reload does not pass for the start.
class StartupLog
{
public:
    // Starts the clock; main() calls it first.
    static void start();
    // Writes "quorvane: <event> in N ms" unless the event was written before.
    static void mark(const char* event);
};
