// The profile tree model follows the session one change at a time: after
// each change its rows are what a model built afresh shows (in the order the
// change leaves them), Qt's model tester finds nothing wrong with the way it
// announced the change, and the view's current row stays where it was.

#include "app/ProfileTreeModel.h"
#include "app/ProfileTreeSelection.h"
#include "app/ProfileTreeView.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "tests/mainwindow_views/ViewsFixture.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace views;

namespace {

// Builds a ProfileTreeModel and a ProfileTreeView directly on a ProfileSession over the bench's
// database and applies session changes one at a time. After each change, the model is compared
// with a model built afresh, checked by QAbstractItemModelTester, and checked for model resets,
// selection signals and the view's current row. init starts the bench and makes a new session for
// every case, and cleanup drops both, so no case sees another's changes. Each case calls load
// before building its tree, so every profile and result is in the session first. The
// anonymous-namespace helpers flatten a model into path strings and write profiles straight to the
// store.
const QString google = QStringLiteral("Google_USA_English");

// Every row depth first as "profile/group/keyword|extra information".
QStringList rowsOf(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex(),
                   const QString& prefix = QString())
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex name = model.index(row, 0, parent);
        const QString path = prefix + name.data().toString();
        // Each row gives one entry, and the recursion passes the row's path plus "/" as the
        // prefix. A keyword red under group Colours of the shop therefore reads
        // "shop.com/Colours/red|" followed by its column 1 text.
        rows << path + QLatin1Char('|') + model.index(row, 1, parent).data().toString();
        rows << rowsOf(model, name, path + QLatin1Char('/'));
    }
    return rows;
}

// Only the column 0 texts of the direct children of parent, without recursion.
QStringList childTextsOf(const QAbstractItemModel& model, const QModelIndex& parent)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row)
        texts << model.index(row, 0, parent).data().toString();
    return texts;
}

using Change = std::function<bool(ProfileSession*)>;

// The session's tree as the window shows it: the model in the view chosen,
// every row expanded.
struct ShownTree
{
    ProfileTreeModel model;
    ProfileTreeView view;

    // Group view is set before the view gets the model, and expandAll runs last, so every row
    // present at construction starts expanded.
    ShownTree(ProfileSession* session, bool groupView) : model(session, ProgramOptions::instance())
    {
        model.setGroupView(groupView);
        view.setProfileModel(&model);
        view.expandAll();
    }
};

// A profile stored behind the session's back, as an import leaves it.
bool storeProfile(const QString& url, const QStringList& keywords)
{
    // keyword_count is stored as the list's size, and each keyword is then added through
    // addKeyword.
    bool ok = runSql(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count, engines) VALUES (?, "
                                    "'2026-02-01(10:00:00)', ?, ?)"),
                     {url, keywords.size(), google});
    for (const QString& keyword : keywords)
        ok &= addKeyword(url, keyword);
    return ok;
}

} // namespace

// These declarations let QTest data columns hold a Change and a list of paths.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(QList<QStringList>)

class TestProfileTreeModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void followsEachChange_data();
    void followsEachChange();
    void aGoneKeywordLeavesItsProfileCurrent();
    void switchingTheViewShowsGroups();
    void quickFilterFollowsNewRows();
    void commandsReadTheSelection_data();
    void commandsReadTheSelection();

private:
    void load();

    ViewsBench m_bench;
    std::unique_ptr<ProfileSession> m_session;
};

void TestProfileTreeModel::init()
{
    QVERIFY(m_bench.start());
    // Each case gets a new session over the bench's database, so no change from an earlier case
    // remains in it.
    m_session = std::make_unique<ProfileSession>(SqlDb::instance());
}

void TestProfileTreeModel::cleanup()
{
    // The session is destroyed before the bench stops, while the store it was built on is still
    // running.
    m_session.reset();
    m_bench.stop();
}

void TestProfileTreeModel::load()
{
    m_session->loadProfiles();
    // Results are read in slices of 50 until the session reports them all loaded.
    while (!m_session->resultsLoaded())
        m_session->loadResultsSlice(50);
}

