#pragma once

#include <QScrollArea>

// Holds a pane of controls that may be taller than a small screen leaves
// room for (large fonts): the pane keeps its width and scrolls up and down
// where it is cut, and shows whole, without a scroll bar, where there is
// room. The pane is the area's widget, resized with it.
class VerticalScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit VerticalScrollArea(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
