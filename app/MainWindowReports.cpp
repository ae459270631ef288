// The report commands of the current profile (ReportCommands) and what the
// quick print takes from the window: the keyword view, the chart and the
// summary drawn whole.
#include "app/MainWindow.h"

#include "app/KeywordDetailModel.h"
#include "app/SummaryPictureSize.h"
#include "app/SummaryTableModel.h"
#include "app/commands/CommandSet.h"
#include "app/commands/ReportCommands.h"
#include "charts/ChartRanges.h"
#include "charts/ChartView.h"
#include "core/ProgramClock.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/summary/KeywordsSummaryTable.h"

#include "ui_MainWindow.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// Column widths of the summary's picture beyond the keyword column.
constexpr int kNarrowColumnWidth = 40;
constexpr int kColumnPadding = 20;
constexpr int kDefaultExtraInfoWidth = 150;

} // namespace

void MainWindow::on_actionBasicHTML_triggered()
{
    m_commands->reports().exportReport(ReportCommands::Kind::BasicHtml);
}

void MainWindow::on_action_Export_HTML_triggered()
{
    m_commands->reports().exportReport(ReportCommands::Kind::Html);
}

void MainWindow::on_action_PDF_triggered()
{
    m_commands->reports().exportReport(ReportCommands::Kind::Pdf);
}

void MainWindow::on_action_Csv_triggered()
{
    m_commands->reports().exportReport(ReportCommands::Kind::Csv);
}

void MainWindow::on_action_BasicCSV_triggered()
{
    m_commands->reports().exportReport(ReportCommands::Kind::BasicCsv);
}

void MainWindow::on_action_PDF_Basic_triggered()
{
    m_commands->reports().exportPdfTemplate(QStringLiteral("Basic"));
}

void MainWindow::on_action_PDF_Graphic_triggered()
{
    m_commands->reports().exportPdfTemplate(QStringLiteral("Graphic"));
}

void MainWindow::on_toolButtonQuickKeywordPrint_clicked()
{
    m_commands->reports().quickPrint();
}

// --- What the quick print shows ---

QuickPrintViews MainWindow::quickPrintViews()
{
    QuickPrintViews views;
    views.keywordPicture = [this] {
        QImage picture(ui->frameDetailView->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        ui->frameDetailView->render(&picture, QPoint(), QRegion(),
                                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
        return picture;
    };
    views.chart = [this] { return chartScene; };
    views.chartPlace = [this] { return chartPlaceIn(ui->frameDetailView); };
    views.chartStart = [this] { return ChartRanges::startDate(chartRange, ProgramClock::today()); };
    views.summaryPicture = [this](const KeywordProject* profile) { return summaryPicture(profile); };
    views.summaryIsOfToday = [this] { return m_summaryModel->allCheckedToday(); };
    views.keywordIsOfToday = [this] { return m_detailModel->allCheckedToday(); };
    return views;
}

QRect MainWindow::chartPlaceIn(const QWidget* frame) const
{
    // The scene fills the view's viewport, not its frame.
    const QWidget* viewport = chartView->viewport();
    if (!viewport->isVisibleTo(frame))
        return QRect();
    return QRect(viewport->mapTo(frame, QPoint(0, 0)), viewport->size());
}

QImage MainWindow::summaryPicture(const KeywordProject* profile) const
{
    QAbstractItemModel* model = summaryTable->model();
    SummaryPictureSize::Columns columns;
    columns.keywordWidth = keywordColumnWidth;
    if (columns.keywordWidth <= 0) {
        const QFontMetrics metrics(summaryTable->font());
        for (const QString& name : profile->keywordList())
            columns.keywordWidth = std::max(columns.keywordWidth, metrics.horizontalAdvance(name));
    }
    // No wider than the window shows it (at most half the view unless the
    // user dragged it wider): a longer keyword prints cut with "…", as it
    // shows, instead of making the page metres wide.
    columns.keywordWidth = std::min(columns.keywordWidth, summaryTable->columnWidth(0) - kColumnPadding);
    columns.engineCount =
        int(SqlDb::instance()->enginesForProfile(profile->url()).split(QLatin1Char(','), Qt::SkipEmptyParts).size());
    columns.extraInfoWidth = extraInfoColumnWidth > 0 ? extraInfoColumnWidth : kDefaultExtraInfoWidth;
    columns.rows = model->rowCount();
    columns.showExtraInfo = options->isShowExtraInfoInSummaryTable;
    columns.showBest = options->isShowBestColumnInSummaryTable;
    const QSize size = SummaryPictureSize::of(columns);

    // A copy of the table shows the summary's model; its frozen overlay keeps
    // the empty one, so the copy draws the keyword column itself.
    QStandardItemModel empty;
    KeywordsSummaryTable copy(&empty);
    copy.setModel(model);
    copy.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    copy.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    copy.setWordWrap(false);
    copy.setTextElideMode(Qt::ElideRight);
    copy.verticalHeader()->setVisible(options->isShowVerticalHeader);
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString heading = model->headerData(column, Qt::Horizontal).toString();
        if (heading == QLatin1String("dif") || heading == QLatin1String("Best"))
            copy.setColumnWidth(column, kNarrowColumnWidth);
    }
    copy.setColumnWidth(0, columns.keywordWidth + kColumnPadding);
    if (columns.showExtraInfo)
        copy.setColumnWidth(1, columns.extraInfoWidth + kColumnPadding);
    copy.resize(size);

    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    copy.render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return picture;
}
