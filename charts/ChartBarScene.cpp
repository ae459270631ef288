/*
 * Builds the scene for rank bar charts, handing the parent to QGraphicsScene.
 */
#include "charts/ChartBarScene.h"

ChartBarScene::ChartBarScene(QObject* parent) : QGraphicsScene(parent) {}
