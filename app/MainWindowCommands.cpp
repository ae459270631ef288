// The command objects of the window and what ties them to it: the tree's
// selection they read, the actions that run them and the signals by which
// the window follows what they did.
#include "app/MainWindow.h"

#include "app/ProfileTreeSelection.h"
#include "app/commands/CheckCommands.h"
#include "app/commands/CommandGuard.h"
#include "app/commands/CommandSet.h"
#include "app/commands/KeywordCommands.h"
#include "app/commands/ProfileCommands.h"
#include "app/commands/ProfileFileCommands.h"

#include "ui_MainWindow.h"

#include <QLabel>
#include <QStatusBar>

// Builds the tree selection first, since the command set is handed a raw pointer to it; the
// window's unique_ptr keeps that selection alive while the command set uses it.
void MainWindow::createCommands()
{
    m_selection = std::make_unique<ProfileTreeSelection>(ui->treeWidgetKeyword, ui->comboBoxProfileCategory,
                                                         [this] { widenFirstTreeColumn(); });
    // isCheckRunning goes in as a callback, so each command learns whether a check runs at the
    // moment it asks, not when the set was built.
    m_commands = new CommandSet(m_session, m_selection.get(), options, quickPrintViews(),
                                [this] { return isCheckRunning(); }, this);
    QStatusBar* status = statusBar();
    connect(&m_commands->guard(), &CommandGuard::statusMessage, status, &QStatusBar::showMessage);
    connect(&m_commands->profileFiles(), &ProfileFileCommands::resultsLoadRequested, this, &MainWindow::slotLoadData);

    const ProfileCommands* profiles = &m_commands->profiles();
    // Profile, keyword and check commands all ask for a check through the same slot,
    // startCheckFor.
    connect(profiles, &ProfileCommands::checkRequested, this, &MainWindow::startCheckFor);
    connect(profiles, &ProfileCommands::resultsReloadRequested, this, &MainWindow::refreshDataFromDb);
    connect(profiles, &ProfileCommands::viewsStale, this, &MainWindow::refreshViewsAfterTreeChange);
    connect(profiles, &ProfileCommands::allProfilesAboutToGo, this, &MainWindow::forgetShownData);
    connect(profiles, &ProfileCommands::statusMessage, status, &QStatusBar::showMessage);

    const KeywordCommands* keywords = &m_commands->keywords();
    connect(keywords, &KeywordCommands::checkRequested, this, &MainWindow::startCheckFor);
    // Each progress text from the keyword commands replaces the text of labelKeyCheckProcess.
    connect(keywords, &KeywordCommands::progressText, ui->labelKeyCheckProcess, &QLabel::setText);
    connect(keywords, &KeywordCommands::statusMessage, status, &QStatusBar::showMessage);

    connect(&m_commands->checks(), &CheckCommands::checkRequested, this, &MainWindow::startCheckFor);
}

// Records the row the check is for in updateTarget before the update of the engine items starts.
void MainWindow::startCheckFor(const QList<EngineItem*>& items, int row)
{
    updateTarget = row;
    startUpdateEngineItems(items);
}
