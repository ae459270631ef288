#pragma once

#include "app/commands/ProfileSelection.h"

#include <functional>

class MainWindow;
class QAction;
class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

// The selection of the window's profile tree as the commands read it: the
// current profile, group and keyword as the window's accessors give them,
// the rest read from the tree's items.
class TreeWidgetSelection : public ProfileSelection
{
public:
    // groupView is the action that switches the group view; widenColumn
    // widens the tree's first column to a profile just shown.
    TreeWidgetSelection(const MainWindow* window, QTreeWidget* tree, const QAction* groupView,
                        const QComboBox* category, std::function<void()> widenColumn);

    bool hasCurrentItem() const override;
    ItemKind currentKind() const override;
    QString currentName() const override;
    int currentChildCount() const override;
    int currentProfileRow() const override;
    KeywordProject* currentProfile() const override;
    QString currentGroup() const override;
    Keyword* currentKeyword() const override;
    QList<Item> selectedItems(Order order) const override;
    bool isGroupView() const override;
    QString shownCategory() const override;
    void showProfile(int row) override;
    void showGroup(int row, const QString& group) override;

private:
    static ItemKind kindOf(const QTreeWidgetItem* item);
    Item itemOf(const QTreeWidgetItem* item) const;

    const MainWindow* m_window;
    QTreeWidget* m_tree;
    const QAction* m_groupView;
    const QComboBox* m_category;
    std::function<void()> m_widenColumn;
};
