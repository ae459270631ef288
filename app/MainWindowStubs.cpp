#include "app/MainWindow.h"

#include "core/options/ProgramOptions.h"

#include <QStatusBar>

// Commands whose subsystems are not in the program yet. Each one tells the
// user so in the status bar and reports its name, so that the window can be
// used and tested before those subsystems land. Each body is replaced (and
// moved into its subsystem's own file) when that subsystem is built.

void MainWindow::reportPendingCommand(const char* name)
{
    statusBar()->showMessage(tr("This command is not available yet."), 5000);
    emit pendingCommandCalled(QString::fromLatin1(name));
}

// Launchers of windows that are not built yet.

void MainWindow::on_actionTemp_Results_triggered()
{
    reportPendingCommand(__func__);
}

// Profile tree, keywords, groups, reports and views.

// Refreshing the views: so far only the keyword chart exists.
void MainWindow::showKeywordsDetail()
{
    showCurrentKeywordChart();
}

void MainWindow::on_action_New_Project_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_action_Remove_Project_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_actionRemove_All_Projects_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_action_Remove_Keyword_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_action_Add_Keyword_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_action_History_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_action_Csv_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_action_PDF_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_action_Export_HTML_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_action_BasicCSV_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_actionBasicHTML_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_action_PDF_Basic_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_action_PDF_Graphic_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_actionKeywords_Compare_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_action_Set_Search_Engine_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_actionSet_Search_Engine_For_Group_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_actionKeywords_In_Group_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_action_Add_a_Group_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_action_Remove_a_Group_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_action_Move_a_Keyword_to_Group_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_actionMove_a_keyword_out_of_Group_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_action_Manage_Note_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_actionKeywords_Combine_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_actionRename_Profile_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_action_Profile_Manager_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_actionDuplicate_Profile_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_action_Add_Keywords_to_Multiple_Profiles_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_actionManage_Profiles_and_Keywords_Order_in_List_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_actionRemove_Keywords_by_Rank_Range_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_actionSet_Extra_Information_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_actionAdd_Competitor_URL_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_actionCompetitor_Manager_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_actionSingle_Profile_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_actionAll_Profiles_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_actionProfiles_in_Category_triggered()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_actionShow_Hide_vertical_header_triggered()
{
    reportPendingCommand(__func__);
}

// The view actions store their option and refresh the views once the views exist.
void MainWindow::on_actionShow_rank_number_in_chart_toggled(bool)
{
    reportPendingCommand(__func__);
}

void MainWindow::on_actionShow_Hide_extra_info_column_toggled(bool)
{
    reportPendingCommand(__func__);
}

void MainWindow::on_actionShow_Hide_best_column_toggled(bool)
{
    reportPendingCommand(__func__);
}

// Runs whenever the category list is refilled (construction included): the
// filter itself comes with the profile tree, and until then every profile shows.
void MainWindow::on_comboBoxProfileCategory_currentTextChanged(const QString&) {}

void MainWindow::on_pushButtonManageProfileCategory_clicked()
{
    reportPendingCommand(__func__);
}

void MainWindow::on_treeWidgetKeyword_doubleClicked(const QModelIndex&)
{
    reportPendingCommand(__func__);
}

void MainWindow::on_treeWidgetKeyword_customContextMenuRequested(const QPoint&)
{
    reportPendingCommand(__func__);
}

void MainWindow::on_lineEditKeywordsQuickFilter_textChanged(const QString&)
{
    reportPendingCommand(__func__);
}

// The detail table has no context menu of its own.
void MainWindow::on_tableWidgetDetail_customContextMenuRequested(const QPoint&) {}

void MainWindow::on_toolButtonQuickKeywordPrint_clicked()
{
    reportPendingCommand(__func__);
}

// Summary table, detail table and chart: silent until the views exist, since
// they also run from selection changes.

void MainWindow::slotRefreshSummaryTableData()
{
    summaryProfileRow = -2;
    showKeywordsDetail();
}

void MainWindow::slotRefreshDifValueInSummaryTable(int difDays)
{
    if (difDays == options->customizedDifDays)
        return;
    options->customizedDifDays = difDays;
    summaryProfileRow = -2;
    showKeywordsDetail();
}

void MainWindow::gotoKeywordsDetails(QModelIndex) {}

void MainWindow::slotSetExtraInfoInSummaryTable(QModelIndex) {}

void MainWindow::slotEditExtraInfoFinished(QWidget*) {}

void MainWindow::switchEnginePolt() {}

void MainWindow::openResultLink(int, int) {}

void MainWindow::openResultPage(int, int) {}

void MainWindow::showCellHoverHand(int, int) {}

void MainWindow::copyToClipboard() {}
