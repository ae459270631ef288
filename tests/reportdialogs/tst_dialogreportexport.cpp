// The report export dialog: the period presets, what Generate writes for each
// format and command, and the refusals and failures that keep it open with
// every choice as the user left it.

#include "ReportDialogFixture.h"

#include "dialogs/reports/DialogReportExport.h"

#include "tests/support/PaintedTexts.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringDecoder>
#include <QTextDocument>
#include <QToolTip>

namespace {

// Both date edits are looked up by object name on every call instead of being kept, so each helper
// reads from whichever dialog it is given.
QDateEdit* startEdit(QWidget* dialog)
{
    return child<QDateEdit>(dialog, "dateEditStartDate");
}

QDateEdit* endEdit(QWidget* dialog)
{
    return child<QDateEdit>(dialog, "dateEditEndDate");
}

// The dialog as a report command leaves it before exec().
struct Command
{
    QString format; // empty: HTML as built
    // Set as the window title; as the data rows show, a title naming Basic HTML is what makes an
    // HTML report basic.
    QString title;
    // When set, prepare switches the dialog to its basic CSV form after the profile has been
    // given.
    bool basicCsv = false;
};

// Puts the dialog where a report command leaves it: the fixture's export folder, the format only
// when one is named (an empty one keeps what the dialog was built with), the title, the fixture's
// shop profile, and last the basic CSV form when asked for.
void prepare(DialogReportExport& dialog, ReportDialogFixture& f, const Command& command)
{
    dialog.setExportDir(f.exportDir());
    if (!command.format.isEmpty())
        dialog.setFormatSelection(command.format);
    dialog.setWindowTitle(command.title);
    dialog.setProfile(f.profile(ReportDialogFixture::shop));
    if (command.basicCsv) {
        dialog.setIsBasicCSV(true);
        dialog.setupBasicCsvUi();
    }
}

} // namespace

// Each slot that has a _data twin runs once for every row the twin adds, and reads the row's
// values back through QFETCH.
class TestDialogReportExport : public QObject
{
    Q_OBJECT

private slots:
    void presetsSetTheStartDate_data();
    void presetsSetTheStartDate();
    void generateWritesTheReport_data();
    void generateWritesTheReport();
    void refusalsKeepTheDialogOpen_data();
    void refusalsKeepTheDialogOpen();
    void chooseFolder();
    void commandForms();
    void rankSectionTextsOnANarrowScreen();
    void screenshot();
};

// Each row names the preset, the end date set after it and the start expected. Day: start equals
// end. Week: 2010-06-12 gives 2010-06-06, six days back, so seven days in all. Month: one month
// back from 2010-03-31 is February 31, clamped to 2010-02-28. Quarter: three months back from
// 2010-05-31, clamped the same way. Year: 2012-02-29 gives 2011-02-28, because 2011 has no leap
// day. Custom: the start the user typed stays.
void TestDialogReportExport::presetsSetTheStartDate_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QDate>("start");

    QTest::newRow("day") << "radioButtonDaily" << QDate(2010, 6, 12) << QDate(2010, 6, 12);
    QTest::newRow("week") << "radioButtonWeekly" << QDate(2010, 6, 12) << QDate(2010, 6, 6);
    QTest::newRow("month clamps to February") << "radioButtonMonthly" << QDate(2010, 3, 31) << QDate(2010, 2, 28);
    QTest::newRow("quarter clamps") << "radioButtonQuarterly" << QDate(2010, 5, 31) << QDate(2010, 2, 28);
    QTest::newRow("year from a leap day") << "radioButtonYearly" << QDate(2012, 2, 29) << QDate(2011, 2, 28);
    QTest::newRow("custom keeps the start") << "radioButtonCustomize" << QDate(2010, 6, 12) << QDate(2010, 1, 2);
}

