// The basic keyword PDF report: the index page with its overview, the rank
// table pages with coloured ranks and change marks, the add-more-data page
// and one file per keyword group.
#include "reports/Report.h"
#include "tests/reports/PdfReportFixture.h"

#include <QtTest>

using namespace PdfCheck;

namespace {

// Profile address used as the store key for every keyword and result; the expected export names
// drop the scheme and the trailing slash and keep "shop.example".
const QString kShop = QStringLiteral("http://shop.example/");
// Engine variant keys in the Engine_Region_Language form; engineHeaders expects this one labelled
// "google.com (en)", the Bing one "uk.bing.com (en)" and the Yahoo one "yahoo.com (en)".
const QString kGoogle = QStringLiteral("Google_USA_English");
const QString kBing = QStringLiteral("Bing_United Kingdom_English");
const QString kYahoo = QStringLiteral("Yahoo_USA_English");
// The report's day; most tests pass it as both start and end, so the report covers a single day.
const QDate kDay(2010, 6, 12);
// Check time on kDay that most results are stored under, so they fall inside the single-day
// report.
const QString kMorning = QStringLiteral("2010-06-12 08:00:00");

// The rank table: rows of 28 from y = 150, the keyword column from x = 70 to
// 225, then the engine columns sharing the rest of 595 - 140.
constexpr int kFirstRowTop = 150;
constexpr int kRowHeight = 28;
// Left edge of the first engine column: the 70-point margin plus the 155-point keyword column.
constexpr int kFirstColumnLeft = 225;

// Precondition: engines must be above zero, since it is the divisor; engineHeaders checks for zero
// before calling this.
int columnWidth(int engines)
{
    // 595 - 140 - 155 leaves 300 points, split with integer division: 1 variant gives 300, 6 give
    // 50, 7 give 42 (300 / 7 = 42.86, truncated) and 12 give 25.
    return (595 - 140 - 155) / engines;
}

} // namespace

class TestReportPdfBasic : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before each test function, so every test starts with a new fixture and its
    // own empty store.
    void init();
    // Destroys the fixture after each test function so nothing carries over to the next one.
    void cleanup() { m_fixture.reset(); }

    void indexPageOverview();
    void indexPageTitle_data();
    void indexPageTitle();
    void rankCells_data();
    void rankCells();
    void changeTextWholeInNarrowColumns_data();
    void changeTextWholeInNarrowColumns();
    void tablePages_data();
    void tablePages();
    void chosenKeywordsInStoreOrder();
    void engineHeaders_data();
    void engineHeaders();
    void groupEngineModeLeavesOutGroupedKeywords();
    void addMoreDataPage_data();
    void addMoreDataPage();
    void oneFilePerGroup();
    void profileWithoutGroupsGetsNoFile();

private:
    // Owned fixture that holds the keywords, results, groups and export directory for the current
    // test; it is only valid between init and cleanup.
    std::unique_ptr<PdfReportFixture> m_fixture;
};

void TestReportPdfBasic::init()
{
    REQUIRE_PDF_TOOLS();
    m_fixture = std::make_unique<PdfReportFixture>();
}

