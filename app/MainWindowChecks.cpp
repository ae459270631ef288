// The commands that start a rank check (CheckCommands), the proxy-mode switch
// of the tool bar and the proxy and engine-order helpers of the window.
#include "app/MainWindow.h"

#include "app/ProfileTreeModel.h"
#include "app/commands/CommandSet.h"
#include "app/commands/CheckCommands.h"
#include "app/commands/CommandGuard.h"

#include "core/catalog/EngineLabels.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"

#include "ui_MainWindow.h"

#include <QToolButton>

// Both guard helpers only forward to the command set's guard; the window keeps no check state of
// its own.
bool MainWindow::isNoProxyAssigned() const
{
    return m_commands->guard().isNoProxyAssigned();
}

bool MainWindow::refusedWhileChecking()
{
    return m_commands->guard().refusedWhileChecking();
}

// --- The commands (CheckCommands) ---

void MainWindow::on_action_Update_Keyword_Rank_triggered()
{
    m_commands->checks().updateKeyword();
}

void MainWindow::on_actionUpdate_Selected_Keywords_triggered()
{
    m_commands->checks().updateSelectedKeywords();
}

void MainWindow::on_actionUpdate_Remained_Keywords_triggered()
{
    m_commands->checks().updateRemainingKeywords();
}

// Runs the same command as Update Remained Keywords, so both actions continue the current
// profile's unchecked keywords.
void MainWindow::on_actionContinue_Updating_Current_Profile_triggered()
{
    m_commands->checks().updateRemainingKeywords();
}

void MainWindow::on_actionUpdate_Group_triggered()
{
    m_commands->checks().updateGroup();
}

void MainWindow::on_action_Update_Project_triggered()
{
    m_commands->checks().updateProfile();
}

void MainWindow::on_actionUpdate_All_Projects_triggered()
{
    m_commands->checks().updateAllProfiles();
}

void MainWindow::on_actionUpdate_All_Profiles_in_Current_Category_triggered()
{
    m_commands->checks().updateProfilesInCategory();
}

void MainWindow::updateProfilesForSingleEngine(SearchEngine engine)
{
    // The engine's enum value indexes this array, so its order must follow SearchEngine from
    // Google to AOL; a value outside that range starts nothing.
    static const char* const names[] = {"Google", "Yahoo", "Bing", "Ask", "AOL"};
    if (engine >= Google && engine <= AOL)
        m_commands->checks().updateForEngine(QString::fromLatin1(names[engine]), updateScope);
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
    // A missing profile or one without keywords counts as not assigned.
    const KeywordProject* project = profileAt(profileRow);
    if (!project || project->keywords().isEmpty())
        return false;
    const QString assigned = SqlDb::instance()->allAssignedAreaString();
    const QModelIndex top = m_treeModel->profileIndex(profileRow);
    // The name shown in the tree is used when the tree has a row for the profile; otherwise the
    // profile's URL stands in.
    const QString name = top.isValid() ? ProfileTreeModel::textOf(top) : project->url();
    // Only the first keyword's engine list is checked: for tree name N and engine key K, the text
    // N#K must occur in the assigned-area string, and any key without it returns false.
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
    // Iterates a copy, because moves inside the loop reorder items.
    const QList<EngineItem*> original = items;
    for (EngineItem* item : original) {
        const int index = tabIndexForEngine(item->engineName);
        // Position 0 is never a target: each item is moved to every later position whose item has
        // a lower tab index.
        for (int i = 1; i < items.size(); ++i) {
            if (tabIndexForEngine(items.at(i)->engineName) < index)
                items.move(items.indexOf(item), i);
        }
        // The times are compared as strings, so latest is the greatest in text order.
        if (latest < item->nupTime)
            latest = item->nupTime;
    }
    ui->labelKeyCheckProcess->setText(tr("Last updated on %1").arg(latest));
}
