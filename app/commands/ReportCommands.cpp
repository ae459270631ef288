/*
 * Turns the report commands for the selected profile into a report file, then tells the user where
 * the file went. exportReport takes the entry for the given Kind from a static table and presets
 * the export dialog from it. exportPdfTemplate runs the graphic PDF dialog. Both pass the file
 * name and folder from their dialog to announceReport, which checks that the file exists before
 * offering to open its folder. quickPrint skips the dialogs: it builds a Report directly in the
 * automatic export folder and renders the current view through the QuickPrintViews callbacks. All
 * of them look up the profile in the session at the row the selection reports.
 */
#include "app/commands/ReportCommands.h"

#include "app/MainWindowText.h"
#include "app/commands/ProfileSelection.h"
#include "core/ProgramClock.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/reports/DialogGraphicPdf.h"
#include "dialogs/reports/DialogReportExport.h"
#include "dialogs/reports/ReportBranding.h"
#include "dialogs/reports/ReportFolderChooser.h"
#include "gui/ModalSeam.h"
#include "platform/DesktopOpener.h"
#include "reports/Report.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>

#include <utility>

// One report command: its dialog's title and preset, and the box that tells
// where the report went.
struct ReportCommands::Command
{
    // The key exportReport searches by; each of the five Kind values has exactly one table entry,
    // so the search always finds one.
    Kind kind;
    const char* title;  // %1: the profile as the tree shows it
    const char* format; // the dialog's format preset; nullptr keeps HTML
    // When true, the dialog is switched into its basic CSV mode before it is shown.
    bool basicCsv;
    const char* finishedTitle;
    const char* finishedText; // %1: the file's name, %2: the folder
};

namespace {

// Shared by HTML, PDF, the PDF templates and quick print; only the CSV kinds carry their own text.
const char* const kSavedText =
    QT_TRANSLATE_NOOP("MainWindow", "Report <b>%1</b> was saved in folder <b>%2</b>!<br><p>Click <b>open</b> to "
                                    "view the folder!</p>");
const char* const kFinishedTitle = QT_TRANSLATE_NOOP("MainWindow", "Report Generate Finished!");
const char* const kGenerateTitle = QT_TRANSLATE_NOOP("MainWindow", "%1 - Generate Report");

} // namespace

ReportCommands::ReportCommands(ProfileSession* session, ProfileSelection* selection, ProgramOptions* options,
                               QuickPrintViews views, QWidget* parent)
    : QObject(parent), m_session(session), m_selection(selection), m_options(options), m_views(std::move(views)),
      m_parent(parent)
{
}

// The table lookup runs before the guards, so a call with no usable profile still costs only the
// search.
void ReportCommands::exportReport(Kind kind)
{
    static const Command commands[] = {
        {Kind::BasicHtml, QT_TRANSLATE_NOOP("MainWindow", "%1 - Generate Basic HTML Report"), nullptr, false,
         kFinishedTitle, kSavedText},
        {Kind::Html, kGenerateTitle, nullptr, false, kFinishedTitle, kSavedText},
        {Kind::Pdf, kGenerateTitle, "PDF", false, kFinishedTitle, kSavedText},
        {Kind::Csv, kGenerateTitle, "CSV", false, kFinishedTitle,
         QT_TRANSLATE_NOOP(
             "MainWindow",
             "Report <b>%1</b> saved in folder <b>%2</b>!<br><p>Click <b>open</b> to view the folder!</p>")},
        {Kind::BasicCsv, QT_TRANSLATE_NOOP("MainWindow", "%1 - Generate Basic CSV Report"), "CSV", true,
         QT_TRANSLATE_NOOP("MainWindow", "Basic CSV Report Generate Finished!"),
         QT_TRANSLATE_NOOP("MainWindow",
                           "Basic CSV Report <b>%1</b> saved in folder <b>%2</b>!<br><p>Click <b>open</b> to view the "
                           "folder!</p>")},
    };
    const Command& command = *std::find_if(std::begin(commands), std::end(commands),
                                           [kind](const Command& candidate) { return candidate.kind == kind; });
    // The session must hold at least one profile and the tree must have a current item; otherwise
    // no dialog opens.
    if (m_session->profiles().isEmpty() || !m_selection->hasCurrentItem())
        return;
    KeywordProject* profile = m_session->profileAt(m_selection->currentProfileRow());
    if (!profile)
        return;

    DialogReportExport dialog(m_parent);
    dialog.setExportDir(ReportFolderChooser::startFolder());
    if (command.format)
        dialog.setFormatSelection(QString::fromLatin1(command.format));
    // The title's %1 is the profile URL, e.g. "%1 - Generate Report" becomes "<url> - Generate
    // Report".
    dialog.setWindowTitle(MainWindowText::tr(command.title).arg(profile->url()));
    dialog.setProfile(profile);
    if (command.basicCsv) {
        dialog.setIsBasicCSV(true);
        dialog.setupBasicCsvUi();
    }
    // A cancelled dialog ends the command silently; only an accepted one reaches the announcement.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The finished title and text are translated here, because the table holds only untranslated
    // source strings.
    announceReport(dialog.currentReportFileName(), dialog.saveDir(), MainWindowText::tr(command.finishedTitle),
                   MainWindowText::tr(command.finishedText));
}

