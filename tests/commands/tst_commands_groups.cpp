// The group, extra-information and competitor commands without a window:
// a new group's name is checked in its order of rules before it is stored
// and shown; selected keywords go into a chosen group in the order they were
// selected, or out of theirs; extra information and competitor addresses
// are asked for and stored; keywords the data file does not take into a group
// are told with the cause.

#include "tests/commands/CommandBench.h"

#include "app/commands/GroupCommands.h"
#include "tests/support/FileTrouble.h"

#include <QSignalSpy>

using namespace commandtests;

namespace {

// The group that prepare adds to widgets-shop.com. It is the only group any profile has at the
// start of a case.
const QString mainGroup = QStringLiteral("main");

} // namespace

class TestGroupCommands : public QObject
{
    Q_OBJECT

private slots:
    // Starts the bench, then prepare adds the group and builds the commands.
    void init();
    void cleanup();

    void newGroupName_data();
    void newGroupName();
    void newGroupOnlyInGroupViewOnAProfile_data();
    void newGroupOnlyInGroupViewOnAProfile();
    void removingNeedsAGroupItem();
    void removingAGroupKeepsItsKeywords();
    void selectedKeywordsGoIntoTheChosenGroupInSelectionOrder();
    void movingRefusals_data();
    void movingRefusals();
    void extraInformationIsAskedWithTheOldText_data();
    void extraInformationIsAskedWithTheOldText();
    void competitorAddressIsStored();
    // Both trouble rows: another program holding the file, and a full disk.
    void movingTheFileRefusesIsToldWithTheCause_data();
    void movingTheFileRefusesIsToldWithTheCause();

private:
    // The group "main" of widgets-shop.com, the group view and the commands.
    void prepare();
    // The profiles' group lists and each keyword's group.
    QStringList storedGroupState() const
    {
        // Read through the test's own connection and sorted by the joined text, so the before and
        // after lists compare regardless of row ids. IFNULL turns a missing group into an empty
        // tail, as in "widgets-shop.com|".
        return m_bench.column(QStringLiteral("SELECT pro_url || '|' || IFNULL(groupname, '') FROM projects ORDER BY 1")) +
               m_bench.column(QStringLiteral("SELECT pro_id || '|' || keyword_name || '|' || IFNULL(groupname, '') "
                                             "FROM keywords ORDER BY 1"));
    }
    QStringList storedGroupsOf(const QString& url) const
    {
        // The store keeps a profile's groups as one text joined by '#'. SkipEmptyParts makes an
        // empty text give an empty list, not a list with one empty name.
        return m_bench.store->groupListFromProfile(url).split(QLatin1Char('#'), Qt::SkipEmptyParts);
    }

    CommandBench m_bench;
    std::unique_ptr<GroupCommands> m_commands;
};

// prepare runs after START_BENCH, so it finds the session and selection that start has made.
void TestGroupCommands::init()
{
    START_BENCH(m_bench);
    prepare();
}

void TestGroupCommands::prepare()
{
    // Added through the session, so that the loaded profile and the data file both know the group
    // before any command runs.
    QVERIFY(m_bench.session->addGroup(shop, mainGroup));
    m_bench.selection->groupView = true;
    m_commands = std::make_unique<GroupCommands>(m_bench.session.get(), m_bench.selection.get(), m_bench.guard.get(),
                                                 m_bench.parent.get());
}

// The commands go before FINISH_BENCH, which destroys the session, selection, guard and parent
// that they were built over.
void TestGroupCommands::cleanup()
{
    m_commands.reset();
    FINISH_BENCH(m_bench);
}

void TestGroupCommands::newGroupName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal"); // empty: stored
    // Spaces around the typed name are dropped before storing, so "sale" is what the store and the
    // tree receive.
    QTest::newRow("new, trimmed") << "  sale " << "";
    QTest::newRow("existing") << mainGroup << "This group has already exist, please enter a new name!";
    // A name that is blank after trimming gets the same sentence as an existing name.
    QTest::newRow("empty") << "  " << "This group has already exist, please enter a new name!";
    QTest::newRow("a keyword's name") << red << "This name is the same as a keyword, please enter a different name!";
    // '#' is refused because the store joins a profile's group names with it, as storedGroupsOf
    // splits them.
    QTest::newRow("with #") << "a#b" << "A group name cannot contain \"#\", please enter a new name!";
}

