/*
 * Runs the report export dialog for one profile: the caller sets the profile, folder, format and,
 * for a basic CSV, the narrowed form, and reads the file name once the dialog is accepted. Export
 * checks the folder, saves the program options, refuses a Daily report for a day without data,
 * then builds one Report from the form. PDF and CSV runs go through PdfReportProgress from the
 * event loop and close the dialog once the file is written; HTML is written at once. The period
 * buttons drive the start date through ReportPeriodPresets.
 */
#include "dialogs/reports/DialogReportExport.h"

#include "core/ProgramClock.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "dialogs/reports/PdfReportProgress.h"
#include "dialogs/reports/ReportBranding.h"
#include "dialogs/reports/ReportFolderChooser.h"
#include "dialogs/reports/ReportRefusals.h"
#include "reports/Report.h"
#include "ui_DialogReportExport.h"

#include <QEvent>

#include <algorithm>
#include <memory>

namespace {

constexpr char kContext[] = "DialogReportExport";
// The width of the narrowed basic-CSV form.
constexpr int kBasicCsvWidth = 450;

} // namespace

DialogReportExport::DialogReportExport(QWidget* parent) : QDialog(parent), m_ui(new Ui_DialogReportExport)
{
    m_ui->setupUi(this);
    // The dates are set before the period slots are connected: with Day
    // checked the start already equals the end.
    m_ui->dateEditStartDate->setEnabled(false);
    const QDate today = ProgramClock::today();
    m_ui->dateEditStartDate->setDate(today);
    m_ui->dateEditEndDate->setDate(today);
    for (const ReportPeriodPresets::Button& entry : periodButtons())
        connect(entry.button, &QRadioButton::toggled, this, &DialogReportExport::setEndDateRange);
    connect(m_ui->dateEditEndDate, &QDateEdit::dateChanged, this, &DialogReportExport::setStartDateValue);
    // The extra-info group is shown only by the basic-CSV form.
    m_ui->groupBoxExtraInfo->hide();
    // The rank sections' boxes cut their texts only where the screen is too
    // narrow for them (the screen fit makes the dialog narrower there).
    resize(qMax(width(), sizeHint().width()), height());
}

DialogReportExport::~DialogReportExport()
{
    delete m_ui;
}

QList<ReportPeriodPresets::Button> DialogReportExport::periodButtons() const
{
    using Preset = ReportPeriodPresets::Preset;
    // Includes Custom, so the custom period button also triggers follow.
    return {{m_ui->radioButtonDaily, Preset::Day},     {m_ui->radioButtonWeekly, Preset::Week},
            {m_ui->radioButtonMonthly, Preset::Month}, {m_ui->radioButtonQuarterly, Preset::Quarter},
            {m_ui->radioButtonYearly, Preset::Year},   {m_ui->radioButtonCustomize, Preset::Custom}};
}

void DialogReportExport::setProfile(KeywordProject* profile)
{
    m_profile = profile;
}

void DialogReportExport::setExportDir(const QString& folder)
{
    m_ui->lineEditSaveTo->setText(folder);
}

QString DialogReportExport::saveDir()
{
    return m_ui->lineEditSaveTo->text();
}

void DialogReportExport::setFormatSelection(const QString& format)
{
    QRadioButton* button = nullptr;
    // Matching is exact and case-sensitive; any other text leaves the checked format and the focus
    // as they were.
    if (format == QLatin1String("HTML"))
        button = m_ui->radioButtonHtml;
    else if (format == QLatin1String("PDF"))
        button = m_ui->radioButtonPdf;
    else if (format == QLatin1String("CSV"))
        button = m_ui->radioButtonCsv;
    if (!button)
        return;
    button->setChecked(true);
    button->setFocus();
}

void DialogReportExport::setIsBasicCSV(bool basic)
{
    // Only stored here; prepareCsv reads it to choose the basic kinds, while setupBasicCsvUi
    // narrows the form separately.
    m_isBasicCSV = basic;
}

void DialogReportExport::setupBasicCsvUi()
{
    m_ui->groupBoxOther->hide();
    m_ui->groupBoxExtraInfo->show();
    m_ui->frameReportMoreOptions->hide();
    m_ui->radioButtonPdf->hide();
    m_ui->radioButtonHtml->hide();
    // Day stays alone: a basic CSV covers one day.
    for (QRadioButton* range : {m_ui->radioButtonWeekly, m_ui->radioButtonMonthly, m_ui->radioButtonQuarterly,
                                m_ui->radioButtonYearly, m_ui->radioButtonCustomize})
        range->hide();
    // The fixed width keeps the narrowed form from being widened again.
    setFixedWidth(kBasicCsvWidth);
}

QString DialogReportExport::currentReportFileName()
{
    return m_currentReportFileName;
}

bool DialogReportExport::isExportAllProfilesToCsv() const
{
    return m_isExportAllProfilesToCsv;
}

QString DialogReportExport::reportFormat()
{
    // PDF is tested first, then CSV; with neither checked the answer is "html".
    if (m_ui->radioButtonPdf->isChecked())
        return QStringLiteral("pdf");
    if (m_ui->radioButtonCsv->isChecked())
        return QStringLiteral("csv");
    return QStringLiteral("html");
}

QDate DialogReportExport::startDate()
{
    return m_ui->dateEditStartDate->date();
}

QDate DialogReportExport::endDate()
{
    return m_ui->dateEditEndDate->date();
}

int DialogReportExport::topRank()
{
    return m_ui->spinBoxTopRank->value();
}

int DialogReportExport::bottomRank()
{
    return m_ui->spinBoxBottomRank->value();
}

