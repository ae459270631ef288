// The profile overview: the profiles under "All Profiles", a profile's
// information and average-rank chart with its ranges and engine lines, and
// the four rank-band tables a chart point fills for one variant and day.
#include "charts/ChartScene.h"
#include "charts/KeywordLine.h"
#include "charts/KeywordNode.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "dialogs/overview/DialogProfileManager.h"
#include "tests/profiledialogs/StrictSeam.h"
#include "tests/viewers/ViewerFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include <memory>

namespace {

// Checks the profile overview window built from a fixture session. seed gives a.com two engines
// and seven keywords whose ranks on kDay fall into every band, plus b.com with one engine. Each
// test builds DialogProfileManager and drives it through the profile tree, the engine selector,
// the range tool buttons and a chart point. The tree has one top-level item, All Profiles, with
// one child per profile, and choose selects the root or a child. The tab widget holds the
// average-rank chart and four band tables, whose titles gain a count and a day once a point is
// shown.
const QString kSiteA = QStringLiteral("a.com");
const QString kSiteB = QStringLiteral("b.com");
const QString kGoogle = QStringLiteral("Google_USA_English");
const QString kBing = QStringLiteral("Bing_USA_English");
// The day argument of every seeded row. Explicit timestamps in seed test the edges of this day.
const QDate kDay(2024, 1, 30);
// Object names of the range buttons, ordered from the shortest range to the longest.
const QStringList kRangeButtons = {"toolButtonSevenDays", "toolButtonOneMonth", "toolButtonThreeMonths",
                                   "toolButtonSixMonths", "toolButtonOneYear"};

QStringList columnOf(const QAbstractItemModel* model, int column)
{
    // Reads display text from top to bottom, so a comparison also checks the row order.
    QStringList cells;
    for (int row = 0; row < model->rowCount(); ++row)
        cells.append(model->index(row, column).data().toString());
    return cells;
}

} // namespace

class TestProfileOverview : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnTheFirstProfile();
    void allProfilesShowsTheProfileCount();
    void engineBoxShowsOneLineOrAll();
    void rangeButtonWhileAllProfilesOnlyRestyles();
    void rangeButtonDrawsDownToTheResultDepth();
    void chartPointListsKeywordsByRankBand();
    void refreshOnADayWithoutRowsCountsNothing();
    void withoutProfilesNothingIsShown();

private:
    void seed();
    QTreeWidget* tree() const { return m_window->findChild<QTreeWidget*>(QStringLiteral("treeWidgetProfiles")); }
    QComboBox* engines() const { return m_window->findChild<QComboBox*>(QStringLiteral("comboBoxSearchEngine")); }
    QTabWidget* tabs() const { return m_window->findChild<QTabWidget*>(QStringLiteral("tabWidgetData")); }
    ChartScene* scene() const { return m_window->findChild<ChartScene*>(); }
    QLabel* label(const char* name) const { return m_window->findChild<QLabel*>(QLatin1String(name)); }
    bool isHighlighted(const QString& button) const
    {
        // The highlight is detected only by the colour #36c in the button's stylesheet.
        return m_window->findChild<QToolButton*>(button)->styleSheet().contains(QStringLiteral("#36c"));
    }
    QStringList tabTitles() const;
    void choose(int profileRow);

    std::unique_ptr<ViewerFixture> m_fixture;
    std::unique_ptr<DialogProfileManager> m_window;
};

void TestProfileOverview::init()
{
    StrictSeam::begin();
    // There is no seed here, so withoutProfilesNothingIsShown starts with an empty store.
    m_fixture = std::make_unique<ViewerFixture>();
}

