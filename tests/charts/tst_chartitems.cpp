// The items of a chart on their own: points, lines, caption, legend, and the
// note commands of a point.
#include "charts/ChartEngineColor.h"
#include "charts/ChartEngineSign.h"
#include "charts/ChartScene.h"
#include "charts/ColorItem.h"
#include "charts/KeywordLine.h"
#include "charts/KeywordNode.h"
#include "charts/PointNoteCommands.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"
#include "tests/charts/ChartFixture.h"
#include "tests/support/ManyVariants.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QMenu>
#include <QPainter>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

// Each node from newNode carries this URL as its profile, and init registers the same URL with the
// fixture. The note commands and the keyword request therefore find it in the store and report it
// back.
const QString profile = QStringLiteral("http://a.com/");
// This is the date on every node from newNode. Tooltips show it as 01-15-2024, while the note
// prompts and the store keys use 2024-01-15.
const QDate day(2024, 1, 15);

// Builds a node with keyword k1 on engine Google in language USA_English; the rank defaults to 7.
// With a null parent the caller owns the node and must add it to a scene or delete it. With a line
// as parent, the node lives and dies with that line.
KeywordNode* newNode(QGraphicsItem* parent, int rank = 7)
{
    auto* node = new KeywordNode(nullptr, parent);
    node->setDateValue(day);
    node->setRankValue(rank);
    node->setProfileUrl(profile);
    node->setKeywordName(QStringLiteral("k1"));
    node->setEngineName(QStringLiteral("Google"));
    node->setEngineLanguage(QStringLiteral("USA_English"));
    // The note content box in noteContentIsShownAsText repeats this update time word for word.
    node->setEngineNupTime(QStringLiteral("2024-01-15 10:00:00"));
    return node;
}

// A plain white scene of its own size to paint single items on.
class ItemStage
{
public:
    // A fixed 200 by 200 scene rect matches the image in render exactly, so scene coordinates
    // double as pixel coordinates in every pixel test.
    ItemStage()
    {
        scene.setSceneRect(0, 0, 200, 200);
        scene.setBackgroundBrush(Qt::white);
    }
    // The image is filled with white before painting, so any area no item paints compares equal to
    // Qt::white. Source and target rects are both 200 by 200, so nothing is scaled. Painting is
    // also what makes a node build its tooltip, as nodeToolTip relies on.
    QImage render()
    {
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, 200, 200), QRectF(0, 0, 200, 200));
        return image;
    }
    // A node of the colour at a place of the stage.
    KeywordNode* addNode(int rank, const QColor& color, const QPointF& place)
    {
        KeywordNode* node = newNode(nullptr, rank);
        node->setNodeColor(color);
        node->setPos(place);
        scene.addItem(node);
        return node;
    }
    QGraphicsScene scene;
};

// Popup menus are top-level widgets, so a menu opened by an item shows up here. The function
// returns the first visible one, or nullptr when none is shown, which is what the keyboard case
// expects.
QMenu* openMenu()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
            return menu;
    }
    return nullptr;
}

// The texts come back in the menu's action order, so a comparison with a QStringList checks order
// as well as content. A separator would add an empty string.
QStringList actionTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts.append(action->text());
    return texts;
}

} // namespace

class TestChartItems : public QObject
{
    Q_OBJECT

private slots:
    // A fresh fixture is built for each test, so notes written by one test never reach the next.
    // The profile is registered with the single variant Google_USA_English, which
    // profileNodeAsksForItsKeywords expects back. The modal seam is reset and made strict before
    // every test.
    void init();
    void cleanup();

    void legendKeepsOneEntryPerText();
    void legendLaysItsEntriesInOneRow();
    void legendWrapsEntriesItsWidthCannotHold();
    void legendSharesColumnsBeyondItsHeightLimit();
    void legendPaintsItsSquaresInTheirColours();
    void captionPaintsItsWordAboveItsPlace();
    void nodeToolTip_data();
    void nodeToolTip();
    void nodeMenuFollowsItsKind_data();
    void nodeMenuFollowsItsKind();
    void nodeMenuOpensOnlyForTheMouse();
    void hoveringGrowsAndLeavingShrinksTheNode();
    void nodeIsADiscOrWithANoteASquare();
    void rankNumberFollowsTheOption();
    void linePlacesItsNodes();
    void lineDrawsThroughItsNodesInOrder();
    void noteCommandsAddEditRemove();
    void noteCommandsRefuseWithTheNotesMessages();
    void installedNoteHandlerTakesOver();
    void nodeDeletedDuringItsNoteCommandStaysSilent();
    void profileNodeAsksForItsKeywords();
    void noteContentIsShownAsText();

private:
    // This is rebuilt in init and destroyed in cleanup, so each slot sees its own store.
    std::unique_ptr<ChartFixture> m_fixture;
};

