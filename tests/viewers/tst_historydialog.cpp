// The "History Data" window over a small data file: the profile tree and
// counts, the rows newest first, the engine filter, the keyword chart and its
// ranges, and a window closed while it still fills.
#include "charts/ChartScene.h"
#include "charts/KeywordLine.h"
#include "core/model/KeywordProject.h"
#include "core/store/DataFileDamage.h"
#include "core/store/SqlDb.h"
#include "dialogs/history/DialogDetail.h"
#include "dialogs/history/HistoryRowsModel.h"
#include "tests/profiledialogs/StrictSeam.h"
#include "tests/viewers/ViewerFixture.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include <memory>

namespace {

const QString kSiteA = QStringLiteral("a.com");
const QString kSiteB = QStringLiteral("b.com");
// Three variants of a.com. The part before the first underscore is the engine name in the filter;
// the rest is the Area column, such as USA_English.
const QStringList kKeysA = {QStringLiteral("Google_USA_English"), QStringLiteral("Bing_Canada_French"),
                            QStringLiteral("Yahoo_USA_English")};

// Counts back from ChartFixture's fixed today, so expected dates do not depend on the real clock.
QDate daysAgo(int days)
{
    return ChartFixture::today().addDays(-days);
}

// One row of the table as shown: "time|profile|keyword|engine|area|rank|url".
QString rowText(const QAbstractItemModel* model, int row)
{
    // Takes the display data of every column, in model order.
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column)
        cells.append(model->index(row, column).data().toString());
    return cells.join(QLatin1Char('|'));
}

// Reads one column's display texts in the model's current row order, so the result follows any
// sorting.
QStringList rowsOf(const QAbstractItemModel* model, int column)
{
    QStringList cells;
    for (int row = 0; row < model->rowCount(); ++row)
        cells.append(model->index(row, column).data().toString());
    return cells;
}

// Takes only the direct children, column 0, in tree order.
QStringList childTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts.append(item->child(i)->text(0));
    return texts;
}

} // namespace

class TestHistoryDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnTheFirstKeywordOfTheFirstProfile();
    void rowsAreEveryStoredResultNewestFirst();
    void filterNarrowsToOneEngineAndKeepsAllAcrossKeywords();
    void profileWithoutKeywordsListsAllItsRowsWithoutChart();
    void rowClickLeavesOnlyItsLine();
    void rangeButtonsDrawBackFromToday_data();
    void rangeButtonsDrawBackFromToday();
    void refreshDrawsOneMonthAgain();
    void sortingByRankIsNumeric();
    void keywordNotLoadedDrawsNoChart();
    void longHistoryArrivesAPageAtATime();
    void pagesGoOnAfterTheirLastRowAndHoldNothingOpen();
    void rowsDeletedAfterTheyWereListedArePassedOver();
    void closingWhileFillingIsSafe();
    void noProfilesShowsNothing();
    void rankStaysWholeBesideLongNames_data();
    void rankStaysWholeBesideLongNames();

private:
    void seed();
    // A window as the History command opens it, filled in.
    std::unique_ptr<DialogDetail> openWindow(int depth = 100);
    // Each accessor looks the child up by object name on every call, so it follows m_window when
    // the window is replaced.
    QTreeWidget* tree() const { return m_window->findChild<QTreeWidget*>(QStringLiteral("treeWidget")); }
    QComboBox* filter() const { return m_window->findChild<QComboBox*>(QStringLiteral("comboBoxEngine")); }
    QTableView* table() const { return m_window->findChild<QTableView*>(QStringLiteral("tableViewDetail")); }
    ChartScene* scene() const { return m_window->findChild<ChartScene*>(); }
    void choose(const QString& profile, const QString& keyword = QString());
    // The second profile with a row a day (ranked by its day) for days days
    // from two days ago back, opened and chosen: its rows as the table shows
    // them.
    QAbstractItemModel* showDailyHistory(int days);

    std::unique_ptr<ViewerFixture> m_fixture;
    // cleanup resets the window before the fixture because the window reads the fixture's store.
    std::unique_ptr<DialogDetail> m_window;
};

void TestHistoryDialog::init()
{
    // The seam is started before anything is built and ended in cleanup after everything is gone;
    // any problems it reports fail the test.
    StrictSeam::begin();
    m_fixture = std::make_unique<ViewerFixture>();
    seed();
}

