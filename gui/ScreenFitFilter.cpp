#include "gui/ScreenFitFilter.h"

#include "gui/FrameExtentsWatcher.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {

bool isFittedWindow(const QWidget* widget)
{
    if (!widget->isWindow())
        return false;
    // Menus, tool tips and the splash place themselves.
    const Qt::WindowType type = widget->windowType();
    if (type != Qt::Window && type != Qt::Dialog)
        return false;
    return !(widget->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// Set on a shown window: the frame it was last fitted with, once the window
// manager has given it one.
const char* const kFittedFrame = "quorvaneFittedFrame";
// Set on a shown window: the frame the window manager last told of.
const char* const kToldFrame = "quorvaneToldFrame";
// Set on a shown dialog that QDialog is still to place.
const char* const kAwaitingPlace = "quorvaneAwaitingPlace";

// The frame QWidget knows of a shown window. QWidget takes the frame in only
// when the window moves or changes its size, and on X11 it may then read a
// frame still being put up (or none): on X11 the window manager's own word
// counts instead (frameOf()).
QMargins strutOf(const QWidget* window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

QScreen* screenOf(const QWidget* window)
{
    // A dialog not placed yet opens over its parent: the parent's screen.
    if (const QWidget* parent = window->parentWidget())
        return parent->window()->screen();
    QScreen* screen = QGuiApplication::screenAt(window->geometry().center());
    return screen ? screen : window->screen();
}

// Shrinks a window whose frame would not fit into the area.
void fitSizeInto(QWidget* window, const QRect& available, const QMargins& frame)
{
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize room = (available.size() - frameSize).expandedTo(QSize(1, 1));
    const QSize minimum = window->minimumSize();
    if (minimum.width() > room.width() || minimum.height() > room.height())
        window->setMinimumSize(minimum.boundedTo(room));
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room));
}

// Set on a shown window whose place is that of its inside: the program or
// QDialog moved it after its native window was made, and the window manager
// keeps the inside there and puts the frame around it. Until then a window's
// place is the corner where the window manager puts its frame.
const char* const kPlacedInside = "quorvanePlacedInside";

bool fitWindowInto(QWidget* window, const QRect& available, const QMargins& frame)
{
    if (!available.isValid())
        return false;
    fitSizeInto(window, available, frame);
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QPoint start = window->property(kPlacedInside).toBool()
                             ? window->geometry().topLeft() - QPoint(frame.left(), frame.top())
                             : window->pos();
    const QRect outer(start, window->size() + frameSize);
    int x = qMin(outer.left(), available.right() + 1 - outer.width());
    int y = qMin(outer.top(), available.bottom() + 1 - outer.height());
    x = qMax(x, available.left());
    y = qMax(y, available.top());
    if (x == outer.left() && y == outer.top())
        return false;
    // The inside goes where it leaves room for the frame above and to the
    // left; QWidget::move() would reckon with its own idea of the frame,
    // which may lag, so the window is moved by the difference.
    const QPoint inside(x + frame.left(), y + frame.top());
    window->move(window->pos() + (inside - window->geometry().topLeft()));
    window->setProperty(kPlacedInside, true);
    return true;
}

bool isAwaitingPlace(const QWidget* window)
{
    return window->property(kAwaitingPlace).toBool();
}

} // namespace

ScreenFitFilter::ScreenFitFilter(QObject* parent) : QObject(parent) {}

void ScreenFitFilter::installOnApplication()
{
    if (!qApp)
        return;
    auto* filter = new ScreenFitFilter(qApp);
    qApp->installEventFilter(filter);
    filter->m_framesAreTold =
        FrameExtentsWatcher::installOnApplication([filter](QWidget* window) { filter->frameChanged(window); });
}

void ScreenFitFilter::frameChanged(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    // The window system has taken the window manager's word in by now.
    if (const QWindow* handle = window->windowHandle())
        window->setProperty(kToldFrame, QVariant::fromValue(handle->frameMargins()));
    if (isFittedWindow(window))
        fitWhenShown(window, QEvent::None, true);
}

