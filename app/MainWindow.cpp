#include "app/MainWindow.h"

#include "app/KeptResultsQuitBox.h"
#include "app/KeywordDetailModel.h"
#include "app/LogVerbosity.h"
#include "app/PopupMessage.h"
#include "app/RankTableView.h"
#include "app/ScheduleThread.h"
#include "app/StoredResultBatch.h"
#include "app/SummaryBestRanks.h"
#include "app/SummaryTableModel.h"
#include "charts/ChartScene.h"
#include "charts/ChartView.h"
#include "config/ProgramVersion.h"
#include "core/checking/KeywordCheckService.h"
#include "core/checking/SqlDbCheckDataSource.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/CheckRecorder.h"
#include "core/session/ResultWriteQueue.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "charts/PointNoteCommands.h"
#include "dialogs/notes/DialogManageNote.h"
#include "dialogs/summary/KeywordsSummaryTable.h"
#include "dialogs/summary/SummaryInfoBar.h"
#include "dialogs/updates/CheckUpdatesWorker.h"
#include "gui/ModalSeam.h"
#include "platform/PlatformPaths.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// How often the views catch up with a running check: a few times a second.
constexpr int storedResultsShownEveryMs = 250;

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), ui(new Ui_MainWindow)
{
    ui->setupUi(this);
    setWindowTitle(windowTitle() + QLatin1Char(' ') + QLatin1String(PROGRAM_VERSION));
    QApplication::setApplicationName(tr("Quorvane"));
    QApplication::setApplicationVersion(QLatin1String(PROGRAM_VERSION));
    setFont(QFont(QStringLiteral("LucidaGrande")));
    changeUiForMac();

    // Chart on top, the detail table below; the chart's frame moves again when the summary is added.
    ui->splitter->setSizes({1, 207});

    // Loaded before the store opens: the store takes the data file's path from the options.
    lastOptionsPage = 0;
    options = ProgramOptions::instance();
    options->load();

    createCheckService();
    createCommands();

    ui->actionShow_rank_number_in_chart->setChecked(options->isShowRankNumberInGraph);
    // The progress area shows only while a check runs.
    ui->pushButtonCancelUpdateProfiles->hide();
    ui->progressBarKeyCheck->hide();

    createChart();
    createSummary();

    createToolBarMenus();
    createTrayIcon();
    createStatusWidget();
    readSettings();

    // Set before switchProxyMode is connected, so that start-up does not switch the option.
    if (options->getIsProxyMode()) {
        proxyModeButton->setChecked(true);
        proxyModeButton->setToolTip(tr("Proxy mode is ON now"));
    }

    chartRange = ChartRange(options->getDefaultDateRange());
    // The menu bar is the only way to many commands: it is always shown.
    ui->menuBar->show();

    popupMessage = new PopupMessage(this);

    loadProfileCategoryList();
    loadProjectsFromDb();

    updateTarget = -1;
    applyDisplayOptions();
    connectViews();

    // Engine results are read once the event loop runs, with a progress dialog.
    QTimer::singleShot(200, this, &MainWindow::slotLoadData);
    // Meanwhile, the best ranks of the keyword shown once they are read.
    QTimer::singleShot(0, this, &MainWindow::readShownBestRanksAhead);

    ui->treeWidgetKeyword->resizeColumnToContents(0);
    ui->treeWidgetKeyword->resizeColumnToContents(1);
    restoreLastCategory();
}

const QList<KeywordProject*>& MainWindow::keywordProjects() const
{
    return m_session->profiles();
}

