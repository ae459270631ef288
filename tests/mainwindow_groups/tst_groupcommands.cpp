// The keyword-group commands of the main window: what each stores, how the
// tree follows in place, the boxes that refuse (and then change nothing), a
// group's own engine variants, and the refusal while a check runs. The rules
// a selection must meet are tested on the command itself (tests/commands).

#include "GroupsFixture.h"

#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "dialogs/profiles/DialogSetSearchEngine.h"
#include "tests/profiledialogs/ChooserDriver.h"

#include <QPushButton>

using namespace groups;

namespace {

// Engine keys join the engine name and language with "_", the same way the test builds them from
// the session's engine items later on.
const QString google = QStringLiteral("Google_USA_English");
const QString yahoo = QStringLiteral("Yahoo_USA_English");

// The shop's children in the group view as the tree fill makes them.
const QStringList shopChildren{"Alpha", "Colours", "Empty", "apple", "cheap"};

} // namespace

// Each case gets a fresh data file through m_bench. cleanup() fails the case on any unexpected box
// or unused queued answer.
class TestGroupCommands : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_bench.start()); }
    void cleanup();

    void flatViewRefusesGroupCommands_data();
    void flatViewRefusesGroupCommands();
    void addingAGroup_data();
    void addingAGroup();
    void deletingAGroup_data();
    void deletingAGroup();
    void puttingKeywordsIntoAGroup();
    void takingKeywordsOutOfTheirGroups();
    void groupEnginesFromTheDialog();
    void runningCheckRefusesChanges();
    void checkStartedWhileChoosingEnginesRefusesThem();

private:
    // A loaded window in the group view.
    std::unique_ptr<MainWindow> groupViewWindow();

    CommandBench m_bench;
};

void TestGroupCommands::cleanup()
{
    const QString problems = m_bench.finish();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

// Loads the window and switches it to the group view, where the shop profile's children are
// shopChildren: groups first, then ungrouped keywords.
std::unique_ptr<MainWindow> TestGroupCommands::groupViewWindow()
{
    auto window = loadedWindow();
    setGroupView(window.get(), true);
    return window;
}

// Each row names a command, the item made current before it and the refusal text. The two move
// commands share one text.
void TestGroupCommands::flatViewRefusesGroupCommands_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("current");
    QTest::addColumn<QString>("text");

    const QString moving =
        QStringLiteral("You are not in Group View, please switch to Group View before move a keyword!");
    QTest::newRow("new group") << "action_Add_a_Group" << QStringList{shop}
                               << "You are not in Group View now, please switch to Group View first (go to "
                                  "View->Keywords in Group)!";
    QTest::newRow("delete group") << "action_Remove_a_Group" << QStringList{shop}
                                  << "Sorry, can not do this in Default View, please switch to Group View first(go "
                                     "to View->Keywords in Group)!";
    QTest::newRow("put into group") << "action_Move_a_Keyword_to_Group" << QStringList{shop, "apple"} << moving;
    QTest::newRow("take out of group") << "actionMove_a_keyword_out_of_Group" << QStringList{shop, "blue"} << moving;
}

// In the default view every group command must refuse with one information box and leave both the
// store and the flat tree unchanged. The flat tree lists the shop's five keywords without groups.
void TestGroupCommands::flatViewRefusesGroupCommands()
{
    QFETCH(QString, action);
    QFETCH(QStringList, current);
    QFETCH(QString, text);
    auto window = loadedWindow();
    ProfileTreeView* tree = treeOf(window.get());
    makeCurrent(tree, itemAt(tree, current));
    const QStringList before = storedGroupState();
    ModalSeam::queueAnswer(QMessageBox::Ok);
    trigger(window.get(), action.toLatin1().constData());
    QCOMPARE(ModalSeam::calls().size(), 1);
    QCOMPARE(ModalSeam::lastCall().kind, ModalSeam::Kind::Information);
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Not in Group View"));
    QCOMPARE(ModalSeam::lastCall().text, text);
    QCOMPARE(storedGroupState(), before);
    QCOMPARE(childTexts(itemAt(tree, {shop})), (QStringList{"apple", "blue", "cheap", "red", "zeta"}));
}

