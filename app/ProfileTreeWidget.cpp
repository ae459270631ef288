#include "app/ProfileTreeWidget.h"

ProfileTreeWidget::ProfileTreeWidget(QWidget* parent) : QTreeWidget(parent) {}