void TestChartItems::init()
{
    m_fixture = std::make_unique<ChartFixture>();
    m_fixture->addProfile(profile, {QStringLiteral("Google_USA_English")}, QStringLiteral("k1"));
    ModalSeam::reset();
    ModalSeam::setStrict(true);
}

// The errors are checked before reset, because reset would discard them. The note handler is
// cleared because the lambdas installed by tests capture their locals by reference, and a later
// test must never call into them. The fixture goes last, after nothing can reach its store.
void TestChartItems::cleanup()
{
    QVERIFY2(ModalSeam::errors().isEmpty(), qPrintable(ModalSeam::errors().join(QLatin1Char('\n'))));
    ModalSeam::reset();
    PointNoteCommands::setHandler(nullptr);
    m_fixture.reset();
}

// Entries are keyed by their text. A second insertion with a known text is ignored, so the entry
// keeps its first colour, red, and the count stays at 2.
void TestChartItems::legendKeepsOneEntryPerText()
{
    ChartEngineColor legend(nullptr, nullptr);
    legend.insertEngineColorItem(QStringLiteral("Google(USA_English)"), Qt::red);
    legend.insertEngineColorItem(QStringLiteral("Google(USA_English)"), Qt::blue);
    legend.insertEngineColorItem(QStringLiteral("Bing(USA_English)"), Qt::green);
    QCOMPARE(legend.count(), 2);
    QCOMPARE(legend.items().at(0)->color, QColor(Qt::red));
    QVERIFY(legend.containsItem(QStringLiteral("Google(USA_English)"), Qt::red));
    QVERIFY(!legend.containsItem(QStringLiteral("Google(USA_English)"), Qt::blue));
    legend.clearColorItems();
    QCOMPARE(legend.count(), 0);
}

// At 1200 px all three entries fit on one row. Each entry is a 10 by 10 square at y 3, then 5 px
// to its text, then 10 px to the next entry. For example, a first text 130 px wide puts the second
// square at x = 10 + 5 + 130 + 10 = 155.
void TestChartItems::legendLaysItsEntriesInOneRow()
{
    ChartEngineColor legend(nullptr, nullptr);
    const QStringList texts{QStringLiteral("Google(USA_English)"), QStringLiteral("Yahoo(Canada_French)"),
                            QStringLiteral("AOL(USA_English)")};
    for (const QString& text : texts)
        legend.insertEngineColorItem(text, Qt::red);
    legend.resetWidth(1200);
    // The expected rectangles are measured with this font. If the legend measured with any other,
    // every width comparison below would fail.
    const QFontMetrics metrics(QFont(QStringLiteral("LucidaGrande"), 13, QFont::Bold));
    const QList<ChartEngineColor::EntryPlace> before = legend.entryPlaces();
    int x = 0;
    for (int i = 0; i < texts.size(); ++i) {
        const int width = metrics.horizontalAdvance(texts.at(i));
        QCOMPARE(before.at(i).block, QRectF(x, 3, 10, 10));
        // The text box is one font height tall, but never less than the 10 px square, plus 2 px.
        QCOMPARE(before.at(i).text, QRectF(x + 15, 0, width, qMax(10, metrics.height()) + 2));
        x += 10 + 5 + width + 10;
    }
    // Room enough: the texts are shown whole.
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(before.at(i).label, texts.at(i));
}

// A legend narrower than its entries wraps them onto rows below the first,
// eliding an entry wider than the whole legend: no variant loses its entry.
void TestChartItems::legendWrapsEntriesItsWidthCannotHold()
{
    ChartEngineColor legend(nullptr, nullptr);
    const QStringList texts{QStringLiteral("Google(USA_English)"), QStringLiteral("Yahoo(Canada_French)"),
                            QStringLiteral("AOL(USA_English)"), QStringLiteral("Bing(United Kingdom_English)")};
    for (const QString& text : texts)
        legend.insertEngineColorItem(text, Qt::red);
    const QFontMetrics metrics(QFont(QStringLiteral("LucidaGrande"), 13, QFont::Bold));
    // This is the width of two entries without the 10 px gap after the second. Adding 15 lets two
    // entries share a row but leaves no room for a third, so four entries make two rows.
    const int twoEntries =
        10 + 5 + metrics.horizontalAdvance(texts.at(0)) + 10 + 10 + 5 + metrics.horizontalAdvance(texts.at(1));
    legend.resetWidth(twoEntries + 15);
    QList<ChartEngineColor::EntryPlace> places = legend.entryPlaces();
    QCOMPARE(places.size(), texts.size());
    // Two per row at most; the first row at the top 0, the others below.
    QCOMPARE(places.at(0).block.top(), places.at(1).block.top());
    QVERIFY(places.at(2).block.top() > places.at(1).block.top());
    QCOMPARE(places.first().text.top(), 0.0);
    for (const ChartEngineColor::EntryPlace& place : places) {
        // The 5 px slack lets the second text end slightly past the two measured entries while
        // still staying inside the legend.
        QVERIFY(place.text.right() <= twoEntries + 5);
        QVERIFY(legend.boundingRect().contains(place.text));
    }

    // At 90 px not even one text fits whole. Each entry takes a row of its own, and each text is
    // cut to end by x 80 with an ellipsis (U+2026).
    legend.resetWidth(90);
    places = legend.entryPlaces();
    QSet<qreal> rows;
    for (int i = 0; i < places.size(); ++i) {
        rows.insert(places.at(i).block.top());
        QVERIFY2(places.at(i).text.right() <= 80, qPrintable(places.at(i).label));
        QVERIFY(places.at(i).label.contains(QChar(0x2026)));
    }
    QCOMPARE(rows.size(), texts.size());
}

