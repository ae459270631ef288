// The profile PDF report: the A3 title page with the average rank chart, one
// section of ruled pages per engine variant with every result of the period,
// and the week and month change columns.
#include "reports/Report.h"
#include "tests/reports/PdfReportFixture.h"

#include <QtTest>

using namespace PdfCheck;

namespace {

const QString kShop = QStringLiteral("http://shop.example/");
const QString kGoogle = QStringLiteral("Google_USA_English");
const QString kBing = QStringLiteral("Bing_United Kingdom_English");
// The report's day: tests date their results back from it and most reports cover this one day,
// giving the "2010-06-12" in file names and date cells.
const QDate kDay(2010, 6, 12);
const QString kMorning = QStringLiteral("2010-06-12 08:00:00");

// A3 at 72 units per inch; rows of 28 from y = 148 (row r at 120 + 28 r).
const QSize kA3(842, 1191);
// The header cell runs from y 127 to 148 (see the header boxes below), so the first result row
// starts where the header ends.
constexpr int kFirstRowTop = 148;
constexpr int kRowHeight = 28;

// The words of a page in a box.
QStringList wordsIn(const PdfProbe& probe, int page, const QRectF& area)
{
    // Keeps the texts of the words whose boxes pass isInside for the area, in the order
    // probe.words returns them; the list comparisons below rely on that order.
    QStringList found;
    for (const PdfProbe::Word& word : probe.words(page)) {
        if (isInside(word.box, area))
            found << word.text;
    }
    return found;
}

} // namespace

class TestReportPdfProfile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_fixture.reset(); }

    void titlePage_data();
    void titlePage();
    void sectionTitleBesideTheLogo_data();
    void sectionTitleBesideTheLogo();
    void sectionsStartNewPages();
    void keywordNamedOnceForItsRows();
    void changeColumns_data();
    void changeColumns();
    void averageChartLegendKeepsOffTheLines();

private:
    // Made in init and released in cleanup, so each test function and each data row starts from a
    // fresh fixture.
    std::unique_ptr<PdfReportFixture> m_fixture;
};

void TestReportPdfProfile::init()
{
    // Runs before the fixture is made; if it ends init early, m_fixture stays empty and cleanup's
    // reset has nothing to release.
    REQUIRE_PDF_TOOLS();
    m_fixture = std::make_unique<PdfReportFixture>();
}

void TestReportPdfProfile::titlePage_data()
{
    QTest::addColumn<bool>("chart");
    QTest::addColumn<bool>("results");

    QTest::newRow("title alone") << false << true;
    QTest::newRow("with the average rank chart") << true << true;
    // Without results there is no section to write, so the page count at the QCOMPARE below is 1
    // instead of 2.
    QTest::newRow("no results: the title page only") << true << false;
}

