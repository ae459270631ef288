// The commands on whole profiles (ProfileCommands), and the new-profile
// command a data file without profiles opens at start.
#include "app/MainWindow.h"

#include "app/commands/ProfileCommands.h"

#include "ui_MainWindow.h"

#include <QProgressBar>

void MainWindow::showNewProjectDialog()
{
    if (keywordProjects().isEmpty())
        on_action_New_Project_triggered();
}

void MainWindow::on_action_New_Project_triggered()
{
    m_profileCommands->newProfile();
}

void MainWindow::setNewKeywordProjectToUi(KeywordProject* project)
{
    if (!m_profileCommands->addBuiltProfile(project))
        return;
    ui->progressBarKeyCheck->reset();
    ui->labelKeyCheckProcess->setText(tr("New profile was created!"));
}

void MainWindow::on_action_Set_Search_Engine_triggered()
{
    m_profileCommands->setSearchEngines();
}

void MainWindow::on_actionRename_Profile_triggered()
{
    m_profileCommands->renameProfile();
}

void MainWindow::on_actionDuplicate_Profile_triggered()
{
    m_profileCommands->duplicateProfiles();
}

void MainWindow::on_action_Add_Keywords_to_Multiple_Profiles_triggered()
{
    m_profileCommands->addKeywordsToProfiles();
}

void MainWindow::on_action_Remove_Project_triggered()
{
    m_profileCommands->removeProfile();
}

void MainWindow::on_actionRemove_All_Projects_triggered()
{
    m_profileCommands->removeAllProfiles();
}