void MainWindow::createCheckService()
{
    SqlDb* store = SqlDb::instance();
    m_session = new ProfileSession(store, this);
    // The chart points' note commands work through the notes manager.
    DialogManageNote::installPointNoteHandler(m_session);
    createProfileTree();
    // Made before the window follows the session: the summary and the
    // detail table drop the objects a change frees before the window's views
    // read it again.
    m_summaryModel = new SummaryTableModel(m_session, options, this);
    m_detailModel = new KeywordDetailModel(m_session, options, this);
    connect(m_session, &ProfileSession::profilesReset, this, &MainWindow::refillProfileTree);
    connect(m_session, &ProfileSession::profileAdded, this, &MainWindow::followProfileAdded);
    connect(m_session, &ProfileSession::profileAboutToBeRemoved, this, &MainWindow::followProfileAboutToBeRemoved);
    connect(m_session, &ProfileSession::profileRemoved, this, &MainWindow::followProfileRemoved);
    connect(m_session, &ProfileSession::profileRenamed, this, &MainWindow::followProfileRenamed);
    connect(m_session, &ProfileSession::profilesReordered, this, &MainWindow::followProfilesReordered);
    connect(m_session, &ProfileSession::profileReloaded, this, &MainWindow::followProfileReloaded);
    // Told once the event loop runs: the failure may come while the window
    // is still being built.
    connect(m_session, &ProfileSession::dataFileUnreadable, this, &MainWindow::endOnUnreadableDataFile,
            Qt::QueuedConnection);
    // The views show stored results a few times a second, not one by one.
    m_storedResults = new StoredResultBatch(
        [this](const QList<EngineItem*>& items) { followStoredResults(items); }, storedResultsShownEveryMs, this);
    connect(m_session, &ProfileSession::resultStored, m_storedResults, &StoredResultBatch::add);
    connect(m_session, &ProfileSession::groupRemoved, this, &MainWindow::followGroupRemoved);
    connect(m_session, &ProfileSession::keywordsRegrouped, this, &MainWindow::followKeywordsRegrouped);
    connect(m_session, &ProfileSession::extraInfoChanged, this, &MainWindow::followExtraInfoChanged);

    auto* service = new KeywordCheckService;
    // Competitors and proxy assignments are read from the data file as each check runs.
    service->setDataSource(std::make_shared<SqlDbCheckDataSource>(store));
    m_recorder = new CheckRecorder(m_session, service, this);
    keywordCheckService = m_recorder->service();
    handProxiesToCheckService(store->loadProxies());
    connect(m_recorder, &CheckRecorder::runStarted, this, &MainWindow::showRunStarted);
    m_progressShown = new QTimer(this);
    m_progressShown->setSingleShot(true);
    m_progressShown->setInterval(storedResultsShownEveryMs);
    connect(m_progressShown, &QTimer::timeout, this, &MainWindow::showProgressValue);
    connect(m_recorder, &CheckRecorder::resultRecorded, this, &MainWindow::setProgressValue);
    // What waits shows before the end of the run rebuilds the views.
    connect(m_recorder, &CheckRecorder::runFinished, m_storedResults, &StoredResultBatch::flush);
    connect(m_recorder, &CheckRecorder::runFinished, this, &MainWindow::finishRun);
    connect(m_recorder, &CheckRecorder::runCancelled, this, &MainWindow::handleCancelForKeywordService);
    connect(m_recorder, &CheckRecorder::cancelledRunEnded, m_storedResults, &StoredResultBatch::flush);
    connect(m_recorder, &CheckRecorder::cancelledRunEnded, this, &MainWindow::endCancelledRun);
    connect(m_session->resultWrites(), &ResultWriteQueue::writesDelayed, this, &MainWindow::showResultWritesDelayed);
    connect(m_session->resultWrites(), &ResultWriteQueue::delayedWritesDone, this,
            &MainWindow::showDelayedWritesDone);
    connect(m_session->resultWrites(), &ResultWriteQueue::keptInMemoryOnlyChanged, this,
            &MainWindow::showWhereResultsAreKept);
    takeEarlierResults();
}

