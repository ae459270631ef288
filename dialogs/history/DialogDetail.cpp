/*
 * Shows the stored rank history of profiles: a tree of profiles and their keywords, a paged
 * history table, and a chart over a chosen period. A change of selection in the tree takes two
 * paths. showHistoryDetail rebuilds the table's models with a filter built from the choice and the
 * engine combo. fillEnginesForKeyword reads the engine list in the background, refills the combo
 * and then calls showHistoryDetail again. The tree and the table come from the data file, but
 * charts draw only from the KeywordProject objects passed in. Request counters and model checks
 * drop answers that belong to an older choice.
 */
#include "dialogs/history/DialogDetail.h"

#include "charts/ChartScene.h"
#include "charts/ChartView.h"
#include "core/ProgramClock.h"
#include "core/catalog/EngineImages.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/store/EngineKeyParts.h"
#include "core/store/SqlDb.h"
#include "charts/ChartRanges.h"
#include "dialogs/history/HistoryColumns.h"
#include "dialogs/history/HistoryRowsModel.h"
#include "dialogs/history/HistorySortProxyModel.h"
#include "dialogs/storereads/BackgroundReads.h"
#include "gui/ColumnInViewKeeper.h"

#include "ui_DialogDetail.h"

#include <QHeaderView>
#include <QIcon>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableWidgetItem>
#include <QToolButton>
#include <QTreeWidgetItem>

namespace {

// Light background that sets profile rows apart from their keyword children in the tree.
const QColor kProfileBackground(QStringLiteral("#DDEAFB"));

QIcon siteIcon()
{
    return QIcon(QStringLiteral(":/website.png"));
}

} // namespace

DialogDetail::DialogDetail(QWidget* parent) : QDialog(parent), ui(new Ui_DialogDetail)
{
    ui->setupUi(this);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // Sizes in the form's order (table, chart); the chart moves on top below.
    ui->splitter->setSizes({350, 507});

    chartScene = new ChartScene(this);
    // The scene reports whether its last read met damage, and that goes to the window's shared
    // failure line.
    connect(chartScene, &ChartScene::chartRead, this, [this](bool unread) { tellChartRead(unread); });
    chartView = new ChartView(this);
    chartView->setChartScene(chartScene);
    ui->graphFrame->layout()->addWidget(chartView);
    // Adding a widget that the splitter already holds moves it to the end, so these two calls
    // leave the chart first and the table second.
    ui->splitter->addWidget(ui->graphFrame);
    ui->splitter->addWidget(ui->tableViewDetail);
    // The update date never gives way: it is what tells the rows apart.
    m_rankKeeper = new ColumnInViewKeeper(ui->tableViewDetail, HistoryColumns::Rank, {HistoryColumns::UpdateDate});

    // Maximised where the desktop does it; at the screen's size where it
    // does not (no window manager, or restored by the user), so that the
    // table's columns have room.
    if (const QScreen* shownOn = parent ? parent->screen() : screen())
        resize(shownOn->availableGeometry().size());
    showMaximized();

    // Both handlers run on every selection change, in this order. The table is first built with
    // the current combo entry, then rebuilt once the new engine list arrives.
    connect(ui->treeWidget, &QTreeWidget::itemSelectionChanged, this, &DialogDetail::showHistoryDetail);
    connect(ui->treeWidget, &QTreeWidget::itemSelectionChanged, this, &DialogDetail::fillEnginesForKeyword);
    // Press and click both switch the chart line, so the line follows the row as soon as the mouse
    // goes down.
    connect(ui->tableViewDetail, &QTableView::clicked, this, &DialogDetail::switchEnginePolt);
    connect(ui->tableViewDetail, &QTableView::pressed, this, &DialogDetail::switchEnginePolt);
    connect(ui->comboBoxEngine, &QComboBox::currentIndexChanged, this, &DialogDetail::setEngineFilter);
    connect(ui->toolButtonSevenDays, &QToolButton::clicked, this, &DialogDetail::showWeekChart);
    connect(ui->toolButtonOneMonth, &QToolButton::clicked, this, &DialogDetail::showMonthChart);
    connect(ui->toolButtonThreeMonths, &QToolButton::clicked, this, &DialogDetail::showThreeMonthsChart);
    connect(ui->toolButtonSixMonths, &QToolButton::clicked, this, &DialogDetail::showSixMonthsChart);
    connect(ui->toolButtonOneYear, &QToolButton::clicked, this, &DialogDetail::showYearChart);
}

