// The graphic PDF report: the index page with the period and the engine
// colours, rank charts two to a page, the page size of the user's choice,
// and one file per keyword group.
#include "reports/Report.h"
#include "tests/reports/PdfReportFixture.h"

#include <QtTest>

using namespace PdfCheck;

namespace {

const QString kShop = QStringLiteral("http://shop.example/");
const QString kGoogle = QStringLiteral("Google_USA_English");
const QString kBing = QStringLiteral("Bing_United Kingdom_English");
const QDate kStart(2024, 1, 1);
const QDate kEnd(2024, 1, 31);

} // namespace

class TestReportPdfGraphic : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_fixture.reset(); }

    void chartsTwoToAPage_data();
    void chartsTwoToAPage();
    void indexPage();
    void chartsInsideTheRules_data();
    void chartsInsideTheRules();
    void chartsAreDrawing();
    void oneLinePerEngineVariant();
    void oneFilePerGroup();
    void legendKeepsOffTheLines();

private:
    // Keywords kw00... of the shop profile with a month of Google results.
    void addKeywords(int count);

    std::unique_ptr<PdfReportFixture> m_fixture;
};

void TestReportPdfGraphic::init()
{
    REQUIRE_PDF_TOOLS();
    m_fixture = std::make_unique<PdfReportFixture>();
    m_fixture->setEngines(kShop, {kGoogle, kBing});
}

void TestReportPdfGraphic::addKeywords(int count)
{
    PdfReportFixture& f = *m_fixture;
    for (int i = 0; i < count; ++i) {
        f.addKeyword(kShop, keywordName(i));
        for (int day = 0; day < 31; day += 5) {
            f.addResult(kShop, keywordName(i), kGoogle, 10 + day, 10,
                        kStart.addDays(day).toString(QStringLiteral("yyyy-MM-dd 08:00:00")));
        }
    }
}

void TestReportPdfGraphic::chartsTwoToAPage_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("pages");

    QTest::newRow("none: the index and an empty page") << 0 << 2;
    QTest::newRow("two: one page of charts") << 2 << 2;
    QTest::newRow("three") << 3 << 3;
    QTest::newRow("five: the last alone at the top") << 5 << 4;
}

void TestReportPdfGraphic::chartsTwoToAPage()
{
    QFETCH(int, chosen);
    QFETCH(int, pages);
    addKeywords(6);
    PdfReportFixture& f = *m_fixture;
    const auto report = f.pdfReport(kShop, kStart, kEnd);
    QStringList keywords;
    for (int i = 0; i < chosen; ++i)
        keywords << keywordName(i);
    report->setExportKeywords(keywords);
    QVERIFY(report->doGraphicKeywordsExport());
    QCOMPARE(report->reportExportFileName(),
             f.exportDir() + QStringLiteral("/(Graphic)shop.example(2024-01-01 To 2024-01-31).pdf"));
    const PdfProbe probe(report->reportExportFileName());
    probe.keepPages(QStringLiteral("graphic-charts-") + QTest::currentDataTag());
    QCOMPARE(probe.pageCount(), pages);
    // Without a page size of the user's: A4.
    QCOMPARE(probe.pageSize(1).toSize(), QSize(595, 842));

    for (int page = 2; page <= pages; ++page) {
        QVERIFY(probe.text(page).contains(QStringLiteral("Acme Ltd")));
        for (int slot = 0; slot < 2; ++slot) {
            const int chart = (page - 2) * 2 + slot;
            // Between the rules (y 100 to 742) two slots of 321: the name 5
            // below the slot's top, the chart from 30 below it at x = 50.
            const int slotTop = 100 + 321 * slot;
            const PdfProbe::Word name = probe.word(page, keywordName(chart));
            const bool drawn = chart < chosen;
            QCOMPARE(!name.text.isEmpty(), drawn);
            // The chart's grey rank band, just inside its left edge.
            QCOMPARE(probe.pixel(page, 53, slotTop + 100) != QColor(Qt::white), drawn);
            if (!drawn)
                continue;
            QVERIFY2(qAbs(name.box.left() - 70) < 2 && qAbs(name.box.top() - (slotTop + 5)) < 4,
                     qPrintable(QStringLiteral("%1,%2").arg(name.box.left()).arg(name.box.top())));
            QCOMPARE(probe.pixel(page, 53, slotTop + 28), QColor(Qt::white));
            QCOMPARE(probe.pixel(page, 47, slotTop + 100), QColor(Qt::white));
        }
    }
}

