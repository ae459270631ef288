// The profile tree as the user sees it: profiles with their keywords (flat)
// or groups (group view), the category and quick filters, the context menu,
// what the current item stands for, and the tree following the loaded
// profiles as commands change them.

#include "ViewsFixture.h"

#include "core/model/Keyword.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QSignalSpy>

using namespace views;

// Drives a loaded main window through the shared ViewsBench fixture and checks the profile tree
// against the fixture's profiles. It covers the flat and group layouts, which indices the window
// reports for the current item, the quick and category filters, context menus, double clicks, the
// scope actions, and the tree keeping in step as the session changes. initTestCase starts the
// bench once, and init and cleanup bracket every case. cleanup fails a case when finishCase
// returns any text. Cases that write to the store restore those rows at their end, so the cases
// that follow find the starting data.
class TestProfileTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_bench.start()); }
    void init() { m_bench.startCase(); }
    void cleanup();
    void cleanupTestCase() { m_bench.stop(); }

    void flatViewListsProfilesAndKeywords();
    void groupViewListsSortedGroupsFirst_data();
    void groupViewListsSortedGroupsFirst();
    void currentItemIdentity_data();
    void currentItemIdentity();
    void quickFilterHidesOnlyLeaves();
    void categoryFilterShowsItsProfiles();
    void contextMenuFitsTheItem_data();
    void contextMenuFitsTheItem();
    void doubleClickOnExtraInfo();
    void scopeActionsChooseOne();
    void treeFollowsTheSession();
    void refreshReadsResultsAndCategoriesAgain();
    void missingLastCategoryShowsAllProfiles();
    void laptopScreenShowsWholeNames();

private:
    ViewsBench m_bench;
};

// finishCase describes whatever the case left unexpected. An empty text passes, and any other text
// becomes the failure message.
void TestProfileTree::cleanup()
{
    const QString unexpected = m_bench.finishCase();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected));
}

// The default layout: each profile is a top-level row and each of its keywords is a direct child.
// Column 0 holds the name, column 1 the extra information, and Qt::UserRole a kind tag.
void TestProfileTree::flatViewListsProfilesAndKeywords()
{
    auto window = loadedWindow();
    ProfileTreeView* tree = treeOf(window.get());
    // Three profiles: shop, the empty profile and lonely, in that row order.
    QCOMPARE(topLevelRowCount(tree), 3);
    TreeRow profile = topLevelRow(tree, 0);
    QCOMPARE(profile->text(0), shop);
    QCOMPARE(profile->text(1), QStringLiteral("Main shop"));
    // The kind tag ("profile", "keyword" or "group") is what the other cases and the window use to
    // tell rows apart.
    QCOMPARE(profile->data(0, Qt::UserRole).toString(), QStringLiteral("profile"));
    // Profiles carry a fixed background colour and an icon, while keyword rows carry no icon, as
    // checked below.
    QCOMPARE(profile->background(0).color(), QColor(QStringLiteral("#DDEAFB")));
    QVERIFY(!profile->icon(0).isNull());
    // The keywords in the profile's list order, with their extra information.
    QCOMPARE(childTexts(profile), (QStringList{"apple", "blue", "cheap", "red", "zeta"}));
    // child(1) is "blue", the second keyword, and column 1 shows its extra information.
    QCOMPARE(profile->child(1)->text(1), QStringLiteral("top seller"));
    QCOMPARE(profile->child(1)->data(0, Qt::UserRole).toString(), QStringLiteral("keyword"));
    QVERIFY(profile->child(1)->icon(0).isNull());
    // A profile without keywords has no children, whatever groups it stored.
    QCOMPARE(topLevelRow(tree, 1)->text(0), emptyProfile);
    QCOMPARE(topLevelRow(tree, 1)->childCount(), 0);
    QCOMPARE(childTexts(topLevelRow(tree, 2)), QStringList{"lonely keyword"});
    // The first keyword of the first profile is current; everything is expanded.
    QCOMPARE(currentRowOf(tree), profile->child(0));
    QVERIFY(profile->isExpanded());
    QString why;
    // why receives the text shown when the tree and the session's profiles differ.
    QVERIFY2(treeMatchesTheSession(window.get(), &why), qPrintable(why));
}

