// The selection the window gives its commands, read over the real profile
// tree: what the current item stands for in the flat and the group view,
// the selected items in tree order and in the order they were selected, and
// the moves the commands ask for. Whatever shows the tree must keep this.

#include "tests/mainwindow_views/ViewsFixture.h"

#include "app/commands/ProfileSelection.h"
#include "core/model/Keyword.h"

using namespace views;

namespace {

using Kind = ProfileSelection::ItemKind;
using Order = ProfileSelection::Order;

// "kind|name|profile row|in group" of each item.
QStringList describe(const QList<ProfileSelection::Item>& items)
{
    static const char* const kinds[] = {"none", "profile", "group", "keyword"};
    QStringList texts;
    for (const ProfileSelection::Item& item : items)
        texts.append(QStringLiteral("%1|%2|%3|%4")
                         .arg(QLatin1String(kinds[int(item.kind)]), item.name)
                         .arg(item.profileRow)
                         .arg(item.inGroup ? "in group" : "-"));
    return texts;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestWindowSelection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void currentItem_data();
    void currentItem();
    void selectedItemsInBothOrders();
    void movesTheCommandsAskFor();

private:
    ViewsBench m_bench;
    std::unique_ptr<MainWindow> m_window;
};

void TestWindowSelection::initTestCase()
{
    QVERIFY(m_bench.start());
}

void TestWindowSelection::init()
{
    m_bench.startCase();
    m_window = loadedWindow();
}

void TestWindowSelection::cleanup()
{
    m_window.reset();
    const QString errors = m_bench.finishCase();
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
}

void TestWindowSelection::cleanupTestCase()
{
    m_bench.stop();
}

void TestWindowSelection::currentItem_data()
{
    QTest::addColumn<bool>("groupView");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("children");
    QTest::addColumn<int>("profileRow");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("keyword"); // empty: none

    QTest::newRow("flat: profile") << false << QStringList{shop} << Kind::Profile << 5 << 0 << "" << "";
    QTest::newRow("flat: keyword") << false << QStringList{shop, "red"} << Kind::Keyword << 0 << 0 << "" << "red";
    QTest::newRow("flat: profile without keywords")
        << false << QStringList{emptyProfile} << Kind::Profile << 0 << 1 << "" << "";
    QTest::newRow("flat: last profile's keyword")
        << false << QStringList{lonely, "lonely keyword"} << Kind::Keyword << 0 << 2 << "" << "lonely keyword";
    QTest::newRow("groups: group") << true << QStringList{shop, "Colours"} << Kind::Group << 2 << 0 << "Colours"
                                   << "";
    QTest::newRow("groups: empty group") << true << QStringList{shop, "Empty"} << Kind::Group << 0 << 0 << "Empty"
                                         << "";
    QTest::newRow("groups: keyword in a group")
        << true << QStringList{shop, "Colours", "red"} << Kind::Keyword << 0 << 0 << "Colours" << "red";
    QTest::newRow("groups: keyword in no group")
        << true << QStringList{shop, "cheap"} << Kind::Keyword << 0 << 0 << "" << "cheap";
}

void TestWindowSelection::currentItem()
{
    QFETCH(bool, groupView);
    QFETCH(QStringList, path);
    QFETCH(Kind, kind);
    QFETCH(int, children);
    QFETCH(int, profileRow);
    QFETCH(QString, group);
    QFETCH(QString, keyword);
    setGroupView(m_window.get(), groupView);
    ProfileTreeView* tree = treeOf(m_window.get());
    makeCurrent(tree, itemAt(tree, path));

    const ProfileSelection* selection = m_window->profileSelection();
    QVERIFY(selection->hasCurrentItem());
    QCOMPARE(selection->isGroupView(), groupView);
    QCOMPARE(selection->currentKind(), kind);
    QCOMPARE(selection->currentName(), path.constLast());
    QCOMPARE(selection->currentChildCount(), children);
    QCOMPARE(selection->currentProfileRow(), profileRow);
    QCOMPARE(selection->currentProfile(), m_window->session()->profileAt(profileRow));
    QCOMPARE(selection->currentGroup(), group);
    const Keyword* current = selection->currentKeyword();
    QCOMPARE(current ? current->name() : QString(), keyword);
    QCOMPARE(selection->shownCategory(), QStringLiteral("All Profiles"));
}

void TestWindowSelection::selectedItemsInBothOrders()
{
    setGroupView(m_window.get(), true);
    ProfileTreeView* tree = treeOf(m_window.get());
    tree->clearSelection();
    makeCurrent(tree, itemAt(tree, {shop, "cheap"}));
    for (const QStringList& path : {QStringList{shop, "cheap"}, QStringList{shop, "Colours", "red"},
                                    QStringList{lonely, "lonely keyword"}, QStringList{shop, "Alpha"}})
        itemAt(tree, path)->setSelected(true);

    const ProfileSelection* selection = m_window->profileSelection();
    QCOMPARE(describe(selection->selectedItems(Order::Selection)),
             QStringList({"keyword|cheap|0|-", "keyword|red|0|in group", "keyword|lonely keyword|2|-",
                          "group|Alpha|0|-"}));
    QCOMPARE(describe(selection->selectedItems(Order::Tree)),
             QStringList({"group|Alpha|0|-", "keyword|red|0|in group", "keyword|cheap|0|-",
                          "keyword|lonely keyword|2|-"}));
}

void TestWindowSelection::movesTheCommandsAskFor()
{
    setGroupView(m_window.get(), true);
    ProfileSelection* selection = m_window->profileSelection();
    selection->showProfile(2);
    QCOMPARE(selection->currentKind(), Kind::Profile);
    QCOMPARE(selection->currentProfileRow(), 2);
    selection->showGroup(0, QStringLiteral("Empty"));
    QCOMPARE(selection->currentKind(), Kind::Group);
    QCOMPARE(selection->currentName(), QStringLiteral("Empty"));
    QCOMPARE(selection->currentProfileRow(), 0);
}

QTEST_MAIN(TestWindowSelection)
#include "tst_windowselection.moc"
