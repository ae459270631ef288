// Charts made from stored ranks: the four generate slots, line colours,
// showing lines, clearing, and following the loaded data.
#include "charts/ChartScene.h"
#include "charts/ColorItem.h"
#include "charts/KeywordNode.h"
#include "core/model/EngineItem.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "tests/charts/ChartFixture.h"

#include <QMenu>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString siteA = QStringLiteral("http://a.com/");
const QString siteB = QStringLiteral("http://b.com/");
const QString googleUs = QStringLiteral("Google_USA_English");
const QString googleUk = QStringLiteral("Google_United Kingdom_English");
const QString yahooUs = QStringLiteral("Yahoo_USA_English");
// The range is the whole of January, ending on ChartFixture::today().
const QDate firstDay(2024, 1, 1);
const QDate lastDay(2024, 1, 31);

// Gives the date in the same form addRow writes in front of its default 10:00:00.
QString dayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// Returns the legend's texts in the order the legend holds them.
QStringList legendTexts(const ChartScene& scene)
{
    QStringList texts;
    for (const ColorItem* item : scene.getLegend()->items())
        texts.append(item->text);
    return texts;
}

// Returns each line's engine key in line order.
QStringList lineTitles(const ChartScene& scene)
{
    QStringList titles;
    for (const KeywordLine* line : scene.getLines())
        titles.append(line->engineTitle());
    return titles;
}

// The chart as the main window draws it: 800 x 350, one month, depth 100.
void prepare(ChartScene& scene, int bottomRank = 100)
{
    scene.resize(QSize(800, 350));
    scene.clear();
    scene.setDateRange(ChartScene::OneMonth);
    scene.setBottomRank(bottomRank);
}

QPoint expectedPlace(const ChartScene& scene, const QDate& day, int rank, int bottomRank = 100)
{
    // A rank of 0 is placed one step below the bottom rank, so at depth 100 it sits 101 steps from
    // the top. x always counts days from firstDay, so this helper fits only charts that start on
    // that day.
    const int rankPlace = rank == 0 ? bottomRank + 1 : rank;
    return QPoint(int(scene.getOrigin().x() + firstDay.daysTo(day) * scene.getXPerSpace()),
                  int(scene.getTopLeft().y() + rankPlace * scene.getYPerSpace()));
}

// Returns nullptr when the line has no point on that day; most callers dereference the result
// directly.
KeywordNode* nodeOfDay(const KeywordLine* line, const QDate& day)
{
    for (KeywordNode* node : line->nodes()) {
        if (node->date() == day)
            return node;
    }
    return nullptr;
}

} // namespace

class TestChartData : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keywordChartHasALinePerVariant();
    void keywordChartPointsFollowTheStoredRanks();
    void keywordChartKeepsToItsDays();
    void keywordChartDrawsItsColours();
    void keywordChartFiltersByBottomRank();
    void keywordChartWithoutKeywordOrScaleDrawsLess();
    void lineColours_data();
    void lineColours();
    void paletteRunsOutIntoLightFallbacks();
    void showingOneEngineAndAllAgain();
    void rankScaleChangeMovesLinesOnlyOnResize();
    void clearedSceneIsNeverTouchedAgain();
    void generatingAgainReplacesTheChart();
    void pointNotesReachSceneAndStore();
    void profileChartAveragesEachDay();
    void profileWithoutKeywordsShowsOnlyACaption();
    void averageChartPointsAskForKeywords();
    void comparisonChartHasALinePerProfileAndVariant();
    void comparisonChartDrawsProfilesCheckedOnlyOnItsLastDay();
    void storedResultOfTheShownKeywordRebuildsTheChart();
    void removedProfileTakesItsChartAlong();
    void keywordFreedBehindTheChartClearsItOnRebuild();

private:
    void seedKeywordHistory();
    // Seeds the history, then draws k1 of a.com over January at depth 100.
    Keyword* drawSeededKeyword(ChartScene& scene);
    std::unique_ptr<ChartFixture> m_fixture;
};

void TestChartData::init()
{
    // Each test slot gets a fresh fixture, so the store, clock and owned objects never carry over
    // from one test to the next.
    m_fixture = std::make_unique<ChartFixture>();
}

void TestChartData::cleanup()
{
    m_fixture.reset();
}