void ReportCommands::alertMissingFile(QWidget* parent, const QString& path)
{
    // The path goes into rich text: escape it so that "<" or "&" in a folder name show as typed.
    ModalSeam::warning(
        parent, MainWindowText::tr("Write File Error"),
        MainWindowText::tr("Quorvane can not write report file to %1!<br><br>Please change the report export folder "
                           "to a different disk like <b>D:</b> , do not use the system disk C:")
            .arg(path.toHtmlEscaped()),
        QMessageBox::Ok);
}

// The text must contain %1 and %2: %1 receives only the file's name (not the whole path) and %2
// the folder, both HTML-escaped.
void ReportCommands::announceReport(const QString& path, const QString& folder, const QString& title,
                                    const QString& text)
{
    // A path that does not exist, including an empty one, shows the write error and no success
    // box.
    if (!QFileInfo::exists(path)) {
        alertMissingFile(m_parent, path);
        return;
    }
    // Names and folders go into rich text: escaped, they show as typed.
    const QMessageBox::StandardButton answer = ModalSeam::information(
        m_parent, title, text.arg(QFileInfo(path).fileName().toHtmlEscaped(), folder.toHtmlEscaped()),
        QMessageBox::Open | QMessageBox::Ok, QMessageBox::Open);
    // The report went into the folder without its surrounding blanks.
    if (answer == QMessageBox::Open)
        DesktopOpener::openFolder(folder.trimmed());
}

void ReportCommands::exportPdfTemplate(const QString& exportTemplate)
{
    // The current profile is optional here; without one, the dialog keeps its own default profile
    // text.
    DialogGraphicPdf dialog(m_session, m_parent);
    // The profile first: the template names it in the title.
    if (const KeywordProject* profile = m_session->profileAt(m_selection->currentProfileRow()))
        dialog.setCurrentProfile(profile->url());
    dialog.setExportTemplate(exportTemplate);
    // A dialog can be accepted yet leave no file name; that case ends silently rather than
    // reporting a missing file.
    if (dialog.exec() != QDialog::Accepted || dialog.currentReportFileName().isEmpty())
        return;
    announceReport(dialog.currentReportFileName(), dialog.saveDir(), MainWindowText::tr(kFinishedTitle),
                   MainWindowText::tr(kSavedText));
}

// --- Quick print ---

void ReportCommands::quickPrint()
{
    KeywordProject* profile = m_session->profileAt(m_selection->currentProfileRow());
    // Both a current tree item and a profile at the selected row are required.
    if (m_selection->currentKind() == ProfileSelection::ItemKind::None || !profile)
        return;
    // The confirmation question is asked only when the view being printed lacks results for today;
    // "No" aborts.
    if (!printedViewIsOfToday() && !confirmQuickPrintOfOlderResults())
        return;

    Report report(m_parent);
    ReportBranding::apply(report, m_options->getIsInsertCompanyLogo());
    report.setProfile(profile);
    // Rank depth and rank range cover ranks 0 to 100, and the date range is today alone.
    // printCurrentItem later widens the dates for a keyword.
    report.setRankDepth(100);
    const QDate today = ProgramClock::today();
    report.setReportDateRange(today, today);
    report.setReportRankRange(0, 100);
    report.setReportFormat(QStringLiteral("pdf"));

    const QString folder = m_options->getAutoExportLocation();
    // With no automatic export folder set in the options, the user is told to set one and nothing
    // is written.
    if (folder.isEmpty()) {
        ModalSeam::information(
            m_parent, MainWindowText::tr("Set Default Export Folder"),
            MainWindowText::tr("Please set the automatically export folder(Options->Automatic) first"),
            QMessageBox::Ok);
        return;
    }
    report.setIsQuickPrint(true);
    report.setReportExportDir(folder);

    // A false result means either the picture could not be saved (a warning was already shown) or
    // the Report itself failed.
    if (!printCurrentItem(report, profile))
        return; // the report generator has told why
    const QString path = report.reportFileName();
    if (!QFileInfo::exists(path)) {
        alertMissingFile(m_parent, path);
        return;
    }
    // Unlike announceReport, %1 here receives the full path, not just the file name.
    const QMessageBox::StandardButton answer =
        ModalSeam::information(m_parent, MainWindowText::tr("Report Generated!"),
                               MainWindowText::tr(kSavedText).arg(path.toHtmlEscaped(), folder.toHtmlEscaped()),
                               QMessageBox::Open | QMessageBox::Ok, QMessageBox::Open);
    if (answer == QMessageBox::Open)
        DesktopOpener::openFolder(folder);
}

