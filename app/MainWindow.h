#pragma once

// Complete for the meta-object of the check-report slot.
#include "core/model/EngineItem.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QModelIndex>
#include <QPointer>
#include <QStringList>
#include <QSystemTrayIcon>

class ChartScene;
class ChartView;
class CheckRecorder;
class CheckUpdatesWorker;
class KeywordCheckService;
class Keyword;
class KeywordProject;
class KeywordsSummaryTable;
class PopupMessage;
class ProfileSession;
class ProgramOptions;
class ProxyItem;
class QFrame;
class QMenu;
class QProgressDialog;
class QPushButton;
class QStandardItemModel;
class QToolButton;
class ScheduleItem;
class ScheduleThread;
class SummaryInfoBar;
class Ui_MainWindow;

// The program's one top-level window. Its code is split by concern:
//   MainWindow.cpp               construction, teardown, closing, minimising, Quit
//   MainWindowSettings.cpp       window settings kept in the platform settings
//   MainWindowLoading.cpp        profiles, keywords and results read at start
//   MainWindowFrame.cpp          tool bar, status bar, tray icon, window adaptation
//   MainWindowLaunchers.cpp      the commands that open other windows and web pages
//   MainWindowChecks.cpp         the rank-check commands and the proxy-mode switch
//   MainWindowResults.cpp        a check's progress, its results and the end of a run
//   MainWindowSchedule.cpp       the update check after loading and the schedule
//   MainWindowProxies.cpp        the proxy manager and the check service's proxy list
//   MainWindowChart.cpp          the keyword chart and its range buttons
//   MainWindowProfileFiles.cpp   profile data files and profile list files
//   MainWindowStubs.cpp          commands whose subsystems are not in the program yet
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Date ranges of the charts, as the option defaultDateRange counts them.
    enum ChartRange { SevenDays = 0, OneMonth = 1, ThreeMonths = 2, SixMonths = 3, OneYear = 4 };
    // The engines of the single-engine update, in their menu order.
    enum SearchEngine { Google = 0, Yahoo = 1, Bing = 2, Ask = 3, AOL = 4 };

    explicit MainWindow(QWidget* parent = nullptr);

    // The owner of the loaded profiles; the window is a view of it.
    ProfileSession* session() const { return m_session; }
    // The loaded profiles in list order (the session's list).
    const QList<KeywordProject*>& keywordProjects() const;
    ~MainWindow() override;

    // How long the teardown waits for check workers still running.
    static constexpr int workerShutdownTimeoutMs = 10000;

    // Called by the report commands when the file their dialog named is missing.
    void showReportFileNotExistAlert(QString path);

signals:
    // A menu or button command whose subsystem is not built yet was used;
    // name is its slot's name. The user sees a note in the status bar.
    void pendingCommandCalled(const QString& name);

