// The chart's frame: geometry, bands, grid, axes, image and view, with and
// without a chart on it.
#include "charts/ChartScene.h"
#include "charts/ChartView.h"
#include "core/model/KeywordProject.h"
#include "core/store/SqlDb.h"
#include "tests/charts/ChartFixture.h"
#include "tests/support/PaintedTexts.h"
#include "tests/support/ManyVariants.h"

#include <QDir>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <climits>

namespace {

const QColor bandColor(0xe4, 0xe4, 0xe4);

// The axis and grid pens are half a pixel wide: they cover their pixels by
// half, so a grid pixel is the grid colour (192) halfway to white, lighter
// than the bands (228) are not.
bool isGridPixel(const QColor& pixel)
{
    return pixel.red() == pixel.green() && pixel.green() == pixel.blue() && pixel.red() >= 192 && pixel.red() <= 226;
}

bool isTopTenPixel(const QColor& pixel)
{
    return pixel.green() == 255 && pixel.red() == pixel.blue() && pixel.red() <= 200;
}

bool isTickPixel(const QColor& pixel)
{
    return pixel.red() == pixel.green() && pixel.green() == pixel.blue() && pixel.red() <= 150;
}

int countPixels(const QImage& image, const QRect& area, bool (*test)(const QColor&))
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

// Rows of the image that carry a horizontal grid line between two columns.
QList<int> gridRows(const QImage& image, int fromX, int toX)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        const QRect row(fromX, y, toX - fromX, 1);
        if (countPixels(image, row, isGridPixel) + countPixels(image, row, isTopTenPixel) > (toX - fromX) / 3)
            rows.append(y);
    }
    return rows;
}

// Columns of the image with a date tick just below the date axis.
QList<int> tickColumns(const QImage& image, int axisY)
{
    QList<int> columns;
    for (int x = 41; x < image.width(); ++x) {
        if (isTickPixel(image.pixelColor(x, axisY + 2)))
            columns.append(x);
    }
    return columns;
}

bool hasVerticalGridLine(const QImage& image, int x)
{
    return countPixels(image, QRect(x, 150, 1, 30), isGridPixel) > 10;
}

// Grid lines anywhere right of the rank band: rows or columns of grid pixels.
bool hasGrid(const QImage& image)
{
    if (image.width() <= 41)
        return false;
    if (!gridRows(image, 40, image.width()).isEmpty())
        return true;
    for (int x = 40; x < image.width(); ++x) {
        if (countPixels(image, QRect(x, 0, 1, image.height()), isGridPixel) > image.height() / 3)
            return true;
    }
    return false;
}

// What a reader of the chart gets to read: the texts painted, each with the
// box it takes.
using TextRecorder = PaintedTexts;

} // namespace

class TestChartScene : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newSceneHasNoScaleBeforeResize();
    void resizeLaysOutThePlot();
    void bandsAndBackgroundCoverTheImage();
    void rankGridFollowsBottomRank_data();
    void rankGridFollowsBottomRank();
    void dateTicksFollowTheRange_data();
    void dateTicksFollowTheRange();
    void dateLabelsApart_data();
    void dateLabelsApart();
    void degenerateGeometryDrawsLess_data();
    void degenerateGeometryDrawsLess();
    void chartImageNeedsASize();
    void viewKeepsSceneAsLargeAsItself();
    void legendHasARoomOfItsOwn_data();
    void legendHasARoomOfItsOwn();

private:
    std::unique_ptr<ChartFixture> m_fixture;
};

void TestChartScene::init()
{
    m_fixture = std::make_unique<ChartFixture>();
}

void TestChartScene::cleanup()
{
    m_fixture.reset();
}

void TestChartScene::newSceneHasNoScaleBeforeResize()
{
    ChartScene scene;
    QCOMPARE(scene.getTopLeft(), QPoint(40, 20));
    QCOMPARE(scene.getOrigin(), QPoint(60, -40));
    QCOMPARE(scene.getYPerSpace(), -0.8);
    QVERIFY(scene.getXPerSpace() < 0);
    QCOMPARE(scene.getEndDate(), ChartFixture::today());
    QCOMPARE(scene.getStartDate(), ChartFixture::today().addMonths(-1));
    QCOMPARE(scene.getDayCount(), 32);
    QCOMPARE(scene.getDateRange(), ChartScene::OneMonth);
    QCOMPARE(scene.getBottomRank(), 100);
    QVERIFY(scene.getCaption());
    QVERIFY(scene.getLegend());
    QCOMPARE(scene.font().family(), QStringLiteral("LucidaGrande"));
}

