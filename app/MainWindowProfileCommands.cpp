// Commands on whole profiles: a new profile (with its first check), a
// profile built elsewhere, the engine variants and colours, a new address,
// removing one or every profile. They ask, write through the session, and
// the tree follows the session's signals (MainWindowTree.cpp). While a check
// runs they refuse: its results must land in the items it started on.
#include "app/MainWindow.h"

#include "app/CommandBusyDialog.h"
#include "app/ProfileTreeView.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/model/ProxyItem.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/profiles/DialogAddToMultipleProfiles.h"
#include "dialogs/profiles/DialogDuplicateProfile.h"
#include "dialogs/profiles/DialogNewProject.h"
#include "dialogs/profiles/DialogSetSearchEngine.h"
#include "dialogs/profiles/EngineSettingsBinding.h"
#include "gui/ModalSeam.h"

#include "ui_MainWindow.h"

#include <QProgressBar>
#include <QStatusBar>

namespace {

using Kind = ProfileTreeModel::Kind;

} // namespace

QList<EngineItem*> MainWindow::itemsOfKeywords(const QList<Keyword*>& keywords)
{
    QList<EngineItem*> items;
    for (const Keyword* keyword : keywords)
        items.append(keyword->engines());
    return items;
}

// --- New profiles ---

void MainWindow::showNewProjectDialog()
{
    if (keywordProjects().isEmpty())
        on_action_New_Project_triggered();
}

void MainWindow::on_action_New_Project_triggered()
{
    if (refusedChangeWhileChecking())
        return;
    SqlDb* store = m_session->store();
    DialogNewProject dialog(store, this);
    // A scheduled check may have started while the dialog was open.
    if (dialog.exec() != QDialog::Accepted || refusedChangeWhileChecking())
        return;
    const QString url = dialog.projectUrl();
    KeywordProject* profile = nullptr;
    {
        CommandBusyDialog busy(this, tr("Creating New Profile"),
                               tr("Quorvane is creating new profile now... please wait..."));
        // One transaction: a profile is stored whole or not at all.
        profile = m_session->addNewProfile(url, dialog.projectKeywords(), dialog.projectSearchEngine());
    }
    if (!profile) {
        ModalSeam::warning(
            this, tr("New Profile"),
            tr("Quorvane could not store the new profile <b>%1</b> in its data file.").arg(url.toHtmlEscaped()),
            QMessageBox::Ok);
        return;
    }
    if (const QModelIndex item = m_treeModel->indexAtPath({profile->url()}); item.isValid()) {
        ui->treeWidgetKeyword->expand(item);
        ui->treeWidgetKeyword->setCurrentRow(item);
        widenFirstTreeColumn();
    }
    if (!dialog.isUpdateNow() || !mayCheckNewProfile())
        return;
    updateTarget = m_session->rowOfProfile(url);
    startUpdateEngineItems(itemsOfKeywords(profile->keywords()));
}

bool MainWindow::mayCheckNewProfile()
{
    if (!options->getIsProxyMode())
        return true;
    const QList<ProxyItem*> proxies = m_session->store()->loadProxies();
    const bool noProxy = proxies.isEmpty();
    qDeleteAll(proxies);
    if (noProxy) {
        ModalSeam::information(this, tr("No Proxy"),
                               tr("You do not have any proxy items, please add your proxy server first! Goto "
                                  "<b>(Tools->Proxy Manage)</b>, you can customize your proxy server items"),
                               QMessageBox::Ok);
        return false;
    }
    return !refusedByProxyGuard();
}

void MainWindow::setNewKeywordProjectToUi(KeywordProject* project)
{
    if (refusedChangeWhileChecking())
        return;
    if (!m_session->addBuiltProfile(project)) {
        ModalSeam::warning(this, tr("New Profile"),
                           tr("Quorvane could not store the new profile <b>%1</b> in its data file.")
                               .arg(project ? project->url().toHtmlEscaped() : QString()),
                           QMessageBox::Ok);
        return;
    }
    ui->progressBarKeyCheck->reset();
    ui->labelKeyCheckProcess->setText(tr("New profile was created!"));
}

// --- Engine variants and colours ---

void MainWindow::on_action_Set_Search_Engine_triggered()
{
    if (keywordProjects().isEmpty() || !ui->treeWidgetKeyword->currentRow().isValid())
        return;
    const KeywordProject* profile = currentProfile();
    if (!profile || refusedChangeWhileChecking())
        return;
    const QString url = profile->url();
    DialogSetSearchEngine dialog(this);
    EngineSettingsBinding binding = EngineSettingsBinding::forProfile(m_session, url);
    binding.load(dialog);
    if (dialog.exec() != QDialog::Accepted || refusedChangeWhileChecking())
        return;
    if (!binding.store(dialog)) {
        ModalSeam::warning(this, tr("Set Search Engine"), tr("The search engines could not be saved."),
                           QMessageBox::Ok);
        return;
    }
    // The same keys in the same order: only the colours were stored.
    if (!binding.enginesChanged())
        return;
    // Every keyword's items follow the new keys once loaded again; the tree
    // keeps its keywords.
    if (dialog.isApplyEnginesSettingsToAllProfiles()) {
        refreshDataFromDb();
        return;
    }
    showKeywordsDetail();
}

