/*
 * Stores the folder of the last written report in the window settings and opens the folder chooser
 * there. When that folder no longer exists it falls back to the options' automatic export folder,
 * and then to the working folder.
 */
#include "dialogs/reports/ReportFolderChooser.h"

#include "core/options/ProgramOptions.h"
#include "gui/ModalSeam.h"
#include "gui/WindowSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace {

const QString kLastFolderKey = QStringLiteral("reports/lastFolder");

} // namespace

QString ReportFolderChooser::startFolder()
{
    // A folder removed since (a stick taken out, a temporary folder) is no
    // place to start in.
    const QString last = WindowSettings::open()->value(kLastFolderKey).toString();
    return QFileInfo(last).isDir() ? last : ProgramOptions::instance()->getAutoExportLocation();
}

void ReportFolderChooser::remember(const QString& folder)
{
    // Blanks are never stored, and the folder kept is the trimmed text.
    if (folder.trimmed().isEmpty())
        return;
    const std::unique_ptr<QSettings> settings = WindowSettings::open();
    settings->setValue(kLastFolderKey, folder.trimmed());
    WindowSettings::save(*settings);
}

void ReportFolderChooser::choose(QWidget* dialog, const QString& title, QLineEdit* folderText)
{
    QString start = startFolder();
    if (start.isEmpty())
        start = QDir::currentPath();
    const QString folder = ModalSeam::getExistingDirectory(
        dialog, title, start, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // A cancelled chooser returns an empty string, leaving the text unchanged.
    if (!folder.isEmpty())
        folderText->setText(folder);
}
