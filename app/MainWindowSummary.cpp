// The keyword summary of a profile or a keyword group: one row per keyword,
// per engine variant its latest rank, its change and optionally its best
// rank. The table is a view of SummaryTableModel, which follows the session
// itself; the window chooses what it shows and fits the columns after every
// build.
#include "app/MainWindow.h"

#include "app/ProfileTreeView.h"
#include "app/RankCells.h"
#include "app/SummaryBestRanks.h"
#include "app/SummaryTableModel.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "dialogs/summary/KeywordsSummaryTable.h"
#include "dialogs/summary/SummaryInfoBar.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QHeaderView>

namespace {

// Fixed widths of the columns after the keyword (and extra information).
constexpr int changeColumnWidth = 40;
constexpr int rankColumnWidth = 110;

} // namespace

// --- Showing ---

void MainWindow::showKeywordsSummaryInTable(const QString& group)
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
    tellShownRead(ShownRead::Chart, false);
    tellShownRead(ShownRead::KeywordBestRanks, false);
    if (const QModelIndex profileRow = m_treeModel->profileIndex(row); profileRow.isValid()) {
        ui->labelProKeywordInfo->setTextOf(
            tr("(<b>%1</b>-%2) Profile Average Trends"),
            {ProfileTreeModel::textOf(profileRow), QString::number(m_treeModel->rowCount(profileRow))});
    }
    // Built only when it shows something else now or is out of date.
    m_summaryModel->show(profile->url(), group);
    showSummaryView();
    tellShownRead(ShownRead::SummaryBestRanks, m_summaryModel->bestRanks()->metDamage());
}

void MainWindow::showSummaryView()
{
    summaryFrame->show();
    summaryInfoBar->show();
    summaryTable->show();
}

// --- After every build ---

void MainWindow::sortAfterBestRanks()
{
    const QHeaderView* header = summaryTable->horizontalHeader();
    const int sorted = header->sortIndicatorSection();
    if (summaryTable->isSortingEnabled() && m_summaryModel->kindOf(sorted) == SummaryTableModel::ColumnKind::Best)
        summaryTable->sortByColumn(sorted, header->sortIndicatorOrder());
}

void MainWindow::finishSummaryColumns()
{
    using Kind = SummaryTableModel::ColumnKind;
    const bool showExtra = options->isShowExtraInfoInSummaryTable;
    const int count = m_summaryModel->columnCount();
    // The keyword column at the width the user gave it, else at that of
    // the keywords, but never so wide that the ranks leave the view.
    summaryTable->fitKeywordColumn();
    for (int column = 1; column < count; ++column) {
        // Resizing to the contents reports the new width at once (the width
        // slot), so the width below is current.
        if (column == 1 && showExtra && extraInfoColumnWidth <= 0)
            summaryTable->resizeColumnToContents(1);
        const Kind kind = m_summaryModel->kindOf(column);
        if (kind == Kind::Change || kind == Kind::Best)
            summaryTable->setColumnWidth(column, changeColumnWidth);
        else if (kind == Kind::ExtraInfo)
            summaryTable->setColumnWidth(column, extraInfoColumnWidth);
        else if (kind == Kind::Rank)
            summaryTable->setColumnWidth(column, rankColumnWidth);
    }
    // A width the user gave the extra information survives every rebuild.
    if (showExtra && extraInfoColumnWidth > 0) {
        summaryTable->resizeFrozenColumnForExtra(extraInfoColumnWidth);
        summaryTable->setColumnWidth(1, extraInfoColumnWidth);
    }
    summaryTable->setSortingEnabled(true);
    // The keyword overlay's own header shows no sort arrow until it is
    // clicked: the table's header holds the order, and an arrow there would
    // cover the caption.
    summaryTable->frozenTableView->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    ui->treeWidgetKeyword->setFocus(Qt::OtherFocusReason);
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
    m_summaryModel->markOutOfDate();
    showKeywordsDetail();
}

void MainWindow::slotRefreshDifValueInSummaryTable(int difDays)
{
    if (difDays == options->customizedDifDays)
        return;
    options->customizedDifDays = difDays;
    m_summaryModel->markOutOfDate();
    showKeywordsDetail();
}

void MainWindow::slotShowSummaryNormalValue()
{
    m_summaryModel->setValueMode(false);
    showKeywordsDetail();
}

void MainWindow::slotShowSummaryChangeValue()
{
    m_summaryModel->setValueMode(true);
    showKeywordsDetail();
}

void MainWindow::on_actionShow_Hide_best_column_toggled(bool checked)
{
    options->isShowBestColumnInSummaryTable = checked;
    m_summaryModel->markOutOfDate();
    showKeywordsDetail();
}

void MainWindow::on_actionShow_Hide_extra_info_column_toggled(bool checked)
{
    options->isShowExtraInfoInSummaryTable = checked;
    m_summaryModel->markOutOfDate();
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
