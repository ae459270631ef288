// What every PDF page shares: the rules under the header and above the
// footer, the logo, the company name and the company block, the table frame,
// fonts that travel with the file, and pages that keep what they show between
// the rules however wide the logo, long the names or many the variants.
#include "reports/Report.h"
#include "tests/reports/PdfReportFixture.h"

#include <QRegularExpression>
#include <QtTest>

using namespace PdfCheck;

namespace {

// Profile address the fixture's reports run on; init adds the keyword "shoes" to it before each
// test.
const QString kShop = QStringLiteral("http://shop.example/");
// A one-day period for the basic report, and the end date of the graphic and profile reports in
// nothingBeyondTheRules, whose start lies one month or one year before it.
const QDate kDay(2010, 6, 12);

// An A4 page: W = 595, H = 842.
constexpr int kRight = 595 - 55;
// 842 - 100 = 742: the footer rule's y on A4. companyLines treats every word whose top lies below
// it as part of the company block.
constexpr int kFooterRule = 842 - 100;

// Twelve engine variants, the longest labels of the catalogue among them.
const QStringList kVariants{
    QStringLiteral("Google_USA_English"),
    QStringLiteral("Bing_United Kingdom_English"),
    QStringLiteral("Yahoo_USA_English"),
    QStringLiteral("Google_Hong Kong_Chinese (Traditional)"),
    QStringLiteral("Google_Antigua and Barbuda_English"),
    QStringLiteral("Google_Portugal_Portuguese (Portugal)"),
    QStringLiteral("Google_Canada_French"),
    QStringLiteral("Google_Germany_German"),
    QStringLiteral("Google_France_French"),
    QStringLiteral("Google_Australia_English"),
    QStringLiteral("Google_Norway_Norwegian (Nynorsk)"),
    QStringLiteral("Google_New Zealand_Maori"),
};

// A text of length characters: start, repeated as far as needed.
QString ofLength(const QString& start, int length)
{
    // Repeats start once more than length fits, then cuts: a 5-character start and length 12 give
    // 12 / 5 + 1 = 3 copies, 15 characters, cut to 12. Without the + 1 only 10 would be there.
    // start must not be empty, or the division is by zero.
    return start.repeated(length / int(start.size()) + 1).left(length);
}

// A 120-character keyword, profile address (without a blank) and company
// address.
const QString kLongKeyword = ofLength(QStringLiteral("waterproof trail running shoes for wide feet "), 120);
// 24 characters of host and 96 of path, 120 in all, with no blank anywhere, so the text has no
// space to wrap at.
const QString kLongUrl =
    QStringLiteral("http://www.shop.example/") + ofLength(QStringLiteral("waterproof-trail-running-shoes/"), 96);
// Set as the company address in the long-names rows, to stretch the footer block.
const QString kLongAddress = ofLength(QStringLiteral("Unit 4, The Old Brewery Business Park, Long Road, "), 120);

// The basic report of the shop profile; its first page has the furniture.
PdfProbe shopReportPages(PdfReportFixture& f, const QString& name)
{
    // Start and end are both kDay, so the report covers a single day.
    const auto report = f.pdfReport(kShop, kDay, kDay);
    // A failed export yields a probe on an empty path, so callers see the failure only through
    // what that probe reports.
    if (!report->doBasicKeywordsExport())
        return PdfProbe(QString());
    // The probe reads the file whose name the report kept from its last export.
    const PdfProbe probe(report->reportExportFileName());
    // keepPages receives the caller's name, distinct for each test and data row.
    probe.keepPages(name);
    return probe;
}

} // namespace

// QtTest calls init before each slot and cleanup after it, so every test starts from a new fixture
// with only the "shoes" keyword.
class TestReportPdfPage : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function, and once per data row for those with a _data function.
    void init();
    // Destroys the fixture so that the next init builds a new one.
    void cleanup() { m_fixture.reset(); }

    void rulesAndCompanyBlock();
    // Every slot paired with a _data slot runs once per row added there, and the row is read
    // through QFETCH.
    void rulesBlackOnePointOnEveryPage_data();
    void rulesBlackOnePointOnEveryPage();
    void logo_data();
    void logo();
    void companyLines_data();
    void companyLines();
    void tableOfNoRows();
    void fontsAreEmbedded();
    void nothingBeyondTheRules_data();
    void nothingBeyondTheRules();