void TestReportPdfBasic::indexPageOverview()
{
    PdfReportFixture& f = *m_fixture;
    // The order given here numbers the variants: Google is #1, Bing #2 and Yahoo #3, matching the
    // overview rows and the "#3: yahoo.com (en)" legend checked at the end.
    f.setEngines(kShop, {kGoogle, kBing, kYahoo});
    // On Google: 3 keywords in the top 10, 2 in places 11 to 30, a failed
    // check, a keyword not found and three without a row that day.
    const int googleRanks[] = {3, 9, 1, 12, 30, -1, 0};
    // Worked overview for Google: 3, 9 and 1 make 3 in the top 10; 12 and 30 make 2 in places 11
    // to 30; none fall beyond 30; and the -1, the 0 and keywords 7 to 9 give the last column's 5.
    for (int i = 0; i < 10; ++i) {
        f.addKeyword(kShop, keywordName(i));
        // Only the first seven keywords get a Google row, because googleRanks has seven entries;
        // keywords 7 to 9 have none on that day.
        if (i < int(std::size(googleRanks)))
            f.addResult(kShop, keywordName(i), kGoogle, googleRanks[i], 5, kMorning);
        // Bing ranks 40 to 49 all land beyond 30, filling Bing's third column with 10. Yahoo gets
        // no rows, so all 10 keywords fall into its last column.
        f.addResult(kShop, keywordName(i), kBing, 40 + i, 50, kMorning);
    }
    // The day after the report's day does not count.
    f.addResult(kShop, keywordName(9), kGoogle, 1, 1, QStringLiteral("2010-06-13 00:00:00"));

    // Start and end are both kDay, which is the case that gets an overview on the index page, as
    // indexPageTitle shows.
    const auto report = f.pdfReport(kShop, kDay, kDay);
    QVERIFY(report->doBasicKeywordsExport());
    // Basic export name: "(Basic)", then the host without scheme or slash, then the day in
    // brackets.
    QCOMPARE(report->reportExportFileName(), f.exportDir() + QStringLiteral("/(Basic)shop.example(2010-06-12).pdf"));
    const PdfProbe probe(report->reportExportFileName());
    probe.keepPages(QStringLiteral("basic-overview"));
    // Index page plus one table page, since ten keywords fit within a table page's 20 rows.
    QCOMPARE(probe.pageCount(), 2);
    // A4 portrait in points.
    QCOMPARE(probe.pageSize(1).toSize(), QSize(595, 842));

    // The band: "#333399" from y = 270 to 300, the heading in it.
    QCOMPARE(probe.pixel(1, 100, 285), QColor(0x33, 0x33, 0x99));
    QVERIFY(probe.text(1).contains(QStringLiteral("Keyword Position Overview (2010-06-12)")));
    // The heading must lie wholly inside the band, which spans the 456 points between the margins.
    QVERIFY(isInside(probe.word(1, QStringLiteral("(2010-06-12)")).box, QRectF(70, 270, 456, 30)));

    // One row of 30 per variant from y = 400; columns 216, 60, 60, 60, 60 from x = 70.
    const QList<int> lefts{70, 286, 346, 406, 466};
    // Expected overview table, one row per variant; the four count columns sum to the 10 keywords
    // in every row.
    const QStringList expected[] = {
        {QStringLiteral("#1:"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("5")},
        {QStringLiteral("#2:"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("0")},
        {QStringLiteral("#3:"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("10")},
    };
    const QList<PdfProbe::Word> words = probe.words(1);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 5; ++column) {
            // The label column is 216 wide and each count column 60, so the column lefts are 70,
            // 286, 346, 406 and 466.
            const QRectF cell(lefts.at(column), 400 + 30 * row, column == 0 ? 216 : 60, 30);
            const auto found = std::find_if(words.cbegin(), words.cend(), [&](const PdfProbe::Word& word) {
                return word.text == expected[row].at(column) && isInside(word.box, cell);
            });
            // The message names the failing row and column, since a single QVERIFY cannot tell
            // which cell lost its text.
            QVERIFY2(found != words.cend(), qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(column)));
        }
    }
    QVERIFY(probe.text(1).contains(QStringLiteral("#3: yahoo.com (en)")));
}

void TestReportPdfBasic::indexPageTitle_data()
{
    QTest::addColumn<QString>("titleOption");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("overview");

    // A set title option is written in front of the profile address unchanged.
    QTest::newRow("the option's words") << QStringLiteral("Keyword Position Report For") << kDay
                                        << QStringLiteral("Keyword Position Report For http://shop.example/") << true;
    // With no option set, the default text uses a lower-case "for".
    QTest::newRow("empty option") << QString() << kDay
                                  << QStringLiteral("Keyword Position Report for http://shop.example/") << true;
    // A start four days before the end gives a multi-day report, which has no overview heading and
    // no blue band.
    QTest::newRow("several days") << QStringLiteral("Rankings of") << kDay.addDays(-4)
                                  << QStringLiteral("Rankings of http://shop.example/") << false;
}

