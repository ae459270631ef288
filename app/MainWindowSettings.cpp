// The window's own settings, kept in the platform settings store under the
// group "mainwindow".
#include "app/MainWindow.h"

#include "gui/WindowSettings.h"

#include "ui_MainWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

namespace {

const char* const settingsGroup = "mainwindow";

} // namespace

// Writes the same keys that readSettings reads back under the same group, so a key renamed or
// added here must change there too.
void MainWindow::writeSettings()
{
    // The store comes from WindowSettings::open and is owned by the unique_ptr, which deletes it
    // when the method returns, after WindowSettings::save has run.
    const std::unique_ptr<QSettings> stored = WindowSettings::open();
    QSettings& settings = *stored;
    settings.beginGroup(QString::fromLatin1(settingsGroup));
    settings.setValue(QStringLiteral("pos"), pos());
    settings.setValue(QStringLiteral("size"), size());
    settings.setValue(QStringLiteral("maximized"), isMaximized());
    settings.setValue(QStringLiteral("splitter"), ui->splitter->saveState());
    settings.setValue(QStringLiteral("splitter2"), ui->splitter_2->saveState());
    settings.setValue(QStringLiteral("menubar"), ui->menuBar->isVisible());
    settings.setValue(QStringLiteral("toolbar"), ui->mainToolBar->isVisible());
    settings.setValue(QStringLiteral("actiontoolbar"), ui->action_Toolbar->isChecked());
    settings.setValue(QStringLiteral("keywordsgroup"), ui->actionKeywords_In_Group->isChecked());
    settings.endGroup();
    // Called only after endGroup, so the group is closed before the store is handed on.
    WindowSettings::save(settings);
}

void MainWindow::readSettings()
{
    const std::unique_ptr<QSettings> stored = WindowSettings::open();
    QSettings& settings = *stored;
    settings.beginGroup(QString::fromLatin1(settingsGroup));

    // A maximized window skips the stored size and position entirely.
    if (settings.value(QStringLiteral("maximized"), false).toBool()) {
        showMaximized();
    } else {
        resize(settings.value(QStringLiteral("size"), QSize(800, 600)).toSize());
        const QPoint position = settings.value(QStringLiteral("pos")).toPoint();
        // No stored position converts to (0, 0), so a missing value and a window saved at the very
        // corner are both centred instead.
        if (position != QPoint(0, 0)) {
            move(position);
        } else {
            // Centred horizontally, 50 pixels above the middle of the desktop.
            const QScreen* screen = QGuiApplication::primaryScreen();
            const QRect desktop = screen ? screen->geometry() : QRect(QPoint(0, 0), size());
            // For example, a 1920×1080 desktop and an 800×600 window give x = 560 and y = 240 − 50
            // = 190; with no primary screen the window's own size is used, giving (0, −50).
            move((desktop.width() - width()) / 2, (desktop.height() - height()) / 2 - 50);
        }
    }

    ui->menuBar->setVisible(settings.value(QStringLiteral("menubar"), true).toBool());
    ui->mainToolBar->setVisible(settings.value(QStringLiteral("toolbar"), true).toBool());
    ui->action_Toolbar->setChecked(settings.value(QStringLiteral("actiontoolbar"), true).toBool());
    ui->actionKeywords_In_Group->setChecked(settings.value(QStringLiteral("keywordsgroup"), false).toBool());

    // An empty state, as on first run, keeps the form's own splitter layout.
    const QByteArray splitterState = settings.value(QStringLiteral("splitter")).toByteArray();
    if (!splitterState.isEmpty())
        ui->splitter->restoreState(splitterState);
    const QByteArray splitter2State = settings.value(QStringLiteral("splitter2")).toByteArray();
    if (!splitter2State.isEmpty())
        ui->splitter_2->restoreState(splitter2State);
    settings.endGroup();
}
