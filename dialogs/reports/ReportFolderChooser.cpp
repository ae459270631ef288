#include "dialogs/reports/ReportFolderChooser.h"

#include "core/options/ProgramOptions.h"
#include "gui/ModalSeam.h"

#include <QDir>
#include <QLineEdit>

void ReportFolderChooser::choose(QWidget* dialog, const QString& title, QLineEdit* folderText)
{
    QString start = ProgramOptions::instance()->getAutoExportLocation();
    if (start.isEmpty())
        start = QDir::currentPath();
    const QString folder = ModalSeam::getExistingDirectory(
        dialog, title, start, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (!folder.isEmpty())
        folderText->setText(folder);
}
