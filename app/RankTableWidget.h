#pragma once

#include <QTableWidget>

// The detail table of the main window: one row per engine variant of the
// current keyword. The form sets its columns and flags; sorting by header
// clicks comes with the detail view.
class RankTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    explicit RankTableWidget(QWidget* parent = nullptr);
};