void TestDialogReportExport::presetsSetTheStartDate()
{
    QFETCH(QString, button);
    QFETCH(QDate, end);
    QFETCH(QDate, start);
    // The fixture is made before the dialog and outlives it; the first checks expect the dialog to
    // open on 2010-06-12.
    ReportDialogFixture f;
    DialogReportExport dialog(nullptr);
    // Built with Day: both dates today, the start locked.
    QCOMPARE(startEdit(&dialog)->date(), QDate(2010, 6, 12));
    QCOMPARE(endEdit(&dialog)->date(), QDate(2010, 6, 12));
    QVERIFY(!startEdit(&dialog)->isEnabled());

    // The start can only be typed under Custom, because other presets leave its edit disabled. So
    // Custom is chosen first and the row's start is set; clicking the already checked button again
    // below changes nothing.
    const bool custom = button == QLatin1String("radioButtonCustomize");
    if (custom) {
        dialog.findChild<QRadioButton*>(QStringLiteral("radioButtonCustomize"))->click();
        startEdit(&dialog)->setDate(start);
    }
    // The button, then the end date: the start follows either change.
    dialog.findChild<QRadioButton*>(button)->click();
    // The end is set after the button, so the check shows the start is recomputed from a new end
    // and not only on the click.
    endEdit(&dialog)->setDate(end);
    QCOMPARE(startEdit(&dialog)->date(), start);
    // Only Custom leaves the start edit enabled.
    QCOMPARE(startEdit(&dialog)->isEnabled(), custom);
    // The dialog's own getters agree with what the two edits show.
    QCOMPARE(dialog.startDate(), start);
    QCOMPARE(dialog.endDate(), end);
}

// The file name is the profile's URL, or All profiles, followed by the date in brackets for a
// single day or by start To end for a range. A basic HTML report puts (Basic) in front; a basic
// CSV keeps the plain name. The weekly and monthly rows start on 2010-06-06 and 2010-05-12 for the
// end 2010-06-12.
void TestDialogReportExport::generateWritesTheReport_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("basicCsv");
    QTest::addColumn<bool>("allProfiles");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("contains"); // in the file's text

    const QString plain = QStringLiteral("widgets-shop.com - Generate Report");
    QTest::newRow("HTML") << "" << plain << false << false << "radioButtonDaily"
                          << "widgets-shop.com(2010-06-12).html"
                          << "Zebra widgets";
    // The format is left empty here, so the title alone makes this report basic.
    QTest::newRow("basic HTML by its title")
        << ""
        << "widgets-shop.com - Generate Basic HTML Report" << false << false << "radioButtonDaily"
        << "(Basic)widgets-shop.com(2010-06-12).html"
        << "Zebra widgets";
    QTest::newRow("HTML of a week") << "" << plain << false << false << "radioButtonWeekly"
                                    << "widgets-shop.com(2010-06-06 To 2010-06-12).html"
                                    << "blue widgets";
    QTest::newRow("PDF") << "PDF" << plain << false << false << "radioButtonDaily"
                         << "widgets-shop.com(2010-06-12).pdf"
                         << "widgets-shop.com Report";
    QTest::newRow("CSV") << "CSV" << plain << false << false << "radioButtonDaily"
                         << "widgets-shop.com(2010-06-12).csv"
                         << "red widgets";
    // With Export all ticked, the file holds other profiles too, so the test looks for a second
    // profile's URL.
    QTest::newRow("CSV of all profiles") << "CSV" << plain << false << true << "radioButtonMonthly"
                                         << "All profiles(2010-05-12 To 2010-06-12).csv"
                                         << "bluewidget.net";
    QTest::newRow("basic CSV") << "CSV"
                               << "widgets-shop.com - Generate Basic CSV Report" << true << false << "radioButtonDaily"
                               << "widgets-shop.com(2010-06-12).csv"
                               << "blue widgets";
    QTest::newRow("basic CSV of all profiles")
        << "CSV"
        << "widgets-shop.com - Generate Basic CSV Report" << true << true << "radioButtonDaily"
        << "All profiles(2010-06-12).csv"
        << "widgets,Google,USA_English,12";
}