// A Keyword item checks the keyword view; every other kind (group, profile) checks the summary.
bool ReportCommands::printedViewIsOfToday() const
{
    if (m_selection->currentKind() == ProfileSelection::ItemKind::Keyword)
        return m_views.keywordIsOfToday();
    return m_views.summaryIsOfToday();
}

// The date in the question is today from ProgramClock, written as yyyy-MM-dd; No is the default
// button.
bool ReportCommands::confirmQuickPrintOfOlderResults()
{
    const QMessageBox::StandardButton answer = ModalSeam::warning(
        m_parent, MainWindowText::tr("Quick Print"),
        MainWindowText::tr(
            "Do you really want to generate Quick Print now?There are still some keywords need to be updated first, "
            "they do not have data on date: %1.\nIf you still want to geneate the report, click \"Yes\" to generate, "
            "or click \"No\" to cancel.")
            .arg(ProgramClock::today().toString(QStringLiteral("yyyy-MM-dd"))),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

// The picture is saved to the temporary folder, where the report reads it. A failure warns and
// stops the print.
bool ReportCommands::savePicture(const QImage& picture, QuickPrintPicture::Kind kind)
{
    if (QuickPrintPicture::save(picture, kind))
        return true;
    ModalSeam::warning(m_parent, MainWindowText::tr("Quick Print"),
                       MainWindowText::tr("The picture of the quick print could not be saved in the temporary folder."),
                       QMessageBox::Ok);
    return false;
}

// The picture must be saved before the matching doQuickPrint call runs.
bool ReportCommands::printCurrentItem(Report& report, KeywordProject* profile)
{
    const ProfileSelection::ItemKind kind = m_selection->currentKind();
    const QString name = m_selection->currentName();
    if (kind == ProfileSelection::ItemKind::Keyword) {
        if (!savePicture(m_views.keywordPicture(), QuickPrintPicture::Kind::Keyword))
            return false;
        report.setQuickKeywordName(name);
        report.setQuickChart(m_views.chart(), m_views.chartPlace());
        // A keyword report covers the chart's range, from chartStart to today. This replaces the
        // single day set by quickPrint.
        report.setReportDateRange(m_views.chartStart(), ProgramClock::today());
        return report.doQuickPrintForKeyword(name);
    }

    const QImage picture = m_views.summaryPicture(profile);
    // Group and profile share the summary picture; they differ in the picture kind and in which
    // keywords are exported.
    const bool group = kind == ProfileSelection::ItemKind::Group;
    if (!savePicture(picture, group ? QuickPrintPicture::Kind::Group : QuickPrintPicture::Kind::Profile))
        return false;
    // Only group and profile prints set this flag; the keyword branch leaves it as it is.
    report.setIsHideColorBlockForBasic(false);
    if (group) {
        report.setQuickGroupName(name);
        // A group exports only its own keywords, looked up by the profile URL and the group name;
        // a profile exports all of its keywords.
        report.setExportKeywords(m_session->keywordsInGroup(profile->url(), name));
        // The picture's size goes to the report, so the page is laid out for the summary as drawn.
        return report.doQuickPrintForGroup(picture.size());
    }
    report.setExportKeywords(profile->keywordList());
    return report.doQuickPrintForProfile(picture.size());
}