void TestProfileTreeModel::followsEachChange_data()
{
    QTest::addColumn<bool>("groupView");
    QTest::addColumn<Change>("change");
    // The shop's rows the change leaves in place, in their order; empty when
    // they are those of a model built afresh.
    QTest::addColumn<QStringList>("shopRowsInPlace");

    // Each change becomes two rows, a flat one and a group-view one. Only the group-view row
    // carries the in-place order, so a flat row is always compared with a fresh model in full.
    const auto row = [](const char* name, const Change& change, const QStringList& inPlace = {}) {
        QTest::addRow("flat: %s", name) << false << change << QStringList();
        QTest::addRow("groups: %s", name) << true << change << inPlace;
    };
    row("profile added", [](ProfileSession* session) {
        return storeProfile(QStringLiteral("new.org"), {"fresh", "later"}) &&
               session->adoptStoredProfile(QStringLiteral("new.org"));
    });
    row("profile removed", [](ProfileSession* session) { return session->removeProfile(emptyProfile); });
    row("profile with groups removed", [](ProfileSession* session) { return session->removeProfile(shop); });
    row("profile renamed", [](ProfileSession* session) {
        return session->renameProfile(emptyProfile, QStringLiteral("renamed.net"));
    });
    row("profiles reordered", [](ProfileSession* session) {
        session->reorderProfiles({lonely, emptyProfile, shop});
        return true;
    });
    row("keywords added", [](ProfileSession* session) {
        // green and aardvark are added with one engine, and green alone gets the extra information
        // "new one".
        return session->addKeywords(shop, {"green", "aardvark"}, {google}, {{"green", "new one"}});
    });
    row("keywords removed", [](ProfileSession* session) {
        return session->removeKeywords(shop, {"blue", "apple", "zeta"});
    });
    row("first keywords of an empty profile", [](ProfileSession* session) {
        return session->addKeywords(emptyProfile, {"first"}, {google});
    });
    row("extra information", [](ProfileSession* session) {
        return session->setExtraInfo(shop, "red", "now red") && session->setExtraInfo(shop, QString(), "Shop");
    });
    row("profile reloaded after a change behind the session's back", [](ProfileSession* session) {
        // Four store writes: cheap is deleted, brown is added to Colours, red and zeta lose their
        // group, and the shop's group list is rewritten. The reload runs even if a write failed,
        // and ok reports the failure.
        const bool ok = runSql(QStringLiteral("DELETE FROM keywords WHERE keyword_name='cheap'")) &&
                        addKeyword(shop, "brown", "Colours") &&
                        runSql(QStringLiteral("UPDATE keywords SET groupname='' WHERE keyword_name IN ('red', 'zeta')")) &&
                        runSql(QStringLiteral("UPDATE projects SET groupname='#Colours##Empty' WHERE pro_url=?"), {shop});
        session->reloadProfile(shop);
        return ok;
    });
    // Made in place: a new group comes first, regrouped keywords come last.
    row("group added", [](ProfileSession* session) { return session->addGroup(shop, "Beta"); },
        {"Beta", "Alpha", "Colours", "Empty", "apple", "cheap"});
    row("group removed", [](ProfileSession* session) { return session->removeGroup(shop, "Colours"); },
        {"Alpha", "Empty", "apple", "cheap", "blue", "red"});
    row("keywords into a group", [](ProfileSession* session) {
        // cheap and apple move into Empty, so the shop is left with only its three groups as
        // direct children.
        return session->moveKeywordsToGroup(shop, {"cheap", "apple"}, "Empty");
    }, {"Alpha", "Colours", "Empty"});
    row("keywords out of their group", [](ProfileSession* session) {
        return session->moveKeywordsToGroup(shop, {"red", "zeta"}, "");
    }, {"Alpha", "Colours", "Empty", "apple", "cheap", "red", "zeta"});
    // A full loadProfiles is the one change expected to reset the model.
    row("everything loaded again", [](ProfileSession* session) {
        session->loadProfiles();
        return true;
    });
}

