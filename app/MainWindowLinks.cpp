// What the detail table opens and copies: the found address of a result
// (URL column) and the engine's result page that holds the rank (Current
// Rank column), both in the browser, and a cell's text to the clipboard;
// and the help a failed check's cell of the summary offers.
#include "app/MainWindow.h"

#include "app/ProfileTreeView.h"
#include "app/RankCells.h"
#include "app/KeywordDetailModel.h"
#include "app/RankTableView.h"
#include "app/WebAddresses.h"
#include "core/checking/ResultPageAddress.h"
#include "core/options/ProgramOptions.h"
#include "platform/DesktopOpener.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QClipboard>

namespace {

using Column = KeywordDetailModel::Column;

bool showsKeyword(const ProfileTreeView* tree)
{
    return tree->currentRow().parent().isValid();
}

// The text a cell of the detail table shows.
QString textAt(const QAbstractItemView* table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

} // namespace

void MainWindow::openUpdateFailedHelp(const QModelIndex& index)
{
    // The cell's tool tip promises the reasons for the failure.
    if (index.data(Qt::ToolTipRole).toString() == RankCells::seeWhyToolTip())
        openWebPage(WebAddresses::kUpdateFailedHelp);
}

void MainWindow::openResultLink(int, int column)
{
    if (column != Column::UrlColumn || !showsKeyword(ui->treeWidgetKeyword))
        return;
    const QString address = ui->tableWidgetDetail->currentIndex().data().toString();
    // The address comes from a result page or a data file: only a web
    // address goes to the browser, never a file or another program's scheme.
    // One stored without a scheme (Yahoo's) is a web address.
    if (!address.isEmpty())
        DesktopOpener::openFoundAddress(address);
}

void MainWindow::openResultPage(int row, int column)
{
    if (column != Column::CurrentRankColumn || !showsKeyword(ui->treeWidgetKeyword))
        return;
    const RankTableView* table = ui->tableWidgetDetail;
    const int depth = options->getResultDepth();
    const QString rankText = textAt(table, row, Column::CurrentRankColumn);
    // "Not in %1", "Update Failed" and an empty cell name no page.
    if (rankText == RankCells::rankText(0, depth) || rankText.toInt() <= 0)
        return;
    const QString area = table->model()->index(row, Column::AreaColumn).data(Qt::UserRole).toString();
    const QStringList parts = area.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    const QUrl page = resultPageForEngine(textAt(table, row, Column::EngineColumn), currentKeywordText,
                                          parts.value(0).trimmed(),
                                          parts.isEmpty() ? QString() : parts.constLast().trimmed(), rankText.toInt());
    DesktopOpener::openWebAddress(page);
}

void MainWindow::showCellHoverHand(int, int column)
{
    const bool isLink = column == Column::UrlColumn || column == Column::CurrentRankColumn;
    if (!isLink)
        ui->tableWidgetDetail->setCursor(Qt::ArrowCursor);
    else if (showsKeyword(ui->treeWidgetKeyword))
        ui->tableWidgetDetail->setCursor(Qt::PointingHandCursor);
}

void MainWindow::copyToClipboard()
{
    const QString text = ui->tableWidgetDetail->currentIndex().data().toString();
    if (text.isEmpty())
        return;
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}