void TestChartScene::resizeLaysOutThePlot()
{
    ChartScene scene;
    scene.updateSceneFactor(QDate(2024, 1, 1), QDate(2024, 1, 31));
    scene.resize(QSize(800, 350));
    QCOMPARE(scene.sceneRect(), QRectF(0, 0, 800, 350));
    QCOMPARE(scene.getTopLeft(), QPoint(40, 20));
    QCOMPARE(scene.getOrigin(), QPoint(60, 310));
    QCOMPARE(scene.getYPerSpace(), 2.7);
    QCOMPARE(scene.getXPerSpace(), 720.0 / 31);
    // Rank 100 lies 60 px above the bottom.
    QCOMPARE(int(scene.getTopLeft().y() + 100 * scene.getYPerSpace()), 290);
    QCOMPARE(scene.getCaption()->pos(), QPointF(45, 290));
    // An empty legend takes no room from the plot.
    QCOMPARE(scene.getLegend()->pos().x(), 45.0);
    QCOMPARE(scene.getLegend()->size(), QSize(800, 17));
}

void TestChartScene::bandsAndBackgroundCoverTheImage()
{
    ChartScene scene;
    scene.updateSceneFactor(QDate(2024, 1, 1), QDate(2024, 1, 31));
    scene.resize(QSize(800, 350));
    const QImage image = scene.chartImage();
    QCOMPARE(image.size(), QSize(800, 350));
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    // The rank band on the left and the date band at the bottom, away from
    // the texts and ticks.
    for (const QPoint& band :
         {QPoint(2, 2), QPoint(2, 200), QPoint(30, 160), QPoint(10, 345), QPoint(790, 340), QPoint(300, 349)})
        QCOMPARE(image.pixelColor(band), bandColor);
    // The plot between two grid rows and away from the Monday lines.
    for (const QPoint& plot : {QPoint(150, 60), QPoint(600, 280), QPoint(795, 5)})
        QCOMPARE(image.pixelColor(plot), QColor(Qt::white));
    // The texts are drawn in the bands: "Rank" upwards in the middle of the
    // left band, "Date" under the middle of the date band.
    bool rankText = false;
    for (int y = 100; y < 160 && !rankText; ++y) {
        for (int x = 0; x < 14; ++x)
            rankText = rankText || image.pixelColor(x, y).red() < 128;
    }
    QVERIFY(rankText);
    bool dateText = false;
    for (int x = 380; x < 420 && !dateText; ++x) {
        for (int y = 335; y < 346; ++y)
            dateText = dateText || image.pixelColor(x, y).red() < 128;
    }
    QVERIFY(dateText);
}

void TestChartScene::rankGridFollowsBottomRank_data()
{
    QTest::addColumn<int>("bottomRank");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("greenRow");
    QTest::newRow("100") << 100 << QList<int>{20, 33, 47, 74, 101, 128, 155, 182, 209, 236, 263, 290} << 47;
    QTest::newRow("50") << 50 << QList<int>{20, 47, 74, 101, 128, 155, 182, 209, 236, 263, 290} << 74;
    QTest::newRow("30") << 30 << QList<int>{20, 65, 110, 155, 200, 245, 290} << 110;
}

void TestChartScene::rankGridFollowsBottomRank()
{
    QFETCH(int, bottomRank);
    QFETCH(QList<int>, rows);
    QFETCH(int, greenRow);
    ChartScene scene;
    // A range without the first day of a month: no vertical grid lines.
    scene.setDateRange(ChartScene::ThreeMonths);
    scene.updateSceneFactor(QDate(2024, 1, 2), QDate(2024, 1, 31));
    scene.setBottomRank(bottomRank);
    scene.resize(QSize(800, 350));
    const QImage image = scene.chartImage();
    QCOMPARE(gridRows(image, 40, 800), rows);
    // Rank 10 is the one solid green line; the others are dashed grey.
    // (The closing vertical line crosses it.)
    QVERIFY(countPixels(image, QRect(40, greenRow, 760, 1), isTopTenPixel) >= 755);
    for (int row : rows) {
        if (row == greenRow)
            continue;
        QCOMPARE(countPixels(image, QRect(40, row, 760, 1), isTopTenPixel), 0);
        const int dashes = countPixels(image, QRect(40, row, 760, 1), isGridPixel);
        QVERIFY2(dashes > 300 && dashes < 700, qPrintable(QString::number(dashes)));
        // The tick of the row's rank label sits in the band's last 5 px.
        QVERIFY(isTickPixel(image.pixelColor(37, row)));
    }
}

