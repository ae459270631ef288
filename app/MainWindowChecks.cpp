// The commands that start a rank check, one per scope, with their refusals,
// and the proxy-mode switch of the tool bar.
#include "app/MainWindow.h"

#include "app/ProfileTreeWidget.h"
#include "app/commands/CommandGuard.h"

#include "core/ProgramClock.h"
#include "core/catalog/EngineLabels.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"

#include "ui_MainWindow.h"

#include <QDateTime>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

namespace {

const char* const timeFormat = "yyyy-MM-dd hh:mm:ss";

} // namespace

// --- Shared tests ---

bool MainWindow::hasTreeSelection() const
{
    const QTreeWidget* tree = ui->treeWidgetKeyword;
    return tree->currentIndex().row() >= 0 && tree->topLevelItemCount() > 0;
}

bool MainWindow::isNoProxyAssigned() const
{
    return SqlDb::instance()->allAssignedAreaString().isEmpty();
}

bool MainWindow::refusedByProxyGuard()
{
    return m_guard->refusedByProxyGuard();
}

bool MainWindow::refusedWhileChecking()
{
    return m_guard->refusedWhileChecking();
}

void MainWindow::appendProfileItems(KeywordProject* profile, QList<EngineItem*>& items) const
{
    const QList<Keyword*> keywords = profile->keywords();
    for (const Keyword* keyword : keywords) {
        const QList<EngineItem*> engines = keyword->engines();
        for (EngineItem* item : engines) {
            if (!singleEngineMode || item->engineName == singleEngineName)
                items.append(item);
        }
    }
}

void MainWindow::appendKeywordsNamed(KeywordProject* profile, const QStringList& names, QList<EngineItem*>& items) const
{
    const QList<Keyword*> keywords = profile->keywords();
    for (const Keyword* keyword : keywords) {
        if (names.contains(keyword->name()))
            items.append(keyword->engines());
    }
}

// --- The commands ---

void MainWindow::on_action_Update_Keyword_Rank_triggered()
{
    if (refusedWhileChecking() || !hasTreeSelection())
        return;
    QTreeWidget* tree = ui->treeWidgetKeyword;
    QTreeWidgetItem* current = tree->currentItem();
    if (isGroupView() && ProfileTreeWidget::tagOf(current) != QLatin1String("keyword"))
        return;
    if (tree->selectedItems().size() >= 2) {
        ModalSeam::information(
            this, tr("More Than One Keyword"),
            tr("Please make sure you are selecting a single keyword when using 'Update Single Keyword' menu!"),
            QMessageBox::Ok);
        return;
    }
    const int profile = currentProfileIndex();
    int position = tree->currentIndex().row();
    KeywordProject* project = profileAt(profile);
    if (!project)
        return;
    if (isGroupView() && current) {
        const QList<Keyword*> keywords = project->keywords();
        for (int i = 0; i < keywords.size(); ++i) {
            if (keywords.at(i)->name() == current->text(0)) {
                position = i;
                break;
            }
        }
    }
    if (refusedByProxyGuard())
        return;
    updateTarget = profile;
    if (tree->currentIndex().parent().row() < 0) {
        ModalSeam::information(this, tr("Not a Keyword"),
                               tr("You are not selecting a keyword. Please select the keyword you want to update."),
                               QMessageBox::Ok);
        return;
    }
    const QList<Keyword*> keywords = project->keywords();
    if (position < 0 || position >= keywords.size())
        return;
    startUpdateEngineItems(keywords.at(position)->engines());
}

void MainWindow::on_actionUpdate_Selected_Keywords_triggered()
{
    if (refusedWhileChecking() || !hasTreeSelection())
        return;
    QStringList names;
    bool profileSelected = false;
    bool groupSelected = false;
    for (QTreeWidgetItemIterator it(ui->treeWidgetKeyword, QTreeWidgetItemIterator::Selected); *it; ++it) {
        names.append((*it)->text(0));
        const QString tag = ProfileTreeWidget::tagOf(*it);
        profileSelected = profileSelected || tag == QLatin1String("profile");
        groupSelected = groupSelected || tag == QLatin1String("group");
    }
    if (isGroupView() && (profileSelected || groupSelected)) {
        ModalSeam::information(this, tr("Not Keywords"),
                               tr("Please make sure you do not select the profile or group item!"), QMessageBox::Ok);
        return;
    }
    if (!isGroupView() && profileSelected) {
        ModalSeam::information(this, tr("Not Keywords"),
                               tr("Please do not select profile item when updating multiple keywords!"),
                               QMessageBox::Ok);
        return;
    }
    const int profile = currentProfileIndex();
    KeywordProject* project = profileAt(profile);
    if (!project || refusedByProxyGuard())
        return;
    updateTarget = profile;
    QList<EngineItem*> items;
    appendKeywordsNamed(project, names, items);
    startUpdateEngineItems(items);
}