void TestReportPdfBasic::indexPageTitle()
{
    QFETCH(QString, titleOption);
    QFETCH(QDate, start);
    QFETCH(QString, title);
    QFETCH(bool, overview);
    PdfReportFixture& f = *m_fixture;
    f.addKeyword(kShop, QStringLiteral("shoes"));
    f.addResult(kShop, QStringLiteral("shoes"), kGoogle, 4, 4, kMorning);
    // Global options singleton; the report reads the title text from it.
    ProgramOptions::instance()->kprfText = titleOption;

    const auto report = f.pdfReport(kShop, start, kDay);
    QVERIFY(report->doBasicKeywordsExport());
    const PdfProbe probe(report->reportExportFileName());
    // The long title wraps where it may, also inside the address.
    QVERIFY2(probe.text(1).remove(QLatin1Char(' ')).contains(title.remove(QLatin1Char(' '))),
             qPrintable(probe.text(1)));
    // The overview and its band appear exactly when start and end are the same day.
    QCOMPARE(probe.text(1).contains(QStringLiteral("Overview")), overview);
    // Samples the band at the same point as indexPageOverview; for multi-day reports that point
    // must not be the band colour.
    QCOMPARE(probe.pixel(1, 100, 285) == QColor(0x33, 0x33, 0x99), overview);
}

void TestReportPdfBasic::rankCells_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("difDays");
    QTest::addColumn<bool>("hideBlock");
    QTest::addColumn<QString>("rank");
    QTest::addColumn<QColor>("block");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("changeInk");

    // Block colours by rank range: top10 was seen with ranks 5 and 7, top30 with 25; white marks
    // no rank, a failed check or a hidden block.
    const QColor top10(62, 238, 87);
    const QColor top30(218, 242, 55);
    const QColor white(Qt::white);
    // Previous 8, current 5: the change is 8 - 5 = +3, inked green.
    QTest::newRow("moved up") << 5 << 8 << -1 << false << "5" << top10 << "+3"
                              << "green";
    // A current 0 counts as place 100 in the change, so 12 - 100 gives -88, inked red. The rank
    // text stays "0" and the block white.
    QTest::newRow("not found now") << 0 << 12 << -1 << false << "0" << white << "-88"
                                   << "red";
    // A previous 0 gives an "X" mark in black instead of a number.
    QTest::newRow("not found before") << 7 << 0 << -1 << false << "7" << top10 << "X"
                                      << "black";
    // A failed previous check (-1) gives no change text, while current 25 still gets the top30
    // block.
    QTest::newRow("failed before") << 25 << -1 << -1 << false << "25" << top30 << ""
                                   << "";
    QTest::newRow("unchanged") << 7 << 7 << -1 << false << "7" << top10 << ""
                               << "";
    // A failed current check shows no rank and a white block.
    QTest::newRow("failed now") << -1 << 5 << -1 << false << "" << white << ""
                                << "";
    // Rank 150 is above the coloured ranges and shows no rank text.
    QTest::newRow("below the range") << 150 << 5 << -1 << false << "" << white << ""
                                     << "";
    QTest::newRow("block hidden") << 5 << 8 << -1 << true << "5" << white << "+3"
                                  << "green";
    // Seven days before the check there is no row: that counts as not found.
    QTest::newRow("days ago without a row") << 5 << 8 << 7 << false << "5" << top10 << "+95"
                                            << "green";
    // Three days before, the keyword stood at 9.
    QTest::newRow("days ago with a row") << 5 << 8 << 3 << false << "5" << top10 << "+4"
                                         << "green";
}