// profileOrder is the stored sort option. The "by name" row uses 0 and the customised row uses 2,
// and only the keyword order within a group and among ungrouped keywords differs between them.
void TestProfileTree::groupViewListsSortedGroupsFirst_data()
{
    QTest::addColumn<int>("profileOrder");
    QTest::addColumn<QStringList>("colours");
    QTest::newRow("by name") << 0 << QStringList{"blue", "red"};
    // The customised order keeps the store's order inside a group.
    QTest::newRow("customised") << 2 << QStringList{"red", "blue"};
}

// Group view lists a profile's groups first, sorted by name, and then its ungrouped keywords.
void TestProfileTree::groupViewListsSortedGroupsFirst()
{
    QFETCH(int, profileOrder);
    QFETCH(QStringList, colours);
    // The window reads the stored options.
    ProgramOptions::instance()->setSortProfileListBy(profileOrder);
    ProgramOptions::instance()->save();
    // The options are saved before the window is built, because the window reads them while
    // loading.
    auto window = loadedWindow();
    setGroupView(window.get(), true);
    ProfileTreeView* tree = treeOf(window.get());
    TreeRow profile = itemAt(tree, {shop});
    // Groups sorted, no empty name from the "#" at either end or twice; the
    // ungrouped keywords after them.
    const QStringList ungrouped = profileOrder == 2 ? QStringList{"cheap", "apple"} : QStringList{"apple", "cheap"};
    QCOMPARE(childTexts(profile), QStringList({"Alpha", "Colours", "Empty"}) + ungrouped);
    // Alpha, Colours and Empty sort ahead of the keywords, so child(1) is the Colours group.
    TreeRow group = profile->child(1);
    QCOMPARE(group->data(0, Qt::UserRole).toString(), QStringLiteral("group"));
    // A group's background colour differs from a profile's, and a group has an icon like a
    // profile.
    QCOMPARE(group->background(0).color(), QColor(230, 220, 232));
    QVERIFY(!group->icon(0).isNull());
    QCOMPARE(childTexts(group), colours);
    // A group without keywords still shows.
    QCOMPARE(profile->child(2)->childCount(), 0);
    QCOMPARE(itemAt(tree, {emptyProfile})->childCount(), 0);
    // Back to the flat view.
    setGroupView(window.get(), false);
    // Back in the flat view, shop again has its five keywords as direct children: apple, blue,
    // cheap, red and zeta.
    QCOMPARE(itemAt(tree, {shop})->childCount(), 5);
}

// Each row gives the path made current and the indices the window should report. These are the
// profile row, the group row (-1 outside a group), the keyword's row under its own parent, and the
// keyword name.
void TestProfileTree::currentItemIdentity_data()
{
    QTest::addColumn<bool>("groupView");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<int>("profile");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("keyword");
    QTest::addColumn<QString>("keywordName");

    QTest::newRow("flat profile") << false << QStringList{shop} << 0 << -1 << -1 << QString();
    QTest::newRow("flat keyword") << false << QStringList{shop, "cheap"} << 0 << -1 << 2 << "cheap";
    QTest::newRow("flat other profile") << false << QStringList{lonely, "lonely keyword"} << 2 << -1 << 0
                                        << "lonely keyword";
    QTest::newRow("group view profile") << true << QStringList{shop} << 0 << -1 << -1 << QString();
    // Colours is the second group (row 1), and a group row reports no keyword.
    QTest::newRow("group") << true << QStringList{shop, "Colours"} << 0 << 1 << -1 << QString();
    QTest::newRow("keyword in group") << true << QStringList{shop, "Colours", "red"} << 0 << 1 << 1 << "red";
    QTest::newRow("first of a group") << true << QStringList{shop, "Alpha", "zeta"} << 0 << 0 << 0 << "zeta";
    // Three groups come first: the first ungrouped keyword is row 3.
    QTest::newRow("ungrouped keyword") << true << QStringList{shop, "apple"} << 0 << -1 << 3 << "apple";
    // An empty path leaves no item current: every index reads -1 and there is no current keyword.
    QTest::newRow("none") << false << QStringList() << -1 << -1 << -1 << QString();
}