void TestChartScene::dateTicksFollowTheRange_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QList<int>>("dayIndexes");
    // 2024-01-01 is a Monday.
    QTest::newRow("seven days") << int(ChartScene::SevenDays) << QDate(2024, 1, 1) << QDate(2024, 1, 7)
                                << QList<int>{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("one month: Mondays") << int(ChartScene::OneMonth) << QDate(2024, 1, 1) << QDate(2024, 1, 31)
                                        << QList<int>{0, 7, 14, 21, 28};
    QTest::newRow("three months: first days")
        << int(ChartScene::ThreeMonths) << QDate(2023, 11, 15) << QDate(2024, 2, 14) << QList<int>{16, 47, 78};
    QTest::newRow("one year: first days")
        << int(ChartScene::OneYear) << QDate(2023, 1, 31) << QDate(2023, 3, 31) << QList<int>{1, 29};
    QTest::newRow("no first day in range")
        << int(ChartScene::SixMonths) << QDate(2024, 1, 2) << QDate(2024, 1, 30) << QList<int>{};
    QTest::newRow("first day only after the range")
        << int(ChartScene::SixMonths) << QDate(2024, 1, 2) << QDate(2024, 1, 31) << QList<int>{};
    QTest::newRow("unknown range") << 7 << QDate(2024, 1, 1) << QDate(2024, 1, 7) << QList<int>{};
}

void TestChartScene::dateTicksFollowTheRange()
{
    QFETCH(int, range);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QList<int>, dayIndexes);
    ChartScene scene;
    scene.setDateRange(ChartScene::DateRange(range));
    scene.updateSceneFactor(start, end);
    scene.resize(QSize(800, 350));
    const QImage image = scene.chartImage();
    QList<int> expected;
    for (int i : dayIndexes)
        expected.append(int(60 + i * scene.getXPerSpace()));
    QCOMPARE(tickColumns(image, 310), expected);
    // One vertical grid line per tick, and one more closing the last day
    // when the day after the range passes the rule too.
    for (int x : expected)
        QVERIFY(hasVerticalGridLine(image, x));
    const int lastLine = int(60 + scene.getDayCount() * scene.getXPerSpace());
    const QDate dayAfter = end.addDays(1);
    const bool closingLine = range == ChartScene::SevenDays ||
                             (range == ChartScene::OneMonth && dayAfter.dayOfWeek() == Qt::Monday) ||
                             (range >= ChartScene::ThreeMonths && range <= ChartScene::OneYear && dayAfter.day() == 1);
    QCOMPARE(hasVerticalGridLine(image, lastLine), closingLine);
    if (range == ChartScene::SevenDays)
        QCOMPARE(lastLine, 780);
}

void TestChartScene::dateLabelsApart_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("everyLabel");

    // A year's first days to 2010-06-12: twelve of them, from 2009-07-01.
    const QDate yearAgo(2009, 6, 12);
    QTest::newRow("a year on a report's chart (800)") << int(ChartScene::OneYear) << yearAgo << 800 << false;
    QTest::newRow("a year on a laptop's window (600)") << int(ChartScene::OneYear) << yearAgo << 600 << false;
    QTest::newRow("a year in a wide window (1800)") << int(ChartScene::OneYear) << yearAgo << 1800 << true;
    QTest::newRow("six months, narrow (300)") << int(ChartScene::SixMonths) << QDate(2009, 12, 12) << 300 << false;
    QTest::newRow("three months: room for each") << int(ChartScene::ThreeMonths) << QDate(2010, 3, 12) << 800 << true;
    QTest::newRow("a week, narrow (320)") << int(ChartScene::SevenDays) << QDate(2010, 6, 6) << 320 << false;
}

