// Commands that organise a profile's keywords and describe them: keyword
// groups (new, deleted, keywords put in or taken out, a group's own engine
// variants), the extra information of profiles and keywords, and competitor
// addresses. They ask, write through the session, and the tree follows the
// session's signals (MainWindowGroupTree.cpp).
#include "app/MainWindow.h"

#include "app/ProfileTreeWidget.h"
#include "app/commands/CommandGuard.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/competitors/CompetitorEntry.h"
#include "dialogs/profiles/DialogSetSearchEngine.h"
#include "dialogs/profiles/EngineSettingsBinding.h"
#include "dialogs/summary/KeywordsSummaryTable.h"
#include "gui/ModalSeam.h"

#include "ui_MainWindow.h"

#include <QLineEdit>
#include <QStandardItemModel>

namespace {

using Kind = ProfileTreeWidget::ItemKind;

// Why a new group name is refused, tested in this order.
struct GroupNameRule
{
    bool (*refuses)(SqlDb* store, const QString& url, const QString& name);
    const char* text;
};

const GroupNameRule groupNameRules[] = {
    {[](SqlDb* store, const QString& url, const QString& name) {
         return name.isEmpty() || store->isGroupExist(url, name);
     },
     QT_TRANSLATE_NOOP("MainWindow", "This group has already exist, please enter a new name!")},
    {[](SqlDb* store, const QString& url, const QString& name) { return store->isKeywordExist(name, url); },
     QT_TRANSLATE_NOOP("MainWindow", "This name is the same as a keyword, please enter a different name!")},
    // The stored group list is joined by "#": such a name would read back as two groups.
    {[](SqlDb*, const QString&, const QString& name) { return !SqlDb::isValidGroupName(name); },
     QT_TRANSLATE_NOOP("MainWindow", "A group name cannot contain \"#\", please enter a new name!")},
};

bool isProfileOrGroup(const QTreeWidgetItem* item, const QTreeWidgetItem*)
{
    return !ProfileTreeWidget::isKind(item, Kind::Keyword);
}

// The commands store the keywords under the current profile's address: a
// keyword of another profile would group a namesake of this one.
bool isOfAnotherProfile(const QTreeWidgetItem* item, const QTreeWidgetItem* profileItem)
{
    return ProfileTreeWidget::topLevelOf(item) != profileItem;
}

bool isOutsideGroups(const QTreeWidgetItem* item, const QTreeWidgetItem*)
{
    return !ProfileTreeWidget::isKind(item->parent(), Kind::Group);
}

// Why a selection of keywords cannot be moved, tested item by item in this
// order; takingOutOnly rules apply to taking keywords out of their group.
struct SelectionRule
{
    bool (*refuses)(const QTreeWidgetItem* item, const QTreeWidgetItem* profileItem);
    bool takingOutOnly;
    const char* title;
    const char* text;
};

const SelectionRule selectionRules[] = {
    {isProfileOrGroup, false, QT_TRANSLATE_NOOP("MainWindow", "Not a Keyword"),
     QT_TRANSLATE_NOOP("MainWindow", "Please make sure you are not selecting a profile or group item!")},
    {isOfAnotherProfile, false, QT_TRANSLATE_NOOP("MainWindow", "Selection Error"),
     QT_TRANSLATE_NOOP("MainWindow", "Please select keywords of one profile only!")},
    {isOutsideGroups, true, QT_TRANSLATE_NOOP("MainWindow", "Not in a Group"),
     QT_TRANSLATE_NOOP("MainWindow", "Please make sure all the keywords are in a group!")},
};

// The first rule the selection breaks, or null.
const SelectionRule* brokenSelectionRule(const QList<QTreeWidgetItem*>& items, const QTreeWidgetItem* profileItem,
                                         bool takingOut)
{
    for (const QTreeWidgetItem* item : items) {
        for (const SelectionRule& rule : selectionRules) {
            if ((takingOut || !rule.takingOutOnly) && rule.refuses(item, profileItem))
                return &rule;
        }
    }
    return nullptr;
}

QStringList textsOf(const QList<QTreeWidgetItem*>& items)
{
    QStringList texts;
    for (const QTreeWidgetItem* item : items)
        texts.append(item->text(0));
    return texts;
}

} // namespace

bool MainWindow::refusedChangeWhileChecking()
{
    return m_guard->refusedChangeWhileChecking();
}

// --- Keyword groups ---

