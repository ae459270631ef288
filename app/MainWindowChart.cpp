// The keyword chart of the main window: drawn for the keyword current in the
// profile tree over the range of the range buttons. (The keyword view with
// its detail table and the button styles comes with the main window's views.)
#include "app/MainWindow.h"

#include "charts/ChartScene.h"
#include "core/ProgramClock.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"

#include "ui_MainWindow.h"

#include <QTreeWidgetItem>

QDate MainWindow::chartStartForRange(ChartRange range)
{
    const QDate today = ProgramClock::today();
    switch (range) {
    case SevenDays:
        return today.addDays(-6);
    case OneMonth:
        return today.addMonths(-1);
    case ThreeMonths:
        return today.addMonths(-3);
    case SixMonths:
        return today.addMonths(-6);
    case OneYear:
        return today.addYears(-1);
    }
    return today.addMonths(-1);
}

Keyword* MainWindow::currentTreeKeyword() const
{
    const QTreeWidgetItem* item = ui->treeWidgetKeyword->currentItem();
    if (!item || item->data(0, Qt::UserRole).toString() != QLatin1String("keyword"))
        return nullptr;
    const KeywordProject* profile = profileAt(currentProfileIndex());
    if (!profile)
        return nullptr;
    // By name: in the group view the item's row is not its place in the list.
    for (Keyword* keyword : profile->keywords()) {
        if (keyword->name() == item->text(0))
            return keyword;
    }
    return nullptr;
}

void MainWindow::showCurrentKeywordChart()
{
    Keyword* keyword = currentTreeKeyword();
    if (!keyword)
        return;
    const int depth = options->getResultDepth();
    chartScene->clear();
    chartScene->setDateRange(ChartScene::DateRange(chartRange));
    chartScene->setBottomRank(depth);
    chartScene->generateKeywordData(keyword, chartStartForRange(chartRange), ProgramClock::today(), 0, depth);
}

void MainWindow::changeChartRangeTo(ChartRange range)
{
    chartRange = range;
    showCurrentKeywordChart();
}

void MainWindow::on_toolButtonSevenDays_clicked()
{
    changeChartRangeTo(SevenDays);
}

void MainWindow::on_toolButtonOneMonth_clicked()
{
    changeChartRangeTo(OneMonth);
}

void MainWindow::on_toolButtonThreeMonths_clicked()
{
    changeChartRangeTo(ThreeMonths);
}

void MainWindow::on_toolButtonSixMonths_clicked()
{
    changeChartRangeTo(SixMonths);
}

void MainWindow::on_toolButtonOneYear_clicked()
{
    changeChartRangeTo(OneYear);
}