void TestProfileOverview::cleanup()
{
    // The window is destroyed before the fixture, and StrictSeam::end runs after both.
    m_window.reset();
    m_fixture.reset();
    const QString problems = StrictSeam::end();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestProfileOverview::seed()
{
    ViewerFixture& f = *m_fixture;
    f.addProfile(kSiteA, {kGoogle, kBing});
    // One keyword per band: 3 is in 1-10, 15 in 11-30, and 100 in 31-100. 0 and -1 join 100 in Not
    // in 100.
    const QList<QPair<QString, int>> ranks = {{"k1", 3}, {"k2", 15}, {"k3", 100}, {"k4", 0}, {"k5", -1}};
    for (const auto& [keyword, rank] : ranks) {
        f.addKeyword(kSiteA, keyword);
        f.addRow(kSiteA, keyword, kGoogle, kDay, rank);
    }
    // The first and last second of the day count; the seconds around them not.
    f.addKeyword(kSiteA, QStringLiteral("late"));
    f.addRow(kSiteA, QStringLiteral("late"), kGoogle, kDay, 5, QString(), QStringLiteral("2024-01-30 23:59:59"));
    f.addRow(kSiteA, QStringLiteral("late"), kGoogle, kDay, 5, QString(), QStringLiteral("2024-01-31 00:00:00"));
    f.addKeyword(kSiteA, QStringLiteral("early"));
    f.addRow(kSiteA, QStringLiteral("early"), kGoogle, kDay, 6, QString(), QStringLiteral("2024-01-30 00:00:00"));
    f.addRow(kSiteA, QStringLiteral("early"), kGoogle, kDay, 6, QString(), QStringLiteral("2024-01-29 23:59:59"));
    // Another variant of the same day stays out.
    f.addRow(kSiteA, QStringLiteral("k1"), kBing, kDay, 7);
    // b.com brings one engine and one keyword, so choosing it leaves ALL plus one entry in the
    // engine selector.
    f.addProfile(kSiteB, {QStringLiteral("Yahoo_USA_English")}, QStringLiteral("other"));
    f.addRow(kSiteB, QStringLiteral("other"), QStringLiteral("Yahoo_USA_English"), kDay, 12);
}

QStringList TestProfileOverview::tabTitles() const
{
    QStringList titles;
    for (int tab = 0; tab < tabs()->count(); ++tab)
        titles.append(tabs()->tabText(tab));
    return titles;
}

void TestProfileOverview::choose(int profileRow)
{
    QTreeWidgetItem* root = tree()->topLevelItem(0);
    // -1 selects All Profiles itself, and any other row selects that child: 0 is a.com and 1 is
    // b.com.
    tree()->setCurrentItem(profileRow < 0 ? root : root->child(profileRow));
}

void TestProfileOverview::opensOnTheFirstProfile()
{
    seed();
    m_window = std::make_unique<DialogProfileManager>(m_fixture->loadSession());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Profile Manager"));
    QVERIFY(m_window->windowState() & Qt::WindowMaximized);
    for (const char* hidden : {"pushButtonRename", "pushButtonRemove", "pushButtonGenerateReport"})
        QVERIFY(m_window->findChild<QPushButton*>(QLatin1String(hidden))->isHidden());

    QTreeWidgetItem* root = tree()->topLevelItem(0);
    QCOMPARE(tree()->topLevelItemCount(), 1);
    QCOMPARE(root->text(0), QStringLiteral("All Profiles"));
    QCOMPARE(root->childCount(), 2);
    QCOMPARE(root->child(1)->text(0), kSiteB);
    // The window opens with the first profile current, not the root.
    QCOMPARE(tree()->currentItem(), root->child(0));

    QVERIFY(!label("labelCreateDate")->isHidden());
    QCOMPARE(label("labelCreateDate")->text(), QStringLiteral("Create date: 2024-01-01(10:00:00)"));
    // 7 = k1 to k5, late and early.
    QCOMPARE(label("labelKeywordsCount")->text(), QStringLiteral("Keywords count: 7"));

    // ALL plus a.com's two engines, in the order they were seeded.
    QCOMPARE(engines()->count(), 3);
    QCOMPARE(engines()->itemText(0), QStringLiteral("ALL"));
    QCOMPARE(engines()->itemText(2), kBing);
    QCOMPARE(engines()->currentText(), QStringLiteral("ALL"));
    QCOMPARE(ViewerFixture::visibleLines(scene()), (QStringList{kGoogle, kBing}));
    // By default the chart range ends today and starts one month earlier; it does not follow kDay.
    QCOMPARE(scene()->getStartDate(), ChartFixture::today().addMonths(-1));
    QCOMPARE(scene()->getEndDate(), ChartFixture::today());
    // The option's range (one month by default) is the highlighted one.
    for (const QString& button : kRangeButtons)
        QCOMPARE(isHighlighted(button), button == QLatin1String("toolButtonOneMonth"));

    QCOMPARE(tabs()->currentIndex(), 0);
    // Before a point is shown, the band tabs carry no count and no day.
    QCOMPARE(tabTitles(), (QStringList{"Avg. Rank", "Rank: 1-10", "Rank: 11-30", "Rank: 31-100", "Rank: Not in 100"}));
    QVERIFY(tabs()->tabIcon(4).isNull());
    QVERIFY(!tabs()->tabIcon(1).isNull());
    QVERIFY(ViewerFixture::keepPicture(m_window.get(), QStringLiteral("overview-chart")));

    // "?" tells how the averages are made.
    m_window->findChild<QToolButton*>(QStringLiteral("toolButtonIntroduction"))->click();
    // QTRY_VERIFY polls, because the tip becomes visible only after the click has been processed.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("<p style='white-space:pre'><b>Avg.Rank = Total Rank / Total Keywords "
                                              "Count</b><br>'Not in 100' or 'Update Failed' will be treated as Rank "
                                              "100"));
    // Hidden so that the tip does not carry over to the next test.
    QToolTip::hideText();
}

