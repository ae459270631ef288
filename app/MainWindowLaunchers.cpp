#include "app/MainWindow.h"

#include "app/commands/ReportCommands.h"

#include "app/WebAddresses.h"
#include "core/options/ProgramOptions.h"
#include "dialogs/about/DialogAbout.h"
#include "dialogs/about/DialogHelpCenter.h"
#include "dialogs/featurestatus/DialogFeatureStatus.h"
#include "dialogs/options/DialogOptions.h"
#include "dialogs/updates/CheckUpdatesImpl.h"
#include "gui/ModalSeam.h"
#include "platform/DesktopOpener.h"

#include "ui_MainWindow.h"

#include <QDebug>
#include <QPushButton>
#include <QToolButton>

namespace {

// Pages of the Options dialog, in the dialog's order.
enum OptionsPage {
    GeneralPage = 0,
    AutomaticPage = 1,
    SchedulePage = 2,
    ApiKeyPage = 3,
    ReportPage = 4,
    UpdatesPage = 5,
    AdvancedPage = 6,
};

} // namespace

void MainWindow::on_action_Feature_Status_triggered()
{
    slotOpenFeatureStatusDialog();
}

void MainWindow::slotOpenFeatureStatusDialog()
{
    DialogFeatureStatus dialog(this);
    dialog.exec();
}

void MainWindow::on_actionHelp_Center_triggered()
{
    DialogHelpCenter dialog(this);
    dialog.exec();
}

void MainWindow::on_action_About_triggered()
{
    DialogAbout dialog(this);
    dialog.exec();
}

void MainWindow::on_action_Check_Updates_triggered()
{
    if (!isVisible())
        on_actionRestore_Quorvane_triggered();
    // The sheet runs its own check and closes itself when the check ends;
    // it tells the user the outcome, a missing update server included.
    CheckUpdatesImpl sheet(options, this, Qt::Sheet);
    sheet.exec();
}

void MainWindow::on_action_Options_triggered()
{
    if (!isVisible())
        on_actionRestore_Quorvane_triggered();

    DialogOptions dialog(options, lastOptionsPage, this, Qt::WindowFlags());
    if (dialog.exec() == QDialog::Accepted) {
        lastOptionsPage = dialog.getLastPageViewed();
        options->save();
        scheduleButton->setText(scheduleButtonText());
        // The dialog has no control for proxy mode: the button follows the option.
        proxyModeButton->setChecked(options->getIsProxyMode());
    }
    // Display options may have changed.
    showKeywordsDetail();
}

void MainWindow::openOptionsPage(int page)
{
    lastOptionsPage = page;
    on_action_Options_triggered();
}

void MainWindow::on_actionGeneral_triggered()
{
    openOptionsPage(GeneralPage);
}

void MainWindow::on_actionAutomatic_triggered()
{
    openOptionsPage(AutomaticPage);
}

void MainWindow::on_action_Schedule_triggered()
{
    openOptionsPage(SchedulePage);
}

void MainWindow::on_actionAPI_Key_triggered()
{
    openOptionsPage(ApiKeyPage);
}

void MainWindow::on_action_Report_triggered()
{
    openOptionsPage(ReportPage);
}

void MainWindow::on_action_Updates_triggered()
{
    openOptionsPage(UpdatesPage);
}

void MainWindow::on_actionAdvanced_triggered()
{
    openOptionsPage(AdvancedPage);
}

void MainWindow::openWebPage(const char* address)
{
    // A page the desktop cannot open is not worth a message.
    DesktopOpener::openWebAddress(QString::fromLatin1(address));
}

void MainWindow::on_action_Online_Help_triggered()
{
    openWebPage(WebAddresses::kOnlineHelp);
}

void MainWindow::on_action_Feedback_triggered()
{
    openWebPage(WebAddresses::kFeedback);
}

void MainWindow::on_actionForum_triggered()
{
    openWebPage(WebAddresses::kForum);
}

void MainWindow::on_action_RSS_triggered()
{
    openWebPage(WebAddresses::kNewsFeed);
}

void MainWindow::openSeoTipsUrl()
{
    openWebPage(WebAddresses::kSeoTips);
}

void MainWindow::on_action_Twitter_triggered()
{
    openWebPage(WebAddresses::kTwitter);
}

void MainWindow::on_actionMySpace_triggered()
{
    openWebPage(WebAddresses::kMySpaceGroup);
}

void MainWindow::on_actionFacebook_triggered()
{
    openWebPage(WebAddresses::kFacebookGroup);
}

void MainWindow::on_actionLinked_triggered()
{
    openWebPage(WebAddresses::kFacebookPage);
}

void MainWindow::slotOpenFackbookShareLink()
{
    // A translation may point the share link at a local page of the network,
    // but it cannot make the program open anything but a web address.
    const QUrl translated(tr(WebAddresses::kShareLink), QUrl::StrictMode);
    if (DesktopOpener::isWebAddress(translated))
        DesktopOpener::openWebAddress(translated);
    else
        openWebPage(WebAddresses::kShareLink);
}

void MainWindow::slotUrlClicked(const QString& data)
{
    DesktopOpener::openWebAddress(data);
}

void MainWindow::openWhyUpdateFailed(QModelIndex) {}

void MainWindow::slotSetKeywordColumnWidth(int width)
{
    if (width > 0)
        keywordColumnWidth = width;
}

void MainWindow::slotSetExtraInfoColumnWidth(int width)
{
    qDebug().noquote().nospace() << "slot width is :: " << width;
    if (width > 0)
        extraInfoColumnWidth = width;
}

void MainWindow::showReportFileNotExistAlert(QString path)
{
    ReportCommands::alertMissingFile(this, path);
}