DialogDetail::~DialogDetail()
{
    // The view is deleted before the scene it was given.
    delete chartView;
    delete chartScene;
    delete ui;
}

void DialogDetail::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void DialogDetail::setKeywordProjects(const QList<KeywordProject*>& projects)
{
    // The QPointer entries turn null when a project is deleted elsewhere, and loadedProfile skips
    // those.
    keywordProjects.clear();
    for (KeywordProject* project : projects)
        keywordProjects.append(project);
}

void DialogDetail::setProfiles(const QStringList& addresses)
{
    // Addresses are appended, not replaced, and the tree and table are rebuilt from the whole
    // list, so a repeated address gets a second row.
    profiles.append(addresses);
    fillProfilesInfoToUi();
}

void DialogDetail::setResultDepth(int depth)
{
    resultDepth = depth;
    // False leaves the current item alone when the first profile has no keywords.
    chooseFirstKeyword(false);
    showHistoryDetail();
}

void DialogDetail::fillProfilesInfoToUi()
{
    // An empty list keeps whatever the tree and the table already hold.
    if (profiles.isEmpty())
        return;
    ui->treeWidget->clear();
    QTableWidget* table = ui->tableWidgetProfilesInfo;
    table->setRowCount(0);
    // The data file's keywords: the history also shows profiles nothing has loaded.
    SqlDb* store = SqlDb::instance();
    for (const QString& address : std::as_const(profiles)) {
        // One query per profile. The sort is case-sensitive, so upper-case keywords come first.
        QStringList keywords = store->keywordsForProfile(address);
        keywords.sort();

        const int row = table->rowCount();
        table->insertRow(row);
        table->setItem(row, 0, new QTableWidgetItem(siteIcon(), address));
        auto* count = new QTableWidgetItem(QString::number(keywords.size()));
        count->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, 1, count);

        auto* profileItem = new QTreeWidgetItem(ui->treeWidget, {address});
        profileItem->setIcon(0, siteIcon());
        profileItem->setBackground(0, kProfileBackground);
        for (const QString& keyword : std::as_const(keywords))
            new QTreeWidgetItem(profileItem, {keyword});
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    // Setting the current item emits itemSelectionChanged, which fills the table and the engine
    // combo for it.
    chooseFirstKeyword(true);
    ui->treeWidget->expandAll();
}

void DialogDetail::chooseFirstKeyword(bool orProfile)
{
    QTreeWidgetItem* first = ui->treeWidget->topLevelItem(0);
    if (!first)
        return;
    if (first->childCount() > 0)
        ui->treeWidget->setCurrentItem(first->child(0));
    else if (orProfile)
        ui->treeWidget->setCurrentItem(first);
}

// The tree has two levels, so an item with a parent is a keyword and its parent is the profile. A
// profile row leaves the keyword empty.
bool DialogDetail::currentChoice(Choice* choice) const
{
    const QTreeWidgetItem* item = ui->treeWidget->currentItem();
    if (!item)
        return false;
    if (item->parent())
        *choice = {item->parent()->text(0), item->text(0)};
    else
        *choice = {item->text(0), QString()};
    return true;
}

KeywordProject* DialogDetail::loadedProfile(const QString& address) const
{
    for (const QPointer<KeywordProject>& project : keywordProjects) {
        if (project && project->url() == address)
            return project;
    }
    return nullptr;
}