void MainWindow::on_action_Add_a_Group_triggered()
{
    const QTreeWidgetItem* current = ui->treeWidgetKeyword->currentItem();
    if (keywordProjects().isEmpty() || !current)
        return;
    if (!isGroupView()) {
        ModalSeam::information(this, tr("Not in Group View"),
                               tr("You are not in Group View now, please switch to Group View first (go to "
                                  "View->Keywords in Group)!"),
                               QMessageBox::Ok);
        return;
    }
    if (current->parent()) {
        ModalSeam::information(this, tr("Selection Error"),
                               tr("You are not selecting a profile. Please select a profile to add new keyword group!"),
                               QMessageBox::Ok);
        return;
    }
    if (refusedChangeWhileChecking())
        return;
    const QString url = current->text(0);
    const QString title = tr("Add New Keyword Group");
    bool ok = false;
    const QString typed = ModalSeam::getText(
        this, title,
        tr("<p>Adding new keyword group for profile: <b>%1</b><br><br>Please enter the group name:</p>")
            .arg(url.toHtmlEscaped()),
        QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return;
    const QString name = typed.trimmed();
    for (const GroupNameRule& rule : groupNameRules) {
        if (rule.refuses(m_session->store(), url, name)) {
            ModalSeam::information(this, title, tr(rule.text), QMessageBox::Ok);
            return;
        }
    }
    if (!m_session->addGroup(url, name)) {
        ModalSeam::warning(this, title, tr("The keyword group could not be saved."), QMessageBox::Ok);
        return;
    }
    // The tree put the new group first under its profile.
    QTreeWidgetItem* profileItem = profileItemOf(m_session->profileByUrl(url));
    if (profileItem && profileItem->childCount() > 0)
        ui->treeWidgetKeyword->setCurrentItem(profileItem->child(0));
}

void MainWindow::on_action_Remove_a_Group_triggered()
{
    const QTreeWidgetItem* current = ui->treeWidgetKeyword->currentItem();
    if (keywordProjects().isEmpty() || !current)
        return;
    if (!isGroupView()) {
        ModalSeam::information(this, tr("Not in Group View"),
                               tr("Sorry, can not do this in Default View, please switch to Group View first(go to "
                                  "View->Keywords in Group)!"),
                               QMessageBox::Ok);
        return;
    }
    if (!ProfileTreeWidget::isKind(current, Kind::Group)) {
        ModalSeam::information(this, tr("Not a Keyword Group"),
                               tr("This is not a keyword group. Please select the keyword group you want to delete."),
                               QMessageBox::Ok);
        return;
    }
    if (refusedChangeWhileChecking())
        return;
    const QString title = tr("Delete Keyword Group");
    const QString url = current->parent()->text(0);
    const QString group = current->text(0);
    if (ModalSeam::warning(this, title, tr("Are you sure you want to delete this keyword group from profile?"),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    if (!m_session->removeGroup(url, group)) {
        ModalSeam::warning(this, title, tr("The keyword group could not be deleted."), QMessageBox::Ok);
        return;
    }
    ModalSeam::information(this, title, tr("Group is deleted!"), QMessageBox::Ok);
}

void MainWindow::on_action_Move_a_Keyword_to_Group_triggered()
{
    moveSelectedKeywords(false);
}

void MainWindow::on_actionMove_a_keyword_out_of_Group_triggered()
{
    moveSelectedKeywords(true);
}

void MainWindow::moveSelectedKeywords(bool takingOut)
{
    if (!isGroupView()) {
        ModalSeam::information(this, tr("Not in Group View"),
                               tr("You are not in Group View, please switch to Group View before move a keyword!"),
                               QMessageBox::Ok);
        return;
    }
    QTreeWidget* tree = ui->treeWidgetKeyword;
    const QTreeWidgetItem* current = tree->currentItem();
    const QTreeWidgetItem* profileItem = tree->topLevelItem(currentProfileIndex());
    if (!current || !profileItem)
        return;
    // The tree's own order of selection: the moved items keep it.
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    if (const SelectionRule* rule = brokenSelectionRule(selected, profileItem, takingOut)) {
        ModalSeam::information(this, tr(rule->title), tr(rule->text), QMessageBox::Ok);
        return;
    }
    if (selected.isEmpty())
        return;
    if (refusedChangeWhileChecking())
        return;
    const QString url = profileItem->text(0);
    QString group;
    if (!takingOut && !chooseGroupFor(url, current->text(0), &group))
        return;
    if (!m_session->moveKeywordsToGroup(url, textsOf(selected), group))
        ModalSeam::warning(this, tr("Keyword Group"), tr("The keywords could not be moved."), QMessageBox::Ok);
}

bool MainWindow::chooseGroupFor(const QString& url, const QString& keyword, QString* group)
{
    const QStringList groups =
        m_session->store()->groupListFromProfile(url).split(QLatin1Char('#'), Qt::SkipEmptyParts);
    if (groups.isEmpty()) {
        ModalSeam::information(this, tr("No Group"),
                               tr("There is not any group in profile %1, please add a new group for profile first!")
                                   .arg(url.toHtmlEscaped()),
                               QMessageBox::Ok);
        return false;
    }
    bool ok = false;
    *group = ModalSeam::getItem(this, tr("Add to Keyword Group"),
                                tr("Choose a group for keyword(s):<br>%1").arg(keyword.toHtmlEscaped()), groups, 0,
                                false, &ok);
    return ok && !group->isEmpty();
}

void MainWindow::on_actionSet_Search_Engine_For_Group_triggered()
{
    const QTreeWidgetItem* current = ui->treeWidgetKeyword->currentItem();
    const KeywordProject* profile = currentProfile();
    if (!current || !profile)
        return;
    const QString title = tr("Set Search Engine");
    if (!ProfileTreeWidget::isKind(current, Kind::Group)) {
        ModalSeam::information(this, title, tr("This is not a group, please choose a group item."), QMessageBox::Ok);
        return;
    }
    if (refusedChangeWhileChecking())
        return;
    const QString url = profile->url();
    const QString group = current->text(0);
    DialogSetSearchEngine dialog(this);
    EngineSettingsBinding binding = EngineSettingsBinding::forGroup(m_session->store(), url, group);
    binding.load(dialog);
    // A scheduled check may have started while the dialog was open.
    if (dialog.exec() != QDialog::Accepted || refusedChangeWhileChecking())
        return;
    if (!binding.store(dialog)) {
        ModalSeam::warning(this, title, tr("The search engines of the group could not be saved."), QMessageBox::Ok);
        return;
    }
    // The same keys in the same order store nothing and say nothing.
    if (!binding.enginesChanged())
        return;
    // With the per-group engine mode on, the group's keywords follow the new
    // keys once loaded again.
    m_session->reloadProfile(url);
    ModalSeam::information(
        this, title,
        tr("Set search engine for group <b>%1</b> finished.<br><b>Note: You need to relaunch Quorvane manually to make "
           "this change work.</b><br><br>To enable different search engine settings mode, please go to settings page "
           "\"Advanced\", enable the mode check box.")
            .arg(group.toHtmlEscaped()),
        QMessageBox::Ok);
}

// --- Extra information ---

void MainWindow::on_actionSet_Extra_Information_triggered()
{
    const QTreeWidgetItem* current = ui->treeWidgetKeyword->currentItem();
    const KeywordProject* profile = currentProfile();
    if (!current || !profile)
        return;
    const QString title = tr("Set Extra Information");
    if (ProfileTreeWidget::isKind(current, Kind::Group)) {
        ModalSeam::information(this, tr("Not a Profile or Keyword"),
                               tr("Please choose a profile or keyword name to set the extra information!"),
                               QMessageBox::Ok);
        return;
    }
    SqlDb* store = m_session->store();
    const QString url = profile->url();
    const bool forKeyword = ProfileTreeWidget::isKind(current, Kind::Keyword);
    const QString keyword = forKeyword ? current->text(0) : QString();
    const QString old = forKeyword ? store->extraInfoOfKeyword(url, keyword) : store->extraInfoOfProfile(url);
    // The kind is the program's own word, not translated.
    const QString kind = forKeyword ? QStringLiteral("keyword") : QStringLiteral("profile");
    bool ok = false;
    const QString value = ModalSeam::getText(this, title,
                                             tr("<p>Please enter the extra information for %1 <b>%2</b>: <br></p>")
                                                 .arg(kind, (forKeyword ? keyword : url).toHtmlEscaped()),
                                             QLineEdit::Normal, old, &ok);
    // An empty text clears the information.
    if (ok && !m_session->setExtraInfo(url, keyword, value))
        ModalSeam::warning(this, title, tr("The extra information could not be saved."), QMessageBox::Ok);
}

void MainWindow::slotEditExtraInfoFinished(QWidget* editor)
{
    if (!options->isShowExtraInfoInSummaryTable)
        return;
    const auto* lineEdit = qobject_cast<const QLineEdit*>(editor);
    // Only the extra-information column (column 1) is ever edited.
    const QModelIndex edited = summaryTable->currentIndex();
    if (!lineEdit || !edited.isValid() || edited.column() != 1)
        return;
    const QStandardItem* keywordCell = summaryModel->item(edited.row(), 0);
    if (!keywordCell || m_summaryProfileUrl.isEmpty())
        return;
    if (!m_session->setExtraInfo(m_summaryProfileUrl, keywordCell->text(), lineEdit->text()))
        ModalSeam::warning(this, tr("Set Extra Information"), tr("The extra information could not be saved."),
                           QMessageBox::Ok);
}

// --- Competitors ---

void MainWindow::on_actionAdd_Competitor_URL_triggered()
{
    const KeywordProject* profile = currentProfile();
    if (!profile)
        return;
    const QString url = profile->url();
    const QString title = tr("Add Competitor URL");
    bool ok = false;
    const QString entered = ModalSeam::getText(this, title, tr("Please enter a Competitor URL for \"%1\": ").arg(url),
                                               QLineEdit::Normal, QString(), &ok);
    const QString competitor = entered.trimmed();
    if (!ok || competitor.isEmpty())
        return;
    if (!CompetitorEntry::store(this, title, competitor, url))
        return;
    // Also when the list had the address already (in any letter case).
    ModalSeam::information(this, tr("Finished"),
                           tr("Competitor URL \"%1\" added successfully!<br>For further editing, please use this menu "
                              "'Tools-> Competitor Manager' to manage.")
                               .arg(entered.toHtmlEscaped()),
                           QMessageBox::Ok);
}
