// The keyword view as the user sees it: the chart over the chosen range, the
// detail table with one row per engine variant, a row choosing its chart
// line, the range buttons, the links that open the found address and the
// result page (web addresses only), copying a cell, and a result stored
// during a check updating its own row.

#include "ViewsFixture.h"

#include "app/RankCells.h"
#include "app/KeywordDetailModel.h"
#include "app/RankTableView.h"
#include "charts/ChartScene.h"
#include "charts/ChartView.h"
#include "charts/KeywordLine.h"
#include "core/checking/ResultPageAddress.h"
#include "tests/support/DesktopOpenRecorder.h"
#include "tests/support/ManyVariants.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QToolButton>

using namespace views;

namespace {

// A profile inserted in initTestCase with no engine list, whose one result row has an empty
// language.
const QString legacy = QStringLiteral("legacy.net");
// A profile on thirteen variants of the longest area names, a month of
// results each.
const QString manyVariants = QStringLiteral("many-variants.example");
// The only keyword of the profile with many variants; it has one result per variant per day for 31
// days.
const QString boots = QStringLiteral("waterproof walking boots");

using Column = KeywordDetailModel::Column;

// What the table shows, read through its model as its cells draw it.
QModelIndex cellAt(const RankTableView* table, int row, int column)
{
    // Rows and columns are those of the model, so they match only while the view does not reorder
    // them.
    return table->model()->index(row, column);
}

int rowCountOf(const RankTableView* table)
{
    return table->model()->rowCount();
}

QStringList rowTexts(const RankTableView* table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        texts << cellAt(table, row, column).data().toString();
    return texts;
}

// A cell without an icon gives an invalid variant, which casts to a default QIcon; its key then
// matches QIcon().cacheKey() in detailRows.
qint64 iconKey(const QModelIndex& cell)
{
    return qvariant_cast<QIcon>(cell.data(Qt::DecorationRole)).cacheKey();
}

// A cell's colour as a delegate paints it, given as a colour or a brush.
QColor colourOf(const QModelIndex& cell, int role)
{
    const QVariant value = cell.data(role);
    // Roles may return either a QBrush or a QColor, and both are reduced to a QColor so they can
    // be compared with Qt::blue and other colours.
    return value.typeId() == QMetaType::QBrush ? qvariant_cast<QBrush>(value).color() : qvariant_cast<QColor>(value);
}

// The rows whose cells a spy on dataChanged saw change.
QList<int> changedRows(const QSignalSpy& changes)
{
    QList<int> rows;
    for (const QList<QVariant>& change : changes) {
        // A dataChanged signal from row 1 to row 2 adds both 1 and 2, so a change that spans rows
        // shows up as more than one entry.
        const int top = change.at(0).toModelIndex().row();
        const int bottom = change.at(1).toModelIndex().row();
        for (int row = top; row <= bottom; ++row)
            rows << row;
    }
    return rows;
}

bool isSelectedStyle(const QToolButton* button)
{
    // A selected range button is recognised by the gradient stop in its style sheet; if that style
    // changes, this check must change with it.
    return button->styleSheet().contains(QLatin1String("stop: 1 #36c"));
}

} // namespace

class TestKeywordView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Each case starts with strict modal checks and the quiet options again, because a case may
    // have changed them.
    void init() { m_bench.startCase(); }
    void cleanup();
    void cleanupTestCase() { m_bench.stop(); }

    void keywordShowsChartAndDetailTable();
    void detailRows_data();
    void detailRows();
    void rowShowsItsChartLine();
    void storedLanguageKeysTheLine();
    void rangeButtons();
    void linksOpenWebAddressesOnly_data();
    void linksOpenWebAddressesOnly();
    void copyAndHover();
    void headerClicksDoNotSortOrSelect();
    void noteChangeRefreshesOnce();
    void keywordWithoutResults();
    void storedResultUpdatesItsRowOnly();
    void legendKeepsApartFromThePlot_data();
    void legendKeepsApartFromThePlot();

