// What the user does to the profile tree itself: the category filter, the
// quick filter, the context menu, the double click on the extra information
// and the scope of the update-for-one-engine commands.
#include "app/MainWindow.h"

#include "app/ProfileTreeModel.h"
#include "app/ProfileTreeView.h"
#include "core/model/KeywordProject.h"
#include "core/store/SqlDb.h"

#include "ui_MainWindow.h"

#include <QMenu>

namespace {

using Kind = ProfileTreeModel::Kind;

// The entries of the tree's context menu per kind of current item, as
// actions of the form; a null entry is a separator.
using FormAction = QAction* Ui_MainWindow::*;

const FormAction profileMenu[] = {
    &Ui_MainWindow::action_New_Project,
    &Ui_MainWindow::action_Update_Project,
    &Ui_MainWindow::action_Remove_Project,
    nullptr,
    &Ui_MainWindow::action_Add_Keyword,
    nullptr,
    &Ui_MainWindow::action_Set_Search_Engine,
    &Ui_MainWindow::actionSet_Extra_Information,
    nullptr,
    &Ui_MainWindow::action_Add_a_Group,
};

const FormAction groupMenu[] = {
    &Ui_MainWindow::actionUpdate_Group,
    &Ui_MainWindow::actionSet_Search_Engine_For_Group,
    nullptr,
    &Ui_MainWindow::action_Remove_a_Group,
};

const FormAction keywordMenu[] = {
    &Ui_MainWindow::action_Add_Keyword,
    &Ui_MainWindow::action_Update_Keyword_Rank,
    &Ui_MainWindow::actionUpdate_Selected_Keywords,
    &Ui_MainWindow::action_Remove_Keyword,
    nullptr,
    &Ui_MainWindow::actionSet_Extra_Information,
    nullptr,
    &Ui_MainWindow::action_Move_a_Keyword_to_Group,
    &Ui_MainWindow::actionMove_a_keyword_out_of_Group,
};

// The scope actions of the update-for-one-engine command and the scope each sets.
struct ScopeAction
{
    FormAction action;
    int scope;
};

const ScopeAction scopeActions[] = {
    {&Ui_MainWindow::actionSingle_Profile, 0},
    {&Ui_MainWindow::actionAll_Profiles, 1},
    {&Ui_MainWindow::actionProfiles_in_Category, 2},
};

template <std::size_t N> void addEntries(QMenu* menu, const Ui_MainWindow* form, const FormAction (&entries)[N])
{
    for (FormAction entry : entries) {
        if (entry)
            menu->addAction(form->*entry);
        else
            menu->addSeparator();
    }
}

} // namespace

// --- Categories ---

void MainWindow::loadProfileCategoryList()
{
    ui->comboBoxProfileCategory->clear();
    ui->comboBoxProfileCategory->addItem(tr("All Profiles"));
    ui->comboBoxProfileCategory->addItems(SqlDb::instance()->categoryList());
}

void MainWindow::on_comboBoxProfileCategory_currentTextChanged(const QString& category)
{
    // An emptied box (while it is refilled) names no category to filter by.
    if (category.isEmpty())
        return;
    const bool allProfiles = category == tr("All Profiles");
    const QStringList inCategory = allProfiles ? QStringList() : SqlDb::instance()->profileListInCategory(category);
    // Only rows with children are shown or hidden here; keywords, and
    // profiles without keywords, keep their state. Groups are never hidden.
    // Every profile's results are loaded at start, so nothing is left to
    // load for the profiles now shown.
    ProfileTreeView* tree = ui->treeWidgetKeyword;
    tree->setCurrentRow(tree->showProfilesWithChildren(allProfiles ? nullptr : &inCategory));
}

bool MainWindow::isCategoryShown() const
{
    // Entry 0 is "All Profiles".
    return ui->comboBoxProfileCategory->currentIndex() > 0;
}

void MainWindow::showAllProfiles()
{
    ui->comboBoxProfileCategory->setCurrentIndex(0);
}

QStringList MainWindow::profilesInShownCategory() const
{
    return SqlDb::instance()->profileListInCategory(ui->comboBoxProfileCategory->currentText());
}

void MainWindow::refilterByCategory()
{
    if (!isCategoryShown())
        return;
    const QStringList inCategory = profilesInShownCategory();
    ProfileTreeView* tree = ui->treeWidgetKeyword;
    const QModelIndex firstShown = tree->showProfilesWithChildren(&inCategory);
    // A current row the filter now hides would be a target the user cannot see.
    const QModelIndex current = ProfileTreeModel::profileIndexOf(tree->currentRow());
    if (current.isValid() && tree->isRowHidden(current.row(), QModelIndex()))
        tree->setCurrentRow(firstShown);
}

void MainWindow::followProfileAdded(KeywordProject* profile)
{
    // The user sees what the command made, and the box says what is shown.
    if (isCategoryShown() && !profilesInShownCategory().contains(profile->url()))
        showAllProfiles();
}

// --- Quick filter ---

void MainWindow::on_lineEditKeywordsQuickFilter_textChanged(const QString& text)
{
    // Leaves only: a profile or group stays visible with all its keywords
    // filtered away.
    ui->treeWidgetKeyword->filterLeaves(text);
}

// --- Context menu and double click ---

void MainWindow::on_treeWidgetKeyword_customContextMenuRequested(const QPoint& pos)
{
    ProfileTreeView* tree = ui->treeWidgetKeyword;
    if (!tree->indexAt(pos).isValid())
        return;
    // One menu at a time: the one of an earlier request goes.
    delete treeMenu;
    treeMenu = new QMenu(tree);
    const QModelIndex current = tree->currentRow();
    if (!current.parent().isValid())
        addEntries(treeMenu, ui, profileMenu);
    else if (ProfileTreeModel::isKind(current, Kind::Group))
        addEntries(treeMenu, ui, groupMenu);
    else
        addEntries(treeMenu, ui, keywordMenu);
    // popup(), not exec(): the menu runs in the window's own event loop and
    // the chosen entry's action runs its command.
    treeMenu->popup(tree->viewport()->mapToGlobal(pos));
}

void MainWindow::on_treeWidgetKeyword_doubleClicked(const QModelIndex& index)
{
    if (!index.isValid() || index.column() != 1)
        return;
    if (ProfileTreeModel::isKind(ui->treeWidgetKeyword->currentRow(), Kind::Group))
        return;
    on_actionSet_Extra_Information_triggered();
}

// --- Scope of the update-for-one-engine command ---

void MainWindow::chooseUpdateScope(int scope)
{
    updateScope = scope;
    for (const ScopeAction& entry : scopeActions)
        (ui->*entry.action)->setChecked(entry.scope == scope);
}

void MainWindow::on_actionSingle_Profile_triggered()
{
    chooseUpdateScope(0);
}

void MainWindow::on_actionAll_Profiles_triggered()
{
    chooseUpdateScope(1);
}

void MainWindow::on_actionProfiles_in_Category_triggered()
{
    chooseUpdateScope(2);
}
