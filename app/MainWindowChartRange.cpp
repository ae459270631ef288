// The keyword chart of the main window and its five range buttons: the
// chart shows the current keyword from the range's start to today; a button
// changes the range (and the chart, when a keyword is shown).
#include "app/MainWindow.h"

#include "app/KeywordDetailModel.h"
#include "app/RankTableView.h"
#include "charts/ChartRanges.h"
#include "charts/ChartScene.h"
#include "core/ProgramClock.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"

#include "ui_MainWindow.h"

QDate MainWindow::startDateForRange(MainWindow::ChartRange range)
{
    ChartRanges::markChosen(this, range);
    return ChartRanges::startDate(range, ProgramClock::today());
}

void MainWindow::drawKeywordChart(Keyword* keyword)
{
    const int depth = options->getResultDepth();
    const QDate start = startDateForRange(chartRange);
    // Also forgets the chart it drew before, so that results stored for that
    // keyword no longer redraw it.
    chartScene->clearChart();
    chartScene->setDateRange(ChartScene::DateRange(chartRange));
    chartScene->setBottomRank(depth);
    // Without a keyword (a name the profile does not hold) the chart stays empty.
    if (keyword)
        chartScene->generateKeywordData(keyword, start, ProgramClock::today(), 0, depth);
}

void MainWindow::changeChartRange(MainWindow::ChartRange range)
{
    startDateForRange(range);
    chartRange = range;
    // With a profile or group current the new range shows with the next keyword.
    const QModelIndex row = ui->treeWidgetKeyword->currentRow();
    if (!row.parent().isValid() || (isGroupView() && ProfileTreeModel::isKind(row, ProfileTreeModel::Kind::Group)))
        return;
    if (Keyword* keyword = currentKeyword())
        drawKeywordChart(keyword);
}

void MainWindow::switchEnginePolt()
{
    const QModelIndex current = ui->tableWidgetDetail->currentIndex();
    const bool keywordShown = ui->treeWidgetKeyword->currentRow().parent().isValid();
    if (!keywordShown || !current.isValid())
        return;
    const QModelIndex engine = current.siblingAtColumn(KeywordDetailModel::EngineColumn);
    const QModelIndex area = current.siblingAtColumn(KeywordDetailModel::AreaColumn);
    // The lines carry the stored area and language; an empty one shows as
    // "USA_English" in the table but keys its line as stored.
    chartScene->showThisLine(engine.data().toString() + QLatin1Char('_') +
                             area.data(KeywordDetailModel::storedLanguageRole).toString());
}

void MainWindow::on_toolButtonSevenDays_clicked()
{
    changeChartRange(SevenDays);
}

void MainWindow::on_toolButtonOneMonth_clicked()
{
    changeChartRange(OneMonth);
}

void MainWindow::on_toolButtonThreeMonths_clicked()
{
    changeChartRange(ThreeMonths);
}

void MainWindow::on_toolButtonSixMonths_clicked()
{
    changeChartRange(SixMonths);
}

void MainWindow::on_toolButtonOneYear_clicked()
{
    changeChartRange(OneYear);
}