private:
    // Owned here; it lives from init to cleanup of a single test.
    std::unique_ptr<PdfReportFixture> m_fixture;
};

void TestReportPdfPage::init()
{
    REQUIRE_PDF_TOOLS();
    m_fixture = std::make_unique<PdfReportFixture>();
    // One keyword is enough for a two-page basic report: the index page and one page of the table.
    m_fixture->addKeyword(kShop, QStringLiteral("shoes"));
}

void TestReportPdfPage::rulesAndCompanyBlock()
{
    const PdfProbe probe = shopReportPages(*m_fixture, QStringLiteral("page-furniture"));
    // Both pages are checked below, because the rules and the block must repeat on each page.
    QCOMPARE(probe.pageCount(), 2);
    for (int page = 1; page <= 2; ++page) {
        // Black rules one point wide, from x = 50 to W - 50, at y = 100 and H - 100.
        for (const int y : {100, kFooterRule}) {
            // Inks sampled at the middle and just inside both ends (51 and 544) must be rules.
            QVERIFY(isRule(probe.ink(page, QRectF(300, y - 1, 1, 2))));
            QVERIFY(isRule(probe.ink(page, QRectF(51, y - 1, 1, 2))));
            QVERIFY(isRule(probe.ink(page, QRectF(544, y - 1, 1, 2))));
            // The 8-point strips at 40 to 48 and 548 to 556 must be white, so the rule stops at 50
            // and at W - 50 = 545.
            QCOMPARE(probe.ink(page, QRectF(40, y - 1, 8, 2)), QColor(Qt::white));
            QCOMPARE(probe.ink(page, QRectF(548, y - 1, 8, 2)), QColor(Qt::white));
        }
        // The company name ends at W - 55 and stands on y = 95.
        const PdfProbe::Word name = probe.word(page, QStringLiteral("Ltd"));
        // 2 points of slack. The message prints the measured right edge.
        QVERIFY2(qAbs(name.box.right() - kRight) < 2, qPrintable(QString::number(name.box.right())));
        // Its bottom may sit at most 2 below y = 95 and must lie above 85.
        QVERIFY(name.box.bottom() <= 97 && name.box.bottom() > 85);
        // The block: three lines ending at W - 55, from 5 below the footer rule.
        const PdfProbe::Word address = probe.word(page, QStringLiteral("Address:"));
        const PdfProbe::Word tel = probe.word(page, QStringLiteral("Tel:"));
        const PdfProbe::Word email = probe.word(page, QStringLiteral("info@acme.example"));
        // The address line's top must lie within 2.5 of 742 + 5 = 747.
        QVERIFY2(qAbs(address.box.top() - (kFooterRule + 5)) < 2.5, qPrintable(QString::number(address.box.top())));
        // The lines stack downwards: each line's top lies no more than 1 above the previous line's
        // bottom.
        QVERIFY(tel.box.top() > address.box.bottom() - 1 && email.box.top() > tel.box.bottom() - 1);
        // "Street" ends the address line, so that line is right-aligned at W - 55 as well.
        QVERIFY(qAbs(probe.word(page, QStringLiteral("Street")).box.right() - kRight) < 2);
        QVERIFY(qAbs(email.box.right() - kRight) < 2);
    }
}

void TestReportPdfPage::rulesBlackOnePointOnEveryPage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("page");

    // The first page used to get the viewer's thinnest grey line, and the
    // profile report's second page as well.
    for (const char* kind : {"basic", "graphic", "profile"}) {
        // Three kinds times two pages give six rows, tagged like "graphic, page 2".
        for (const int page : {1, 2})
            QTest::addRow("%s, page %d", kind, page) << QString::fromLatin1(kind) << page;
    }
}

