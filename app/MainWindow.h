#pragma once

#include "app/commands/ProfileSelection.h"
// Complete for the meta-object of the check-report slot.
#include "core/StoreProblem.h"
#include "core/model/EngineItem.h"
#include "core/session/KeptResultsFile.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QModelIndex>
#include <QStringList>
#include <QSystemTrayIcon>

#include <memory>

class ChartScene;
class ChartView;
class CommandSet;
class CheckRecorder;
class CheckUpdatesWorker;
class KeywordCheckService;
class KeywordDetailModel;
class Keyword;
class KeywordProject;
class KeywordsSummaryTable;
class PopupMessage;
class ProfileSession;
struct QuickPrintViews;
class ProfileTreeModel;
class ProgramOptions;
class ProxyItem;
class StoredResultBatch;
class QTimer;
class QFrame;
class QImage;
class Report;
class QMenu;
class QProgressDialog;
class QPushButton;
class QToolButton;
class ScheduleItem;
class ScheduleThread;
class SummaryInfoBar;
class SummaryTableModel;
class Ui_MainWindow;

// The program's one top-level window. Its code is split by concern:
//   MainWindow.cpp               construction, teardown, closing, minimising, Quit
//   MainWindowSettings.cpp       window settings kept in the platform settings
//   MainWindowLoading.cpp        profiles, keywords and results read at start and on refresh
//   MainWindowTree.cpp           the profile tree: filling it, following the loaded profiles,
//                                the current profile, group and keyword
//   MainWindowTreeFilters.cpp    category and quick filters, context menu, update scope
//   MainWindowSummary.cpp        the keyword summary of a profile or group
//   MainWindowDetail.cpp         the keyword view (its table: KeywordDetailModel) and what refreshes the views
//   MainWindowChartRange.cpp     the keyword chart and its range buttons
//   MainWindowLinks.cpp          result links and pages, copying a cell
//   MainWindowFrame.cpp          tool bar, status bar, tray icon, window adaptation
//   MainWindowLaunchers.cpp      the commands that open other windows and web pages
//   MainWindowChecks.cpp         the rank-check actions (CheckCommands) and the proxy-mode switch
//   MainWindowResults.cpp        a check's progress, its results and the end of a run
//   MainWindowSchedule.cpp       the update check after loading and the schedule
//   MainWindowProxies.cpp        the proxy manager and the check service's proxy list
//   MainWindowAnalysis.cpp       competitor manager, rank comparison, live results
//   MainWindowReports.cpp        the report actions (ReportCommands) and what the quick print draws
//   MainWindowProfileFiles.cpp   the profile file actions (ProfileFileCommands)
//   MainWindowGroupCommands.cpp  the group, extra-information and competitor actions (GroupCommands)
//   MainWindowCategories.cpp     the category manager and the customised order's action
//   MainWindowProfileCommands.cpp the actions on whole profiles (ProfileCommands)
//   MainWindowKeywordCommands.cpp the actions on a profile's keywords (KeywordCommands)
//   MainWindowCommands.cpp       the command objects (app/commands) and what ties them to
//                                the window: the tree's selection, the checks they ask for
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

    // What the current item of the profile tree stands for, as the commands
    // read it. Rows of the profile list, of a group under its profile and of
    // a keyword under its parent (its place in the profile's keyword list in
    // the flat view); -1 without such an item.
    int currentProfileIndex() const;
    int currentGroupIndex() const;
    int currentKeywordIndex() const;
    // Nothing uses it; -1.
    int currentKeywordIndexInGroup() const;
    // The profile of the current tree item, or null.
    KeywordProject* currentProfile() const;
    // The keyword the current tree item stands for (found by name in the
    // group view), or null for a profile, a group or no item.
    Keyword* currentKeyword() const;

    // The profile tree's selection as the command objects read it.
    ProfileSelection* profileSelection() const { return m_selection.get(); }

    // The program's own start asks for a first profile when the data file
    // has none (the new-profile command runs once the start-up load ends);
    // other owners of a window, such as tests, leave it off.
    void setOffersNewProfileWhenEmpty(bool offer) { m_offersNewProfileWhenEmpty = offer; }
    // The start-up load has ended and the duties it leaves to the event loop
    // (the update check, the schedule) have begun.
    bool isStartupDone() const { return m_startupDutiesDone; }

    // Called by the report commands when the file their dialog named is missing.
    void showReportFileNotExistAlert(QString path);

    // Closes the window for an end the system asked for (a logout, kill):
    // nobody is there to answer a question, so results that still wait for
    // the data file get only the last try of the program's end.
    void closeWithoutQuestions();

