/*
 * Shows an overview of all profiles: a tree with an "All Profiles" root above one item per
 * profile, a tab with the average-rank chart and four tabs with the keywords of each rank band.
 * Choosing a profile reads its creation date and keyword count, redraws the chart for the current
 * date range and refills the engine combo, whose choice picks which chart line is shown. The
 * scene's showTopKeywordsData signal fills all four band tables for one profile, engine and day
 * through fillBand, which swaps each table's model and retitles its tab with the day and row
 * count. Reads run under a DamageWatch, and the failure label says when one met damage.
 */
#include "dialogs/overview/DialogProfileManager.h"

#include "charts/ChartRanges.h"
#include "charts/ChartScene.h"
#include "charts/ChartView.h"
#include "core/ProgramClock.h"
#include "core/catalog/EngineImages.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/DamageWatch.h"
#include "core/store/DataFileDamage.h"
#include "core/store/EngineKeyParts.h"
#include "core/store/SqlDb.h"
#include "dialogs/history/HistoryColumns.h"
#include "dialogs/history/HistorySortProxyModel.h"
#include "gui/ColumnInViewKeeper.h"
#include "gui/ReadFailureLine.h"

#include "ui_DialogProfileManager.h"

#include <QApplication>
#include <QProgressDialog>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidgetItem>

namespace {

// The first entry of the engine combo; showSELine takes it to mean every line.
const QString kAllEngines = QStringLiteral("ALL");

// The rank bands of the four tables, in tab order (tab 1 to 4).
struct RankBand
{
    // Holds two placeholders, bound to first and second in fillBand after the five fixed filters.
    const char* condition;
    int first;
    int second;
    const char* text;
    const char* icon;
};

const RankBand kBands[] = {
    {"nup_rank>=? AND nup_rank<=?", 1, 10, "Rank: 1-10", ":greenElipse.png"},
    {"nup_rank>=? AND nup_rank<=?", 11, 30, "Rank: 11-30", ":yellowElipse.png"},
    {"nup_rank>=? AND nup_rank<=?", 31, 100, "Rank: 31-100", ":orangeElipse.png"},
    // Ranks 0 (not found) and -1 (failed) are "not in 100"; so, by its
    // bound, is 100 itself, which the band before lists as well.
    {"(nup_rank>=? OR nup_rank<=?)", 100, 0, "Rank: Not in 100", nullptr},
};
// The tab index of each band equals its band number, with the chart at tab 0.
constexpr int kBandCount = int(std::size(kBands));

// Bands are counted from 1, as tabs are: band 3 gives kBands[2], ranks 31 to 100. No range check;
// callers pass 1 to kBandCount.
const RankBand& bandSpec(int band)
{
    return kBands[band - 1];
}

} // namespace