void TestReportPdfBasic::rankCells()
{
    QFETCH(int, current);
    QFETCH(int, previous);
    QFETCH(int, difDays);
    QFETCH(bool, hideBlock);
    QFETCH(QString, rank);
    QFETCH(QColor, block);
    QFETCH(QString, change);
    QFETCH(QString, changeInk);
    PdfReportFixture& f = *m_fixture;
    f.setEngines(kShop, {kGoogle});
    f.addKeyword(kShop, QStringLiteral("shoes"));
    // Earlier row three days before kDay; only the rows with a difDays of 3 read it.
    f.addResult(kShop, QStringLiteral("shoes"), kGoogle, 9, 9, QStringLiteral("2010-06-09 07:00:00"));
    // The row under test on kDay; its own previous value is used when difDays is -1.
    f.addResult(kShop, QStringLiteral("shoes"), kGoogle, current, previous, kMorning);

    const auto report = f.pdfReport(kShop, kDay, kDay);
    // -1 leaves the row's stored previous value in use; a positive count looks that many days back
    // instead.
    report->setCustomizeDifValue(difDays);
    report->setIsHideColorBlockForBasic(hideBlock);
    QVERIFY(report->doBasicKeywordsExport());
    const PdfProbe probe(report->reportExportFileName());
    // Keeps pages under a name built from the data tag, so each row's pages are told apart.
    probe.keepPages(QStringLiteral("basic-cell-") + QTest::currentDataTag());

    // One variant: the column is 300 wide, its left half holds the rank.
    const int width = columnWidth(1);
    // The rank takes the left half, width - width / 2, so an odd width gives the extra point to
    // the rank side.
    const QRectF rankArea(kFirstColumnLeft, kFirstRowTop, width - width / 2, kRowHeight);
    // The change area starts at width / 2 and stops 3 points short of the column's right edge.
    const QRectF changeArea(kFirstColumnLeft + width / 2, kFirstRowTop, width - width / 2 - 3, kRowHeight);
    QStringList inRank;
    QStringList inChange;
    // Page 2 is the first table page; page 1 is the index.
    for (const PdfProbe::Word& word : probe.words(2)) {
        if (isInside(word.box, rankArea))
            inRank << word.text;
        else if (isInside(word.box, changeArea))
            inChange << word.text;
    }
    QCOMPARE(inRank.join(QLatin1Char(' ')), rank);
    QCOMPARE(inChange.join(QLatin1Char(' ')), change);
    // Sampled 4 points in from the cell's top-left corner, inside the colour block and away from
    // the text.
    QCOMPARE(probe.pixel(2, kFirstColumnLeft + 4, kFirstRowTop + 4), block);
    if (!change.isEmpty()) {
        const PdfProbe::Word word = probe.word(2, change);
        // Right-aligned 3 points inside the column.
        QVERIFY(qAbs(word.box.right() - (kFirstColumnLeft + width - 3)) < 2);
        const QColor ink = probe.ink(2, word.box);
        QVERIFY2(changeInk == QLatin1String("green") ? isGreen(ink)
                 : changeInk == QLatin1String("red") ? isRed(ink)
                                                     : isBlack(ink),
                 qPrintable(ink.name()));
    }
}

// Each row gives the same change of +12 (17 - 5, 20 - 8, 100 - 88), so only the column width
// varies between rows, down to 25 points for twelve variants.
void TestReportPdfBasic::changeTextWholeInNarrowColumns_data()
{
    QTest::addColumn<int>("engines");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("previous");
    QTest::addColumn<QColor>("block");

    const QColor top10(62, 238, 87);
    // Colour expected for rank 88; top10 is the one expected for the other rows' ranks, 5 and 8.
    const QColor top100(241, 169, 44);
    // "+12" is about 22 points wide in bold: it fits the right half of a
    // column of 6 variants on A4 (50 wide), not of 7 (42) or more.
    QTest::newRow("one variant") << 1 << 5 << 17 << top10;
    QTest::newRow("six variants") << 6 << 5 << 17 << top10;
    QTest::newRow("seven variants") << 7 << 5 << 17 << top10;
    QTest::newRow("ten variants") << 10 << 8 << 20 << top10;
    QTest::newRow("twelve variants, two-digit rank") << 12 << 88 << 100 << top100;
}