void TestReportPdfProfile::titlePage()
{
    QFETCH(bool, chart);
    QFETCH(bool, results);
    PdfReportFixture& f = *m_fixture;
    f.setEngines(kShop, {kGoogle});
    f.addKeyword(kShop, QStringLiteral("shoes"));
    if (results) {
        // One result a day for seven days, rank 10 + day counted back from kDay: 2010-06-12 gets
        // rank 10 and 2010-06-06 gets rank 16.
        for (int day = 0; day < 7; ++day) {
            f.addResult(kShop, QStringLiteral("shoes"), kGoogle, 10 + day, 10,
                        kDay.addDays(-day).toString(QStringLiteral("yyyy-MM-dd 08:00:00")));
        }
    }
    // The period 2010-06-06 to 2010-06-12 is what the expected file name spells out.
    const auto report = f.pdfReport(kShop, kDay.addDays(-6), kDay);
    report->setInsertAverageRankGraph(chart);
    QVERIFY(report->exportProfileToPdf());
    QCOMPARE(report->reportExportFileName(),
             f.exportDir() + QStringLiteral("/shop.example(2010-06-06 To 2010-06-12).pdf"));
    const PdfProbe probe(report->reportExportFileName());
    probe.keepPages(QStringLiteral("profile-title-") + QTest::currentDataTag());
    // With results the one Google section fits on one page after the title page, giving 2.
    QCOMPARE(probe.pageCount(), results ? 2 : 1);
    QCOMPARE(probe.pageSize(1).toSize(), kA3);
    // The title centred in (70, 120, W - 139, 81).
    const PdfProbe::Word title = probe.word(1, QStringLiteral("Report"));
    // The box is 842 - 139 = 703 wide, x 70 to 773, and y 120 to 201.
    QVERIFY(isInside(title.box, QRectF(70, 120, kA3.width() - 139, 81)));
    QVERIFY(probe.text(1).contains(QStringLiteral("http://shop.example/ Report")));
    // A thin box at x 400 straddling y 100 must hold a rule's ink, the line under the page header.
    QVERIFY(isRule(probe.ink(1, QRectF(400, 99, 1, 2))));

    QCOMPARE(probe.text(1).contains(QStringLiteral("Average Rank Chart")), chart);
    // The chart from y = 260, inside the rules (x 50 to W - 50): its rank
    // band grey just right of the left margin.
    QCOMPARE(probe.pixel(1, 55, 430) != QColor(Qt::white), chart);
    // Both side strips, x 0 to 48 and 794 to 842 from y 110 down, stay blank: nothing reaches past
    // the rules at 50 and W - 50.
    QCOMPARE(probe.ink(1, QRectF(0, 110, 48, 1000)), QColor(Qt::white));
    QCOMPARE(probe.ink(1, QRectF(kA3.width() - 48, 110, 48, 1000)), QColor(Qt::white));
    if (chart) {
        // The chart's heading sits in y 220 to 251, above the chart that starts at 260.
        QVERIFY(isInside(probe.word(1, QStringLiteral("Average")).box, QRectF(70, 220, kA3.width() - 139, 31)));
        // Just above the chart's top at 260 the margin stays white, so the grey found at y 430
        // belongs to the chart.
        QCOMPARE(probe.pixel(1, 55, 258), QColor(Qt::white));
        // The right end of the plot, x 700 to 790, holds ink: the chart runs the whole width
        // between the rules.
        QVERIFY(probe.ink(1, QRectF(700, 262, 90, 300)) != QColor(Qt::white));
        // The chart is drawing: its date labels are text, up to the last day.
        const PdfProbe::Word lastDay = probe.word(1, QStringLiteral("06/12/2010"));
        // The box is x 50 to 792, y 260 to 610; on failure the page's text is printed.
        QVERIFY2(isInside(lastDay.box, QRectF(50, 260, kA3.width() - 100, 350)), qPrintable(probe.text(1)));
        // The only raster image is one of 200 x 46, the size of the wide logo row below, so the
        // chart adds no picture of its own.
        QCOMPARE(probe.images(1), QList<QSize>{QSize(200, 46)});
    }
}

void TestReportPdfProfile::sectionTitleBesideTheLogo_data()
{
    QTest::addColumn<QSize>("logo");
    QTest::addColumn<qreal>("titleLeft");
    QTest::addColumn<qreal>("titleTop");

    // With the 200-wide logo the title moves right to x 260; smaller or no logo leaves it at 102.
    QTest::newRow("a wide logo: the title after it") << QSize(200, 46) << 260.0 << 70.0;
    QTest::newRow("a small logo: the title in its place") << QSize(40, 40) << 102.0 << 70.0;
    QTest::newRow("no logo") << QSize() << 102.0 << 70.0;
    // No room for the title between the logo and the company name.
    QTest::newRow("a 600 x 60 logo: the title under the header rule") << QSize(600, 60) << 70.0 << 104.0;
}

