/*
 * Runs the PDF report dialog: the constructor fills the profile list, which through the profile
 * box's text signal loads that profile's keywords, and reads the kept options into their controls;
 * setExportTemplate then reshapes the form. OK checks the folder, writes the option controls back,
 * builds one Report from the form, lets the template adjust or refuse it, checks for groups when
 * one file per group is asked, and hands the report to PdfReportProgress. The report is deleted on
 * each refusal and released with deleteLater once the run ends, written or not.
 */
#include "dialogs/reports/DialogGraphicPdf.h"

#include "core/ProgramClock.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/reports/PdfReportProgress.h"
#include "dialogs/reports/ReportBranding.h"
#include "dialogs/reports/ReportFolderChooser.h"
#include "dialogs/reports/ReportRefusals.h"
#include "gui/ModalSeam.h"
#include "reports/Report.h"
#include "ui_DialogGraphicPdf.h"

#include <QAction>
#include <QCursor>
#include <QListWidgetItem>
#include <QMenu>

#include <algorithm>

namespace {

constexpr char kContext[] = "DialogGraphicPdf";
const QString kBasic = QStringLiteral("Basic");
const QString kGraphic = QStringLiteral("Graphic");

// The program options this dialog keeps, each with the control that shows
// it: read into the controls when the dialog is built, in this order, and
// assigned back when OK is pressed.
struct OptionControl
{
    const char* optionKey;
    const char* controlName;
};

// Controls are found by object name through findChild, so a control renamed in the form is no
// longer found and its option no longer reaches it.
constexpr OptionControl kOptionControls[] = {
    {"graphUseCustomizedPageSize", "groupBoxCustomizeGraphPageSize"},
    {"graphPageWidth", "spinBoxGraphPageWidth"},
    {"graphPageHeight", "spinBoxGraphPageHeight"},
    {"generateSingleReportForEachGroup", "checkBoxSingleFileForGroup"},
    {"addMoreDataInReportForMonthsAgo", "checkBoxAddMoreData"},
    {"monthsAgoForAddMoreData", "spinBoxAddMoreData"},
};

// The value a control shows: a spin box's number, a box's or a checkable
// group's check.
QVariant controlValue(const QWidget* control)
{
    // Spin boxes are tested first; a QGroupBox is not a QAbstractButton, so its checkable title
    // needs its own branch. Any other widget, or a null one, gives an invalid QVariant.
    if (const auto* spinBox = qobject_cast<const QSpinBox*>(control))
        return spinBox->value();
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->isChecked();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->isChecked();
    return QVariant();
}

void setControlValue(QWidget* control, const QVariant& value)
{
    // A null control matches no cast and is left as it is.
    if (auto* spinBox = qobject_cast<QSpinBox*>(control))
        spinBox->setValue(value.toInt()); // clamps to its range
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setChecked(value.toBool());
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setChecked(value.toBool());
}

} // namespace

