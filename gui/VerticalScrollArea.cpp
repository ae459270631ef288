#include "gui/VerticalScrollArea.h"

#include <QScrollBar>

VerticalScrollArea::VerticalScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QSize VerticalScrollArea::sizeHint() const
{
    // The whole pane: QScrollArea would ask for some twenty lines at most.
    if (!widget())
        return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame, frame);
}

QSize VerticalScrollArea::minimumSizeHint() const
{
    // As narrow as the pane allows with the scroll bar beside it, as low as
    // a scroll bar allows.
    const QSize least = QScrollArea::minimumSizeHint();
    if (!widget())
        return least;
    const int width = widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    return QSize(width, least.height());
}
