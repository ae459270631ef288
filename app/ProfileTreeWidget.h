#pragma once

#include <QTreeWidget>

// The profile tree of the main window. The form sets its columns, header and
// flags; the tree's own behaviour (filling, filters, context menus) lives in
// the main window's profile-tree code.
class ProfileTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit ProfileTreeWidget(QWidget* parent = nullptr);
};