DialogGraphicPdf::DialogGraphicPdf(ProfileSession* session, QWidget* parent)
    : QDialog(parent), m_ui(new Ui_DialogGraphicPdf), m_session(session)
{
    // setupUi must run first: every later step reaches the controls through m_ui.
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // The start date cannot be edited by hand here; it is set through ReportPeriodPresets::follow
    // from the end date and the checked period button.
    m_ui->dateEditStartDate->setEnabled(false);
    const QDate today = ProgramClock::today();
    // Both dates are set before dateChanged is connected, so these calls do not yet run
    // setStartDateValue.
    m_ui->dateEditStartDate->setDate(today);
    m_ui->dateEditEndDate->setDate(today);
    for (const ReportPeriodPresets::Button& entry : periodButtons())
        connect(entry.button, &QRadioButton::toggled, this, &DialogGraphicPdf::setEndDateRange);
    connect(m_ui->dateEditEndDate, &QDateEdit::dateChanged, this, &DialogGraphicPdf::setStartDateValue);
    // For a box that cannot be edited the text changes exactly with the entry.
    connect(m_ui->comboBoxProfile, &QComboBox::currentTextChanged, this, &DialogGraphicPdf::loadProfileKeywords);

    // The currentTextChanged connection already exists, so adding the URLs to the empty box makes
    // the first one current, emits the signal and fills the keyword list for it.
    loadProfileList();
    const ProgramOptions* options = ProgramOptions::instance();
    // The depth is matched as exact, case-sensitive text; a depth of 100 selects the entry "100"
    // only if that text is listed, otherwise findText gives -1 and no entry is selected.
    m_ui->comboBoxRankDepth->setCurrentIndex(m_ui->comboBoxRankDepth->findText(
        QString::number(options->getResultDepth()), Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_ui->lineEditExportFolder->setText(ReportFolderChooser::startFolder());
    // Runs after setupUi so that every control of the option table exists for findChild.
    loadOptionControls();

    m_actionSelectAll = new QAction(tr("Select &All"), this);
    connect(m_actionSelectAll, &QAction::triggered, this, &DialogGraphicPdf::slotSelectAll);
    m_actionInvertSelection = new QAction(tr("&Invert Selection"), this);
    // The invert action is wired to slotUnselectAll, which flips each tick rather than clearing
    // them.
    connect(m_actionInvertSelection, &QAction::triggered, this, &DialogGraphicPdf::slotUnselectAll);
    // The menu and both actions are children of the dialog and are deleted with it.
    m_keywordMenu = new QMenu(this);
    m_keywordMenu->addAction(m_actionSelectAll);
    m_keywordMenu->addAction(m_actionInvertSelection);

    // Owned by the dialog; on OK only its address is set before it is given to the report.
    m_reportProfile = new KeywordProject(this);
    // The template starts as Basic, but the Basic groups stay hidden and the period buttons
    // unchanged until setExportTemplate is called with "Basic".
    m_exportTemplate = kBasic;
    m_ui->groupBoxCustomizeDifInBasicReport->hide();
    m_ui->groupBoxBasicExtraOptions->hide();
    m_ui->groupBoxRankRange->hide();
}

DialogGraphicPdf::~DialogGraphicPdf()
{
    // m_ui has no Qt parent, so it is deleted here; the widgets it set up are children of the
    // dialog and go with it.
    delete m_ui;
}

QList<ReportPeriodPresets::Button> DialogGraphicPdf::periodButtons() const
{
    using Preset = ReportPeriodPresets::Preset;
    // Pairs each period button with its preset; built from m_ui on each call, for both the toggled
    // connections and follow.
    return {{m_ui->radioButtonDaily, Preset::Day},
            {m_ui->radioButtonWeekly, Preset::Week},
            {m_ui->radioButtonMonthly, Preset::Month},
            {m_ui->radioButtonQuarterly, Preset::Quarter},
            {m_ui->radioButtonYearly, Preset::Year}};
}

void DialogGraphicPdf::loadOptionControls()
{
    const ProgramOptions* options = ProgramOptions::instance();
    for (const OptionControl& entry : kOptionControls) {
        setControlValue(findChild<QWidget*>(QLatin1String(entry.controlName)),
                        options->optionValue(QLatin1String(entry.optionKey)));
    }
}

void DialogGraphicPdf::storeOptionControls() const
{
    ProgramOptions* options = ProgramOptions::instance();
    for (const OptionControl& entry : kOptionControls) {
        options->setOptionValue(QLatin1String(entry.optionKey),
                                controlValue(findChild<QWidget*>(QLatin1String(entry.controlName))));
    }
}

void DialogGraphicPdf::setCurrentProfile(const QString& url)
{
    // profileUrls() is the list the box was filled from in loadProfileList, so a list index is a
    // box index; indexOf gives -1 for an unknown address and a size type, hence the int cast.
    m_ui->comboBoxProfile->setCurrentIndex(int(m_session->profileUrls().indexOf(url)));
}

void DialogGraphicPdf::setExportTemplate(const QString& exportTemplate)
{
    m_exportTemplate = exportTemplate;
    if (exportTemplate == kGraphic) {
        // The title uses the profile current at this moment; a later profile change does not
        // update it.
        setWindowTitle(tr("%1 - Graphic").arg(profileUrl()));
        showGraphicTemplate();
    } else if (exportTemplate == kBasic) {
        setWindowTitle(tr("%1 - Basic").arg(profileUrl()));
        showBasicTemplate();
    } else {
        // Any other template keeps the form as the constructor left it and shows only the profile
        // address as title.
        setWindowTitle(tr("%1").arg(profileUrl()));
    }
}

void DialogGraphicPdf::showGraphicTemplate()
{
    m_ui->radioButtonDaily->hide();
    // Checking Weekly emits toggled, so the start date follows the weekly period before the dialog
    // is shown; Daily is hidden for charts over a period.
    m_ui->radioButtonWeekly->setChecked(true);
}

void DialogGraphicPdf::showBasicTemplate()
{
    // The longer periods are disabled and then hidden, leaving Daily alone, so the end date
    // becomes the report's single day.
    QRadioButton* longerRanges[] = {m_ui->radioButtonMonthly, m_ui->radioButtonQuarterly, m_ui->radioButtonWeekly,
                                    m_ui->radioButtonYearly};
    for (QRadioButton* range : longerRanges)
        range->setEnabled(false);
    m_ui->groupBoxGraphicExtraOptions->hide();
    m_ui->groupBoxBasicExtraOptions->show();
    m_ui->groupBoxRankRange->show();
    m_ui->groupBoxCustomizeDifInBasicReport->show();
    m_ui->radioButtonDaily->show();
    for (QRadioButton* range : longerRanges)
        range->hide();
    // The start date is hidden and the end-date label reads "Date:", since this template uses one
    // day.
    m_ui->labelStartDate->hide();
    m_ui->dateEditStartDate->hide();
    m_ui->labelEndDate->setText(QStringLiteral("Date:"));
}

QString DialogGraphicPdf::currentReportFileName()
{
    return m_currentReportFileName;
}

QString DialogGraphicPdf::saveDir() const
{
    return m_ui->lineEditExportFolder->text();
}

QDate DialogGraphicPdf::startDate() const
{
    return m_ui->dateEditStartDate->date();
}

QDate DialogGraphicPdf::endDate() const
{
    return m_ui->dateEditEndDate->date();
}

QString DialogGraphicPdf::profileUrl() const
{
    return m_ui->comboBoxProfile->currentText();
}

QStringList DialogGraphicPdf::selectedKeywords() const
{
    QStringList keywords;
    // Rows run in list order, which loadProfileKeywords sorted, so the result comes out sorted the
    // same way.
    for (int row = 0; row < m_ui->listWidgetKeywords->count(); ++row) {
        const QListWidgetItem* item = m_ui->listWidgetKeywords->item(row);
        if (item->checkState() == Qt::Checked)
            keywords << item->text();
    }
    return keywords;
}

void DialogGraphicPdf::loadProfileList()
{
    m_ui->comboBoxProfile->addItems(m_session->profileUrls());
}

void DialogGraphicPdf::loadProfileKeywords()
{
    QStringList keywords = m_session->keywordNames(profileUrl());
    // Plain UTF-16 order: capitals before small letters.
    std::sort(keywords.begin(), keywords.end());
    // Clearing drops the earlier profile's items and ticks; every keyword of the new profile
    // starts ticked.
    m_ui->listWidgetKeywords->clear();
    for (const QString& keyword : std::as_const(keywords)) {
        auto* item = new QListWidgetItem(keyword, m_ui->listWidgetKeywords);
        item->setCheckState(Qt::Checked);
    }
}

void DialogGraphicPdf::slotSelectAll()
{
    for (int row = 0; row < m_ui->listWidgetKeywords->count(); ++row)
        m_ui->listWidgetKeywords->item(row)->setCheckState(Qt::Checked);
}

void DialogGraphicPdf::slotUnselectAll()
{
    for (int row = 0; row < m_ui->listWidgetKeywords->count(); ++row) {
        QListWidgetItem* item = m_ui->listWidgetKeywords->item(row);
        // Example: rows ticked, ticked, unticked become unticked, unticked, ticked.
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void DialogGraphicPdf::on_listWidgetKeywords_customContextMenuRequested(QPoint)
{
    // The passed point is ignored; the menu opens at the global cursor position.
    m_keywordMenu->popup(QCursor::pos());
}

void DialogGraphicPdf::setEndDateRange(bool)
{
    // toggled fires for the button turning off as well as the one turning on, so follow runs twice
    // per change, each time reading the current end date and checked button.
    ReportPeriodPresets::follow(periodButtons(), m_ui->dateEditStartDate, m_ui->dateEditEndDate->date());
}

void DialogGraphicPdf::setStartDateValue(QDate end)
{
    // Runs on each end-date change with the new date, so the start date is set again for the
    // checked period.
    ReportPeriodPresets::follow(periodButtons(), m_ui->dateEditStartDate, end);
}

void DialogGraphicPdf::on_pushButtonChooseFolder_clicked()
{
    ReportFolderChooser::choose(this, tr("Choose Folder"), m_ui->lineEditExportFolder);
}

void DialogGraphicPdf::on_pushButtonCancel_clicked()
{
    reject();
}

void DialogGraphicPdf::on_pushButtonOK_clicked()
{
    // A blank folder would put the report into the root folder, where it
    // cannot be written.
    if (ReportRefusals::blankFolder(this, kContext, saveDir()))
        return;
    // The address is taken when OK is pressed, so it matches the profile selected at that moment.
    m_reportProfile->setUrl(profileUrl());
    // The options are written back before any refusal below, so they are kept even when no report
    // is made.
    storeOptionControls();

    // Parented to the dialog; every path below that does not hand it to runReport deletes it at
    // once.
    auto* report = new Report(this);
    ReportBranding::apply(*report, true);
    report->setProfile(m_reportProfile);
    // The difference value applies only to Basic, and only when its checkable group is ticked.
    if (m_exportTemplate == kBasic && m_ui->groupBoxCustomizeDifInBasicReport->isChecked())
        report->setCustomizeDifValue(m_ui->spinBoxDifValue->value());
    const int topRank = m_ui->spinBoxTopRank->value();
    const int bottomRank = m_ui->spinBoxBottomRank->value();
    // The depth is the larger of the two ranks, e.g. top 1 and bottom 50 give 50; for Graphic
    // prepareGraphic then replaces it with the depth box's number.
    report->setRankDepth(std::max(topRank, bottomRank));
    report->setReportDateRange(startDate(), endDate());
    report->setReportRankRange(topRank, bottomRank);
    report->setReportExportDir(saveDir().trimmed());
    report->setExportKeywords(selectedKeywords());

    // Read once here and used both for the group check and to pick the report kind.
    const bool perGroup = m_ui->checkBoxSingleFileForGroup->isChecked();
    if (m_exportTemplate == kGraphic) {
        prepareGraphic(*report);
    } else if (m_exportTemplate == kBasic) {
        if (!prepareBasic(*report)) {
            delete report;
            return;
        }
    } else {
        // No report of its own: closes without a file.
        m_currentReportFileName = report->reportExportFileName();
        delete report;
        accept();
        return;
    }
    // Comes after the template step, so for Basic a day without data is reported before a missing
    // group.
    if (refusedWithoutGroups(perGroup)) {
        delete report;
        return;
    }
    runReport(report, perGroup);
}

void DialogGraphicPdf::prepareGraphic(Report& report)
{
    // Without the custom page size the report keeps its own page size settings.
    if (m_ui->groupBoxCustomizeGraphPageSize->isChecked()) {
        report.setGraphPageWidth(m_ui->spinBoxGraphPageWidth->value());
        report.setGraphPageHeight(m_ui->spinBoxGraphPageHeight->value());
    }
    // Text that is not a number, such as an empty box, parses as 0.
    report.setRankDepth(m_ui->comboBoxRankDepth->currentText().toInt());
    report.setIsHideColorBlockForGraphic(m_ui->checkBoxHideColorBlockInGraph->isChecked());
}

bool DialogGraphicPdf::prepareBasic(Report& report)
{
    if (ReportRefusals::dayWithoutData(this, kContext, endDate(), profileUrl()))
        return false;
    report.setIsHideColorBlockForBasic(m_ui->checkBoxHideColorBlockInTable->isChecked());
    return true;
}

bool DialogGraphicPdf::refusedWithoutGroups(bool perGroup)
{
    // Refuses only when one file per group is asked and the profile has no groups.
    if (!perGroup || !m_session->groupsOf(profileUrl()).isEmpty())
        return false;
    ModalSeam::information(this, tr("No Group"),
                           tr("There is not any group in profile %1, please add a new group for profile first!")
                               .arg(profileUrl().toHtmlEscaped()),
                           QMessageBox::Ok);
    return true;
}

void DialogGraphicPdf::runReport(Report* report, bool perGroup)
{
    // Four kinds: Basic or Graphic, each as one file or one per group; any template other than
    // Graphic that reaches here runs as Basic.
    Report::PdfReport kind = perGroup ? Report::PdfReport::BasicGroups : Report::PdfReport::Basic;
    if (m_exportTemplate == kGraphic)
        kind = perGroup ? Report::PdfReport::GraphicGroups : Report::PdfReport::Graphic;
    // The callback runs when the run ends: only a written file records its name, remembers the
    // folder and closes the dialog, and the report is freed with deleteLater either way.
    PdfReportProgress::run(report, kind, this, [this, report](bool written) {
        if (written) {
            m_currentReportFileName = report->reportExportFileName();
            ReportFolderChooser::remember(saveDir());
            accept();
        }
        report->deleteLater();
    });
}