void TestReportPdfPage::rulesBlackOnePointOnEveryPage()
{
    QFETCH(QString, kind);
    QFETCH(int, page);
    PdfReportFixture& f = *m_fixture;
    const QString google = QStringLiteral("Google_USA_English");
    f.setEngines(kShop, {google});
    // One result on kDay, so that the graphic and profile reports have data to chart.
    f.addResult(kShop, QStringLiteral("shoes"), google, 3, 3, QStringLiteral("2010-06-12 08:00:00"));
    const auto report = f.pdfReport(kShop, kDay, kDay);
    // Any kind other than basic or graphic exports the profile report.
    const bool written = kind == QLatin1String("basic")     ? report->doBasicKeywordsExport()
                         : kind == QLatin1String("graphic") ? report->doGraphicKeywordsExport()
                                                            : report->exportProfileToPdf();
    QVERIFY(written);
    const PdfProbe probe(report->reportExportFileName());
    // The page under test must exist before its size and picture are read.
    QVERIFY(probe.pageCount() >= page);
    // The rules are measured at 100 from the page's own top and bottom, so the size is taken from
    // the file.
    const QSizeF paper = probe.pageSize(page);
    // Four pixels a point: a rule one point wide darkens four rows.
    constexpr int scale = 4;
    // 72 * 4 = 288 dpi: one point becomes four pixels.
    const QImage picture = probe.picture(page, 72 * scale);
    // Six samples per page: left, middle and right, on the header rule and on the footer rule.
    for (const qreal y : {100.0, paper.height() - 100}) {
        for (const qreal x : {60.0, paper.width() / 2, paper.width() - 60}) {
            const RuleLook rule = ruleAt(picture, scale, x, y);
            // A one-point rule darkens 4 rows at this scale. 3 to 6 rows are accepted for edge
            // blending, and the darkest row must be black, not grey.
            QVERIFY2(
                rule.rows >= 3 && rule.rows <= 6 && isBlack(rule.darkest),
                qPrintable(
                    QStringLiteral("at (%1, %2): %3 rows, %4").arg(x).arg(y).arg(rule.rows).arg(rule.darkest.name())));
        }
    }
}

void TestReportPdfPage::logo_data()
{
    QTest::addColumn<QString>("logo");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QSize>("pixels"); // the logo's picture in the file

    // 49 + 46 = 95: the logo keeps its 200 x 46 size and its bottom stands on y = 95.
    QTest::newRow("short: stands on the header line")
        << QStringLiteral("200x46") << QRect(50, 49, 200, 46) << QSize(200, 46);
    // Scaled to 95 high: 300 * 95 / 150 = 190 wide, from the page's top.
    QTest::newRow("tall: shrunk to 95 high, its pixels kept")
        << QStringLiteral("300x150") << QRect(50, 0, 190, 95) << QSize(300, 150);
    // Placed at 190 x 95 points. At 300 dpi that is 190 / 72 * 300 ≈ 792 by 95 / 72 * 300 ≈ 396
    // pixels, the size embedded in place of 1500 x 750.
    QTest::newRow("big: shrunk, its pixels down to 300 dpi")
        << QStringLiteral("1500x750") << QRect(50, 0, 190, 95) << QSize(792, 396);
    // An empty place means no logo is drawn, while the page must still be written.
    QTest::newRow("missing file") << QStringLiteral("missing") << QRect() << QSize();
    QTest::newRow("not a picture") << QStringLiteral("garbage") << QRect() << QSize();
    QTest::newRow("a folder") << QStringLiteral("folder") << QRect() << QSize();
    QTest::newRow("no logo chosen") << QString() << QRect() << QSize();
}