void TestProfileTree::currentItemIdentity()
{
    QFETCH(bool, groupView);
    QFETCH(QStringList, path);
    QFETCH(int, profile);
    QFETCH(int, group);
    QFETCH(int, keyword);
    QFETCH(QString, keywordName);
    auto window = loadedWindow();
    setGroupView(window.get(), groupView);
    ProfileTreeView* tree = treeOf(window.get());
    // A path that does not resolve gives an empty TreeRow. The QVERIFY below fails the case then,
    // instead of letting makeCurrent clear the current row unnoticed.
    const TreeRow item = path.isEmpty() ? TreeRow() : itemAt(tree, path);
    QVERIFY(path.isEmpty() || item);
    makeCurrent(tree, item);
    QCOMPARE(window->currentProfileIndex(), profile);
    QCOMPARE(window->currentGroupIndex(), group);
    QCOMPARE(window->currentKeywordIndex(), keyword);
    // Every row expects -1 here, even "red" inside Colours; the position inside a group is the
    // value of currentKeywordIndex.
    QCOMPARE(window->currentKeywordIndexInGroup(), -1);
    const Keyword* current = window->currentKeyword();
    // A null current keyword compares as an empty name, which matches the rows that make a profile
    // or a group current.
    QCOMPARE(current ? current->name() : QString(), keywordName);
}

// Typing into the quick filter hides only leaves whose names do not match; "RE" keeps "red", so
// the match ignores case. A row with children stays visible even when the filter hides every one
// of them.
void TestProfileTree::quickFilterHidesOnlyLeaves()
{
    auto window = loadedWindow();
    setGroupView(window.get(), true);
    ProfileTreeView* tree = treeOf(window.get());
    auto* filter = window->findChild<QLineEdit*>(QStringLiteral("lineEditKeywordsQuickFilter"));
    // keyClicks types the text a character at a time into the line edit, as a user would.
    QTest::keyClicks(filter, QStringLiteral("RE"));
    QVERIFY(!itemAt(tree, {shop, "Colours", "red"})->isHidden());
    QVERIFY(itemAt(tree, {shop, "Colours", "blue"})->isHidden());
    // A group with keywords stays even with all of them filtered away; an
    // empty group is a leaf and goes; so does a profile without keywords.
    QVERIFY(!itemAt(tree, {shop, "Alpha"})->isHidden());
    QVERIFY(itemAt(tree, {shop, "Alpha", "zeta"})->isHidden());
    QVERIFY(itemAt(tree, {shop, "Empty"})->isHidden());
    QVERIFY(itemAt(tree, {emptyProfile})->isHidden());
    QVERIFY(!itemAt(tree, {shop})->isHidden());
    // Clearing the field shows again every row the filter hid.
    filter->clear();
    for (const QStringList& path : {QStringList{shop, "Colours", "blue"}, {shop, "Empty"}, {emptyProfile}})
        QVERIFY(!itemAt(tree, path)->isHidden());
}

void TestProfileTree::categoryFilterShowsItsProfiles()
{
    auto window = loadedWindow();
    ProfileTreeView* tree = treeOf(window.get());
    auto* categories = window->findChild<QComboBox*>(QStringLiteral("comboBoxProfileCategory"));
    // The combo lists "All Profiles" first, then the two categories stored in the fixture, Shops
    // and Nothing.
    QCOMPARE(categories->count(), 3);
    QCOMPARE(categories->itemText(0), QStringLiteral("All Profiles"));

    categories->setCurrentText(QStringLiteral("Shops"));
    QVERIFY(!itemAt(tree, {shop})->isHidden());
    QVERIFY(itemAt(tree, {lonely})->isHidden());
    // Items without children are neither shown nor hidden by categories.
    QVERIFY(!itemAt(tree, {emptyProfile})->isHidden());
    // After the switch the shop profile row itself is current, not one of its keywords.
    QCOMPARE(currentRowOf(tree), itemAt(tree, {shop}));

    // A category without profiles hides every profile with keywords and
    // leaves no item current.
    categories->setCurrentText(QStringLiteral("Nothing"));
    QVERIFY(itemAt(tree, {shop})->isHidden());
    QCOMPARE(currentRowOf(tree), TreeRow());

    // Index 0 is "All Profiles": every profile shows again and the shop profile row is current.
    categories->setCurrentIndex(0);
    QVERIFY(!itemAt(tree, {shop})->isHidden());
    QVERIFY(!itemAt(tree, {lonely})->isHidden());
    QCOMPARE(currentRowOf(tree), itemAt(tree, {shop}));
}

