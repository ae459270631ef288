#pragma once

#include <QGraphicsView>
#include <QPointer>

class ChartScene;

// The widget that shows a chart scene and keeps the scene as large as its
// viewport. It does not own the scene.
class ChartView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit ChartView(QWidget* parent = nullptr);

    // Shows the scene and resizes it with the view from now on.
    void setChartScene(ChartScene* scene);
    ChartScene* chartSceneShown() const { return chartScene; }
    // Deletes every item of the scene (the scene forgets its chart too).
    void clearScene();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<ChartScene> chartScene;
};
