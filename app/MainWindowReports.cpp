// The report commands of the current profile: the five that open the report
// dialog, the two PDF templates and the quick print of what the window shows.
#include "app/MainWindow.h"

#include "app/ProfileTreeView.h"
#include "app/SummaryTableModel.h"
#include "app/SummaryPictureSize.h"
#include "charts/ChartRanges.h"
#include "charts/ChartView.h"
#include "core/ProgramClock.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/reports/DialogGraphicPdf.h"
#include "dialogs/reports/DialogReportExport.h"
#include "dialogs/reports/ReportBranding.h"
#include "dialogs/reports/ReportFolderChooser.h"
#include "dialogs/summary/KeywordsSummaryTable.h"
#include "gui/ModalSeam.h"
#include "platform/DesktopOpener.h"
#include "reports/QuickPrintPicture.h"
#include "reports/Report.h"

#include "ui_MainWindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>

#include <algorithm>

// One report command: its dialog's title and preset, and the box that tells
// where the report went.
struct MainWindow::ReportCommand
{
    const char* title;  // %1: the profile as the tree shows it
    const char* format; // the dialog's format preset; nullptr keeps HTML
    bool basicCsv;
    const char* finishedTitle;
    const char* finishedText; // %1: the file's name, %2: the folder
};

namespace {

const char* const kSavedText =
    QT_TRANSLATE_NOOP("MainWindow", "Report <b>%1</b> was saved in folder <b>%2</b>!<br><p>Click <b>open</b> to "
                                    "view the folder!</p>");
const char* const kFinishedTitle = QT_TRANSLATE_NOOP("MainWindow", "Report Generate Finished!");

// Column widths of the summary's picture beyond the keyword column.
constexpr int kNarrowColumnWidth = 40;
constexpr int kColumnPadding = 20;
constexpr int kDefaultExtraInfoWidth = 150;

bool saveQuickPrintPicture(QWidget* window, const QImage& picture, QuickPrintPicture::Kind kind)
{
    if (QuickPrintPicture::save(picture, kind))
        return true;
    ModalSeam::warning(window, QCoreApplication::translate("MainWindow", "Quick Print"),
                       QCoreApplication::translate("MainWindow",
                                                   "The picture of the quick print could not be saved in the "
                                                   "temporary folder."),
                       QMessageBox::Ok);
    return false;
}

} // namespace

void MainWindow::on_actionBasicHTML_triggered()
{
    static const ReportCommand command{QT_TR_NOOP("%1 - Generate Basic HTML Report"), nullptr, false, kFinishedTitle,
                                       kSavedText};
    runReportCommand(command);
}

void MainWindow::on_action_Export_HTML_triggered()
{
    static const ReportCommand command{QT_TR_NOOP("%1 - Generate Report"), nullptr, false, kFinishedTitle, kSavedText};
    runReportCommand(command);
}

void MainWindow::on_action_PDF_triggered()
{
    static const ReportCommand command{QT_TR_NOOP("%1 - Generate Report"), "PDF", false, kFinishedTitle, kSavedText};
    runReportCommand(command);
}

void MainWindow::on_action_Csv_triggered()
{
    static const ReportCommand command{
        QT_TR_NOOP("%1 - Generate Report"), "CSV", false, kFinishedTitle,
        QT_TR_NOOP("Report <b>%1</b> saved in folder <b>%2</b>!<br><p>Click <b>open</b> to view the folder!</p>")};
    runReportCommand(command);
}

void MainWindow::on_action_BasicCSV_triggered()
{
    static const ReportCommand command{QT_TR_NOOP("%1 - Generate Basic CSV Report"), "CSV", true,
                                       QT_TR_NOOP("Basic CSV Report Generate Finished!"),
                                       QT_TR_NOOP("Basic CSV Report <b>%1</b> saved in folder <b>%2</b>!<br><p>Click "
                                                  "<b>open</b> to view the folder!</p>")};
    runReportCommand(command);
}