void TestReportPdfGraphic::indexPage()
{
    addKeywords(1);
    PdfReportFixture& f = *m_fixture;
    QVERIFY(SqlDb::instance()->setEngineColor(kShop, kGoogle + QStringLiteral(":#ff0000,,") + kBing +
                                                         QStringLiteral(":#0000ff")));
    const auto report = f.pdfReport(kShop, kStart, kEnd);
    report->setReportDateFormat(2);
    QVERIFY(report->doGraphicKeywordsExport());
    const PdfProbe probe(report->reportExportFileName());
    probe.keepPages(QStringLiteral("graphic-index"));
    const QString text = probe.text(1);
    // 30 days: a monthly report, from the first day to the last as chosen.
    QVERIFY2(text.contains(QStringLiteral("http://shop.example/ Monthly Report 01-01-2024 To 31-01-2024")),
             qPrintable(text));
    const PdfProbe::Word period = probe.word(1, QStringLiteral("Monthly"));
    QVERIFY(isInside(period.box, QRectF(70, 190, 456, 181)));
    const QColor ink = probe.ink(1, period.box);
    QVERIFY2(ink.blue() > 200 && ink.red() < 60, qPrintable(ink.name()));
    QVERIFY(isInside(probe.word(1, QStringLiteral("To")).box, QRectF(70, 290, 456, 181)));

    // The legend: one square per stored colour from y = 520, every 25, at
    // x = (595 - 150) / 2 = 222, the name beside it.
    QVERIFY(isNear(probe.pixel(1, 222 + 8, 520 + 8), QColor(255, 0, 0)));
    QVERIFY(isNear(probe.pixel(1, 222 + 8, 545 + 8), QColor(0, 0, 255)));
    QCOMPARE(probe.pixel(1, 222 + 8, 570 + 8), QColor(Qt::white));
    const PdfProbe::Word google = probe.word(1, kGoogle);
    QVERIFY(qAbs(google.box.left() - 247) < 2 && google.box.bottom() > 530 && google.box.top() < 534);
    QVERIFY(text.contains(QStringLiteral("Bing_United Kingdom_English")));
}

void TestReportPdfGraphic::chartsInsideTheRules_data()
{
    QTest::addColumn<QSize>("custom");
    QTest::addColumn<QSize>("paper");

    // The dialog's choices: no size of the user's, and its sizes from the
    // least to the largest.
    QTest::newRow("A4, the default") << QSize() << QSize(595, 842);
    QTest::newRow("only a width: A4") << QSize(850, 0) << QSize(595, 842);
    QTest::newRow("800 x 850") << QSize(800, 850) << QSize(800, 850);
    QTest::newRow("850 x 1000") << QSize(850, 1000) << QSize(850, 1000);
    QTest::newRow("3000 x 3000") << QSize(3000, 3000) << QSize(3000, 3000);
}