void TestChartScene::dateLabelsApart()
{
    QFETCH(int, range);
    QFETCH(QDate, start);
    QFETCH(int, width);
    QFETCH(bool, everyLabel);
    const QDate end(2010, 6, 12);
    ChartScene scene;
    scene.setDateRange(ChartScene::DateRange(range));
    scene.updateSceneFactor(start, end);
    scene.resize(QSize(width, 350));
    TextRecorder page(QSize(width, 350));
    QPainter painter(&page);
    scene.render(&painter, scene.sceneRect(), scene.sceneRect());
    painter.end();
    // The chart as a window shows it, to be looked at.
    const QString keep = qEnvironmentVariable("QUORVANE_KEEP_PAGES");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        scene.chartImage().save(QStringLiteral("%1/chart-labels-%2.png").arg(keep).arg(QTest::currentDataTag()));
    }

    QStringList labelled;
    for (QDate day = start; day <= end; day = day.addDays(1)) {
        if (range == ChartScene::SevenDays || day.day() == 1)
            labelled << day.toString(QStringLiteral("MM/dd/yyyy"));
    }
    static const QRegularExpression date(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    QList<TextRecorder::Text> labels;
    for (const TextRecorder::Text& text : page.texts()) {
        if (date.match(text.text).hasMatch())
            labels << text;
    }
    QVERIFY(!labels.isEmpty());
    // The first day labelled is always shown, the others in their order.
    QCOMPARE(labels.first().text, labelled.first());
    qsizetype next = 0;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const qsizetype at = labelled.indexOf(labels.at(i).text, next);
        QVERIFY2(at >= 0, qPrintable(labels.at(i).text));
        next = at + 1;
        // Side by side, none over the next.
        if (i > 0) {
            QVERIFY2(labels.at(i - 1).box.right() < labels.at(i).box.left(),
                     qPrintable(labels.at(i - 1).text + QStringLiteral(" runs into ") + labels.at(i).text));
        }
    }
    if (everyLabel)
        QCOMPARE(labels.size(), labelled.size());
    else
        QVERIFY2(labels.size() < labelled.size() && labels.size() * 3 >= labelled.size(),
                 qPrintable(QStringLiteral("%1 of %2").arg(labels.size()).arg(labelled.size())));
}

void TestChartScene::degenerateGeometryDrawsLess_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<int>("bottomRank");
    QTest::addColumn<bool>("ticks");
    QTest::addColumn<bool>("grid");
    QTest::newRow("width at the margins")
        << QSize(80, 350) << QDate(2024, 1, 1) << QDate(2024, 1, 7) << 100 << false << false;
    QTest::newRow("height at the margins")
        << QSize(800, 80) << QDate(2024, 1, 1) << QDate(2024, 1, 7) << 100 << true << false;
    QTest::newRow("smaller than the margins")
        << QSize(30, 20) << QDate(2024, 1, 1) << QDate(2024, 1, 7) << 100 << false << false;
    QTest::newRow("end a day before start")
        << QSize(800, 350) << QDate(2024, 1, 7) << QDate(2024, 1, 6) << 100 << false << false;
    QTest::newRow("end long before start")
        << QSize(800, 350) << QDate(2024, 1, 7) << QDate(2023, 12, 1) << 100 << false << false;
    QTest::newRow("bottom rank equal to top rank")
        << QSize(800, 350) << QDate(2024, 1, 1) << QDate(2024, 1, 7) << 0 << true << false;
    QTest::newRow("bottom rank above top rank")
        << QSize(800, 350) << QDate(2024, 1, 1) << QDate(2024, 1, 7) << -5 << true << false;
}

void TestChartScene::degenerateGeometryDrawsLess()
{
    QFETCH(QSize, size);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(int, bottomRank);
    QFETCH(bool, ticks);
    QFETCH(bool, grid);
    ChartScene scene;
    scene.setDateRange(ChartScene::SevenDays);
    scene.setBottomRank(bottomRank);
    scene.updateSceneFactor(start, end);
    scene.resize(size);
    QVERIFY(qIsFinite(scene.getXPerSpace()));
    QVERIFY(qIsFinite(scene.getYPerSpace()));
    const QImage image = scene.chartImage();
    QCOMPARE(image.size(), size);
    if (size.height() > 45)
        QCOMPARE(tickColumns(image, size.height() - 40).isEmpty(), !ticks);
    QCOMPARE(hasGrid(image), grid);
    QCOMPARE(countPixels(image, image.rect(), isTopTenPixel), 0);
}

void TestChartScene::chartImageNeedsASize()
{
    ChartScene scene;
    QVERIFY(scene.chartImage().isNull());
    scene.resize(QSize(0, 0));
    QVERIFY(scene.chartImage().isNull());
    scene.resize(QSize(1, 1));
    QCOMPARE(scene.chartImage().size(), QSize(1, 1));
}