void DialogReportExport::setRankDepth(int depth)
{
    // Sets the bottom rank only; the spin box clamps a depth outside its range.
    m_ui->spinBoxBottomRank->setValue(depth);
}

void DialogReportExport::setEndDateRange(bool)
{
    // Runs for the button turning off and the one turning on, each time with the current end date.
    ReportPeriodPresets::follow(periodButtons(), m_ui->dateEditStartDate, m_ui->dateEditEndDate->date());
}

void DialogReportExport::setStartDateValue(QDate end)
{
    ReportPeriodPresets::follow(periodButtons(), m_ui->dateEditStartDate, end);
}

void DialogReportExport::on_toolButtonChooseSaveDir_clicked()
{
    ReportFolderChooser::choose(this, tr("Save Report To Folder"), m_ui->lineEditSaveTo);
}

void DialogReportExport::on_pushButtonCancel_clicked()
{
    reject();
}

bool DialogReportExport::refusedForBlankFolder()
{
    return ReportRefusals::blankFolder(this, kContext, saveDir());
}

bool DialogReportExport::refusedForDayWithoutData()
{
    // Only a Daily report is checked for missing data; without a profile an empty address is
    // checked.
    if (!m_ui->radioButtonDaily->isChecked())
        return false;
    return ReportRefusals::dayWithoutData(this, kContext, endDate(), m_profile ? m_profile->url() : QString());
}

void DialogReportExport::on_pushButtonExport_clicked()
{
    if (refusedForBlankFolder())
        return;
    // Options are saved after the folder check but before the day check, so a day refusal still
    // saves them.
    ProgramOptions::instance()->save();
    if (refusedForDayWithoutData())
        return;

    // The unique_ptr frees the report on the HTML path and on every early return; the PDF and CSV
    // paths release it to the progress run.
    std::unique_ptr<Report> report(configuredReport());
    if (m_ui->radioButtonPdf->isChecked()) {
        // The profile report is long work: it runs from the event loop.
        report->setReportFormat(QStringLiteral("pdf"));
        report->setReportExportDir(saveDir().trimmed());
        runWithProgress(report.release(),
                        [](Report& running) { return running.startPdfReport(Report::PdfReport::Profile); });
        return;
    }
    if (m_ui->radioButtonCsv->isChecked()) {
        // A CSV of every profile over a year holds millions of lines.
        const Report::CsvReport kind = prepareCsv(*report);
        // The kind is chosen before the run and captured by value, so the lambda needs nothing
        // from the dialog.
        runWithProgress(report.release(), [kind](Report& running) { return running.startCsvReport(kind); });
        return;
    }
    // With HTML not checked this gives false and the dialog stays open.
    if (exportChosenFormat(*report))
        acceptWith(*report);
}

void DialogReportExport::runWithProgress(Report* report, const std::function<bool(Report&)>& start)
{
    // Only a written file accepts the dialog; deleteLater frees the report after its file name is
    // read, whatever the result.
    PdfReportProgress::run(report, start, this, [this, report](bool written) {
        if (written)
            acceptWith(*report);
        report->deleteLater();
    });
}

Report* DialogReportExport::configuredReport()
{
    auto* report = new Report(this);
    // The logo here follows the program option rather than always being added.
    ReportBranding::apply(*report, ProgramOptions::instance()->getIsInsertCompanyLogo());
    report->setInsertAverageRankGraph(m_ui->checkBoxInsertAverageRank->isChecked());
    report->setInsertTop10(m_ui->checkBoxInsertTop10->isChecked());
    report->setInsertTop30(m_ui->checkBoxInsertTop30->isChecked());
    report->setInsertTop50(m_ui->checkBoxInsertTop50->isChecked());
    report->setProfile(m_profile);
    // The depth is the larger rank, e.g. top 10 and bottom 100 give 100.
    report->setRankDepth(std::max(topRank(), bottomRank()));
    report->setReportDateRange(startDate(), endDate());
    report->setReportRankRange(topRank(), bottomRank());
    return report;
}

bool DialogReportExport::exportChosenFormat(Report& report)
{
    if (m_ui->radioButtonHtml->isChecked()) {
        report.setReportFormat(QStringLiteral("html"));
        report.setReportExportDir(saveDir().trimmed());
        // The caller's title tells the basic HTML command from the full one.
        if (windowTitle().contains(QLatin1String("Basic")))
            return report.doBasicHTMLReport();
        return report.exportProfileToHtml();
    }
    return false;
}

Report::CsvReport DialogReportExport::prepareCsv(Report& report)
{
    report.setReportFormat(QStringLiteral("csv"));
    report.setReportExportDir(saveDir().trimmed());
    report.setIsExportExtraInfo(m_ui->checkBoxExportExtraInfoToCSV->isChecked());
    // The flag is set before the run starts and is not cleared anywhere in this class.
    if (m_ui->checkBoxExportAllToCsv->isChecked()) {
        m_isExportAllProfilesToCsv = true;
        // Four kinds: all profiles gives AllProfilesBasic or AllProfiles by the basic flag; one
        // profile gives Basic or Profile.
        return m_isBasicCSV ? Report::CsvReport::AllProfilesBasic : Report::CsvReport::AllProfiles;
    }
    return m_isBasicCSV ? Report::CsvReport::Basic : Report::CsvReport::Profile;
}

void DialogReportExport::acceptWith(const Report& report)
{
    // The name is read before accept so the caller finds it set; the folder is remembered only for
    // a finished export.
    m_currentReportFileName = report.reportExportFileName();
    ReportFolderChooser::remember(saveDir());
    accept();
}

void DialogReportExport::changeEvent(QEvent* event)
{
    // The base class handles the event first; on a language change the form's texts are then set
    // again.
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}
