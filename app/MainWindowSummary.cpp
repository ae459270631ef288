// The keyword summary of a profile or a keyword group: one row per keyword,
// per engine variant its latest rank, its change and optionally its best
// rank. Built into summaryModel when another profile is shown or a rebuild
// is asked for (summaryProfileRow -2); a result stored during a check
// updates its own cells only.
#include "app/MainWindow.h"

#include "app/ProfileTreeView.h"
#include "app/RankCells.h"
#include "app/SummaryBestRanks.h"
#include "core/ProgramClock.h"
#include "core/catalog/EngineImages.h"
#include "core/catalog/EngineLabels.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/EngineKeyParts.h"
#include "core/store/SqlDb.h"
#include "dialogs/summary/KeywordsSummaryTable.h"
#include "dialogs/summary/SummaryInfoBar.h"
#include "dialogs/summary/SummaryTableItem.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include <vector>

namespace {

using Kind = ProfileTreeModel::Kind;

const QString difHeader = QStringLiteral("dif");
const QString bestHeader = QStringLiteral("Best");

// The engines whose variants get columns, in header order; each label names
// its engine in small letters, which chooses the header's icon.
const struct
{
    const char* engine;
    const char* labelPart;
} headerEngines[] = {
    {"Google", "google"}, {"Yahoo", "yahoo"}, {"Bing", "bing"}, {"Ask", "ask"}, {"AOL", "aol"},
};

// Fixed widths of the columns after the keyword (and extra information).
constexpr int changeColumnWidth = 40;
constexpr int rankColumnWidth = 110;

// The key of an item as the header names it: an empty area and language
// reads as "USA_English", as the keyword's own key list has it.
QString headerKeyOf(const EngineItem* item)
{
    return EngineKeyParts::keyOf(item->engineName,
                                 item->language.isEmpty() ? QStringLiteral("USA_English") : item->language);
}

QString dayOf(const QString& checkTime)
{
    return checkTime.left(checkTime.indexOf(QLatin1Char(' ')));
}

QStandardItem* headerItem(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

QIcon headerIcon(const QString& label)
{
    for (const auto& entry : headerEngines) {
        if (label.contains(QLatin1String(entry.labelPart)))
            return iconForEngine(QLatin1String(entry.engine));
    }
    return QIcon();
}

// The keys grouped by engine in header order, the key order kept within one
// engine; keys of other engines are left out.
QStringList inEngineOrder(const QStringList& keys)
{
    QStringList ordered;
    for (const auto& entry : headerEngines) {
        for (const QString& key : keys) {
            if (EngineKeyParts::of(key).engineName == QLatin1String(entry.engine) && !ordered.contains(key))
                ordered.append(key);
        }
    }
    return ordered;
}

} // namespace

// --- Showing ---

void MainWindow::showKeywordsSummaryInTable(QList<Keyword*> keywords)
{
    const int row = currentProfileIndex();
    const KeywordProject* profile = profileAt(row);
    if (!profile)
        return;
    // While a check runs, and right after it, the status line tells about the check.
    if (!isCheckRunning() && m_writeSummaryLegend) {
        const RankCells::Band* bands = RankCells::bands();
        ui->labelKeyCheckProcess->setText(
            tr("Profile created on: %1<br><img src=\"%2\"> : 1 - 10 <img src=\"%3\"> : 11 - 30 <img src=\"%4\"> "
               ": > 31")
                .arg(profile->createTime().toHtmlEscaped(), QLatin1String(bands[0].legendImage),
                     QLatin1String(bands[1].legendImage), QLatin1String(bands[2].legendImage)));
    }
    ui->graphFrame->hide();
    ui->tableWidgetDetail->hide();
    if (summaryProfileRow != row || row == -2) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const QList<QStandardItem*> headers = fillSummaryTableHeaders();
        fillSummaryRows(keywords, headers.size());
        finishSummaryColumns();
        m_bestRanks->start();
        QApplication::restoreOverrideCursor();
    }
    showSummaryView();
}

void MainWindow::showSummaryView()
{
    summaryFrame->show();
    summaryInfoBar->show();
    summaryTable->show();
}

// --- Building ---