void TestProfileOverview::allProfilesShowsTheProfileCount()
{
    seed();
    m_window = std::make_unique<DialogProfileManager>(m_fixture->loadSession());
    choose(-1);
    // With the root current, the create date is hidden and the count line counts profiles.
    QVERIFY(label("labelCreateDate")->isHidden());
    QCOMPARE(label("labelKeywordsCount")->text(), QStringLiteral("Profiles count: 2"));
    // The chart and the engine box keep the profile shown before.
    QCOMPARE(ViewerFixture::visibleLines(scene()), (QStringList{kGoogle, kBing}));
    QCOMPARE(engines()->count(), 3);
}

void TestProfileOverview::engineBoxShowsOneLineOrAll()
{
    seed();
    m_window = std::make_unique<DialogProfileManager>(m_fixture->loadSession());
    engines()->setCurrentText(kBing);
    QCOMPARE(ViewerFixture::visibleLines(scene()), QStringList{kBing});
    engines()->setCurrentText(QStringLiteral("ALL"));
    QCOMPARE(ViewerFixture::visibleLines(scene()), (QStringList{kGoogle, kBing}));

    // Another profile brings its own engines, all shown.
    engines()->setCurrentText(kBing);
    // Bing is current on a.com when b.com is chosen; the selector then resets to ALL with b.com's
    // one engine.
    choose(1);
    QCOMPARE(engines()->count(), 2);
    QCOMPARE(engines()->currentText(), QStringLiteral("ALL"));
    QCOMPARE(ViewerFixture::visibleLines(scene()), QStringList{"Yahoo_USA_English"});
}

void TestProfileOverview::rangeButtonWhileAllProfilesOnlyRestyles()
{
    seed();
    m_window = std::make_unique<DialogProfileManager>(m_fixture->loadSession());
    choose(-1);
    m_window->findChild<QToolButton*>(QStringLiteral("toolButtonSevenDays"))->click();
    QVERIFY(isHighlighted(QStringLiteral("toolButtonSevenDays")));
    QVERIFY(!isHighlighted(QStringLiteral("toolButtonOneMonth")));
    // With All Profiles current, the click only restyles the buttons, and the chart keeps its
    // one-month start.
    QCOMPARE(scene()->getStartDate(), ChartFixture::today().addMonths(-1));
    // The next profile draws over the range chosen.
    choose(1);
    // addDays(-6) gives seven days, today included.
    QCOMPARE(scene()->getStartDate(), ChartFixture::today().addDays(-6));
}

void TestProfileOverview::rangeButtonDrawsDownToTheResultDepth()
{
    seed();
    // Set before the window is built. The opening chart still bottoms out at 100, and only the
    // range click applies 50.
    ProgramOptions::instance()->setResultDepth(50);
    m_window = std::make_unique<DialogProfileManager>(m_fixture->loadSession());
    QCOMPARE(scene()->getBottomRank(), 100);
    m_window->findChild<QToolButton*>(QStringLiteral("toolButtonThreeMonths"))->click();
    QCOMPARE(scene()->getDateRange(), ChartScene::ThreeMonths);
    QCOMPARE(scene()->getStartDate(), ChartFixture::today().addMonths(-3));
    QCOMPARE(scene()->getBottomRank(), 50);
    QCOMPARE(ViewerFixture::visibleLines(scene()), (QStringList{kGoogle, kBing}));
    // A profile chosen draws its averages and leaves the scale as it is.
    choose(1);
    QCOMPARE(scene()->getBottomRank(), 50);
    QCOMPARE(scene()->getStartDate(), ChartFixture::today().addMonths(-3));
}