void TestHistoryDialog::cleanup()
{
    // The window goes first, then the fixture (whose destructor waits for reads), then the seam's
    // report is taken.
    m_window.reset();
    m_fixture.reset();
    const QString problems = StrictSeam::end();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestHistoryDialog::seed()
{
    ViewerFixture& f = *m_fixture;
    f.addProfile(kSiteA, kKeysA);
    // Stored in this order; the tree sorts them.
    f.addKeyword(kSiteA, QStringLiteral("beta"));
    f.addKeyword(kSiteA, QStringLiteral("alpha"));
    // alpha gets four results: Google at rank 10 two days ago and rank 3 yesterday, Bing
    // yesterday, and Yahoo three days ago at -1. beta gets one Google result at rank 0.
    f.addRow(kSiteA, QStringLiteral("alpha"), kKeysA[0], daysAgo(2), 10);
    f.addRow(kSiteA, QStringLiteral("alpha"), kKeysA[0], daysAgo(1), 3);
    // This row gets an explicit stored time of 09:00:00; the other rows show 10:00:00 in the
    // table.
    f.addRow(kSiteA, QStringLiteral("alpha"), kKeysA[1], daysAgo(1), 2, QString(),
             daysAgo(1).toString(QStringLiteral("yyyy-MM-dd 09:00:00")));
    f.addRow(kSiteA, QStringLiteral("alpha"), kKeysA[2], daysAgo(3), -1);
    f.addRow(kSiteA, QStringLiteral("beta"), kKeysA[0], daysAgo(1), 0);
    // A profile whose only rows belong to no stored keyword.
    f.addProfile(kSiteB, {QStringLiteral("Google_USA_English")});
    // The row's keyword gone is never added with addKeyword, so b.com's tree item has no children.
    f.addRow(kSiteB, QStringLiteral("gone"), QStringLiteral("Google_USA_English"), daysAgo(1), 7);
}

std::unique_ptr<DialogDetail> TestHistoryDialog::openWindow(int depth)
{
    auto window = std::make_unique<DialogDetail>();
    // Profiles come through a fresh session, which the fixture keeps alive for as long as the
    // window uses them.
    window->setKeywordProjects(m_fixture->loadProfiles());
    window->setProfiles(m_fixture->store()->profilesList());
    // The depth reaches the chart as its bottom rank; the range test opens with 50 and checks it.
    window->setResultDepth(depth);
    // A timeout only warns, so the test's own checks report what is missing.
    if (!ViewerFixture::waitForReads())
        qWarning("the history did not fill in");
    return window;
}

void TestHistoryDialog::choose(const QString& profile, const QString& keyword)
{
    // findItems without MatchRecursive looks only at top-level items, which are the profiles.
    const QList<QTreeWidgetItem*> found = tree()->findItems(profile, Qt::MatchExactly);
    // A failed QVERIFY returns from this helper only; the calling test carries on, but it is
    // already marked failed.
    QVERIFY(!found.isEmpty());
    QTreeWidgetItem* item = found.constFirst();
    if (!keyword.isEmpty()) {
        const int index = childTexts(item).indexOf(keyword);
        QVERIFY(index >= 0);
        item = item->child(index);
    }
    // Changing the current item makes the window reload, and the reload is read in the background.
    tree()->setCurrentItem(item);
    QVERIFY(ViewerFixture::waitForReads());
}

void TestHistoryDialog::opensOnTheFirstKeywordOfTheFirstProfile()
{
    m_window = openWindow();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("History Data"));
    QVERIFY(m_window->windowState() & Qt::WindowMaximized);

    QCOMPARE(tree()->topLevelItemCount(), 2);
    QCOMPARE(tree()->topLevelItem(0)->text(0), kSiteA);
    QCOMPARE(childTexts(tree()->topLevelItem(0)), (QStringList{"alpha", "beta"}));
    QCOMPARE(tree()->topLevelItem(1)->childCount(), 0);
    auto* info = m_window->findChild<QTableWidget*>(QStringLiteral("tableWidgetProfilesInfo"));
    QCOMPARE(info->rowCount(), 2);
    QCOMPARE(info->item(0, 0)->text(), kSiteA);
    // The keyword counts: a.com has alpha and beta, b.com has none.
    QCOMPARE(info->item(0, 1)->text(), QStringLiteral("2"));
    QCOMPARE(info->item(1, 1)->text(), QStringLiteral("0"));

    // With nothing chosen, the window opens on the first child of the first profile.
    QCOMPARE(tree()->currentItem()->text(0), QStringLiteral("alpha"));
    QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("labelProKeywordInfo"))->text(),
             QStringLiteral("(<b>a.com</b>) alpha"));
    // The keyword's chart: a line per engine variant over the last month.
    QCOMPARE(scene()->getLines().size(), 3);
    QCOMPARE(scene()->getDateRange(), ChartScene::OneMonth);
    QCOMPARE(scene()->getStartDate(), ChartFixture::today().addMonths(-1));
    QCOMPARE(scene()->getEndDate(), ChartFixture::today());

    // The first time, the filter picks Google (nothing was chosen before).
    QStringList entries;
    for (int i = 0; i < filter()->count(); ++i)
        entries.append(filter()->itemText(i));
    // All comes first, then the engine names of a.com's variants.
    QCOMPARE(entries, (QStringList{"All", "Google", "Bing", "Yahoo"}));
    QCOMPARE(filter()->currentText(), QStringLiteral("Google"));
    // With Google chosen, only alpha's two Google rows are listed.
    QCOMPARE(rowsOf(table()->model(), 3), (QStringList{"Google", "Google"}));
    // One row is selected on opening: the first, which is the newest.
    QCOMPARE(table()->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(table()->selectionModel()->selectedRows().constFirst().row(), 0);
    QVERIFY(ViewerFixture::keepPicture(m_window.get(), QStringLiteral("history-keyword")));
}