// Thirteen long entries and room for four rows: the entries share four
// columns, row after row, inside the width and the height limit and apart
// from each other; a text too long for its column is elided, and the
// legend's tool tip names every entry whole.
void TestChartItems::legendSharesColumnsBeyondItsHeightLimit()
{
    ItemStage stage;
    auto* legend = new ChartEngineColor(nullptr, &stage.scene);
    QStringList texts;
    // Each key is split at its first underscore into an engine and the rest; for example,
    // Google_USA_English becomes Google(USA_English), the form the legend texts use elsewhere.
    for (const QString& key : manyvariants::keys()) {
        texts << key.section(QLatin1Char('_'), 0, 0) + QLatin1Char('(') + key.section(QLatin1Char('_'), 1) +
                     QLatin1Char(')');
        legend->insertEngineColorItem(texts.last(), Qt::red);
    }
    legend->resetWidth(640);
    // The row height is read while the legend is still unlimited. The limit of four and a half
    // rows then admits four rows but not a fifth; with 20 px rows the limit is 90.
    const int rowHeight = int(legend->entryPlaces().first().text.height());
    legend->setHeightLimit(4 * rowHeight + rowHeight / 2);
    const QList<ChartEngineColor::EntryPlace> places = legend->entryPlaces();
    QCOMPARE(places.size(), texts.size());
    QSet<qreal> rows;
    QSet<qreal> columns;
    bool elided = false;
    for (int i = 0; i < places.size(); ++i) {
        const QRectF entry = places.at(i).block.united(places.at(i).text);
        rows.insert(entry.top());
        columns.insert(entry.left());
        // Every entry, square and text together, must end 10 px inside the 640 px width and within
        // the height the legend reports for its rows.
        QVERIFY2(entry.right() <= 630 && entry.bottom() <= legend->rowsHeight(), qPrintable(places.at(i).label));
        for (int j = 0; j < i; ++j)
            QVERIFY(!entry.intersects(places.at(j).block.united(places.at(j).text)));
        elided = elided || places.at(i).label != texts.at(i);
    }
    QCOMPARE(rows.size(), 4);
    QCOMPARE(columns.size(), 4);
    QVERIFY(legend->rowsHeight() <= 4 * rowHeight + rowHeight / 2);
    QVERIFY(elided);
    stage.render();
    // The tool tip lists every full text in insertion order, one per line, including the ones
    // shown elided.
    QCOMPARE(legend->toolTip(), texts.join(QLatin1Char('\n')));
}

// The legend sits at (10, 100), while entryPlaces are in the item's own coordinates. Adding that
// offset turns each square's centre into an image pixel, which must carry the exact, fully opaque
// colour.
void TestChartItems::legendPaintsItsSquaresInTheirColours()
{
    ItemStage stage;
    auto* legend = new ChartEngineColor(nullptr, &stage.scene);
    legend->setPos(10, 100);
    legend->insertEngineColorItem(QStringLiteral("A(x)"), QColor(0, 148, 56));
    legend->insertEngineColorItem(QStringLiteral("B(y)"), QColor(108, 2, 108));
    const QList<ChartEngineColor::EntryPlace> places = legend->entryPlaces();
    const QImage image = stage.render();
    QCOMPARE(image.pixelColor((places.at(0).block.center() + QPointF(10, 100)).toPoint()), QColor(0, 148, 56));
    QCOMPARE(image.pixelColor((places.at(1).block.center() + QPointF(10, 100)).toPoint()), QColor(108, 2, 108));
    // The texts are black, right of their squares.
    bool text = false;
    // The first text starts 15 px right of its square, at image x 25. Any pixel here with red
    // below 100 must come from dark text, since the background is white.
    for (int x = 26; x < 40; ++x) {
        for (int y = 100; y < 115; ++y)
            text = text || image.pixelColor(x, y).red() < 100;
    }
    QVERIFY(text);
}