void MainWindow::createChart()
{
    chartScene = new ChartScene(this);
    chartScene->setSession(m_session);
    chartView = new ChartView(this);
    chartView->setChartScene(chartScene);
    ui->graphFrame->layout()->addWidget(chartView);
    // A note changed on a chart point: the views show it.
    connect(chartScene, &ChartScene::noteReactived, this, &MainWindow::showKeywordsDetail);
    connect(chartScene, &ChartScene::chartRead, this, [this](bool unread) { tellShownRead(ShownRead::Chart, unread); });
}

void MainWindow::createSummary()
{
    summaryInfoBar = new SummaryInfoBar(this);
    summaryInfoBar->setMinimumHeight(20);
    connect(summaryInfoBar, &SummaryInfoBar::needRefreshData, this, &MainWindow::slotRefreshSummaryTableData);
    connect(summaryInfoBar, &SummaryInfoBar::difChanged, this, &MainWindow::slotRefreshDifValueInSummaryTable);
    connect(summaryInfoBar, &SummaryInfoBar::quickPrint, this, &MainWindow::on_toolButtonQuickKeywordPrint_clicked);
    ui->splitter->addWidget(ui->graphFrame);

    connect(m_summaryModel->bestRanks(), &SummaryBestRanks::filled, this, &MainWindow::sortAfterBestRanks);
    connect(m_summaryModel->bestRanks(), &SummaryBestRanks::damageMet, this,
            [this] { tellShownRead(ShownRead::SummaryBestRanks, true); });
    summaryTable = new KeywordsSummaryTable(m_summaryModel);
    // Every build of the table, whoever asked for it, gets its column
    // widths and order; a large one shows the wait cursor meanwhile.
    connect(m_summaryModel, &QAbstractItemModel::modelAboutToBeReset, this,
            [] { QApplication::setOverrideCursor(Qt::WaitCursor); });
    connect(m_summaryModel, &QAbstractItemModel::modelReset, this, [this] {
        QApplication::restoreOverrideCursor();
        finishSummaryColumns();
        // Its best ranks are read anew.
        tellShownRead(ShownRead::SummaryBestRanks, false);
    });
    summaryTable->setMinimumHeight(150);
    // A new table lists its keywords from A to Z (Qt's header would start
    // with Z to A) until the user sorts by another column.
    summaryTable->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    connect(summaryTable->frozenTableView, &QTableView::clicked, this, &MainWindow::gotoKeywordsDetails);
    connect(summaryTable, &KeywordsSummaryTable::keywordColumnWidthChanged, this,
            &MainWindow::slotSetKeywordColumnWidth);
    connect(summaryTable, &KeywordsSummaryTable::extraInfoColumnWidthChanged, this,
            &MainWindow::slotSetExtraInfoColumnWidth);
    connect(summaryTable, &QTableView::clicked, this, &MainWindow::openUpdateFailedHelp);
    connect(summaryTable, &QTableView::doubleClicked, this, &MainWindow::slotSetExtraInfoInSummaryTable);
    connect(summaryTable->itemDelegate(), &QAbstractItemDelegate::commitData, this,
            &MainWindow::slotEditExtraInfoFinished);

    summaryFrame = new QFrame(this);
    summaryFrame->setMinimumHeight(200);
    auto* layout = new QVBoxLayout(summaryFrame);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(summaryInfoBar);
    layout->addWidget(summaryTable);
    summaryFrame->hide();
    // Top to bottom: chart, summary, detail table.
    ui->splitter->addWidget(summaryFrame);
    ui->splitter->addWidget(ui->tableWidgetDetail);
    summaryInfoBar->show();
    summaryTable->show();
}

void MainWindow::applyDisplayOptions()
{
    // A changed check state runs the action's toggled slot, which stores the option again.
    ui->actionShow_Hide_best_column->setChecked(options->isShowBestColumnInSummaryTable);
    ui->actionShow_rank_number_in_chart->setChecked(options->isShowRankNumberInGraph);
    ui->actionShow_Hide_vertical_header->setChecked(options->isShowVerticalHeader);
    ui->actionShow_Hide_extra_info_column->setChecked(options->isShowExtraInfoInSummaryTable);
    summaryTable->verticalHeader()->setVisible(options->isShowVerticalHeader);
}

