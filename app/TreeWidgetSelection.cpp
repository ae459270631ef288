/*
 * Answers ProfileSelection's questions from the profile tree widget, the group-view action and the
 * category box. Questions about the current profile, its row and the current keyword go to the
 * main window. Item kinds come from ProfileTreeWidget's markings, and anything that is neither a
 * group nor a keyword counts as a profile. showProfile and showGroup move the tree's current item;
 * only showProfile expands the item and calls the width callback given at construction.
 */
#include "app/TreeWidgetSelection.h"

#include "app/MainWindow.h"
#include "app/ProfileTreeWidget.h"

#include <QAction>
#include <QComboBox>
#include <QTreeWidgetItemIterator>

#include <utility>

namespace {

using TreeKind = ProfileTreeWidget::ItemKind;

} // namespace

TreeWidgetSelection::TreeWidgetSelection(const MainWindow* window, QTreeWidget* tree, const QAction* groupView,
                                         const QComboBox* category, std::function<void()> widenColumn)
    : m_window(window), m_tree(tree), m_groupView(groupView), m_category(category),
      m_widenColumn(std::move(widenColumn))
{
}

bool TreeWidgetSelection::hasCurrentItem() const
{
    // Both a valid current row and a non-empty tree are required.
    return m_tree->currentIndex().row() >= 0 && m_tree->topLevelItemCount() > 0;
}

ProfileSelection::ItemKind TreeWidgetSelection::kindOf(const QTreeWidgetItem* item)
{
    if (!item)
        return ItemKind::None;
    if (ProfileTreeWidget::isKind(item, TreeKind::Group))
        return ItemKind::Group;
    if (ProfileTreeWidget::isKind(item, TreeKind::Keyword))
        return ItemKind::Keyword;
    // Any item that is neither a group nor a keyword counts as a profile.
    return ItemKind::Profile;
}

ProfileSelection::ItemKind TreeWidgetSelection::currentKind() const
{
    return kindOf(m_tree->currentItem());
}

QString TreeWidgetSelection::currentName() const
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    return item ? item->text(0) : QString();
}

int TreeWidgetSelection::currentChildCount() const
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    return item ? item->childCount() : 0;
}

int TreeWidgetSelection::currentProfileRow() const
{
    return m_window->currentProfileIndex();
}

KeywordProject* TreeWidgetSelection::currentProfile() const
{
    return m_window->currentProfile();
}

QString TreeWidgetSelection::currentGroup() const
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    // Outside group view no group is current, even on a group item.
    if (!item || !isGroupView())
        return QString();
    if (ProfileTreeWidget::isKind(item, TreeKind::Group))
        return item->text(0);
    // A keyword under a group gives that group's name; a keyword directly under a profile gives
    // none.
    if (ProfileTreeWidget::isKind(item->parent(), TreeKind::Group))
        return item->parent()->text(0);
    return QString();
}

Keyword* TreeWidgetSelection::currentKeyword() const
{
    return m_window->currentKeyword();
}

ProfileSelection::Item TreeWidgetSelection::itemOf(const QTreeWidgetItem* item) const
{
    Item selected;
    selected.kind = kindOf(item);
    // item must not be null. Both paths of selectedItems pass only items taken from the tree.
    selected.name = item->text(0);
    selected.profileRow =
        m_tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(ProfileTreeWidget::topLevelOf(item)));
    selected.inGroup = ProfileTreeWidget::isKind(item->parent(), TreeKind::Group);
    return selected;
}

QList<ProfileSelection::Item> TreeWidgetSelection::selectedItems(Order order) const
{
    QList<Item> items;
    // This order keeps the sequence selectedItems() returns. The other order walks the selected
    // items in the tree's own order.
    if (order == Order::Selection) {
        const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
        for (const QTreeWidgetItem* item : selected)
            items.append(itemOf(item));
        return items;
    }
    for (QTreeWidgetItemIterator it(m_tree, QTreeWidgetItemIterator::Selected); *it; ++it)
        items.append(itemOf(*it));
    return items;
}

bool TreeWidgetSelection::isGroupView() const
{
    return m_groupView->isChecked();
}

QString TreeWidgetSelection::shownCategory() const
{
    return m_category->currentText();
}

void TreeWidgetSelection::showProfile(int row)
{
    QTreeWidgetItem* item = m_tree->topLevelItem(row);
    // A row out of range does nothing.
    if (!item)
        return;
    item->setExpanded(true);
    m_tree->setCurrentItem(item);
    // Called after the item has become current.
    m_widenColumn();
}

void TreeWidgetSelection::showGroup(int row, const QString& group)
{
    QTreeWidgetItem* profileItem = m_tree->topLevelItem(row);
    // Only direct children of the profile are searched. A missing profile or group leaves the
    // current item as it was.
    for (int child = 0; profileItem && child < profileItem->childCount(); ++child) {
        QTreeWidgetItem* item = profileItem->child(child);
        if (ProfileTreeWidget::isKind(item, TreeKind::Group) && item->text(0) == group) {
            m_tree->setCurrentItem(item);
            return;
        }
    }
}