// The stored groups keep their stored order, and a new one is appended. "blanks only" is trimmed
// to an empty name and gets the "already exist" refusal. A null typed text means the prompt is
// cancelled, with no further box.
void TestGroupCommands::addingAGroup_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("stored");

    const QStringList before{"Colours", "Empty", "Alpha"};
    const QString taken = QStringLiteral("This group has already exist, please enter a new name!");
    QTest::newRow("new") << "Sizes" << QString() << before + QStringList{"Sizes"};
    QTest::newRow("blanks around") << "  Sizes " << QString() << before + QStringList{"Sizes"};
    // Exact comparison: another letter case is another group.
    QTest::newRow("other letter case") << "colours" << QString() << before + QStringList{"colours"};
    QTest::newRow("blanks only") << "   " << taken << before;
    QTest::newRow("existing") << "Colours" << taken << before;
    QTest::newRow("keyword name") << "apple"
                                  << "This name is the same as a keyword, please enter a different name!" << before;
    // The stored list is joined by "#": the name would come back as two groups.
    QTest::newRow("separator") << "Red#Blue"
                               << "A group name cannot contain \"#\", please enter a new name!" << before;
    QTest::newRow("cancel") << QString() << QString() << before;
}

void TestGroupCommands::addingAGroup()
{
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(QStringList, stored);
    auto window = groupViewWindow();
    ProfileTreeView* tree = treeOf(window.get());
    makeCurrent(tree, itemAt(tree, {shop}));
    // A null text cancels the prompt. A refusal needs a second queued answer for its box.
    if (typed.isNull())
        ModalSeam::queueAnswer(QMessageBox::Cancel);
    else
        ModalSeam::queueAnswer(typed);
    if (!refusal.isEmpty())
        ModalSeam::queueAnswer(QMessageBox::Ok);
    trigger(window.get(), "action_Add_a_Group");

    const ModalSeam::Call prompt = ModalSeam::calls().constFirst();
    QCOMPARE(prompt.title, QStringLiteral("Add New Keyword Group"));
    QCOMPARE(prompt.text, QStringLiteral("<p>Adding new keyword group for profile: <b>shop.com</b><br><br>Please enter "
                                         "the group name:</p>"));
    // storedGroupsOf splits the stored "#"-joined list, which is why the "separator" row must be
    // refused.
    QCOMPARE(storedGroupsOf(shop), stored);
    TreeRow profile = itemAt(tree, {shop});
    if (!refusal.isEmpty()) {
        // One box, the prompt not shown again.
        QCOMPARE(ModalSeam::calls().size(), 2);
        QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Add New Keyword Group"));
        QCOMPARE(ModalSeam::lastCall().text, refusal);
    }
    // Three stored groups means nothing was added (refused or cancelled), so the tree must be as
    // loaded.
    if (stored.size() == 3) {
        QCOMPARE(childTexts(profile), shopChildren);
        return;
    }
    // The new group first and current; after the next fill in its sorted place.
    const QString name = stored.constLast();
    // A successful add shows no box after the prompt.
    QCOMPARE(ModalSeam::calls().size(), 1);
    QCOMPARE(childTexts(profile), QStringList{name} + shopChildren);
    QCOMPARE(currentRowOf(tree), profile->child(0));
    // The UserRole text "group" marks the inserted row as a group rather than a keyword.
    QCOMPARE(profile->child(0)->data(0, Qt::UserRole).toString(), QStringLiteral("group"));
    // Switching the view off and on rebuilds the tree. Groups come back sorted case-sensitively
    // ahead of the ungrouped keywords, so "colours" sorts after "Empty": Alpha, Colours, Empty,
    // colours.
    setGroupView(window.get(), false);
    setGroupView(window.get(), true);
    QStringList groups{"Alpha", "Colours", "Empty", name};
    groups.sort(Qt::CaseSensitive);
    const QStringList ungrouped{"apple", "cheap"};
    QCOMPARE(childTexts(itemAt(tree, {shop})), groups + ungrouped);
}

