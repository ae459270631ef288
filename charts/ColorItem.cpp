/*
 * Builds a legend entry; a QObject parent, when given, deletes it with itself.
 */
#include "charts/ColorItem.h"

ColorItem::ColorItem(QObject* parent) : QObject(parent) {}
