// The keyword summary of a profile or group as the user sees it: headers in
// engine order with each variant's cells under its own header, rank colours,
// change texts, update lights, the optional columns, when the table is built
// again, how it sorts, the jump to a keyword, and a result stored during a
// check updating its own cells only.

#include "ViewsFixture.h"

#include "app/RankCells.h"
#include "app/WebAddresses.h"
#include "core/model/Keyword.h"
#include "core/session/ProfileSession.h"
#include "dialogs/summary/KeywordsSummaryTable.h"
#include "dialogs/summary/SummaryInfoBar.h"
#include "tests/support/DesktopOpenRecorder.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

#include <algorithm>

using namespace views;

namespace {

// The summary read as its view reads it: through the model's data.
struct Summary
{
    KeywordsSummaryTable* table = nullptr;
    QAbstractItemModel* model = nullptr;

    QStringList headers() const
    {
        QStringList texts;
        for (int column = 0; column < model->columnCount(); ++column)
            texts << model->headerData(column, Qt::Horizontal).toString();
        return texts;
    }

    QStringList keywords() const { return column(0); }

    QStringList column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }

    int rowOf(const QString& keyword) const { return int(keywords().indexOf(keyword)); }

    QModelIndex cell(const QString& keyword, int column) const { return model->index(rowOf(keyword), column); }
    QString text(const QString& keyword, int column) const { return cell(keyword, column).data().toString(); }
};

Summary summaryOf(MainWindow* window)
{
    Summary summary;
    summary.table = window->findChild<KeywordsSummaryTable*>();
    summary.model = summary.table->model();
    return summary;
}

// Shows the profile (or group) at the path as a click in the tree does.
Summary show(MainWindow* window, const QStringList& path)
{
    ProfileTreeView* tree = treeOf(window);
    makeCurrent(tree, itemAt(tree, path));
    return summaryOf(window);
}

qint64 iconKey(const QModelIndex& cell)
{
    return cell.data(Qt::DecorationRole).value<QIcon>().cacheKey();
}

const QStringList shopHeaders{"Keywords", "google.com (en)", "dif", "yahoo.com (en)", "dif", "uk.bing.com (en)", "dif"};
// Columns of the rank cells: the header lists Yahoo before Bing, although
// the profile stores Bing first.
constexpr int googleColumn = 1;
constexpr int yahooColumn = 3;
constexpr int bingColumn = 5;

} // namespace

class TestSummaryView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_bench.start()); }
    void init() { m_bench.startCase(); }
    void cleanup();
    void cleanupTestCase() { m_bench.stop(); }

    void profileShowsItsSummary();
    void rankCells_data();
    void rankCells();
    void failedCellOpensItsHelp();
    void changeCells_data();
    void changeCells();
    void updateLights();
    void optionalColumns();
    void rebuiltOnlyWhenNeeded();
    void periodComparesWithThatDay();
    void profileWithoutKeywordsShowsAnEmptyTable();
    void groupShowsItsKeywords_data();
    void groupShowsItsKeywords();
    void groupNamesItsKeywordsExactly();
    void sortsByRank();
    void keywordClickShowsTheKeyword();
    void storedResultChangesItsRowOnly_data();
    void storedResultChangesItsRowOnly();
    void neverCheckedShowsNotCheckedUntilItsResult();

private:
    ViewsBench m_bench;
};

void TestSummaryView::cleanup()
{
    const QString unexpected = m_bench.finishCase();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected));
}

