// The PDF report dialog: its profile and keyword lists, the two templates,
// the options it keeps, the reports OK writes, and the refusals and failures
// that keep it open with every choice as the user left it.

#include "ReportDialogFixture.h"

#include "dialogs/reports/DialogGraphicPdf.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// Returns the keyword rows in display order, each text suffixed "+" when ticked and "-" when not.
// One comparison then checks both the order and the tick states.
QStringList listed(QWidget* dialog)
{
    QStringList items;
    auto* list = child<QListWidget>(dialog, "listWidgetKeywords");
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        items << item->text() + (item->checkState() == Qt::Checked ? QStringLiteral("+") : QStringLiteral("-"));
    }
    return items;
}

// Unticks exactly one row. The test fails if the text matches no row or more than one.
void untick(QWidget* dialog, const QString& keyword)
{
    const auto items = child<QListWidget>(dialog, "listWidgetKeywords")->findItems(keyword, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    items.first()->setCheckState(Qt::Unchecked);
}

// Triggers the first child action whose text matches exactly, mnemonic ampersand included. If none
// matches, the test fails with the text as the message.
void triggerMenuEntry(QWidget* dialog, const QString& text)
{
    for (QAction* action : dialog->findChildren<QAction*>()) {
        if (action->text() == text) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable(text));
}

} // namespace

class TestDialogGraphicPdf : public QObject
{
    Q_OBJECT

private slots:
    void profilesAndKeywords();
    void graphicTemplate();
    void basicTemplate();
    void keptOptions();
    void okWritesTheReport_data();
    void okWritesTheReport();
    void refusalsKeepTheDialogOpen_data();
    void refusalsKeepTheDialogOpen();
    void startsInTheFolderLastUsed();
    void screenshot();
};

void TestDialogGraphicPdf::profilesAndKeywords()
{
    ReportDialogFixture f;
    DialogGraphicPdf dialog(f.session(), nullptr);
    auto* profiles = child<QComboBox>(&dialog, "comboBoxProfile");
    // The fixture holds two profiles, and the dialog opens on the shop.
    QCOMPARE(profiles->count(), 2);
    QCOMPARE(profiles->currentText(), ReportDialogFixture::shop);
    // Plain UTF-16 order, every keyword ticked.
    QCOMPARE(listed(&dialog), QStringList({"Zebra widgets+", "blue widgets+", "red widgets+"}));

    untick(&dialog, QStringLiteral("blue widgets"));
    // selectedKeywords lists the ticked rows in list order.
    QCOMPARE(dialog.selectedKeywords(), QStringList({"Zebra widgets", "red widgets"}));
    // Inverting flips every row's tick, so inverting twice restores the earlier selection.
    triggerMenuEntry(&dialog, QStringLiteral("&Invert Selection"));
    QCOMPARE(dialog.selectedKeywords(), QStringList({"blue widgets"}));
    triggerMenuEntry(&dialog, QStringLiteral("&Invert Selection"));
    QCOMPARE(dialog.selectedKeywords(), QStringList({"Zebra widgets", "red widgets"}));
    triggerMenuEntry(&dialog, QStringLiteral("Select &All"));
    QCOMPARE(dialog.selectedKeywords().size(), 3);

    // Another profile: its keywords, all ticked again.
    untick(&dialog, QStringLiteral("red widgets"));
    dialog.setCurrentProfile(ReportDialogFixture::net);
    QCOMPARE(listed(&dialog), QStringList({"widgets+"}));
    dialog.setCurrentProfile(ReportDialogFixture::shop);
    QCOMPARE(listed(&dialog).size(), 3);
    // No "-" in the joined rows means each came back ticked, so the earlier untick of "red
    // widgets" did not survive the profile switch.
    QVERIFY(!listed(&dialog).join(QLatin1Char(' ')).contains(QLatin1Char('-')));

    // An unknown profile leaves no profile selected and an empty keyword list, rather than keeping
    // the previous profile's keywords.
    dialog.setCurrentProfile(QStringLiteral("unknown.example"));
    QCOMPARE(profiles->currentIndex(), -1);
    QVERIFY(listed(&dialog).isEmpty());
}

