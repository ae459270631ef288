#include "app/RankTableWidget.h"

RankTableWidget::RankTableWidget(QWidget* parent) : QTableWidget(parent) {}