void TestChartItems::captionPaintsItsWordAboveItsPlace()
{
    ItemStage stage;
    auto* caption = new ChartEngineSign(nullptr, &stage.scene);
    caption->setPos(10, 150);
    // Before it has any text, the caption's box is exactly its fixed size, starting at its origin,
    // and it paints none of its colour.
    QCOMPARE(caption->size(), QSize(190, 60));
    QCOMPARE(caption->boundingRect(), QRectF(0, 0, 190, 60));
    const QImage empty = stage.render();
    QVERIFY(!ChartFixture::hasTint(empty, empty.rect(), QColor(132, 196, 193)));

    caption->setSignText(QStringLiteral("Google"));
    // The glyphs rise above the item's origin, and its box says so.
    QVERIFY(caption->boundingRect().top() < -40);
    const QImage image = stage.render();
    int tinted = 0;
    // This scans image rows 60 to 149, the band above the caption's origin at y 150, counting
    // pixels near the caption colour. More than 500 such pixels show that the word is drawn there.
    for (int y = 60; y < 150; ++y) {
        for (int x = 10; x < 200; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            tinted += pixel != QColor(Qt::white) && ChartFixture::isTintOf(pixel, QColor(132, 196, 193), 4) ? 1 : 0;
        }
    }
    QVERIFY2(tinted > 500, qPrintable(QString::number(tinted)));
    // Nothing below the baseline but the descent of the letters.
    QVERIFY(!ChartFixture::hasTint(image, QRect(10, 175, 190, 20), QColor(132, 196, 193)));
}

// In each row, rank 0 reads "Not in 100" with the default depth. A note is HTML-escaped, so "<",
// ">", "&" and quotes become entities while "%2" stays literal, and a newline becomes "<br>". In
// profile mode the Note line is dropped even when a note exists. Showing the profile prefixes the
// URL and ": " to the heading.
void TestChartItems::nodeToolTip_data()
{
    QTest::addColumn<int>("rank");
    QTest::addColumn<bool>("profileMode");
    QTest::addColumn<bool>("noted");
    QTest::addColumn<bool>("showProfile");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("expected");
    const QString head = QStringLiteral("<h5 align=\"center\"><font color=\"blue\">Google(USA_English)</font></h5>");
    QTest::newRow("plain") << 7 << false << false << false << QString()
                           << head + "<br><b>Rank:</b> 7<br><b>Date:</b> 01-15-2024<br><b>Note:</b> Right click to "
                                     "add note for this node!";
    QTest::newRow("not found") << 0 << false << false << false << QString()
                               << head + "<br><b>Rank:</b> Not in 100<br><b>Date:</b> 01-15-2024<br><b>Note:</b> "
                                         "Right click to add note for this node!";
    QTest::newRow("noted, shown as text")
        << 3 << false << true << false << QStringLiteral("<img src=\"/x\"> & %2")
        << head +
               "<br><b>Rank:</b> 3<br><b>Date:</b> 01-15-2024<br><b>Note:</b> &lt;img src=&quot;/x&quot;&gt; &amp; %2";
    QTest::newRow("noted, lines kept")
        << 3 << false << true << false << QStringLiteral("Changed <title>\non \"home\"")
        << head + "<br><b>Rank:</b> 3<br><b>Date:</b> 01-15-2024<br><b>Note:</b> Changed &lt;title&gt;<br>on "
                  "&quot;home&quot;";
    QTest::newRow("profile chart") << 12 << true << true << false << QStringLiteral("n")
                                   << head + "<br><b>Rank:</b> 12<br><b>Date:</b> 01-15-2024";
    QTest::newRow("with profile")
        << 5 << false << false << true << QString()
        << "<h5 align=\"center\"><font color=\"blue\">http://a.com/: Google(USA_English)</font></h5><br><b>Rank:</b> "
           "5<br><b>Date:</b> 01-15-2024<br><b>Note:</b> Right click to add note for this node!";
}

// toolTipText is checked directly first. After a render, the tooltip the node set while painting
// must match it.
void TestChartItems::nodeToolTip()
{
    QFETCH(int, rank);
    QFETCH(bool, profileMode);
    QFETCH(bool, noted);
    QFETCH(bool, showProfile);
    QFETCH(QString, note);
    QFETCH(QString, expected);
    ItemStage stage;
    KeywordNode* node = newNode(nullptr, rank);
    stage.scene.addItem(node);
    node->setProfileMode(profileMode);
    node->setIsNoted(noted);
    node->setNote(note);
    if (showProfile)
        node->setIsShowProfileInTip(true);
    QCOMPARE(node->toolTipText(), expected);
    // The tooltip is built when the node is painted.
    stage.render();
    QCOMPARE(node->toolTip(), expected);
    // ProgramOptions is one shared instance. The depth is set back to 100 because every expected
    // string in the data rows assumes that depth.
    if (rank == 0) {
        // The depth named is the one of the day's options.
        ProgramOptions::instance()->setResultDepth(50);
        stage.render();
        QVERIFY(node->toolTip().contains(QStringLiteral("<b>Rank:</b> Not in 50<br>")));
        ProgramOptions::instance()->setResultDepth(100);
    }
}

