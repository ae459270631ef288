#pragma once

#include <QGraphicsScene>

// A scene for bar charts of ranks; nothing draws on it yet.
class ChartBarScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit ChartBarScene(QObject* parent = nullptr);
};
