// The command objects of the window and what ties them to it: the tree's
// selection they read, the actions that run them and the signals by which
// the window follows what they did.
#include "app/MainWindow.h"

#include "app/ProfileTreeSelection.h"

#include "ui_MainWindow.h"

void MainWindow::createCommands()
{
    m_selection = std::make_unique<ProfileTreeSelection>(ui->treeWidgetKeyword, ui->comboBoxProfileCategory,
                                                         [this] { widenFirstTreeColumn(); });
}
