#include "gui/ScreenFitFilter.h"

#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QWidget>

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

// Set on a shown window once it has been fitted with its own frame.
const char* const kFittedWithFrame = "quorvaneFittedWithFrame";

QMargins frameOf(const QWidget* window)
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

} // namespace

ScreenFitFilter::ScreenFitFilter(QObject* parent) : QObject(parent) {}

void ScreenFitFilter::installOnApplication()
{
    if (qApp)
        qApp->installEventFilter(new ScreenFitFilter(qApp));
}

bool ScreenFitFilter::fitInto(QWidget* window, const QRect& available)
{
    return fitInto(window, available, frameOf(window));
}

bool ScreenFitFilter::fitInto(QWidget* window, const QRect& available, const QMargins& frame)
{
    if (!available.isValid())
        return false;
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize room = (available.size() - frameSize).expandedTo(QSize(1, 1));
    const QSize minimum = window->minimumSize();
    if (minimum.width() > room.width() || minimum.height() > room.height())
        window->setMinimumSize(minimum.boundedTo(room));
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room));

    // A window's position is that of its frame's corner, also while the
    // frame is still to come: the window manager puts the frame there.
    const QRect outer(window->pos(), window->size() + frameSize);
    int x = qMin(outer.left(), available.right() + 1 - outer.width());
    int y = qMin(outer.top(), available.bottom() + 1 - outer.height());
    x = qMax(x, available.left());
    y = qMax(y, available.top());
    if (x == outer.left() && y == outer.top())
        return false;
    window->move(x, y);
    return true;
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
    window->setProperty(kFittedWithFrame, false);
    const QMargins frame = expectedFrame(window);
    if (!frame.isNull())
        m_lastFrame = frame;
    if (QScreen* screen = screenOf(window))
        fitInto(window, screen->availableGeometry(), frame);
}

void ScreenFitFilter::fitWhenShown(QWidget* window, const QEvent* event)
{
    const QMargins frame = frameOf(window);
    QScreen* screen = screenOf(window);
    if (!screen)
        return;
    if (window->property(kFittedWithFrame).toBool() || frame.isNull()) {
        // The user moves and sizes a shown window as they like; the
        // program's own resizes (a dialog that grows) are fitted again.
        if (event->type() == QEvent::Resize && !event->spontaneous())
            fitInto(window, screen->availableGeometry(), frame.isNull() ? expectedFrame(window) : frame);
        return;
    }
    // The window manager has put its frame around the window: the fit at
    // the show only guessed it.
    m_lastFrame = frame;
    window->setProperty(kFittedWithFrame, true);
    if (fitInto(window, screen->availableGeometry(), frame))
        return;
    // A window manager can tell the program another place than the one it
    // gave a window it was asked to place (icewm reports such a dialog 19
    // pixels lower than it shows it, its title bar then partly above the
    // screen). Asked once more now that the window is framed, it puts the
    // window where the program believes it is; a move to the same place
    // would not be passed on, hence the step aside and back.
    const QPoint place = window->pos();
    window->move(place + QPoint(0, 1));
    window->move(place);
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
        fitWhenShown(widget, event);
    return QObject::eventFilter(watched, event);
}
