#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// A private X display (Xvfb) for whole-program journeys, and the user's hands
// on it: keys, typing and clicks through xdotool, windows found by title, and
// pictures of the screen through ImageMagick's import. The program under test
// runs on the real X11 platform of Qt, as a user's would.
class X11Session
{
public:
    X11Session();
    ~X11Session();

    // Starts the display; false (with a reason) when Xvfb or the tools are missing.
    bool start(QString* reason);
    QString display() const { return m_display; }

    // The id of a shown window whose title matches the pattern (a regular
    // expression, as xdotool takes it), waiting up to timeoutMs; empty when none.
    QString waitForWindow(const QString& titlePattern, int timeoutMs = 15000) const;
    // True once no window matches any more.
    bool waitForWindowGone(const QString& titlePattern, int timeoutMs = 15000) const;
    // Gives the window the keyboard (there is no window manager to do it).
    void focus(const QString& windowId) const;
    void key(const QString& keys) const;
    void type(const QString& text) const;
    // A click at a point of the window (its own coordinates).
    void click(const QString& windowId, int x, int y) const;
    void screenshot(const QString& path) const;

private:
    QString run(const QString& program, const QStringList& arguments) const;

    QString m_display;
    std::unique_ptr<QProcess> m_server;
};
