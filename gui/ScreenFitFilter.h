#pragma once

#include <QEvent>
#include <QMargins>
#include <QObject>

class QWidget;

// Keeps every window and dialog inside the available area of its screen
// (the work area the window manager gives, its task bar left out), frame
// and title bar included: one that is larger than that area (forms laid out
// for a large desktop, a size remembered from another monitor) shrinks to
// it, its minimum size lowered where that would forbid it, and one that
// would open past an edge moves in. A window that fits is never moved.
// Installed once on the application, so no window has to remember it; a
// laptop screen of 1366x768 shows every title bar and every OK button.
//
// A dialog that the program has not placed is placed by QDialog, centred
// over its parent, only once its show event has passed this filter; a
// dialog moved before that counts as placed by the program (and the window
// manager is told so). Such a dialog is therefore only sized at the show,
// and fitted where QDialog puts it.
//
// A window manager adds its frame only after the window is shown, and tells
// of it (_NET_FRAME_EXTENTS) at a moment of its own, under openbox at times
// after the last event that the window gets. The fit at the show counts a
// frame like the one it gave the windows before (the parent's, else the last
// one seen); the window is fitted again whenever its frame is first known or
// changes, from its events or, on X11, from the window manager's word. A
// window that the program later makes larger is fitted again; where the user
// moves a shown window is left to the user.
class ScreenFitFilter : public QObject
{
    Q_OBJECT

public:
    explicit ScreenFitFilter(QObject* parent = nullptr);

    // Installs one filter on the running application, with the watch of the
    // window manager's frames where the platform has one.
    static void installOnApplication();

    // The window manager has framed a window or changed its frame: fitted
    // again with it.
    void frameChanged(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitAtShow(QWidget* window);
    // A move, resize or activation of a shown window, or news of its frame
    // (type None).
    void fitWhenShown(QWidget* window, QEvent::Type type, bool spontaneous);
    // The frame the window manager has put around a shown window; null
    // while there is none (yet).
    QMargins frameOf(const QWidget* window) const;
    // The frame a window about to be shown will get, as far as can be told.
    QMargins expectedFrame(const QWidget* window) const;

    // The last frame a window of the program was seen with.
    QMargins m_lastFrame;
    // Whether the window manager tells of each window's frame (X11), so
    // that QWidget's own idea of it, which may lag, is not needed.
    bool m_framesAreTold = false;
};