void MainWindow::connectViews()
{
    RankTableView* detail = ui->tableWidgetDetail;
    detail->setModel(m_detailModel);
    connect(m_detailModel, &QAbstractItemModel::modelReset, this, &MainWindow::finishDetailColumns);
    connect(m_detailModel, &KeywordDetailModel::bestRanksRead, this,
            [this](bool unread) { tellShownRead(ShownRead::KeywordBestRanks, unread); });
    connect(detail->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MainWindow::switchEnginePolt);
    // A click runs openResultLink, then openResultPage; each acts on its own column.
    connect(detail, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& cell) { openResultLink(cell.row(), cell.column()); });
    connect(detail, &QAbstractItemView::entered, this,
            [this](const QModelIndex& cell) { showCellHoverHand(cell.row(), cell.column()); });
    connect(detail, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& cell) { openResultPage(cell.row(), cell.column()); });
    connect(trayIcon, &QSystemTrayIcon::activated, this, &MainWindow::trayIconActivated);
    connect(proxyModeButton, &QToolButton::toggled, this, &MainWindow::switchProxyMode);
    connect(ui->actionCopyToClipboard, &QAction::triggered, this, &MainWindow::copyToClipboard);
    // A keyword's extra information is the user's own text, shown as written.
    ui->lblExtraInfo->setTextFormat(Qt::PlainText);
}

void MainWindow::restoreLastCategory()
{
    if (!options->isLoadLastCategory)
        return;
    // The combo box holds "All Profiles" and then the stored categories; a
    // category that no longer exists shows all profiles again.
    const int index = ui->comboBoxProfileCategory->findText(options->lastCategory);
    ui->comboBoxProfileCategory->setCurrentIndex(std::max(index, 0));
}

MainWindow::~MainWindow()
{
    // The check stops first, while the whole window is there: the results
    // its workers reported last are recorded now and reach the progress
    // bar, the status line and the views. After it nothing reports into the
    // window any more, and the session's last signals (the kept results'
    // last try as it goes) reach no slot of a window that is half gone.
    stopCheckService();
    m_session->disconnect(this);
    m_session->resultWrites()->disconnect(this);

    // The widgets outlive this body; their last signals must not reach slots
    // of a window that is half gone.
    ui->treeWidgetKeyword->disconnect(this);
    ui->tableWidgetDetail->disconnect(this);
    ui->tableWidgetDetail->selectionModel()->disconnect(this);
    m_detailModel->disconnect(this);
    m_summaryModel->bestRanks()->disconnect(this);
    chartScene->disconnect(this);
    ui->comboBoxProfileCategory->disconnect(this);
    delete ui;
    ui = nullptr;
    // The chart points' note commands must not reach the session that goes with the window.
    PointNoteCommands::setHandler(nullptr);

    // The schedule's thread must end before the window's children go: a
    // running QThread destroyed with its parent aborts the program.
    stopSchedule();
    delete checkUpdatesWorker;
    checkUpdatesWorker = nullptr;

    delete popupMessage;
    popupMessage = nullptr;
    delete trayIcon;
    trayIcon = nullptr;
    delete trayIconMenu;
    trayIconMenu = nullptr;
    delete newMenu;
    newMenu = nullptr;
    delete removeMenu;
    removeMenu = nullptr;
    delete updateMenu;
    updateMenu = nullptr;
    delete communityMenu;
    communityMenu = nullptr;
    delete scheduleButton;
    scheduleButton = nullptr;

    // Saves the options a last time. No check worker runs any more, so none
    // can read a set that is going away.
    options = nullptr;
    ProgramOptions::destroyInstance();
}