void TestDialogGraphicPdf::graphicTemplate()
{
    ReportDialogFixture f;
    DialogGraphicPdf dialog(f.session(), nullptr);
    dialog.setCurrentProfile(ReportDialogFixture::net);
    dialog.setExportTemplate(QStringLiteral("Graphic"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("bluewidget.net - Graphic"));
    // The Graphic template hides the daily range and starts on weekly. The weekly start is six
    // days before the end date, which gives seven days counting both ends.
    QVERIFY(!child<QRadioButton>(&dialog, "radioButtonDaily")->isVisibleTo(&dialog));
    QVERIFY(child<QRadioButton>(&dialog, "radioButtonWeekly")->isChecked());
    QCOMPARE(dialog.startDate(), QDate(2010, 6, 6));
    QVERIFY(child<QGroupBox>(&dialog, "groupBoxGraphicExtraOptions")->isVisibleTo(&dialog));
    QVERIFY(!child<QGroupBox>(&dialog, "groupBoxRankRange")->isVisibleTo(&dialog));

    child<QDateEdit>(&dialog, "dateEditEndDate")->setDate(QDate(2010, 3, 31));
    // Moving the end date moves the start with it, still six days back.
    QCOMPARE(dialog.startDate(), QDate(2010, 3, 25));
    child<QRadioButton>(&dialog, "radioButtonMonthly")->click();
    // Monthly goes one month back from the end date. When the earlier month lacks the end's day,
    // the start falls on that month's last day.
    QCOMPARE(dialog.startDate(), QDate(2010, 2, 28));
}

void TestDialogGraphicPdf::basicTemplate()
{
    ReportDialogFixture f;
    DialogGraphicPdf dialog(f.session(), nullptr);
    dialog.setExportTemplate(QStringLiteral("Basic"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("widgets-shop.com - Basic"));
    QStringList shownRanges;
    for (QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
        if (button->isVisibleTo(&dialog))
            shownRanges << button->objectName();
    }
    // Basic offers only the daily range. The start date is hidden, the end date is labelled
    // "Date:", and the start simply equals the end.
    QCOMPARE(shownRanges, QStringList{"radioButtonDaily"});
    QVERIFY(!child<QDateEdit>(&dialog, "dateEditStartDate")->isVisibleTo(&dialog));
    QCOMPARE(child<QLabel>(&dialog, "labelEndDate")->text(), QStringLiteral("Date:"));
    QVERIFY(child<QGroupBox>(&dialog, "groupBoxRankRange")->isVisibleTo(&dialog));
    QVERIFY(child<QGroupBox>(&dialog, "groupBoxCustomizeDifInBasicReport")->isVisibleTo(&dialog));
    QVERIFY(!child<QGroupBox>(&dialog, "groupBoxGraphicExtraOptions")->isVisibleTo(&dialog));
    child<QDateEdit>(&dialog, "dateEditEndDate")->setDate(QDate(2010, 6, 1));
    QCOMPARE(dialog.startDate(), QDate(2010, 6, 1));

    // The lowercase name does not select a template, and the title then shows the profile alone.
    dialog.setExportTemplate(QStringLiteral("basic"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("widgets-shop.com"));
}

void TestDialogGraphicPdf::keptOptions()
{
    ReportDialogFixture f;
    ProgramOptions* options = ProgramOptions::instance();
    // The options are set before the dialog is built, because the dialog reads them when it is
    // constructed.
    options->graphUseCustomizedPageSize = true;
    options->graphPageWidth = 1200;
    options->graphPageHeight = 5000; // more than the form offers
    options->generateSingleReportForEachGroup = false;
    options->addMoreDataInReportForMonthsAgo = true;
    options->monthsAgoForAddMoreData = 3;
    options->setResultDepth(50);

    DialogGraphicPdf dialog(f.session(), nullptr);
    QVERIFY(child<QGroupBox>(&dialog, "groupBoxCustomizeGraphPageSize")->isChecked());
    QCOMPARE(child<QSpinBox>(&dialog, "spinBoxGraphPageWidth")->value(), 1200);
    // The height is held to the form's maximum of 3000, not the 5000 set in the options.
    QCOMPARE(child<QSpinBox>(&dialog, "spinBoxGraphPageHeight")->value(), 3000);
    QVERIFY(child<QAbstractButton>(&dialog, "checkBoxAddMoreData")->isChecked());
    QCOMPARE(child<QSpinBox>(&dialog, "spinBoxAddMoreData")->value(), 3);
    QCOMPARE(child<QComboBox>(&dialog, "comboBoxRankDepth")->currentText(), QStringLiteral("50"));

    // OK hands the controls back to the options, even when a refusal follows.
    dialog.setExportTemplate(QStringLiteral("Basic"));
    child<QGroupBox>(&dialog, "groupBoxCustomizeGraphPageSize")->setChecked(false);
    child<QSpinBox>(&dialog, "spinBoxGraphPageWidth")->setValue(900);
    child<QAbstractButton>(&dialog, "checkBoxSingleFileForGroup")->setChecked(true);
    child<QAbstractButton>(&dialog, "checkBoxAddMoreData")->setChecked(false);
    child<QSpinBox>(&dialog, "spinBoxAddMoreData")->setValue(0);
    child<QDateEdit>(&dialog, "dateEditEndDate")->setDate(QDate(2010, 6, 11));
    // This end date has no data, so OK ends in a "No Data" refusal. The options written before
    // that refusal are still checked below.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    ReportDialogFixture::click(&dialog, "pushButtonOK");
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("No Data"));
    QVERIFY(!options->graphUseCustomizedPageSize);
    QCOMPARE(options->graphPageWidth, 900);
    // The clamped height was written back on OK, replacing the out-of-range 5000.
    QCOMPARE(options->graphPageHeight, 3000);
    QVERIFY(options->generateSingleReportForEachGroup);
    QVERIFY(!options->addMoreDataInReportForMonthsAgo);
    QCOMPARE(options->monthsAgoForAddMoreData, 0);
    // The options are shared, so they are reset for the tests that follow.
    options->setDefault();
}

void TestDialogGraphicPdf::okWritesTheReport_data()
{
    QTest::addColumn<QString>("exportTemplate");
    QTest::addColumn<bool>("perGroup");
    QTest::addColumn<bool>("pageSize");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QSizeF>("paper");

    const QSizeF a4(595, 842);
    // Names follow "(template[-group])profile(date or range).pdf". Basic uses the end date alone
    // and Graphic uses its weekly range. The paper is A4 in points unless a custom page size is
    // on.
    QTest::newRow("basic") << "Basic" << false << false << QStringList{"(Basic)widgets-shop.com(2010-06-12).pdf"} << a4;
    QTest::newRow("basic per group") << "Basic" << true << false
                                     << QStringList{"(Basic-colours)widgets-shop.com(2010-06-12).pdf"} << a4;
    QTest::newRow("graphic") << "Graphic" << false << false
                             << QStringList{"(Graphic)widgets-shop.com(2010-06-06 To 2010-06-12).pdf"} << a4;
    // The custom page size shows up as the first page's size: width 1200, height 900.
    QTest::newRow("graphic on its own paper")
        << "Graphic" << false << true << QStringList{"(Graphic)widgets-shop.com(2010-06-06 To 2010-06-12).pdf"}
        << QSizeF(1200, 900);
    QTest::newRow("graphic per group") << "Graphic" << true << false
                                       << QStringList{"(Graphic-colours)widgets-shop.com(2010-06-06 To 2010-06-12).pdf"}
                                       << a4;
}

void TestDialogGraphicPdf::okWritesTheReport()
{
    QFETCH(QString, exportTemplate);
    QFETCH(bool, perGroup);
    QFETCH(bool, pageSize);
    QFETCH(QStringList, files);
    QFETCH(QSizeF, paper);
    // The row is skipped when the tools that read the PDF back are not installed.
    if (!PdfProbe::missingTools().isEmpty())
        QSKIP(qPrintable(PdfProbe::missingTools()));
    ReportDialogFixture f;
    DialogGraphicPdf dialog(f.session(), nullptr);
    dialog.setCurrentProfile(ReportDialogFixture::shop);
    dialog.setExportTemplate(exportTemplate);
    // "Zebra widgets" is unticked and also outside the group "colours", so it must appear in no
    // report.
    untick(&dialog, QStringLiteral("Zebra widgets"));
    child<QAbstractButton>(&dialog, "checkBoxSingleFileForGroup")->setChecked(perGroup);
    child<QGroupBox>(&dialog, "groupBoxCustomizeGraphPageSize")->setChecked(pageSize);
    child<QSpinBox>(&dialog, "spinBoxGraphPageWidth")->setValue(1200);
    child<QSpinBox>(&dialog, "spinBoxGraphPageHeight")->setValue(900);
    // The dialog is shown because a report runs from the event loop under a progress dialog, and
    // waitForReportEnd waits for that dialog to go.
    dialog.show();

    ReportDialogFixture::click(&dialog, "pushButtonOK");
    QVERIFY(ReportDialogFixture::waitForReportEnd(&dialog));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // A successful run shows no message box at all.
    QVERIFY(ModalSeam::calls().isEmpty());
    // The export folder must hold exactly the expected files, and currentReportFileName names the
    // last of them.
    QCOMPARE(ReportFixture::entries(f.exportDir()), files);
    const QString path = QDir(f.exportDir()).filePath(files.last());
    QCOMPARE(dialog.currentReportFileName(), path);
    const PdfProbe probe(path);
    QCOMPARE(probe.pageSize(1), paper);
    QString text;
    for (int page = 1; page <= probe.pageCount(); ++page)
        text += probe.text(page) + QLatin1Char(' ');
    // The ticked keywords (of the group), not the unticked one.
    QVERIFY2(text.contains(QLatin1String("blue widgets")), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String("Zebra")), qPrintable(text));
}

void TestDialogGraphicPdf::refusalsKeepTheDialogOpen_data()
{
    QTest::addColumn<QString>("exportTemplate");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("perGroup");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("folder"); // "unwritable": a folder below a file
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("boxText"); // its start

    const QString shop = ReportDialogFixture::shop;
    const QString net = ReportDialogFixture::net;
    // A folder of a single space counts as blank and is refused before any data is read.
    QTest::newRow("blank folder") << "Graphic" << shop << false << QDate(2010, 6, 12) << " "
                                  << "Select Report Export Folder"
                                  << "Please select a folder to save report first!";
    // This end date is a day before the fixture's today, a day with no results.
    QTest::newRow("day without data") << "Basic" << shop << false << QDate(2010, 6, 11) << ""
                                      << "No Data"
                                      << "Sorry, can not find any keywords data on date: Fri Jun 11 2010, please "
                                         "update the profile first or choose a valid date.";
    // The net profile has no group, so one file per group is refused.
    QTest::newRow("no group for one file each")
        << "Graphic" << net << true << QDate(2010, 6, 12) << ""
        << "No Group"
        << "There is not any group in profile bluewidget.net, please add a new group for profile first!";
    // A folder below a file cannot be made, so the write fails after the data checks pass.
    QTest::newRow("basic not written") << "Basic" << shop << false << QDate(2010, 6, 12) << "unwritable"
                                       << "Folder Missing"
                                       << "The folder <b>";
    QTest::newRow("graphic not written") << "Graphic" << shop << true << QDate(2010, 6, 12) << "unwritable"
                                         << "Folder Missing"
                                         << "The folder <b>";
}

void TestDialogGraphicPdf::refusalsKeepTheDialogOpen()
{
    QFETCH(QString, exportTemplate);
    QFETCH(QString, profile);
    QFETCH(bool, perGroup);
    QFETCH(QDate, end);
    QFETCH(QString, folder);
    QFETCH(QString, boxTitle);
    QFETCH(QString, boxText);
    ReportDialogFixture f;
    // An empty folder column keeps the fixture's export folder.
    if (!folder.isEmpty())
        ProgramOptions::instance()->setAutoExportLocation(folder == QLatin1String("unwritable") ? f.unwritableFolder()
                                                                                                : folder);
    DialogGraphicPdf dialog(f.session(), nullptr);
    dialog.setCurrentProfile(profile);
    dialog.setExportTemplate(exportTemplate);
    child<QDateEdit>(&dialog, "dateEditEndDate")->setDate(end);
    child<QAbstractButton>(&dialog, "checkBoxSingleFileForGroup")->setChecked(perGroup);
    // The extra ticked box and the unticked keyword leave the form away from its defaults, so
    // formChoices in expectRefusedTwice can see whether a refusal reset anything.
    child<QAbstractButton>(&dialog, "checkBoxHideColorBlockInGraph")->setChecked(true);
    untick(&dialog, dialog.selectedKeywords().first());
    dialog.show();
    expectRefusedTwice(dialog, "pushButtonOK", boxTitle, boxText);
    // No refusal leaves a file in the export folder.
    QCOMPARE(ReportFixture::entries(f.exportDir()), QStringList());
    ProgramOptions::instance()->setDefault();
}

void TestDialogGraphicPdf::startsInTheFolderLastUsed()
{
    ReportDialogFixture f;
    // The folder is held by a pointer so it can be deleted partway through, to test a folder that
    // has gone.
    auto used = std::make_unique<QTemporaryDir>();
    const QString usedFolder = used->filePath(QStringLiteral("client reports"));
    {
        DialogGraphicPdf dialog(f.session(), nullptr);
        // The options' folder until a report went elsewhere.
        QCOMPARE(dialog.saveDir(), f.exportDir());
        dialog.setCurrentProfile(ReportDialogFixture::shop);
        dialog.setExportTemplate(QStringLiteral("Basic"));
        // The typed subfolder does not exist yet.
        child<QLineEdit>(&dialog, "lineEditExportFolder")->setText(usedFolder);
        dialog.show();
        ReportDialogFixture::click(&dialog, "pushButtonOK");
        QVERIFY(ReportDialogFixture::waitForReportEnd(&dialog));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The folder did not exist: it was made for the report.
        QCOMPARE(ReportFixture::entries(usedFolder).size(), 1);
    }
    {
        DialogGraphicPdf dialog(f.session(), nullptr);
        // A new dialog starts in the folder the last report used, so the choice is remembered
        // across dialogs.
        QCOMPARE(dialog.saveDir(), usedFolder);
        // An empty answer cancels the chooser. The chooser opened in the saved folder, and
        // cancelling left that folder unchanged.
        ModalSeam::queueAnswer(QString());
        ReportDialogFixture::click(&dialog, "pushButtonChooseFolder");
        QCOMPARE(ModalSeam::lastCall().directory, usedFolder);
        QCOMPARE(dialog.saveDir(), usedFolder);
    }
    // A folder gone since is no place to start in.
    used.reset();
    DialogGraphicPdf dialog(f.session(), nullptr);
    // Once the remembered folder is deleted, the dialog falls back to the options' export folder.
    QCOMPARE(dialog.saveDir(), f.exportDir());
}

void TestDialogGraphicPdf::screenshot()
{
    // The test runs only when the variable names a folder; each template's dialog is then saved as
    // a PNG there.
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("set QUORVANE_SCREENSHOT_DIR to save pictures of the dialog");
    ReportDialogFixture f;
    for (const QString& exportTemplate : {QStringLiteral("Basic"), QStringLiteral("Graphic")}) {
        DialogGraphicPdf dialog(f.session(), nullptr);
        dialog.setCurrentProfile(ReportDialogFixture::shop);
        dialog.setExportTemplate(exportTemplate);
        dialog.show();
        // The short wait lets the shown dialog paint before it is grabbed.
        QTest::qWait(50);
        QVERIFY(dialog.grab().save(folder + QStringLiteral("/graphicpdf_%1.png").arg(exportTemplate.toLower())));
    }
}

QTEST_MAIN(TestDialogGraphicPdf)
#include "tst_dialoggraphicpdf.moc"
