#include "gui/ScreenFitFilter.h"

#include <QApplication>
#include <QEvent>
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

void ScreenFitFilter::fitInto(QWidget* window, const QRect& available)
{
    if (!available.isValid())
        return;
    // The window manager's frame, once the window has one, counts too.
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    const QSize room = (available.size() - frame).expandedTo(QSize(1, 1));
    const QSize minimum = window->minimumSize();
    if (minimum.width() > room.width() || minimum.height() > room.height())
        window->setMinimumSize(minimum.boundedTo(room));
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room));

    const QRect outer(window->pos(), window->size() + frame);
    int x = qMin(outer.left(), available.right() + 1 - outer.width());
    int y = qMin(outer.top(), available.bottom() + 1 - outer.height());
    x = qMax(x, available.left());
    y = qMax(y, available.top());
    if (x != outer.left() || y != outer.top())
        window->move(x, y);
}

bool ScreenFitFilter::eventFilter(QObject* watched, QEvent* event)
{
    // The show event reaches a window before it appears on the screen.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isFittedWindow(widget)) {
            if (QScreen* screen = screenOf(widget))
                fitInto(widget, screen->availableGeometry());
        }
    }
    return QObject::eventFilter(watched, event);
}