void MainWindow::stopCheckService()
{
    if (!m_recorder)
        return;
    // Cancelled workers end their waits at once; the bound only guards
    // against one that does not, so that closing never hangs.
    if (!m_recorder->stop(workerShutdownTimeoutMs))
        qCInfo(lcProgram, "check workers still running after %d ms at exit", workerShutdownTimeoutMs);
    keywordCheckService = nullptr;
    delete m_recorder;
    m_recorder = nullptr;
}

void MainWindow::closeWithoutQuestions()
{
    m_closingWithoutQuestions = true;
    // A box of the close (the question about kept results, options that
    // cannot be saved) has nobody to answer it: it goes, and the close it
    // stands in goes on.
    if (m_inClose) {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
        return;
    }
    close();
}

bool MainWindow::mayCloseWithKeptResults()
{
    ResultWriteQueue* writes = m_session->resultWrites();
    // A data file refused at the start takes nothing in this run: what is
    // kept stays in the file beside it, as the refusal's box said.
    if (m_closingWithoutQuestions || writes->pendingCount() == 0 || !m_session->store()->isOpen())
        return true;
    // The user quits: the run under way ends now, as it would with the
    // window, and no result of it joins the ones the box names. What it had
    // checked to the end is kept with them.
    if (isCheckRunning())
        m_recorder->cancel();
    if (writes->pendingCount() == 0)
        return true;
    KeptResultsQuitBox box(writes, m_session->store()->dataFilePath(), this);
    const QMessageBox::StandardButton answer = ModalSeam::exec(box);
    // Ok: the damaged file's notice, or the data file took them all while
    // the box was open.
    if (m_closingWithoutQuestions || answer == QMessageBox::Ok)
        return true;
    // As the box says: what the user lets go, the count it showed at the
    // click, is not stored by a later start.
    if (answer == QMessageBox::Discard)
        writes->discardAll();
    return answer == QMessageBox::Discard;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    const QScopedValueRollback<bool> closing(m_inClose, true);
    if (!mayCloseWithKeptResults()) {
        event->ignore();
        return;
    }
    QProgressDialog saving(tr("Quorvane is saving data now... please wait..."), QString(), 0, 0, this);
    saving.setWindowModality(Qt::WindowModal);
    saving.setAutoClose(true);
    saving.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);

    storeMissingEngineLists();
    // The data file always lives at its fixed place.
    options->setDataFilePath(PlatformPaths::dataFolder() + QStringLiteral("/data.db"));
    if (options->isLoadLastCategory)
        options->lastCategory = ui->comboBoxProfileCategory->currentText();
    options->save();
    writeSettings();

    QApplication::restoreOverrideCursor();
    saving.close();

    if (progressDialog) {
        progressDialog->cancel();
        progressDialog->close();
        delete progressDialog;
        progressDialog = nullptr;
    }
    trayIcon->hide();
    event->accept();
    QCoreApplication::quit();
}

void MainWindow::storeMissingEngineLists()
{
    m_session->storeMissingEngineLists();
}

void MainWindow::changeEvent(QEvent* event)
{
    // Hiding makes sense only where a tray icon can bring the window back;
    // without a system tray a minimised window stays an ordinary minimised one.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && options &&
        options->getIsAutoMinimizeToSystemTray() && !options->getIsScheduleEnabled() &&
        QSystemTrayIcon::isSystemTrayAvailable()) {
        QTimer::singleShot(0, this, &QWidget::hide);
        event->ignore();
        return;
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::on_action_Quit_triggered()
{
    close();
}

void MainWindow::SingleApplicationHandleMessage(const QString& message)
{
    // Later launches pass their extra arguments; none of them asks for anything yet.
    const QStringList arguments = message.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    qCDebug(lcStartup).noquote()
        << QStringLiteral("command line of a later launch: [%1]").arg(arguments.join(QStringLiteral("] [")));
}