void TestDialogReportExport::generateWritesTheReport()
{
    QFETCH(QString, format);
    QFETCH(QString, title);
    QFETCH(bool, basicCsv);
    QFETCH(bool, allProfiles);
    QFETCH(QString, range);
    QFETCH(QString, file);
    QFETCH(QString, contains);
    // When poppler's tools are not all on the path, PDF rows are skipped with the missing tools'
    // names as the reason, because the text is read back with pdftotext.
    if (format == QLatin1String("PDF") && !PdfProbe::missingTools().isEmpty())
        QSKIP(qPrintable(PdfProbe::missingTools()));
    ReportDialogFixture f;
    DialogReportExport dialog(nullptr);
    prepare(dialog, f, {format, title, basicCsv});
    dialog.findChild<QRadioButton*>(range)->click();
    // Set in every row, false included, so the box's state comes from the row and not from
    // whatever the dialog started with.
    child<QCheckBox>(&dialog, "checkBoxExportAllToCsv")->setChecked(allProfiles);
    dialog.show();

    // Export is pressed as a user would press it; the test then waits until the dialog reports the
    // end before checking anything.
    ReportDialogFixture::click(&dialog, "pushButtonExport");
    QVERIFY(ReportDialogFixture::waitForReportEnd(&dialog));
    // A written report accepts the dialog, and no modal box went through ModalSeam on the way.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(ModalSeam::calls().isEmpty());
    const QString path = QDir(f.exportDir()).filePath(file);
    QCOMPARE(dialog.currentReportFileName(), path);
    QCOMPARE(dialog.isExportAllProfilesToCsv(), allProfiles);
    // By extension, exactly one report file lies in the folder, and it is the expected one; other
    // files there are not counted.
    QCOMPARE(ReportFixture::entries(f.exportDir()).filter(QRegularExpression(QStringLiteral("\\.(html|pdf|csv)$"))),
             QStringList{file});
    QString text;
    // Each format is read the way it is written: the PDF's first page through pdftotext, the CSV
    // as UTF-16 and the HTML as UTF-8.
    if (file.endsWith(QLatin1String(".pdf")))
        text = PdfProbe(path).text(1);
    else if (file.endsWith(QLatin1String(".csv")))
        text = QStringDecoder(QStringConverter::Utf16)(ReportFixture::readBytes(path));
    else
        text = QString::fromUtf8(ReportFixture::readBytes(path));
    // On failure the first 400 characters are printed, enough to see what was written instead.
    QVERIFY2(text.contains(contains), qPrintable(text.left(400)));
}

// Each row is a case where Export is refused or the write fails. An empty folder keeps the
// fixture's export folder, a folder of blanks counts as none, and unwritable is replaced by the
// fixture's folder below a file. The no-data row ends the day on 2010-06-11, the date the message
// names.
void TestDialogReportExport::refusalsKeepTheDialogOpen_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("folder"); // "unwritable": a folder below a file
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("boxText"); // its start

    const QString noData = QStringLiteral("Sorry, can not find any keywords data on date: Fri Jun 11 2010, please "
                                          "update the profile first or choose a valid date.");
    QTest::newRow("blank folder") << "HTML"
                                  << "radioButtonDaily" << QDate(2010, 6, 12) << "   "
                                  << "Select Report Export Folder"
                                  << "Please select a folder to save report first!";
    QTest::newRow("day without data") << "CSV"
                                      << "radioButtonDaily" << QDate(2010, 6, 11) << ""
                                      << "No Data" << noData;
    QTest::newRow("HTML not written") << "HTML"
                                      << "radioButtonWeekly" << QDate(2010, 6, 12) << "unwritable"
                                      << "Folder Missing"
                                      << "The folder <b>";
    QTest::newRow("CSV not written") << "CSV"
                                     << "radioButtonDaily" << QDate(2010, 6, 12) << "unwritable"
                                     << "Folder Missing"
                                     << "The folder <b>";
    QTest::newRow("PDF not written") << "PDF"
                                     << "radioButtonCustomize" << QDate(2010, 6, 12) << "unwritable"
                                     << "Folder Missing"
                                     << "The folder <b>";
}