void TestProfileTreeModel::followsEachChange()
{
    QFETCH(bool, groupView);
    QFETCH(Change, change);
    QFETCH(QStringList, shopRowsInPlace);
    load();
    ShownTree shown(m_session.get(), groupView);
    ProfileTreeModel& model = shown.model;
    ProfileTreeView& view = shown.view;
    // The lonely profile's keyword is current; no change here touches it.
    view.setCurrentRow(model.indexAtPath({lonely, "lonely keyword"}));
    // In QtTest mode, any inconsistency the tester finds in the model's signals during the change
    // becomes a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy selection(&view, &ProfileTreeView::itemSelectionChanged);

    QVERIFY(change(m_session.get()));

    // The reset is expected only for the row whose tag ends in "loaded again"; every other change
    // must update rows without a reset.
    const bool wholeLoad = QByteArray(QTest::currentDataTag()).endsWith("loaded again");
    QCOMPARE(reset.size(), wholeLoad ? 1 : 0);
    QStringList urls;
    // The top-level rows must follow the session's profile order. In flat view, each profile's
    // children must also follow its keyword list.
    for (const KeywordProject* profile : m_session->profiles())
        urls << profile->url();
    QCOMPARE(childTextsOf(model, QModelIndex()), urls);
    if (!groupView) {
        for (int row = 0; row < urls.size(); ++row)
            QCOMPARE(childTextsOf(model, model.profileIndex(row)), m_session->profileAt(row)->keywordList());
    }
    ProfileTreeModel fresh(m_session.get(), ProgramOptions::instance());
    fresh.setGroupView(groupView);
    // With no in-place order, the whole flattened tree must match a fresh model's. Otherwise both
    // are sorted to compare only their contents, and the shop's direct children are checked
    // against the expected in-place order.
    if (shopRowsInPlace.isEmpty()) {
        QCOMPARE(rowsOf(model), rowsOf(fresh));
    } else {
        QStringList shown = rowsOf(model);
        QStringList stored = rowsOf(fresh);
        shown.sort();
        stored.sort();
        QCOMPARE(shown, stored);
        QCOMPARE(childTextsOf(model, model.indexAtPath({shop})), shopRowsInPlace);
    }
    // After a full reload the current row and the selection signals are not checked.
    if (wholeLoad)
        return;
    QCOMPARE(ProfileTreeModel::pathOf(view.currentRow()), QStringList({lonely, "lonely keyword"}));
    // itemSelectionChanged must not fire, since no change here touches the current lonely keyword.
    QCOMPARE(selection.size(), 0);
}

void TestProfileTreeModel::aGoneKeywordLeavesItsProfileCurrent()
{
    load();
    ShownTree shown(m_session.get(), true);
    ProfileTreeModel& model = shown.model;
    ProfileTreeView& view = shown.view;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // A keyword moved into a group stays current and selected.
    view.setCurrentRow(model.indexAtPath({shop, "cheap"}));
    // cheap moves from the ungrouped keywords into Alpha, which sits in a different parent row.
    QVERIFY(m_session->moveKeywordsToGroup(shop, {"cheap"}, "Alpha"));
    QCOMPARE(ProfileTreeModel::pathOf(view.currentRow()), QStringList({shop, "Alpha", "cheap"}));
    // The selection still holds just the current row, and the new parent group is expanded.
    QCOMPARE(view.selectedRowsInTreeOrder(), QModelIndexList{view.currentRow()});
    QVERIFY(view.isExpanded(model.indexAtPath({shop, "Alpha"})));

    // A keyword that stays through a reload stays current.
    QVERIFY(m_session->removeKeywords(shop, {"apple"}));
    QCOMPARE(ProfileTreeModel::pathOf(view.currentRow()), QStringList({shop, "Alpha", "cheap"}));

    // Removed: its profile is current.
    QSignalSpy selection(&view, &ProfileTreeView::itemSelectionChanged);
    // Removing the current keyword moves the current row up to its profile, with no
    // itemSelectionChanged.
    QVERIFY(m_session->removeKeywords(shop, {"cheap"}));
    QCOMPARE(ProfileTreeModel::pathOf(view.currentRow()), QStringList{shop});
    QCOMPARE(selection.size(), 0);

    // So is it when the current group goes.
    view.setCurrentRow(model.indexAtPath({shop, "Colours"}));
    QVERIFY(m_session->removeGroup(shop, "Colours"));
    QCOMPARE(ProfileTreeModel::pathOf(view.currentRow()), QStringList{shop});
}