// k1 of a.com over January: Google US ranks 1..20 on the 10th to 29th with a
// failed check on the 12th and "not found" on the 14th; Google UK rank 60 on
// the 15th; Yahoo nothing.
void TestChartData::seedKeywordHistory()
{
    // The three keys in this order become the three lines in this order.
    m_fixture->addProfile(siteA, {googleUs, googleUk, yahooUs}, QStringLiteral("k1"));
    for (int i = 0; i < 20; ++i) {
        const QDate day = QDate(2024, 1, 10).addDays(i);
        // A rank follows the day's position, so the 20th gets rank 11 and the 29th rank 20.
        int rank = i + 1;
        if (day.day() == 12)
            rank = -1;
        if (day.day() == 14)
            rank = 0;
        m_fixture->addRow(siteA, QStringLiteral("k1"), googleUs, day, rank);
    }
    m_fixture->addRow(siteA, QStringLiteral("k1"), googleUk, QDate(2024, 1, 15), 60);
    // A second UK row, on the 16th, carries the row's own note.
    m_fixture->addRow(siteA, QStringLiteral("k1"), googleUk, QDate(2024, 1, 16), 8, QStringLiteral("row note"));
    // The profile note is written through the store itself, not as a result row.
    m_fixture->store()->appendProfileNote(siteA, QStringLiteral("2024-01-20"), QStringLiteral("profile note"));
}

Keyword* TestChartData::drawSeededKeyword(ChartScene& scene)
{
    seedKeywordHistory();
    Keyword* keyword = m_fixture->loadKeyword(siteA, QStringLiteral("k1"));
    prepare(scene);
    // The last two arguments are the top and bottom rank of the scale, kept equal to the depth
    // passed to prepare.
    scene.generateKeywordData(keyword, firstDay, lastDay, 0, 100);
    return keyword;
}

void TestChartData::keywordChartHasALinePerVariant()
{
    ChartScene scene;
    drawSeededKeyword(scene);
    QCOMPARE(lineTitles(scene), (QStringList{googleUs, googleUk, yahooUs}));
    // Each legend text is the engine name followed by the rest of the key in parentheses.
    QCOMPARE(legendTexts(scene),
             (QStringList{QStringLiteral("Google(USA_English)"), QStringLiteral("Google(United Kingdom_English)"),
                          QStringLiteral("Yahoo(USA_English)")}));
    const QList<KeywordLine*> lines = scene.getLines();
    // The failed check has no point; "not found" has one.
    QCOMPARE(lines.at(0)->nodes().size(), 19);
    QCOMPARE(lines.at(1)->nodes().size(), 2);
    QCOMPARE(lines.at(2)->nodes().size(), 0);
    QCOMPARE(lines.at(0)->keyword()->name(), QStringLiteral("k1"));
    QVERIFY(scene.getLegend()->isVisible());
    // The caption's sign stays empty while every line is shown.
    QCOMPARE(scene.getCaption()->signText(), QString());
}

void TestChartData::keywordChartPointsFollowTheStoredRanks()
{
    ChartScene scene;
    drawSeededKeyword(scene);
    const KeywordLine* google = scene.getLines().at(0);
    QVERIFY(!nodeOfDay(google, QDate(2024, 1, 12)));
    for (const KeywordNode* node : google->nodes()) {
        // Every point must sit where expectedPlace puts it, in the fixed Google US colour, and
        // carry its row's details.
        QCOMPARE(node->pos().toPoint(), expectedPlace(scene, node->date(), node->rank()));
        QCOMPARE(node->nodeColor(), QColor(0, 148, 56));
        QCOMPARE(node->keywordName(), QStringLiteral("k1"));
        QCOMPARE(node->engineName(), QStringLiteral("Google"));
        QCOMPARE(node->engineLanguage(), QStringLiteral("USA_English"));
        QCOMPARE(node->engineNupTime(), dayText(node->date()) + QStringLiteral(" 10:00:00"));
        QVERIFY(!node->profileMode());
    }
    // "Not found" sits one rank step below the bottom rank.
    const KeywordNode* notFound = nodeOfDay(google, QDate(2024, 1, 14));
    QCOMPARE(notFound->rank(), 0);
    // At depth 100 the "not found" point is 101 rank steps below the top edge.
    QCOMPARE(int(notFound->pos().y()), int(scene.getTopLeft().y() + 101 * scene.getYPerSpace()));
    QVERIFY(notFound->toolTipText().contains(QStringLiteral("<b>Rank:</b> Not in 100")));
    // The profile's note of a day shows on every line; a row's own note
    // only marks its point.
    const KeywordNode* noted = nodeOfDay(google, QDate(2024, 1, 20));
    QVERIFY(noted->isNoted());
    QCOMPARE(noted->note(), QStringLiteral("profile note"));
    // The 19th has neither kind of note.
    QVERIFY(!nodeOfDay(google, QDate(2024, 1, 19))->isNoted());
    const KeywordNode* rowNoted = nodeOfDay(scene.getLines().at(1), QDate(2024, 1, 16));
    QVERIFY(rowNoted->isNoted());
    // The UK row's own note marks the point, but note() stays empty because it holds only the
    // profile's note.
    QCOMPARE(rowNoted->note(), QString());
}