void TestSummaryView::profileShowsItsSummary()
{
    auto window = loadedWindow();
    const Summary summary = show(window.get(), {shop});
    QVERIFY(summary.table->isVisible());
    QVERIFY(window->findChild<SummaryInfoBar*>()->isVisible());
    QVERIFY(window->findChild<QFrame*>(QStringLiteral("graphFrame"))->isHidden());
    QVERIFY(window->findChild<QTableView*>(QStringLiteral("tableWidgetDetail"))->isHidden());
    QCOMPARE(summary.headers(), shopHeaders);
    QVERIFY(!summary.model->headerData(googleColumn, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(summary.model->headerData(2, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
    // From A to Z at first.
    QCOMPARE(summary.keywords(), (QStringList{"apple", "blue", "cheap", "red", "zeta"}));
    // Each variant's rank under its own header.
    QCOMPARE(summary.text("blue", googleColumn), QStringLiteral("7"));
    QCOMPARE(summary.text("blue", yahooColumn), QStringLiteral("45"));
    QCOMPARE(summary.text("blue", bingColumn), QStringLiteral("25"));
    // zeta has a Google result only: its other variants were never checked.
    QCOMPARE(summary.text("zeta", googleColumn), QStringLiteral("13"));
    QCOMPARE(summary.text("zeta", bingColumn), QStringLiteral("-"));

    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("labelProKeywordInfo"))->text(),
             QStringLiteral("(<b>shop.com</b>-5) Profile Average Trends"));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("labelKeyCheckProcess"))->text(),
             QStringLiteral("Profile created on: 2026-01-01(10:00:00)<br><img src=\":/greenElipse.png\"> : 1 - 10 "
                            "<img src=\":/yellowElipse.png\"> : 11 - 30 <img src=\":/orangeElipse.png\"> : > 31"));
    // Fixed widths after the keyword column.
    QCOMPARE(summary.table->columnWidth(googleColumn), 110);
    QCOMPARE(summary.table->columnWidth(googleColumn + 1), 40);

    QVERIFY(keepPicture(window.get(), QStringLiteral("summary-profile.png")));
    window->resize(1366, 768);
    QVERIFY(keepPicture(window.get(), QStringLiteral("summary-profile-laptop.png")));
}

void TestSummaryView::rankCells_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("notice");

    const int centred = Qt::AlignCenter;
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    QTest::newRow("top ten") << "blue" << googleColumn << "7" << QColor(62, 238, 87) << centred << false;
    QTest::newRow("top thirty") << "blue" << bingColumn << "25" << QColor(218, 242, 55) << centred << false;
    QTest::newRow("lower") << "blue" << yahooColumn << "45" << QColor(241, 169, 44) << centred << false;
    QTest::newRow("not found") << "red" << googleColumn << "Not in 100" << QColor(Qt::white) << centred << false;
    QTest::newRow("failed") << "red" << bingColumn << "Update Failed" << QColor(Qt::white) << left << true;
}

void TestSummaryView::rankCells()
{
    QFETCH(QString, keyword);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QColor, background);
    QFETCH(int, alignment);
    QFETCH(bool, notice);
    auto window = loadedWindow();
    const QModelIndex cell = show(window.get(), {shop}).cell(keyword, column);
    QCOMPARE(cell.data().toString(), text);
    QCOMPARE(cell.data(Qt::BackgroundRole).value<QColor>(), background);
    QCOMPARE(cell.data(Qt::TextAlignmentRole).toInt(), alignment);
    QCOMPARE(iconKey(cell) == RankCells::icon(QStringLiteral(":notice.png")).cacheKey(), notice);
    QCOMPARE(cell.data(Qt::ToolTipRole).toString(), notice ? QStringLiteral("Click here to see why") : QString());
}

// "Click here to see why": a click on a failed check's cell opens the help
// on failed updates; other cells open nothing.
void TestSummaryView::failedCellOpensItsHelp()
{
    DesktopOpenRecorder opened;
    auto window = loadedWindow();
    const Summary summary = show(window.get(), {shop});
    const auto click = [&](const char* keyword, int column) {
        const QModelIndex index = summary.cell(keyword, column);
        summary.table->scrollTo(index);
        QTest::mouseClick(summary.table->viewport(), Qt::LeftButton, {}, summary.table->visualRect(index).center());
    };
    click("blue", googleColumn);
    click("red", googleColumn);
    QVERIFY(opened.urls().isEmpty());
    click("red", bingColumn);
    QCOMPARE(opened.urls(), QList<QUrl>{QUrl(QString::fromLatin1(WebAddresses::kUpdateFailedHelp))});
}