void TestReportPdfBasic::changeTextWholeInNarrowColumns()
{
    QFETCH(int, engines);
    QFETCH(int, current);
    QFETCH(int, previous);
    QFETCH(QColor, block);
    PdfReportFixture& f = *m_fixture;
    QStringList keys;
    // Distinct variant keys, one per column; their count alone sets the column width.
    for (int k = 0; k < engines; ++k)
        keys << QStringLiteral("Google_Area%1_English").arg(k);
    f.setEngines(kShop, keys);
    f.addKeyword(kShop, QStringLiteral("shoes"));
    for (const QString& key : keys)
        f.addResult(kShop, QStringLiteral("shoes"), key, current, previous, kMorning);
    const auto report = f.pdfReport(kShop, kDay, kDay);
    QVERIFY(report->doBasicKeywordsExport());
    const PdfProbe probe(report->reportExportFileName());
    probe.keepPages(QStringLiteral("basic-narrow-") + QTest::currentDataTag());
    // The rank table's page is the last: twelve variants take the overview
    // over two pages.
    const int tablePage = probe.pageCount();
    const QImage page = probe.picture(tablePage);
    const QList<PdfProbe::Word> words = probe.words(tablePage);
    const int width = columnWidth(engines);
    for (int k = 0; k < engines; ++k) {
        // Column k in the first table row, from columnWidth's integer width.
        const QRectF column(kFirstColumnLeft + k * width, kFirstRowTop, width, kRowHeight);
        PdfProbe::Word change;
        PdfProbe::Word rank;
        for (const PdfProbe::Word& word : words) {
            if (!isInside(word.box, column))
                continue;
            if (word.text == QLatin1String("+12"))
                change = word;
            else if (word.text == QString::number(current))
                rank = word;
        }
        // The message names the column index when either word is missing from it.
        QVERIFY2(!change.text.isEmpty() && !rank.text.isEmpty(), qPrintable(QString::number(k)));
        // The whole change inside its column, right of the rank and clear
        // of the colour block, which still shows at the column's left.
        QVERIFY(change.box.right() <= column.right() + 0.5);
        // Half a point of tolerance for the text boxes; the rank must end before the change
        // begins.
        QVERIFY2(rank.box.right() <= change.box.left() + 0.5,
                 qPrintable(QStringLiteral("rank to %1, change from %2").arg(rank.box.right()).arg(change.box.left())));
        // The change text must not sit on top of the block colour.
        QVERIFY(!holdsColour(page, change.box.toAlignedRect(), block));
        // Two points in from the column's left edge, the block must still show.
        QVERIFY(isNear(page.pixelColor(int(column.left()) + 2, kFirstRowTop + 4), block));
        // The plus sign is inked green: a gain does not read as a loss.
        const QRectF plus(change.box.left(), change.box.top(), change.box.width() / 4, change.box.height());
        QVERIFY2(isGreen(probe.ink(tablePage, plus)), qPrintable(probe.ink(tablePage, plus).name()));
    }
}

void TestReportPdfBasic::tablePages_data()
{
    QTest::addColumn<int>("keywords");
    QTest::addColumn<int>("pages");

    // Worked pages: the index page plus table pages of 20 rows each; 0 and 20 keywords still give
    // one table page, 21 give 2, 41 give 3.
    QTest::newRow("none") << 0 << 2;
    QTest::newRow("one page full") << 20 << 2;
    QTest::newRow("one more") << 21 << 3;
    QTest::newRow("three pages") << 41 << 4;
}

void TestReportPdfBasic::tablePages()
{
    QFETCH(int, keywords);
    QFETCH(int, pages);
    PdfReportFixture& f = *m_fixture;
    f.setEngines(kShop, {kGoogle});
    for (int i = 0; i < keywords; ++i) {
        f.addKeyword(kShop, keywordName(i));
        // Distinct ranks 1 to n in the one Google column.
        f.addResult(kShop, keywordName(i), kGoogle, i + 1, i + 1, kMorning);
    }
    const auto report = f.pdfReport(kShop, kDay, kDay);
    QVERIFY(report->doBasicKeywordsExport());
    const PdfProbe probe(report->reportExportFileName());
    probe.keepPages(QStringLiteral("basic-pages-") + QTest::currentDataTag());
    QCOMPARE(probe.pageCount(), pages);

    // Every table page: furniture, the table frame with its header band, and
    // its keywords from the top row on.
    for (int page = 2; page <= pages; ++page) {
        // A one-by-two sample at y = 100 must be black.
        QCOMPARE(probe.ink(page, QRectF(300, 99, 1, 2)), QColor(Qt::black));
        // Table header band between y = 120 and 150, as engineHeaders also uses.
        QCOMPARE(probe.pixel(page, 100, 135), QColor(0x33, 0x33, 0x99));
        const QList<PdfProbe::Word> words = probe.words(page);
        // Index of the first keyword on this table page, 20 per page; last is clamped to the
        // keyword count on the final page.
        const int first = (page - 2) * 20;
        const int last = std::min(keywords, first + 20) - 1;
        QStringList names;
        for (const PdfProbe::Word& word : words) {
            if (word.text.startsWith(QLatin1String("kw")))
                names << word.text;
        }
        QCOMPARE(names.size(), last - first + 1);
        // With no keywords the table page is still drawn but holds no rows, so the position checks
        // are skipped.
        if (names.isEmpty())
            continue;
        QCOMPARE(names.first(), keywordName(first));
        // The first keyword sits in the top row of the keyword column; the last sits last - first
        // rows below it.
        QVERIFY(isInside(probe.word(page, keywordName(first)).box, QRectF(70, kFirstRowTop, 155, kRowHeight)));
        QVERIFY(isInside(probe.word(page, keywordName(last)).box,
                         QRectF(70, kFirstRowTop + kRowHeight * (last - first), 155, kRowHeight)));
    }
}