void TestProfileTreeModel::switchingTheViewShowsGroups()
{
    load();
    // The model is used without a view, starting in the flat layout.
    ProfileTreeModel model(m_session.get(), ProgramOptions::instance());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex flatShop = model.indexAtPath({shop});
    QCOMPARE(childTextsOf(model, flatShop), QStringList({"apple", "blue", "cheap", "red", "zeta"}));
    // Column 1 of row 1 (blue, the second keyword) holds its extra information.
    QCOMPARE(model.index(1, 1, flatShop).data().toString(), QStringLiteral("top seller"));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Profile List"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Extra Info"));

    model.setGroupView(true);
    const QModelIndex groupedShop = model.indexAtPath({shop});
    // Groups Alpha, Colours and Empty come first, then the ungrouped apple and cheap.
    QCOMPARE(childTextsOf(model, groupedShop), QStringList({"Alpha", "Colours", "Empty", "apple", "cheap"}));
    // The customised order is off: keywords sorted within their group.
    QCOMPARE(childTextsOf(model, model.indexAtPath({shop, "Colours"})), QStringList({"blue", "red"}));
    const QModelIndex group = model.indexAtPath({shop, "Colours"});
    QCOMPARE(group.data(ProfileTreeModel::KindTagRole).toString(), QStringLiteral("group"));
    // A group row's extra-information column is empty.
    QVERIFY(model.index(group.row(), 1, groupedShop).data().toString().isEmpty());
    // A profile without keywords shows no groups either.
    QCOMPARE(model.rowCount(model.indexAtPath({emptyProfile})), 0);
}

void TestProfileTreeModel::quickFilterFollowsNewRows()
{
    load();
    ShownTree shown(m_session.get(), false);
    // A path that does not resolve counts as not hidden, so the negative checks below also need
    // the row to exist.
    const auto hidden = [&shown](const QStringList& path) {
        const QModelIndex row = shown.model.indexAtPath(path);
        return row.isValid() && shown.view.isRowHidden(row.row(), row.parent());
    };
    shown.view.filterLeaves(QStringLiteral("RE"));
    // The empty profile has no children, so the filter treats it as a leaf and hides it.
    QVERIFY(hidden({emptyProfile}));
    QVERIFY(hidden({shop, "blue"}));
    QVERIFY(!hidden({shop, "red"}));

    // The empty profile gets keywords: it shows them as the filter lets it.
    QVERIFY(m_session->addKeywords(emptyProfile, {"green", "gold"}, {google}));
    QVERIFY(!hidden({emptyProfile}));
    QVERIFY(!hidden({emptyProfile, "green"}));
    QVERIFY(hidden({emptyProfile, "gold"}));
    // New rows arrive already filtered, and the profile that gained children is expanded.
    QVERIFY(shown.view.isExpanded(shown.model.indexAtPath({emptyProfile})));
    // So does a profile added later.
    QVERIFY(storeProfile(QStringLiteral("new.org"), {"fresh", "later"}));
    QVERIFY(m_session->adoptStoredProfile(QStringLiteral("new.org")));
    QVERIFY(!hidden({QStringLiteral("new.org"), "fresh"}));
    QVERIFY(hidden({QStringLiteral("new.org"), "later"}));

    // An empty text clears the filter and shows every leaf again.
    shown.view.filterLeaves(QString());
    QVERIFY(!hidden({emptyProfile, "gold"}));
    QVERIFY(!hidden({shop, "blue"}));
}

void TestProfileTreeModel::commandsReadTheSelection_data()
{
    QTest::addColumn<bool>("groupView");
    // Selected in this order, the first one current.
    QTest::addColumn<QList<QStringList>>("selected");
    // What the commands read: kind, name, child count, profile row, group,
    // keyword, and the selection as kind:name@profile+inGroup in tree order.
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("profileRow");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("inTreeOrder");

    // In these rows the kind is 0 for no item, 1 for a profile, 2 for a group and 3 for a keyword;
    // "nothing" has no name and profile row -1.
    QTest::newRow("nothing") << false << QList<QStringList>{} << "0::0" << -1 << "" << "" << QStringList();
    QTest::newRow("flat profile") << false << QList<QStringList>{{shop}} << "1:shop.com:5" << 0 << "" << ""
                                  << QStringList{"1:shop.com@0"};
    QTest::newRow("flat keyword") << false << QList<QStringList>{{shop, "red"}} << "3:red:0" << 0 << "" << "red"
                                  << QStringList{"3:red@0"};
    QTest::newRow("group") << true << QList<QStringList>{{shop, "Colours"}} << "2:Colours:2" << 0 << "Colours" << ""
                           << QStringList{"2:Colours@0"};
    // red is current and the other two are added to the selection. Tree order gives red (with "+"
    // for being inside a group), then apple under the same profile, then the lonely keyword at
    // profile row 2.
    QTest::newRow("keyword in a group, then others")
        << true << QList<QStringList>{{shop, "Colours", "red"}, {lonely, "lonely keyword"}, {shop, "apple"}}
        << "3:red:0" << 0 << "Colours" << "red"
        << QStringList{"3:red@0+", "3:apple@0", "3:lonely keyword@2"};
}