// Each row lists the menu's entries in order by action object name, with "-" for a separator.
// Profile, group and keyword rows get different menus, and the group row needs group view to
// exist.
void TestProfileTree::contextMenuFitsTheItem_data()
{
    QTest::addColumn<bool>("groupView");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("profile") << false << QStringList{shop}
                             << QStringList{"action_New_Project",
                                            "action_Update_Project",
                                            "action_Remove_Project",
                                            "-",
                                            "action_Add_Keyword",
                                            "-",
                                            "action_Set_Search_Engine",
                                            "actionSet_Extra_Information",
                                            "-",
                                            "action_Add_a_Group"};
    QTest::newRow("group") << true << QStringList{shop, "Colours"}
                           << QStringList{"actionUpdate_Group", "actionSet_Search_Engine_For_Group", "-",
                                          "action_Remove_a_Group"};
    QTest::newRow("keyword") << false << QStringList{shop, "blue"}
                             << QStringList{"action_Add_Keyword",
                                            "action_Update_Keyword_Rank",
                                            "actionUpdate_Selected_Keywords",
                                            "action_Remove_Keyword",
                                            "-",
                                            "actionSet_Extra_Information",
                                            "-",
                                            "action_Move_a_Keyword_to_Group",
                                            "actionMove_a_keyword_out_of_Group"};
}

void TestProfileTree::contextMenuFitsTheItem()
{
    QFETCH(bool, groupView);
    QFETCH(QStringList, path);
    QFETCH(QStringList, entries);
    auto window = loadedWindow();
    setGroupView(window.get(), groupView);
    ProfileTreeView* tree = treeOf(window.get());
    // Below the last item: no menu.
    emit tree->customContextMenuRequested(QPoint(5, tree->viewport()->height() - 2));
    QVERIFY(!tree->findChild<QMenu*>());

    TreeRow item = itemAt(tree, path);
    makeCurrent(tree, item);
    // The item is made current first, and the request is aimed at the centre of its row rectangle,
    // so the menu is built for that item.
    emit tree->customContextMenuRequested(rowRect(tree, item).center());
    auto* menu = tree->findChild<QMenu*>();
    QVERIFY(menu);
    QStringList shown;
    // Separators have no object name, so they are written as "-" to compare the whole layout.
    for (const QAction* action : menu->actions())
        shown << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    QCOMPARE(shown, entries);
    // QTRY_VERIFY lets the event loop run until the menu shows.
    QTRY_VERIFY(menu->isVisible());
    menu->close();
    // A second request replaces the first menu.
    emit tree->customContextMenuRequested(rowRect(tree, item).center());
    // After the second request exactly one QMenu may remain a child of the tree. QTRY gives the
    // event loop time to remove the first one.
    QTRY_COMPARE(tree->findChildren<QMenu*>().size(), 1);
    tree->findChild<QMenu*>()->close();
}

void TestProfileTree::doubleClickOnExtraInfo()
{
    auto window = loadedWindow();
    setGroupView(window.get(), true);
    ProfileTreeView* tree = treeOf(window.get());
    // makeCurrent with a column puts the current index on that cell. doubleClicked is then emitted
    // for that index, as a real double click would emit it.
    const auto doubleClick = [&](const QStringList& path, int column) {
        makeCurrent(tree, itemAt(tree, path), column);
        emit tree->doubleClicked(tree->currentIndex());
    };
    doubleClick({shop, "Colours"}, 1);
    doubleClick({shop, "Colours", "blue"}, 0);
    // Neither a group's extra-information column nor a keyword's name column asks for anything, so
    // ModalSeam has recorded no call.
    QCOMPARE(ModalSeam::calls().size(), 0);
    // Only the extra-information column of a keyword (or profile) asks for the text.
    ModalSeam::queueAnswer(QMessageBox::Cancel);
    doubleClick({shop, "Colours", "blue"}, 1);
    QCOMPARE(ModalSeam::calls().size(), 1);
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Set Extra Information"));
}

// The three scope actions act as one exclusive choice: triggering one unchecks the other two, and
// All Profiles is checked at the start.
void TestProfileTree::scopeActionsChooseOne()
{
    auto window = loadedWindow();
    const auto checked = [&](const char* name) { return window->findChild<QAction*>(name)->isChecked(); };
    QVERIFY(checked("actionAll_Profiles"));
    trigger(window.get(), "actionSingle_Profile");
    QVERIFY(checked("actionSingle_Profile") && !checked("actionAll_Profiles") &&
            !checked("actionProfiles_in_Category"));
    // Choosing the chosen scope again keeps it chosen.
    trigger(window.get(), "actionSingle_Profile");
    QVERIFY(checked("actionSingle_Profile"));
    trigger(window.get(), "actionProfiles_in_Category");
    QVERIFY(!checked("actionSingle_Profile") && checked("actionProfiles_in_Category"));
    // The case ends back on All Profiles, the scope it started from.
    trigger(window.get(), "actionAll_Profiles");
}