void TestHistoryDialog::rowsAreEveryStoredResultNewestFirst()
{
    m_window = openWindow();
    // Index 0 is All, so all of alpha's rows are listed.
    filter()->setCurrentIndex(0);
    QVERIFY(ViewerFixture::waitForReads());
    const QAbstractItemModel* model = table()->model();
    QStringList headers;
    for (int column = 0; column < model->columnCount(); ++column)
        headers.append(model->headerData(column, Qt::Horizontal).toString());
    QCOMPARE(headers, (QStringList{"Update Date", "Profile", "Keyword", "Search Engine", "Area", "Rank", "URL"}));
    // Only alpha's four results are listed; beta's row and b.com's row are not.
    QCOMPARE(model->rowCount(), 4);
    // Stored values unchanged: a failed check shows -1.
    QCOMPARE(rowText(model, 0).section(QLatin1Char('|'), 0, 3),
             QStringLiteral("2024-01-30 10:00:00|a.com|alpha|Google"));
    QCOMPARE(rowText(model, 3), QStringLiteral("2024-01-28 10:00:00|a.com|alpha|Yahoo|USA_English|-1|http://found/"));
    // Rows are ordered by stored time as well as day, so yesterday's 09:00 Bing row comes after
    // yesterday's 10:00 Google row.
    QCOMPARE(rowsOf(model, 0),
             (QStringList{"2024-01-30 10:00:00", "2024-01-30 09:00:00", "2024-01-29 10:00:00", "2024-01-28 10:00:00"}));
}

void TestHistoryDialog::filterNarrowsToOneEngineAndKeepsAllAcrossKeywords()
{
    m_window = openWindow();
    // findText gives the index of the Bing entry.
    filter()->setCurrentIndex(filter()->findText(QStringLiteral("Bing")));
    QVERIFY(ViewerFixture::waitForReads());
    // Column 4 is Area: alpha's one Bing row.
    QCOMPARE(rowsOf(table()->model(), 4), QStringList{"Canada_French"});

    // Back to All before switching keyword, to see that the choice is kept across keywords.
    filter()->setCurrentIndex(0);
    QVERIFY(ViewerFixture::waitForReads());
    choose(kSiteA, QStringLiteral("beta"));
    QCOMPARE(filter()->currentText(), QStringLiteral("All"));
    QCOMPARE(rowsOf(table()->model(), 2), QStringList{"beta"});
}

void TestHistoryDialog::profileWithoutKeywordsListsAllItsRowsWithoutChart()
{
    m_window = openWindow();
    choose(kSiteB);
    QVERIFY(m_window->findChild<QFrame*>(QStringLiteral("graphFrame"))->isHidden());
    QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("labelProKeywordInfo"))->text(),
             QStringLiteral("(<b>b.com</b>) Profile Average Trends"));
    QCOMPARE(filter()->currentText(), QStringLiteral("Google"));
    // Column 2 is Keyword. A profile lists its rows of every keyword, including one that is not
    // stored.
    QCOMPARE(rowsOf(table()->model(), 2), QStringList{"gone"});
    QVERIFY(ViewerFixture::keepPicture(m_window.get(), QStringLiteral("history-profile")));

    // Back on a keyword the chart shows again.
    choose(kSiteA, QStringLiteral("alpha"));
    QVERIFY(!m_window->findChild<QFrame*>(QStringLiteral("graphFrame"))->isHidden());
}