void TestChartData::keywordChartKeepsToItsDays()
{
    m_fixture->addProfile(siteA, {googleUs}, QStringLiteral("k1"));
    const QString k1 = QStringLiteral("k1");
    // Four rows just inside and just outside the month's edges: only the ones of the 1st at
    // midnight and the 31st at 23:59:59 fall within the chart's days.
    m_fixture->addRow(siteA, k1, googleUs, QDate(2023, 12, 31), 5, {}, QStringLiteral("2023-12-31 23:59:59"));
    m_fixture->addRow(siteA, k1, googleUs, firstDay, 6, {}, QStringLiteral("2024-01-01 00:00:00"));
    m_fixture->addRow(siteA, k1, googleUs, lastDay, 7, {}, QStringLiteral("2024-01-31 23:59:59"));
    m_fixture->addRow(siteA, k1, googleUs, QDate(2024, 2, 1), 8, {}, QStringLiteral("2024-02-01 00:00:00"));
    // A time that cannot be read has no place on the chart.
    m_fixture->addRow(siteA, k1, googleUs, QDate(2024, 1, 20), 9, {}, QStringLiteral("2024-01-20"));
    // Month 13 cannot be read either.
    m_fixture->addRow(siteA, k1, googleUs, QDate(2024, 1, 21), 10, {}, QStringLiteral("2024-13-21 10:00:00"));
    ChartScene scene;
    prepare(scene);
    scene.generateKeywordData(m_fixture->loadKeyword(siteA, k1), firstDay, lastDay, 0, 100);
    QList<int> ranks;
    for (const KeywordNode* node : scene.getLines().at(0)->nodes())
        ranks.append(node->rank());
    // Only ranks 6 and 7 remain; both unreadable times and both out-of-range days are dropped.
    QCOMPARE(ranks, (QList<int>{6, 7}));
}