void TestGroupCommands::newGroupName()
{
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    m_bench.selection->pointAtProfile(0);
    // The typed name answers the input prompt. A refused name also needs an Ok for the refusal box
    // that follows.
    ModalSeam::queueAnswer(typed);
    if (!refusal.isEmpty())
        ModalSeam::queueAnswer(QMessageBox::Ok);
    m_commands->addGroup();
    const QList<ModalSeam::Call> calls = ModalSeam::calls();
    QCOMPARE(calls.first().text, QStringLiteral("<p>Adding new keyword group for profile: <b>widgets-shop.com</b><br><br>"
                                                "Please enter the group name:</p>"));
    if (refusal.isEmpty()) {
        QCOMPARE(calls.size(), 1);
        // The new group comes after "main" in the stored list.
        QCOMPARE(storedGroupsOf(shop), QStringList({mainGroup, QStringLiteral("sale")}));
        // The tree is asked to show the new group under profile row 0, which the fake records as
        // "0|sale".
        QCOMPARE(m_bench.selection->shownGroups, QStringList{QStringLiteral("0|sale")});
        return;
    }
    QCOMPARE(calls.last().title, QStringLiteral("Add New Keyword Group"));
    QCOMPARE(calls.last().text, refusal);
    // A refused name leaves both the store and the tree untouched.
    QCOMPARE(storedGroupsOf(shop), QStringList{mainGroup});
    QVERIFY(m_bench.selection->shownGroups.isEmpty());
}

void TestGroupCommands::newGroupOnlyInGroupViewOnAProfile_data()
{
    QTest::addColumn<bool>("groupView");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // Both rows make a keyword current. The flat-view row still gets the view sentence, so the
    // view is checked before the current item's kind.
    QTest::newRow("flat view") << false << "Not in Group View"
                               << "You are not in Group View now, please switch to Group View first (go to "
                                  "View->Keywords in Group)!";
    QTest::newRow("keyword current") << true << "Selection Error"
                                     << "You are not selecting a profile. Please select a profile to add new keyword "
                                        "group!";
}

void TestGroupCommands::newGroupOnlyInGroupViewOnAProfile()
{
    QFETCH(bool, groupView);
    QFETCH(QString, title);
    QFETCH(QString, text);
    m_bench.selection->groupView = groupView;
    m_bench.selection->pointAtKeyword(0, red);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    m_commands->addGroup();
    QCOMPARE(CommandBench::titles(), QStringList{title});
    QCOMPARE(ModalSeam::lastCall().text, text);
    QCOMPARE(storedGroupsOf(shop), QStringList{mainGroup});
}

void TestGroupCommands::removingNeedsAGroupItem()
{
    // Blue really sits in "main", so the refusal can only come from the current item being a
    // keyword and not a group.
    QVERIFY(m_bench.session->moveKeywordsToGroup(shop, {blue}, mainGroup));
    m_bench.selection->pointAtKeyword(0, blue, mainGroup);
    const QStringList before = storedGroupState();
    ModalSeam::queueAnswer(QMessageBox::Ok);
    m_commands->removeGroup();
    QCOMPARE(CommandBench::titles(), QStringList{QStringLiteral("Not a Keyword Group")});
    QCOMPARE(ModalSeam::lastCall().text,
             QStringLiteral("This is not a keyword group. Please select the keyword group you want to delete."));
    QCOMPARE(storedGroupState(), before);
}

void TestGroupCommands::removingAGroupKeepsItsKeywords()
{
    QVERIFY(m_bench.session->moveKeywordsToGroup(shop, {red}, mainGroup));
    m_bench.selection->pointAtGroup(0, mainGroup, 1);
    // Yes confirms the deletion, and Ok closes the box that reports it. Both boxes share one
    // title.
    ModalSeam::queueAnswer(QMessageBox::Yes);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    m_commands->removeGroup();
    QCOMPARE(CommandBench::titles(), QStringList({"Delete Keyword Group", "Delete Keyword Group"}));
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("Group is deleted!"));
    QVERIFY(storedGroupsOf(shop).isEmpty());
    // The keywords are still stored in id order after their group is gone.
    QCOMPARE(m_bench.storedKeywordsOf(shop), QStringList({blue, red}));
}

