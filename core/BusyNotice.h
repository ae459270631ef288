#pragma once

#include <QString>

// The core's way to tell the user that long work is running before the
// program can answer (a data file brought up to date at start, for
// instance), without knowing about windows. The program installs an
// implementation that shows the message at once (the start-up splash);
// with none installed the message goes to the log.
//
// begin() is called right before the work starts and must have put the
// message on the screen when it returns: the work that follows blocks the
// thread and nothing paints until it ends. end() follows when the work is
// over. Calls come in pairs, on the GUI thread.
class BusyNotice
{
public:
    virtual ~BusyNotice() = default;

    virtual void begin(const QString& message) = 0;
    virtual void end() = 0;

    static BusyNotice* instance();
    // Installs the notice (not owned); nullptr removes it.
    static void setInstance(BusyNotice* notice);

    // begin() now, end() when the scope is left.
    class Scope
    {
    public:
        explicit Scope(const QString& message);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BusyNotice* m_notice;
    };
};