void TestChartData::keywordChartDrawsItsColours()
{
    ChartScene scene;
    drawSeededKeyword(scene);
    const QImage image = scene.chartImage();
    // The legend's squares, in one row under the date band from x = 45.
    const QList<ChartEngineColor::EntryPlace> places = scene.getLegend()->entryPlaces();
    const QPointF legend = scene.getLegend()->pos();
    const QList<QColor> colors{QColor(0, 148, 56), QColor(60, 179, 113), QColor(108, 2, 108)};
    for (int i = 0; i < colors.size(); ++i) {
        // The centre of each square is exactly the line's colour, and all squares share one top
        // edge.
        QCOMPARE(image.pixelColor((places.at(i).block.center() + legend).toPoint()), colors.at(i));
        QCOMPARE(places.at(i).block.top(), places.first().block.top());
    }
    QCOMPARE(places.first().block.left() + legend.x(), 45.0);
    QVERIFY(places.first().block.top() + legend.y() > scene.getOrigin().y() + 40);
    // The points: centres in the line's colour, "not found" among them.
    const KeywordLine* google = scene.getLines().at(0);
    // The "not found" point of the 14th is checked with the others, so it is drawn too.
    for (const QDate& day : {QDate(2024, 1, 10), QDate(2024, 1, 14), QDate(2024, 1, 25)}) {
        const QPoint centre = nodeOfDay(google, day)->pos().toPoint();
        // On failure the message names the colour actually found at the centre.
        QVERIFY2(ChartFixture::hasTint(image, QRect(centre, QSize(1, 1)), colors.at(0)),
                 qPrintable(image.pixelColor(centre).name()));
    }
    // The line between the points of the 10th (rank 1) and the 11th (rank 2).
    const QPoint from = nodeOfDay(google, QDate(2024, 1, 10))->pos().toPoint();
    const QPoint to = nodeOfDay(google, QDate(2024, 1, 11))->pos().toPoint();
    const QPoint middle((from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
    // A three-pixel column around the midpoint allows for rounding where the antialiased line
    // crosses it.
    QVERIFY(ChartFixture::hasTint(image, QRect(middle - QPoint(0, 1), QSize(1, 3)), colors.at(0)));
    // The Yahoo line has no stored rank: nothing of its colour in the plot.
    QVERIFY(!ChartFixture::hasTint(image, QRect(40, 0, 760, 290), colors.at(2)));
}

void TestChartData::keywordChartFiltersByBottomRank()
{
    seedKeywordHistory();
    Keyword* keyword = m_fixture->loadKeyword(siteA, QStringLiteral("k1"));
    ChartScene scene;
    // Depth 50 both for the scene and for the generated data.
    prepare(scene, 50);
    scene.generateKeywordData(keyword, firstDay, lastDay, 0, 50);
    // Rank 60 of the 15th is beyond the scale; rank 8 of the 16th stays.
    QCOMPARE(scene.getLines().at(1)->nodes().size(), 1);
    QCOMPARE(scene.getLines().at(1)->nodes().first()->rank(), 8);
    const KeywordNode* notFound = nodeOfDay(scene.getLines().at(0), QDate(2024, 1, 14));
    // "Not found" moves with the scale: 51 steps down at depth 50.
    QCOMPARE(notFound->pos().toPoint(), expectedPlace(scene, QDate(2024, 1, 14), 0, 50));
}

void TestChartData::keywordChartWithoutKeywordOrScaleDrawsLess()
{
    seedKeywordHistory();
    Keyword* keyword = m_fixture->loadKeyword(siteA, QStringLiteral("k1"));
    ChartScene scene;
    prepare(scene);
    // A null keyword draws no lines, yet the chart still renders an image.
    scene.generateKeywordData(nullptr, firstDay, lastDay, 0, 100);
    QVERIFY(scene.getLines().isEmpty());
    QVERIFY(!scene.chartImage().isNull());

    // Equal top and bottom ranks: only "not found" fits, on a flat scale.
    prepare(scene, 0);
    scene.generateKeywordData(keyword, firstDay, lastDay, 0, 0);
    // With top and bottom both 0 the rank step is 0, so every rank lands on the top edge, here at
    // y = 20.
    QCOMPARE(scene.getYPerSpace(), 0.0);
    QCOMPARE(scene.getLines().at(0)->nodes().size(), 1);
    QCOMPARE(scene.getLines().at(0)->nodes().first()->pos().y(), 20.0);
    QVERIFY(!scene.chartImage().isNull());

    // An end before the start: no days, no points.
    prepare(scene);
    scene.generateKeywordData(keyword, lastDay, firstDay, 0, 100);
    // Reversed dates give a negative day count.
    QVERIFY(scene.getDayCount() < 0);
    QCOMPARE(scene.getLines().at(0)->nodes().size(), 0);
    QVERIFY(!scene.chartImage().isNull());
    prepare(scene);
    // An end one day before the start gives zero days and therefore a zero x step.
    scene.generateKeywordData(keyword, firstDay, firstDay.addDays(-1), 0, 100);
    QCOMPARE(scene.getDayCount(), 0);
    QCOMPARE(scene.getXPerSpace(), 0.0);
    QVERIFY(!scene.chartImage().isNull());
}

void TestChartData::lineColours_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("storedColors");
    QTest::addColumn<QList<QColor>>("expected");
    // Each engine has its own palette, and its variants take that palette's colours in order: two
    // for Bing, one for Ask, two for AOL.
    QTest::newRow("palettes in order") << QStringList{QStringLiteral("Bing_USA_English"),
                                                      QStringLiteral("Bing_Canada_French"),
                                                      QStringLiteral("Ask_USA_English"),
                                                      QStringLiteral("AOL_USA_English"),
                                                      QStringLiteral("AOL_Canada_English")}
                                       << QString()
                                       << QList<QColor>{QColor(255, 166, 21), QColor(218, 165, 32), QColor(230, 5, 6),
                                                        QColor(75, 139, 191), QColor(100, 149, 237)};
    // The fixed colour still uses up the first Google colour.
    QTest::newRow("fixed colour of Google USA")
        << QStringList{googleUs, googleUk, QStringLiteral("Google_Canada_English")} << QString()
        << QList<QColor>{QColor(0, 148, 56), QColor(60, 179, 113), QColor(50, 205, 50)};
    // Stored colours are comma-separated key:#rrggbb pairs; a key with no entry, here Google UK,
    // keeps its palette colour.
    QTest::newRow("stored colours win") << QStringList{googleUs, googleUk, yahooUs}
                                        << QStringLiteral("Google_USA_English:#123456,Yahoo_USA_English:#abcdef")
                                        << QList<QColor>{QColor(0x12, 0x34, 0x56), QColor(60, 179, 113),
                                                         QColor(0xab, 0xcd, 0xef)};
}

void TestChartData::lineColours()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, storedColors);
    QFETCH(QList<QColor>, expected);
    m_fixture->addProfile(siteA, keys, QStringLiteral("k1"));
    // The first two rows store an empty colour string.
    m_fixture->store()->setEngineColor(siteA, storedColors);
    ChartScene scene;
    prepare(scene);
    scene.generateKeywordData(m_fixture->loadKeyword(siteA, QStringLiteral("k1")), firstDay, lastDay, 0, 100);
    QList<QColor> colors;
    for (const KeywordLine* line : scene.getLines())
        colors.append(line->lineColor());
    QCOMPARE(colors, expected);
    // The legend shows the same colours as the lines, entry by entry.
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(scene.getLegend()->items().at(i)->color, expected.at(i));
}

