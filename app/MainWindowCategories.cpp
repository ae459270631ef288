// The category manager beside the category filter, and the customised order
// of profiles and keywords.
#include "app/MainWindow.h"

#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "dialogs/categories/DialogManageProfileCategory.h"
#include "dialogs/order/DialogReorderManager.h"
#include "gui/ModalSeam.h"

#include "ui_MainWindow.h"

namespace {

// The value of the profile-order option that orders by the stored sort ids.
constexpr int kCustomisedOrder = 2;

} // namespace

void MainWindow::on_pushButtonManageProfileCategory_clicked()
{
    DialogManageProfileCategory dialog(this);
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
    if (refusedChangeWhileChecking())
        return;
    DialogReorderManager dialog(this);
    // A scheduled check may have started while the dialog was open.
    if (dialog.exec() != QDialog::Accepted || refusedChangeWhileChecking())
        return;
    const QStringList profiles = dialog.sortedProfilesList();
    const QHash<int, QStringList> byPlace = dialog.sortedKeywordsList();
    QHash<QString, QStringList> keywordOrders;
    for (auto order = byPlace.cbegin(); order != byPlace.cend(); ++order)
        keywordOrders.insert(profiles.value(order.key()), order.value());
    if (!m_session->storeCustomOrder(profiles, keywordOrders)) {
        ModalSeam::warning(this, tr("Manage Profiles and Keywords Order"), tr("The order could not be saved."),
                           QMessageBox::Ok);
        return;
    }
    // Any other profile order leaves the tree as it is; the positions count
    // once the user chooses the customised order.
    if (options->getSortProfileListBy() == kCustomisedOrder)
        refreshEngineIndex();
}
