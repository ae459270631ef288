#pragma once

#include <QByteArray>
#include <QtGlobal>

// The program's log reaches the terminal (standard error) from a thread of
// its own. A terminal that takes no output for a while (paused with Ctrl-S,
// a pipe nobody reads, a background job stopped for its output) then holds
// up that thread alone: the window and the checks go on, which they did not
// when every thread waited for its own line to be taken. Lines beyond a
// bounded backlog are dropped, and how many is told once the terminal takes
// output again.
class TerminalLog
{
public:
    // Lines that may wait for the terminal, in bytes.
    static constexpr qsizetype backlogBytes = 256 * 1024;
    // How long the end waits for the terminal to take what is still queued.
    static constexpr int finishWaitMs = 2000;

    // Takes over Qt's log output for the lifetime of this object.
    TerminalLog();
    // Writes what is still queued, waiting at most finishWaitMs, and gives
    // the log back to the output it had before.
    ~TerminalLog();
    TerminalLog(const TerminalLog&) = delete;
    TerminalLog& operator=(const TerminalLog&) = delete;

    // One line of the program's own (a newline is added), in order with the
    // log's lines; straight to the terminal when no TerminalLog is in place.
    static void writeLine(const QByteArray& line);

    class Queue;

private:
    QtMessageHandler m_previousHandler = nullptr;
};
