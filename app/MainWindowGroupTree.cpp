// The profile tree following changes of keyword groups and extra information
// in place, as the user has just made them: a new group comes first under its
// profile, moved keywords come last under their new parent. The next rebuild
// of the tree shows the stored order instead (groups sorted, keywords in the
// profile order).
#include "app/MainWindow.h"

#include "app/ProfileTreeWidget.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/session/ProfileSession.h"

#include "ui_MainWindow.h"

#include <QHash>
#include <QSignalBlocker>

namespace {

using Kind = ProfileTreeWidget::ItemKind;

// The keyword items under a profile item, directly or in a group, in the
// order of the names given; names without an item are passed over.
QList<QTreeWidgetItem*> keywordItemsNamed(const QTreeWidgetItem* profileItem, const QStringList& names)
{
    QHash<QString, QTreeWidgetItem*> byName;
    const auto note = [&byName](QTreeWidgetItem* item) {
        if (ProfileTreeWidget::isKind(item, Kind::Keyword))
            byName.insert(item->text(0), item);
    };
    for (int row = 0; row < profileItem->childCount(); ++row) {
        QTreeWidgetItem* child = profileItem->child(row);
        note(child);
        for (int inner = 0; inner < child->childCount(); ++inner)
            note(child->child(inner));
    }
    QList<QTreeWidgetItem*> items;
    for (const QString& name : names) {
        if (QTreeWidgetItem* item = byName.value(name))
            items.append(item);
    }
    return items;
}

QTreeWidgetItem* groupItemNamed(const QTreeWidgetItem* profileItem, const QString& group)
{
    for (int row = 0; row < profileItem->childCount(); ++row) {
        QTreeWidgetItem* child = profileItem->child(row);
        if (ProfileTreeWidget::isKind(child, Kind::Group) && child->text(0) == group)
            return child;
    }
    return nullptr;
}

// Moves the items, in order, to the end of target's children. The current
// item and the selection stay on the same items; the caller keeps the
// tree's signals blocked.
void moveItems(QTreeWidget* tree, const QList<QTreeWidgetItem*>& items, QTreeWidgetItem* target)
{
    QTreeWidgetItem* current = tree->currentItem();
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    for (QTreeWidgetItem* item : items) {
        item->parent()->removeChild(item);
        target->addChild(item);
    }
    target->setExpanded(true);
    tree->clearSelection();
    if (current)
        tree->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : selected)
        item->setSelected(true);
}

} // namespace

QTreeWidgetItem* MainWindow::profileItemOf(const KeywordProject* profile) const
{
    if (!profile)
        return nullptr;
    QTreeWidgetItem* item = ui->treeWidgetKeyword->topLevelItem(m_session->rowOfProfile(profile->url()));
    return item && item->text(0) == profile->url() ? item : nullptr;
}

void MainWindow::followGroupAdded(KeywordProject* profile, const QString& group)
{
    // The flat view shows no groups.
    QTreeWidgetItem* profileItem = isGroupView() ? profileItemOf(profile) : nullptr;
    if (profileItem)
        profileItem->insertChild(0, ProfileTreeWidget::newItem(Kind::Group, nullptr, group));
}

void MainWindow::followGroupRemoved(KeywordProject* profile, const QString& group)
{
    QTreeWidgetItem* profileItem = isGroupView() ? profileItemOf(profile) : nullptr;
    QTreeWidgetItem* groupItem = profileItem ? groupItemNamed(profileItem, group) : nullptr;
    if (!groupItem)
        return;
    QTreeWidget* tree = ui->treeWidgetKeyword;
    {
        const QSignalBlocker quiet(tree);
        // A deleted current group leaves its profile current.
        if (tree->currentItem() == groupItem)
            tree->setCurrentItem(profileItem);
        QList<QTreeWidgetItem*> keywords;
        for (int row = 0; row < groupItem->childCount(); ++row)
            keywords.append(groupItem->child(row));
        // After the profile's other ungrouped keywords.
        moveItems(tree, keywords, profileItem);
        delete groupItem;
    }
    refreshViewsAfterTreeChange();
}

void MainWindow::followKeywordsRegrouped(KeywordProject* profile, const QStringList& keywords, const QString& group)
{
    QTreeWidgetItem* profileItem = isGroupView() ? profileItemOf(profile) : nullptr;
    if (!profileItem)
        return;
    QTreeWidgetItem* target = group.isEmpty() ? profileItem : groupItemNamed(profileItem, group);
    if (!target) {
        // A group the tree does not show yet: the profile's item shows the stored state.
        rebuildProfileItem(m_session->rowOfProfile(profile->url()));
    } else {
        const QSignalBlocker quiet(ui->treeWidgetKeyword);
        moveItems(ui->treeWidgetKeyword, keywordItemsNamed(profileItem, keywords), target);
    }
    refreshViewsAfterTreeChange();
}

void MainWindow::followExtraInfoChanged(KeywordProject* profile, const QString& keyword, const QString& text)
{
    QTreeWidgetItem* profileItem = profileItemOf(profile);
    if (!profileItem)
        return;
    if (keyword.isEmpty()) {
        profileItem->setText(1, text);
        return;
    }
    for (QTreeWidgetItem* item : keywordItemsNamed(profileItem, {keyword}))
        item->setText(1, text);
    // The keyword view shows the extra information of its keyword.
    if (m_shownKeyword && m_shownKeyword->projectUrl() == profile->url() && m_shownKeyword->name() == keyword)
        ui->lblExtraInfo->setText(text);
}