void TestProfileTree::treeFollowsTheSession()
{
    auto window = loadedWindow();
    setGroupView(window.get(), true);
    ProfileTreeView* tree = treeOf(window.get());
    // All changes go through this session, and the tree model is expected to follow its signals.
    ProfileSession* session = window->session();
    QString why;
    // Each change touches its own rows: the tree is never built anew.
    QSignalSpy resets(tree->model(), &QAbstractItemModel::modelReset);

    // A keyword stored behind the session's back, then the profile reloaded:
    // the new row comes in its place, the current keyword stays current.
    makeCurrent(tree, itemAt(tree, {shop, "Colours", "red"}));
    // addKeyword writes green straight to the store in the Colours group, so the session only sees
    // it after the reload.
    QVERIFY(addKeyword(shop, QStringLiteral("green"), QStringLiteral("Colours")));
    session->reloadProfile(shop);
    // Sorted in the group, green falls between blue and red.
    QCOMPARE(childTexts(itemAt(tree, {shop, "Colours"})), (QStringList{"blue", "green", "red"}));
    QCOMPARE(currentRowOf(tree), itemAt(tree, {shop, "Colours", "red"}));
    QVERIFY(itemAt(tree, {shop})->isExpanded());

    // A profile added to the data file and then to the session: a new last item.
    QVERIFY(runSql(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count, engines) VALUES "
                                  "('new.org', '2026-03-01(10:00:00)', 1, 'Google_USA_English')")));
    QVERIFY(addKeyword(QStringLiteral("new.org"), QStringLiteral("fresh")));
    QVERIFY(session->adoptStoredProfile(QStringLiteral("new.org")));
    QCOMPARE(childTexts(itemAt(tree, {QStringLiteral("new.org")})), QStringList{"fresh"});
    QVERIFY2(treeMatchesTheSession(window.get(), &why), qPrintable(why));

    // Renamed and removed: the rows stay those of the session.
    QVERIFY(session->renameProfile(QStringLiteral("new.org"), QStringLiteral("renamed.org")));
    QVERIFY(itemAt(tree, {QStringLiteral("renamed.org")}));
    // The profile about to be removed holds the current row, so the removal has to take the
    // current row with it without a model reset.
    makeCurrent(tree, itemAt(tree, {lonely}));
    QVERIFY(session->removeProfile(lonely));
    QVERIFY2(treeMatchesTheSession(window.get(), &why), qPrintable(why));
    QVERIFY(!itemAt(tree, {lonely}));

    // A new order of the profiles.
    session->reorderProfiles({QStringLiteral("renamed.org"), emptyProfile, shop});
    QVERIFY2(treeMatchesTheSession(window.get(), &why), qPrintable(why));
    QCOMPARE(topLevelRow(tree, 0)->text(0), QStringLiteral("renamed.org"));
    // No step in this case, the reorder included, may have reset the model.
    QCOMPARE(resets.size(), 0);

    // Everything as it was for the other cases.
    QVERIFY(session->removeProfile(QStringLiteral("renamed.org")));
    QVERIFY(runSql(QStringLiteral("DELETE FROM keywords WHERE keyword_name='green'")));
    // lonely is written back with its single keyword, so later cases find the fixture's three
    // profiles again.
    QVERIFY(runSql(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count, engines) VALUES (?, "
                                  "'2026-01-03(10:00:00)', 1, 'Google_USA_English')"),
                   {lonely}));
    QVERIFY(addKeyword(lonely, QStringLiteral("lonely keyword")));
}

