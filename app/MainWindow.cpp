#include "app/MainWindow.h"

#include "core/ProgramVersion.h"
#include "core/options/ProgramOptions.h"

#include "ui_MainWindow.h"

#include <QEvent>
#include <QTimer>
#include <QToolButton>

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), ui(new Ui_MainWindow)
{
    ui->setupUi(this);
    setWindowTitle(windowTitle() + QLatin1Char(' ') + QLatin1String(PROGRAM_VERSION));
    setFont(QFont(QStringLiteral("LucidaGrande")));
    changeUiForMac();

    options = ProgramOptions::instance();
    options->load();
    createToolBarMenus();
    createTrayIcon();
    createStatusWidget();

    connect(trayIcon, &QSystemTrayIcon::activated, this, &MainWindow::trayIconActivated);
    if (options->getIsProxyMode()) {
        proxyModeButton->setChecked(true);
        proxyModeButton->setToolTip(tr("Proxy mode is ON now"));
    }
    // Connected after the start state is set, so that start-up does not switch the option.
    connect(proxyModeButton, &QToolButton::toggled, this, &MainWindow::switchProxyMode);
}

MainWindow::~MainWindow()
{
    delete ui;
}

void MainWindow::changeEvent(QEvent* event)
{
    // Hiding makes sense only where a tray icon can bring the window back;
    // without a system tray a minimised window stays an ordinary minimised one.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && options &&
        options->getIsAutoMinimizeToSystemTray() && !options->getIsScheduleEnabled() &&
        QSystemTrayIcon::isSystemTrayAvailable()) {
        QTimer::singleShot(0, this, &QWidget::hide);
        event->ignore();
        return;
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::on_action_Quit_triggered()
{
    close();
}