void TestReportPdfProfile::sectionTitleBesideTheLogo()
{
    QFETCH(QSize, logo);
    QFETCH(qreal, titleLeft);
    QFETCH(qreal, titleTop);
    PdfReportFixture& f = *m_fixture;
    // An invalid QSize stands for no logo and is passed on as an empty path.
    ProgramOptions::instance()->setCompanyLogo(logo.isValid() ? f.writeLogo(logo) : QString());
    f.setEngines(kShop, {kGoogle});
    f.addKeyword(kShop, QStringLiteral("shoes"));
    f.addResult(kShop, QStringLiteral("shoes"), kGoogle, 4, 4, kMorning);
    const auto report = f.pdfReport(kShop, kDay, kDay);
    QVERIFY(report->exportProfileToPdf());
    const PdfProbe probe(report->reportExportFileName());
    probe.keepPages(QStringLiteral("profile-section-title-") + QTest::currentDataTag());
    // Page 2 is the first page of the Google section; its title shows the engine as "google.com
    // (en)".
    const PdfProbe::Word title = probe.word(2, QStringLiteral("google.com"));
    // Allows 2 units across and 4 down; on failure the actual left,top is printed.
    QVERIFY2(qAbs(title.box.left() - titleLeft) < 2 && qAbs(title.box.top() - titleTop) < 4,
             qPrintable(QStringLiteral("%1,%2").arg(title.box.left()).arg(title.box.top())));
    // Whole, black on white: no logo under it, clear of the company name.
    QVERIFY2(probe.text(2).contains(QStringLiteral("google.com (en)")), qPrintable(probe.text(2)));
    QVERIFY(isBlack(probe.ink(2, title.box)));
    // Two pixels round the title must hold none of the logo's colour, so the logo is not painted
    // under the text.
    QVERIFY(!holdsColour(probe.picture(2), title.box.toAlignedRect().adjusted(-2, -2, 2, 2),
                         PdfReportFixture::logoColor()));
    // The title's two words together must not overlap the company name.
    const QRectF wholeTitle = title.box.united(probe.word(2, QStringLiteral("(en)")).box);
    QVERIFY(!wholeTitle.intersects(probe.word(2, QStringLiteral("Acme")).box));
}

void TestReportPdfProfile::sectionsStartNewPages()
{
    PdfReportFixture& f = *m_fixture;
    f.setEngines(kShop, {kGoogle, kBing});
    // 31 Google rows with rank i + 1 and 3 Bing rows with rank 50 + i; 30 rows of 28 fill y 148 to
    // 988, so Google's 31st row goes to page 3.
    for (int i = 0; i < 31; ++i) {
        f.addKeyword(kShop, keywordName(i));
        f.addResult(kShop, keywordName(i), kGoogle, i + 1, i + 1, kMorning,
                    QStringLiteral("http://shop.example/p%1").arg(i));
        if (i < 3)
            f.addResult(kShop, keywordName(i), kBing, 50 + i, 50, kMorning);
    }
    const auto report = f.pdfReport(kShop, kDay, kDay);
    QVERIFY(report->exportProfileToPdf());
    const PdfProbe probe(report->reportExportFileName());
    probe.keepPages(QStringLiteral("profile-sections"));
    // Title page, Google's 30 and 1 rows, Bing's 3 rows on a page of its own.
    QCOMPARE(probe.pageCount(), 4);

    const struct
    {
        int page;
        QString title;
        int firstKeyword;
        int rows;
    } pages[] = {{2, QStringLiteral("google.com"), 0, 30},
                 {3, QStringLiteral("google.com"), 30, 1},
                 {4, QStringLiteral("uk.bing.com"), 0, 3}};
    for (const auto& expected : pages) {
        // The section title at y = 70 after the logo, the grid's header and rules.
        const PdfProbe::Word title = probe.word(expected.page, expected.title);
        // The same place as the wide-logo row of sectionTitleBesideTheLogo, on every section page,
        // the continuation page included.
        QVERIFY(qAbs(title.box.left() - 260) < 2 && qAbs(title.box.top() - 70) < 4);
        QCOMPARE(wordsIn(probe, expected.page, QRectF(69, 127, 655, 21)),
                 QStringList({"Keyword", "Date", "Rank", "URL"}));
        // The header band, y 127 to 148, is filled with grey c0c0c0.
        QCOMPARE(probe.pixel(expected.page, 600, 137), QColor(0xc0, 0xc0, 0xc0));
        QVERIFY(isRule(probe.ink(expected.page, QRectF(600, 147, 1, 2))));
        // The closing rule at 988 = 148 + 30 x 28, under the 30th row; on pages with fewer rows it
        // stays at the same place.
        QVERIFY(isRule(probe.ink(expected.page, QRectF(600, 987, 1, 2))));
        // The keyword column is x 70 to 200, over all 30 row places, one name per row.
        const QStringList keywords = wordsIn(probe, expected.page, QRectF(70, kFirstRowTop, 130, 28 * 30));
        QCOMPARE(keywords.size(), expected.rows);
        QCOMPARE(keywords.first(), keywordName(expected.firstKeyword));
        QCOMPARE(wordsIn(probe, expected.page, QRectF(70, kFirstRowTop, 130, kRowHeight)).value(0),
                 keywordName(expected.firstKeyword));
        // The date column is x 200 to 270; the rank column follows at 270 to 305.
        QCOMPARE(wordsIn(probe, expected.page, QRectF(200, kFirstRowTop, 70, kRowHeight)), QStringList{"2010-06-12"});
    }
    // Rank and address of the first row.
    QCOMPARE(wordsIn(probe, 2, QRectF(270, kFirstRowTop, 35, kRowHeight)), QStringList{"1"});
    // The address column runs from 305 to W - 70 = 772, 467 wide.
    QCOMPARE(wordsIn(probe, 2, QRectF(305, kFirstRowTop, kA3.width() - 375, kRowHeight)),
             QStringList{"http://shop.example/p0"});
}

