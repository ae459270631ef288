/*
 * Collects a profile choice, a date range and a target folder, checks them on OK, then packs them
 * into a ProfileDataExport::Request and runs it through a ProfileDataExportJob whose finished
 * signal leads to exportFinished(). The period radio buttons and the end date drive the start date
 * through kRangeRules: toggling a button or changing the end date reruns setStartDateValue().
 * Ticking the export-all box disables the range group, and the request then lists every profile of
 * the combo box with no range bounds. A fresh DamageWatch is made at each export start so that
 * exportFinished() can tell whether the session has already reported damage.
 */
#include "dialogs/profilefiles/DialogExportProfileData.h"

#include "core/ProgramClock.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/DamageWatch.h"
#include "core/store/SqlDb.h"
#include "core/store/StoreRead.h"
#include "dialogs/profilefiles/ProfileDataExportJob.h"
#include "gui/DamageBox.h"
#include "gui/ModalSeam.h"
#include "net/TextHelpers.h"
#include "platform/DesktopOpener.h"

#include "ui_DialogExportProfileData.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Used both in the file name and for the range bounds, so the bounds are day prefixes of the
// stored check-time texts and compare with them as text.
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

// The periods of the range, in the order they are looked at: the first
// checked one sets the start date from the end date; Custom leaves it to the
// user.
struct RangeRule
{
    // A pointer to member, so one static table serves the dialog's form; it is applied as
    // ui.get()->*button.
    QRadioButton* Ui_DialogExportProfileData::*button;
    // Null only for Custom, which is how setStartDateValue() knows to enable the start edit
    // instead of computing a date.
    QDate (*startFor)(const QDate& end);
};

// Weekly subtracts six days because the end day itself counts: the range then covers seven days.
// setStartDateValue() stops at the first checked entry, so the order of this table decides which
// rule wins.
const RangeRule kRangeRules[] = {
    {&Ui_DialogExportProfileData::radioButtonDaily, [](const QDate& end) { return end; }},
    {&Ui_DialogExportProfileData::radioButtonWeekly, [](const QDate& end) { return end.addDays(-6); }},
    {&Ui_DialogExportProfileData::radioButtonMonthly, [](const QDate& end) { return end.addMonths(-1); }},
    {&Ui_DialogExportProfileData::radioButtonQuarterly, [](const QDate& end) { return end.addMonths(-3); }},
    {&Ui_DialogExportProfileData::radioButtonYearly, [](const QDate& end) { return end.addYears(-1); }},
    {&Ui_DialogExportProfileData::radioButtonCustomize, nullptr},
};

// Result rows of the profile whose check time lies in the range; -1 when
// they could not be counted.
int rowsInRange(const QString& url, const QString& from, const QString& to)
{
    StoreRead read(SqlDb::instance()->database(),
                   QStringLiteral("SELECT count(*) FROM engines WHERE pro_url=? AND nup_time>=? AND nup_time<=?"),
                   {url, from, to});
    // No result row gives -1 rather than 0, so the caller only falls back to exporting everything
    // on a real zero count.
    return read.next() ? read.value(0).toInt() : -1;
}

} // namespace

DialogExportProfileData::DialogExportProfileData(ProfileSession* session, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui_DialogExportProfileData>())
{
    ui->setupUi(this);
    // Both edits start at today, so the first range is a single day until a period button or the
    // end date changes it.
    const QDate today = ProgramClock::today();
    ui->dateEditStartDate->setEnabled(false);
    ui->dateEditStartDate->setDate(today);
    ui->dateEditEndDate->setDate(today);
    // The group starts disabled; after this, slotSwitchSetDataRange() sets its state on each
    // toggle of the export-all box.
    ui->groupBoxDateRange->setEnabled(false);
    // toggled fires for the button losing its check as well as the one gaining it; both calls
    // recompute from whichever button is checked now, so the result is the same.
    for (const RangeRule& rule : kRangeRules)
        connect(ui.get()->*rule.button, &QRadioButton::toggled, this, &DialogExportProfileData::setEndDateRange);
    // A new end date moves the start date with it under the checked period; with Custom checked
    // the start date is left alone.
    connect(ui->dateEditEndDate, &QDateEdit::dateChanged, this, &DialogExportProfileData::setStartDateValue);
    connect(ui->checkBoxExportAllProfileData, &QCheckBox::toggled, this,
            &DialogExportProfileData::slotSwitchSetDataRange);
    ui->comboBoxProfile->addItems(session->profileUrls());
    ui->lineEditExportTo->setText(ProgramOptions::instance()->getAutoExportLocation());
}