void TestSummaryView::changeCells_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("bold");

    QTest::newRow("better") << "blue" << googleColumn << "+2" << QColor(Qt::green) << true;
    QTest::newRow("worse") << "blue" << bingColumn << "-5" << QColor(Qt::red) << true;
    QTest::newRow("same") << "blue" << yahooColumn << "0" << QColor() << false;
    QTest::newRow("dropped out") << "red" << googleColumn << "-93" << QColor(Qt::red) << true;
    QTest::newRow("failed") << "red" << bingColumn << "0" << QColor(Qt::black) << false;
    QTest::newRow("first found") << "red" << yahooColumn << "X" << QColor(Qt::black) << true;
}

void TestSummaryView::changeCells()
{
    QFETCH(QString, keyword);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QFETCH(bool, bold);
    auto window = loadedWindow();
    const QModelIndex cell = show(window.get(), {shop}).cell(keyword, column + 1);
    QCOMPARE(cell.data().toString(), text);
    QCOMPARE(cell.data(Qt::ForegroundRole).value<QColor>(), colour);
    QCOMPARE(cell.data(Qt::FontRole).value<QFont>().bold(), bold);
    QCOMPARE(cell.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
}

void TestSummaryView::updateLights()
{
    auto window = loadedWindow();
    const Summary summary = show(window.get(), {shop});
    const auto light = [](const char* path) { return RankCells::icon(QString::fromLatin1(path)).cacheKey(); };
    QCOMPARE(iconKey(summary.cell("blue", 0)), light(":allUpdated.png"));
    QCOMPARE(iconKey(summary.cell("cheap", 0)), light(":partialUpdated.png"));
    QCOMPARE(iconKey(summary.cell("apple", 0)), light(":noUpdated.png"));
}

void TestSummaryView::optionalColumns()
{
    auto window = loadedWindow();
    Summary summary = show(window.get(), {shop});
    trigger(window.get(), "actionShow_Hide_best_column");
    // Another profile shown before the best ranks arrived, then this one again.
    show(window.get(), {emptyProfile});
    show(window.get(), {shop});
    QCOMPARE(summary.headers(), (QStringList{"Keywords", "google.com (en)", "dif", "Best", "yahoo.com (en)", "dif",
                                             "Best", "uk.bing.com (en)", "dif", "Best"}));
    // The best ranks arrive after the table shows.
    QTRY_COMPARE(summary.text("blue", 3), QStringLiteral("4"));
    QCOMPARE(summary.text("red", 3), QString());
    QVERIFY(ProgramOptions::instance()->isShowBestColumnInSummaryTable);

    trigger(window.get(), "actionShow_Hide_extra_info_column");
    QCOMPARE(summary.headers().mid(0, 3), (QStringList{"Keywords", "Extra Info", "google.com (en)"}));
    QCOMPARE(summary.text("blue", 1), QStringLiteral("top seller"));
    // Only the extra information opens an editor on a double click.
    emit summary.table->doubleClicked(summary.model->index(summary.rowOf("blue"), 1));
    QCOMPARE(summary.table->editTriggers(), QAbstractItemView::DoubleClicked);
    emit summary.table->doubleClicked(summary.model->index(summary.rowOf("blue"), 2));
    QCOMPARE(summary.table->editTriggers(), QAbstractItemView::NoEditTriggers);

    trigger(window.get(), "actionShow_Hide_best_column");
    trigger(window.get(), "actionShow_Hide_extra_info_column");
    QCOMPARE(summary.headers(), shopHeaders);

    trigger(window.get(), "actionShow_Hide_vertical_header");
    QVERIFY(summary.table->verticalHeader()->isVisible());
    QVERIFY(ProgramOptions::instance()->isShowVerticalHeader);
    trigger(window.get(), "actionShow_Hide_vertical_header");
    QVERIFY(!summary.table->verticalHeader()->isVisible());
}

void TestSummaryView::rebuiltOnlyWhenNeeded()
{
    auto window = loadedWindow();
    Summary summary = summaryOf(window.get());
    QSignalSpy rebuilds(summary.model, &QAbstractItemModel::modelReset);
    show(window.get(), {shop});
    QCOMPARE(rebuilds.count(), 1);
    // To a keyword and back: the table of the same profile is shown again.
    show(window.get(), {shop, "red"});
    show(window.get(), {shop});
    QCOMPARE(rebuilds.count(), 1);
    // "Refresh Table" always builds again.
    window->findChild<QPushButton*>(QStringLiteral("pushButtonRefreshData"))->click();
    QCOMPARE(rebuilds.count(), 2);
    // The period in force chosen again changes nothing.
    auto* period = window->findChild<QPushButton*>(QStringLiteral("pushButtonCustomizeDifDays"));
    period->menu()->actions().constFirst()->trigger();
    QCOMPARE(rebuilds.count(), 2);
}

void TestSummaryView::periodComparesWithThatDay()
{
    auto window = loadedWindow();
    Summary summary = show(window.get(), {shop});
    auto* period = window->findChild<QPushButton*>(QStringLiteral("pushButtonCustomizeDifDays"));
    QAction* week = period->menu()->actions().at(1);
    QCOMPARE(week->text(), QStringLiteral("7 Days"));
    week->trigger();
    QCOMPARE(ProgramOptions::instance()->customizedDifDays, 7);
    // zeta ranked 10 a week ago and 13 today.
    QCOMPARE(summary.text("zeta", googleColumn + 1), QStringLiteral("-3"));
    // blue has no check that day: counts as a failed one.
    QCOMPARE(summary.text("blue", googleColumn + 1), QStringLiteral("0"));
    period->menu()->actions().constFirst()->trigger();
    QCOMPARE(summary.text("blue", googleColumn + 1), QStringLiteral("+2"));
}

void TestSummaryView::profileWithoutKeywordsShowsAnEmptyTable()
{
    auto window = loadedWindow();
    show(window.get(), {shop});
    const Summary summary = show(window.get(), {emptyProfile});
    QCOMPARE(summary.headers(), QStringList{"Keywords"});
    QCOMPARE(summary.model->rowCount(), 0);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("labelProKeywordInfo"))->text(),
             QStringLiteral("(<b>empty.net</b>-0) Profile Average Trends"));
}

