// The profile tree: one top-level item per loaded profile, under it the
// keywords (flat view) or the keyword groups with their keywords (group
// view); it follows the session's changes one profile at a time, and tells
// the commands which profile, group and keyword the current item stands for.
#include "app/MainWindow.h"

#include "app/ProfileTreeWidget.h"
#include "app/SummaryTableModel.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"

#include "ui_MainWindow.h"

#include <QSignalBlocker>

namespace {

using Kind = ProfileTreeWidget::ItemKind;

enum ProfileOrder { CustomisedOrder = 2 };

int rowOf(const QTreeWidgetItem* item)
{
    if (!item)
        return -1;
    const QTreeWidgetItem* parent = item->parent();
    return parent ? parent->indexOfChild(const_cast<QTreeWidgetItem*>(item))
                  : item->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
}

} // namespace

// --- Filling ---

void MainWindow::loadProjectsFromDb()
{
    // The tree follows the session's profilesReset.
    m_session->loadProfiles();
}

void MainWindow::refillProfileTree()
{
    QTreeWidget* tree = ui->treeWidgetKeyword;
    tree->clear();
    refillTreeItems();
    if (tree->topLevelItemCount() == 0)
        return;
    tree->expandAll();
    QTreeWidgetItem* first = tree->topLevelItem(0);
    if (isGroupView()) {
        tree->setCurrentItem(first);
    } else if (first->childCount() > 0) {
        tree->setCurrentItem(first->child(0));
    }
    tree->scrollToTop();
}

void MainWindow::refillTreeItems()
{
    // Built apart and added in one go: a tree of thousands of keywords fills
    // in one step.
    QList<QTreeWidgetItem*> items;
    for (KeywordProject* profile : keywordProjects())
        items.append(newProfileItem(profile));
    ui->treeWidgetKeyword->addTopLevelItems(items);
}

void MainWindow::fillProjectToUi(KeywordProject* project)
{
    ui->treeWidgetKeyword->addTopLevelItem(newProfileItem(project));
}

void MainWindow::widenFirstTreeColumn()
{
    // The column is sized to the list at start, which may have been empty:
    // a profile added later must not show as "wi...".
    QTreeWidget* tree = ui->treeWidgetKeyword;
    const int before = tree->columnWidth(0);
    tree->resizeColumnToContents(0);
    if (tree->columnWidth(0) < before)
        tree->setColumnWidth(0, before);
}

QTreeWidgetItem* MainWindow::newProfileItem(KeywordProject* project) const
{
    const QString url = project->url();
    QTreeWidgetItem* item =
        ProfileTreeWidget::newItem(Kind::Profile, nullptr, url, SqlDb::instance()->extraInfoOfProfile(url));
    fillKeywordItems(item, project);
    return item;
}

void MainWindow::fillKeywordItems(QTreeWidgetItem* profileItem, const KeywordProject* project) const
{
    // A profile without keywords shows no groups either.
    if (project->keywords().isEmpty())
        return;
    SqlDb* store = SqlDb::instance();
    const QString url = project->url();
    const QStringList groups =
        isGroupView() ? store->groupListFromProfile(url).split(QLatin1Char('#'), Qt::SkipEmptyParts) : QStringList();
    if (!groups.isEmpty()) {
        fillGroupedKeywordItems(profileItem, project, groups);
        return;
    }
    const QHash<QString, QString> extras = store->extraInfoOfKeywords(url);
    for (const QString& name : project->keywordList())
        ProfileTreeWidget::newItem(Kind::Keyword, profileItem, name, extras.value(name));
}

void MainWindow::fillGroupedKeywordItems(QTreeWidgetItem* profileItem, const KeywordProject* project,
                                         QStringList groups) const
{
    SqlDb* store = SqlDb::instance();
    const QString url = project->url();
    const QHash<QString, QString> extras = store->extraInfoOfKeywords(url);
    const bool keepStoredOrder = options->getSortProfileListBy() == CustomisedOrder;
    groups.sort(Qt::CaseSensitive);
    for (const QString& group : std::as_const(groups)) {
        QTreeWidgetItem* groupItem = ProfileTreeWidget::newItem(Kind::Group, profileItem, group);
        QStringList names = store->keywordsListInGroup(url, group);
        if (!keepStoredOrder)
            names.sort(Qt::CaseSensitive);
        for (const QString& name : std::as_const(names))
            ProfileTreeWidget::newItem(Kind::Keyword, groupItem, name, extras.value(name));
    }
    for (const QString& name : store->keywordsListNotInGroup(url))
        ProfileTreeWidget::newItem(Kind::Keyword, profileItem, name, extras.value(name));
}

void MainWindow::refreshProfileTreeList()
{
    refillTreeKeepingCurrent();
    loadProfileCategoryList();
}

void MainWindow::refillTreeKeepingCurrent()
{
    auto* tree = static_cast<ProfileTreeWidget*>(ui->treeWidgetKeyword);
    const QStringList currentPath = ProfileTreeWidget::pathOf(tree->currentItem());
    const QSignalBlocker quiet(tree);
    tree->clear();
    refillTreeItems();
    tree->expandAll();
    if (QTreeWidgetItem* again = tree->itemAtPath(currentPath))
        tree->setCurrentItem(again);
}