void TestChartData::paletteRunsOutIntoLightFallbacks()
{
    QStringList keys;
    // Eleven Google variants exceed the Google palette, and Lycos is given no palette here.
    for (int i = 0; i < 11; ++i)
        keys.append(QStringLiteral("Google_Area%1_English").arg(i));
    keys.append(QStringLiteral("Lycos_USA_English"));
    m_fixture->addProfile(siteA, keys, QStringLiteral("k1"));
    ChartScene scene;
    prepare(scene);
    scene.generateKeywordData(m_fixture->loadKeyword(siteA, QStringLiteral("k1")), firstDay, lastDay, 0, 100);
    const QList<KeywordLine*> lines = scene.getLines();
    QCOMPARE(lines.size(), 12);
    // The ninth Google variant still takes a palette colour.
    QCOMPARE(lines.at(8)->lineColor(), QColor(0, 255, 0));
    // Lines past the palette and of an engine without one: components
    // 50..254, equal within one second (the clock stands still here).
    for (int i = 9; i < 12; ++i) {
        const QColor color = lines.at(i)->lineColor();
        for (int component : {color.red(), color.green(), color.blue()})
            QVERIFY(component >= 50 && component <= 254);
        QCOMPARE(color, lines.at(9)->lineColor());
    }
}

void TestChartData::showingOneEngineAndAllAgain()
{
    ChartScene scene;
    drawSeededKeyword(scene);
    // Shows only the UK line; the caption then names the engine and the legend is hidden.
    scene.showThisLine(googleUk);
    QList<bool> visible;
    for (const KeywordLine* line : scene.getLines())
        visible.append(line->isVisible());
    QCOMPARE(visible, (QList<bool>{false, true, false}));
    QCOMPARE(scene.getCaption()->signText(), QStringLiteral("Google"));
    QVERIFY(!scene.getLegend()->isVisible());
    // The caption shows in the image: its translucent word over the plot.
    QVERIFY(ChartFixture::hasTint(scene.chartImage(), QRect(50, 220, 150, 60), QColor(132, 196, 193)));

    scene.showAllLines();
    for (const KeywordLine* line : scene.getLines())
        QVERIFY(line->isVisible());
    QCOMPARE(scene.getCaption()->signText(), QString());
    QVERIFY(scene.getLegend()->isVisible());

    // Hides the legend while all lines are still shown.
    scene.hideColorBlock();
    QVERIFY(!scene.getLegend()->isVisible());
    const QImage image = scene.chartImage();
    // Where the first legend square would be drawn, no pixel has the Google US colour.
    QVERIFY(!ChartFixture::hasColor(image, QRect(45, 298, 10, 10), QColor(0, 148, 56)));
}

void TestChartData::rankScaleChangeMovesLinesOnlyOnResize()
{
    ChartScene scene;
    drawSeededKeyword(scene);
    KeywordNode* node = nodeOfDay(scene.getLines().at(0), QDate(2024, 1, 20));
    const QPointF before = node->pos();
    // Changing the bottom rank alone leaves points where they are.
    scene.setBottomRank(50);
    QCOMPARE(node->pos(), before);
    // Resizing lays the points out again with the new step; the legend's width follows the scene's
    // width.
    scene.resize(QSize(1000, 500));
    QCOMPARE(node->pos().toPoint(), expectedPlace(scene, QDate(2024, 1, 20), node->rank()));
    QVERIFY(node->pos() != before);
    QCOMPARE(scene.getLegend()->size().width(), 1000);
}

void TestChartData::clearedSceneIsNeverTouchedAgain()
{
    ChartScene scene;
    Keyword* keyword = drawSeededKeyword(scene);
    // An owner clears the items and, before generating, the chart is
    // resized, repainted and switched.
    scene.clear();
    QVERIFY(scene.getLines().isEmpty());
    // After clear() the caption and legend are gone and their getters return null.
    QVERIFY(!scene.getCaption());
    QVERIFY(!scene.getLegend());
    // Each of these calls must cope with the missing lines, caption and legend.
    scene.resize(QSize(640, 300));
    scene.hideColorBlock();
    scene.showThisLine(googleUs);
    scene.showAllLines();
    QCOMPARE(scene.chartImage().size(), QSize(640, 300));
    // Generating after a clear rebuilds all three lines with their caption and legend.
    scene.generateKeywordData(keyword, firstDay, lastDay, 0, 100);
    QCOMPARE(scene.getLines().size(), 3);
    QVERIFY(scene.getCaption());
    QVERIFY(scene.getLegend());
}

void TestChartData::generatingAgainReplacesTheChart()
{
    ChartScene scene;
    Keyword* keyword = drawSeededKeyword(scene);
    const int items = int(scene.items().size());
    // Without clearing first, the earlier chart's items go all the same.
    scene.generateKeywordData(keyword, firstDay, lastDay, 0, 100);
    // The same item count after generating again means the earlier chart's items were removed, not
    // kept beside the new ones.
    QCOMPARE(int(scene.items().size()), items);
    QCOMPARE(scene.getLines().size(), 3);
}