void TestDialogReportExport::refusalsKeepTheDialogOpen()
{
    QFETCH(QString, format);
    QFETCH(QString, range);
    QFETCH(QDate, end);
    QFETCH(QString, folder);
    QFETCH(QString, boxTitle);
    QFETCH(QString, boxText);
    ReportDialogFixture f;
    DialogReportExport dialog(nullptr);
    prepare(dialog, f, {format, QStringLiteral("widgets-shop.com - Generate Report"), false});
    // Only rows that name a folder replace the one prepare set.
    if (!folder.isEmpty())
        dialog.setExportDir(folder == QLatin1String("unwritable") ? f.unwritableFolder() : folder);
    dialog.findChild<QRadioButton*>(range)->click();
    endEdit(&dialog)->setDate(end);
    // Ranks and boxes get values of the user's own before Export, so what the dialog shows after
    // the refusal has something to be compared with.
    child<QSpinBox>(&dialog, "spinBoxTopRank")->setValue(60);
    child<QSpinBox>(&dialog, "spinBoxBottomRank")->setValue(20);
    child<QCheckBox>(&dialog, "checkBoxInsertTop30")->setChecked(true);
    child<QCheckBox>(&dialog, "checkBoxInsertAverageRank")->setChecked(false);
    dialog.show();
    expectRefusedTwice(dialog, "pushButtonExport", boxTitle, boxText);
    // Nothing is written to the export folder, not even part of a report.
    QCOMPARE(ReportFixture::entries(f.exportDir()), QStringList());
}

void TestDialogReportExport::chooseFolder()
{
    ReportDialogFixture f;
    DialogReportExport dialog(nullptr);
    // The folder shown is set to a path other than the fixture's, so the chooser's starting folder
    // can be told apart from it below.
    dialog.setExportDir(QStringLiteral("/somewhere/else"));
    // The chooser's answer is queued before the click that opens it.
    ModalSeam::queueAnswer(QStringLiteral("/chosen/folder"));
    ReportDialogFixture::click(&dialog, "toolButtonChooseSaveDir");
    // The chooser starts at the option's folder, not at the text shown.
    QCOMPARE(ModalSeam::lastCall().kind, ModalSeam::Kind::ExistingDirectory);
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Save Report To Folder"));
    QCOMPARE(ModalSeam::lastCall().directory, f.exportDir());
    // The chosen folder replaces the one shown.
    QCOMPARE(dialog.saveDir(), QStringLiteral("/chosen/folder"));

    // A cancelled chooser leaves the folder chosen before unchanged.
    ModalSeam::queueAnswer(QMessageBox::Cancel);
    ReportDialogFixture::click(&dialog, "toolButtonChooseSaveDir");
    QCOMPARE(dialog.saveDir(), QStringLiteral("/chosen/folder"));
}

void TestDialogReportExport::commandForms()
{
    ReportDialogFixture f;
    {
        DialogReportExport dialog(nullptr);
        // The format name is matched exactly as written: lower-case pdf is not taken and the
        // report stays HTML, while PDF switches it.
        dialog.setFormatSelection(QStringLiteral("pdf"));
        QCOMPARE(dialog.reportFormat(), QStringLiteral("html"));
        dialog.setFormatSelection(QStringLiteral("PDF"));
        QCOMPARE(dialog.reportFormat(), QStringLiteral("pdf"));
        // PDF has no rank sections; the average chart is its own.
        QVERIFY(!child<QGroupBox>(&dialog, "groupBoxRankSection")->isEnabled());
        QVERIFY(child<QGroupBox>(&dialog, "groupBoxOther")->isEnabled());
        // Going back to HTML disables the other group again, so the groups follow every change of
        // format.
        dialog.setFormatSelection(QStringLiteral("HTML"));
        QVERIFY(!child<QGroupBox>(&dialog, "groupBoxOther")->isEnabled());

        // A language change gives the form's own title back.
        dialog.setWindowTitle(QStringLiteral("widgets-shop.com - Generate Basic HTML Report"));
        // The event is sent straight to the dialog, so the title is reset at once, without a real
        // translator switch.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&dialog, &change);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Generate Report"));
    }
    // The basic CSV form shows four choices only: the CSV format, the day preset and the two
    // export boxes.
    DialogReportExport basic(nullptr);
    prepare(basic, f, {QStringLiteral("CSV"), QStringLiteral("Basic CSV"), true});
    QStringList shown;
    for (QWidget* widget : basic.findChildren<QWidget*>()) {
        // isVisibleTo judges a widget relative to the dialog, which is never shown here, so
        // widgets the form hides still differ from those it shows.
        if ((qobject_cast<QRadioButton*>(widget) || qobject_cast<QCheckBox*>(widget)) && widget->isVisibleTo(&basic))
            shown << widget->objectName();
    }
    // Sorted so the comparison does not depend on the order findChildren returns.
    shown.sort();
    QCOMPARE(shown, QStringList({"checkBoxExportAllToCsv", "checkBoxExportExtraInfoToCSV", "radioButtonCsv",
                                 "radioButtonDaily"}));
    QCOMPARE(basic.reportFormat(), QStringLiteral("csv"));
}