QMargins ScreenFitFilter::frameOf(const QWidget* window) const
{
    if (!m_framesAreTold)
        return strutOf(window);
    return window->property(kToldFrame).value<QMargins>();
}

QMargins ScreenFitFilter::expectedFrame(const QWidget* window) const
{
    // A window shown again keeps its frame; a dialog gets one like its
    // parent's; else one like the last the window manager drew.
    const QMargins own = frameOf(window);
    if (!own.isNull())
        return own;
    if (const QWidget* parent = window->parentWidget()) {
        const QMargins parents = frameOf(parent->window());
        if (!parents.isNull())
            return parents;
    }
    return m_lastFrame;
}

void ScreenFitFilter::fitAtShow(QWidget* window)
{
    window->setProperty(kFittedFrame, QVariant());
    // A window shown again that the window manager had framed keeps its
    // inside where it was; a new one opens with its frame at its corner.
    window->setProperty(kPlacedInside, window->property(kToldFrame).isValid());
    const QMargins frame = expectedFrame(window);
    if (!frame.isNull())
        m_lastFrame = frame;
    QScreen* screen = screenOf(window);
    if (!screen)
        return;
    // QDialog centres a dialog that the program has not placed once this
    // event has reached it, and takes one moved before that as placed:
    // the window manager is then asked for the very corner it was moved
    // to. Only its size is fitted now; its place once QDialog has given it.
    if (qobject_cast<QDialog*>(window) && !window->testAttribute(Qt::WA_Moved)) {
        window->setProperty(kAwaitingPlace, true);
        fitSizeInto(window, screen->availableGeometry(), frame);
        return;
    }
    window->setProperty(kAwaitingPlace, false);
    fitWindowInto(window, screen->availableGeometry(), frame);
}

void ScreenFitFilter::fitWhenShown(QWidget* window, QEvent::Type type, bool spontaneous)
{
    QScreen* screen = screenOf(window);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    if (isAwaitingPlace(window)) {
        // The program's own move of a dialog during its show is QDialog's
        // placing it, its inside where the window manager will keep it;
        // its own resizes then are the fit at the show.
        if (!spontaneous) {
            if (type == QEvent::Move) {
                window->setProperty(kAwaitingPlace, false);
                window->setProperty(kPlacedInside, true);
                fitWindowInto(window, available, expectedFrame(window));
            }
            return;
        }
        // The window system has the dialog where QDialog left it.
        window->setProperty(kAwaitingPlace, false);
    }
    const QMargins frame = frameOf(window);
    if (frame.isNull()) {
        // Not framed yet: the program's own resizes (a dialog that grows)
        // are fitted with the frame to come.
        if (type == QEvent::Resize && !spontaneous)
            fitWindowInto(window, available, expectedFrame(window));
        return;
    }
    const QVariant fitted = window->property(kFittedFrame);
    if (!fitted.isValid() || fitted.value<QMargins>() != frame) {
        // The window manager has put its frame around the window, or
        // another one: the fit so far only guessed it.
        m_lastFrame = frame;
        window->setProperty(kFittedFrame, QVariant::fromValue(frame));
        window->setProperty(kPlacedInside, true);
        fitWindowInto(window, available, frame);
        return;
    }
    // The user moves and sizes a shown window as they like; the program's
    // own resizes are fitted again.
    if (type == QEvent::Resize && !spontaneous)
        fitWindowInto(window, available, frame);
}

bool ScreenFitFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize && type != QEvent::WindowActivate)
        return QObject::eventFilter(watched, event);
    if (!watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    if (!isFittedWindow(widget))
        return QObject::eventFilter(watched, event);
    // The show event reaches a window before it appears on the screen.
    if (type == QEvent::Show)
        fitAtShow(widget);
    else if (widget->isVisible())
        fitWhenShown(widget, type, event->spontaneous());
    return QObject::eventFilter(watched, event);
}