void TestReportPdfProfile::keywordNamedOnceForItsRows()
{
    PdfReportFixture& f = *m_fixture;
    f.setEngines(kShop, {kGoogle});
    f.addKeyword(kShop, QStringLiteral("shoes"));
    // Stored newest first: the rows still run oldest first.
    for (int day = 0; day < 5; ++day) {
        // Ranks fall with age: 2010-06-12 gets 20 and 2010-06-08 gets 16, so the oldest-first rows
        // read 16 to 20.
        f.addResult(kShop, QStringLiteral("shoes"), kGoogle, 20 - day, 20,
                    kDay.addDays(-day).toString(QStringLiteral("yyyy-MM-dd 08:00:00")));
    }
    const auto report = f.pdfReport(kShop, kDay.addDays(-4), kDay);
    QVERIFY(report->exportProfileToPdf());
    const PdfProbe probe(report->reportExportFileName());
    QCOMPARE(probe.pageCount(), 2);
    // Over all five rows the keyword column holds "shoes" only once.
    QCOMPARE(wordsIn(probe, 2, QRectF(70, kFirstRowTop, 130, 5 * kRowHeight)), QStringList{"shoes"});
    QCOMPARE(wordsIn(probe, 2, QRectF(200, kFirstRowTop, 70, 5 * kRowHeight)),
             QStringList({"2010-06-08", "2010-06-09", "2010-06-10", "2010-06-11", "2010-06-12"}));
    QCOMPARE(wordsIn(probe, 2, QRectF(270, kFirstRowTop, 35, 5 * kRowHeight)),
             QStringList({"16", "17", "18", "19", "20"}));
}

void TestReportPdfProfile::changeColumns_data()
{
    QTest::addColumn<bool>("withChanges");
    QTest::newRow("without the change columns") << false;
    QTest::newRow("with the change columns") << true;
}