void MainWindow::runReportCommand(const ReportCommand& command)
{
    if (keywordProjects().isEmpty() || !ui->treeWidgetKeyword->currentRow().isValid())
        return;
    const int row = currentProfileIndex();
    KeywordProject* profile = profileAt(row);
    const QModelIndex profileItem = m_treeModel->profileIndex(row);
    if (!profile || !profileItem.isValid())
        return;

    DialogReportExport dialog(this);
    dialog.setExportDir(ReportFolderChooser::startFolder());
    if (command.format)
        dialog.setFormatSelection(QString::fromLatin1(command.format));
    dialog.setWindowTitle(tr(command.title).arg(ProfileTreeModel::textOf(profileItem)));
    dialog.setProfile(profile);
    if (command.basicCsv) {
        dialog.setIsBasicCSV(true);
        dialog.setupBasicCsvUi();
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    announceReport(dialog.currentReportFileName(), dialog.saveDir(), tr(command.finishedTitle),
                   tr(command.finishedText));
}

void MainWindow::announceReport(const QString& path, const QString& folder, const QString& title, const QString& text)
{
    if (!QFileInfo::exists(path)) {
        showReportFileNotExistAlert(path);
        return;
    }
    // Names and folders go into rich text: escaped, they show as typed.
    const QMessageBox::StandardButton answer = ModalSeam::information(
        this, title, text.arg(QFileInfo(path).fileName().toHtmlEscaped(), folder.toHtmlEscaped()),
        QMessageBox::Open | QMessageBox::Ok, QMessageBox::Open);
    // The report went into the folder without its surrounding blanks.
    if (answer == QMessageBox::Open)
        DesktopOpener::openFolder(folder.trimmed());
}

void MainWindow::on_action_PDF_Basic_triggered()
{
    runPdfReportDialog(QStringLiteral("Basic"));
}

void MainWindow::on_action_PDF_Graphic_triggered()
{
    runPdfReportDialog(QStringLiteral("Graphic"));
}

void MainWindow::runPdfReportDialog(const QString& exportTemplate)
{
    DialogGraphicPdf dialog(m_session, this);
    // The profile first: the template names it in the title.
    if (const KeywordProject* profile = profileAt(currentProfileIndex()))
        dialog.setCurrentProfile(profile->url());
    dialog.setExportTemplate(exportTemplate);
    if (dialog.exec() != QDialog::Accepted || dialog.currentReportFileName().isEmpty())
        return;
    announceReport(dialog.currentReportFileName(), dialog.saveDir(), tr(kFinishedTitle), tr(kSavedText));
}

// --- Quick print ---

void MainWindow::on_toolButtonQuickKeywordPrint_clicked()
{
    const QModelIndex current = ui->treeWidgetKeyword->currentRow();
    KeywordProject* profile = profileAt(currentProfileIndex());
    if (!current.isValid() || !profile)
        return;
    if (!m_summaryModel->allCheckedToday() && !confirmQuickPrintOfOlderResults())
        return;

    Report report(this);
    ReportBranding::apply(report, options->getIsInsertCompanyLogo());
    report.setProfile(profile);
    report.setRankDepth(100);
    const QDate today = ProgramClock::today();
    report.setReportDateRange(today, today);
    report.setReportRankRange(0, 100);
    report.setReportFormat(QStringLiteral("pdf"));

    const QString folder = options->getAutoExportLocation();
    if (folder.isEmpty()) {
        ModalSeam::information(this, tr("Set Default Export Folder"),
                               tr("Please set the automatically export folder(Options->Automatic) first"),
                               QMessageBox::Ok);
        return;
    }
    report.setIsQuickPrint(true);
    report.setReportExportDir(folder);

    if (!printCurrentItem(report, current, profile))
        return; // the report generator has told why
    const QString path = report.reportFileName();
    if (!QFileInfo::exists(path)) {
        showReportFileNotExistAlert(path);
        return;
    }
    const QMessageBox::StandardButton answer = ModalSeam::information(
        this, tr("Report Generated!"), tr(kSavedText).arg(path.toHtmlEscaped(), folder.toHtmlEscaped()),
        QMessageBox::Open | QMessageBox::Ok, QMessageBox::Open);
    if (answer == QMessageBox::Open)
        DesktopOpener::openFolder(folder);
}

bool MainWindow::confirmQuickPrintOfOlderResults()
{
    const QMessageBox::StandardButton answer = ModalSeam::warning(
        this, tr("Quick Print"),
        tr("Do you really want to generate Quick Print now?There are still some keywords need to be updated first, "
           "they do not have data on date: %1.\nIf you still want to geneate the report, click \"Yes\" to generate, "
           "or click \"No\" to cancel.")
            .arg(ProgramClock::today().toString(QStringLiteral("yyyy-MM-dd"))),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

bool MainWindow::printCurrentItem(Report& report, const QModelIndex& current, KeywordProject* profile)
{
    if (ProfileTreeModel::isKind(current, ProfileTreeModel::Kind::Keyword)) {
        QImage picture(ui->frameDetailView->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        ui->frameDetailView->render(&picture, QPoint(), QRegion(),
                                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
        if (!saveQuickPrintPicture(this, picture, QuickPrintPicture::Kind::Keyword))
            return false;
        const QString keyword = ProfileTreeModel::textOf(current);
        report.setQuickKeywordName(keyword);
        report.setQuickChart(chartScene, chartPlaceIn(ui->frameDetailView));
        report.setReportDateRange(ChartRanges::startDate(chartRange, ProgramClock::today()), ProgramClock::today());
        return report.doQuickPrintForKeyword(keyword);
    }

    const QImage picture = summaryPicture(profile);
    const bool group = ProfileTreeModel::isKind(current, ProfileTreeModel::Kind::Group);
    if (!saveQuickPrintPicture(this, picture,
                               group ? QuickPrintPicture::Kind::Group : QuickPrintPicture::Kind::Profile))
        return false;
    report.setIsHideColorBlockForBasic(false);
    if (group) {
        const QString groupName = ProfileTreeModel::textOf(current);
        report.setQuickGroupName(groupName);
        report.setExportKeywords(m_session->keywordsInGroup(profile->url(), groupName));
        return report.doQuickPrintForGroup(picture.size());
    }
    report.setExportKeywords(profile->keywordList());
    return report.doQuickPrintForProfile(picture.size());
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
