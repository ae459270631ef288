#pragma once

#include <QHash>
#include <QProcess>
#include <QString>

class TemporaryHome;
class X11Session;

// The built program started as a user would start it, on a prepared home and
// the session's display, with the user's proxy setting pointing at the
// loopback engines.
class JourneyProgram
{
public:
    JourneyProgram(const TemporaryHome& home, const X11Session& x11, quint16 proxyPort);
    ~JourneyProgram();

    // Where the program keeps its map of the screen for the journey.
    static QString widgetMapOf(const TemporaryHome& home);

    void setClockStart(const QString& isoDateTime) { m_clockStart = isoDateTime; }
    // Puts a folder of stand-in desktop tools (an xdg-open that records what
    // it is asked to open) before the system's on the program's PATH.
    void putFirstOnPath(const QString& folder);
    // The program's waits between checks come to factor of theirs
    // (QUORVANE_WAIT_SCALE): a journey over hundreds of results checks
    // them as a user's run would, only sooner.
    void shortenWaits(double factor);
    bool start();
    // Starts the program with the session showing its map of the screen, and
    // waits for its main window (title pattern mainWindowTitle) with the
    // loading over; the window's id, focused, or empty when it did not show.
    QString startAndWaitForLoadedWindow(X11Session& x11, const QString& mainWindowTitle);
    // Ends the program as a user's close does; false when it did not end cleanly.
    bool quit(const X11Session& x11, const QString& mainWindowId);
    QString errors();

private:
    QProcess m_process;
    QString m_clockStart;
    QString m_widgetMap;
    QString m_errors;
};