KeywordProject* MainWindow::selectedProfileForUpdate(int* row)
{
    QTreeWidgetItem* current = ui->treeWidgetKeyword->currentItem();
    if (!current || current->childCount() == 0) {
        ModalSeam::information(this, tr("Not a Profile"),
                               tr("You are not selecting a profile. Please select the profile you want to update."),
                               QMessageBox::Ok);
        return nullptr;
    }
    *row = currentProfileIndex();
    return profileAt(*row);
}

void MainWindow::on_actionUpdate_Remained_Keywords_triggered()
{
    if (refusedWhileChecking() || !hasTreeSelection())
        return;
    int profile = -1;
    KeywordProject* project = selectedProfileForUpdate(&profile);
    if (!project)
        return;
    updateTarget = profile;
    if (refusedByProxyGuard())
        return;

    const QDate today = ProgramClock::today();
    QList<EngineItem*> items;
    const QList<Keyword*> keywords = project->keywords();
    for (const Keyword* keyword : keywords) {
        const QList<EngineItem*> engines = keyword->engines();
        for (EngineItem* item : engines) {
            const QDate checked = QDateTime::fromString(item->nupTime, QLatin1String(timeFormat)).date();
            if (checked != today || item->nupRank == -1)
                items.append(item);
        }
    }
    if (items.isEmpty()) {
        ModalSeam::information(this, tr("No Remaining Keywords"),
                               tr("The current profile does not have any remaining keywords to update!"),
                               QMessageBox::Ok);
        return;
    }
    startUpdateEngineItems(items);
}

void MainWindow::on_actionContinue_Updating_Current_Profile_triggered()
{
    on_actionUpdate_Remained_Keywords_triggered();
}

void MainWindow::on_actionUpdate_Group_triggered()
{
    if (refusedWhileChecking() || !hasTreeSelection())
        return;
    QTreeWidgetItem* current = ui->treeWidgetKeyword->currentItem();
    if (!current || current->data(0, Qt::UserRole) != QVariant(QStringLiteral("group"))) {
        ModalSeam::information(this, tr("Not a Group"), tr("This is not a group, please choose a group to update."),
                               QMessageBox::Ok);
        return;
    }
    if (current->childCount() == 0) {
        ModalSeam::information(this, tr("Empty Keywords"), tr("There are not any keywords in this group!"),
                               QMessageBox::Ok);
        return;
    }
    const int profile = currentProfileIndex();
    KeywordProject* project = profileAt(profile);
    if (!project || refusedByProxyGuard())
        return;
    updateTarget = profile;
    const QStringList names = SqlDb::instance()->keywordsListInGroup(project->url(), current->text(0));
    QList<EngineItem*> items;
    appendKeywordsNamed(project, names, items);
    startUpdateEngineItems(items);
}

void MainWindow::on_action_Update_Project_triggered()
{
    if (refusedWhileChecking() || !hasTreeSelection())
        return;
    int profile = -1;
    KeywordProject* project = selectedProfileForUpdate(&profile);
    if (!project || refusedByProxyGuard())
        return;
    updateTarget = profile;
    QList<EngineItem*> items;
    appendProfileItems(project, items);
    startUpdateEngineItems(items);
}

void MainWindow::on_actionUpdate_All_Projects_triggered()
{
    if (refusedWhileChecking() || ui->treeWidgetKeyword->topLevelItemCount() == 0)
        return;
    if (refusedByProxyGuard())
        return;
    updateTarget = -1;
    QList<EngineItem*> items;
    for (KeywordProject* project : keywordProjects())
        appendProfileItems(project, items);
    startUpdateEngineItems(items);
}