QList<QStandardItem*> MainWindow::fillSummaryTableHeaders()
{
    const int row = currentProfileIndex();
    const KeywordProject* profile = profileAt(row);
    m_bestRanks->clear();
    summaryModel->clear();
    summaryTable->setModel(summaryModel);
    m_summaryColumnOfKey.clear();
    m_summaryProfileUrl = profile ? profile->url() : QString();

    QList<QStandardItem*> headers{headerItem(tr("Keywords"))};
    // A profile without keywords shows an empty table under its own caption,
    // not the rows of the profile shown before.
    if (profile) {
        const QModelIndex profileRow = m_treeModel->profileIndex(row);
        ui->labelProKeywordInfo->setText(tr("(<b>%1</b>-%2) Profile Average Trends")
                                             .arg(ProfileTreeModel::textOf(profileRow).toHtmlEscaped())
                                             .arg(m_treeModel->rowCount(profileRow)));
    }
    if (profile && !profile->keywords().isEmpty()) {
        if (options->isShowExtraInfoInSummaryTable)
            headers.append(headerItem(tr("Extra Info")));
        for (const QString& key : summaryEngineKeys(profile)) {
            const QString label = simpleTextForEngine(key);
            if (label.isEmpty())
                continue;
            // Each variant's cells go under its own header, whatever order
            // the keyword's items come in.
            m_summaryColumnOfKey.insert(key, int(headers.size()));
            QStandardItem* rankHeader = headerItem(label);
            rankHeader->setIcon(headerIcon(label));
            headers << rankHeader << headerItem(difHeader);
            if (options->isShowBestColumnInSummaryTable)
                headers.append(headerItem(bestHeader));
        }
    }
    summaryModel->setColumnCount(int(headers.size()));
    for (int column = 0; column < headers.size(); ++column)
        summaryModel->setHorizontalHeaderItem(column, headers.at(column));
    return headers;
}

QStringList MainWindow::summaryEngineKeys(const KeywordProject* profile) const
{
    QStringList keys = profile->keywords().constFirst()->fullEnginesList();
    const QModelIndex current = ui->treeWidgetKeyword->currentRow();
    if (options->isEnableGroupEngineMode && ProfileTreeModel::isKind(current, Kind::Group)) {
        const QStringList groupKeys =
            SqlDb::instance()->engineListOfGroup(profile->url(), ProfileTreeModel::textOf(current));
        if (!groupKeys.isEmpty())
            keys = groupKeys;
    }
    return inEngineOrder(keys);
}

void MainWindow::fillSummaryRows(const QList<Keyword*>& keywords, int columnCount)
{
    SqlDb* store = SqlDb::instance();
    const QString url = m_summaryProfileUrl;
    const bool showExtra = options->isShowExtraInfoInSummaryTable;
    const bool groupShown = ProfileTreeModel::isKind(ui->treeWidgetKeyword->currentRow(), Kind::Group);
    // In group-engine mode a profile's summary lists its ungrouped keywords only.
    const bool ungroupedOnly = options->isEnableGroupEngineMode && !groupShown;
    const QStringList notGrouped = ungroupedOnly ? store->keywordsListNotInGroup(url) : QStringList();
    const QHash<QString, QString> extras = showExtra ? store->extraInfoOfKeywords(url) : QHash<QString, QString>();
    const QStringList profileKeys = store->fullEngineListByProject(url);
    const QString today = ProgramClock::today().toString(Qt::ISODate);
    summaryUpdatedToday = true;

    std::vector<std::vector<QStandardItem*>> rows;
    rows.reserve(keywords.size());
    for (const Keyword* keyword : keywords) {
        if (url.isEmpty())
            break;
        if (ungroupedOnly && !notGrouped.contains(keyword->name()))
            continue;
        std::vector<QStandardItem*> cells(columnCount, nullptr);
        if (showExtra && columnCount > 1) {
            auto* extra = new SummaryTableItem(extras.value(keyword->name()));
            extra->setTextAlignment(Qt::AlignCenter);
            cells[1] = extra;
        }
        const QStringList keys = options->isEnableGroupEngineMode
                                     ? store->engineKeysOfKeyword(url, keyword->name(), profileKeys)
                                     : profileKeys;
        int checkedToday = 0;
        for (const EngineItem* item : keyword->enginesInKeyOrder(keys)) {
            const bool checkedOnToday = dayOf(item->nupTime) == today;
            summaryUpdatedToday = summaryUpdatedToday && checkedOnToday;
            if (item->keywordId != keyword->name() || item->proUrl != keyword->projectUrl())
                continue;
            checkedToday += checkedOnToday ? 1 : 0;
            const int column = m_summaryColumnOfKey.value(headerKeyOf(item), -1);
            if (column < 0)
                continue;
            const SummaryCellsOfItem itemCells = summaryCells(item);
            cells[column] = itemCells.rank;
            cells[column + 1] = itemCells.change;
            if (options->isShowBestColumnInSummaryTable)
                cells[column + 2] = newBestCell(item);
        }
        auto* name = new SummaryTableItem(keyword->name());
        const QString light = RankCells::updateStatusIcon(checkedToday, int(keyword->enginesList().size()));
        if (!light.isEmpty())
            name->setIcon(RankCells::icon(light));
        cells[0] = name;
        rows.push_back(std::move(cells));
    }

    summaryModel->setRowCount(int(rows.size()));
    if (rows.empty())
        return;
    {
        // One change signal for the whole table instead of one per cell.
        const QSignalBlocker quiet(summaryModel);
        for (int row = 0; row < int(rows.size()); ++row) {
            for (int column = 0; column < columnCount; ++column) {
                if (rows[row][column])
                    summaryModel->setItem(row, column, rows[row][column]);
            }
        }
    }
    emit summaryModel->dataChanged(summaryModel->index(0, 0),
                                   summaryModel->index(int(rows.size()) - 1, columnCount - 1));
}

