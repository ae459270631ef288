#include "charts/ChartView.h"

#include "charts/ChartScene.h"

#include <QResizeEvent>

ChartView::ChartView(QWidget* parent) : QGraphicsView(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setInteractive(true);
    setRenderHints(QPainter::SmoothPixmapTransform);
    setDragMode(QGraphicsView::NoDrag);
    // The viewport paints no background of its own: the scene draws it.
    QPalette clear = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        clear.setBrush(group, QPalette::Base, Qt::NoBrush);
    setPalette(clear);
}

void ChartView::setChartScene(ChartScene* scene)
{
    chartScene = scene;
    setScene(scene);
    if (chartScene)
        chartScene->resize(viewport()->size());
}

void ChartView::clearScene()
{
    if (chartScene)
        chartScene->clearChart();
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    // The scene takes the viewport's size, which is the view's less its
    // frame, so that the chart fills the view exactly.
    if (chartScene)
        chartScene->resize(viewport()->size());
    QGraphicsView::resizeEvent(event);
}
