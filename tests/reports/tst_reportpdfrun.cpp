// Running the PDF reports: output that cannot be written, reports stopped on
// the way, and reports painted from the event loop with progress. Whatever
// happens, no file is claimed that was not written, and a report that did
// not finish leaves nothing behind (an older file of the same name stays).
#include "reports/Report.h"
#include "tests/reports/PdfReportFixture.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const QString kShop = QStringLiteral("http://shop.example/");
const QString kGoogle = QStringLiteral("Google_USA_English");
const QDate kDay(2010, 6, 12);
const QString kMorning = QStringLiteral("2010-06-12 08:00:00");

using Export = bool (Report::*)();

// Each kind of PDF report: how it is run within the call, and the file its
// first (or only) file gets.
struct Kind
{
    Report::PdfReport kind;
    Export run;
    const char* firstFile;
};

// Indexed together with kKindNames; the data rows carry that index as an int.
const Kind kKinds[] = {
    {Report::PdfReport::Basic, &Report::doBasicKeywordsExport, "(Basic)shop.example(2010-06-12).pdf"},
    {Report::PdfReport::BasicGroups, &Report::doBasicGroupReport, "(Basic-fruit)shop.example(2010-06-12).pdf"},
    {Report::PdfReport::Profile, &Report::exportProfileToPdf, "shop.example(2010-06-12).pdf"},
    {Report::PdfReport::Graphic, &Report::doGraphicKeywordsExport, "(Graphic)shop.example(2010-06-12).pdf"},
    {Report::PdfReport::GraphicGroups, &Report::doGraphicGroupReport, "(Graphic-fruit)shop.example(2010-06-12).pdf"},
};

const char* kKindNames[] = {"basic", "basic per group", "profile", "graphic", "graphic per group"};

} // namespace

Q_DECLARE_METATYPE(Report::PdfReport)

class TestReportPdfRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_fixture.reset(); }

    void unwritableOutput_data();
    void unwritableOutput();
    void cancelledReportLeavesNoFile_data();
    void cancelledReportLeavesNoFile();
    void runsFromTheEventLoop();
    void cancelledFromTheEventLoop();
    void reportGoneWhileRunning();

private:
    std::unique_ptr<PdfReportFixture> m_fixture;
};

void TestReportPdfRun::init()
{
    REQUIRE_PDF_TOOLS();
    m_fixture = std::make_unique<PdfReportFixture>();
    PdfReportFixture& f = *m_fixture;
    f.setEngines(kShop, {kGoogle});
    for (int i = 0; i < 25; ++i) {
        const QString name = QStringLiteral("kw%1").arg(i);
        f.addKeyword(kShop, name);
        f.addResult(kShop, name, kGoogle, i + 1, i + 2, kMorning);
    }
    // Two groups; fruit is the group whose file name the group kinds give as their first file.
    f.addGroup(kShop, QStringLiteral("fruit"), {QStringLiteral("kw1"), QStringLiteral("kw2")});
    f.addGroup(kShop, QStringLiteral("veg"), {QStringLiteral("kw3")});
}

void TestReportPdfRun::unwritableOutput_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("folderIsAFile");
    for (int kind = 0; kind < int(std::size(kKinds)); ++kind) {
        QTest::addRow("%s, missing folder", kKindNames[kind]) << kind << false;
        QTest::addRow("%s, folder is a file", kKindNames[kind]) << kind << true;
    }
}

void TestReportPdfRun::unwritableOutput()
{
    QFETCH(int, kind);
    QFETCH(bool, folderIsAFile);
    PdfReportFixture& f = *m_fixture;
    const QString folder = f.exportDir() + QStringLiteral("/reports");
    if (folderIsAFile) {
        // A plain file where the folder should be, so the folder cannot be made; QFile closes it
        // when it goes out of scope.
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const auto report = f.pdfReport(kShop, kDay, kDay, folder);
    const QString firstFile = folder + QLatin1Char('/') + QLatin1String(kKinds[kind].firstFile);
    if (!folderIsAFile) {
        // A missing folder is made.
        QVERIFY((report.get()->*kKinds[kind].run)());
        QVERIFY(QFileInfo::exists(firstFile));
        // Success must show no dialog.
        QVERIFY(ModalSeam::calls().isEmpty());
        return;
    }
    // Queues the answer for the warning the failure is expected to show.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    QVERIFY(!(report.get()->*kKinds[kind].run)());
    QVERIFY(report->reportExportFileName().isEmpty());
    ReportFixture::expectFileFailureWarning(QStringLiteral("Folder Missing"), firstFile);
    // The blocking file is all that is left: no report file beside it.
    QCOMPARE(ReportFixture::entries(f.exportDir()), QStringList{"reports"});
}

void TestReportPdfRun::cancelledReportLeavesNoFile_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("cancelAt");
    for (int kind = 0; kind < int(std::size(kKinds)); ++kind) {
        QTest::addRow("%s, at once", kKindNames[kind]) << kind << 0;
        // Group reports: after the first group's file was painted.
        QTest::addRow("%s, half way", kKindNames[kind]) << kind << 500;
    }
}

