// What the detail table opens and copies: the found address of a result
// (URL column) and the engine's result page that holds the rank (Current
// Rank column), both in the browser, and a cell's text to the clipboard;
// and the help a failed check's cell of the summary offers.
#include "app/MainWindow.h"

#include "app/ProfileTreeView.h"
#include "app/RankCells.h"
#include "app/RankTableWidget.h"
#include "app/WebAddresses.h"
#include "core/checking/ResultPageAddress.h"
#include "core/options/ProgramOptions.h"
#include "platform/DesktopOpener.h"

#include "ui_MainWindow.h"

#include <QApplication>
#include <QClipboard>

namespace {

bool showsKeyword(const ProfileTreeView* tree)
{
    return tree->currentRow().parent().isValid();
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
    if (column != RankTableWidget::UrlColumn || !showsKeyword(ui->treeWidgetKeyword))
        return;
    const QTableWidgetItem* cell = ui->tableWidgetDetail->currentItem();
    // The address comes from a result page or a data file: only a web
    // address goes to the browser, never a file or another program's scheme.
    if (cell && !cell->text().isEmpty())
        DesktopOpener::openWebAddress(cell->text());
}

void MainWindow::openResultPage(int row, int column)
{
    if (column != RankTableWidget::CurrentRankColumn || !showsKeyword(ui->treeWidgetKeyword))
        return;
    const QTableWidget* table = ui->tableWidgetDetail;
    const QTableWidgetItem* engine = table->item(row, RankTableWidget::EngineColumn);
    const QTableWidgetItem* area = table->item(row, RankTableWidget::AreaColumn);
    const QTableWidgetItem* rank = table->item(row, RankTableWidget::CurrentRankColumn);
    if (!engine || !area || !rank)
        return;
    const int depth = options->getResultDepth();
    const QString rankText = rank->text();
    // "Not in %1", "Update Failed" and an empty cell name no page.
    if (rankText == RankCells::rankText(0, depth) || rankText.toInt() <= 0)
        return;
    const QStringList parts = area->data(Qt::UserRole).toString().split(QLatin1Char('_'), Qt::SkipEmptyParts);
    const QUrl page = resultPageForEngine(engine->text(), currentKeywordText, parts.value(0).trimmed(),
                                          parts.isEmpty() ? QString() : parts.constLast().trimmed(), rankText.toInt());
    DesktopOpener::openWebAddress(page);
}

void MainWindow::showCellHoverHand(int, int column)
{
    const bool isLink = column == RankTableWidget::UrlColumn || column == RankTableWidget::CurrentRankColumn;
    if (!isLink)
        ui->tableWidgetDetail->setCursor(Qt::ArrowCursor);
    else if (showsKeyword(ui->treeWidgetKeyword))
        ui->tableWidgetDetail->setCursor(Qt::PointingHandCursor);
}

void MainWindow::copyToClipboard()
{
    const QTableWidgetItem* cell = ui->tableWidgetDetail->currentItem();
    if (!cell || cell->text().isEmpty())
        return;
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(cell->text());
}
