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
#include "gui/CutTextToolTipDelegate.h"

#include "ui_DialogDetail.h"

#include <QHeaderView>
#include <QIcon>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableWidgetItem>
#include <QToolButton>
#include <QTreeWidgetItem>

namespace {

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
    chartView = new ChartView(this);
    chartView->setChartScene(chartScene);
    ui->graphFrame->layout()->addWidget(chartView);
    ui->splitter->addWidget(ui->graphFrame);
    ui->splitter->addWidget(ui->tableViewDetail);
    // Texts too long for their column show cut on one line, whole in their tool tips.
    ui->tableViewDetail->setWordWrap(false);
    ui->tableViewDetail->setItemDelegate(new CutTextToolTipDelegate(ui->tableViewDetail));
    ui->tableViewDetail->viewport()->installEventFilter(this);
    connect(ui->tableViewDetail->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { keepColumnWidth(column, width); });

    // Maximised where the desktop does it; at the screen's size where it
    // does not (no window manager, or restored by the user), so that the
    // table's columns have room.
    if (const QScreen* shownOn = parent ? parent->screen() : screen())
        resize(shownOn->availableGeometry().size());
    showMaximized();

    connect(ui->treeWidget, &QTreeWidget::itemSelectionChanged, this, &DialogDetail::showHistoryDetail);
    connect(ui->treeWidget, &QTreeWidget::itemSelectionChanged, this, &DialogDetail::fillEnginesForKeyword);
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
    ui->tableViewDetail->viewport()->removeEventFilter(this);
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
    keywordProjects.clear();
    for (KeywordProject* project : projects)
        keywordProjects.append(project);
}

void DialogDetail::setProfiles(const QStringList& addresses)
{
    profiles.append(addresses);
    fillProfilesInfoToUi();
}

void DialogDetail::setResultDepth(int depth)
{
    resultDepth = depth;
    chooseFirstKeyword(false);
    showHistoryDetail();
}

void DialogDetail::fillProfilesInfoToUi()
{
    if (profiles.isEmpty())
        return;
    ui->treeWidget->clear();
    QTableWidget* table = ui->tableWidgetProfilesInfo;
    table->setRowCount(0);
    // The data file's keywords: the history also shows profiles nothing has loaded.
    SqlDb* store = SqlDb::instance();
    for (const QString& address : std::as_const(profiles)) {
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
        ui->labelProKeywordInfo->setText(
            tr("(<b>%1</b>) %2").arg(choice.profile.toHtmlEscaped(), choice.keyword.toHtmlEscaped()));
        chartScene->clear();
        chartScene->setDateRange(ChartScene::OneMonth);
        chartScene->setBottomRank(resultDepth);
        drawKeywordChart(choice, ChartScene::OneMonth);
    } else {
        ui->labelProKeywordInfo->setText(tr("(<b>%1</b>) Profile Average Trends").arg(choice.profile.toHtmlEscaped()));
        ui->graphFrame->hide();
    }

    // Any entry but "All" narrows the rows to its engine, also while the
    // filter is empty (then to an empty engine name, which matches nothing).
    QString condition = QStringLiteral("pro_url=?");
    QVariantList values{choice.profile};
    if (choice.isKeyword()) {
        condition += QStringLiteral(" AND keyword_id=?");
        values.append(choice.keyword);
    }
    if (ui->comboBoxEngine->currentIndex() != 0) {
        condition += QStringLiteral(" AND engine_name=?");
        values.append(ui->comboBoxEngine->currentText());
    }
    condition += QStringLiteral(" ORDER BY nup_time DESC");
    showRows(HistoryColumns::selectWhere(condition), values);
}

void DialogDetail::showRows(const QString& sql, const QVariantList& values)
{
    auto* rows = new HistoryRowsModel(sql, values, this);
    auto* sorted = new HistorySortProxyModel(this);
    sorted->setDynamicSortFilter(true);
    sorted->setSourceModel(rows);
    connect(rows, &HistoryRowsModel::pageRead, this, [this, rows] {
        if (rows == m_rows && rows->pagesRead() == 1)
            showFirstPage();
    });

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

void DialogDetail::keepRankInView()
{
    QTableView* table = ui->tableViewDetail;
    if (!historyModel || m_widthsBeforeRank.size() != HistoryColumns::Rank)
        return;
    // How far each column before Rank may give way: the date not at all,
    // the others to their header, and never below a width that still shows
    // the start of their text.
    const int fewCharacters = 8 * table->fontMetrics().averageCharWidth();
    QList<int> widths = m_widthsBeforeRank;
    QList<int> floors;
    int excess = table->columnWidth(HistoryColumns::Rank) - table->viewport()->width();
    for (int column = 0; column < HistoryColumns::Rank; ++column) {
        if (table->isColumnHidden(column))
            widths[column] = 0;
        excess += widths.at(column);
        const int header = table->horizontalHeader()->sectionSizeHint(column);
        floors.append(column == HistoryColumns::UpdateDate ? widths.at(column)
                                                           : qMin(widths.at(column), qMax(fewCharacters, header)));
    }
    // Addresses, keywords and long area names ("Sao Tome and
    // Principe_Portuguese (Portugal)") are the wide ones: the widest column
    // gives way first, down to the next widest, so that the cut is shared.
    while (excess > 0) {
        int widest = -1;
        for (int column = 0; column < HistoryColumns::Rank; ++column) {
            if (widths.at(column) > floors.at(column) && (widest < 0 || widths.at(column) > widths.at(widest)))
                widest = column;
        }
        if (widest < 0)
            break;
        int next = floors.at(widest);
        for (int column = 0; column < HistoryColumns::Rank; ++column) {
            if (column != widest)
                next = qMax(next, qMin(widths.at(column), widths.at(widest)));
        }
        const int cut = qMin(excess, qMax(1, widths.at(widest) - next));
        widths[widest] -= cut;
        excess -= cut;
    }
    const QScopedValueRollback<bool> fitting(m_fittingColumns, true);
    for (int column = 0; column < HistoryColumns::Rank; ++column) {
        if (!table->isColumnHidden(column) && widths.at(column) != table->columnWidth(column))
            table->setColumnWidth(column, widths.at(column));
    }
}

void DialogDetail::keepColumnWidth(int column, int width)
{
    // A column the user sizes keeps that width; it gives way from there.
    if (!m_fittingColumns && column < m_widthsBeforeRank.size())
        m_widthsBeforeRank[column] = width;
}

bool DialogDetail::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->tableViewDetail->viewport() && event->type() == QEvent::Resize)
        keepRankInView();
    return QDialog::eventFilter(watched, event);
}

void DialogDetail::showFirstPage()
{
    QTableView* table = ui->tableViewDetail;
    {
        const QScopedValueRollback<bool> fitting(m_fittingColumns, true);
        table->resizeColumnsToContents();
        table->horizontalHeader()->setStretchLastSection(true);
    }
    m_widthsBeforeRank.clear();
    for (int column = 0; column < HistoryColumns::Rank; ++column)
        m_widthsBeforeRank.append(table->columnWidth(column));
    keepRankInView();
    if (historyModel->rowCount() > 0)
        ui->tableViewDetail->selectRow(0);
}

void DialogDetail::fillEnginesForKeyword()
{
    Choice choice;
    if (!currentChoice(&choice))
        return;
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
    if (KeywordProject* project = loadedProfile(choice.profile)) {
        const QDate today = ProgramClock::today();
        chartScene->generateProfileData(project, ChartRanges::startDate(range, today), today, 0, resultDepth);
    }
}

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