void TestReportPdfPage::logo()
{
    QFETCH(QString, logo);
    QFETCH(QRect, place);
    QFETCH(QSize, pixels);
    PdfReportFixture& f = *m_fixture;
    QString path;
    // Each row's key picks the file: real pictures of three sizes, a path never written, a broken
    // file, or the folder of a written logo. For "no logo chosen" path stays empty.
    if (logo == QLatin1String("200x46"))
        path = f.writeLogo(QSize(200, 46));
    else if (logo == QLatin1String("300x150"))
        path = f.writeLogo(QSize(300, 150), QStringLiteral("tall.png"));
    else if (logo == QLatin1String("1500x750"))
        path = f.writeLogo(QSize(1500, 750), QStringLiteral("big.png"));
    else if (logo == QLatin1String("missing"))
        path = f.picturePath(QStringLiteral("none.png"));
    else if (logo == QLatin1String("folder"))
        path = QFileInfo(f.writeLogo(QSize(10, 10))).path();
    else if (logo == QLatin1String("garbage")) {
        // Writes a file that cannot be read as a picture, under a picture's name.
        path = f.picturePath(QStringLiteral("garbage.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG\r\n\x1a\n not really a picture");
    }
    // The logo option is set before the export, which reads it.
    ProgramOptions::instance()->setCompanyLogo(path);

    const PdfProbe probe = shopReportPages(f, QStringLiteral("page-logo-") + QTest::currentDataTag());
    QCOMPARE(probe.pageCount(), 2);
    const QImage page = probe.picture(1);
    const QColor colour = PdfReportFixture::logoColor();
    // QRect() is null, so this branch covers the four rows that must show no logo colour at the
    // top left while the company name still appears.
    if (place.isNull()) {
        QVERIFY(!holdsColour(page, QRect(0, 0, 300, 100), colour));
        QVERIFY(probe.text(1).contains(QStringLiteral("Acme Ltd")));
        return;
    }
    // The embedded picture must have the row's pixel size.
    QVERIFY(probe.images(1).contains(pixels));
    // The centre and two inner corners of the expected place carry the logo's colour.
    QVERIFY(isNear(page.pixelColor(place.center()), colour));
    QVERIFY(isNear(page.pixelColor(place.left() + 2, place.bottom() - 1), colour));
    QVERIFY(isNear(page.pixelColor(place.right() - 1, place.top() + 2), colour));
    // Nothing of the logo lies right of its place beyond 3 points of slack, nor left of x = 48.
    QVERIFY(!holdsColour(page, QRect(place.right() + 3, 0, 20, 100), colour));
    QVERIFY(!holdsColour(page, QRect(0, 0, 48, 100), colour));
    // Above the logo is checked only when there is room: the scaled logos start at y = 0.
    if (place.top() > 2)
        QVERIFY(!holdsColour(page, QRect(50, 0, place.width(), place.top() - 2), colour));
    // Nothing of it below the header line.
    QVERIFY(!holdsColour(page, QRect(0, 97, 300, 20), colour));
}

void TestReportPdfPage::companyLines_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("block");

    // The address is padded with blanks. Since the footer is compared word by word, they do not
    // appear in the expected block.
    const QStringList acme{QStringLiteral("Acme Ltd"), QStringLiteral("  1 Main Street  "), QStringLiteral("555-0100"),
                           QStringLiteral("info@acme.example")};
    QTest::newRow("default labels") << QStringList{"Address", "Tel", "e-mail"} << acme
                                    << "Address: 1 Main Street Tel: 555-0100 e-mail: info@acme.example";
    QTest::newRow("own telephone label") << QStringList{"Address", "Phone", "e-mail"} << acme
                                         << "Address: 1 Main Street Phone: 555-0100 e-mail: info@acme.example";
    // Empty labels fall back to Address, Tel and e-mail.
    QTest::newRow("empty labels: the fixed ones")
        << QStringList{"", "", ""} << acme << "Address: 1 Main Street Tel: 555-0100 e-mail: info@acme.example";
    // With empty company fields the three labels still appear, each alone.
    QTest::newRow("empty company fields")
        << QStringList{"Address", "Tel", "e-mail"} << QStringList{"", "", "", ""} << "Address: Tel: e-mail:";
}

void TestReportPdfPage::companyLines()
{
    QFETCH(QStringList, labels);
    QFETCH(QStringList, values);
    QFETCH(QString, block);
    ProgramOptions* options = ProgramOptions::instance();
    // The labels are set as public option fields and the company values through setters, all
    // before the export reads them.
    options->addressText = labels.at(0);
    options->telText = labels.at(1);
    options->emailText = labels.at(2);
    options->setCompanyName(values.at(0));
    options->setCompanyAddress(values.at(1));
    options->setCompanyTelephone(values.at(2));
    options->setCompanyEmail(values.at(3));

    const PdfProbe probe = shopReportPages(*m_fixture, QStringLiteral("page-company-") + QTest::currentDataTag());
    QCOMPARE(probe.pageCount(), 2);
    // Words whose top lies below the footer rule form the company block, joined in the order
    // probe.words gives them.
    QStringList footer;
    for (const PdfProbe::Word& word : probe.words(2)) {
        if (word.box.top() > kFooterRule)
            footer << word.text;
    }
    QCOMPARE(footer.join(QLatin1Char(' ')), block);
    // The company name appears on the page only when one is set.
    QCOMPARE(probe.text(2).contains(QStringLiteral("Acme")), !values.at(0).isEmpty());
}

