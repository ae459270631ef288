// The profile tree: a view of the session's profiles, their groups and
// keywords (ProfileTreeModel follows the session one change at a time); the
// window refreshes its other views after a change and tells the commands
// which profile, group and keyword the current row stands for.
#include "app/MainWindow.h"

#include "app/KeywordDetailModel.h"
#include "app/ProfileTreeModel.h"
#include "app/ProfileTreeView.h"
#include "app/SummaryTableModel.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/session/ProfileSession.h"

#include "ui_MainWindow.h"

#include <QItemSelectionModel>

namespace {

using Kind = ProfileTreeModel::Kind;

} // namespace

// --- Filling ---

void MainWindow::createProfileTree()
{
    // Made before the window follows the session: the window's slots read
    // rows the model has brought in line already.
    m_treeModel = new ProfileTreeModel(m_session, options, this);
    m_treeModel->setGroupView(ui->actionKeywords_In_Group->isChecked());
    ui->treeWidgetKeyword->setProfileModel(m_treeModel);
    // The settings and the menu switch the view alike.
    connect(ui->actionKeywords_In_Group, &QAction::toggled, m_treeModel, &ProfileTreeModel::setGroupView);
    connect(ui->treeWidgetKeyword, &ProfileTreeView::itemSelectionChanged, this, &MainWindow::showKeywordsDetail);
    // After the view has put its current row back.
    connect(m_treeModel, &ProfileTreeModel::changeFinished, this, &MainWindow::refilterByCategory);
}

void MainWindow::loadProjectsFromDb()
{
    // The tree follows the session's profilesReset.
    m_session->loadProfiles();
}

void MainWindow::refillProfileTree()
{
    ProfileTreeView* tree = ui->treeWidgetKeyword;
    if (m_treeModel->rowCount() == 0)
        return;
    // Every profile is new: like a reload of the list, show them all.
    showAllProfiles();
    tree->expandAll();
    makeFirstItemCurrent();
    tree->scrollToTop();
}

bool MainWindow::makeFirstItemCurrent()
{
    ProfileTreeView* tree = ui->treeWidgetKeyword;
    // The first profile the category filter shows.
    QModelIndex first;
    for (int row = 0; row < m_treeModel->rowCount() && !first.isValid(); ++row) {
        if (!tree->isRowHidden(row, QModelIndex()))
            first = m_treeModel->profileIndex(row);
    }
    if (!first.isValid())
        return false;
    // Its first keyword in the flat view; the profile itself in the group
    // view, or when it has no keyword, so that a command always has a target.
    if (!isGroupView() && m_treeModel->rowCount(first) > 0)
        tree->setCurrentRow(m_treeModel->index(0, ProfileTreeModel::NameColumn, first));
    else
        tree->setCurrentRow(first);
    return true;
}

void MainWindow::widenFirstTreeColumn()
{
    // The column is sized to the list at start, which may have been empty:
    // a profile added later must not show as "wi...".
    ProfileTreeView* tree = ui->treeWidgetKeyword;
    const int before = tree->columnWidth(0);
    tree->resizeColumnToContents(0);
    if (tree->columnWidth(0) < before)
        tree->setColumnWidth(0, before);
}

void MainWindow::on_actionKeywords_In_Group_triggered()
{
    // The model has switched (the action's toggled signal); every row is new.
    ui->treeWidgetKeyword->expandAll();
}

// --- Following the session ---

void MainWindow::refreshViewsAfterTreeChange()
{
    showKeywordsDetail();
}

void MainWindow::followProfileAboutToBeRemoved(KeywordProject* profile, int)
{
    if (m_summaryModel->profileUrl() == profile->url())
        forgetShownData();
    // The views follow once the profile has gone (followProfileRemoved).
}

void MainWindow::followProfileRemoved()
{
    // The current item went with the profile (its neighbour may be current
    // now, but not selected): as after a reload, the first profile's first
    // keyword becomes current, so that the next command has a target the
    // user sees. The selection refreshes the views.
    const ProfileTreeView* tree = ui->treeWidgetKeyword;
    const QModelIndex current = tree->currentRow();
    const bool shown = current.isValid() && tree->selectionModel()->isSelected(current);
    if (!shown && makeFirstItemCurrent())
        return;
    refreshViewsAfterTreeChange();
}

void MainWindow::followProfileRenamed(const QString&, const QString& newUrl)
{
    if (currentProfileIndex() == m_session->rowOfProfile(newUrl))
        refreshViewsAfterTreeChange();
}

void MainWindow::followProfilesReordered()
{
    refreshViewsAfterTreeChange();
}

void MainWindow::followProfileReloaded(KeywordProject* profile)
{
    const int row = m_session->rowOfProfile(profile->url());
    if (m_summaryModel->profileUrl() == profile->url() || currentProfileIndex() == row)
        refreshViewsAfterTreeChange();
}

void MainWindow::followGroupRemoved(KeywordProject*, const QString&)
{
    // The flat view shows no groups: nothing it shows changed.
    if (isGroupView())
        refreshViewsAfterTreeChange();
}

void MainWindow::followKeywordsRegrouped(KeywordProject*, const QStringList&, const QString&)
{
    if (isGroupView())
        refreshViewsAfterTreeChange();
}

void MainWindow::followExtraInfoChanged(KeywordProject* profile, const QString& keyword, const QString& text)
{
    // The keyword view shows the extra information of its keyword.
    const Keyword* shown = m_detailModel->keyword();
    if (!keyword.isEmpty() && shown && shown->projectUrl() == profile->url() && shown->name() == keyword)
        ui->lblExtraInfo->setTextOf(QStringLiteral("%1"), {text});
}

// --- The current row ---

bool MainWindow::isGroupView() const
{
    return ui->actionKeywords_In_Group->isChecked();
}

KeywordProject* MainWindow::profileAt(int row) const
{
    // The tree rows follow keywordProjects(); a row the list does not have
    // gives no profile rather than the wrong one.
    return m_session->profileAt(row);
}

int MainWindow::currentProfileIndex() const
{
    const QModelIndex current = ui->treeWidgetKeyword->currentRow();
    return current.isValid() ? ProfileTreeModel::profileIndexOf(current).row() : -1;
}

int MainWindow::currentGroupIndex() const
{
    const QModelIndex current = ui->treeWidgetKeyword->currentRow();
    if (!current.isValid() || !isGroupView())
        return -1;
    if (ProfileTreeModel::isKind(current, Kind::Group))
        return current.row();
    if (ProfileTreeModel::isKind(current.parent(), Kind::Group))
        return current.parent().row();
    return -1;
}

int MainWindow::currentKeywordIndex() const
{
    const QModelIndex current = ui->treeWidgetKeyword->currentRow();
    if (!current.isValid())
        return -1;
    if (!isGroupView())
        return current.parent().isValid() ? current.row() : -1;
    return ProfileTreeModel::isKind(current, Kind::Keyword) ? current.row() : -1;
}

int MainWindow::currentKeywordIndexInGroup() const
{
    return -1;
}

KeywordProject* MainWindow::currentProfile() const
{
    return m_treeModel->profileOf(ui->treeWidgetKeyword->currentRow());
}

Keyword* MainWindow::currentKeyword() const
{
    return m_treeModel->keywordOf(ui->treeWidgetKeyword->currentRow());
}
