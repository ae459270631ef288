// The commands on whole profiles (ProfileCommands), and the new-profile
// command a data file without profiles opens at start.
#include "app/MainWindow.h"

#include "app/commands/CommandSet.h"
#include "app/commands/ProfileCommands.h"

#include "ui_MainWindow.h"

#include <QProgressBar>

void MainWindow::showNewProjectDialog()
{
    // The new-profile command opens on its own only when there are no profiles at all; with any
    // profile this does nothing.
    if (keywordProjects().isEmpty())
        on_action_New_Project_triggered();
}

void MainWindow::on_action_New_Project_triggered()
{
    // The window keeps no profile logic of its own: this and each action below only forward to the
    // profile commands.
    m_commands->profiles().newProfile();
}

void MainWindow::setNewKeywordProjectToUi(KeywordProject* project)
{
    // A built profile the profile commands refuse leaves the progress area and status line as they
    // were.
    if (!m_commands->profiles().addBuiltProfile(project))
        return;
    // The bar of an earlier run is cleared before the line tells of the new profile.
    ui->progressBarKeyCheck->reset();
    ui->labelKeyCheckProcess->setText(tr("New profile was created!"));
}

void MainWindow::on_action_Set_Search_Engine_triggered()
{
    m_commands->profiles().setSearchEngines();
}

void MainWindow::on_actionRename_Profile_triggered()
{
    m_commands->profiles().renameProfile();
}

void MainWindow::on_actionDuplicate_Profile_triggered()
{
    m_commands->profiles().duplicateProfiles();
}

void MainWindow::on_action_Add_Keywords_to_Multiple_Profiles_triggered()
{
    m_commands->profiles().addKeywordsToProfiles();
}

void MainWindow::on_action_Remove_Project_triggered()
{
    m_commands->profiles().removeProfile();
}

void MainWindow::on_actionRemove_All_Projects_triggered()
{
    m_commands->profiles().removeAllProfiles();
}