void TestChartScene::viewKeepsSceneAsLargeAsItself()
{
    ChartView withoutScene;
    withoutScene.resize(300, 200);
    withoutScene.show();
    QVERIFY(QTest::qWaitForWindowExposed(&withoutScene));
    QCOMPARE(withoutScene.chartSceneShown(), nullptr);

    ChartScene scene;
    ChartView view;
    view.setChartScene(&scene);
    QCOMPARE(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    view.resize(640, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(scene.getChartSize(), view.viewport()->size());
    QCOMPARE(scene.sceneRect(), QRectF(QPointF(0, 0), QSizeF(view.viewport()->size())));
    view.resize(900, 500);
    QTRY_COMPARE(scene.getChartSize(), view.viewport()->size());
    // The scene fills the view exactly: its bottom band is the view's bottom.
    const QImage shown = view.grab().toImage();
    const QPoint bottomLeft = view.viewport()->mapTo(&view, QPoint(5, view.viewport()->height() - 3));
    QCOMPARE(shown.pixelColor(bottomLeft), bandColor);
}

void TestChartScene::legendHasARoomOfItsOwn_data()
{
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QSize>("size");
    // The keyword chart of the main window at its first size on a laptop
    // (841 x 629) and maximised on it (1366 x 768 less a task bar), charts of
    // the dialogs' sizes, a report's chart, and the comparison of two
    // profiles with long addresses, whose entries name the address and the
    // variant.
    QTest::newRow("keyword chart, main window") << "keyword" << QSize(567, 227);
    QTest::newRow("keyword chart, main window maximised") << "keyword" << QSize(1092, 285);
    QTest::newRow("keyword chart, 778 x 300") << "keyword" << QSize(778, 300);
    QTest::newRow("profile chart, 640 x 260") << "profile" << QSize(640, 260);
    QTest::newRow("average chart, report") << "average" << QSize(800, 350);
    QTest::newRow("comparison of long addresses, 1340 x 560") << "comparison" << QSize(1340, 560);
    QTest::newRow("comparison of long addresses, 700 x 360") << "comparison" << QSize(700, 360);
}

// Thirteen variants of the longest area names: the legend keeps to a band
// of its own under the plot, whole inside the chart, and no line or point
// runs over its texts, neither where the scene places them nor in the
// picture. Shown alone, a line takes the legend's room back.
void TestChartScene::legendHasARoomOfItsOwn()
{
    QFETCH(QString, chart);
    QFETCH(QSize, size);
    const QStringList& keys = manyvariants::keys();
    const QStringList sites{QStringLiteral("http://www.the-longest-shop-on-the-high-street.co.uk/"),
                            QStringLiteral("http://www.waterproof-walking-boots-for-women-wide-fit.example/")};
    const QString keyword = QStringLiteral("waterproof walking boots for women wide fit");
    const QDate first(2024, 1, 1);
    for (const QString& site : sites) {
        m_fixture->addProfile(site, keys, keyword);
        QVERIFY(m_fixture->store()->setEngineColor(site, manyvariants::colourList()));
        for (int i = 0; i < keys.size(); ++i) {
            for (int day = 0; day < 31; ++day)
                m_fixture->addRow(site, keyword, keys.at(i), first.addDays(day), manyvariants::rankOn(i, day));
        }
    }
    KeywordProject profile;
    profile.setUrl(sites.first());
    profile.appendNewKeyword(m_fixture->loadKeyword(sites.first(), keyword));

    ChartScene scene;
    scene.resize(size);
    scene.setDateRange(ChartScene::OneMonth);
    const QDate last = first.addDays(30);
    int entries = int(keys.size());
    if (chart == QLatin1String("keyword"))
        scene.generateKeywordData(m_fixture->loadKeyword(sites.first(), keyword), first, last, 0, 100);
    else if (chart == QLatin1String("profile"))
        scene.generateProfileData(&profile, first, last, 0, 100);
    else if (chart == QLatin1String("average"))
        scene.generateProfileAverageData(sites.first(), first, last, 0, 100);
    else {
        scene.generateProfilesForSameKeyword(sites, keys, keyword, first, last, 0, 100);
        entries *= 2;
    }
    const QImage image = scene.chartImage();
    const QString keep = qEnvironmentVariable("QUORVANE_KEEP_PAGES");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        image.save(QStringLiteral("%1/chart-legend-%2.png").arg(keep, QString::fromLatin1(QTest::currentDataTag())));
    }

    const QStringList faults = manyvariants::legendAndPlotFaults(scene, entries);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 5).join(QLatin1Char('\n'))));
    for (const QRectF& text : manyvariants::legendTexts(scene))
        QCOMPARE(manyvariants::lineColouredPixels(image, text.toAlignedRect()), 0);
    // The plot keeps most of the chart: the legend takes no more than a
    // third of its height, or less than half of its width.
    const QRectF plot = scene.plotRect();
    QVERIFY2(plot.height() >= size.height() * 2 / 3 - 40 - 10 && plot.width() + 40 >= size.width() / 2,
             qPrintable(QStringLiteral("%1 x %2").arg(plot.width()).arg(plot.height())));

    scene.showThisLine(keys.first());
    QCOMPARE(scene.plotRect(), QRectF(40, 0, size.width() - 40, size.height() - 40));
    scene.showAllLines();
    QCOMPARE(scene.plotRect(), plot);
}

QTEST_MAIN(TestChartScene)
#include "tst_chartscene.moc"