// --- Address ---

void MainWindow::on_actionRename_Profile_triggered()
{
    const int row = currentProfileIndex();
    const QModelIndex item = m_treeModel->profileIndex(row);
    if (row < 0 || !item.isValid() || refusedChangeWhileChecking())
        return;
    const QString name = ProfileTreeModel::textOf(item);
    const QString title = tr("Rename Profile");
    if (ModalSeam::information(this, title,
                               tr("Are you sure you want to rename the profile <b>%1</b>?<br>(Note: This will reset "
                                  "all proxy assigned area.)")
                                   .arg(name.toHtmlEscaped()),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    bool ok = false;
    const QString typed =
        ModalSeam::getText(this, title, tr("Please enter a new name for profile <b>%1</b>").arg(name.toHtmlEscaped()),
                           QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return;
    const QString newName = typed.simplified();
    if (m_session->store()->isKeyProjectExist(newName)) {
        ModalSeam::information(this, tr("Profile Already Exist"), tr("Sorry, the profile name already exist."),
                               QMessageBox::Ok);
        return;
    }
    if (newName.isEmpty()) {
        ModalSeam::information(this, tr("Empty Profile Name"), tr("Please enter a new profile name first."),
                               QMessageBox::Ok);
        return;
    }
    if (refusedChangeWhileChecking())
        return;
    if (!m_session->renameProfile(name, newName)) {
        ModalSeam::warning(this, title, tr("The profile could not be renamed."), QMessageBox::Ok);
        return;
    }
    ModalSeam::information(this, tr("Rename Finished"), tr("Rename finished, Quorvane will reload the data!"),
                           QMessageBox::Ok);
    // The profile order may follow the addresses.
    refreshEngineIndex();
}

// --- Copies and keywords for several profiles ---

void MainWindow::on_actionDuplicate_Profile_triggered()
{
    if (refusedChangeWhileChecking())
        return;
    DialogDuplicateProfile dialog(m_session, this);
    if (dialog.exec() != QDialog::Accepted || refusedChangeWhileChecking())
        return;
    if (!m_session->duplicateProfiles(dialog.profilesList(), dialog.keywordList(), dialog.engineList())) {
        ModalSeam::warning(this, tr("Duplicate Profiles"),
                           tr("Quorvane could not store the new profiles, so none was added."), QMessageBox::Ok);
        return;
    }
    refreshEngineIndex();
}

void MainWindow::on_action_Add_Keywords_to_Multiple_Profiles_triggered()
{
    if (refusedChangeWhileChecking())
        return;
    DialogAddToMultipleProfiles dialog(m_session, this);
    if (dialog.exec() != QDialog::Accepted || refusedChangeWhileChecking())
        return;
    if (!m_session->addKeywordsToProfiles(dialog.keywordsList(), dialog.profilesList())) {
        ModalSeam::warning(this, tr("Add Keywords to Multiple Profiles"),
                           tr("Quorvane could not store the keywords, so none was added."), QMessageBox::Ok);
        return;
    }
    refreshEngineIndex();
}

// --- Removing ---

void MainWindow::on_action_Remove_Project_triggered()
{
    const QModelIndex current = ui->treeWidgetKeyword->currentRow();
    if (!current.isValid())
        return;
    const QString title = tr("Not a Profile");
    if (isGroupView() && ProfileTreeModel::isKind(current, Kind::Group)) {
        ModalSeam::information(this, title, tr("This is a group item, please select a profile to remove."),
                               QMessageBox::Ok);
        return;
    }
    if (current.parent().isValid()) {
        ModalSeam::information(this, title,
                               tr("You are not selecting a profile. Please select the profile you want to remove."),
                               QMessageBox::Ok);
        return;
    }
    if (refusedChangeWhileChecking())
        return;
    const QString name = ProfileTreeModel::textOf(current);
    if (ModalSeam::warning(this, tr("Remove Profile"),
                           tr("Are you sure you want to remove profile <b>%1</b>?<br><b>This will delete the database "
                              "and all the ranking history!</b>")
                               .arg(name.toHtmlEscaped()),
                           QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    if (!m_session->removeProfile(name)) {
        ModalSeam::warning(this, tr("Remove Profile"), tr("The profile could not be removed."), QMessageBox::Ok);
        return;
    }
    statusBar()->showMessage(tr("Profile %1 removed!").arg(name));
}

void MainWindow::on_actionRemove_All_Projects_triggered()
{
    if (keywordProjects().isEmpty() || refusedChangeWhileChecking())
        return;
    if (ModalSeam::warning(this, tr("Remove All Profiles"),
                           tr("<b>Are you sure you want to remove all profiles?</b><br><b>This will delete the "
                              "database and all the ranking history!</b>"),
                           QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    // The views let go of the objects before the session frees them.
    forgetShownData();
    if (!m_session->removeAllProfiles()) {
        refreshViewsAfterTreeChange();
        ModalSeam::warning(this, tr("Remove All Profiles"), tr("The profiles could not be removed."), QMessageBox::Ok);
        return;
    }
    ModalSeam::information(this, tr("Profiles remove finished"), tr("All the profiles removed from the database!"),
                           QMessageBox::Ok);
}