// The profile chart row is noted, yet it still offers only the refresh entry: profile mode decides
// the menu whatever the note state.
void TestChartItems::nodeMenuFollowsItsKind_data()
{
    QTest::addColumn<bool>("profileMode");
    QTest::addColumn<bool>("noted");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("keyword chart") << false << false << QStringList{QStringLiteral("Add Note")};
    QTest::newRow("keyword chart, noted")
        << false << true << QStringList{QStringLiteral("Edit Note"), QStringLiteral("Remove Note")};
    QTest::newRow("profile chart") << true << true << QStringList{QStringLiteral("Refresh Keywords By Rank Range")};
}

void TestChartItems::nodeMenuFollowsItsKind()
{
    QFETCH(bool, profileMode);
    QFETCH(bool, noted);
    QFETCH(QStringList, entries);
    std::unique_ptr<KeywordNode> node(newNode(nullptr));
    node->setProfileMode(profileMode);
    node->setIsNoted(noted);
    // The menu comes back without a parent, so the caller owns it and the unique_ptr frees it.
    const std::unique_ptr<QMenu> menu(node->createContextMenu());
    QCOMPARE(actionTexts(menu.get()), entries);
    QVERIFY(!menu->parent());
}

// A context menu event from the keyboard opens nothing. The one from the mouse opens a menu that
// is still visible after sendEvent returns, so it does not wait for a choice.
void TestChartItems::nodeMenuOpensOnlyForTheMouse()
{
    ItemStage stage;
    KeywordNode* node = newNode(nullptr);
    stage.scene.addItem(node);
    QGraphicsSceneContextMenuEvent keyboard(QEvent::GraphicsSceneContextMenu);
    keyboard.setReason(QGraphicsSceneContextMenuEvent::Keyboard);
    stage.scene.sendEvent(node, &keyboard);
    QVERIFY(!openMenu());

    QGraphicsSceneContextMenuEvent mouse(QEvent::GraphicsSceneContextMenu);
    mouse.setReason(QGraphicsSceneContextMenuEvent::Mouse);
    mouse.setScreenPos(QPoint(100, 100));
    stage.scene.sendEvent(node, &mouse);
    QMenu* menu = openMenu();
    QVERIFY(menu);
    QCOMPARE(actionTexts(menu), QStringList{QStringLiteral("Add Note")});
    // Closing it deletes it; a chart cleared meanwhile leaves it harmless.
    const QPointer<QMenu> shown(menu);
    // The node is deleted while its menu is still open. Closing the menu must then destroy it
    // without touching the node. QTRY_VERIFY runs the event loop until the QPointer clears, so a
    // deferred deletion also passes.
    delete node;
    menu->close();
    QTRY_VERIFY(!shown);
}