void TestHistoryDialog::rowClickLeavesOnlyItsLine()
{
    m_window = openWindow();
    filter()->setCurrentIndex(0);
    QVERIFY(ViewerFixture::waitForReads());
    const QAbstractItemModel* model = table()->model();
    // Column 3 is the engine. The Bing row's place depends on the newest-first order, so it is
    // looked up rather than assumed.
    const int bingRow = int(rowsOf(model, 3).indexOf(QStringLiteral("Bing")));
    QVERIFY(bingRow >= 0);
    // Scrolling first puts the cell inside the viewport, so the click lands on it.
    table()->scrollTo(model->index(bingRow, 0));
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(),
                      table()->visualRect(model->index(bingRow, 1)).center());
    QCOMPARE(ViewerFixture::visibleLines(scene()), QStringList{"Bing_Canada_French"});
}

void TestHistoryDialog::rangeButtonsDrawBackFromToday_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("range");
    QTest::addColumn<QDate>("start");
    // Seven days starts six days back, so today is the seventh day. The month and year ranges
    // count back by calendar.
    QTest::newRow("7d") << "toolButtonSevenDays" << int(ChartScene::SevenDays) << daysAgo(6);
    QTest::newRow("3m") << "toolButtonThreeMonths" << int(ChartScene::ThreeMonths)
                        << ChartFixture::today().addMonths(-3);
    QTest::newRow("1y") << "toolButtonOneYear" << int(ChartScene::OneYear) << ChartFixture::today().addYears(-1);
}

void TestHistoryDialog::rangeButtonsDrawBackFromToday()
{
    QFETCH(QString, button);
    QFETCH(int, range);
    QFETCH(QDate, start);
    // Depth 50, so that getBottomRank can be checked against it.
    m_window = openWindow(50);
    m_window->findChild<QToolButton*>(button)->click();
    QCOMPARE(int(scene()->getDateRange()), range);
    QCOMPARE(scene()->getStartDate(), start);
    QCOMPARE(scene()->getEndDate(), ChartFixture::today());
    QCOMPARE(scene()->getBottomRank(), 50);
    // All three variant lines stay, whatever the range.
    QCOMPARE(scene()->getLines().size(), 3);
}

void TestHistoryDialog::refreshDrawsOneMonthAgain()
{
    m_window = openWindow();
    m_window->findChild<QToolButton*>(QStringLiteral("toolButtonOneYear"))->click();
    QCOMPARE(scene()->getDateRange(), ChartScene::OneYear);
    // A change of filter redraws the chart, and the range returns to one month.
    filter()->setCurrentIndex(0);
    QVERIFY(ViewerFixture::waitForReads());
    QCOMPARE(scene()->getDateRange(), ChartScene::OneMonth);
    QCOMPARE(scene()->getStartDate(), ChartFixture::today().addMonths(-1));
}

void TestHistoryDialog::sortingByRankIsNumeric()
{
    // Adds Bing rows at ranks 10, 5 and 0, stored 12, 11 and 10 days ago. The newest of them is
    // rank 0.
    for (int rank : {2, 1, 0})
        m_fixture->addRow(kSiteA, QStringLiteral("alpha"), kKeysA[1], daysAgo(10 + rank), rank * 5);
    m_window = openWindow();
    filter()->setCurrentIndex(0);
    QVERIFY(ViewerFixture::waitForReads());
    // Newest first until a header is clicked.
    QCOMPARE(rowsOf(table()->model(), 5), (QStringList{"3", "2", "10", "-1", "0", "5", "10"}));
    // Column 5 is Rank. As text, "10" would sort before "2"; in numeric order the two 10s come
    // last.
    table()->horizontalHeader()->setSortIndicator(5, Qt::AscendingOrder);
    QCOMPARE(rowsOf(table()->model(), 5), (QStringList{"-1", "0", "2", "3", "5", "10", "10"}));
}