void TestReportPdfProfile::changeColumns()
{
    QFETCH(bool, withChanges);
    PdfReportFixture& f = *m_fixture;
    f.setEngines(kShop, {kGoogle});
    f.addKeyword(kShop, QStringLiteral("shoes"));
    f.addKeyword(kShop, QStringLiteral("boots"));
    // A month before the day, but no result a week before.
    f.addResult(kShop, QStringLiteral("shoes"), kGoogle, 20, 20, QStringLiteral("2010-05-12 09:00:00"));
    f.addResult(kShop, QStringLiteral("shoes"), kGoogle, 5, 20, kMorning, QStringLiteral("http://shop.example/s"));
    // A week before and a month before, worse now than then.
    f.addResult(kShop, QStringLiteral("boots"), kGoogle, 3, 3, QStringLiteral("2010-06-05 10:00:00"));
    f.addResult(kShop, QStringLiteral("boots"), kGoogle, 1, 1, QStringLiteral("2010-05-12 10:00:00"));
    // The address is 20 + 120 characters, too long for one line of the cell.
    f.addResult(kShop, QStringLiteral("boots"), kGoogle, 9, 3, kMorning,
                QStringLiteral("http://shop.example/") + QString(120, QLatin1Char('b')));
    // Turns the week and month columns on or off for every report of the process; set before the
    // report is made.
    ProgramOptions::instance()->setIsAddWeekMonthColumnForAutoReport(withChanges);

    const auto report = f.pdfReport(kShop, kDay, kDay);
    QVERIFY(report->exportProfileToPdf());
    const PdfProbe probe(report->reportExportFileName());
    probe.keepPages(QStringLiteral("profile-changes-") + QTest::currentDataTag());
    const QStringList headers = withChanges ? QStringList{"Keyword", "Date", "Rank", "WC", "MC", "URL"}
                                            : QStringList{"Keyword", "Date", "Rank", "URL"};
    QCOMPARE(wordsIn(probe, 2, QRectF(69, 127, 655, 21)), headers);
    // Column rules at 305, and at 340 and 375 with the change columns.
    QVERIFY(isRule(probe.ink(2, QRectF(304, 900, 2, 1))));
    QCOMPARE(isRule(probe.ink(2, QRectF(339, 900, 2, 1))), withChanges);
    QCOMPARE(isRule(probe.ink(2, QRectF(374, 900, 2, 1))), withChanges);

    // Rows by keyword: boots, then shoes.
    const QRectF bootsRow(0, kFirstRowTop, kA3.width(), kRowHeight);
    const QRectF shoesRow(0, kFirstRowTop + kRowHeight, kA3.width(), kRowHeight);
    const qreal addressLeft = withChanges ? 375 : 305;
    // The long address starts at its cell's left edge (wrapped after its
    // host); the short one is centred.
    const PdfProbe::Word longWord = probe.word(2, QStringLiteral("http://shop.example/"));
    QVERIFY(isInside(longWord.box, bootsRow));
    QVERIFY2(qAbs(longWord.box.left() - addressLeft) < 2, qPrintable(QString::number(longWord.box.left())));
    const PdfProbe::Word shortWord = probe.word(2, QStringLiteral("http://shop.example/s"));
    // The short address is centred in its cell: (305 + 772) / 2 = 538.5 without the change
    // columns, (375 + 772) / 2 = 573.5 with them.
    QVERIFY(qAbs(shortWord.box.center().x() - (addressLeft + (kA3.width() - 70)) / 2) < 2);
    // Without the change columns there are no week or month cells to check.
    if (!withChanges)
        return;
    // Boots: week rank 3, now 9, so 3 - 9 = -6; month rank 1, so 1 - 9 = -8.
    QCOMPARE(wordsIn(probe, 2, QRectF(305, bootsRow.top(), 35, kRowHeight)), QStringList{"-6"});
    QCOMPARE(wordsIn(probe, 2, QRectF(340, bootsRow.top(), 35, kRowHeight)), QStringList{"-8"});
    QCOMPARE(wordsIn(probe, 2, QRectF(305, shoesRow.top(), 35, kRowHeight)), QStringList());
    QCOMPARE(wordsIn(probe, 2, QRectF(340, shoesRow.top(), 35, kRowHeight)), QStringList{"15"});
    // A rise prints in green, a fall in red.
    const QColor up = probe.ink(2, probe.word(2, QStringLiteral("15")).box);
    QVERIFY2(up.green() > 200 && up.red() < 90, qPrintable(up.name()));
    const QColor down = probe.ink(2, probe.word(2, QStringLiteral("-8")).box);
    QVERIFY2(down.red() > 200 && down.green() < 90, qPrintable(down.name()));
}

// The average rank chart of a profile on thirteen variants of the longest
// area names: its legend has room of its own beside or under the plot, and
// no line crosses its texts.
void TestReportPdfProfile::averageChartLegendKeepsOffTheLines()
{
    PdfReportFixture& f = *m_fixture;
    const QDate start = kDay.addDays(-30);
    // Results for the 31 days from kDay - 30 to kDay, the same period as the report.
    f.addManyVariantsKeyword(kShop, QStringLiteral("waterproof walking boots"), start, 31, 1);
    const auto report = f.pdfReport(kShop, start, kDay);
    report->setInsertAverageRankGraph(true);
    QVERIFY(report->exportProfileToPdf());
    const PdfProbe probe(report->reportExportFileName());
    probe.keepPages(QStringLiteral("profile-average-13-variants"));
    // An empty list passes; otherwise each fault is printed on its own line.
    const QStringList faults = manyVariantsLegendFaults(probe, 1);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestReportPdfProfile)
#include "tst_reportpdfprofile.moc"