private:
    // The detail table is found by its object name.
    RankTableView* detail(MainWindow* window)
    {
        return window->findChild<RankTableView*>(QStringLiteral("tableWidgetDetail"));
    }
    ChartScene* chart(MainWindow* window) { return window->findChild<ChartScene*>(); }
    void showKeyword(MainWindow* window, const QStringList& path)
    {
        // Makes the named tree row current: the path {profile} shows the profile, and {profile,
        // keyword} shows the keyword view.
        makeCurrent(treeOf(window), itemAt(treeOf(window), path));
    }
    void clickCell(RankTableView* table, int row, int column)
    {
        // The click lands at the centre of the cell's visual rectangle in viewport coordinates, so
        // the window must already be laid out.
        const QRect cell = table->visualRect(cellAt(table, row, column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    }

    ViewsBench m_bench;
};

void TestKeywordView::initTestCase()
{
    // Seeds the three profiles of the fixture; two more profiles follow below.
    QVERIFY(m_bench.start());
    // A profile of an old data file: its rows have no area and language, and
    // it stores no engine list.
    QVERIFY(runSql(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count) VALUES (?, "
                                  "'2026-01-04(10:00:00)', 1)"),
                   {legacy}));
    QVERIFY(addKeyword(legacy, QStringLiteral("old")));
    // An empty language with daysAgo 1: rank 5 yesterday after 6 the day before.
    QVERIFY(addResult(legacy, QStringLiteral("old"), QStringLiteral("Google"), QString(), 1, 5, 6));

    // Each key is engine, area and language joined by underscores: section 0 gives the engine
    // ("Bing") and section 1 onward gives the rest ("United Kingdom_English").
    const QStringList& keys = manyvariants::keys();
    QVERIFY(runSql(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count, engines) VALUES (?, "
                                  "'2026-01-05(10:00:00)', 1, ?)"),
                   {manyVariants, keys.join(QLatin1Char(','))}));
    QVERIFY(SqlDb::instance()->setEngineColor(manyVariants, manyvariants::colourList()));
    QVERIFY(addKeyword(manyVariants, boots));
    // 31 days per variant, from day 0 to day 30; each row's previous rank is the rank of the day
    // before, so the series agrees with itself.
    for (int i = 0; i < keys.size(); ++i) {
        for (int day = 0; day <= 30; ++day) {
            QVERIFY(addResult(manyVariants, boots, keys.at(i).section(QLatin1Char('_'), 0, 0),
                              keys.at(i).section(QLatin1Char('_'), 1), day, manyvariants::rankOn(i, day),
                              manyvariants::rankOn(i, day + 1)));
        }
    }
}

void TestKeywordView::cleanup()
{
    // finishCase returns the collected modal errors and clears them for the next case.
    const QString unexpected = m_bench.finishCase();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected));
}

void TestKeywordView::keywordShowsChartAndDetailTable()
{
    auto window = loadedWindow();
    showKeyword(window.get(), {shop, "blue"});
    QVERIFY(window->findChild<QFrame*>(QStringLiteral("graphFrame"))->isVisible());
    RankTableView* table = detail(window.get());
    QVERIFY(table->isVisible());
    QStringList headers;
    for (int column = 0; column < table->horizontalHeader()->count(); ++column)
        headers << table->model()->headerData(column, Qt::Horizontal).toString();
    // The columns, in the order that the Column constants index.
    QCOMPARE(headers, (QStringList{"Search Engine", "Area", "Current Rank", "Previous Rank", "Change", "Best",
                                   "Update Time", "URL"}));
    QVERIFY(table->horizontalHeader()->isVisible());
    QCOMPARE(table->toolTip(), QStringLiteral("Click on each row will switch to its graph above!"));
    // The bold profile is followed by its keyword count (5 for shop.com) and then the keyword.
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("labelProKeywordInfo"))->text(),
             QStringLiteral("(<b>shop.com</b>-5) blue"));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblExtraInfo"))->text(), QStringLiteral("top seller"));
    // The chart: one line per variant over the default month.
    QCOMPARE(chart(window.get())->getLines().size(), 3);
    // The default range runs one month back from the fixed day.
    QCOMPARE(chart(window.get())->getStartDate(), today.addMonths(-1));
    QCOMPARE(chart(window.get())->getEndDate(), today);
    QVERIFY(isSelectedStyle(window->findChild<QToolButton*>(QStringLiteral("toolButtonOneMonth"))));

    QVERIFY(keepPicture(window.get(), QStringLiteral("keyword-view.png")));
    // A laptop's screen: the table's columns and the chart share less room.
    window->resize(1366, 768);
    QVERIFY(keepPicture(window.get(), QStringLiteral("keyword-view-1366x768.png")));
}