DialogProfileManager::DialogProfileManager(ProfileSession* session, QWidget* parent)
    : QDialog(parent), ui(new Ui_DialogProfileManager), m_session(session)
{
    ui->setupUi(this);
    // Buttons of commands the overview does not offer.
    ui->pushButtonGenerateReport->hide();
    ui->pushButtonRemove->hide();
    ui->pushButtonRename->hide();
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setModal(true);
    ui->splitter->setStretchFactor(0, 2);
    ui->splitter->setStretchFactor(1, 6);
    showMaximized();

    // The scene exists before anything can choose a profile.
    chartScene = new ChartScene(this);
    connect(chartScene, &ChartScene::chartRead, this, [this](bool unread) {
        ui->labelReadFailure->tell(unread, unread, tr("The average ranks of the profile could not be read."));
    });
    // Qt calls slots in the order they were connected, so the profile's chart is drawn before its
    // engines are listed.
    connect(ui->treeWidgetProfiles, &QTreeWidget::itemSelectionChanged, this, &DialogProfileManager::changeProfileInfo);
    connect(ui->treeWidgetProfiles, &QTreeWidget::itemSelectionChanged, this, &DialogProfileManager::fillSearchEngines);
    connect(ui->comboBoxSearchEngine, &QComboBox::currentTextChanged, this, &DialogProfileManager::showSELine);
    loadProfiles();
    connect(chartScene, &ChartScene::showTopKeywordsData, this, &DialogProfileManager::showKeywordsByRankRange);

    // Kept in dateRange so that each later profile choice draws with the same range.
    dateRange = DateRange(ChartRanges::rangeOf(ProgramOptions::instance()->getDefaultDateRange()));
    chartScene->setDateRange(ChartScene::DateRange(dateRange));
    chartView = new ChartView(ui->tabWidgetData);
    chartView->setChartScene(chartScene);

    // Made in band order, so m_rankKeepers holds each table's keeper at band - 1.
    top10Table = makeBandTable();
    top30Table = makeBandTable();
    top100Table = makeBandTable();
    notIn100Table = makeBandTable();
    ui->tabWidgetData->insertTab(0, chartView, tr("Avg. Rank"));
    for (int band = 1; band <= kBandCount; ++band)
        ui->tabWidgetData->insertTab(band, bandTable(band), bandText(band));
    ui->tabWidgetData->setTabIcon(0, QIcon(QStringLiteral(":report.png")));
    for (int band = 1; band <= kBandCount; ++band) {
        if (const char* icon = bandSpec(band).icon)
            ui->tabWidgetData->setTabIcon(band, QIcon(QLatin1String(icon)));
    }
    ui->tabWidgetData->setCurrentIndex(0);

    // Choosing the root first shows the profile count; choosing the first profile then replaces it
    // with that profile's data. With no profiles, changeProfileInfo returns early and nothing is
    // shown.
    QTreeWidgetItem* root = rootItem();
    ui->treeWidgetProfiles->setCurrentItem(root, 0);
    if (root->childCount() > 0)
        ui->treeWidgetProfiles->setCurrentItem(root->child(0), 0);
}

DialogProfileManager::~DialogProfileManager()
{
    // ui is a plain pointer, so it is freed here by hand.
    delete chartScene;
    delete chartView;
    delete ui;
}

QString DialogProfileManager::bandText(int band)
{
    // A band outside 1 to kBandCount gets an empty text.
    return band >= 1 && band <= kBandCount ? QLatin1String(bandSpec(band).text) : QString();
}

QTableView* DialogProfileManager::makeBandTable()
{
    auto* table = new QTableView(this);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSortingEnabled(true);
    // The history's columns: Rank stays whole beside long addresses,
    // keywords and area names, as in the history window.
    m_rankKeepers.append(new ColumnInViewKeeper(table, HistoryColumns::Rank, {HistoryColumns::UpdateDate}));
    return table;
}

QTableView* DialogProfileManager::bandTable(int band) const
{
    QTableView* const tables[] = {top10Table, top30Table, top100Table, notIn100Table};
    // Same numbering as bandSpec: 1 gives top10Table, 4 gives notIn100Table.
    return tables[band - 1];
}

void DialogProfileManager::loadProfiles()
{
    auto* root = new QTreeWidgetItem(ui->treeWidgetProfiles, {tr("All Profiles")});
    root->setBackground(0, QBrush(QColor(QStringLiteral("#DDEAFB"))));
    for (const QString& url : m_session->profileUrls())
        new QTreeWidgetItem(root, {url});
    ui->treeWidgetProfiles->expandAll();
}

QTreeWidgetItem* DialogProfileManager::rootItem() const
{
    return ui->treeWidgetProfiles->topLevelItem(0);
}

bool DialogProfileManager::hasProfiles() const
{
    const QTreeWidgetItem* root = rootItem();
    // The root is null until loadProfiles has run.
    return root && root->childCount() > 0;
}

QTreeWidgetItem* DialogProfileManager::currentProfileItem() const
{
    if (!hasProfiles())
        return nullptr;
    QTreeWidgetItem* current = ui->treeWidgetProfiles->currentItem();
    // Told apart by the item, not its text: a profile may be called anything.
    return current == rootItem() ? nullptr : current;
}

QString DialogProfileManager::currentProfileName() const
{
    // Unlike currentProfileItem, this returns the root's text when the root is current.
    if (!hasProfiles() || !ui->treeWidgetProfiles->currentItem())
        return QString();
    return ui->treeWidgetProfiles->currentItem()->text(0);
}