// A resting node is 7 px with opacity 0.7, and its box runs from -3 to 7. Hovering doubles it to
// 14 px at full opacity, with a box from -7 to 10. The shape holds the centre but not the box
// corner at (-6.9, -6.9). Leaving restores the size, the opacity and the arrow cursor.
void TestChartItems::hoveringGrowsAndLeavingShrinksTheNode()
{
    ItemStage stage;
    auto* line = new KeywordLine(static_cast<QGraphicsItem*>(nullptr));
    stage.scene.addItem(line);
    KeywordNode* node = newNode(line, 0);
    QCOMPARE(node->size(), QSize(7, 7));
    QCOMPARE(node->opacity(), 0.7);
    QCOMPARE(node->boundingRect(), QRectF(-3, -3, 10, 10));
    QVERIFY(node->acceptHoverEvents());

    QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
    stage.scene.sendEvent(node, &enter);
    QCOMPARE(node->size(), QSize(14, 14));
    QCOMPARE(node->opacity(), 1.0);
    QCOMPARE(node->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(node->boundingRect(), QRectF(-7, -7, 17, 17));
    QVERIFY(node->shape().contains(QPointF(0, 0)));
    QVERIFY(!node->shape().contains(QPointF(-6.9, -6.9)));

    QGraphicsSceneHoverEvent leave(QEvent::GraphicsSceneHoverLeave);
    stage.scene.sendEvent(node, &leave);
    QCOMPARE(node->size(), QSize(7, 7));
    QCOMPARE(node->opacity(), 0.7);
    QCOMPARE(node->cursor().shape(), Qt::ArrowCursor);
}

// Both centres mix the colour with white at opacity 0.7. For example, green 0.7 × 148 + 0.3 × 255
// ≈ 180, below 200, whereas a fully opaque node would keep 148 and plain white would give 255.
void TestChartItems::nodeIsADiscOrWithANoteASquare()
{
    const QColor color(0, 148, 56);
    ItemStage stage;
    stage.addNode(0, color, QPointF(50, 50));
    stage.addNode(0, color, QPointF(150, 50))->setIsNoted(true);
    const QImage image = stage.render();
    // The centres carry the colour, at the node's opacity of 0.7.
    for (const QPoint& centre : {QPoint(50, 50), QPoint(150, 50)}) {
        const QColor pixel = image.pixelColor(centre);
        QVERIFY2(ChartFixture::isTintOf(pixel, color) && pixel.green() < 200, qPrintable(pixel.name()));
    }
    // The square reaches the corner the disc leaves white.
    QCOMPARE(image.pixelColor(54, 54), QColor(Qt::white));
    QVERIFY(ChartFixture::isTintOf(image.pixelColor(154, 54), color));
    QVERIFY(image.pixelColor(154, 54) != QColor(Qt::white));
}

void TestChartItems::rankNumberFollowsTheOption()
{
    const QColor color(108, 2, 108);
    // The option is global, so the loop sets it before building each stage and resets it to false
    // afterwards for later tests. A rank 0 node never shows a number. The box rises above -8
    // whether the number is shown or not.
    for (bool shown : {false, true}) {
        ProgramOptions::instance()->isShowRankNumberInGraph = shown;
        ItemStage stage;
        const KeywordNode* ranked = stage.addNode(42, color, QPointF(50, 100));
        stage.addNode(0, color, QPointF(150, 100));
        const QImage image = stage.render();
        // The number stands above the node, its baseline 2 px above the centre.
        QCOMPARE(ChartFixture::hasTint(image, QRect(47, 85, 20, 12), color), shown);
        QVERIFY(!ChartFixture::hasTint(image, QRect(147, 85, 20, 12), color));
        QVERIFY(ranked->boundingRect().top() < -8);
    }
    ProgramOptions::instance()->isShowRankNumberInGraph = false;
}

// A line with no nodes still has a 10 by 3 box.
void TestChartItems::linePlacesItsNodes()
{
    KeywordLine line(static_cast<QGraphicsItem*>(nullptr));
    QCOMPARE(line.boundingRect(), QRectF(0, 0, 10, 3));
    line.setDateRange(QDate(2024, 1, 1), QDate(2024, 1, 31));
    line.setRankRange(0, 100);
    KeywordNode* first = newNode(&line, 10);
    first->setDateValue(QDate(2024, 1, 1));
    KeywordNode* notFound = newNode(&line, 0);
    notFound->setDateValue(QDate(2024, 1, 11));
    line.appendNode(first);
    line.appendNode(notFound);
    // Repeating the placement must give the same positions. The first point gives x 60 for the
    // first day, and the second gives y 20 for rank 0. Rank 10 lands at 20 + 10 × 2.7 = 47. Day 10
    // lands at int(60 + 232.26) = 292. "Not found" lands one step below rank 100: 20 + 101 × 2.7 =
    // 292.7, truncated to 292.
    for (int round = 0; round < 2; ++round) {
        line.updatePosition(QPoint(60, 310), QPoint(40, 20), 720.0 / 31, 2.7);
        QCOMPARE(first->pos(), QPointF(60, 47));
        // "Not found" one rank step below the bottom rank.
        QCOMPARE(notFound->pos(), QPointF(int(60 + 10 * 720.0 / 31), 292));
    }
    QCOMPARE(line.nodes(), (QList<KeywordNode*>{first, notFound}));
    // An average beyond the scale sits where "not found" does, inside the
    // plot; on a short scale of tall steps both keep inside the margin under
    // the bottom rank, off the date band.
    KeywordNode* beyond = newNode(&line, 150);
    beyond->setDateValue(QDate(2024, 1, 21));
    line.appendNode(beyond);
    // Rank 150 lies beyond the 0 to 100 scale, so it takes the same y of 292 as "not found".
    line.updatePosition(QPoint(60, 310), QPoint(40, 20), 720.0 / 31, 2.7);
    QCOMPARE(beyond->pos().y(), 292.0);
    line.setRankRange(0, 10);
    // With a step of 27 px, one step below rank 10 would be 20 + 297 = 317, past the plot bottom
    // at 310. Both nodes stop at 20 + 270 + 13 = 303 instead.
    line.updatePosition(QPoint(60, 310), QPoint(40, 20), 720.0 / 31, 27);
    QCOMPARE(notFound->pos().y(), 20.0 + 270 + 13);
    QCOMPARE(beyond->pos().y(), 20.0 + 270 + 13);
    QVERIFY(notFound->pos().y() + notFound->boundingRect().bottom() <= 310);
    // Clearing empties the node list but leaves each node a child of the line, so the line still
    // owns and frees them.
    line.clearNodes();
    QVERIFY(line.nodes().isEmpty());
    QCOMPARE(first->parentItem(), &line);
}

void TestChartItems::lineDrawsThroughItsNodesInOrder()
{
    const QColor color(255, 140, 0);
    ItemStage stage;
    auto* line = new KeywordLine(static_cast<QGraphicsItem*>(nullptr));
    line->setLineColorForEngine(color);
    line->setDateRange(QDate(2024, 1, 1), QDate(2024, 1, 31));
    line->setRankRange(0, 100);
    stage.scene.addItem(line);
    KeywordNode* only = newNode(line, 10);
    only->setDateValue(QDate(2024, 1, 1));
    line->appendNode(only);
    // With a day width of 10 px and a rank step of 1 px, the only node sits at (20, 30). A single
    // node gives nothing to join, so no segment is drawn.
    line->updatePosition(QPoint(20, 180), QPoint(40, 20), 10, 1);
    // A single node draws no segment.
    QVERIFY(!ChartFixture::hasTint(stage.render(), QRect(25, 25, 100, 10), color));

    KeywordNode* second = newNode(line, 10);
    second->setDateValue(QDate(2024, 1, 11));
    line->appendNode(second);
    KeywordNode* third = newNode(line, 100);
    third->setDateValue(QDate(2024, 1, 16));
    line->appendNode(third);
    // The second node lands at (120, 30) and the third at (170, 120). The flat run passes x 70 at
    // y 30. On the drop, y 80 falls at x = 120 + 50 × 50 / 90 ≈ 148, inside the probed span 141 to
    // 149. The box covers 20 to 170 by 30 to 120.
    line->updatePosition(QPoint(20, 180), QPoint(40, 20), 10, 1);
    const QImage image = stage.render();
    // Along the flat segment from day 0 to day 10 at y = 30, then down.
    QVERIFY(ChartFixture::hasTint(image, QRect(70, 29, 1, 3), color));
    QVERIFY(ChartFixture::hasTint(image, QRect(141, 80, 9, 1), color));
    QVERIFY(line->boundingRect().contains(QRectF(20, 30, 150, 90)));
}

void TestChartItems::noteCommandsAddEditRemove()
{
    SqlDb* store = m_fixture->store();
    std::unique_ptr<KeywordNode> node(newNode(nullptr));
    QSignalSpy added(node.get(), &KeywordNode::noteAdded);
    QSignalSpy edited(node.get(), &KeywordNode::noteEdited);
    QSignalSpy removed(node.get(), &KeywordNode::noteRemoved);

    // An empty text is refused and asked for again.
    ModalSeam::queueAnswer(QString());
    ModalSeam::queueAnswer(QMessageBox::Ok);
    ModalSeam::queueAnswer(QStringLiteral("Moved to a new host"));
    node->addNote();
    QCOMPARE(added.count(), 1);
    QCOMPARE(store->noteForProfile(profile, QStringLiteral("2024-01-15")), QStringLiteral("Moved to a new host"));
    const QList<ModalSeam::Call> addCalls = ModalSeam::calls();
    QCOMPARE(addCalls.size(), 3);
    QCOMPARE(addCalls.at(0).title, QStringLiteral("Add Note"));
    QCOMPARE(addCalls.at(0).text,
             QStringLiteral("Add note for profile <b>http://a.com/</b> on date <b>2024-01-15</b>:"));
    QCOMPARE(addCalls.at(1).title, QStringLiteral("Empty Content"));
    QCOMPARE(addCalls.at(1).text, QStringLiteral("Please enter the note content first."));

    // Reset drops the recorded calls, so lastCall refers to the edit. Strict mode is turned on
    // again, as in init.
    ModalSeam::reset();
    ModalSeam::setStrict(true);
    ModalSeam::queueAnswer(QStringLiteral("Moved back"));
    node->editNote();
    QCOMPARE(edited.count(), 1);
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Edit Note"));
    QCOMPARE(ModalSeam::lastCall().text,
             QStringLiteral("Edit note content for profile <b>http://a.com/</b> on date <b>2024-01-15</b>:"));
    QCOMPARE(store->noteForProfile(profile, QStringLiteral("2024-01-15")), QStringLiteral("Moved back"));

    // Declining the removal keeps the note.
    ModalSeam::queueAnswer(QMessageBox::No);
    node->deleteNote();
    QCOMPARE(removed.count(), 0);
    QCOMPARE(ModalSeam::lastCall().kind, ModalSeam::Kind::Warning);
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("Are you sure you want to remove this note?"));
    // The removal warning defaults to No, so declining keeps the note and emits nothing.
    QCOMPARE(ModalSeam::lastCall().defaultButton, QMessageBox::No);
    QVERIFY(store->isProfileNoteExist(profile, QStringLiteral("2024-01-15")));
    ModalSeam::queueAnswer(QMessageBox::Yes);
    node->deleteNote();
    QCOMPARE(removed.count(), 1);
    QVERIFY(!store->isProfileNoteExist(profile, QStringLiteral("2024-01-15")));

    // Cancelling the editor writes nothing and says nothing.
    ModalSeam::queueAnswer(QMessageBox::Cancel);
    node->addNote();
    QCOMPARE(added.count(), 1);
    QVERIFY(!store->isProfileNoteExist(profile, QStringLiteral("2024-01-15")));
}

