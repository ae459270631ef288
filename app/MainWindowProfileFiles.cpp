// The profile file commands (ProfileFileCommands): profile data files (".pd")
// and profile list files, between the data file and the disk.
#include "app/MainWindow.h"

#include "app/commands/CommandSet.h"
#include "app/commands/ProfileFileCommands.h"

void MainWindow::on_action_Export_Profile_triggered()
{
    m_commands->profileFiles().exportDataFile();
}

void MainWindow::on_action_Import_Profile_triggered()
{
    m_commands->profileFiles().importDataFile();
}

void MainWindow::on_actionExport_Profile_To_File_triggered()
{
    m_commands->profileFiles().exportListFile();
}

void MainWindow::on_actionImport_Profile_From_File_triggered()
{
    m_commands->profileFiles().importListFile();
}
