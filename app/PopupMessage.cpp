/*
 * Shows a notice that slides in from past the right edge of the screen, waits, and slides back
 * out. One repeating timer drives every step, and popupState tells each tick what to do. Ticks go
 * from sliding in, to staying, to sliding out and hidden. closeClicked skips ahead to the
 * slide-out.
 */
#include "app/PopupMessage.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {

// One slide step: 2 pixels every 2 ms.
constexpr int slideIntervalMs = 2;
constexpr int slideStep = 2;

enum PopupState { Idle = 0, SlidingIn = 1, Staying = 2, SlidingOut = 3 };

} // namespace

PopupMessage::PopupMessage(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setupUi(this);
    // The stored value is in milliseconds, so 5000 is five seconds.
    displaySecs = 5000;
    // This replaces the flags passed to the constructor.
    setWindowFlags(Qt::ToolTip | Qt::WindowStaysOnTopHint);
    displayTimer = new QTimer(this);
    connect(displayTimer, &QTimer::timeout, this, &PopupMessage::displayTimerOnTimer);
    popupState = Idle;
}

PopupMessage::~PopupMessage()
{
    delete displayTimer;
}

void PopupMessage::setDisplaySecs(int ms)
{
    displaySecs = ms;
}

void PopupMessage::setMessage(const QString& message)
{
    labelMessage->setText(message);
}

QRect PopupMessage::availableArea() const
{
    // With no screen at all, the area is an empty rectangle and the limits below become 0.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void PopupMessage::displayPopup(const QIcon& icon, QString title, QString message)
{
    labelTitle->setText(title);
    labelMessage->setText(message);
    labelIcon->setPixmap(icon.pixmap(48, 48, QIcon::Normal));

    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int desktopWidth = screen ? screen->geometry().width() : 0;
    // The notice starts just past the right edge, with its bottom on the bottom of the available
    // area.
    move(desktopWidth, availableArea().height() - height());
    show();
    popupState = SlidingIn;
    displayTimer->start(slideIntervalMs);
}

void PopupMessage::displayTimerOnTimer()
{
    if (!isVisible())
        return;
    // Limits use the available width, not its right edge's coordinate.
    const int width = availableArea().width();
    switch (popupState) {
    case SlidingIn:
        // The notice moves left 2 pixels a tick until its right edge reaches the available width.
        // For example, a 300-pixel notice on a 1920-pixel area stops at x 1620, which is 150 ticks
        // from x 1920.
        if (x() > width - this->width()) {
            move(x() - slideStep, y());
        } else {
            popupState = Staying;
            // The same repeating timer now fires once after the stay, and that tick starts the
            // slide-out.
            displayTimer->start(displaySecs);
        }
        break;
    case Staying:
        popupState = SlidingOut;
        displayTimer->start(slideIntervalMs);
        break;
    case SlidingOut:
        // The notice moves right until its left edge reaches the available width, which puts it
        // fully off screen.
        if (x() < width) {
            move(x() + slideStep, y());
        } else {
            popupState = Staying;
            displayTimer->stop();
            hide();
        }
        break;
    default:
        break;
    }
}

void PopupMessage::on_pushButtonHide_clicked()
{
    hide();
}

void PopupMessage::closeClicked()
{
    popupState = SlidingOut;
    displayTimer->start(slideIntervalMs);
}