// Editing or removing with no note shows a notice under that command's title. Adding over an
// existing note refuses and keeps "old". None of the three commands emits a signal.
void TestChartItems::noteCommandsRefuseWithTheNotesMessages()
{
    std::unique_ptr<KeywordNode> node(newNode(nullptr));
    QSignalSpy added(node.get(), &KeywordNode::noteAdded);
    QSignalSpy edited(node.get(), &KeywordNode::noteEdited);
    QSignalSpy removed(node.get(), &KeywordNode::noteRemoved);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    node->editNote();
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Edit Note"));
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("No note on this date, please add note first."));
    ModalSeam::queueAnswer(QMessageBox::Ok);
    node->deleteNote();
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Remove Note"));
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("No note on this date, please add note first."));

    m_fixture->store()->appendProfileNote(profile, QStringLiteral("2024-01-15"), QStringLiteral("old"));
    ModalSeam::queueAnswer(QMessageBox::Ok);
    node->addNote();
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Add Note"));
    QCOMPARE(ModalSeam::lastCall().text,
             QStringLiteral("You had already added note for this date, please click Edit button to edit the note "
                            "directly!"));
    QCOMPARE(m_fixture->store()->noteForProfile(profile, QStringLiteral("2024-01-15")), QStringLiteral("old"));
    QCOMPARE(added.count() + edited.count() + removed.count(), 0);
}