void TestGroupCommands::selectedKeywordsGoIntoTheChosenGroupInSelectionOrder()
{
    m_bench.selection->pointAtKeyword(0, red);
    m_bench.selection->selected = {{Kind::Keyword, red, 0, false}, {Kind::Keyword, blue, 0, false}};
    QSignalSpy regrouped(m_bench.session.get(), &ProfileSession::keywordsRegrouped);
    // The name chosen from the offered list of groups.
    ModalSeam::queueAnswer(mainGroup);
    m_commands->moveSelectedKeywords(false);
    const ModalSeam::Call choice = ModalSeam::lastCall();
    QCOMPARE(choice.title, QStringLiteral("Add to Keyword Group"));
    // The prompt names the current keyword only, although two are selected.
    QCOMPARE(choice.text, QStringLiteral("Choose a group for keyword(s):<br>red widgets"));
    // Only the profile's own groups are offered, which at this point is just "main".
    QCOMPARE(choice.items, QStringList{mainGroup});
    QCOMPARE(m_bench.store->keywordsListInGroup(shop, mainGroup).size(), 2);
    QCOMPARE(regrouped.count(), 1);
    // The second argument of keywordsRegrouped carries the keyword names in selection order: red,
    // then blue.
    QCOMPARE(regrouped.at(0).at(1).toStringList(), QStringList({red, blue}));

    // And out again.
    m_bench.selection->selected = {{Kind::Keyword, blue, 0, true}};
    // No answer is queued, so taking keywords out asks no box. The strict seam would report one
    // when the bench finishes.
    m_commands->moveSelectedKeywords(true);
    QCOMPARE(m_bench.store->keywordsListInGroup(shop, mainGroup), QStringList{red});
}

void TestGroupCommands::movingRefusals_data()
{
    QTest::addColumn<QList<Item>>("selected"); // the first one is current
    QTest::addColumn<bool>("takingOut");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString notKeyword = QStringLiteral("Please make sure you are not selecting a profile or group item!");
    QTest::newRow("profile among them") << QList<Item>{{Kind::Keyword, blue, 0, false}, {Kind::Profile, shop, 0, false}}
                                        << false << "Not a Keyword" << notKeyword;
    // Taking out, with red really in "main" and a group item among the selected.
    QTest::newRow("group among them") << QList<Item>{{Kind::Keyword, red, 0, true}, {Kind::Group, mainGroup, 0, false}}
                                      << true << "Not a Keyword" << notKeyword;
    // The commands store under the current profile: another profile's
    // keyword would move a namesake of this one.
    QTest::newRow("two profiles") << QList<Item>{{Kind::Keyword, red, 0, false}, {Kind::Keyword, "widgets", 1, false}}
                                  << false << "Selection Error" << "Please select keywords of one profile only!";
    // Red is in "main" but blue is not, so taking both out is refused as a whole.
    QTest::newRow("one not in a group") << QList<Item>{{Kind::Keyword, red, 0, true}, {Kind::Keyword, blue, 0, false}}
                                        << true << "Not in a Group"
                                        << "Please make sure all the keywords are in a group!";
    // bluewidget.net has no group yet, so there is nothing to choose from.
    QTest::newRow("profile without groups")
        << QList<Item>{{Kind::Keyword, "widgets", 1, false}} << false << "No Group"
        << "There is not any group in profile bluewidget.net, please add a new group for profile first!";
}

void TestGroupCommands::movingRefusals()
{
    QFETCH(QList<Item>, selected);
    QFETCH(bool, takingOut);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // Red is put into "main", so the rows that mark red as in a group match the stored state.
    QVERIFY(m_bench.session->moveKeywordsToGroup(shop, {red}, mainGroup));
    const Item& current = selected.constFirst();
    // The first selected item becomes the current one, and its group is "main" when it is flagged
    // as in a group.
    m_bench.selection->pointAtKeyword(current.profileRow, current.name, current.inGroup ? mainGroup : QString());
    m_bench.selection->selected = selected;
    const QStringList before = storedGroupState();
    ModalSeam::queueAnswer(QMessageBox::Ok);
    m_commands->moveSelectedKeywords(takingOut);
    QCOMPARE(CommandBench::titles(), QStringList{title});
    QCOMPARE(ModalSeam::lastCall().text, text);
    // Every refusal leaves all group lists and every keyword's group as they were.
    QCOMPARE(storedGroupState(), before);
}