Keyword* DialogDetail::loadedKeyword(const QString& address, const QString& name) const
{
    const KeywordProject* project = loadedProfile(address);
    if (!project)
        return nullptr;
    // The first loaded keyword with an exactly matching name wins.
    for (Keyword* keyword : project->keywords()) {
        if (keyword->name() == name)
            return keyword;
    }
    return nullptr;
}

void DialogDetail::drawKeywordChart(const Choice& choice, int range)
{
    // A keyword that is stored but not loaded has nothing to draw from.
    Keyword* keyword = loadedKeyword(choice.profile, choice.keyword);
    if (!keyword) {
        chartScene->clearChart();
        return;
    }
    const QDate today = ProgramClock::today();
    chartScene->generateKeywordData(keyword, ChartRanges::startDate(range, today), today, 0, resultDepth);
}

void DialogDetail::showHistoryDetail()
{
    Choice choice;
    if (!currentChoice(&choice))
        return;
    if (choice.isKeyword()) {
        ui->graphFrame->show();
        ui->labelProKeywordInfo->setTextOf(tr("(<b>%1</b>) %2"), {choice.profile, choice.keyword});
        chartScene->clear();
        // Every new selection starts at one month, whatever range button was last pressed.
        chartScene->setDateRange(ChartScene::OneMonth);
        chartScene->setBottomRank(resultDepth);
        drawKeywordChart(choice, ChartScene::OneMonth);
    } else {
        ui->labelProKeywordInfo->setTextOf(tr("(<b>%1</b>) Profile Average Trends"), {choice.profile});
        ui->graphFrame->hide();
        // No chart shows: what it read last is no matter.
        tellChartRead(false);
    }

    // Any entry but "All" narrows the rows to its engine, also while the
    // filter is empty (then to an empty engine name, which matches nothing).
    QString condition = QStringLiteral("pro_url=?");
    QVariantList values{choice.profile};
    if (choice.isKeyword()) {
        condition += QStringLiteral(" AND keyword_id=?");
        values.append(choice.keyword);
    }
    // Index 0 is the "All" entry that applyEngineList always puts first.
    if (ui->comboBoxEngine->currentIndex() != 0) {
        condition += QStringLiteral(" AND engine_name=?");
        values.append(ui->comboBoxEngine->currentText());
    }
    showRows(condition, values);
}

void DialogDetail::showRows(const QString& condition, const QVariantList& values)
{
    // Each call makes a new source model and proxy pair, and the old pair is deleted once the view
    // has switched over.
    auto* rows = new HistoryRowsModel(condition, values, this);
    auto* sorted = new HistorySortProxyModel(this);
    sorted->setDynamicSortFilter(true);
    sorted->setSourceModel(rows);
    connect(rows, &HistoryRowsModel::pageRead, this, [this, rows] {
        // Pages from a model that has already been replaced are ignored.
        if (rows != m_rows)
            return;
        ui->labelReadFailure->tell(rows->readFailed(), rows->metDamage(), unreadRowsText());
        // Only the first page fits the columns and selects row 0; later pages leave the user's
        // selection alone.
        if (rows->pagesRead() == 1)
            showFirstPage();
    });
    // Clears the message left by the previous rows before the new model starts reading.
    ui->labelReadFailure->tell(false, false, unreadRowsText());

    // setModel gives the view a new selection model without deleting the old one, so the old one
    // is deleted here by hand.
    QItemSelectionModel* oldSelection = ui->tableViewDetail->selectionModel();
    ui->tableViewDetail->setModel(sorted);
    // The earlier rows go at once: a whole profile's history is large.
    delete oldSelection;
    delete historyModel;
    delete m_rows;
    historyModel = sorted;
    m_rows = rows;
    ui->tableViewDetail->horizontalHeader()->setStretchLastSection(true);
}

QString DialogDetail::unreadRowsText()
{
    return tr("The history could not be read.");
}

void DialogDetail::tellChartRead(bool unread)
{
    ui->labelReadFailure->tell(unread, unread, tr("The ranks of the chart could not be read."));
}