void MainWindow::rebuildProfileItem(int row)
{
    auto* tree = static_cast<ProfileTreeWidget*>(ui->treeWidgetKeyword);
    KeywordProject* profile = profileAt(row);
    QTreeWidgetItem* old = tree->topLevelItem(row);
    if (!profile || !old)
        return;
    const QStringList currentPath = ProfileTreeWidget::pathOf(tree->currentItem());
    {
        const QSignalBlocker quiet(tree);
        const bool wasExpanded = old->isExpanded();
        delete tree->takeTopLevelItem(row);
        QTreeWidgetItem* item = newProfileItem(profile);
        tree->insertTopLevelItem(row, item);
        if (wasExpanded)
            item->setExpanded(true);
        for (int i = 0; i < item->childCount(); ++i)
            item->child(i)->setExpanded(true);
        if (QTreeWidgetItem* again = tree->itemAtPath(currentPath))
            tree->setCurrentItem(again);
        else if (!currentPath.isEmpty() && currentPath.constFirst() == profile->url())
            tree->setCurrentItem(item);
    }
}

void MainWindow::on_actionKeywords_In_Group_triggered()
{
    if (keywordProjects().isEmpty())
        return;
    QTreeWidget* tree = ui->treeWidgetKeyword;
    tree->clear();
    refillTreeItems();
    tree->expandAll();
}

// --- Following the session ---

void MainWindow::refreshViewsAfterTreeChange()
{
    showKeywordsDetail();
}

void MainWindow::followProfileAdded(KeywordProject* profile, int row)
{
    QTreeWidgetItem* item = newProfileItem(profile);
    ui->treeWidgetKeyword->insertTopLevelItem(row, item);
    item->setExpanded(true);
}

void MainWindow::followProfileAboutToBeRemoved(KeywordProject* profile, int row)
{
    if (m_summaryModel->profileUrl() == profile->url())
        forgetShownData();
    if (m_shownKeyword && m_shownKeyword->projectUrl() == profile->url())
        forgetShownData();
    // The tree loses the row before the list does: no view may read the rows
    // in between, so the selection change waits for followProfileRemoved.
    const QSignalBlocker quiet(ui->treeWidgetKeyword);
    delete ui->treeWidgetKeyword->takeTopLevelItem(row);
}

void MainWindow::followProfileRemoved()
{
    refreshViewsAfterTreeChange();
}

void MainWindow::followProfileRenamed(const QString& oldUrl, const QString& newUrl)
{
    const int row = m_session->rowOfProfile(newUrl);
    if (QTreeWidgetItem* item = ui->treeWidgetKeyword->topLevelItem(row); item && item->text(0) == oldUrl)
        item->setText(0, newUrl);
    if (currentProfileIndex() == row)
        refreshViewsAfterTreeChange();
}

void MainWindow::followProfilesReordered()
{
    refillTreeKeepingCurrent();
    refreshViewsAfterTreeChange();
}

void MainWindow::followProfileReloaded(KeywordProject* profile)
{
    const int row = m_session->rowOfProfile(profile->url());
    rebuildProfileItem(row);
    if (m_summaryModel->profileUrl() == profile->url() || currentProfileIndex() == row)
        refreshViewsAfterTreeChange();
}

// --- The current item ---

bool MainWindow::isGroupView() const
{
    return ui->actionKeywords_In_Group->isChecked();
}

KeywordProject* MainWindow::profileAt(int row) const
{
    // The tree rows follow keywordProjects(); a tree that got ahead of the
    // list (or behind it) gives no profile rather than the wrong one.
    return m_session->profileAt(row);
}

int MainWindow::currentProfileIndex() const
{
    const QTreeWidgetItem* item = ui->treeWidgetKeyword->currentItem();
    if (!item)
        return -1;
    if (!isGroupView())
        return item->parent() ? rowOf(item->parent()) : rowOf(item);
    if (ProfileTreeWidget::isKind(item, Kind::Group))
        return rowOf(item->parent());
    if (ProfileTreeWidget::isKind(item, Kind::Keyword)) {
        const QTreeWidgetItem* parent = item->parent();
        if (!parent)
            return rowOf(item);
        return parent->parent() ? rowOf(parent->parent()) : rowOf(parent);
    }
    return rowOf(item);
}

int MainWindow::currentGroupIndex() const
{
    const QTreeWidgetItem* item = ui->treeWidgetKeyword->currentItem();
    if (!item || !isGroupView())
        return -1;
    if (ProfileTreeWidget::isKind(item, Kind::Group))
        return rowOf(item);
    if (ProfileTreeWidget::isKind(item, Kind::Keyword) && item->parent() && item->parent()->parent())
        return rowOf(item->parent());
    return -1;
}

int MainWindow::currentKeywordIndex() const
{
    const QTreeWidgetItem* item = ui->treeWidgetKeyword->currentItem();
    if (!item)
        return -1;
    if (!isGroupView())
        return item->parent() ? rowOf(item) : -1;
    return ProfileTreeWidget::isKind(item, Kind::Keyword) ? rowOf(item) : -1;
}

int MainWindow::currentKeywordIndexInGroup() const
{
    return -1;
}

KeywordProject* MainWindow::currentProfile() const
{
    return profileAt(currentProfileIndex());
}

int MainWindow::keywordIndexOfItem(const KeywordProject* profile, const QTreeWidgetItem* item) const
{
    if (!profile || !item || !item->parent())
        return -1;
    // In the group view the item's row is its place in its group, not in the
    // profile's list: the keyword is found by name, and a name the list does
    // not hold shows no keyword rather than another one.
    const int index = isGroupView() ? int(profile->keywordList().indexOf(item->text(0))) : rowOf(item);
    return index < profile->keywords().size() ? index : -1;
}

Keyword* MainWindow::currentKeyword() const
{
    const QTreeWidgetItem* item = ui->treeWidgetKeyword->currentItem();
    if (!item || !item->parent() || ProfileTreeWidget::isKind(item, Kind::Group))
        return nullptr;
    const KeywordProject* profile = currentProfile();
    const int index = keywordIndexOfItem(profile, item);
    return index >= 0 ? profile->keywords().at(index) : nullptr;
}