void DialogProfileManager::changeProfileInfo()
{
    if (!hasProfiles() || !ui->treeWidgetProfiles->currentItem())
        return;
    const QString dateUnread = tr("The creation date of the profile could not be read.");
    if (const QTreeWidgetItem* profile = currentProfileItem()) {
        SqlDb* store = SqlDb::instance();
        const QString url = profile->text(0);
        ui->labelCreateDate->show();
        const DamageWatch dateRead;
        ui->labelCreateDate->setText(tr("Create date: %1").arg(store->createDateForProfile(url)));
        // The watch is checked right after the date read, before the keyword count and the chart
        // are read.
        ui->labelReadFailure->tell(dateRead, dateUnread);
        ui->labelKeywordsCount->setText(tr("Keywords count: %1").arg(m_session->keywordNames(url).size()));
        const QDate start = startDateForRange(dateRange);
        // The scene keeps its range and bottom rank; the averages go to 100.
        chartScene->clear();
        // The bottom rank of 100 applies here, while changeDateRange uses the result-depth option.
        chartScene->generateProfileAverageData(url, start, ProgramClock::today(), 0, 100);
    } else {
        ui->labelCreateDate->hide();
        // With the root chosen there is no date to read, so any earlier failure message is
        // withdrawn.
        ui->labelReadFailure->tell(false, false, dateUnread);
        ui->labelKeywordsCount->setText(tr("Profiles count: %1").arg(rootItem()->childCount()));
    }
    // Applies the combo's current engine to the chart just drawn.
    showSELine(ui->comboBoxSearchEngine->currentText());
}

void DialogProfileManager::fillSearchEngines()
{
    const QTreeWidgetItem* profile = currentProfileItem();
    if (!profile)
        return;
    const QStringList keys = SqlDb::instance()->fullEngineListByProject(profile->text(0));
    // With no engines found, the combo keeps the entries of the profile shown before.
    if (keys.isEmpty())
        return;
    QComboBox* engines = ui->comboBoxSearchEngine;
    // Each step reaches showSELine: clearing with an empty text (ignored),
    // the first entry with "ALL", which shows every line.
    engines->clear();
    engines->addItem(kAllEngines);
    for (const QString& key : keys)
        engines->addItem(iconForEngine(EngineKeyParts::of(key).engineName), key);
}

void DialogProfileManager::showSELine(const QString& engine)
{
    if (engine.isEmpty())
        return;
    if (engine == kAllEngines)
        chartScene->showAllLines();
    else
        chartScene->showThisLine(engine);
}

QDate DialogProfileManager::startDateForRange(DateRange range)
{
    ChartRanges::markChosen(this, range);
    return ChartRanges::startDate(range, ProgramClock::today());
}

void DialogProfileManager::changeDateRange(DateRange range)
{
    // Computed and stored even with no profile chosen, so the marked button and range carry over
    // to the next profile chosen.
    const QDate start = startDateForRange(range);
    dateRange = range;
    const QTreeWidgetItem* profile = currentProfileItem();
    if (!profile)
        return;
    const int depth = ProgramOptions::instance()->getResultDepth();
    chartScene->clear();
    chartScene->setDateRange(ChartRanges::rangeOf(range));
    // Unlike a profile change, this sets the scene's bottom rank to the result depth.
    chartScene->setBottomRank(depth);
    chartScene->generateProfileAverageData(profile->text(0), start, ProgramClock::today(), 0, depth);
}

void DialogProfileManager::showKeywordsByRankRange(const QString& proUrl, const QString& engine, const QDate& date)
{
    // A range of 0 to 0 makes a busy indicator, and the empty cancel text leaves out the cancel
    // button.
    QProgressDialog busy(tr("Quorvane is refreshing keywords data by rank range now... please wait..."), QString(), 0,
                         0, this);
    busy.setWindowModality(Qt::WindowModal);
    busy.setWindowTitle(tr("Refreshing Keywords Data"));
    busy.setAutoClose(true);
    busy.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DamageWatch bandsRead;
    for (int band = 1; band <= kBandCount; ++band)
        fillBand(band, proUrl, engine, date);
    ui->labelReadFailure->tell(bandsRead, tr("The keywords of the rank bands could not be read."));
    QApplication::restoreOverrideCursor();
    busy.close();
    // Brings forward the first band's tab, 1 to 10.
    ui->tabWidgetData->setCurrentIndex(1);
}

