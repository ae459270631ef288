// The keyword chart of the main window and its five range buttons: the
// chart shows the current keyword from the range's start to today; a button
// changes the range (and the chart, when a keyword is shown).
#include "app/MainWindow.h"

#include "app/ProfileTreeWidget.h"
#include "app/RankTableWidget.h"
#include "charts/ChartScene.h"
#include "core/ProgramClock.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"

#include "ui_MainWindow.h"

#include <QToolButton>

namespace {

// The range buttons of the form and the start of each range (the end is
// always today); the code reads it from range to button and back.
struct RangeButton
{
    MainWindow::ChartRange range;
    QToolButton* Ui_MainWindow::*button;
    QDate (*start)(const QDate& today);
};

const RangeButton rangeButtons[] = {
    {MainWindow::SevenDays, &Ui_MainWindow::toolButtonSevenDays, [](const QDate& t) { return t.addDays(-6); }},
    {MainWindow::OneMonth, &Ui_MainWindow::toolButtonOneMonth, [](const QDate& t) { return t.addMonths(-1); }},
    {MainWindow::ThreeMonths, &Ui_MainWindow::toolButtonThreeMonths, [](const QDate& t) { return t.addMonths(-3); }},
    {MainWindow::SixMonths, &Ui_MainWindow::toolButtonSixMonths, [](const QDate& t) { return t.addMonths(-6); }},
    {MainWindow::OneYear, &Ui_MainWindow::toolButtonOneYear, [](const QDate& t) { return t.addYears(-1); }},
};

// Any other value counts as one month.
const RangeButton& rangeButtonOf(MainWindow::ChartRange range)
{
    for (const RangeButton& entry : rangeButtons) {
        if (entry.range == range)
            return entry;
    }
    return rangeButtons[1];
}

const QString normalButtonStyle = QStringLiteral(
    "QToolButton{border: 1px solid #8f8f91;border-radius: 3px;background-color: qlineargradient(x1: 0, y1: 0, x2: 0, "
    "y2: 1,stop: 0 #f6f7fa, stop: 1 #dadbde);}QToolButton[popupMode=\"1\"] {padding-right: "
    "20px;}QToolButton:pressed {background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 #dadbde, stop: "
    "1 #f6f7fa);}");
const QString selectedButtonStyle = QStringLiteral(
    "QToolButton{border: 1px solid #8f8f91;border-radius: 3px;background-color: qlineargradient(x1: 0, y1: 0, x2: 0, "
    "y2: 1,stop: 0 #fff, stop: 1 #36c);}QToolButton[popupMode=\"1\"] {padding-right: 20px;}QToolButton:pressed "
    "{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 #36c, stop: 1 #fff);}");

} // namespace

QDate MainWindow::startDateForRange(MainWindow::ChartRange range)
{
    const RangeButton& entry = rangeButtonOf(range);
    (ui->*entry.button)->setStyleSheet(selectedButtonStyle);
    return entry.start(ProgramClock::today());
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
    for (const RangeButton& entry : rangeButtons)
        (ui->*entry.button)->setStyleSheet(normalButtonStyle);
    startDateForRange(range);
    chartRange = range;
    // With a profile or group current the new range shows with the next keyword.
    const QTreeWidgetItem* item = ui->treeWidgetKeyword->currentItem();
    if (!item || !item->parent() ||
        (isGroupView() && ProfileTreeWidget::isKind(item, ProfileTreeWidget::ItemKind::Group)))
        return;
    if (Keyword* keyword = currentKeyword())
        drawKeywordChart(keyword);
}

void MainWindow::switchEnginePolt()
{
    const QTableWidget* table = ui->tableWidgetDetail;
    const QTreeWidgetItem* item = ui->treeWidgetKeyword->currentItem();
    const int row = table->currentRow();
    if (!item || !item->parent() || row < 0)
        return;
    const QTableWidgetItem* engine = table->item(row, RankTableWidget::EngineColumn);
    const QTableWidgetItem* area = table->item(row, RankTableWidget::AreaColumn);
    if (!engine || !area)
        return;
    // The lines carry the stored area and language; an empty one shows as
    // "USA_English" in the table but keys its line as stored.
    chartScene->showThisLine(engine->text() + QLatin1Char('_') +
                             area->data(RankTableWidget::storedLanguageRole).toString());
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