void TestReportPdfBasic::chosenKeywordsInStoreOrder()
{
    PdfReportFixture& f = *m_fixture;
    for (const QString& name : {QStringLiteral("apple"), QStringLiteral("banana"), QStringLiteral("cherry")}) {
        f.addKeyword(kShop, name);
        f.addResult(kShop, name, kGoogle, 3, 3, kMorning);
    }
    const auto report = f.pdfReport(kShop, kDay, kDay);
    // Matched exactly; a name the profile does not have gets no row.
    report->setExportKeywords(
        {QStringLiteral("cherry"), QStringLiteral("apple"), QStringLiteral("Banana"), QStringLiteral("durian")});
    QVERIFY(report->doBasicKeywordsExport());
    const QString text = PdfProbe(report->reportExportFileName()).text(2);
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("apple.*cherry"))), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("banana"), Qt::CaseInsensitive));
    QVERIFY(!text.contains(QStringLiteral("durian")));
}

void TestReportPdfBasic::engineHeaders_data()
{
    QTest::addColumn<int>("engines");
    QTest::addColumn<QString>("keywordOption");
    QTest::addColumn<QStringList>("headers");

    // Up to six variants the headers show their labels; a long label wraps across lines within its
    // header cell.
    QTest::newRow("six variants: their labels")
        << 6 << QStringLiteral("Keyword")
        << QStringList{"Keyword",        "google.com (en)", "uk.bing.com (en)", "yahoo.com (en)",
                       "google.ca (fr)", "ask.com (en)",    "aol.com (en)"};
    // From seven variants on the headers become numbers; the keyword column takes its heading from
    // the keywordText option.
    QTest::newRow("seven variants: numbers")
        << 7 << QStringLiteral("Term") << QStringList{"Term", "#1", "#2", "#3", "#4", "#5", "#6", "#7"};
    // An empty option falls back to "Keyword"; with no variants the keyword column stands alone.
    QTest::newRow("no variant: the keyword column alone") << 0 << QString() << QStringList{"Keyword"};
}

void TestReportPdfBasic::engineHeaders()
{
    QFETCH(int, engines);
    QFETCH(QString, keywordOption);
    QFETCH(QStringList, headers);
    PdfReportFixture& f = *m_fixture;
    const QStringList keys{kGoogle,
                           kBing,
                           kYahoo,
                           QStringLiteral("Google_Canada_French"),
                           QStringLiteral("Ask_USA_English"),
                           QStringLiteral("AOL_USA_English"),
                           QStringLiteral("Google_Germany_German")};
    // The first engines keys in list order; the seventh key appears only in the seven-variant row.
    f.setEngines(kShop, keys.mid(0, engines));
    ProgramOptions::instance()->keywordText = keywordOption;
    f.addKeyword(kShop, QStringLiteral("shoes"));
    // A result only on the last variant, so finding its rank "4" pins down where the last column
    // lies.
    if (engines > 0)
        f.addResult(kShop, QStringLiteral("shoes"), keys.at(engines - 1), 4, 6, kMorning);

    const auto report = f.pdfReport(kShop, kDay, kDay);
    QVERIFY(report->doBasicKeywordsExport());
    const PdfProbe probe(report->reportExportFileName());
    probe.keepPages(QStringLiteral("basic-headers-") + QTest::currentDataTag());
    // The header band's texts, column by column (a long label wraps).
    const int width = engines > 0 ? columnWidth(engines) : 0;
    const QList<PdfProbe::Word> words = probe.words(2);
    QStringList shown;
    for (int column = 0; column <= engines; ++column) {
        const QRectF header =
            column == 0 ? QRectF(70, 120, 155, 30) : QRectF(kFirstColumnLeft + (column - 1) * width, 120, width, 30);
        QStringList texts;
        for (const PdfProbe::Word& word : words) {
            if (isInside(word.box, header))
                texts << word.text;
        }
        shown << texts.join(QLatin1Char(' '));
    }
    QCOMPARE(shown, headers);
    if (engines > 0) {
        // The last variant's cell holds the rank.
        const QRectF cell(kFirstColumnLeft + (engines - 1) * width, kFirstRowTop, width - width / 2, kRowHeight);
        QVERIFY(isInside(probe.word(2, QStringLiteral("4")).box, cell));
    }
}