void TestSummaryView::groupShowsItsKeywords_data()
{
    QTest::addColumn<bool>("groupEngineMode");
    QTest::addColumn<QStringList>("profileRows");
    QTest::newRow("all keywords") << false << QStringList{"apple", "blue", "cheap", "red", "zeta"};
    // In group-engine mode a profile lists its ungrouped keywords only.
    QTest::newRow("group engine mode") << true << QStringList{"apple", "cheap"};
}

void TestSummaryView::groupShowsItsKeywords()
{
    QFETCH(bool, groupEngineMode);
    QFETCH(QStringList, profileRows);
    ProgramOptions::instance()->isEnableGroupEngineMode = groupEngineMode;
    ProgramOptions::instance()->save();
    auto window = loadedWindow();
    setGroupView(window.get(), true);
    QCOMPARE(show(window.get(), {shop, "Colours"}).keywords(), (QStringList{"blue", "red"}));
    // The caption counts the profile item's children: three groups, two keywords.
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("labelProKeywordInfo"))->text(),
             QStringLiteral("(<b>shop.com</b>-5) Profile Average Trends"));
    QCOMPARE(show(window.get(), {shop}).keywords(), profileRows);
    QCOMPARE(show(window.get(), {shop, "Empty"}).model->rowCount(), 0);
}