// An installed handler replaces every dialog and receives the command, the URL and the date. Its
// return value decides whether the node emits: Add returns true and yields noteAdded, while Remove
// returns false and yields no noteRemoved. The seam records no calls at all.
void TestChartItems::installedNoteHandlerTakesOver()
{
    QList<std::tuple<PointNoteCommands::Command, QString, QDate>> asked;
    PointNoteCommands::setHandler([&](PointNoteCommands::Command command, const QString& url, const QDate& date) {
        asked.append({command, url, date});
        return command != PointNoteCommands::Command::Remove;
    });
    std::unique_ptr<KeywordNode> node(newNode(nullptr));
    QSignalSpy added(node.get(), &KeywordNode::noteAdded);
    QSignalSpy removed(node.get(), &KeywordNode::noteRemoved);
    node->addNote();
    node->deleteNote();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(std::get<0>(asked.at(0)), PointNoteCommands::Command::Add);
    QCOMPARE(std::get<1>(asked.at(0)), profile);
    QCOMPARE(std::get<2>(asked.at(0)), day);
    QCOMPARE(added.count(), 1);
    QCOMPARE(removed.count(), 0);
    QVERIFY(ModalSeam::calls().isEmpty());
}

// The handler frees the node itself, so a raw pointer is used here instead of a unique_ptr, which
// would delete the node a second time. After the handler returns, the node must not emit
// noteAdded.
void TestChartItems::nodeDeletedDuringItsNoteCommandStaysSilent()
{
    // The chart is rebuilt while the note editor is open.
    KeywordNode* node = newNode(nullptr);
    bool signalled = false;
    connect(node, &KeywordNode::noteAdded, this, [&] { signalled = true; });
    PointNoteCommands::setHandler([&](PointNoteCommands::Command, const QString&, const QDate&) {
        delete node;
        return true;
    });
    node->addNote();
    QVERIFY(!signalled);
}

// The first entry of a profile-mode menu is the refresh command. Triggering it sends the profile
// URL, the variant Google_USA_English (the node's engine and language joined by an underscore) and
// the node's date.
void TestChartItems::profileNodeAsksForItsKeywords()
{
    std::unique_ptr<KeywordNode> node(newNode(nullptr, 23));
    node->setProfileMode(true);
    QSignalSpy asked(node.get(), &KeywordNode::showTopKeywordsData);
    const std::unique_ptr<QMenu> menu(node->createContextMenu());
    menu->actions().first()->trigger();
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.first().at(0).toString(), profile);
    QCOMPARE(asked.first().at(1).toString(), QStringLiteral("Google_USA_English"));
    QCOMPARE(asked.first().at(2).toDate(), day);
}

// The note body is HTML-escaped, so markup shows as text. The update time set in newNode leads the
// message.
void TestChartItems::noteContentIsShownAsText()
{
    std::unique_ptr<KeywordNode> node(newNode(nullptr));
    node->setNote(QStringLiteral("<a href=\"x\">link</a>"));
    ModalSeam::queueAnswer(QMessageBox::Ok);
    node->showNoteContent();
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Note Content"));
    QCOMPARE(ModalSeam::lastCall().text,
             QStringLiteral("<b>Update time</b>: 2024-01-15 10:00:00<br><br><b>Content</b>: &lt;a "
                            "href=&quot;x&quot;&gt;link&lt;/a&gt;"));
}

// QTEST_MAIN builds a QApplication because QApplication is included, which the menus and font
// metrics above need.
QTEST_MAIN(TestChartItems)
#include "tst_chartitems.moc"