void TestReportPdfRun::cancelledReportLeavesNoFile()
{
    QFETCH(int, kind);
    QFETCH(int, cancelAt);
    PdfReportFixture& f = *m_fixture;
    // An older report of the same name is kept as it was.
    const QString older = f.exportDir() + QLatin1Char('/') + QLatin1String(kKinds[kind].firstFile);
    {
        QFile file(older);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("an older report");
    }
    const auto report = f.pdfReport(kShop, kDay, kDay);
    QList<int> seen;
    connect(report.get(), &Report::progressChanged, report.get(), [&](int done, int total) {
        seen << done;
        // cancelAt is in thousandths of the total: 0 cancels at the first step with a total, 500
        // at half, as with total 25 at done 13 (13000 >= 12500); a zero total never cancels.
        if (total > 0 && done * 1000 >= cancelAt * total)
            report->cancel();
    });
    QVERIFY(!(report.get()->*kKinds[kind].run)());
    QVERIFY(!seen.isEmpty());
    QVERIFY(report->reportExportFileName().isEmpty());
    QVERIFY(!report->isRunning());
    // Only the older file of the same name remains, with its old bytes.
    QCOMPARE(ReportFixture::entries(f.exportDir()), QStringList{QLatin1String(kKinds[kind].firstFile)});
    QCOMPARE(ReportFixture::readBytes(older), QByteArray("an older report"));
    QVERIFY(ModalSeam::calls().isEmpty());
    // The same object writes the report afterwards.
    QObject::disconnect(report.get(), &Report::progressChanged, nullptr, nullptr);
    QVERIFY((report.get()->*kKinds[kind].run)());
    // The second run replaced the older file with a real report of two or more pages.
    QVERIFY(PdfProbe(older).pageCount() >= 2);
}

void TestReportPdfRun::runsFromTheEventLoop()
{
    PdfReportFixture& f = *m_fixture;
    const auto report = f.pdfReport(kShop, kDay, kDay);
    QSignalSpy progress(report.get(), &Report::progressChanged);
    QSignalSpy finished(report.get(), &Report::pdfReportFinished);
    QVERIFY(report->startPdfReport(Report::PdfReport::Profile));
    QVERIFY(report->isRunning());
    // Nothing is painted until the event loop runs, and one report at a time.
    QVERIFY(progress.isEmpty());
    // While a report is pending, starting another one, or running one within the call, is refused.
    QVERIFY(!report->startPdfReport(Report::PdfReport::Basic));
    QVERIFY(!report->doBasicKeywordsExport());
    QVERIFY(!report->doQuickPrintForProfile(QSize(10, 10)));
    // Waits up to 20 seconds for the report to finish in the event loop.
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(!report->isRunning());
    QCOMPARE(report->reportExportFileName(), f.exportDir() + QStringLiteral("/shop.example(2010-06-12).pdf"));
    QCOMPARE(PdfProbe(report->reportExportFileName()).pageCount(), 2);
    QCOMPARE(ReportFixture::entries(f.exportDir()), QStringList{"shop.example(2010-06-12).pdf"});
    // The progress runs up to its total.
    QVERIFY(!progress.isEmpty());
    int done = 0;
    // Each progress step is at least the one before it.
    for (const QList<QVariant>& step : progress) {
        QVERIFY(step.at(0).toInt() >= done);
        done = step.at(0).toInt();
    }
    QCOMPARE(progress.last().at(0).toInt(), progress.last().at(1).toInt());
    QVERIFY(progress.last().at(1).toInt() > 0);
}

void TestReportPdfRun::cancelledFromTheEventLoop()
{
    PdfReportFixture& f = *m_fixture;
    const auto report = f.pdfReport(kShop, kDay, kDay);
    QSignalSpy finished(report.get(), &Report::pdfReportFinished);
    QVERIFY(report->startPdfReport(Report::PdfReport::Basic));
    // Cancelled from the event loop, as a progress dialog's button does.
    QTimer::singleShot(0, report.get(), &Report::cancel);
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(report->reportExportFileName().isEmpty());
    // A cancelled report leaves the export folder empty.
    QVERIFY(ReportFixture::entries(f.exportDir()).isEmpty());
}

void TestReportPdfRun::reportGoneWhileRunning()
{
    PdfReportFixture& f = *m_fixture;
    auto report = f.pdfReport(kShop, kDay, kDay);
    QVERIFY(report->startPdfReport(Report::PdfReport::Graphic));
    // Destroys the report through the captured unique_ptr while it is still painting.
    QTimer::singleShot(0, [&report] { report.reset(); });
    QTRY_VERIFY(!report);
    // Gives any leftover work 50 ms to write before the folder is checked.
    QTest::qWait(50);
    QVERIFY(ReportFixture::entries(f.exportDir()).isEmpty());
}

QTEST_MAIN(TestReportPdfRun)
#include "tst_reportpdfrun.moc"