void DialogDetail::showFirstPage()
{
    m_rankKeeper->fitToContents();
    if (historyModel->rowCount() > 0)
        ui->tableViewDetail->selectRow(0);
}

void DialogDetail::fillEnginesForKeyword()
{
    Choice choice;
    if (!currentChoice(&choice))
        return;
    // Each request gets a number, and only the newest is applied. If profile A and then B are
    // picked quickly, A's answer carries 1 while the counter is already 2, so it is dropped.
    const int request = ++m_engineListRequest;
    SqlDb* store = SqlDb::instance();
    BackgroundReads::post(
        this,
        [store, choice] {
            return choice.isKeyword() ? store->distinctEngineListInKeyword(choice.profile, choice.keyword)
                                      : store->distinctEngineListByProject(choice.profile);
        },
        [this, request, choice](const QStringList& engines) {
            if (request == m_engineListRequest)
                applyEngineList(choice, engines);
        });
}

void DialogDetail::applyEngineList(const Choice& choice, const QStringList& engines)
{
    // A keyword without stored rows keeps the filter as it was.
    if (choice.isKeyword() && engines.isEmpty())
        return;
    QComboBox* filter = ui->comboBoxEngine;
    // The remembered engine is matched first without regard to case, then "Google" exactly, then
    // "All". For example, "bing" keeps "Bing" selected.
    const QString remembered = filter->currentText();
    int chosen = 0;
    {
        // One refresh for the whole refill instead of one per step.
        const QSignalBlocker blocker(filter);
        filter->clear();
        filter->addItem(tr("All"));
        for (const QString& engine : engines)
            filter->addItem(iconForEngine(engine), engine);
        if (!engines.isEmpty()) {
            chosen = filter->findText(remembered, Qt::MatchFixedString);
            if (chosen < 0)
                chosen = filter->findText(QStringLiteral("Google"), Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (chosen < 0)
                chosen = 0;
        }
        filter->setCurrentIndex(chosen);
    }
    // Signals were blocked during the refill, so the filter is applied here once by hand, which
    // rebuilds the table.
    setEngineFilter(chosen);
}

void DialogDetail::setEngineFilter(int index)
{
    engineFilter = ui->comboBoxEngine->itemText(index);
    showHistoryDetail();
}

void DialogDetail::switchEnginePolt(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QAbstractItemModel* model = index.model();
    // The engine and the area come from the clicked row of the sorted view, so the sort order does
    // not matter.
    const QString engine = model->index(index.row(), HistoryColumns::SearchEngine).data().toString();
    const QString area = model->index(index.row(), HistoryColumns::Area).data().toString();
    chartScene->showThisLine(EngineKeyParts::keyOf(engine, area));
}

void DialogDetail::showChartOver(int range)
{
    Choice choice;
    if (!currentChoice(&choice))
        return;
    chartScene->clear();
    chartScene->setDateRange(ChartRanges::rangeOf(range));
    if (choice.isKeyword()) {
        drawKeywordChart(choice, range);
        return;
    }
    // A profile that is not loaded leaves the chart cleared.
    if (KeywordProject* project = loadedProfile(choice.profile)) {
        const QDate today = ProgramClock::today();
        chartScene->generateProfileData(project, ChartRanges::startDate(range, today), today, 0, resultDepth);
    }
}

// Each range button has its own slot, and each slot passes its range to showChartOver.
void DialogDetail::showWeekChart()
{
    showChartOver(ChartScene::SevenDays);
}

void DialogDetail::showMonthChart()
{
    showChartOver(ChartScene::OneMonth);
}

void DialogDetail::showThreeMonthsChart()
{
    showChartOver(ChartScene::ThreeMonths);
}

void DialogDetail::showSixMonthsChart()
{
    showChartOver(ChartScene::SixMonths);
}

void DialogDetail::showYearChart()
{
    showChartOver(ChartScene::OneYear);
}

void DialogDetail::on_pushButtonClose_clicked()
{
    close();
}
