// The command objects of the window and what ties them to it: the tree's
// selection they read, the actions that run them and the signals by which
// the window follows what they did.
#include "app/MainWindow.h"

#include "app/ProfileTreeSelection.h"
#include "app/commands/CheckCommands.h"
#include "app/commands/CommandGuard.h"
#include "app/commands/GroupCommands.h"
#include "app/commands/KeywordCommands.h"
#include "app/commands/ProfileCommands.h"
#include "app/commands/ProfileFileCommands.h"
#include "app/commands/ReportCommands.h"

#include "ui_MainWindow.h"

#include <QLabel>
#include <QStatusBar>

void MainWindow::createCommands()
{
    m_selection = std::make_unique<ProfileTreeSelection>(ui->treeWidgetKeyword, ui->comboBoxProfileCategory,
                                                         [this] { widenFirstTreeColumn(); });
    m_guard = new CommandGuard(m_session, options, this, [this] { return isCheckRunning(); });
    m_guard->setParent(this);
    connect(m_guard, &CommandGuard::statusMessage, statusBar(), &QStatusBar::showMessage);
    m_reportCommands = new ReportCommands(m_session, m_selection.get(), options, quickPrintViews(), this);
    m_profileFileCommands = new ProfileFileCommands(m_session, m_selection.get(), m_guard, this);
    connect(m_profileFileCommands, &ProfileFileCommands::resultsLoadRequested, this, &MainWindow::slotLoadData);

    m_profileCommands = new ProfileCommands(m_session, m_selection.get(), m_guard, options, this);
    connect(m_profileCommands, &ProfileCommands::checkRequested, this, &MainWindow::startCheckFor);
    connect(m_profileCommands, &ProfileCommands::profilesReloadRequested, this, &MainWindow::refreshEngineIndex);
    connect(m_profileCommands, &ProfileCommands::resultsReloadRequested, this, &MainWindow::refreshDataFromDb);
    connect(m_profileCommands, &ProfileCommands::viewsStale, this, &MainWindow::refreshViewsAfterTreeChange);
    connect(m_profileCommands, &ProfileCommands::allProfilesAboutToGo, this, &MainWindow::forgetShownData);
    connect(m_profileCommands, &ProfileCommands::statusMessage, statusBar(), &QStatusBar::showMessage);

    m_keywordCommands = new KeywordCommands(m_session, m_selection.get(), m_guard, this);
    connect(m_keywordCommands, &KeywordCommands::checkRequested, this, &MainWindow::startCheckFor);
    connect(m_keywordCommands, &KeywordCommands::viewsStale, this, &MainWindow::refreshViewsAfterTreeChange);
    connect(m_keywordCommands, &KeywordCommands::progressText, ui->labelKeyCheckProcess, &QLabel::setText);
    connect(m_keywordCommands, &KeywordCommands::statusMessage, statusBar(), &QStatusBar::showMessage);

    m_groupCommands = new GroupCommands(m_session, m_selection.get(), m_guard, this);

    m_checkCommands = new CheckCommands(m_session, m_selection.get(), m_guard, this);
    connect(m_checkCommands, &CheckCommands::checkRequested, this, &MainWindow::startCheckFor);
}

void MainWindow::startCheckFor(const QList<EngineItem*>& items, int row)
{
    updateTarget = row;
    startUpdateEngineItems(items);
}