void TestKeywordView::detailRows_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("changeIcon");

    // Seeded times are 09:00 on the day of the check; cheap's Bing and Yahoo rows date from
    // yesterday.
    const QString time = dayText(0) + QStringLiteral(" 09:00:00");
    const QString yesterday = dayText(1) + QStringLiteral(" 09:00:00");
    // Rows in the profile's engine order: Google, Bing, Yahoo.
    QTest::newRow("better") << "blue" << 0
                            << QStringList{"Google", "", "7", "9", "2", "4", time, "http://shop.com/blue"}
                            << ":plus.png";
    // blue on Bing: 25 after 20 gives change 5 and a minus icon; with only one check, its best is
    // 25.
    QTest::newRow("worse") << "blue" << 1 << QStringList{"Bing", "", "25", "20", "5", "25", time, "file:///etc/passwd"}
                           << ":minus.png";
    QTest::newRow("same") << "blue" << 2 << QStringList{"Yahoo", "", "45", "45", "0", "45", time, ""} << "";
    // A rank of 0 shows "Not in 100" and counts as 100: 100 - 7 gives change 93 with a minus icon,
    // and it has no best.
    QTest::newRow("dropped out") << "red" << 0 << QStringList{"Google", "", "Not in 100", "7", "93", "", time, ""}
                                 << ":minus.png";
    // A rank of -1 shows "Update Failed", with change 0, no icon and no best.
    QTest::newRow("failed") << "red" << 1 << QStringList{"Bing", "", "Update Failed", "8", "0", "", time, ""} << "";
    // A previous rank of 0 shows as "Not in 100"; the change is then "X" with no icon, and the new
    // rank 3 becomes the best.
    QTest::newRow("first found") << "red" << 2
                                 << QStringList{"Yahoo", "", "3", "Not in 100", "X", "3", time, "https://shop.com/red"}
                                 << "";
    QTest::newRow("12 then 9") << "cheap" << 0 << QStringList{"Google", "", "9", "12", "3", "9", time, ""}
                               << ":plus.png";
    // Bing's row keeps yesterday's time, because only the Google row of cheap was checked today.
    QTest::newRow("9 then 12") << "cheap" << 1 << QStringList{"Bing", "", "12", "9", "3", "12", yesterday, ""}
                               << ":minus.png";
}