void TestGroupCommands::deletingAGroup_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// Colours is given an engine first, so the case can check that deleting the group also clears its
// engine list.
void TestGroupCommands::deletingAGroup()
{
    QFETCH(bool, confirmed);
    QVERIFY(SqlDb::instance()->setEngineForGroup(shop, QStringLiteral("Colours"), {google}));
    auto window = groupViewWindow();
    ProfileTreeView* tree = treeOf(window.get());
    makeCurrent(tree, itemAt(tree, {shop, "Colours"}));
    const QStringList before = storedGroupState();
    // Yes is followed by the "Group is deleted!" box, which needs Ok. No ends the command after
    // the question.
    ModalSeam::queueAnswer(confirmed ? QMessageBox::Yes : QMessageBox::No);
    if (confirmed)
        ModalSeam::queueAnswer(QMessageBox::Ok);
    trigger(window.get(), "action_Remove_a_Group");

    const ModalSeam::Call asked = ModalSeam::calls().constFirst();
    QCOMPARE(asked.kind, ModalSeam::Kind::Warning);
    QCOMPARE(asked.title, QStringLiteral("Delete Keyword Group"));
    QCOMPARE(asked.text, QStringLiteral("Are you sure you want to delete this keyword group from profile?"));
    QCOMPARE(asked.defaultButton, QMessageBox::No);
    if (!confirmed) {
        QCOMPARE(storedGroupState(), before);
        QCOMPARE(childTexts(itemAt(tree, {shop})), shopChildren);
        return;
    }
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("Group is deleted!"));
    // The remaining groups keep their stored order.
    QCOMPARE(storedGroupsOf(shop), (QStringList{"Empty", "Alpha"}));
    QCOMPARE(groupOf(shop, "blue"), QString());
    QCOMPARE(groupOf(shop, "red"), QString());
    QVERIFY(SqlDb::instance()->engineListOfGroup(shop, QStringLiteral("Colours")).isEmpty());
    // Its keywords after the profile's other ungrouped keywords; the profile current.
    TreeRow profile = itemAt(tree, {shop});
    // The deleted group's keywords, blue and red, land after the profile's other ungrouped
    // keywords. The Alpha group, which holds zeta, stays.
    QCOMPARE(childTexts(profile), (QStringList{"Alpha", "Empty", "apple", "cheap", "blue", "red"}));
    QCOMPARE(currentRowOf(tree), profile);
    // The session's keyword model follows the store as well, not only the tree.
    QCOMPARE(window->session()->keyword(shop, QStringLiteral("blue"))->group(), QString());
}

// The current item is zeta, in Alpha, and apple, which has no group, is also selected. The
// prompt's text names only zeta, and the choice lists the groups in stored order.
void TestGroupCommands::puttingKeywordsIntoAGroup()
{
    auto window = groupViewWindow();
    ProfileTreeView* tree = treeOf(window.get());
    // One keyword of another group and one without: both go.
    selectItems(tree, {{shop, "Alpha", "zeta"}, {shop, "apple"}});
    ModalSeam::queueAnswer(QStringLiteral("Colours"));
    trigger(window.get(), "action_Move_a_Keyword_to_Group");

    const ModalSeam::Call asked = ModalSeam::lastCall();
    QCOMPARE(asked.kind, ModalSeam::Kind::Item);
    QCOMPARE(asked.title, QStringLiteral("Add to Keyword Group"));
    QCOMPARE(asked.text, QStringLiteral("Choose a group for keyword(s):<br>zeta"));
    QCOMPARE(asked.items, (QStringList{"Colours", "Empty", "Alpha"}));
    QCOMPARE(groupOf(shop, "zeta"), QStringLiteral("Colours"));
    QCOMPARE(groupOf(shop, "apple"), QStringLiteral("Colours"));
    QCOMPARE(groupOf(shop, "cheap"), QString());
    // Appended in the order of the selection, which stays on them.
    QCOMPARE(childTexts(itemAt(tree, {shop, "Colours"})), (QStringList{"blue", "red", "zeta", "apple"}));
    QCOMPARE(itemAt(tree, {shop, "Alpha"})->childCount(), 0);
    QCOMPARE(childTexts(itemAt(tree, {shop})), (QStringList{"Alpha", "Colours", "Empty", "cheap"}));
    QCOMPARE(currentRowOf(tree), itemAt(tree, {shop, "Colours", "zeta"}));
    // Both moved rows stay selected, and zeta, the first path, stays current.
    QCOMPARE(selectedRows(tree).size(), 2);
    QCOMPARE(window->session()->keyword(shop, QStringLiteral("apple"))->group(), QStringLiteral("Colours"));
    QVERIFY(keepPicture(window.get(), QStringLiteral("keywords-put-into-group.png")));
}

