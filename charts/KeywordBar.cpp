/*
 * Constructs the bar item, handing its optional parent to QGraphicsRectItem unchanged.
 */
#include "charts/KeywordBar.h"

KeywordBar::KeywordBar(QGraphicsItem* parent) : QGraphicsRectItem(parent) {}
