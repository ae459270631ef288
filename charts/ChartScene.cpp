#include "charts/ChartScene.h"

ChartScene::ChartScene(QObject* parent)
    : QGraphicsScene(parent), m_startDate(QDate::currentDate().addMonths(-1)), m_endDate(QDate::currentDate())
{}