void TestKeywordView::detailRows()
{
    QFETCH(QString, keyword);
    QFETCH(int, row);
    QFETCH(QStringList, texts);
    QFETCH(QString, changeIcon);
    auto window = loadedWindow();
    showKeyword(window.get(), {shop, keyword});
    RankTableView* table = detail(window.get());
    QCOMPARE(rowCountOf(table), 3);
    QCOMPARE(rowTexts(table, row), texts);
    // An empty changeIcon means the cell has no icon at all.
    QCOMPARE(iconKey(cellAt(table, row, Column::ChangeColumn)),
             changeIcon.isEmpty() ? QIcon().cacheKey() : RankCells::icon(changeIcon).cacheKey());
    QVERIFY(!qvariant_cast<QIcon>(cellAt(table, row, Column::EngineColumn).data(Qt::DecorationRole)).isNull());
    const QModelIndex area = cellAt(table, row, Column::AreaColumn);
    // The area column's text is empty, while its tooltip carries the stored area and language of
    // the variant.
    QCOMPARE(area.data(Qt::ToolTipRole).toString(), texts.at(0) == QLatin1String("Bing")
                                                         ? QStringLiteral("United Kingdom_English")
                                                         : QStringLiteral("USA_English"));
    QVERIFY(!qvariant_cast<QIcon>(area.data(Qt::DecorationRole)).isNull());
    QCOMPARE(colourOf(cellAt(table, row, Column::UrlColumn), Qt::ForegroundRole), QColor(Qt::blue));
    const QModelIndex current = cellAt(table, row, Column::CurrentRankColumn);
    QCOMPARE(current.data(Qt::ToolTipRole).toString(), QStringLiteral("Click here to view rank result in browser"));
    // A failed check's cell is drawn apart from the others: white background, left-aligned, with a
    // notice icon.
    if (current.data().toString() == QLatin1String("Update Failed")) {
        QCOMPARE(colourOf(current, Qt::BackgroundRole), QColor(Qt::white));
        QCOMPARE(current.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
        QCOMPARE(iconKey(current), RankCells::icon(QStringLiteral(":notice.png")).cacheKey());
    } else {
        QCOMPARE(colourOf(current, Qt::BackgroundRole), QColor(QStringLiteral("#CDDCEF")));
        QCOMPARE(current.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    }
}

void TestKeywordView::rowShowsItsChartLine()
{
    auto window = loadedWindow();
    showKeyword(window.get(), {shop, "blue"});
    // Choosing row 1 leaves only Bing's line visible in the chart.
    detail(window.get())->selectRow(1);
    QStringList visible;
    for (const KeywordLine* line : chart(window.get())->getLines()) {
        if (line->isVisible())
            visible << line->engineTitle();
    }
    QCOMPARE(visible, QStringList{"Bing_United Kingdom_English"});

    // Another keyword shows all its lines, and so does the same one again.
    for (const QString& keyword : {QStringLiteral("red"), QStringLiteral("blue")}) {
        showKeyword(window.get(), {shop, keyword});
        for (const KeywordLine* line : chart(window.get())->getLines())
            QVERIFY2(line->isVisible(), qPrintable(keyword + QLatin1Char(' ') + line->engineTitle()));
        QCOMPARE(chart(window.get())->getLines().size(), 3);
        detail(window.get())->selectRow(2);
    }
}

// A row without a stored area shows "USA_English" but chooses the line it
// keys as stored, so that its line stays visible.
void TestKeywordView::storedLanguageKeysTheLine()
{
    auto window = loadedWindow();
    showKeyword(window.get(), {legacy, "old"});
    RankTableView* table = detail(window.get());
    QCOMPARE(rowCountOf(table), 1);
    // The empty stored language is shown as "USA_English" in the tooltip.
    QCOMPARE(cellAt(table, 0, Column::AreaColumn).data(Qt::ToolTipRole).toString(), QStringLiteral("USA_English"));
    table->selectRow(0);
    const QList<KeywordLine*> lines = chart(window.get())->getLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.constFirst()->isVisible());
}

void TestKeywordView::rangeButtons()
{
    auto window = loadedWindow();
    ChartScene* scene = chart(window.get());
    auto* threeMonths = window->findChild<QToolButton*>(QStringLiteral("toolButtonThreeMonths"));
    auto* oneMonth = window->findChild<QToolButton*>(QStringLiteral("toolButtonOneMonth"));
    auto* sevenDays = window->findChild<QToolButton*>(QStringLiteral("toolButtonSevenDays"));
    showKeyword(window.get(), {shop, "blue"});
    QCOMPARE(scene->getStartDate(), today.addMonths(-1));

    // With a profile shown only the buttons and the range change.
    showKeyword(window.get(), {shop});
    // With only the profile shown, the click moves the selection style, but the chart's start
    // stays at one month back.
    threeMonths->click();
    QVERIFY(isSelectedStyle(threeMonths));
    QVERIFY(!isSelectedStyle(oneMonth));
    QCOMPARE(scene->getStartDate(), today.addMonths(-1));
    showKeyword(window.get(), {shop, "blue"});
    // The three-month range chosen earlier is applied once a keyword is shown.
    QCOMPARE(scene->getStartDate(), today.addMonths(-3));
    QCOMPARE(scene->getDateRange(), ChartScene::ThreeMonths);

    // With a keyword shown the chart follows at once; the table stays.
    QSignalSpy tableBuilt(detail(window.get())->model(), &QAbstractItemModel::modelReset);
    sevenDays->click();
    // Seven days include today: the range starts six days back, so the chart counts seven days.
    QCOMPARE(scene->getStartDate(), today.addDays(-6));
    QCOMPARE(scene->getDayCount(), 7);
    // No model reset: a change of range redraws the chart but does not rebuild the table.
    QCOMPARE(tableBuilt.count(), 0);
    QVERIFY(isSelectedStyle(sevenDays) && !isSelectedStyle(threeMonths));
    window->findChild<QToolButton*>(QStringLiteral("toolButtonOneYear"))->click();
    QCOMPARE(scene->getStartDate(), today.addYears(-1));
}

void TestKeywordView::linksOpenWebAddressesOnly_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QList<QUrl>>("opened");
    // The found address stored for blue's Yahoo row (row 2), when given.
    QTest::addColumn<QString>("storedYahooAddress");

    // Expected result pages are built with the same function the view uses, from the engine,
    // keyword, area, language and current rank (7 for Google, 25 for Bing).
    const QUrl page = ResultPageAddress::forEngine(QStringLiteral("Google"), QStringLiteral("blue"),
                                                   QStringLiteral("USA"), QStringLiteral("English"), 7);
    const QUrl ukPage = ResultPageAddress::forEngine(QStringLiteral("Bing"), QStringLiteral("blue"),
                                                     QStringLiteral("United Kingdom"), QStringLiteral("English"), 25);
    QTest::newRow("found address") << "blue" << 0 << int(Column::UrlColumn)
                                   << QList<QUrl>{QUrl(QStringLiteral("http://shop.com/blue"))} << QString();
    QTest::newRow("https address") << "red" << 2 << int(Column::UrlColumn)
                                   << QList<QUrl>{QUrl(QStringLiteral("https://shop.com/red"))} << QString();
    // A file address is not opened, even though it is stored as the found address.
    QTest::newRow("file address") << "blue" << 1 << int(Column::UrlColumn) << QList<QUrl>() << QString();
    QTest::newRow("no address") << "blue" << 2 << int(Column::UrlColumn) << QList<QUrl>() << QString();
    QTest::newRow("result page") << "blue" << 0 << int(Column::CurrentRankColumn) << QList<QUrl>{page} << QString();
    QTest::newRow("result page of an area")
        << "blue" << 1 << int(Column::CurrentRankColumn) << QList<QUrl>{ukPage} << QString();
    // Rank 0 ("Not in 100") and rank -1 ("Update Failed") open no result page.
    QTest::newRow("not found") << "red" << 0 << int(Column::CurrentRankColumn) << QList<QUrl>() << QString();
    QTest::newRow("failed") << "red" << 1 << int(Column::CurrentRankColumn) << QList<QUrl>() << QString();
    // A click on a column that is not a link opens nothing.
    QTest::newRow("other column") << "blue" << 0 << int(Column::PreviousRankColumn) << QList<QUrl>() << QString();
    // Yahoo's addresses are stored without their scheme: web addresses all the same.
    QTest::newRow("address without a scheme")
        << "blue" << 2 << int(Column::UrlColumn) << QList<QUrl>{QUrl(QStringLiteral("http://www.shop.com/blue?a=1"))}
        << "www.shop.com/blue?a=1";
    QTest::newRow("host and port without a scheme")
        << "blue" << 2 << int(Column::UrlColumn) << QList<QUrl>{QUrl(QStringLiteral("http://shop.com:8080/blue"))}
        << "shop.com:8080/blue";
    // Addresses with a script or mail scheme are not opened.
    QTest::newRow("script") << "blue" << 2 << int(Column::UrlColumn) << QList<QUrl>() << "javascript:alert(1)";
    QTest::newRow("mail") << "blue" << 2 << int(Column::UrlColumn) << QList<QUrl>() << "mailto:me@shop.com";
}

