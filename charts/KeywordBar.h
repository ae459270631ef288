#pragma once

#include <QGraphicsRectItem>

// One bar of a bar chart of ranks; nothing draws it yet.
class KeywordBar : public QGraphicsRectItem
{
public:
    explicit KeywordBar(QGraphicsItem* parent = nullptr);
};