void TestReportPdfGraphic::chartsInsideTheRules()
{
    QFETCH(QSize, custom);
    QFETCH(QSize, paper);
    // Four weeks to a Monday, the day the monthly chart labels: the last
    // day has a label of its own. Bing's line is orange, unlike the chart's
    // green rank-10 guide.
    PdfReportFixture& f = *m_fixture;
    const QDate lastDay(2024, 1, 29);
    for (int i = 0; i < 2; ++i) {
        f.addKeyword(kShop, keywordName(i));
        for (int day = 0; day <= 28; day += 7) {
            f.addResult(kShop, keywordName(i), kBing, 20 + day, 20,
                        kStart.addDays(day).toString(QStringLiteral("yyyy-MM-dd 08:00:00")));
        }
    }
    const auto report = f.pdfReport(kShop, kStart, lastDay);
    if (custom.isValid()) {
        report->setGraphPageWidth(custom.width());
        report->setGraphPageHeight(custom.height());
    }
    QVERIFY(report->doGraphicKeywordsExport());
    const PdfProbe probe(report->reportExportFileName());
    probe.keepPages(QStringLiteral("graphic-rules-") + QTest::currentDataTag());
    QCOMPARE(probe.pageCount(), 2);
    const QRectF inside(50, 100, paper.width() - 100, paper.height() - 200);
    for (int page = 1; page <= 2; ++page) {
        QCOMPARE(probe.pageSize(page).toSize(), paper);
        // The rules and the company block follow the paper.
        QVERIFY(qAbs(probe.word(page, QStringLiteral("Ltd")).box.right() - (paper.width() - 55)) < 2);
        // No ink left or right of the rules, nor under the footer rule
        // besides the company block.
        const QString ink = inkBeyondTheRules(probe, page);
        QVERIFY2(ink.isEmpty(), qPrintable(ink));
    }

    // Both charts whole: the last day's label, and the line's last point
    // above it, inside the rules.
    QList<PdfProbe::Word> lastLabels;
    for (const PdfProbe::Word& word : probe.words(2)) {
        if (word.text == QLatin1String("01/29/2024"))
            lastLabels << word;
    }
    QCOMPARE(lastLabels.size(), 2);
    const QImage page = probe.picture(2);
    const auto isOrange = [](const QColor& c) { return c.hsvHue() >= 20 && c.hsvHue() <= 45 && c.saturation() > 120; };
    for (const PdfProbe::Word& label : lastLabels) {
        QVERIFY2(inside.contains(label.box), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                             .arg(label.box.left())
                                                             .arg(label.box.top())
                                                             .arg(label.box.width())
                                                             .arg(label.box.height())));
        bool pointShown = false;
        const int x = qRound(label.box.center().x());
        for (int y = int(label.box.top()) - 250; y < int(label.box.top()) && !pointShown; ++y) {
            for (int dx = -1; dx <= 1; ++dx)
                pointShown = pointShown || isOrange(page.pixelColor(x + dx, y));
        }
        QVERIFY(pointShown);
    }
}

void TestReportPdfGraphic::chartsAreDrawing()
{
    // Drawn, not pictures: the only picture of a chart page is the logo,
    // and what the chart writes stays text.
    addKeywords(2);
    const auto report = m_fixture->pdfReport(kShop, kStart, kEnd);
    QVERIFY(report->doGraphicKeywordsExport());
    const PdfProbe probe(report->reportExportFileName());
    QCOMPARE(probe.images(2), QList<QSize>{QSize(200, 46)});
    QCOMPARE(probe.text(2).count(QStringLiteral("01/15/2024")), 2);
    QCOMPARE(probe.text(2).count(QStringLiteral("Rank")), 2);
}