public slots:
    // The command line of a later launch: arguments each followed by "\n".
    // Bringing the window forward is the application object's job.
    void SingleApplicationHandleMessage(const QString& message);
    void slotSetKeywordColumnWidth(int width);
    void slotSetExtraInfoColumnWidth(int width);
    // Builds the schedule the options describe, replacing a running one; the
    // first call of a program run also runs the start-up update.
    void startSchedule();
    // Stores a profile another part built whole and shows it last in the
    // tree; the object stays its creator's.
    void setNewKeywordProjectToUi(KeywordProject* project);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Whether the window may close although results still wait for the
    // data file: the run under way stops, and the user is asked, naming the
    // cause and how many wait, as long as any do (KeptResultsQuitBox).
    bool mayCloseWithKeptResults();

private slots:
    // Start-up loading (MainWindowLoading.cpp).
    void slotLoadData();
    // Reads every keyword's results anew (a refresh after a change in the
    // data file), then the category list, and refreshes the views.
    void refreshDataFromDb();
    void loadProfileCategoryList();
    // After every data load: the update check or the schedule.
    void checkForUpdates();
    // With no profile at all after the start-up load, the new-profile command.
    void showNewProjectDialog();
    void checkUpdatesWorkerFinished(bool hasUpdates, bool closedByButton);
    void beforeDisplayUpdateCenter();
    void doScheduleThings(QDateTime next);

    // Check run reports.
    void showRunStarted(int total);
    // Counts a recorded result; the bar shows the count at once, then at
    // most a few times a second.
    void setProgressValue();
    void showProgressValue();
    void finishRun(int unstoredResults);
    void handleCancelForKeywordService();
    void endCancelledRun();
    // The data file could not take a result (locked, full disk): the results
    // are kept until it can; told once, and again when they are all in.
    void showResultWritesDelayed(StoreProblem::Kind problem);
    // Told again when the results come to be in memory only, or no longer.
    void showWhereResultsAreKept();
    void showDelayedWritesDone(int written, int refused, int keywordGone);
    // Stores the results an earlier run left waiting, before anything is
    // loaded, and prepares what the start tells about them.
    void takeEarlierResults();
    // Tells it, once the start-up load has ended.
    void tellEarlierResults();
    // What the start says of a file of kept results it could not take, which
    // it moves aside now; empty when it met none.
    QString untakenEarlierResultsText();
    // Start-up loading, a slice at a time.
    void loadNextResults();
    // The session loaded its profiles anew.
    void refillProfileTree();
    // The first shown profile's first keyword (in the flat view; else the
    // profile) becomes current; false when no profile is shown.
    bool makeFirstItemCurrent();
    // What the session reports; the tree and the views follow one change at
    // a time (MainWindowTree.cpp, MainWindowDetail.cpp).
    void followProfileAboutToBeRemoved(KeywordProject* profile, int row);
    void followProfileRemoved();
    void followProfileRenamed(const QString& oldUrl, const QString& newUrl);
    void followProfilesReordered();
    void followProfileReloaded(KeywordProject* profile);
    void followStoredResults(const QList<EngineItem*>& items);
    // Keyword groups and extra information.
    void followGroupRemoved(KeywordProject* profile, const QString& group);
    void followKeywordsRegrouped(KeywordProject* profile, const QStringList& keywords, const QString& group);
    void followExtraInfoChanged(KeywordProject* profile, const QString& keyword, const QString& text);

    // Summary table, detail table and chart.
    void slotRefreshSummaryTableData();
    void slotRefreshDifValueInSummaryTable(int difDays);
    void gotoKeywordsDetails(QModelIndex index);
    void slotSetExtraInfoInSummaryTable(QModelIndex index);
    void slotEditExtraInfoFinished(QWidget* editor);
    void slotShowSummaryNormalValue();
    void slotShowSummaryChangeValue();
    void switchEnginePolt();
    void changeChartRange(MainWindow::ChartRange range);
    void openUpdateFailedHelp(const QModelIndex& index);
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
    // The tree's selection as the commands read it, and the commands
    // (MainWindowCommands.cpp).
    void createCommands();
    // A check a command asked for: the items, for the profile at row (-1: all profiles).
    void startCheckFor(const QList<EngineItem*>& items, int row);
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

    // Loading (MainWindowLoading.cpp).
    enum class LoadKind { Start, Refresh };
    // The profiles and keywords (no results) from the data file, into the tree.
    void loadProjectsFromDb();
    void startResultsLoad(LoadKind kind);
    // Whether item is a keyword's row, which the keyword view shows.
    bool isKeywordRow(const QModelIndex& item) const;
    // See SqlDb::readBestRanksAhead(): for the keyword the window shows.
    void readShownBestRanksAhead();
    void showLoadProgress(int loaded);
    void finishLoading();
    // A load could not read the data file: the user is told what is wrong
    // with it, and the program ends, leaving the file as it is.
    void endOnUnreadableDataFile();

    // The profile tree (MainWindowTree.cpp). Its model follows the session;
    // rows of profiles are rows of keywordProjects(); in the flat view a
    // keyword's row is its place in the profile's keyword list.
    void createProfileTree();
    // Widens the tree's first column to what is shown in it, never narrows it.
    void widenFirstTreeColumn();
    // The views follow a change of the tree made while its selection signal was quiet.
    void refreshViewsAfterTreeChange();
    // Sets updateScope and checks its action alone (MainWindowTreeFilters.cpp).
    void chooseUpdateScope(int scope);
    // The category box and the tree agree after every change of the tree
    // (MainWindowTreeFilters.cpp): rows a change brings are shown or hidden
    // as the category shown asks; a profile added outside it, or a reload of
    // every profile, shows all profiles again, as a reload of the list does.
    bool isCategoryShown() const;
    QStringList profilesInShownCategory() const;
    void showAllProfiles();
    void refilterByCategory();
    void followProfileAdded(KeywordProject* profile);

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

    // Rank-check commands (MainWindowChecks.cpp).
    void updateProfilesForSingleEngine(SearchEngine engine);
    bool isNoProxyAssigned() const;
    bool isAllEngiensAssignedProxyArea(int profileRow) const;
    void sortEngineItems(QList<EngineItem*>& items);
    bool isGroupView() const;
    // The in-memory profile at a tree row, or null when the lists disagree.
    KeywordProject* profileAt(int row) const;
    // While a check runs, commands are ignored (with a note in the status bar).
    bool refusedWhileChecking();

    // Check results and run end (MainWindowResults.cpp).
    void startUpdateEngineItems(QList<EngineItem*> items);
    bool isCheckRunning() const;
    void showRunProgress();
    void hideProgressArea();
    // A data load asked for during the check runs now.
    void runPendingReload();
    // The views rebuilt from the stored results once a run has ended, the
    // status line kept as the end of the run left it.
    void showStoredResultsAfterRun();
    void exportAutoReports();
    bool isAutoExportDue() const;
    void showAutoExportOutcome(const QString& folder, int written, int failed, const QString& cause);

    // What the quick print takes from the views (MainWindowReports.cpp).
    QuickPrintViews quickPrintViews();
    // The keyword summary table drawn whole, for the quick print.
    QImage summaryPicture(const KeywordProject* profile) const;
    // Where the keyword chart stands in frame (a widget that holds it); empty
    // when it is not shown there.
    QRect chartPlaceIn(const QWidget* frame) const;

    // The summary of a profile or group (MainWindowSummary.cpp): the
    // profile's when group is empty.
    void showKeywordsSummaryInTable(const QString& group);
    void showSummaryView();
    // The column widths and the order after every build of the table.
    void finishSummaryColumns();
    // Sorts again by a "Best" column once its cells have their values.
    void sortAfterBestRanks();

    // The keyword view (MainWindowDetail.cpp).
    void showKeywordView(const QModelIndex& item);
    // The columns fit each new set of rows.
    void finishDetailColumns();
    QString extraInfoForKeyword() const;
    // The profile and keyword view show nothing any more (their data went).
    void forgetShownData();
    // The reads of the right-hand views that can fail. The line above the
    // views says which ones met damage in the data file, while their view
    // shows; a hidden view's reads are no matter.
    enum class ShownRead { Chart, KeywordBestRanks, SummaryBestRanks };
    void tellShownRead(ShownRead read, bool unread);

    // The keyword chart and its range (MainWindowChartRange.cpp).
    QDate startDateForRange(MainWindow::ChartRange range);
    void drawKeywordChart(Keyword* keyword);

    // Schedule and update check (MainWindowSchedule.cpp).
    void checkUpdates(bool force);
    // Stops the schedule thread, waits for it and drops item and thread.
    void stopSchedule();
    void runStartupUpdate();

    // Proxies (MainWindowProxies.cpp).
    // Gives the check service these proxies (taking them over) and frees the
    // ones it had once no run can use them any more.
    void handProxiesToCheckService(QList<ProxyItem*> proxies);

    Ui_MainWindow* ui;
    ProfileTreeModel* m_treeModel = nullptr;
    std::unique_ptr<ProfileSelection> m_selection;
    // The command families, the window's children.
    CommandSet* m_commands = nullptr;
    KeywordsSummaryTable* summaryTable = nullptr;
    SummaryTableModel* m_summaryModel = nullptr;
    KeywordDetailModel* m_detailModel = nullptr;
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
    QMenu* treeMenu = nullptr;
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
    QElapsedTimer m_lastLoadText;
    // The proxies the check service has now; they belong to the service.
    QList<ProxyItem*> m_checkServiceProxies;
    QProgressDialog* progressDialog = nullptr;
    LoadKind m_loadKind = LoadKind::Start;
    // The text of the keyword the keyword view shows.
    QString currentKeywordText;
    StoredResultBatch* m_storedResults = nullptr;
    // The bar repaints itself at once on each change of its percentage;
    // a fast run moves it at the views' pace instead.
    QTimer* m_progressShown = nullptr;
    int m_resultsInRun = 0;
    // What the run checks ("all profiles", a profile's name): the status
    // line tells it while the run goes on.
    QString m_runTarget;
    // The next refresh of the views leaves the status line alone (it tells
    // the end of a check); the summary writes its legend there otherwise.
    bool m_keepStatusLine = false;
    // The running check was cancelled by the window's Cancel button (not by
    // the proxy question); its end says so.
    bool m_cancelledByButton = false;
    bool m_writeSummaryLegend = true;
    int keywordColumnWidth = 0;
    int extraInfoColumnWidth = 0;
    int updateScope = 1;

    // A data load asked for while a check ran; it runs when the check ends.
    bool m_reloadPending = false;
    bool m_endingOnUnreadableFile = false;
    // The automatic reports of a run wait for the results the data file
    // could not take yet: written earlier, they would lack them.
    bool m_autoExportWhenStored = false;
    // What the start tells about results an earlier run left waiting: a
    // status line, and a warning when the file that kept them was not taken.
    QString m_earlierResultsLine;
    // How the start found the file of results kept at the last end.
    KeptResultsFile::Status m_earlierResultsFileStatus = KeptResultsFile::Status::None;
    // The update check and the start-up update run once per program start;
    // a run the user starts before the start-up update takes its place.
    bool m_startupDutiesDone = false;
    bool m_startupUpdateDone = false;
    bool m_offersNewProfileWhenEmpty = false;
    // The system asked the program to end: closing asks nothing.
    bool m_closingWithoutQuestions = false;
    // The window is closing: a box shown meanwhile belongs to the close.
    bool m_inClose = false;
};