void TestChartData::pointNotesReachSceneAndStore()
{
    ChartScene scene;
    // A result row's note is written through the session the scene follows.
    ProfileSession session(m_fixture->store());
    // The session is set before drawing, and the spy is attached before the points exist.
    scene.setSession(&session);
    QSignalSpy announced(&session, &ProfileSession::resultNoteChanged);
    drawSeededKeyword(scene);
    QSignalSpy reactived(&scene, &ChartScene::noteReactived);
    KeywordNode* node = nodeOfDay(scene.getLines().at(0), QDate(2024, 1, 11));
    emit node->noteAdded();
    emit node->noteEdited();
    emit node->noteRemoved();
    // Each of the three note signals of a point comes out of the scene as one noteReactived.
    QCOMPARE(reactived.count(), 3);
    // The arguments are the note, profile url, keyword, engine name, language and check time.
    emit node->noteMe(QStringLiteral("row note"), siteA, QStringLiteral("k1"), QStringLiteral("Google"),
                      QStringLiteral("USA_English"), QStringLiteral("2024-01-11 10:00:00"));
    QCOMPARE(m_fixture->store()->noteForKeyword(siteA, QStringLiteral("k1"), QDate(2024, 1, 11)),
             QStringLiteral("row note"));
    // Writing the note makes the session announce it exactly once.
    QCOMPARE(announced.count(), 1);
}

void TestChartData::profileChartAveragesEachDay()
{
    m_fixture->addProfile(siteA, {googleUs, yahooUs}, QStringLiteral("k1"));
    m_fixture->addKeyword(siteA, QStringLiteral("k2"));
    const QString k1 = QStringLiteral("k1");
    const QString k2 = QStringLiteral("k2");
    m_fixture->addRow(siteA, k1, googleUs, QDate(2024, 1, 25), 10);
    m_fixture->addRow(siteA, k2, googleUs, QDate(2024, 1, 25), 21);
    m_fixture->addRow(siteA, k1, googleUs, QDate(2024, 1, 27), 0);
    m_fixture->addRow(siteA, k2, googleUs, QDate(2024, 1, 27), -1);
    m_fixture->addRow(siteA, k1, yahooUs, QDate(2024, 1, 28), 4);
    KeywordProject profile;
    profile.setUrl(siteA);
    // Only k1 is handed to the profile object, yet the 25th's mean of 10 and 21 below shows k2's
    // rows count too.
    profile.appendNewKeyword(m_fixture->loadKeyword(siteA, k1));
    ChartScene scene;
    prepare(scene);
    // Seven days, the 25th to the 31st.
    scene.setDateRange(ChartScene::SevenDays);
    scene.generateProfileData(&profile, QDate(2024, 1, 25), QDate(2024, 1, 31), 0, 100);
    QCOMPARE(lineTitles(scene), (QStringList{googleUs, yahooUs}));
    QCOMPARE(legendTexts(scene),
             (QStringList{QStringLiteral("Google(USA_English)"), QStringLiteral("Yahoo(USA_English)")}));
    QList<std::pair<QDate, int>> google;
    for (const KeywordNode* node : scene.getLines().at(0)->nodes()) {
        google.append({node->date(), node->rank()});
        QVERIFY(node->profileMode());
    }
    // The whole-number mean; "not found" and failed count as 100.
    QCOMPARE(google, (QList<std::pair<QDate, int>>{{QDate(2024, 1, 25), 15}, {QDate(2024, 1, 27), 100}}));
    // Yahoo has a single point, on the 28th.
    QCOMPARE(scene.getLines().at(1)->nodes().size(), 1);
    // Averages are not held to the scale: 100 stays when the depth is 50.
    prepare(scene, 50);
    scene.generateProfileData(&profile, QDate(2024, 1, 25), QDate(2024, 1, 31), 0, 50);
    // Both Google points remain at depth 50, although the 27th's mean of 100 lies below that
    // scale.
    QCOMPARE(scene.getLines().at(0)->nodes().size(), 2);
    // Its points ask for nothing.
    QSignalSpy asked(&scene, &ChartScene::showTopKeywordsData);
    // The menu is owned here and freed at scope exit; its first action on a profile-mode point
    // emits nothing.
    std::unique_ptr<QMenu> menu(scene.getLines().at(0)->nodes().first()->createContextMenu());
    menu->actions().first()->trigger();
    QCOMPARE(asked.count(), 0);
}