void TestKeywordView::linksOpenWebAddressesOnly()
{
    QFETCH(QString, keyword);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QList<QUrl>, opened);
    QFETCH(QString, storedYahooAddress);
    // The data file is shared by the cases: the stored address goes back.
    const QString setYahooAddress =
        QStringLiteral("UPDATE engines SET nup_url=? WHERE pro_url=? AND keyword_id='blue' AND engine_name='Yahoo'");
    // The guard clears Yahoo's stored address when the case ends, even if a check fails partway,
    // so later rows see the seeded empty address.
    const auto restore = qScopeGuard([&] { runSql(setYahooAddress, {QString(), shop}); });
    if (!storedYahooAddress.isEmpty())
        QVERIFY(runSql(setYahooAddress, {storedYahooAddress, shop}));
    // The recorder collects the addresses the view asks to open, and the case compares them in
    // order.
    DesktopOpenRecorder recorder;
    auto window = loadedWindow();
    showKeyword(window.get(), {shop, keyword});
    if (!storedYahooAddress.isEmpty())
        QCOMPARE(detail(window.get())->model()->index(2, Column::UrlColumn).data().toString(), storedYahooAddress);
    clickCell(detail(window.get()), row, column);
    QCOMPARE(recorder.urls(), opened);
}

void TestKeywordView::copyAndHover()
{
    auto window = loadedWindow();
    showKeyword(window.get(), {shop, "blue"});
    RankTableView* table = detail(window.get());
    // The clipboard is given a known text first, so a copy that does nothing can be detected.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    table->setCurrentIndex(cellAt(table, 0, Column::UrlColumn));
    trigger(window.get(), "actionCopyToClipboard");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("http://shop.com/blue"));
    // An empty cell copies nothing.
    table->setCurrentIndex(cellAt(table, 2, Column::UrlColumn));
    trigger(window.get(), "actionCopyToClipboard");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("http://shop.com/blue"));

    // Emitting entered stands in for the mouse moving over a cell: the link cells (URL and current
    // rank) show a pointing hand, and the others an arrow.
    emit table->entered(cellAt(table, 0, Column::UrlColumn));
    QCOMPARE(table->cursor().shape(), Qt::PointingHandCursor);
    emit table->entered(cellAt(table, 0, Column::BestColumn));
    QCOMPARE(table->cursor().shape(), Qt::ArrowCursor);
    emit table->entered(cellAt(table, 0, Column::CurrentRankColumn));
    QCOMPARE(table->cursor().shape(), Qt::PointingHandCursor);
}