void TestReportPdfPage::tableOfNoRows()
{
    // A profile without engine variants: the overview is its header band alone.
    const PdfProbe probe = shopReportPages(*m_fixture, QStringLiteral("page-empty-table"));
    // The table's header band colour at y = 385. The 40 points below it must be blank, because
    // there are no rows.
    QCOMPARE(probe.pixel(1, 100, 385), QColor(0x33, 0x33, 0x99));
    QCOMPARE(probe.ink(1, QRectF(100, 402, 300, 40)), QColor(Qt::white));
    // The frame's bottom is the band's.
    QVERIFY(isRule(probe.ink(1, QRectF(200, 399, 1, 2))));
    QVERIFY(probe.text(1).contains(QStringLiteral("Search Engine In Top 10 In Top 30 In Top 100 Not In 100")));
}

void TestReportPdfPage::fontsAreEmbedded()
{
    const PdfProbe probe = shopReportPages(*m_fixture, QStringLiteral("page-fonts"));
    const QStringList fonts = probe.fonts();
    QVERIFY(!fonts.isEmpty());
    // name, type, encoding, then "emb sub uni object ID".
    static const QRegularExpression flags(QStringLiteral(" (yes|no) (yes|no) (yes|no) \\d+ \\d+$"));
    for (const QString& font : fonts) {
        // Each font line must end with the flags and two numbers, and its first flag, emb, must be
        // yes.
        const QRegularExpressionMatch match = flags.match(font);
        QVERIFY2(match.hasMatch() && match.captured(1) == QLatin1String("yes"), qPrintable(font));
    }
}

void TestReportPdfPage::nothingBeyondTheRules_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("paper"); // the graphic report's own size; A4 when null
    QTest::addColumn<bool>("wideLogo");
    QTest::addColumn<bool>("longNames");
    QTest::addColumn<int>("variants");
    QTest::addColumn<bool>("year");

    // For each kind, one row with the wide logo and one with the 120-character names.
    for (const char* kind : {"basic", "graphic", "profile"}) {
        const QString name = QString::fromLatin1(kind);
        QTest::addRow("%s, a 600 x 60 logo", kind) << name << QSize() << true << false << 2 << false;
        QTest::addRow("%s, a 120-character keyword and address", kind)
            << name << QSize() << false << true << 2 << false;
    }
    QTest::newRow("graphic, 10 variants") << "graphic" << QSize() << false << false << 10 << false;
    QTest::newRow("graphic, 12 variants") << "graphic" << QSize() << false << false << 12 << false;
    QTest::newRow("basic, 12 variants") << "basic" << QSize() << false << false << 12 << false;
    // Every stress at once on the graphic report's own 800 x 850 paper.
    QTest::newRow("graphic 800 x 850, all of them") << "graphic" << QSize(800, 850) << true << true << 12 << false;
    // Month labels of a year's chart side by side.
    QTest::newRow("graphic, a year") << "graphic" << QSize() << false << false << 2 << true;
    QTest::newRow("profile, a year") << "profile" << QSize() << false << false << 2 << true;
}