void TestChartData::profileWithoutKeywordsShowsOnlyACaption()
{
    // The profile has no keyword at all.
    m_fixture->addProfile(siteA, {googleUs});
    KeywordProject profile;
    profile.setUrl(siteA);
    ChartScene scene;
    prepare(scene);
    scene.generateProfileData(&profile, firstDay, lastDay, 0, 100);
    QVERIFY(scene.getLines().isEmpty());
    QVERIFY(scene.getCaption());
    QVERIFY(scene.getLegend());
    // The legend exists but holds no entries, and resizing or hiding it still works.
    QCOMPARE(scene.getLegend()->count(), 0);
    scene.resize(QSize(500, 300));
    scene.hideColorBlock();
    QCOMPARE(scene.chartImage().size(), QSize(500, 300));
}

void TestChartData::averageChartPointsAskForKeywords()
{
    m_fixture->addProfile(siteA, {googleUs}, QStringLiteral("k1"));
    m_fixture->addRow(siteA, QStringLiteral("k1"), googleUs, QDate(2024, 1, 30), 3);
    ChartScene scene;
    prepare(scene);
    // The average chart is asked for by profile url alone.
    scene.generateProfileAverageData(siteA, QDate(2024, 1, 25), QDate(2024, 1, 31), 0, 100);
    QCOMPARE(scene.getLines().size(), 1);
    KeywordNode* node = scene.getLines().first()->nodes().first();
    QCOMPARE(node->rank(), 3);
    QVERIFY(node->toolTipText().contains(QStringLiteral("Google(USA_English)")));
    // Average points carry no note text in their tooltip.
    QVERIFY(!node->toolTipText().contains(QStringLiteral("Note:")));
    QSignalSpy asked(&scene, &ChartScene::showTopKeywordsData);
    std::unique_ptr<QMenu> menu(node->createContextMenu());
    menu->actions().first()->trigger();
    QCOMPARE(asked.count(), 1);
    // The request carries the profile url, the engine key and the point's day.
    QCOMPARE(asked.first().at(0).toString(), siteA);
    QCOMPARE(asked.first().at(1).toString(), googleUs);
    QCOMPARE(asked.first().at(2).toDate(), QDate(2024, 1, 30));
}

void TestChartData::comparisonChartHasALinePerProfileAndVariant()
{
    const QString bingUs = QStringLiteral("Bing_USA_English");
    const QString keyword = QStringLiteral("shoes");
    m_fixture->addProfile(siteA, {googleUs, bingUs}, keyword);
    m_fixture->addProfile(siteB, {googleUs}, keyword);
    // a.com gets thirty rows, the 1st to the 30th, with ranks 10 to 39.
    for (int i = 0; i < 30; ++i)
        m_fixture->addRow(siteA, keyword, googleUs, firstDay.addDays(i), 10 + i);
    m_fixture->addRow(siteA, keyword, bingUs, QDate(2024, 1, 5), 3);
    m_fixture->addRow(siteB, keyword, googleUs, QDate(2024, 1, 5), 40);
    m_fixture->addRow(siteB, keyword, googleUs, QDate(2024, 1, 6), 41);
    ChartScene scene;
    prepare(scene);
    // Only googleUs is requested, so a.com's Bing row is ignored.
    scene.generateProfilesForSameKeyword({siteA, siteB}, {googleUs}, keyword, firstDay, lastDay, 0, 100);
    // Thirty rows of a.com still make one line; Bing is not asked for.
    QCOMPARE(lineTitles(scene), (QStringList{googleUs, googleUs}));
    // Lines follow the order of the profile list, and each legend text is the url followed by the
    // key.
    QCOMPARE(legendTexts(scene), (QStringList{QStringLiteral("http://a.com/(Google_USA_English)"),
                                              QStringLiteral("http://b.com/(Google_USA_English)")}));
    const QList<KeywordLine*> lines = scene.getLines();
    QCOMPARE(lines.at(0)->nodes().size(), 30);
    QCOMPARE(lines.at(1)->nodes().size(), 2);
    QCOMPARE(lines.at(1)->keyword()->projectUrl(), siteB);
    QVERIFY(lines.at(1)->nodes().first()->toolTipText().contains(QStringLiteral("http://b.com/: Google(USA_English)")));
    // Both lines share the key, so showing it keeps both visible.
    scene.showThisLine(googleUs);
    QVERIFY(lines.at(0)->isVisible() && lines.at(1)->isVisible());
    QCOMPARE(scene.getCaption()->signText(), QStringLiteral("Google"));
    QSignalSpy reactived(&scene, &ChartScene::noteReactived);
    emit lines.at(1)->nodes().first()->noteAdded();
    // A comparison point's note signal is passed on as well.
    QCOMPARE(reactived.count(), 1);
}