void TestProfileOverview::chartPointListsKeywordsByRankBand()
{
    seed();
    m_window = std::make_unique<DialogProfileManager>(m_fixture->loadSession());
    // The point of the Google line on the day, as its menu command runs.
    KeywordNode* point = nullptr;
    // Every line's nodes are walked; when several match the Google line on kDay, the last one
    // wins.
    for (KeywordLine* line : scene()->getLines()) {
        for (KeywordNode* node : line->nodes()) {
            if (line->engineTitle() == kGoogle && node->date() == kDay)
                point = node;
        }
    }
    QVERIFY(point);
    // Calls the slot that the point's menu command runs. It fills the four band tables and makes
    // the first band current.
    point->slotShowTopKeywordsData();

    QCOMPARE(tabs()->currentIndex(), 1);
    // Google on kDay: 1-10 holds k1, late and early = 3; 11-30 holds k2; 31-100 holds k3; Not in
    // 100 holds k3, k4 and k5 = 3. The Bing row, late at 2024-01-31 00:00:00 and early at
    // 2024-01-29 23:59:59 are left out.
    QCOMPARE(tabTitles(), (QStringList{"Avg. Rank", "3 (2024-01-30) Rank: 1-10", "1 (2024-01-30) Rank: 11-30",
                                       "1 (2024-01-30) Rank: 31-100", "3 (2024-01-30) Rank: Not in 100"}));
    auto* top10 = qobject_cast<QTableView*>(tabs()->widget(1));
    // Newest first; the first and the last second of the day belong to it.
    QCOMPARE(columnOf(top10->model(), 2), (QStringList{"late", "k1", "early"}));
    QCOMPARE(columnOf(top10->model(), 0),
             (QStringList{"2024-01-30 23:59:59", "2024-01-30 10:00:00", "2024-01-30 00:00:00"}));
    // Column 3 is the engine column; columns 0 and 2 above hold the time and the keyword.
    QCOMPARE(top10->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Search Engine"));
    // Rank 100 is in two bands; not found and failed only in the last.
    QCOMPARE(columnOf(qobject_cast<QTableView*>(tabs()->widget(3))->model(), 5), QStringList{"100"});
    QStringList notIn100 = columnOf(qobject_cast<QTableView*>(tabs()->widget(4))->model(), 5);
    // Sorted, so that only the set of ranks is compared and not the row order.
    notIn100.sort();
    QCOMPARE(notIn100, (QStringList{"-1", "0", "100"}));
    QVERIFY(ViewerFixture::keepPicture(m_window.get(), QStringLiteral("overview-bands")));
}

void TestProfileOverview::refreshOnADayWithoutRowsCountsNothing()
{
    seed();
    m_window = std::make_unique<DialogProfileManager>(m_fixture->loadSession());
    // A day with no rows: every band title shows 0 and that day, and the first band still becomes
    // current.
    m_window->showKeywordsByRankRange(kSiteA, kGoogle, QDate(2010, 5, 3));
    QCOMPARE(tabTitles(), (QStringList{"Avg. Rank", "0 (2010-05-03) Rank: 1-10", "0 (2010-05-03) Rank: 11-30",
                                       "0 (2010-05-03) Rank: 31-100", "0 (2010-05-03) Rank: Not in 100"}));
    QCOMPARE(tabs()->currentIndex(), 1);
    // Another profile or range leaves the tables as they are.
    choose(1);
    m_window->findChild<QToolButton*>(QStringLiteral("toolButtonOneYear"))->click();
    QCOMPARE(tabTitles().at(4), QStringLiteral("0 (2010-05-03) Rank: Not in 100"));
}

void TestProfileOverview::withoutProfilesNothingIsShown()
{
    m_window = std::make_unique<DialogProfileManager>(m_fixture->loadSession());
    QCOMPARE(tree()->topLevelItem(0)->childCount(), 0);
    // The bare captions stay; note "Created date:" here against the "Create date:" prefix shown
    // for a profile.
    QCOMPARE(label("labelCreateDate")->text(), QStringLiteral("Created date:"));
    QCOMPARE(label("labelKeywordsCount")->text(), QStringLiteral("Keywords count:"));
    QCOMPARE(engines()->count(), 0);
    QVERIFY(scene()->getLines().isEmpty());
    // With nothing to draw, the range button still restyles.
    m_window->findChild<QToolButton*>(QStringLiteral("toolButtonSixMonths"))->click();
    QVERIFY(isHighlighted(QStringLiteral("toolButtonSixMonths")));
    QVERIFY(scene()->getLines().isEmpty());
}

QTEST_MAIN(TestProfileOverview)
#include "tst_profileoverview.moc"
