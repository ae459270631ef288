// The category manager beside the category filter, and the customised order
// of profiles and keywords (ProfileCommands).
#include "app/MainWindow.h"

#include "app/commands/CommandSet.h"
#include "app/commands/ProfileCommands.h"
#include "dialogs/categories/DialogManageProfileCategory.h"

#include "ui_MainWindow.h"

void MainWindow::on_pushButtonManageProfileCategory_clicked()
{
    DialogManageProfileCategory dialog(m_session, this);
    // The manager stores every change at once and always closes as rejected.
    if (dialog.exec() != QDialog::Rejected)
        return;
    // The category shown stays when it still exists, filtered anew: its
    // profiles may have changed.
    QComboBox* categories = ui->comboBoxProfileCategory;
    const QString shown = categories->currentText();
    loadProfileCategoryList();
    const int index = categories->findText(shown);
    if (index > 0)
        categories->setCurrentIndex(index);
}

void MainWindow::on_actionManage_Profiles_and_Keywords_Order_in_List_triggered()
{
    m_commands->profiles().reorderProfilesAndKeywords();
}