MainWindow::SummaryCellsOfItem MainWindow::summaryCells(const EngineItem* item) const
{
    const int depth = options->getResultDepth();
    SummaryCellsOfItem cells;

    const bool checked = item->latestChecked();
    const RankCells::Look rankLook =
        checked ? RankCells::summaryRank(item->nupRank, depth, !summaryValueMode) : RankCells::notChecked();
    cells.rank = new SummaryTableItem(rankLook.text);
    RankCells::apply(cells.rank, rankLook, false);

    int compared = item->lupRank;
    if (options->customizedDifDays != -1) {
        compared = SqlDb::instance()->daysAgoRankValue(item->proUrl, item->keywordId, item->engineName, item->language,
                                                       item->nupTime, options->customizedDifDays);
        // No check on that day.
        if (compared == -2)
            compared = -1;
    }
    // Without a check now and one before there is no change to show.
    const bool compares = options->customizedDifDays != -1 || item->previousChecked();
    const RankCells::Look changeLook = checked && compares
                                           ? RankCells::summaryChange(item->nupRank, compared, item->lupRank, depth)
                                           : RankCells::notChecked();
    auto* change = new SummaryTableItem;
    change->setMyText(changeLook.text);
    RankCells::apply(change, changeLook, false);
    cells.change = change;

    return cells;
}

QStandardItem* MainWindow::newBestCell(const EngineItem* item) const
{
    auto* cell = new SummaryTableItem;
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_bestRanks->add(cell, item->proUrl, item->keywordId, EngineKeyParts::keyOf(item->engineName, item->language));
    return cell;
}

void MainWindow::sortAfterBestRanks()
{
    const QHeaderView* header = summaryTable->horizontalHeader();
    const QStandardItem* sorted = summaryModel->horizontalHeaderItem(header->sortIndicatorSection());
    if (summaryTable->isSortingEnabled() && sorted && sorted->text() == bestHeader)
        summaryTable->sortByColumn(header->sortIndicatorSection(), header->sortIndicatorOrder());
}

void MainWindow::finishSummaryColumns()
{
    const bool showExtra = options->isShowExtraInfoInSummaryTable;
    const QString extraHeader = tr("Extra Info");
    const int count = summaryTable->horizontalHeader()->count();
    for (int column = 0; column < count; ++column) {
        // Resizing to the contents reports the new width at once (the width
        // slots), so the widths below are current.
        if (column == 0 && keywordColumnWidth == 0)
            summaryTable->resizeColumnToContents(0);
        if (column == 1 && showExtra && extraInfoColumnWidth <= 0)
            summaryTable->resizeColumnToContents(1);
        if (column == 0)
            continue;
        const QStandardItem* header = summaryModel->horizontalHeaderItem(column);
        const QString text = header ? header->text() : QString();
        if (text == difHeader || text == bestHeader)
            summaryTable->setColumnWidth(column, changeColumnWidth);
        else if (text == extraHeader)
            summaryTable->setColumnWidth(column, extraInfoColumnWidth);
        else
            summaryTable->setColumnWidth(column, rankColumnWidth);
    }
    // A width the user gave the two columns survives every rebuild.
    if (keywordColumnWidth != 0) {
        summaryTable->resizeFrozenColumn(keywordColumnWidth);
        summaryTable->setColumnWidth(0, keywordColumnWidth);
    }
    if (showExtra && extraInfoColumnWidth > 0) {
        summaryTable->resizeFrozenColumnForExtra(extraInfoColumnWidth);
        summaryTable->setColumnWidth(1, extraInfoColumnWidth);
    }
    summaryTable->setSortingEnabled(true);
    ui->treeWidgetKeyword->setFocus(Qt::OtherFocusReason);
}