void TestReportPdfGraphic::oneLinePerEngineVariant()
{
    // A month of daily results on two variants: one line each, in the colour
    // its legend entry shows (a line per stored result would repaint them in
    // the palette's next colours).
    PdfReportFixture& f = *m_fixture;
    f.addKeyword(kShop, QStringLiteral("shoes"));
    for (int day = 0; day < 31; ++day) {
        const QString time = kStart.addDays(day).toString(QStringLiteral("yyyy-MM-dd 08:00:00"));
        f.addResult(kShop, QStringLiteral("shoes"), kGoogle, 5, 5, time);
        f.addResult(kShop, QStringLiteral("shoes"), kBing, 20, 20, time);
    }
    const auto report = f.pdfReport(kShop, kStart, kEnd);
    QVERIFY(report->doGraphicKeywordsExport());
    const PdfProbe probe(report->reportExportFileName());
    probe.keepPages(QStringLiteral("graphic-lines"));
    const QImage page = probe.picture(2);
    // The lines, not the chart's rank-10 guide of pure green.
    const auto isColoured = [](const QColor& c) {
        const bool guide = qAbs(c.hsvHue() - 120) <= 5;
        return c.saturation() > 60 && c.value() > 60 && !guide;
    };
    // The legend's squares (solid colours), along the chart's bottom (slot 1:
    // y 130 to 347 on A4): the row crossing the most of them.
    QList<int> legendHues;
    for (int y = 280; y < 347; ++y) {
        QList<int> hues;
        bool inRun = false;
        for (int x = 50; x < 545; ++x) {
            const QColor c = page.pixelColor(x, y);
            const bool solid = c.saturation() > 120 && c.value() > 60;
            if (solid && !inRun)
                hues << c.hsvHue();
            inRun = solid;
        }
        if (hues.size() > legendHues.size())
            legendHues = hues;
    }
    QCOMPARE(legendHues.size(), 2);
    // The lines where they cross x = 95, between two points.
    QList<int> lineHues;
    bool inLine = false;
    for (int y = 135; y < 300; ++y) {
        const QColor c = page.pixelColor(95, y);
        if (isColoured(c) && !inLine)
            lineHues << c.hsvHue();
        inLine = isColoured(c);
    }
    QCOMPARE(lineHues.size(), 2);
    for (int i = 0; i < 2; ++i)
        QVERIFY2(qAbs(lineHues.at(i) - legendHues.at(i)) < 15,
                 qPrintable(QStringLiteral("line %1, legend %2").arg(lineHues.at(i)).arg(legendHues.at(i))));
}

void TestReportPdfGraphic::oneFilePerGroup()
{
    addKeywords(3);
    PdfReportFixture& f = *m_fixture;
    f.addGroup(kShop, QStringLiteral("A"), {keywordName(0), keywordName(2)});
    f.addGroup(kShop, QStringLiteral("B"), {keywordName(1)});
    const auto report = f.pdfReport(kShop, kStart, kEnd);
    // The chosen keywords give way to each group's.
    report->setExportKeywords({keywordName(1)});
    QVERIFY(report->doGraphicGroupReport());
    const QString a = f.exportDir() + QStringLiteral("/(Graphic-A)shop.example(2024-01-01 To 2024-01-31).pdf");
    const QString b = f.exportDir() + QStringLiteral("/(Graphic-B)shop.example(2024-01-01 To 2024-01-31).pdf");
    QCOMPARE(ReportFixture::entries(f.exportDir()), QStringList({QFileInfo(a).fileName(), QFileInfo(b).fileName()}));
    QCOMPARE(report->reportExportFileName(), b);
    const PdfProbe groupA(a);
    QCOMPARE(groupA.pageCount(), 2);
    QCOMPARE(groupA.text(1), PdfProbe(b).text(1));
    QVERIFY(groupA.text(2).contains(keywordName(0)) && groupA.text(2).contains(keywordName(2)));
    QVERIFY(!groupA.text(2).contains(keywordName(1)));
    QVERIFY(PdfProbe(b).text(2).contains(keywordName(1)));
}

// A year's chart of a keyword on thirteen variants of the longest area
// names: its legend has room of its own beside or under the plot, and no
// line crosses its texts.
void TestReportPdfGraphic::legendKeepsOffTheLines()
{
    PdfReportFixture& f = *m_fixture;
    const QDate end(2010, 6, 12);
    const QDate start = end.addYears(-1).addDays(1);
    f.addManyVariantsKeyword(kShop, QStringLiteral("waterproof walking boots"), start, 52, 7);
    const auto report = f.pdfReport(kShop, start, end);
    QVERIFY(report->doGraphicKeywordsExport());
    const PdfProbe probe(report->reportExportFileName());
    probe.keepPages(QStringLiteral("graphic-13-variants"));
    // The chart on the last page, after the index's legend.
    const QStringList faults = manyVariantsLegendFaults(probe, probe.pageCount());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestReportPdfGraphic)
#include "tst_reportpdfgraphic.moc"