void MainWindow::on_actionUpdate_All_Profiles_in_Current_Category_triggered()
{
    if (refusedWhileChecking())
        return;
    const QString category = ui->comboBoxProfileCategory->currentText();
    if (category == tr("All Profiles")) {
        on_actionUpdate_All_Projects_triggered();
        return;
    }
    if (ui->treeWidgetKeyword->topLevelItemCount() == 0)
        return;
    updateTarget = -2;
    categoryProfiles = SqlDb::instance()->profileListInCategory(category);
    QList<EngineItem*> items;
    for (KeywordProject* project : keywordProjects()) {
        if (categoryProfiles.contains(project->url()))
            appendProfileItems(project, items);
    }
    startUpdateEngineItems(items);
}

void MainWindow::updateProfilesForSingleEngine(SearchEngine engine)
{
    if (refusedWhileChecking())
        return;
    static const char* const names[] = {"Google", "Yahoo", "Bing", "Ask", "AOL"};
    singleEngineName = engine >= Google && engine <= AOL ? QString::fromLatin1(names[engine]) : QString();

    SqlDb* store = SqlDb::instance();
    bool anyProfileHasEngine = false;
    const QStringList profiles = store->profilesList();
    for (const QString& url : profiles) {
        if (store->enginesForProfile(url).contains(singleEngineName)) {
            anyProfileHasEngine = true;
            break;
        }
    }
    if (!anyProfileHasEngine) {
        ModalSeam::information(this, tr("Set Engine for Profile First"),
                               tr("<p><b>%1</b> is not selected in profiles, please set the <b>%1</b> Search Engine "
                                  "for profiles first!</p>")
                                   .arg(singleEngineName),
                               QMessageBox::Ok);
    } else {
        singleEngineMode = true;
        if (updateScope == 1)
            on_actionUpdate_All_Projects_triggered();
        else if (updateScope == 2)
            on_actionUpdate_All_Profiles_in_Current_Category_triggered();
        else if (updateScope == 0)
            on_action_Update_Project_triggered();
    }
    singleEngineMode = false;
}

void MainWindow::on_actionGoogle_triggered()
{
    updateProfilesForSingleEngine(Google);
}

void MainWindow::on_actionYahoo_triggered()
{
    updateProfilesForSingleEngine(Yahoo);
}

void MainWindow::on_actionBing_triggered()
{
    updateProfilesForSingleEngine(Bing);
}

void MainWindow::on_actionAsk_triggered()
{
    updateProfilesForSingleEngine(Ask);
}

void MainWindow::on_actionAOL_triggered()
{
    updateProfilesForSingleEngine(AOL);
}

// --- Proxy mode and helpers nothing calls yet ---

void MainWindow::switchProxyMode(bool on)
{
    // Saved with the other options when the window closes.
    options->setIsProxyMode(on);
    proxyModeButton->setToolTip(tr("Proxy mode is %1 now").arg(on ? tr("ON") : tr("OFF")));
}

bool MainWindow::isAllEngiensAssignedProxyArea(int profileRow) const
{
    const KeywordProject* project = profileAt(profileRow);
    if (!project || project->keywords().isEmpty())
        return false;
    const QString assigned = SqlDb::instance()->allAssignedAreaString();
    const QTreeWidgetItem* top = ui->treeWidgetKeyword->topLevelItem(profileRow);
    const QString name = top ? top->text(0) : project->url();
    const QStringList keys = project->keywords().first()->fullEnginesList();
    for (const QString& key : keys) {
        if (!assigned.contains(name + QLatin1Char('#') + key))
            return false;
    }
    return true;
}

void MainWindow::sortEngineItems(QList<EngineItem*>& items)
{
    if (items.isEmpty())
        return;
    QString latest = items.first()->nupTime;
    const QList<EngineItem*> original = items;
    for (EngineItem* item : original) {
        const int index = tabIndexForEngine(item->engineName);
        for (int i = 1; i < items.size(); ++i) {
            if (tabIndexForEngine(items.at(i)->engineName) < index)
                items.move(items.indexOf(item), i);
        }
        if (latest < item->nupTime)
            latest = item->nupTime;
    }
    ui->labelKeyCheckProcess->setText(tr("Last updated on %1").arg(latest));
}