void TestHistoryDialog::keywordNotLoadedDrawsNoChart()
{
    auto window = std::make_unique<DialogDetail>();
    // Nothing loaded: the tree comes from the data file all the same.
    window->setProfiles(m_fixture->store()->profilesList());
    window->setResultDepth(100);
    QVERIFY(ViewerFixture::waitForReads());
    m_window = std::move(window);
    // It still opens on alpha, taken from the data file.
    QCOMPARE(tree()->currentItem()->text(0), QStringLiteral("alpha"));
    // With no keyword projects set, the chart has no lines.
    QVERIFY(scene()->getLines().isEmpty());
    // The table still comes from the data file: two rows, as many as alpha's Google rows.
    QCOMPARE(table()->model()->rowCount(), 2);
    // A range button still draws no lines.
    m_window->findChild<QToolButton*>(QStringLiteral("toolButtonSevenDays"))->click();
    QVERIFY(scene()->getLines().isEmpty());
}

QAbstractItemModel* TestHistoryDialog::showDailyHistory(int days)
{
    // Day d gets rank d, stored d + 2 days ago. So day 0 is two days ago at rank 0, and the oldest
    // is days + 1 days ago. The seed's gone row from yesterday adds one more, listed first.
    for (int day = 0; day < days; ++day)
        m_fixture->addRow(kSiteB, QStringLiteral("gone"), QStringLiteral("Google_USA_English"), daysAgo(2 + day), day);
    m_window = openWindow();
    choose(kSiteB);
    return table()->model();
}

void TestHistoryDialog::longHistoryArrivesAPageAtATime()
{
    // Two full pages plus ten rows, and the seed's row on top of that.
    const int total = HistoryRowsModel::pageSize * 2 + 10;
    QAbstractItemModel* model = showDailyHistory(total);
    // Only the first page is listed on opening.
    QCOMPARE(model->rowCount(), HistoryRowsModel::pageSize);
    // Scrolling to the end asks for the rest, a page at a time.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // Each retry scrolls to the bottom again, because every fetched page moves the scroll
            // bar's maximum.
            table()->verticalScrollBar()->setValue(table()->verticalScrollBar()->maximum());
            // total + 1 counts the seed's row from yesterday, which also belongs to b.com.
            return model->rowCount() == total + 1;
        }(),
        10000);
    QVERIFY(ViewerFixture::waitForReads());
    // The row at index total is the oldest added: day total - 1, which is total + 1 days ago.
    QCOMPARE(model->index(total, 0).data().toString(), daysAgo(2 + total - 1).toString("yyyy-MM-dd 10:00:00"));
}

// Rows of one moment across the end of a page come once each, in their
// order, and between pages nothing of the data file stays open: the log can
// be emptied (the program's writes wait for that) while the window waits for
// the user to scroll on.
void TestHistoryDialog::pagesGoOnAfterTheirLastRowAndHoldNothingOpen()
{
    // More rows than a page, all of one moment: only the order they were
    // stored in sets them apart.
    const int total = HistoryRowsModel::pageSize + 40;
    // The seed's gone row is yesterday's, so it leads the list.
    QStringList newestFirst = {QStringLiteral("gone")};
    for (int i = 0; i < total; ++i) {
        // Zero-padded to three digits, from kw 000 upward.
        const QString keyword = QStringLiteral("kw %1").arg(i, 3, 10, QLatin1Char('0'));
        m_fixture->addRow(kSiteB, keyword, QStringLiteral("Google_USA_English"), daysAgo(2), i % 50);
        // Each keyword is inserted right after gone, so the last stored comes first. With three
        // rows the list would be gone, kw 002, kw 001, kw 000.
        newestFirst.insert(1, keyword);
    }
    m_window = openWindow();
    choose(kSiteB);
    QAbstractItemModel* model = table()->model();
    QCOMPARE(model->rowCount(), HistoryRowsModel::pageSize);

    // A write while the window shows its first page, folded into the file
    // and the log emptied.
    m_fixture->addRow(kSiteB, QStringLiteral("older"), QStringLiteral("Google_USA_English"), daysAgo(40), 1);
    // older is 40 days old, so it is listed last.
    newestFirst.append(QStringLiteral("older"));
    QVERIFY(m_fixture->store()->checkpoint());

    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            table()->verticalScrollBar()->setValue(table()->verticalScrollBar()->maximum());
            // The expected count is the total rows plus gone and older: total + 2.
            return model->rowCount() == newestFirst.size();
        }(),
        10000);
    QVERIFY(ViewerFixture::waitForReads());
    // Each row appears once, in newestFirst's order, across the page boundary.
    QCOMPARE(rowsOf(model, 2), newestFirst);
}