public slots:
    // The command line of a later launch: arguments each followed by "\n".
    // Bringing the window forward is the application object's job.
    void SingleApplicationHandleMessage(const QString& message);
    void slotSetKeywordColumnWidth(int width);
    void slotSetExtraInfoColumnWidth(int width);
    // Builds the schedule the options describe, replacing a running one; the
    // first call of a program run also runs the start-up update.
    void startSchedule();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    // Start-up loading (MainWindowLoading.cpp).
    void slotLoadData();
    void loadProfileCategoryList();
    // After every data load: the update check or the schedule.
    void checkForUpdates();
    void checkUpdatesWorkerFinished(bool hasUpdates, bool closedByButton);
    void beforeDisplayUpdateCenter();
    void doScheduleThings(QDateTime next);

    // Check run reports.
    void showRunStarted(int total);
    void setProgressValue();
    void finishRun(int unstoredResults);
    void handleCancelForKeywordService();
    // Start-up loading, a slice at a time.
    void loadNextResults();
    // The session loaded its profiles anew.
    void refillProfileTree();

    // Summary table, detail table and chart.
    void slotRefreshSummaryTableData();
    void slotRefreshDifValueInSummaryTable(int difDays);
    void gotoKeywordsDetails(QModelIndex index);
    void slotSetExtraInfoInSummaryTable(QModelIndex index);
    void slotEditExtraInfoFinished(QWidget* editor);
    void switchEnginePolt();
    void openResultLink(int row, int column);
    void openResultPage(int row, int column);
    void showCellHoverHand(int row, int column);
    void copyToClipboard();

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
    // Construction steps (MainWindow.cpp).
    void createCheckService();
    void createChart();
    void createSummary();
    void applyDisplayOptions();
    void connectViews();
    void restoreLastCategory();
    // Stops the check run and waits, bounded, for workers still running.
    void stopCheckService();
    // Stores the engine list of every profile that has none yet.
    void storeMissingEngineLists();

    // Window settings (MainWindowSettings.cpp).
    void readSettings();
    void writeSettings();

    // Profiles and keywords (MainWindowLoading.cpp).
    void loadProjectsFromDb();
    void fillProjectToUi(KeywordProject* project);
    void showLoadProgress(int loaded);
    void finishLoading();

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

    // Rank-check commands (MainWindowChecks.cpp).
    void updateProfilesForSingleEngine(SearchEngine engine);
    bool isNoProxyAssigned() const;
    bool isAllEngiensAssignedProxyArea(int profileRow) const;
    void sortEngineItems(QList<EngineItem*>& items);
    // Row of the current tree item's profile, -1 without a current item.
    int currentProfileIndex() const;
    bool isGroupView() const;
    // The common first test of the commands on the tree's current item.
    bool hasTreeSelection() const;
    // The in-memory profile at a tree row, or null when the lists disagree.
    KeywordProject* profileAt(int row) const;
    // The profile selected in the tree, with its row; tells the user and
    // gives none when the selection is not a profile.
    KeywordProject* selectedProfileForUpdate(int* row);
    // Shows the proxy-area warning and returns true when the check must not start.
    bool refusedByProxyGuard();
    // While a check runs, commands are ignored (with a note in the status bar).
    bool refusedWhileChecking();
    // Every result of the profile's keywords, filtered while singleEngineMode is on.
    void appendProfileItems(KeywordProject* profile, QList<EngineItem*>& items) const;
    void appendKeywordsNamed(KeywordProject* profile, const QStringList& names, QList<EngineItem*>& items) const;

    // Check results and run end (MainWindowResults.cpp).
    void startUpdateEngineItems(QList<EngineItem*> items);
    bool isCheckRunning() const;
    void hideProgressArea();
    // A data load asked for during the check runs now.
    void runPendingReload();
    void exportAutoReports();
    bool isAutoExportDue() const;

    // The keyword chart (MainWindowChart.cpp).
    static QDate chartStartForRange(ChartRange range);
    // The keyword current in the profile tree, or null for a profile or group.
    Keyword* currentTreeKeyword() const;
    void showCurrentKeywordChart();
    void changeChartRangeTo(ChartRange range);

    // Schedule and update check (MainWindowSchedule.cpp).
    void checkUpdates(bool force);
    // Stops the schedule thread, waits for it and drops item and thread.
    void stopSchedule();
    void runStartupUpdate();

    // Profile files (MainWindowProfileFiles.cpp).
    // While an import runs, commands that write are ignored (with a note).
    bool refusedWhileImportingProfiles();

    // Proxies (MainWindowProxies.cpp).
    // Gives the check service these proxies (taking them over) and frees the
    // ones it had once no run can use them any more.
    void handProxiesToCheckService(QList<ProxyItem*> proxies);

    Ui_MainWindow* ui;
    KeywordsSummaryTable* summaryTable = nullptr;
    QStandardItemModel* summaryModel = nullptr;
    bool summaryValueMode = false;
    SummaryInfoBar* summaryInfoBar = nullptr;
    QFrame* summaryFrame = nullptr;
    int lastOptionsPage = 0;
    ProgramOptions* options = nullptr;
    ScheduleThread* scheduleThread = nullptr;
    ScheduleItem* scheduleItem = nullptr;
    CheckUpdatesWorker* checkUpdatesWorker = nullptr;
    ChartView* chartView = nullptr;
    ChartScene* chartScene = nullptr;
    ChartRange chartRange = OneMonth;
    int updateTarget = -1;
    PopupMessage* popupMessage = nullptr;
    QMenu* treeContextMenu = nullptr;
    QMenu* newMenu = nullptr;
    QMenu* removeMenu = nullptr;
    QMenu* updateMenu = nullptr;
    QMenu* communityMenu = nullptr;
    QToolButton* proxyModeButton = nullptr;
    QMenu* trayIconMenu = nullptr;
    QSystemTrayIcon* trayIcon = nullptr;
    QPushButton* scheduleButton = nullptr;
    QPushButton* shareButton = nullptr;
    ProfileSession* m_session = nullptr;
    CheckRecorder* m_recorder = nullptr;
    // The recorder's service.
    KeywordCheckService* keywordCheckService = nullptr;
    QElapsedTimer m_loadTimer;
    QElapsedTimer m_lastLoadText;
    // The proxies the check service has now; they belong to the service.
    QList<ProxyItem*> m_checkServiceProxies;
    QProgressDialog* loadProgressDialog = nullptr;
    bool summaryUpdatedToday = false;
    int keywordColumnWidth = 0;
    int extraInfoColumnWidth = 0;
    int summaryProfileRow = -2;
    QStringList categoryProfiles;
    QString singleEngineName;
    int updateScope = 1;
    bool singleEngineMode = false;

    // The profile import running now, if any.
    QPointer<QObject> m_profileFileJob;
    // A data load asked for while a check ran; it runs when the check ends.
    bool m_reloadPending = false;
    // The update check and the start-up update run once per program start.
    bool m_startupDutiesDone = false;
    bool m_startupUpdateDone = false;
};