int MainWindow::columnNumForEngine(const QString& engineKey, const QStringList& keys)
{
    if (engineKey.isEmpty() || keys.isEmpty())
        return 0;
    return int(keys.indexOf(engineKey));
}

// --- Following stored results ---

QHash<QString, int> MainWindow::summaryRowOfKeyword() const
{
    // The first row of a keyword, as a search from the top finds it.
    QHash<QString, int> rows;
    for (int row = summaryModel->rowCount() - 1; row >= 0; --row) {
        if (const QStandardItem* first = summaryModel->item(row, 0))
            rows.insert(first->text(), row);
    }
    return rows;
}

void MainWindow::updateSummaryRow(EngineItem* item, const QHash<QString, int>& rowOfKeyword)
{
    if (item->proUrl != m_summaryProfileUrl)
        return;
    const int column = m_summaryColumnOfKey.value(headerKeyOf(item), -1);
    if (column < 0)
        return;
    const int row = rowOfKeyword.value(item->keywordId, -1);
    if (row < 0)
        return;
    const SummaryCellsOfItem cells = summaryCells(item);
    summaryModel->setItem(row, column, cells.rank);
    summaryModel->setItem(row, column + 1, cells.change);
    // The best cell stays (the filling of best ranks may still hold it).
    if (auto* best = dynamic_cast<SummaryTableItem*>(summaryModel->item(row, column + 2));
        best && options->isShowBestColumnInSummaryTable)
        best->setMyText(m_bestRanks->bestRank(item->proUrl, item->keywordId,
                                              EngineKeyParts::keyOf(item->engineName, item->language)));

    const QString today = ProgramClock::today().toString(Qt::ISODate);
    if (dayOf(item->nupTime) != today)
        summaryUpdatedToday = false;
    const Keyword* keyword = m_session->keyword(item->proUrl, item->keywordId);
    if (!keyword)
        return;
    int checkedToday = 0;
    for (const EngineItem* each : keyword->engines())
        checkedToday += each->keywordId == keyword->name() && dayOf(each->nupTime) == today ? 1 : 0;
    const QString light = RankCells::updateStatusIcon(checkedToday, int(keyword->enginesList().size()));
    summaryModel->item(row, 0)->setIcon(light.isEmpty() ? QIcon() : RankCells::icon(light));
}

// --- Commands of the summary ---

void MainWindow::gotoKeywordsDetails(QModelIndex index)
{
    if (index.column() != 0 || !ui->graphFrame->isHidden())
        return;
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    ProfileTreeView* tree = ui->treeWidgetKeyword;
    const QModelIndex current = tree->currentRow();
    const QModelIndexList found = m_treeModel->match(m_treeModel->index(0, ProfileTreeModel::NameColumn), Qt::DisplayRole,
                                                     text, -1, Qt::MatchExactly | Qt::MatchRecursive);
    for (const QModelIndex& item : found) {
        const QModelIndex parent = item.parent();
        if (!parent.isValid() || (parent != current && parent.parent() != current))
            continue;
        tree->setCurrentRow(item);
        tree->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void MainWindow::slotSetExtraInfoInSummaryTable(QModelIndex index)
{
    const bool editable = options->isShowExtraInfoInSummaryTable && index.column() == 1;
    summaryTable->setEditTriggers(editable ? QAbstractItemView::DoubleClicked : QAbstractItemView::NoEditTriggers);
}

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

void MainWindow::slotShowSummaryNormalValue()
{
    summaryValueMode = false;
    showKeywordsDetail();
}

void MainWindow::slotShowSummaryChangeValue()
{
    summaryValueMode = true;
    showKeywordsDetail();
}

void MainWindow::on_actionShow_Hide_best_column_toggled(bool checked)
{
    options->isShowBestColumnInSummaryTable = checked;
    summaryProfileRow = -2;
    showKeywordsDetail();
}

void MainWindow::on_actionShow_Hide_extra_info_column_toggled(bool checked)
{
    options->isShowExtraInfoInSummaryTable = checked;
    summaryProfileRow = -2;
    showKeywordsDetail();
}

void MainWindow::on_actionShow_Hide_vertical_header_triggered()
{
    // "Visible" counts the header as hidden while the keyword view shows.
    const bool show = !summaryTable->verticalHeader()->isVisible();
    summaryTable->verticalHeader()->setVisible(show);
    ui->actionShow_Hide_vertical_header->setChecked(show);
    options->isShowVerticalHeader = show;
    showKeywordsDetail();
}

void MainWindow::on_actionShow_rank_number_in_chart_toggled(bool checked)
{
    options->isShowRankNumberInGraph = checked;
    showKeywordsDetail();
}