// Two profiles made and checked on the chart's last day (today in the
// window): each still has its line, with that day's point.
void TestChartData::comparisonChartDrawsProfilesCheckedOnlyOnItsLastDay()
{
    const QString keyword = QStringLiteral("shoes");
    m_fixture->addProfile(siteA, {googleUs}, keyword);
    m_fixture->addProfile(siteB, {googleUs}, keyword);
    // a.com's only row is two seconds before the day ends; b.com's uses the default 10:00:00.
    m_fixture->addRow(siteA, keyword, googleUs, lastDay, 4, {}, QStringLiteral("2024-01-31 23:59:58"));
    m_fixture->addRow(siteB, keyword, googleUs, lastDay, 9);
    ChartScene scene;
    prepare(scene);
    scene.generateProfilesForSameKeyword({siteA, siteB}, {googleUs}, keyword, firstDay, lastDay, 0, 100);
    QCOMPARE(lineTitles(scene), (QStringList{googleUs, googleUs}));
    QCOMPARE(scene.getLines().at(0)->nodes().size(), 1);
    QCOMPARE(scene.getLines().at(0)->nodes().first()->rank(), 4);
    QCOMPARE(scene.getLines().at(1)->nodes().first()->rank(), 9);
}

void TestChartData::storedResultOfTheShownKeywordRebuildsTheChart()
{
    ChartScene scene;
    drawSeededKeyword(scene);
    scene.showThisLine(googleUk);
    const QPointer<KeywordLine> before = scene.getLines().at(1);

    // A stored result for another keyword of the shown profile must not rebuild the chart.
    EngineItem other;
    other.proUrl = siteA;
    other.keywordId = QStringLiteral("k2");
    scene.followStoredResult(&other);
    // The wait gives a delayed rebuild time to run; the QPointer staying set shows the line was
    // not replaced.
    QTest::qWait(400);
    QVERIFY(before);

    m_fixture->addRow(siteA, QStringLiteral("k1"), googleUk, QDate(2024, 1, 30), 2);
    EngineItem stored;
    stored.proUrl = siteA;
    stored.keywordId = QStringLiteral("k1");
    // Two notices for the same keyword; the chart is rebuilt, so the old line object is deleted
    // and the guarded pointer clears.
    scene.followStoredResult(&stored);
    scene.followStoredResult(&stored);
    QTRY_VERIFY(!before);
    // The rebuilt UK line holds the new row of the 30th as its third and last point.
    QCOMPARE(scene.getLines().at(1)->nodes().size(), 3);
    QCOMPARE(scene.getLines().at(1)->nodes().last()->rank(), 2);
    // The user's choice of one engine stays.
    QVERIFY(!scene.getLines().at(0)->isVisible());
    QVERIFY(scene.getLines().at(1)->isVisible());
}

void TestChartData::removedProfileTakesItsChartAlong()
{
    ChartScene scene;
    drawSeededKeyword(scene);
    KeywordProject otherProfile;
    otherProfile.setUrl(siteB);
    // Removing a profile that is not shown changes nothing.
    scene.followRemovedProfile(&otherProfile);
    QCOMPARE(scene.getLines().size(), 3);

    KeywordProject shownProfile;
    shownProfile.setUrl(siteA);
    scene.followRemovedProfile(&shownProfile);
    // Removing the shown profile empties the scene of every item.
    QVERIFY(scene.items().isEmpty());
    QVERIFY(scene.getLines().isEmpty());
    // Nothing brings it back.
    EngineItem stored;
    stored.proUrl = siteA;
    stored.keywordId = QStringLiteral("k1");
    // A later stored result for the removed profile does not redraw it, even after the wait.
    scene.followStoredResult(&stored);
    QTest::qWait(400);
    QVERIFY(scene.items().isEmpty());
    scene.resize(QSize(300, 200));
    QCOMPARE(scene.chartImage().size(), QSize(300, 200));
}

void TestChartData::keywordFreedBehindTheChartClearsItOnRebuild()
{
    seedKeywordHistory();
    // The keyword is owned by this test and shares its engine items with the loaded one, which the
    // fixture keeps alive.
    auto* keyword = new Keyword;
    keyword->setName(QStringLiteral("k1"));
    keyword->setProjectUrl(siteA);
    Keyword* loaded = m_fixture->loadKeyword(siteA, QStringLiteral("k1"));
    keyword->setEngines(loaded->engines());
    ChartScene scene;
    prepare(scene);
    scene.generateKeywordData(keyword, firstDay, lastDay, 0, 100);
    EngineItem stored;
    stored.proUrl = siteA;
    stored.keywordId = QStringLiteral("k1");
    scene.followStoredResult(&stored);
    // The keyword is deleted after the notice but before the rebuild runs; the rebuild then clears
    // the chart instead of drawing.
    delete keyword;
    QTRY_VERIFY(scene.items().isEmpty());
    QVERIFY(scene.getLines().isEmpty());
}

QTEST_MAIN(TestChartData)
#include "tst_chartdata.moc"