void DialogProfileManager::fillBand(int band, const QString& proUrl, const QString& engineKey, const QDate& date)
{
    const RankBand& spec = bandSpec(band);
    const EngineKeyParts parts = EngineKeyParts::of(engineKey);
    // Fourth and fifth values bind as "day 00:00:00" and "day 23:59:59", a text comparison on
    // nup_time.
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    // The query model walks its rows by position: no forward-only query.
    QSqlQuery query(SqlDb::instance()->database());
    // Seven placeholders in all: pro_url, engine_name, language, the two times, then the band's
    // two. Band 4 binds 100 and 0, giving rank >= 100 OR rank <= 0.
    query.prepare(HistoryColumns::selectWhere(
        QStringLiteral("pro_url=? AND engine_name=? AND language=? AND nup_time>=? AND nup_time<=? AND %1 ORDER BY "
                       "nup_time DESC")
            .arg(QLatin1String(spec.condition))));
    // From the first to the last second of the day.
    for (const QVariant& value :
         QVariantList{proUrl, parts.engineName, parts.language, day + QStringLiteral(" 00:00:00"),
                      day + QStringLiteral(" 23:59:59"), spec.first, spec.second})
        query.addBindValue(value);
    query.exec();

    auto* rows = new QSqlQueryModel(this);
    rows->setQuery(std::move(query));
    // The title counts every row, not only the first page a view would ask for.
    while (rows->canFetchMore())
        rows->fetchMore();
    // A band read in part is no band: the window says why.
    const QSqlError failure = rows->query().lastError();
    if (failure.isValid()) {
        DataFileDamage::noteFailure(failure);
        // The cleared model has no rows, so the tab title counts 0.
        rows->clear();
    }
    HistoryColumns::setHeaders(rows);
    auto* sorted = new HistorySortProxyModel(this);
    sorted->setDynamicSortFilter(true);
    sorted->setSourceModel(rows);

    QTableView* table = bandTable(band);
    // The old models are taken before setModel so they can be freed once the table no longer uses
    // them; setModel does not delete the old selection model.
    QAbstractItemModel* oldSorted = table->model();
    QItemSelectionModel* oldSelection = table->selectionModel();
    table->setModel(sorted);
    delete oldSelection;
    // The first fill finds no model, so nothing is deleted; later fills free the proxy made here
    // and its query model.
    if (auto* oldProxy = qobject_cast<QSortFilterProxyModel*>(oldSorted)) {
        delete oldProxy->sourceModel();
        delete oldProxy;
    }
    m_rankKeepers.at(band - 1)->fitToContents();
    // With 42 rows, the title reads "42 (day) Rank: 1-10", with the day in yyyy-MM-dd form.
    ui->tabWidgetData->setTabText(band, tr("%2 (%1) ").arg(day, QString::number(rows->rowCount())) + bandText(band));
}

void DialogProfileManager::on_toolButtonIntroduction_clicked()
{
    QToolButton* button = ui->toolButtonIntroduction;
    QToolTip::showText(button->mapToGlobal(QPoint(0, 0)),
                       tr("<p style='white-space:pre'><b>Avg.Rank = Total Rank / Total Keywords Count</b><br>'Not in "
                          "100' or 'Update Failed' will be treated as Rank 100"),
                       button, QRect(QPoint(0, 0), QSize(300, 300)));
}

void DialogProfileManager::on_toolButtonSevenDays_clicked()
{
    // Each range button redraws the chart for the chosen profile through changeDateRange.
    changeDateRange(SevenDays);
}

void DialogProfileManager::on_toolButtonOneMonth_clicked()
{
    changeDateRange(OneMonth);
}

void DialogProfileManager::on_toolButtonThreeMonths_clicked()
{
    changeDateRange(ThreeMonths);
}

void DialogProfileManager::on_toolButtonSixMonths_clicked()
{
    changeDateRange(SixMonths);
}

void DialogProfileManager::on_toolButtonOneYear_clicked()
{
    changeDateRange(OneYear);
}