void TestSummaryView::groupNamesItsKeywordsExactly()
{
    auto window = loadedWindow();
    // "RED" is another keyword than "red", in another group.
    ProfileSession* session = window->session();
    QVERIFY(session->addKeywords(shop, {QStringLiteral("RED")}, {}));
    QVERIFY(session->moveKeywordsToGroup(shop, {QStringLiteral("RED")}, QStringLiteral("Alpha")));
    setGroupView(window.get(), true);
    const QStringList colours = show(window.get(), {shop, "Colours"}).keywords();
    QStringList alpha = show(window.get(), {shop, "Alpha"}).keywords();
    alpha.sort();
    // The data file is shared with the other cases.
    QVERIFY(session->removeKeywords(shop, {QStringLiteral("RED")}));
    QCOMPARE(colours, (QStringList{"blue", "red"}));
    QCOMPARE(alpha, (QStringList{"RED", "zeta"}));
}

void TestSummaryView::sortsByRank()
{
    auto window = loadedWindow();
    const Summary summary = show(window.get(), {shop});
    QHeaderView* header = summary.table->horizontalHeader();
    const auto click = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    click(googleColumn);
    QCOMPARE(header->sortIndicatorSection(), googleColumn);
    const QStringList ranks = summary.column(googleColumn);
    const Qt::SortOrder order = header->sortIndicatorOrder();
    QStringList ascending{"7", "9", "13", "30", "Not in 100"};
    if (order == Qt::DescendingOrder)
        std::reverse(ascending.begin(), ascending.end());
    QCOMPARE(ranks, ascending);
    // The keyword column follows its rows.
    QCOMPARE(summary.text(QStringLiteral("red"), googleColumn), QStringLiteral("Not in 100"));
}

void TestSummaryView::keywordClickShowsTheKeyword()
{
    auto window = loadedWindow();
    setGroupView(window.get(), true);
    const Summary summary = show(window.get(), {shop});
    emit summary.table->frozenTableView->clicked(summary.model->index(summary.rowOf("red"), 0));
    ProfileTreeView* tree = treeOf(window.get());
    QCOMPARE(currentRowOf(tree), itemAt(tree, {shop, "Colours", "red"}));
    QCOMPARE(selectedRows(tree), QList<TreeRow>{itemAt(tree, {shop, "Colours", "red"})});
    QVERIFY(window->findChild<QFrame*>(QStringLiteral("graphFrame"))->isVisible());
    QVERIFY(summary.table->isHidden());
}

void TestSummaryView::storedResultChangesItsRowOnly_data()
{
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("storedRank");
    // The rank and change the row shows then; empty when no row shows the keyword.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("rankText");
    QTest::addColumn<QString>("changeText");

    const QString google = QStringLiteral("Google");
    const QString usa = QStringLiteral("USA_English");
    QTest::newRow("profile, better rank") << QStringList{shop} << "blue" << google << usa << 2 << 7 << googleColumn
                                          << "2" << "+7";
    QTest::newRow("profile, failed before")
        << QStringList{shop} << "red" << "Bing" << "United Kingdom_English" << 5 << -1 << bingColumn << "5" << "+3";
    QTest::newRow("group of the keyword") << QStringList{shop, "Colours"} << "blue" << google << usa << 2 << 7
                                          << googleColumn << "2" << "+7";
    QTest::newRow("another group") << QStringList{shop, "Alpha"} << "red" << google << usa << 0 << 0 << -1 << ""
                                   << "";
}