// Taking keywords out asks nothing. The freed keywords go after the profile's other ungrouped
// keywords, and Alpha stays as an empty group.
void TestGroupCommands::takingKeywordsOutOfTheirGroups()
{
    auto window = groupViewWindow();
    ProfileTreeView* tree = treeOf(window.get());
    // Keywords of two groups.
    selectItems(tree, {{shop, "Colours", "red"}, {shop, "Alpha", "zeta"}});
    trigger(window.get(), "actionMove_a_keyword_out_of_Group");
    QCOMPARE(ModalSeam::calls().size(), 0);
    QCOMPARE(groupOf(shop, "red"), QString());
    QCOMPARE(groupOf(shop, "zeta"), QString());
    QCOMPARE(groupOf(shop, "blue"), QStringLiteral("Colours"));
    QCOMPARE(childTexts(itemAt(tree, {shop})),
             (QStringList{"Alpha", "Colours", "Empty", "apple", "cheap", "red", "zeta"}));
    QCOMPARE(childTexts(itemAt(tree, {shop, "Colours"})), QStringList{"blue"});
}

// A keyword item is refused first with a box. Then the group itself opens the engine dialog, where
// google and yahoo are toggled and OK is clicked.
void TestGroupCommands::groupEnginesFromTheDialog()
{
    // The per-group engine mode: the group's keywords follow its own variants.
    ProgramOptions::instance()->isEnableGroupEngineMode = true;
    ProgramOptions::instance()->save();
    auto window = groupViewWindow();
    ProfileTreeView* tree = treeOf(window.get());
    makeCurrent(tree, itemAt(tree, {shop, "Colours", "blue"}));
    ModalSeam::queueAnswer(QMessageBox::Ok);
    trigger(window.get(), "actionSet_Search_Engine_For_Group");
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Set Search Engine"));
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("This is not a group, please choose a group item."));

    makeCurrent(tree, itemAt(tree, {shop, "Colours"}));
    const auto chooseKeys = [](QDialog* dialog) {
        const ChooserDriver chooser(dialog, "treeWidgetEngineList", "treeWidgetSettingEngines");
        chooser.toggle(google);
        chooser.toggle(yahoo);
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOk"))->click();
    };
    ModalSeam::queueAnswer(QMessageBox::Ok);
    QVERIFY(runModal(
        "DialogSetSearchEngine", [&] { trigger(window.get(), "actionSet_Search_Engine_For_Group"); }, chooseKeys));
    QCOMPARE(SqlDb::instance()->engineListOfGroup(shop, QStringLiteral("Colours")), (QStringList{google, yahoo}));
    // Two boxes in all: the refusal and the "finished" note.
    QCOMPARE(ModalSeam::calls().size(), 2);
    QCOMPARE(ModalSeam::lastCall().text,
             QStringLiteral("Set search engine for group <b>Colours</b> finished.<br><b>Note: You need to relaunch "
                            "Quorvane manually to make this change work.</b><br><br>To enable different search engine "
                            "settings mode, please go to settings page \"Advanced\", enable the mode check box."));
    // The group's keywords are loaded again with its variants.
    QStringList keys;
    // Keys are rebuilt from the session's reloaded keyword, so they must equal the group's stored
    // variants.
    for (const EngineItem* item : window->session()->keyword(shop, QStringLiteral("blue"))->engines())
        keys.append(item->engineName + QLatin1Char('_') + item->language);
    QCOMPARE(keys, (QStringList{google, yahoo}));

    // The same keys again: nothing stored, nothing said.
    const QStringList before = storedGroupState();
    makeCurrent(tree, itemAt(tree, {shop, "Colours"}));
    QVERIFY(runModal(
        "DialogSetSearchEngine", [&] { trigger(window.get(), "actionSet_Search_Engine_For_Group"); },
        [](QDialog* dialog) { dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOk"))->click(); }));
    QCOMPARE(ModalSeam::calls().size(), 2);
    QCOMPARE(storedGroupState(), before);
}

void TestGroupCommands::runningCheckRefusesChanges()
{
    // LateEngines keeps a started check running long enough for every command below to meet it.
    // Its destructor restores the proxy and timing.
    LateEngines engines;
    QVERIFY(engines.start());
    auto window = groupViewWindow();
    QVERIFY(startLonelyCheck(window.get()));
    const QStringList before = storedGroupState();
    // Each command is triggered on its own current item and must answer only with the "Update
    // Running" box.
    const QList<std::pair<QStringList, const char*>> commands{
        {{shop}, "action_Add_a_Group"},
        {{shop, "Colours"}, "action_Remove_a_Group"},
        {{shop, "apple"}, "action_Move_a_Keyword_to_Group"},
        {{shop, "Colours", "red"}, "actionMove_a_keyword_out_of_Group"},
        {{shop, "Colours"}, "actionSet_Search_Engine_For_Group"},
        {{shop}, "actionManage_Profiles_and_Keywords_Order_in_List"},
    };
    QCOMPARE(commandsNotRefusedWhileChecking(window.get(), commands), QStringList());
    QCOMPARE(storedGroupState(), before);
    // Waits for the check to end, so the window is not closed while it runs.
    QVERIFY(waitForCheckEnd(window.get()));
}

// The engine dialog is opened first, and a check starts while it is shown. Its OK must then be
// refused with the running-check text, and nothing may be stored.
void TestGroupCommands::checkStartedWhileChoosingEnginesRefusesThem()
{
    // Storing them reloads the profile: the items a running check reports into.
    LateEngines engines;
    QVERIFY(engines.start());
    auto window = groupViewWindow();
    ProfileTreeView* tree = treeOf(window.get());
    makeCurrent(tree, itemAt(tree, {shop, "Colours"}));
    const QStringList before = storedGroupState();
    const auto checkMeanwhile = [&](QDialog* dialog) {
        ChooserDriver(dialog, "treeWidgetEngineList", "treeWidgetSettingEngines").toggle(google);
        // startLonelyCheck makes the lonely profile current, so the Colours group is made current
        // again before OK.
        QVERIFY(startLonelyCheck(window.get()));
        makeCurrent(tree, itemAt(tree, {shop, "Colours"}));
        // Ok is queued for the refusal box that the OK click brings.
        ModalSeam::queueAnswer(QMessageBox::Ok);
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOk"))->click();
    };
    QVERIFY(runModal(
        "DialogSetSearchEngine", [&] { trigger(window.get(), "actionSet_Search_Engine_For_Group"); }, checkMeanwhile));
    QCOMPARE(ModalSeam::lastCall().text, checkRunningText);
    QCOMPARE(storedGroupState(), before);
    QVERIFY(waitForCheckEnd(window.get()));
}

QTEST_MAIN(TestGroupCommands)
#include "tst_groupcommands.moc"