DialogExportProfileData::~DialogExportProfileData() = default;

QString DialogExportProfileData::endl()
{
    return QString::fromLatin1(ProfileDataExport::lineEnd);
}

void DialogExportProfileData::changeEvent(QEvent* event)
{
    // The base class handles the event first; on a language change retranslateUi() sets the form's
    // texts again in the new language.
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void DialogExportProfileData::setEndDateRange(bool)
{
    // The toggled state is ignored; only the current end date and the checked button matter.
    setStartDateValue(ui->dateEditEndDate->date());
}

void DialogExportProfileData::setStartDateValue(QDate end)
{
    for (const RangeRule& rule : kRangeRules) {
        if (!(ui.get()->*rule.button)->isChecked())
            continue;
        // The start edit is editable only under Custom, whose rule has no startFor; every other
        // period overwrites it.
        ui->dateEditStartDate->setEnabled(!rule.startFor);
        if (rule.startFor)
            ui->dateEditStartDate->setDate(rule.startFor(end));
        // Only the first checked rule applies; when no button is checked the start date stays as
        // it was.
        return;
    }
}

void DialogExportProfileData::slotSwitchSetDataRange(bool checked)
{
    ui->groupBoxDateRange->setEnabled(!checked);
}

void DialogExportProfileData::on_toolButtonChooseExportFolder_clicked()
{
    // An empty answer means the chooser was cancelled, and the previous folder text is kept.
    const QString folder = ModalSeam::getExistingDirectory(this, tr("Choose Profile Export Folder"), QDir::homePath(),
                                                           QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        ui->lineEditExportTo->setText(folder);
}

void DialogExportProfileData::on_pushButtonCancel_clicked()
{
    reject();
}

void DialogExportProfileData::on_pushButtonOk_clicked()
{
    // The checks run in order (profiles, folder text, folder existence); each failure shows its
    // message and leaves the dialog open for another try.
    if (ui->comboBoxProfile->count() == 0) {
        ModalSeam::information(this, tr("No Profile"),
                               tr("There is not any profile right now, please create a new profile first!"),
                               QMessageBox::Ok);
        return;
    }
    const QString folder = ui->lineEditExportTo->text();
    if (folder.isEmpty()) {
        ModalSeam::information(this, tr("Cannot Find Folder"),
                               tr("Cannot find export folder, please choose a valid folder to export profile first!"),
                               QMessageBox::Ok);
        ui->toolButtonChooseExportFolder->setFocus();
        return;
    }
    // Only the path's existence is tested here; problems writing into it come back later through
    // the job's fileFailure().
    if (!QFileInfo::exists(folder)) {
        ModalSeam::critical(this, tr("Invalid Export Folder"),
                            tr("Cannot export data, can not find the profile export folder, please choose a valid "
                               "folder to export your profile!"),
                            QMessageBox::Ok);
        return;
    }
    exportSqlFormatData();
}

bool DialogExportProfileData::isExportingAll() const
{
    return ui->checkBoxExportAllProfileData->isChecked();
}

QString DialogExportProfileData::exportFileName() const
{
    QString profilePart = QStringLiteral("All Profiles");
    // With export-all ticked the name begins with "All Profiles" but still carries the two dates
    // of the edits.
    if (!isExportingAll()) {
        // The "." of "www." stands for any character, as it always has: the
        // name is only a file name.
        static const QRegularExpression prefixes(QStringLiteral("(?:http://|www.|http://www.)?"),
                                                 QRegularExpression::CaseInsensitiveOption);
        profilePart = replaceBackslashWith_(ui->comboBoxProfile->currentText().remove(prefixes));
    }
    const QString datePart =
        QStringLiteral("[%1]-[%2]")
            .arg(ui->dateEditStartDate->date().toString(kDayFormat), ui->dateEditEndDate->date().toString(kDayFormat));
    // The result looks like "site.test[yyyy-MM-dd]-[yyyy-MM-dd].pd", start date first.
    return profilePart + datePart + QStringLiteral(".pd");
}

void DialogExportProfileData::exportSqlFormatData()
{
    // Replacing the watch drops the one from an earlier attempt, so only damage met since this OK
    // counts.
    m_damage = std::make_unique<DamageWatch>();
    ProfileDataExport::Request request;
    request.dataFile = SqlDb::instance()->dataFilePath();
    request.file = ui->lineEditExportTo->text() + QLatin1Char('/') + exportFileName();
    // In export-all mode from and to stay empty, which, as the fallback below relies on, means the
    // whole data of each profile.
    if (isExportingAll()) {
        for (int row = 0; row < ui->comboBoxProfile->count(); ++row)
            request.profiles.append(ui->comboBoxProfile->itemText(row));
    } else {
        const QString url = ui->comboBoxProfile->currentText();
        request.profiles.append(url);
        // Check times are texts "yyyy-MM-dd hh:mm:ss": the bare day after
        // the end date sorts before every time of that day. A count that
        // failed is no "no data": the export of the range then tells what
        // it meets.
        request.from = ui->dateEditStartDate->date().toString(kDayFormat);
        request.to = ui->dateEditEndDate->date().addDays(1).toString(kDayFormat);
        // The range is counted for the single chosen profile; a zero count clears both bounds so
        // the request exports all of that profile's data.
        if (rowsInRange(url, request.from, request.to) == 0) {
            ModalSeam::information(
                this, tr("Can Not Find Data"),
                tr("Sorry, can not find data from %1 to %2, Quorvane will export all the data instead")
                    .arg(request.from, request.to),
                QMessageBox::Ok);
            request.from.clear();
            request.to.clear();
        }
    }
    // m_job is a QPointer, so it turns null once deleteLater() has removed the job. The finished
    // connection is made before start() so the signal cannot be missed.
    m_job = new ProfileDataExportJob(this, request);
    connect(m_job, &ProgressJob::finished, this, &DialogExportProfileData::exportFinished);
    m_job->start();
}

void DialogExportProfileData::exportFinished()
{
    // Outcome, error and file failure are copied out before deleteLater(), so nothing afterwards
    // depends on the job still existing.
    const ProfileDataExport::Outcome outcome = m_job->outcome();
    const QString error = m_job->error();
    const FileWriteFailure fileFailure = m_job->fileFailure();
    m_job->deleteLater();
    const QString folder = ui->lineEditExportTo->text();
    // An invalid file name is not reported here; it falls through to the outcome switch, where it
    // can show up as CannotCreate.
    if (fileFailure.isFailure() && fileFailure.cause() != FileWriteFailure::Cause::InvalidName) {
        // The folder or the disk: said as such, the folder named.
        ModalSeam::critical(this, fileFailure.title(), fileFailure.text(), QMessageBox::Ok);
        return;
    }
    switch (outcome) {
    case ProfileDataExport::Outcome::Written: {
        const QMessageBox::StandardButton answer = ModalSeam::information(
            this, tr("Exporting Completed"),
            tr("<p>Profile has exported to folder: <b>%1</b><br>File name is <b>%2</b><br><br>Click <b>Open</b> to "
               "open this folder.</p>")
                .arg(folder.toHtmlEscaped(), exportFileName().toHtmlEscaped()),
            QMessageBox::Open | QMessageBox::Cancel, QMessageBox::Open);
        // Open opens the folder; whichever button is chosen, the dialog then closes Accepted.
        if (answer == QMessageBox::Open)
            DesktopOpener::openFolder(folder);
        accept();
        return;
    }
    // The dialog stays open so another folder can be chosen.
    case ProfileDataExport::Outcome::CannotCreate:
        ModalSeam::critical(this, tr("Create File Error"),
                            tr("Cannot create file, please make sure the export dir is valid."), QMessageBox::Ok);
        return;
    case ProfileDataExport::Outcome::Failed:
        // A write that failed halfway (a full disk) or a data file that could
        // not be read: no file is left.
        ModalSeam::critical(this, tr("Export Failed"),
                            tr("Quorvane could not write the profile data file:<br>%1").arg(error.toHtmlEscaped()),
                            QMessageBox::Ok);
        return;
    case ProfileDataExport::Outcome::DataFileDamaged:
        // No file is left. The session's box tells of damage this export was
        // the first to meet; damage known before is told here.
        if (!m_damage->toldBySession())
            DamageBox::tell(this, ModalSeam::Kind::Critical, tr("Export Failed"),
                            tr("The profile data could not be exported."));
        return;
    // Cancelled is silent because the user asked for it; in both cases the dialog stays open.
    case ProfileDataExport::Outcome::Running:
    case ProfileDataExport::Outcome::Cancelled:
        return;
    }
}