// The rows after the first page are listed once, when the view first scrolls
// past it; rows deleted after that (another program's, say) are passed over
// where they would have come, not taken for damage.
void TestHistoryDialog::rowsDeletedAfterTheyWereListedArePassedOver()
{
    const int listedPages = HistoryRowsModel::pageSize * 3;
    const int total = listedPages + 30;
    // In this history the rank of each row equals its day number.
    QAbstractItemModel* model = showDailyHistory(total);
    QCOMPARE(model->rowCount(), HistoryRowsModel::pageSize);
    table()->verticalScrollBar()->setValue(table()->verticalScrollBar()->maximum());
    // After one scroll, the count settles at three pages rather than at all rows.
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), listedPages, 10000);
    QVERIFY(ViewerFixture::waitForReads());

    // Of the 31 rows still to come, the oldest ten and one in between go.
    QSqlQuery remove(m_fixture->store()->database());
    QVERIFY(remove.prepare(QStringLiteral("DELETE FROM engines WHERE pro_url=? AND (nup_rank>=? OR nup_rank=?)")));
    remove.addBindValue(kSiteB);
    // Ranks from total - 10 to total - 1 are the ten oldest rows.
    remove.addBindValue(total - 10);
    // listedPages + 5 is one of the rows not yet shown.
    remove.addBindValue(listedPages + 5);
    QVERIFY(remove.exec());
    // Eleven rows: the ten oldest, plus the one in between.
    QCOMPARE(remove.numRowsAffected(), 11);

    // Keeps scrolling until the model has nothing more to fetch and no read is pending.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            table()->verticalScrollBar()->setValue(table()->verticalScrollBar()->maximum());
            return !model->canFetchMore(QModelIndex()) && ViewerFixture::waitForReads();
        }(),
        10000);
    // All total daily rows plus the seed's row, less the eleven deleted.
    QCOMPARE(model->rowCount(), total + 1 - 11);
    // The last row shown is now day total - 11, the oldest one left.
    QCOMPARE(model->index(model->rowCount() - 1, 0).data().toString(),
             daysAgo(2 + total - 11).toString("yyyy-MM-dd 10:00:00"));
    // The gaps are neither recorded as damage nor shown as a read failure.
    QVERIFY(!DataFileDamage::isKnown());
    QVERIFY(m_window->findChild<QLabel*>(QStringLiteral("labelReadFailure"))->isHidden());
}

void TestHistoryDialog::closingWhileFillingIsSafe()
{
    // Adds 2000 more b.com rows, so each window's reads have plenty to do.
    for (int day = 0; day < 2000; ++day)
        m_fixture->addRow(kSiteB, QStringLiteral("gone"), QStringLiteral("Yahoo_USA_English"), daysAgo(2 + day), 4);
    // Five windows in turn. Each chooses b.com, the second top-level item, which starts reads, and
    // is destroyed straight away.
    for (int round = 0; round < 5; ++round) {
        auto window = std::make_unique<DialogDetail>();
        window->setKeywordProjects(m_fixture->loadProfiles());
        window->setProfiles(m_fixture->store()->profilesList());
        window->setResultDepth(100);
        window->findChild<QTreeWidget*>()->setCurrentItem(window->findChild<QTreeWidget*>()->topLevelItem(1));
        // Gone before the reads come back.
        window.reset();
    }
    QVERIFY(ViewerFixture::waitForReads());
}

void TestHistoryDialog::noProfilesShowsNothing()
{
    auto window = std::make_unique<DialogDetail>();
    // An empty profile list.
    window->setProfiles({});
    window->setResultDepth(100);
    QVERIFY(ViewerFixture::waitForReads());
    m_window = std::move(window);
    QCOMPARE(tree()->topLevelItemCount(), 0);
    // No model is set on the table at all.
    QVERIFY(!table()->model());
    // A range button still draws nothing.
    m_window->findChild<QToolButton*>(QStringLiteral("toolButtonOneYear"))->click();
    QVERIFY(scene()->getLines().isEmpty());
}

void TestHistoryDialog::rankStaysWholeBesideLongNames_data()
{
    QTest::addColumn<QSize>("window");
    // The work area of a laptop under a task bar, and a smaller screen.
    QTest::newRow("1366 wide") << QSize(1366, 742);
}