// A check's result, as a worker reports it, changes the cells of its own
// row: no other row, no build of the table; a result the table does not
// show changes nothing at all.
void TestSummaryView::storedResultChangesItsRowOnly()
{
    QFETCH(QStringList, shown);
    QFETCH(QString, keyword);
    QFETCH(QString, engine);
    QFETCH(QString, language);
    QFETCH(int, rank);
    QFETCH(int, storedRank);
    QFETCH(int, column);
    QFETCH(QString, rankText);
    QFETCH(QString, changeText);
    auto window = loadedWindow();
    setGroupView(window.get(), shown.size() > 1);
    const Summary summary = show(window.get(), shown);
    const int row = summary.rowOf(keyword);
    QCOMPARE(row >= 0, column >= 0);
    const auto otherRows = [&] {
        QStringList texts;
        for (int column = 0; column < summary.model->columnCount(); ++column) {
            QStringList cells = summary.column(column);
            if (row >= 0)
                cells.removeAt(row);
            texts += cells;
        }
        return texts;
    };
    const QStringList othersBefore = otherRows();
    QSignalSpy builds(summary.model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(summary.model, &QAbstractItemModel::dataChanged);

    QVERIFY(recordCheck(window->session(), shop, keyword, engine, language, rank));
    // The views catch up with stored results a few times a second.
    if (row >= 0) {
        QTRY_VERIFY_WITH_TIMEOUT(!changes.isEmpty(), 30000);
        QCOMPARE(summary.text(keyword, column), rankText);
        QCOMPARE(summary.text(keyword, column + 1), changeText);
    } else {
        QTest::qWait(500);
    }
    // Every cell of the row is announced, so that a view draws the new rank
    // and change, not only the keyword's cell.
    int firstColumn = summary.model->columnCount();
    int lastColumn = -1;
    for (const QList<QVariant>& change : std::as_const(changes)) {
        QCOMPARE(change.at(0).toModelIndex().row(), row);
        QCOMPARE(change.at(1).toModelIndex().row(), row);
        firstColumn = std::min(firstColumn, change.at(0).toModelIndex().column());
        lastColumn = std::max(lastColumn, change.at(1).toModelIndex().column());
    }
    QCOMPARE(changes.isEmpty(), row < 0);
    if (row >= 0) {
        QCOMPARE(firstColumn, 0);
        QCOMPARE(lastColumn, summary.model->columnCount() - 1);
    }
    QCOMPARE(builds.count(), 0);
    QCOMPARE(otherRows(), othersBefore);

    // The stored row back as it was, for the other cases.
    const qsizetype changedBefore = changes.size();
    QVERIFY(recordCheck(window->session(), shop, keyword, engine, language, storedRank));
    if (row >= 0)
        QTRY_VERIFY_WITH_TIMEOUT(changes.size() > changedBefore, 30000);
}

// A keyword no check has reached yet (a new profile during its first run)
// shows "-", "Not checked yet", never "Not in 100"; its first result shows
// the rank, and the change stays empty without an earlier check.
void TestSummaryView::neverCheckedShowsNotCheckedUntilItsResult()
{
    auto window = loadedWindow();
    const Summary summary = show(window.get(), {lonely});
    const QModelIndex rank = summary.cell(QStringLiteral("lonely keyword"), 1);
    const QModelIndex change = summary.cell(QStringLiteral("lonely keyword"), 2);
    QCOMPARE(rank.data().toString(), QStringLiteral("-"));
    QCOMPARE(rank.data(Qt::ToolTipRole).toString(), QStringLiteral("Not checked yet"));
    QCOMPARE(change.data().toString(), QStringLiteral("-"));
    QCOMPARE(change.data(Qt::ToolTipRole).toString(), QStringLiteral("Not checked yet"));

    QVERIFY(recordCheck(window->session(), lonely, QStringLiteral("lonely keyword"), QStringLiteral("Google"),
                        QStringLiteral("USA_English"), 0));
    // A stored 0 is a result: "Not in 100" (the view catches up within a
    // fraction of a second).
    QTRY_COMPARE_WITH_TIMEOUT(summary.text(QStringLiteral("lonely keyword"), 1), QStringLiteral("Not in 100"),
                              2000);
    QCOMPARE(summary.text(QStringLiteral("lonely keyword"), 2), QStringLiteral("-"));
}

QTEST_MAIN(TestSummaryView)
#include "tst_summaryview.moc"