void TestGroupCommands::extraInformationIsAskedWithTheOldText_data()
{
    QTest::addColumn<bool>("forKeyword");
    QTest::addColumn<QString>("label");
    QTest::newRow("profile") << false
                             << "<p>Please enter the extra information for profile <b>widgets-shop.com</b>: <br></p>";
    QTest::newRow("keyword") << true
                             << "<p>Please enter the extra information for keyword <b>red widgets</b>: <br></p>";
}

void TestGroupCommands::extraInformationIsAskedWithTheOldText()
{
    QFETCH(bool, forKeyword);
    QFETCH(QString, label);
    if (forKeyword)
        m_bench.selection->pointAtKeyword(0, red);
    else
        m_bench.selection->pointAtProfile(0);
    // An empty keyword name addresses the profile's own information, which is read back below
    // through extraInfoOfProfile.
    const QString keyword = forKeyword ? red : QString();
    // A previous text exists in both rows. The label compared below is fixed and does not contain
    // it.
    QVERIFY(m_bench.session->setExtraInfo(shop, keyword, QStringLiteral("old & <b>")));
    ModalSeam::queueAnswer(QStringLiteral("new note"));
    m_commands->setExtraInformation();
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Set Extra Information"));
    QCOMPARE(ModalSeam::lastCall().text, label);
    const QString stored = forKeyword ? m_bench.store->extraInfoOfKeyword(shop, red)
                                      : m_bench.store->extraInfoOfProfile(shop);
    // The answer replaces the previous text rather than being added to it.
    QCOMPARE(stored, QStringLiteral("new note"));
}

void TestGroupCommands::competitorAddressIsStored()
{
    m_bench.selection->pointAtProfile(1);
    // Padded on both sides; it is stored trimmed, as the last comparison shows.
    ModalSeam::queueAnswer(QStringLiteral("  rival.example "));
    // Ok closes the "Finished" box that follows the store.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    m_commands->addCompetitor();
    QCOMPARE(CommandBench::titles(), QStringList({"Add Competitor URL", "Finished"}));
    QCOMPARE(m_bench.store->competitorListOfProfile(net), QStringList{QStringLiteral("rival.example")});
}

void TestGroupCommands::movingTheFileRefusesIsToldWithTheCause_data()
{
    addTroubleRows();
}

// Another program holds the data file, or its disk is full: the box says so,
// and no keyword changes its group.
void TestGroupCommands::movingTheFileRefusesIsToldWithTheCause()
{
    QFETCH(bool, diskFull);
    if (diskFull) {
        // Dropped before the restart, which destroys the session, selection and guard that the
        // commands hold.
        m_commands.reset();
        RESTART_BENCH_ON_SMALL_DISK(m_bench);
        // The restarted data file has no group yet, so "main", the group view and the commands are
        // set up again.
        prepare();
        // prepare's QVERIFY returns only from prepare, so a failure there is caught here before
        // the case goes on.
        if (QTest::currentTestFailed())
            return;
    }
    m_bench.selection->pointAtKeyword(0, red);
    m_bench.selection->selected = {{Kind::Keyword, red, 0, false}, {Kind::Keyword, blue, 0, false}};
    const QStringList before = storedGroupState();
    // The first row passes no disk, since disk stays empty unless the bench started on a small
    // one.
    FileTrouble trouble(m_bench.dataFile, m_bench.disk.get());
    QVERIFY(trouble.isOn());
    // The group is chosen as usual. The store's refusal then brings the warning that the Ok
    // closes.
    ModalSeam::queueAnswer(mainGroup);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    m_commands->moveSelectedKeywords(false);
    // Taken while the trouble is still on, so it is the box that the refusal brought.
    const ModalSeam::Call told = ModalSeam::lastCall();
    // Ended before storedGroupState reads the data file through the test's own connection.
    trouble.end();
    QCOMPARE(told.kind, ModalSeam::Kind::Warning);
    QCOMPARE(told.title, QStringLiteral("Keyword Group"));
    QCOMPARE(told.text, QStringLiteral("The keywords could not be moved. ") + m_bench.troubleText(diskFull));
    QCOMPARE(storedGroupState(), before);
    // The loaded keywords kept no group either, so the session did not change ahead of the store.
    for (const Keyword* keyword : m_bench.session->profileAt(0)->keywords())
        QCOMPARE(keyword->group(), QString());
}

// QTEST_MAIN runs each slot with init and cleanup around it, and once for every data row.
QTEST_MAIN(TestGroupCommands)
#include "tst_commands_groups.moc"
