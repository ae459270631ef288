/*
 * Builds the window's surroundings: the tool bar with its drop-down buttons and actions, the tray
 * icon and its menu, the status bar's share and schedule buttons, and a pass that strips menu
 * icons and some shortcuts. Three local factories give tool buttons, tool-bar actions and status
 * buttons their common look, each with the window as parent. The tray icon's single click and the
 * tray menu's default action both lead to on_actionRestore_Quorvane_triggered. The schedule
 * button's text comes from scheduleButtonText, which accepting the Options dialog calls again.
 */
#include "app/MainWindow.h"

#include "core/options/ProgramOptions.h"

#include "ui_MainWindow.h"

#include <QDateTime>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// A tool-bar button: icon over text, no keyboard focus, 32 x 32 icon; with a
// menu it opens the menu at once and has no action of its own.
QToolButton* makeToolButton(QWidget* parent, const char* iconName, const QString& text, const QString& toolTip,
                            QMenu* menu = nullptr)
{
    auto* button = new QToolButton(parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(QIcon(QString::fromLatin1(iconName)));
    button->setIconSize(QSize(32, 32));
    button->setText(text);
    button->setToolTip(toolTip);
    if (menu) {
        button->setMenu(menu);
        // InstantPopup opens the menu on any press of the button, which is why a menu button has
        // no action of its own.
        button->setPopupMode(QToolButton::InstantPopup);
    }
    return button;
}

QAction* makeToolAction(QWidget* parent, const char* iconName, const QString& iconText, const QString& toolTip)
{
    auto* action = new QAction(QIcon(QString::fromLatin1(iconName)), iconText, parent);
    action->setIconText(iconText);
    action->setToolTip(toolTip);
    return action;
}

// Flat, 20 pixels high, with a 16 x 16 icon; ClickFocus lets a click focus it while Tab passes it
// by.
QPushButton* makeStatusButton(QWidget* parent, const QString& styleSheet, const char* iconName)
{
    auto* button = new QPushButton(parent);
    button->setStyleSheet(styleSheet);
    button->setIcon(QIcon(QString::fromLatin1(iconName)));
    button->setIconSize(QSize(16, 16));
    button->setFixedHeight(20);
    button->setFlat(true);
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

} // namespace

// Every listed action and four submenus lose their icon through an empty QIcon. Manage Note gets
// Alt+E, and three actions lose their shortcut through an empty QKeySequence.
void MainWindow::changeUiForMac()
{
    ui->pushButtonCancelUpdateProfiles->setIcon(QIcon(QStringLiteral(":stop.png")));
    ui->action_Manage_Note->setShortcut(QKeySequence(QStringLiteral("Alt+E")));
    ui->groupBoxUpdateProgress->setStyleSheet(QStringLiteral("border: 0;"));
    ui->labelProfileCategory->setStyleSheet(QString());

    // The menus read better as plain text; only the tool bar and the central
    // tool buttons keep pictures.
    const QList<QAction*> plainActions = {
        ui->action_New_Project,
        ui->action_Quit,
        ui->action_Remove_Project,
        ui->action_Remove_Keyword,
        ui->action_Update_Keyword_Rank,
        ui->action_Add_Keyword,
        ui->action_Set_Search_Engine,
        ui->action_History,
        ui->action_Csv,
        ui->action_PDF,
        ui->action_Online_Help,
        ui->action_About,
        ui->action_Feedback,
        ui->action_Options,
        ui->actionForum,
        ui->action_Twitter,
        ui->actionRestore_Quorvane,
        ui->actionSettingSchedule,
        ui->action_Check_Updates,
        ui->action_Export_HTML,
        ui->actionManage_Proxy,
        ui->action_Export_Profile,
        ui->action_Import_Profile,
        ui->actionGeneral,
        ui->action_Report,
        ui->actionAutomatic,
        ui->action_Schedule,
        ui->actionAPI_Key,
        ui->action_Updates,
        ui->actionAdvanced,
        ui->action_RSS,
        ui->action_Manage_Note,
        ui->action_PDF_Basic,
        ui->action_PDF_Graphic,
        ui->action_BasicCSV,
        ui->actionBasicHTML,
        ui->actionGoogle,
        ui->actionBing,
        ui->actionYahoo,
        ui->actionAsk,
        ui->actionAOL,
        ui->action_Update_Project,
    };
    // The tool bar's Note, Feedback and Help entries are separate actions made by makeToolAction,
    // so clearing the icons of their menu counterparts leaves the tool bar's pictures in place.
    for (QAction* action : plainActions)
        action->setIcon(QIcon());
    // A submenu's icon is separate from the tool button that opens it, so the Report button keeps
    // its picture while menu_Report_Export loses its own.
    for (QMenu* menu : {ui->menu_Report_Export, ui->menu_Community, ui->menu_Remove, ui->menu_Update})
        menu->setIcon(QIcon());
    ui->actionHelp_Center->setIcon(QIcon());

    for (QAction* action : {ui->actionTemp_Results, ui->actionBasicHTML, ui->actionKeywords_Compare})
        action->setShortcut(QKeySequence());
}

// The order of additions is the tool bar's order: New, Remove, Update, Proxy Mode, then Note and
// Report, then Feedback, SEO Tips, Help and Community, with separators between the groups. The
// menus hold the form's own actions, so an entry runs the same slot wherever else that action
// appears.
void MainWindow::createToolBarMenus()
{
    QToolBar* bar = ui->mainToolBar;

    newMenu = new QMenu(this);
    newMenu->addAction(ui->action_New_Project);
    newMenu->addAction(ui->action_Add_Keyword);
    newMenu->addSeparator();
    newMenu->addAction(ui->action_Add_a_Group);
    bar->addWidget(
        makeToolButton(this, ":new-pro.png", tr("New"), tr("Create new profile or add new keywords"), newMenu));

    removeMenu = new QMenu(this);
    removeMenu->addAction(ui->action_Remove_Project);
    removeMenu->addAction(ui->action_Remove_Keyword);
    bar->addWidget(makeToolButton(this, ":remove-pro.png", tr("Remove"), tr("Remove profile or keywords from the list"),
                                  removeMenu));

    updateMenu = new QMenu(this);
    updateMenu->addAction(ui->action_Update_Project);
    updateMenu->addAction(ui->actionUpdate_All_Projects);
    updateMenu->addAction(ui->actionContinue_Updating_Current_Profile);
    updateMenu->addSeparator();
    updateMenu->addAction(ui->action_Update_Keyword_Rank);
    bar->addWidget(
        makeToolButton(this, ":update.png", tr("Update"), tr("Update profile or keyword rankings"), updateMenu));

    // Starts unchecked; on_action_Options_triggered sets its checked state from the proxy option
    // once the dialog is accepted.
    proxyModeButton = makeToolButton(this, ":proxy.png", tr("Proxy Mode"), tr("Proxy mode is OFF now"));
    proxyModeButton->setCheckable(true);
    proxyModeButton->setChecked(false);
    bar->addWidget(proxyModeButton);

    bar->addSeparator();

    QAction* note = makeToolAction(this, ":note.png", tr("Note"), tr("Manage Note"));
    connect(note, &QAction::triggered, this, &MainWindow::on_action_Manage_Note_triggered);
    bar->addAction(note);

    bar->addWidget(makeToolButton(this, ":report.png", tr("Report"), tr("Generate report in HTML, CSV or PDF formats"),
                                  ui->menu_Report_Export));

    bar->addSeparator();

    QAction* feedback =
        makeToolAction(this, ":feedback.png", tr("Feedback/Support"), tr("Enter your feedback on our website"));
    connect(feedback, &QAction::triggered, this, &MainWindow::on_action_Feedback_triggered);
    bar->addAction(feedback);

    QToolButton* seoTips =
        makeToolButton(this, ":seo.png", tr("SEO Tips"), tr("Learn how to improve your keyword rankings."));
    connect(seoTips, &QToolButton::clicked, this, &MainWindow::openSeoTipsUrl);
    bar->addWidget(seoTips);

    QAction* help =
        makeToolAction(this, ":help.png", tr("Help Center"), tr("Help information about feature or general problems"));
    connect(help, &QAction::triggered, this, &MainWindow::on_actionHelp_Center_triggered);
    bar->addAction(help);

    communityMenu = new QMenu(this);
    communityMenu->addAction(ui->actionForum);
    communityMenu->addAction(ui->action_Twitter);
    bar->addWidget(
        makeToolButton(this, ":community.png", tr("Community"), tr("Join our online communities!"), communityMenu));
}

// Every entry is an action of the form, so the tray runs the same slots as the menus; Restore is
// the default action.
void MainWindow::createTrayIcon()
{
    trayIconMenu = new QMenu(this);
    trayIconMenu->addAction(ui->actionRestore_Quorvane);
    trayIconMenu->addSeparator();
    trayIconMenu->addAction(ui->action_Options);
    trayIconMenu->addAction(ui->action_History);
    trayIconMenu->addAction(ui->action_About);
    trayIconMenu->addSeparator();
    trayIconMenu->addAction(ui->action_Quit);
    trayIconMenu->setDefaultAction(ui->actionRestore_Quorvane);

    trayIcon = new QSystemTrayIcon(this);
    trayIcon->setContextMenu(trayIconMenu);
    trayIcon->setIcon(QIcon(QStringLiteral(":app-icon16.png")));
    trayIcon->setToolTip(windowTitle());
    // Desktops without a tray show nothing; the window then never hides
    // itself on minimising (changeEvent), so it stays within reach.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        trayIcon->show();
}

// There are three outcomes. With scheduling off it returns the disabled message. With scheduling
// on and a stored time that does not parse as ISO 8601, it returns an empty string. Otherwise it
// shows the time as year-month-day and 24-hour time, followed by two trailing spaces.
QString MainWindow::scheduleButtonText() const
{
    if (!options->getIsScheduleEnabled())
        return tr("Schedule is disabled!");
    const QDateTime next = QDateTime::fromString(options->getLastScheduleTime(), Qt::ISODate);
    if (!next.isValid())
        return QString();
    return tr("Next schedule time: %1  ").arg(next.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

// Both buttons are permanent widgets with stretch 0, in this order, so temporary messages from
// showMessage never cover them.
void MainWindow::createStatusWidget()
{
    // "Share" is the social network's own word and stays in English.
    shareButton =
        makeStatusButton(this, tr("QPushButton {font: bold;text-decoration: underline; color: blue}"), ":facebook.png");
    shareButton->setText(QStringLiteral("Share"));
    connect(shareButton, &QPushButton::clicked, this, &MainWindow::slotOpenFackbookShareLink);

    scheduleButton = makeStatusButton(this, tr("QPushButton {font: bold;}"), ":schedule.png");
    scheduleButton->setText(scheduleButtonText());
    connect(scheduleButton, &QPushButton::clicked, this, &MainWindow::on_action_Schedule_triggered);

    ui->statusBar->addPermanentWidget(shareButton, 0);
    ui->statusBar->addPermanentWidget(scheduleButton, 0);
}

// Only a single click (Trigger) restores; any other activation reason is ignored here.
void MainWindow::trayIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger)
        on_actionRestore_Quorvane_triggered();
}

// Shows the window, then clears any minimised state. A state of Minimized plus Maximized becomes
// Maximized. A plain Minimized becomes WindowActive, which drops the minimised flag and brings the
// window back to its normal size.
void MainWindow::on_actionRestore_Quorvane_triggered()
{
    setVisible(true);
    if (windowState() & Qt::WindowMaximized)
        setWindowState(Qt::WindowMaximized);
    else
        setWindowState(Qt::WindowActive);
}