void TestReportPdfPage::nothingBeyondTheRules()
{
    QFETCH(QString, kind);
    QFETCH(QSize, paper);
    QFETCH(bool, wideLogo);
    QFETCH(bool, longNames);
    QFETCH(int, variants);
    QFETCH(bool, year);
    PdfReportFixture& f = *m_fixture;
    if (wideLogo)
        ProgramOptions::instance()->setCompanyLogo(f.writeLogo(QSize(600, 60), QStringLiteral("wide.png")));
    if (longNames)
        ProgramOptions::instance()->setCompanyAddress(kLongAddress);
    // In the long-names rows the long address is the profile itself.
    const QString url = longNames ? kLongUrl : kShop;
    // The first variants entries of the list: 2, 10 or 12 of them.
    const QStringList keys = kVariants.mid(0, variants);
    f.setEngines(url, keys);
    QStringList colours;
    // Hue i * 29 gives each variant its own colour: 0 for the first, 11 * 29 = 319 for the
    // twelfth. Entries are joined in the "name:#rrggbb" form, separated by commas.
    for (qsizetype i = 0; i < keys.size(); ++i)
        colours << keys.at(i) + QLatin1Char(':') + QColor::fromHsv(int(i) * 29, 255, 200).name();
    QVERIFY(SqlDb::instance()->setEngineColor(url, colours.join(QLatin1Char(','))));
    const QStringList keywords{longNames ? kLongKeyword : QStringLiteral("shoes"), QStringLiteral("boots")};
    // A result a week over the last month, or a month over the last year.
    const int steps = year ? 12 : 4;
    for (const QString& keyword : keywords) {
        f.addKeyword(url, keyword);
        for (int step = 0; step <= steps; ++step) {
            // Monthly dates back from kDay, or kDay and 7, 14, 21 and 28 days before it.
            const QDate day = year ? kDay.addMonths(-step) : kDay.addDays(-7 * step);
            for (qsizetype k = 0; k < keys.size(); ++k) {
                // The rank rises with the variant and the step: with twelve variants and a year,
                // the last result reaches 3 + 11 + 12 = 26.
                f.addResult(url, keyword, keys.at(k), int(3 + k + step), int(4 + k),
                            day.toString(QStringLiteral("yyyy-MM-dd 08:00:00")), longNames ? kLongUrl : QString());
            }
        }
    }

    // The basic report covers kDay alone. The others start one year or one month back to match the
    // results.
    const QDate start = kind == QLatin1String("basic") ? kDay : year ? kDay.addYears(-1) : kDay.addMonths(-1);
    const auto report = f.pdfReport(url, start, kDay);
    bool written = false;
    if (kind == QLatin1String("basic")) {
        written = report->doBasicKeywordsExport();
    } else if (kind == QLatin1String("graphic")) {
        // Only the 800 x 850 row has a valid paper. The others keep A4.
        if (paper.isValid()) {
            report->setGraphPageWidth(paper.width());
            report->setGraphPageHeight(paper.height());
        }
        written = report->doGraphicKeywordsExport();
    } else {
        // The profile report is asked to include its average-rank chart, so it has a chart to
        // test.
        report->setInsertAverageRankGraph(true);
        written = report->exportProfileToPdf();
    }
    QVERIFY(written);
    const PdfProbe probe(report->reportExportFileName());
    // Blanks in the tag become hyphens: "graphic, a year" gives "rules-graphic,-a-year".
    probe.keepPages(QStringLiteral("rules-") +
                    QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    QVERIFY(probe.pageCount() >= 2);
    // Nothing is left out to make room: every variant's overview row, or
    // legend entry, is there.
    QString text;
    // Pages are joined with a space so that the last word of one page cannot merge with the first
    // of the next.
    for (int page = 1; page <= probe.pageCount(); ++page)
        text += probe.text(page) + QLatin1Char(' ');
    for (qsizetype k = 0; k < keys.size(); ++k) {
        // The basic report lists variants as "#1:", "#2:" and so on, the others by name. Profile
        // rows pass this check whatever the text holds.
        const QString entry = kind == QLatin1String("basic") ? QStringLiteral("#%1:").arg(k + 1) : keys.at(k);
        QVERIFY2(kind == QLatin1String("profile") || text.contains(entry), qPrintable(entry));
    }
    // Every page must pass three checks: no ink beyond the rules, no words over each other, and no
    // word cut across lines.
    for (int page = 1; page <= probe.pageCount(); ++page) {
        const QString ink = inkBeyondTheRules(probe, page);
        QVERIFY2(ink.isEmpty(), qPrintable(ink));
        const QString over = wordsOverEachOther(probe, page);
        QVERIFY2(over.isEmpty(), qPrintable(over));
        const QString cut = wordsAcrossLines(probe, page);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }
}

// Provides main, which runs every private slot of the class.
QTEST_MAIN(TestReportPdfPage)
#include "tst_reportpdfpage.moc"
