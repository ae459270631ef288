#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

// Keeps every window and dialog inside the available area of its screen
// (the work area the window manager gives, its task bar left out), frame
// and title bar included: one that is larger than that area (forms laid out
// for a large desktop, a size remembered from another monitor) shrinks to
// it, its minimum size lowered where that would forbid it, and one that
// would open past an edge moves in. Installed once on the application, so no
// window has to remember it; a laptop screen of 1366x768 shows every title
// bar and every OK button.
//
// A window manager adds its frame only after the window is shown, so the
// fit at the show counts a frame like the one it gave the windows before
// (the parent's, else the last one seen), and fits again once the window's
// own frame is known, placing the window anew so that the window manager
// and the program agree where it is. A window that the program later makes
// larger is fitted again; where the user moves a shown window is left to
// the user.
class ScreenFitFilter : public QObject
{
    Q_OBJECT

public:
    explicit ScreenFitFilter(QObject* parent = nullptr);

    // Installs one filter on the running application.
    static void installOnApplication();

    // Fits one window into an area of the screen, its frame (as far as it
    // is known) included; true when it moved.
    static bool fitInto(QWidget* window, const QRect& available);
    // The same with the frame the window has or is expected to get.
    static bool fitInto(QWidget* window, const QRect& available, const QMargins& frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitAtShow(QWidget* window);
    // A move, resize or activation of a shown window.
    void fitWhenShown(QWidget* window, const QEvent* event);
    // The frame a window about to be shown will get, as far as can be told.
    QMargins expectedFrame(const QWidget* window) const;

    // The last frame a window of the program was seen with.
    QMargins m_lastFrame;
};
