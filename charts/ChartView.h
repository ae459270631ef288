#pragma once

#include <QGraphicsView>

class ChartScene;

// The widget that shows a chart scene and keeps the scene as large as itself.
class ChartView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit ChartView(QWidget* parent = nullptr);

    // Shows the scene (not owned) and resizes it with the view from now on.
    void setChartScene(ChartScene* scene);
    ChartScene* scene() const { return chartScene; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ChartScene* chartScene = nullptr;
};