void TestKeywordView::headerClicksDoNotSortOrSelect()
{
    auto window = loadedWindow();
    showKeyword(window.get(), {shop, "blue"});
    RankTableView* table = detail(window.get());
    QHeaderView* header = table->horizontalHeader();
    const auto click = [&](int column, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers,
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    // A plain click records one sort key but neither selects anything nor moves rows: Google stays
    // first.
    click(Column::CurrentRankColumn);
    QVERIFY(table->selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(rowTexts(table, 0).at(0), QStringLiteral("Google"));
    QCOMPARE(table->sortKeys().size(), 1);
    // Ctrl+click adds a second key in ascending order; a second Ctrl+click on the same column only
    // flips that key's order.
    click(Column::BestColumn, Qt::ControlModifier);
    QCOMPARE(table->sortKeys().size(), 2);
    QCOMPARE(table->sortKeys().at(1).order, true);
    // Ctrl+click on the last recorded column flips its order.
    click(Column::BestColumn, Qt::ControlModifier);
    QCOMPARE(table->sortKeys().size(), 2);
    QCOMPARE(table->sortKeys().at(1).order, false);
    QCOMPARE(table->findSection(Column::BestColumn), 1);
    QCOMPARE(rowTexts(table, 0).at(0), QStringLiteral("Google"));
}

void TestKeywordView::noteChangeRefreshesOnce()
{
    auto window = loadedWindow();
    showKeyword(window.get(), {shop, "red"});
    showKeyword(window.get(), {shop, "blue"});
    QSignalSpy tableBuilt(detail(window.get())->model(), &QAbstractItemModel::modelReset);
    // One note signal must rebuild the table exactly once, and it keeps blue's three rows.
    emit chart(window.get())->noteReactived();
    QCOMPARE(tableBuilt.count(), 1);
    QCOMPARE(rowCountOf(detail(window.get())), 3);
}

void TestKeywordView::keywordWithoutResults()
{
    auto window = loadedWindow();
    showKeyword(window.get(), {lonely, "lonely keyword"});
    RankTableView* table = detail(window.get());
    QCOMPARE(rowCountOf(table), 1);
    // Never checked: no rank, no change, and no "Not in 100".
    QCOMPARE(rowTexts(table, 0).mid(0, 5), (QStringList{"Google", "", "-", "-", "-"}));
    for (int column : {Column::CurrentRankColumn, Column::PreviousRankColumn, Column::ChangeColumn})
        QCOMPARE(cellAt(table, 0, column).data(Qt::ToolTipRole).toString(), QStringLiteral("Not checked yet"));
    QCOMPARE(chart(window.get())->getLines().size(), 1);
}

void TestKeywordView::storedResultUpdatesItsRowOnly()
{
    auto window = loadedWindow();
    showKeyword(window.get(), {shop, "blue"});
    RankTableView* table = detail(window.get());
    QSignalSpy changes(table->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy tableBuilt(table->model(), &QAbstractItemModel::modelReset);
    // Stored on the same day as the last check, so the previous rank 9 stays: the change is 9 - 1
    // = 8, and 1 becomes the best.
    QVERIFY(recordCheck(window->session(), shop, QStringLiteral("blue"), QStringLiteral("Google"),
                        QStringLiteral("USA_English"), 1, QStringLiteral("http://shop.com/blue-new")));
    // The views catch up with stored results a few times a second.
    QTRY_COMPARE_WITH_TIMEOUT(rowTexts(table, 0).mid(2, 4), (QStringList{"1", "9", "8", "1"}), 2000);
    QCOMPARE(rowTexts(table, 0).at(7), QStringLiteral("http://shop.com/blue-new"));
    // Only the Google row changed, and the table was not built again.
    QCOMPARE(changedRows(changes), QList<int>{0});
    QCOMPARE(tableBuilt.count(), 0);
    // Bing's row keeps its seeded ranks, 25 after 20.
    QCOMPARE(rowTexts(table, 1).mid(2, 4), (QStringList{"25", "20", "5", "25"}));
    // A second store puts back rank 7 and the old address; the URL cell must follow it too.
    QVERIFY(recordCheck(window->session(), shop, QStringLiteral("blue"), QStringLiteral("Google"),
                        QStringLiteral("USA_English"), 7, QStringLiteral("http://shop.com/blue")));
    QTRY_COMPARE_WITH_TIMEOUT(rowTexts(table, 0).at(7), QStringLiteral("http://shop.com/blue"), 2000);
}

void TestKeywordView::legendKeepsApartFromThePlot_data()
{
    QTest::addColumn<QSize>("size");
    // Two window sizes; the smaller one leaves the legend the least room.
    QTest::newRow("first size on a laptop") << QSize(841, 629);
    QTest::newRow("maximised on a laptop") << QSize(1366, 742);
}

// The keyword's chart on thirteen variants of the longest area names: the
// legend shows every variant inside the chart, below the plot, and no line
// or point crosses its texts on the screen.
void TestKeywordView::legendKeepsApartFromThePlot()
{
    QFETCH(QSize, size);
    auto window = loadedWindow();
    window->resize(size);
    showKeyword(window.get(), {manyVariants, boots});
    ChartScene* scene = chart(window.get());
    const ChartView* view = window->findChild<ChartView*>();
    // Waits until every variant has a line and the chart's size matches the viewport, so the
    // layout has settled before it is measured.
    QTRY_VERIFY(scene->getLines().size() == manyvariants::keys().size() &&
                scene->getChartSize() == view->viewport()->size());
    const QStringList faults = manyvariants::legendAndPlotFaults(*scene, int(manyvariants::keys().size()));
    // Only the first five faults are printed when the check fails.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 5).join(QLatin1Char('\n'))));
    // The scene fills the viewport from its corner: its places are the picture's.
    const QImage shown = view->viewport()->grab().toImage();
    for (const QRectF& text : manyvariants::legendTexts(*scene))
        QCOMPARE(manyvariants::lineColouredPixels(shown, text.toAlignedRect()), 0);
    QVERIFY(keepPicture(window.get(),
                        QStringLiteral("keyword-view-13-variants-%1x%2.png").arg(size.width()).arg(size.height())));
}

QTEST_MAIN(TestKeywordView)
#include "tst_keywordview.moc"