void TestProfileTreeModel::commandsReadTheSelection()
{
    QFETCH(bool, groupView);
    QFETCH(QList<QStringList>, selected);
    QFETCH(QString, current);
    QFETCH(int, profileRow);
    QFETCH(QString, group);
    QFETCH(QString, keyword);
    QFETCH(QStringList, inTreeOrder);
    load();
    ShownTree shown(m_session.get(), groupView);
    ProfileTreeModel& model = shown.model;
    ProfileTreeView& view = shown.view;
    // The combo holding "Shops" is the category control that shownCategory reads.
    QComboBox category;
    category.addItem(QStringLiteral("Shops"));
    int widened = 0;
    // The callback only counts calls; showProfile below is expected to call it exactly once.
    ProfileTreeSelection selection(&view, &category, [&widened] { ++widened; });
    for (const QStringList& path : selected) {
        const QModelIndex row = model.indexAtPath(path);
        QVERIFY2(row.isValid(), qPrintable(path.join('/')));
        // The first path becomes current through setCurrentRow, and the others are added to the
        // selection as whole rows.
        if (path == selected.constFirst())
            view.setCurrentRow(row);
        else
            view.selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    const auto describe = [](const ProfileSelection::Item& item) {
        return QStringLiteral("%1:%2@%3%4")
            .arg(int(item.kind))
            .arg(item.name)
            .arg(item.profileRow)
            .arg(item.inGroup ? "+" : "");
    };
    QCOMPARE(selection.hasCurrentItem(), !selected.isEmpty());
    QCOMPARE(QStringLiteral("%1:%2:%3")
                 .arg(int(selection.currentKind()))
                 .arg(selection.currentName())
                 .arg(selection.currentChildCount()),
             current);
    QCOMPARE(selection.currentProfileRow(), profileRow);
    // For the nothing row this compares a null current profile with profileAt(-1).
    QCOMPARE(selection.currentProfile(), m_session->profileAt(profileRow));
    QCOMPARE(selection.currentGroup(), group);
    QCOMPARE(selection.currentKeyword() ? selection.currentKeyword()->name() : QString(), keyword);
    if (!keyword.isEmpty())
        QCOMPARE(selection.currentKeyword(), m_session->keyword(shop, keyword));
    QStringList treeOrder;
    for (const ProfileSelection::Item& item : selection.selectedItems(ProfileSelection::Order::Tree))
        treeOrder << describe(item);
    QCOMPARE(treeOrder, inTreeOrder);
    QStringList selectionOrder;
    // Selection order must list the names in the order the paths were selected, not in tree order.
    for (const ProfileSelection::Item& item : selection.selectedItems(ProfileSelection::Order::Selection))
        selectionOrder << item.name;
    QStringList selectedNames;
    for (const QStringList& path : selected)
        selectedNames << path.constLast();
    QCOMPARE(selectionOrder, selectedNames);
    QCOMPARE(selection.isGroupView(), groupView);
    QCOMPARE(selection.shownCategory(), QStringLiteral("Shops"));

    // The moves the commands ask for afterwards.
    selection.showProfile(2);
    QCOMPARE(ProfileTreeModel::pathOf(view.currentRow()), QStringList{lonely});
    QVERIFY(view.isExpanded(view.currentRow()));
    QCOMPARE(widened, 1);
    // In flat view there is no Alpha row, so the current row stays on lonely.
    selection.showGroup(0, QStringLiteral("Alpha"));
    QCOMPARE(ProfileTreeModel::pathOf(view.currentRow()),
             groupView ? QStringList({shop, "Alpha"}) : QStringList{lonely});
}

// QTEST_MAIN creates the application object and runs every private slot as a test function.
QTEST_MAIN(TestProfileTreeModel)
#include "tst_profiletreemodel.moc"