void TestReportPdfBasic::groupEngineModeLeavesOutGroupedKeywords()
{
    PdfReportFixture& f = *m_fixture;
    for (const QString& name : {QStringLiteral("apple"), QStringLiteral("banana")}) {
        f.addKeyword(kShop, name);
        f.addResult(kShop, name, kGoogle, 3, 3, kMorning);
    }
    // banana belongs to the group "fruit"; apple is in no group.
    f.addGroup(kShop, QStringLiteral("fruit"), {QStringLiteral("banana")});
    // With group engine mode on, the basic table leaves out any keyword that belongs to a group.
    ProgramOptions::instance()->isEnableGroupEngineMode = true;
    const auto report = f.pdfReport(kShop, kDay, kDay);
    QVERIFY(report->doBasicKeywordsExport());
    const QString text = PdfProbe(report->reportExportFileName()).text(2);
    QVERIFY(text.contains(QStringLiteral("apple")));
    QVERIFY(!text.contains(QStringLiteral("banana")));
}

void TestReportPdfBasic::addMoreDataPage_data()
{
    QTest::addColumn<int>("months");
    QTest::addColumn<int>("keywords");
    QTest::addColumn<int>("height");

    // (months * 28 + 56) * keywords when the rows fit in it.
    QTest::newRow("stored height") << 1 << 10 << 840;
    // The stored height would be 56: the page grows to hold the rows.
    QTest::newRow("too small for its rows") << 0 << 1 << 238;
    // With no keywords the page is 240 high.
    QTest::newRow("no keywords") << 1 << 0 << 240;
}

void TestReportPdfBasic::addMoreDataPage()
{
    QFETCH(int, months);
    QFETCH(int, keywords);
    QFETCH(int, height);
    PdfReportFixture& f = *m_fixture;
    f.setEngines(kShop, {kGoogle});
    for (int i = 0; i < keywords; ++i) {
        f.addKeyword(kShop, keywordName(i));
        f.addResult(kShop, keywordName(i), kGoogle, 2, 5, kMorning);
        // A second result a month earlier with rank 40, which the May block is expected to show.
        f.addResult(kShop, keywordName(i), kGoogle, 40, 60, QStringLiteral("2010-05-12 08:00:00"));
    }
    ProgramOptions* options = ProgramOptions::instance();
    options->addMoreDataInReportForMonthsAgo = true;
    options->monthsAgoForAddMoreData = months;

    const auto report = f.pdfReport(kShop, kDay, kDay);
    QVERIFY(report->doBasicKeywordsExport());
    const PdfProbe probe(report->reportExportFileName());
    probe.keepPages(QStringLiteral("basic-more-") + QTest::currentDataTag());
    // A single 800-wide page: with this option the export holds only the add-more-data page, with
    // no index or table pages.
    QCOMPARE(probe.pageCount(), 1);
    QCOMPARE(probe.pageSize(1).toSize(), QSize(800, height));
    // No furniture, no frame: month labels and rows only.
    QVERIFY(!probe.text(1).contains(QStringLiteral("Acme")));
    const QList<PdfProbe::Word> words = probe.words(1);
    QStringList labels;
    for (const PdfProbe::Word& word : words) {
        if (word.text == QLatin1String("Jun") || word.text == QLatin1String("May"))
            labels << word.text;
        // No text may run below the page's computed height.
        QVERIFY2(word.box.bottom() <= height, qPrintable(word.text));
    }
    // Zero months back shows only the report's month; one month adds May after Jun.
    const QStringList expectedLabels = months == 0 ? QStringList{"Jun"} : QStringList{"Jun", "May"};
    QCOMPARE(labels, expectedLabels);
    // The month label is drawn in an ink other than black.
    QCOMPARE(isBlack(probe.ink(1, probe.word(1, QStringLiteral("Jun")).box)), false);
    if (keywords > 0 && months > 0) {
        // The May block shows May's ranks.
        const PdfProbe::Word may = probe.word(1, QStringLiteral("May"));
        // May's rank 40 must appear below the May label.
        QVERIFY(std::any_of(words.cbegin(), words.cend(), [&](const PdfProbe::Word& word) {
            return word.text == QLatin1String("40") && word.box.top() > may.box.top();
        }));
    }
}