// An import-like write adds a category and changes a rank. The refresh must read both again, show
// a progress dialog, and disable the window while it runs.
void TestProfileTree::refreshReadsResultsAndCategoriesAgain()
{
    auto window = loadedWindow();
    ProfileTreeView* tree = treeOf(window.get());
    makeCurrent(tree, itemAt(tree, {shop, "red"}));
    // Written behind the window's back, as an import does.
    QVERIFY(runSql(QStringLiteral("INSERT INTO category(category) VALUES ('Later')")));
    QVERIFY(runSql(QStringLiteral("UPDATE engines SET nup_rank=2 WHERE keyword_id='red' AND engine_name='Google'")));
    // refreshDataFromDb is called by name through the meta-object system, so it has to stay a slot
    // or an invokable method.
    QVERIFY(QMetaObject::invokeMethod(window.get(), "refreshDataFromDb"));
    auto* progress = window->findChild<QProgressDialog*>();
    QCOMPARE(progress->windowTitle(), QStringLiteral("Refreshing Data"));
    QCOMPARE(progress->labelText(), QStringLiteral("Quorvane is refreshing data now... please wait..."));
    // Right after the call the window is disabled. QTRY waits for the refresh to finish and
    // re-enable it, and by then the progress dialog is hidden.
    QVERIFY(!window->isEnabled());
    QTRY_VERIFY(window->isEnabled());
    QVERIFY(!progress->isVisible());
    auto* categories = window->findChild<QComboBox*>(QStringLiteral("comboBoxProfileCategory"));
    // Four categories now: All Profiles, Shops, Nothing and the new Later.
    QCOMPARE(categories->count(), 4);
    // The category list starts again at "All Profiles", which makes the first
    // profile current; the views show it with the ranks read anew.
    QCOMPARE(currentRowOf(tree), itemAt(tree, {shop}));
    const Keyword* red = window->session()->keyword(shop, QStringLiteral("red"));
    // The first engine of red now holds the rank 2 written above, read again from the store.
    QCOMPARE(red->engines().constFirst()->nupRank, 2);
    // The rank and the category are put back so the other cases see the original data.
    QVERIFY(runSql(QStringLiteral("UPDATE engines SET nup_rank=0 WHERE keyword_id='red' AND engine_name='Google'")));
    QVERIFY(runSql(QStringLiteral("DELETE FROM category WHERE category='Later'")));
}

// A stored last category that no longer exists leaves the combo on All Profiles. Every profile
// shows, and the first keyword of the first profile is current, as on a normal start.
void TestProfileTree::missingLastCategoryShowsAllProfiles()
{
    ProgramOptions* options = ProgramOptions::instance();
    options->isLoadLastCategory = true;
    options->lastCategory = QStringLiteral("Deleted long ago");
    options->save();
    auto window = loadedWindow();
    auto* categories = window->findChild<QComboBox*>(QStringLiteral("comboBoxProfileCategory"));
    QCOMPARE(categories->currentText(), QStringLiteral("All Profiles"));
    ProfileTreeView* tree = treeOf(window.get());
    QVERIFY(!itemAt(tree, {shop})->isHidden());
    QVERIFY(!itemAt(tree, {lonely})->isHidden());
    QCOMPARE(currentRowOf(tree), itemAt(tree, {shop, "apple"}));
}

void TestProfileTree::laptopScreenShowsWholeNames()
{
    // The window is built at a 1366 by 768 size. Column 0 of each checked row must be at least as
    // wide as its name's advance width in the tree's font, in both layouts.
    auto window = loadedMainWindow(QSize(1366, 768));
    ProfileTreeView* tree = treeOf(window.get());
    // Every row's name fits its column in both views: nothing shows as "sh...".
    for (const bool groupView : {false, true}) {
        setGroupView(window.get(), groupView);
        // A current keyword is set in each layout before anything is measured, and the QVERIFY
        // below checks that the window reports it.
        makeCurrent(tree, itemAt(tree, groupView ? QStringList{shop, "Colours", "red"} : QStringList{shop, "red"}));
        QVERIFY(window->currentKeyword());
        const QFontMetrics metrics(tree->font());
        for (const QStringList& path : {QStringList{shop}, QStringList{lonely, "lonely keyword"}}) {
            const TreeRow row = itemAt(tree, path);
            // An invalid rectangle means the row is not laid out, and that fails before the width
            // test; the path is the failure message.
            const QRect shown = rowRect(tree, row);
            QVERIFY2(shown.isValid(), qPrintable(path.join('/')));
            QVERIFY2(shown.width() >= metrics.horizontalAdvance(row->text(0)), qPrintable(path.join('/')));
        }
        // Each layout gets its own picture file name, so the flat and group pictures do not
        // overwrite each other.
        QVERIFY(keepPicture(window.get(), groupView ? QStringLiteral("tree-groups-1366.png")
                                                    : QStringLiteral("tree-flat-1366.png")));
    }
}

// QTEST_MAIN creates the application object and runs every private slot above as a test function.
QTEST_MAIN(TestProfileTree)
#include "tst_profiletree.moc"
