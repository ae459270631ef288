#pragma once

#include <QList>
#include <QMainWindow>
#include <QModelIndex>
#include <QSystemTrayIcon>

class KeywordCheckService;
class KeywordProject;
class ProgramOptions;
class QMenu;
class QPushButton;
class QToolButton;
class Ui_MainWindow;

// The program's one top-level window. Its code is split by concern:
//   MainWindow.cpp          construction, minimising, Quit
//   MainWindowFrame.cpp     tool bar, status bar, tray icon, window adaptation
//   MainWindowLaunchers.cpp the commands that open other windows and web pages
//   MainWindowStubs.cpp     commands whose subsystems are not in the program yet
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Called by the report commands when the file their dialog named is missing.
    void showReportFileNotExistAlert(QString path);

signals:
    // A menu or button command whose subsystem is not built yet was used;
    // name is its slot's name. The user sees a note in the status bar.
    void pendingCommandCalled(const QString& name);

public slots:
    void slotSetKeywordColumnWidth(int width);
    void slotSetExtraInfoColumnWidth(int width);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    // Bringing the window back from the tray.
    void trayIconActivated(QSystemTrayIcon::ActivationReason reason);
    void on_actionRestore_Quorvane_triggered();
    void on_action_Quit_triggered();

    // Launchers.
    void on_actionTemp_Results_triggered();
    void on_action_Feature_Status_triggered();
    void slotOpenFeatureStatusDialog();
    void on_actionHelp_Center_triggered();
    void on_action_About_triggered();
    void on_actionManage_Proxy_triggered();
    void on_action_Check_Updates_triggered();
    void on_action_Options_triggered();
    void on_actionGeneral_triggered();
    void on_actionAutomatic_triggered();
    void on_action_Schedule_triggered();
    void on_actionAPI_Key_triggered();
    void on_action_Report_triggered();
    void on_action_Updates_triggered();
    void on_actionAdvanced_triggered();

    // Links to web pages.
    void on_action_Online_Help_triggered();
    void on_action_Feedback_triggered();
    void on_actionForum_triggered();
    void on_action_RSS_triggered();
    void openSeoTipsUrl();
    void on_action_Twitter_triggered();
    void on_actionMySpace_triggered();
    void on_actionFacebook_triggered();
    void on_actionLinked_triggered();
    void slotOpenFackbookShareLink();
    void slotUrlClicked(const QString& data);
    void openWhyUpdateFailed(QModelIndex index);

    // Rank-check commands.
    void on_action_Update_Project_triggered();
    void on_actionUpdate_All_Projects_triggered();
    void on_action_Update_Keyword_Rank_triggered();
    void on_actionUpdate_Remained_Keywords_triggered();
    void on_actionUpdate_Selected_Keywords_triggered();
    void on_actionUpdate_Group_triggered();
    void on_actionUpdate_All_Profiles_in_Current_Category_triggered();
    void on_actionContinue_Updating_Current_Profile_triggered();
    void on_actionGoogle_triggered();
    void on_actionYahoo_triggered();
    void on_actionBing_triggered();
    void on_actionAsk_triggered();
    void on_actionAOL_triggered();
    void on_pushButtonCancelUpdateProfiles_clicked();
    void switchProxyMode(bool on);

    // Profile tree, keywords, groups and views.
    void showKeywordsDetail();
    void on_action_New_Project_triggered();
    void on_action_Remove_Project_triggered();
    void on_actionRemove_All_Projects_triggered();
    void on_action_Remove_Keyword_triggered();
    void on_action_Add_Keyword_triggered();
    void on_action_History_triggered();
    void on_action_Csv_triggered();
    void on_action_PDF_triggered();
    void on_action_Export_HTML_triggered();
    void on_action_BasicCSV_triggered();
    void on_actionBasicHTML_triggered();
    void on_action_PDF_Basic_triggered();
    void on_action_PDF_Graphic_triggered();
    void on_actionKeywords_Compare_triggered();
    void on_action_Set_Search_Engine_triggered();
    void on_actionSet_Search_Engine_For_Group_triggered();
    void on_action_Export_Profile_triggered();
    void on_action_Import_Profile_triggered();
    void on_actionImport_Profile_From_File_triggered();
    void on_actionExport_Profile_To_File_triggered();
    void on_actionKeywords_In_Group_triggered();
    void on_action_Add_a_Group_triggered();
    void on_action_Remove_a_Group_triggered();
    void on_action_Move_a_Keyword_to_Group_triggered();
    void on_actionMove_a_keyword_out_of_Group_triggered();
    void on_action_Manage_Note_triggered();
    void on_actionKeywords_Combine_triggered();
    void on_actionRename_Profile_triggered();
    void on_action_Profile_Manager_triggered();
    void on_actionDuplicate_Profile_triggered();
    void on_action_Add_Keywords_to_Multiple_Profiles_triggered();
    void on_actionManage_Profiles_and_Keywords_Order_in_List_triggered();
    void on_actionRemove_Keywords_by_Rank_Range_triggered();
    void on_actionSet_Extra_Information_triggered();
    void on_actionAdd_Competitor_URL_triggered();
    void on_actionCompetitor_Manager_triggered();
    void on_actionSingle_Profile_triggered();
    void on_actionAll_Profiles_triggered();
    void on_actionProfiles_in_Category_triggered();
    void on_actionShow_Hide_vertical_header_triggered();
    void on_actionShow_rank_number_in_chart_toggled(bool checked);
    void on_actionShow_Hide_extra_info_column_toggled(bool checked);
    void on_actionShow_Hide_best_column_toggled(bool checked);
    // Qt 6 has no currentIndexChanged(QString): the text-carrying signal is currentTextChanged.
    void on_comboBoxProfileCategory_currentTextChanged(const QString& category);
    void on_pushButtonManageProfileCategory_clicked();
    void on_treeWidgetKeyword_doubleClicked(const QModelIndex& index);
    void on_treeWidgetKeyword_customContextMenuRequested(const QPoint& pos);
    void on_lineEditKeywordsQuickFilter_textChanged(const QString& text);
    void on_tableWidgetDetail_customContextMenuRequested(const QPoint& pos);
    void on_toolButtonQuickKeywordPrint_clicked();
    void on_toolButtonSevenDays_clicked();
    void on_toolButtonOneMonth_clicked();
    void on_toolButtonThreeMonths_clicked();
    void on_toolButtonSixMonths_clicked();
    void on_toolButtonOneYear_clicked();

private:
    void changeUiForMac();
    void createToolBarMenus();
    void createTrayIcon();
    void createStatusWidget();

    // The status-bar text of the schedule as the options describe it.
    QString scheduleButtonText() const;
    // Opens the Options dialog on the given page.
    void openOptionsPage(int page);
    // Hands a fixed web address of ours to the browser.
    void openWebPage(const char* address);
    // What a command of a subsystem that is not built yet does instead.
    void reportPendingCommand(const char* name);

    Ui_MainWindow* ui;
    int lastOptionsPage = 0;
    ProgramOptions* options = nullptr;
    QMenu* newMenu = nullptr;
    QMenu* removeMenu = nullptr;
    QMenu* updateMenu = nullptr;
    QMenu* communityMenu = nullptr;
    QToolButton* proxyModeButton = nullptr;
    QMenu* trayIconMenu = nullptr;
    QSystemTrayIcon* trayIcon = nullptr;
    QPushButton* scheduleButton = nullptr;
    QPushButton* shareButton = nullptr;
    QList<KeywordProject*> keywordProjects;
    KeywordCheckService* keywordCheckService = nullptr;
    int keywordColumnWidth = 0;
    int extraInfoColumnWidth = 0;
};