void TestReportPdfBasic::oneFilePerGroup()
{
    PdfReportFixture& f = *m_fixture;
    for (const QString& name : {QStringLiteral("apple"), QStringLiteral("banana"), QStringLiteral("carrot")}) {
        f.addKeyword(kShop, name);
        f.addResult(kShop, name, kGoogle, 3, 3, kMorning);
    }
    // Two groups: fruit holds apple and banana, and veg holds carrot.
    f.addGroup(kShop, QStringLiteral("fruit"), {QStringLiteral("apple"), QStringLiteral("banana")});
    f.addGroup(kShop, QStringLiteral("veg"), {QStringLiteral("carrot")});

    const auto report = f.pdfReport(kShop, kDay, kDay);
    // The group report writes one file per group, named "(Basic-" plus the group name, then ")",
    // the host and the day.
    QVERIFY(report->doBasicGroupReport());
    const QString fruit = f.exportDir() + QStringLiteral("/(Basic-fruit)shop.example(2010-06-12).pdf");
    const QString veg = f.exportDir() + QStringLiteral("/(Basic-veg)shop.example(2010-06-12).pdf");
    // Exactly the two group files, fruit then veg, and no plain basic export.
    QCOMPARE(ReportFixture::entries(f.exportDir()),
             QStringList({QFileInfo(fruit).fileName(), QFileInfo(veg).fileName()}));
    // After the run the export name holds the veg file's path.
    QCOMPARE(report->reportExportFileName(), veg);
    const QString fruitTable = PdfProbe(fruit).text(2);
    QVERIFY(fruitTable.contains(QStringLiteral("apple")) && fruitTable.contains(QStringLiteral("banana")));
    // Each group's table holds only that group's keywords.
    QVERIFY(!fruitTable.contains(QStringLiteral("carrot")));
    const PdfProbe vegProbe(veg);
    // Each group file has its own A4 index page with an overview, followed by its table page.
    QCOMPARE(vegProbe.pageSize(1).toSize(), QSize(595, 842));
    QVERIFY(vegProbe.text(1).contains(QStringLiteral("Overview")));
    QVERIFY(vegProbe.text(2).contains(QStringLiteral("carrot")));
    QVERIFY(!vegProbe.text(2).contains(QStringLiteral("apple")));
}

void TestReportPdfBasic::profileWithoutGroupsGetsNoFile()
{
    PdfReportFixture& f = *m_fixture;
    f.addKeyword(kShop, QStringLiteral("apple"));
    const auto report = f.pdfReport(kShop, kDay, kDay);
    // Neither group report runs when the profile has no groups: both return false, no export name
    // is set and no file is written.
    QVERIFY(!report->doBasicGroupReport());
    QVERIFY(!report->doGraphicGroupReport());
    QVERIFY(report->reportExportFileName().isEmpty());
    QVERIFY(ReportFixture::entries(f.exportDir()).isEmpty());
    // ModalSeam records no call.
    QVERIFY(ModalSeam::calls().isEmpty());
}

QTEST_MAIN(TestReportPdfBasic)
#include "tst_reportpdfbasic.moc"
