#pragma once

#include <QLoggingCategory>
#include <QStringList>

// The start's timing and how the program ends ("quorvane.startup").
Q_DECLARE_LOGGING_CATEGORY(lcStartup)
// What the program did not do and the user is not asked about, for whoever
// chases a fault ("quorvane.program").
Q_DECLARE_LOGGING_CATEGORY(lcProgram)

// How much of the program's own log reaches the terminal. A normal run is
// quiet: the program's categories ("quorvane.*") and the plain debug log
// write nothing below warnings. The user asks for the whole log with the
// command-line option "--verbose" or the environment variable
// QUORVANE_VERBOSE=1; QT_LOGGING_RULES still overrides either way.
class LogVerbosity
{
public:
    static constexpr const char* option = "--verbose";
    static constexpr const char* environmentVariable = "QUORVANE_VERBOSE";

    // Sets the filter rules from the command line and the environment.
    static void apply(const QStringList& arguments);
    // Whether the user asked for the whole log.
    static bool isAsked(const QStringList& arguments);
    // Whether the lines that time the start and tell how it ends are written.
    static bool tellsProgress() { return lcStartup().isInfoEnabled(); }
};
