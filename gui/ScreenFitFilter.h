#pragma once

#include <QObject>
#include <QRect>

class QWidget;

// Keeps every window and dialog inside the available area of its screen
// when it is shown: one that is larger than the screen (forms laid out for a
// large desktop, a size remembered from another monitor) shrinks to it, its
// minimum size lowered where that would forbid it, and one that would open
// past an edge moves in. Installed once on the application, so no window
// has to remember it; a laptop screen of 1366x768 shows every OK button.
class ScreenFitFilter : public QObject
{
    Q_OBJECT

public:
    explicit ScreenFitFilter(QObject* parent = nullptr);

    // Installs one filter on the running application.
    static void installOnApplication();

    // Fits one window into an area of the screen (frame included).
    static void fitInto(QWidget* window, const QRect& available);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