// The rank sections' boxes show their whole texts in the dialog as it
// opens; in a dialog as narrow as it can be (a small screen, large fonts)
// each shows its text cut, and whole in its tool tip.
void TestDialogReportExport::rankSectionTextsOnANarrowScreen()
{
    ReportDialogFixture f;
    DialogReportExport dialog(nullptr);
    prepare(dialog, f, {QString(), QStringLiteral("widgets-shop.com - Generate Report"), false});
    dialog.show();
    // Waiting until the window is exposed lets the boxes paint before their painted texts are
    // read.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QStringList boxes = {"checkBoxInsertTop10", "checkBoxInsertTop30", "checkBoxInsertTop50"};
    for (const QString& name : boxes) {
        auto* box = child<QCheckBox>(&dialog, qPrintable(name));
        QVERIFY2(PaintedTexts::of(box).contains(box->text()), qPrintable(PaintedTexts::of(box).join('|')));
    }
    // Only the width shrinks, to the smallest the layout allows; the height stays as it was.
    dialog.resize(dialog.minimumSizeHint().width(), dialog.height());
    // Posted events are delivered so the resize has taken effect before the boxes are looked at
    // again.
    QCoreApplication::sendPostedEvents();
    for (const QString& name : boxes) {
        auto* box = child<QCheckBox>(&dialog, qPrintable(name));
        const QStringList painted = PaintedTexts::of(box);
        // Each box paints one text that ends in an ellipsis, and the part before the ellipsis is
        // the start of the box's full text.
        QVERIFY2(painted.size() == 1 && painted.first().endsWith(QChar(0x2026)) &&
                     box->text().startsWith(painted.first().chopped(1)),
                 qPrintable(painted.join('|')));
        // Any tip still up from the previous box is hidden first, so isVisible below answers for
        // this box alone.
        QToolTip::hideText();
        // A tool-tip help event at the box's centre, given in both the box's own and screen
        // coordinates, as hovering there would produce.
        QHelpEvent help(QEvent::ToolTip, box->rect().center(), box->mapToGlobal(box->rect().center()));
        QCoreApplication::sendEvent(box, &help);
        QVERIFY(QToolTip::isVisible());
        QTextDocument tip;
        // The tip may be rich text, so it is read through a text document and compared as plain
        // text.
        tip.setHtml(QToolTip::text());
        QCOMPARE(tip.toPlainText(), box->text());
    }
}

void TestDialogReportExport::screenshot()
{
    // Pictures are made only on request, into the folder the variable names.
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("set QUORVANE_SCREENSHOT_DIR to save pictures of the dialog");
    ReportDialogFixture f;
    DialogReportExport dialog(nullptr);
    prepare(dialog, f, {QString(), QStringLiteral("widgets-shop.com - Generate Report"), false});
    dialog.show();
    // A short wait lets the shown dialog lay out and paint before it is grabbed.
    QTest::qWait(50);
    QVERIFY(dialog.grab().save(folder + QStringLiteral("/reportexport.png")));
    // The basic CSV form is grabbed as well, with its smaller set of choices.
    DialogReportExport basic(nullptr);
    prepare(basic, f, {QStringLiteral("CSV"), QStringLiteral("widgets-shop.com - Generate Basic CSV Report"), true});
    basic.show();
    QTest::qWait(50);
    QVERIFY(basic.grab().save(folder + QStringLiteral("/reportexport_basiccsv.png")));
}

QTEST_MAIN(TestDialogReportExport)
#include "tst_dialogreportexport.moc"