// Beside a long address and keyword on the variants with the catalog's
// longest area names, the Rank column shows whole at the right edge of the
// view or before it; the other columns give way, and a text they cut shows
// whole in its tool tip.
void TestHistoryDialog::rankStaysWholeBesideLongNames()
{
    QFETCH(QSize, window);
    const QString site = QStringLiteral("www.the-longest-shop-on-the-high-street.co.uk");
    const QString keyword = QStringLiteral("waterproof walking boots for women wide fit");
    const QStringList keys = {QStringLiteral("Google_Sao Tome and Principe_Portuguese (Portugal)"),
                              QStringLiteral("Google_Trinidad and Tobago_Chinese (Traditional)"),
                              QStringLiteral("Google_Saint Vincent and the Grenadines_English"),
                              QStringLiteral("Google_Hong Kong_Chinese (Traditional)"),
                              QStringLiteral("Google_United Kingdom_English")};
    // The third argument names the keyword added along with the profile.
    m_fixture->addProfile(site, keys, keyword);
    // One rank per variant, so Rank shows texts of one to three characters.
    const QList<int> ranks = {-1, 12, 100, 0, 7};
    for (int i = 0; i < keys.size(); ++i) {
        // Thirty daily rows per variant, 150 in all.
        for (int day = 1; day <= 30; ++day)
            m_fixture->addRow(site, keyword, keys.at(i), daysAgo(day), ranks.at(i));
    }
    m_window = openWindow();
    choose(site, keyword);
    // Leaves maximized state so the resize takes effect.
    m_window->setWindowState(Qt::WindowNoState);
    m_window->resize(window);
    QTableView* view = table();
    const QAbstractItemModel* model = view->model();
    QCOMPARE(model->rowCount(), keys.size() * 30);

    // Rank is column 5.
    const int rank = 5;
    // The width Rank needs is the larger of its widest cell's hint and its header's hint.
    const auto wanted = [&] {
        return qMax(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(rank),
                    view->horizontalHeader()->sectionSizeHint(rank));
    };
    // The right edge of Rank, in viewport coordinates.
    const auto rankEnd = [&] { return view->columnViewportPosition(rank) + view->columnWidth(rank); };
    // Retried until the layout settles: the window at the width asked for, Rank at least as wide
    // as it needs, and Rank ending inside the viewport.
    QTRY_VERIFY2(m_window->width() == window.width() && view->columnWidth(rank) >= wanted() &&
                     rankEnd() <= view->viewport()->width(),
                 qPrintable(QStringLiteral("Rank %1 wide (needs %2), ends at %3 of %4")
                                .arg(view->columnWidth(rank))
                                .arg(wanted())
                                .arg(rankEnd())
                                .arg(view->viewport()->width())));
    QVERIFY(ViewerFixture::keepPicture(m_window.get(), QStringLiteral("history-long-names-%1").arg(window.width())));

    // The long texts give way; a cut one has its whole text in its tool
    // tip, a rank shown whole has none.
    const auto tipAt = [&](int column) {
        // Hides any earlier tip first, so a tip visible afterwards comes from this event.
        QToolTip::hideText();
        // If the old tip does not go, a marker text is returned, which then fails the contains
        // check.
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return QStringLiteral("(a tip stays)");
        const QRect cell = view->visualRect(model->index(0, column));
        // A tool-tip help event at the cell's centre, with the global position the tip is shown
        // at.
        QHelpEvent help(QEvent::ToolTip, cell.center(), view->viewport()->mapToGlobal(cell.center()));
        QCoreApplication::sendEvent(view->viewport(), &help);
        // An empty string means no tip was shown.
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    int cut = 0;
    // Profile, Keyword and Area, the columns with long texts.
    for (const int column : {1, 2, 4}) {
        const QString text = model->index(0, column).data().toString();
        // A column wide enough for its text is skipped.
        if (view->columnWidth(column) >= view->fontMetrics().horizontalAdvance(text))
            continue;
        ++cut;
        const QString tip = tipAt(column);
        QVERIFY2(tip.contains(text), qPrintable(tip));
    }
    // At this size at least one of them must be cut.
    QVERIFY(cut > 0);
    QCOMPARE(tipAt(rank), QString());
}

QTEST_MAIN(TestHistoryDialog)
#include "tst_historydialog.moc"
