// The rank-check commands without a window: each scope collects the loaded
// items it stands for and asks for one run; a selection that does not fit
// is told in a box and starts nothing; a check or import under way is told
// in the status line.

#include "tests/commands/CommandBench.h"

#include "app/commands/CheckCommands.h"
#include "core/ProgramClock.h"

#include <QObject>
#include <QPointer>
#include <QSignalSpy>

#include <functional>

using namespace commandtests;

// Registers the setup callbacks with QMetaType, so that a data column can hold them and QFETCH can
// read them back. Setup below names this same type.
Q_DECLARE_METATYPE(std::function<void(CommandBench&)>)

namespace {

using Setup = std::function<void(CommandBench&)>;
using Run = std::function<void(CheckCommands&)>;


// The shared setup of the rows that only need a profile to be current. Row 0 is the profile that
// the expected items below name as widgets-shop.com.
void pointAtShop(CommandBench& bench)
{
    bench.selection->pointAtProfile(0);
}

} // namespace

// Same registration for the command callbacks. A member pointer such as
// &CheckCommands::updateKeyword is wrapped into a Run, so every row calls the same way.
Q_DECLARE_METATYPE(Run)

class TestCheckCommands : public QObject
{
    Q_OBJECT

private slots:
    // Each case starts on a fresh bench and fresh commands, so stored or selected state never
    // leaks from one row into the next.
    void init();
    // The commands are dropped first, because they were built over the bench's session, selection,
    // guard and parent, which finish destroys. ProgramClock::reset undoes the shifted day of
    // remainingKeywordsAreThoseNotCheckedToday.
    void cleanup();

    void scopesCheckTheirItems_data();
    void scopesCheckTheirItems();
    void selectionsThatDoNotFitStartNothing_data();
    void selectionsThatDoNotFitStartNothing();
    void runningCheckOrImportIsToldInTheStatusLine();
    void remainingKeywordsAreThoseNotCheckedToday();

private:
    // Rebuilt by START_BENCH before every case and emptied by FINISH_BENCH after it.
    CommandBench m_bench;
    // Built in init only once the bench has started, since it needs the session, selection, guard
    // and parent that start creates.
    std::unique_ptr<CheckCommands> m_commands;
};

void TestCheckCommands::init()
{
    START_BENCH(m_bench);
    m_commands = std::make_unique<CheckCommands>(m_bench.session.get(), m_bench.selection.get(), m_bench.guard.get(),
                                                 m_bench.parent.get());
}

void TestCheckCommands::cleanup()
{
    m_commands.reset();
    ProgramClock::reset();
    FINISH_BENCH(m_bench);
}

void TestCheckCommands::scopesCheckTheirItems_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Run>("run");
    QTest::addColumn<QStringList>("items");
    // The second argument of checkRequested: a profile row for single-profile scopes, otherwise
    // one of the class's target constants.
    QTest::addColumn<int>("target");

    // The four items of the shop in keyword order, and within each keyword Google before Bing.
    // Several rows expect this whole list.
    const QStringList shopItems = {shop + "|blue widgets|Google", shop + "|blue widgets|Bing",
                                   shop + "|red widgets|Google", shop + "|red widgets|Bing"};
    // Only the current keyword's two engines are checked, and the target is its profile row, 0.
    QTest::newRow("keyword") << Setup([](CommandBench& b) { b.selection->pointAtKeyword(0, red); })
                             << Run(&CheckCommands::updateKeyword)
                             << QStringList{shop + "|red widgets|Google", shop + "|red widgets|Bing"} << 0;
    // In group view the keyword sits in a group of profile row 1. It still yields only its own
    // engine item, and the target is row 1.
    QTest::newRow("keyword in a group") << Setup([](CommandBench& b) {
        b.selection->groupView = true;
        b.selection->pointAtKeyword(1, QStringLiteral("widgets"), QStringLiteral("main"));
    }) << Run(&CheckCommands::updateKeyword) << QStringList{net + "|widgets|Google"} << 1;
    // Red is selected before blue, yet the items list blue first. The fake ignores the Order it is
    // asked for, so the keyword order here comes from the command itself.
    QTest::newRow("selected keywords, tree order") << Setup([](CommandBench& b) {
        b.selection->pointAtKeyword(0, red);
        b.selection->selected = {{Kind::Keyword, red, 0, false}, {Kind::Keyword, blue, 0, false}};
    }) << Run(&CheckCommands::updateSelectedKeywords) << shopItems << 0;
    QTest::newRow("profile") << Setup(pointAtShop) << Run([](CheckCommands& c) { c.updateProfile(); }) << shopItems
                             << 0;
    // All profiles yields every item of both profiles and the AllProfilesTarget constant in place
    // of a row.
    QTest::newRow("all profiles") << Setup(pointAtShop) << Run([](CheckCommands& c) { c.updateAllProfiles(); })
                                  << (shopItems + QStringList{net + "|widgets|Google"})
                                  << int(CheckCommands::AllProfilesTarget);
    // Only the shop watches Bing, so bluewidget.net adds nothing even though the scope is all
    // profiles.
    QTest::newRow("one engine, all profiles")
        << Setup(pointAtShop)
        << Run([](CheckCommands& c) { c.updateForEngine(QStringLiteral("Bing"), CheckCommands::AllProfiles); })
        << QStringList{shop + "|blue widgets|Bing", shop + "|red widgets|Bing"}
        << int(CheckCommands::AllProfilesTarget);
    // The current profile is row 1, so only its Google item goes, with target 1.
    QTest::newRow("one engine, current profile")
        << Setup([](CommandBench& b) { b.selection->pointAtProfile(1); })
        << Run([](CheckCommands& c) { c.updateForEngine(QStringLiteral("Google"), CheckCommands::CurrentProfile); })
        << QStringList{net + "|widgets|Google"} << 1;
    // Only bluewidget.net is put in the new category, so the category scope leaves out the shop's
    // four items.
    QTest::newRow("category") << Setup([](CommandBench& b) {
        QVERIFY(b.store->addCategory(QStringLiteral("Blogs")));
        QVERIFY(b.store->setCategoryForProfile(net, QStringLiteral("Blogs")));
        b.selection->category = QStringLiteral("Blogs");
    }) << Run([](CheckCommands& c) { c.updateProfilesInCategory(); }) << QStringList{net + "|widgets|Google"}
                              << int(CheckCommands::CategoryTarget);
    // The fake's default category "All Profiles" is taken as all profiles: every item, with the
    // AllProfilesTarget constant.
    QTest::newRow("category \"All Profiles\"")
        << Setup(pointAtShop) << Run([](CheckCommands& c) { c.updateProfilesInCategory(); })
        << (shopItems + QStringList{net + "|widgets|Google"}) << int(CheckCommands::AllProfilesTarget);
}

void TestCheckCommands::scopesCheckTheirItems()
{
    QFETCH(Setup, setup);
    QFETCH(Run, run);
    QFETCH(QStringList, items);
    QFETCH(int, target);
    setup(m_bench);
    // The spy is made after setup, so it counts only what the command under test emits.
    QSignalSpy checks(m_commands.get(), &CheckCommands::checkRequested);
    run(*m_commands);
    QCOMPARE(checks.count(), 1);
    // The first argument carries a QList<EngineItem*>. describe turns it into
    // "profile|keyword|engine" strings so that the lists compare as text.
    QCOMPARE(describe(checks.at(0).at(0).value<QList<EngineItem*>>()), items);
    QCOMPARE(checks.at(0).at(1).toInt(), target);
    // A scope that fits asks nothing. The strict seam records any box shown, so an empty call list
    // proves that none came.
    QVERIFY(ModalSeam::calls().isEmpty());
}

void TestCheckCommands::selectionsThatDoNotFitStartNothing_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Run>("run");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    // Each row queues one Ok for its single refusal box, and each expects no check to be
    // requested.
    QTest::newRow("profile for one keyword")
        << Setup(pointAtShop) << Run(&CheckCommands::updateKeyword) << "Not a Keyword"
        << "You are not selecting a keyword. Please select the keyword you want to update.";
    QTest::newRow("two keywords for one keyword") << Setup([](CommandBench& b) {
        b.selection->pointAtKeyword(0, blue);
        b.selection->selected = {{Kind::Keyword, blue, 0, false}, {Kind::Keyword, red, 0, false}};
    }) << Run(&CheckCommands::updateKeyword) << "More Than One Keyword"
                                                  << "Please make sure you are selecting a single keyword when using "
                                                     "'Update Single Keyword' menu!";
    // Group view with the current keyword inside "main", and the group item itself appended to the
    // selection.
    QTest::newRow("group among selected keywords") << Setup([](CommandBench& b) {
        b.selection->groupView = true;
        b.selection->pointAtKeyword(0, blue, QStringLiteral("main"));
        b.selection->selected.append({Kind::Group, QStringLiteral("main"), 0, false});
    }) << Run(&CheckCommands::updateSelectedKeywords) << "Not Keywords"
                                                   << "Please make sure you do not select the profile or group item!";
    QTest::newRow("profile among selected keywords") << Setup([](CommandBench& b) {
        b.selection->pointAtKeyword(0, blue);
        b.selection->selected.append({Kind::Profile, shop, 0, false});
    }) << Run(&CheckCommands::updateSelectedKeywords) << "Not Keywords"
                                                     << "Please do not select profile item when updating multiple "
                                                        "keywords!";
    QTest::newRow("keyword for a profile") << Setup([](CommandBench& b) { b.selection->pointAtKeyword(0, blue); })
                                           << Run([](CheckCommands& c) { c.updateProfile(); }) << "Not a Profile"
                                           << "You are not selecting a profile. Please select the profile you want "
                                              "to update.";
    QTest::newRow("profile for a group") << Setup(pointAtShop) << Run(&CheckCommands::updateGroup) << "Not a Group"
                                         << "This is not a group, please choose a group to update.";
    // A group item whose child count is 0 is refused before any item is collected.
    QTest::newRow("empty group") << Setup([](CommandBench& b) {
        b.selection->groupView = true;
        b.selection->pointAtGroup(0, QStringLiteral("empty"), 0);
    }) << Run(&CheckCommands::updateGroup) << "Empty Keywords"
                                 << "There are not any keywords in this group!";
    // No profile was made with AOL, so the engine scope finds nothing and asks for the engine to
    // be set first.
    QTest::newRow("engine no profile watches")
        << Setup(pointAtShop)
        << Run([](CheckCommands& c) { c.updateForEngine(QStringLiteral("AOL"), CheckCommands::AllProfiles); })
        << "Set Engine for Profile First"
        << "<p><b>AOL</b> is not selected in profiles, please set the <b>AOL</b> Search Engine for profiles first!</p>";
    // Proxy mode is switched on in the program-wide options. The row leaves the text empty, so
    // only the box's title is compared.
    QTest::newRow("proxy mode without areas") << Setup([](CommandBench& b) {
        b.selection->pointAtProfile(0);
        ProgramOptions::instance()->setIsProxyMode(true);
    }) << Run([](CheckCommands& c) { c.updateProfile(); }) << "Proxy Area Assigned Warning"
                                              << "";
}

void TestCheckCommands::selectionsThatDoNotFitStartNothing()
{
    QFETCH(Setup, setup);
    QFETCH(Run, run);
    QFETCH(QString, title);
    QFETCH(QString, text);
    setup(m_bench);
    QSignalSpy checks(m_commands.get(), &CheckCommands::checkRequested);
    // The one answer for the expected refusal box. An unused answer, or a box without one, is
    // reported by FINISH_BENCH.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    run(*m_commands);
    // The options are one shared instance, so proxy mode is switched back before the comparisons,
    // which can return early.
    ProgramOptions::instance()->setIsProxyMode(false);
    QCOMPARE(checks.count(), 0);
    QCOMPARE(CommandBench::titles(), QStringList{title});
    // An empty text in the data means that only the title was pinned down.
    if (!text.isEmpty())
        QCOMPARE(ModalSeam::lastCall().text, text);
}

void TestCheckCommands::runningCheckOrImportIsToldInTheStatusLine()
{
    m_bench.selection->pointAtProfile(0);
    QSignalSpy checks(m_commands.get(), &CheckCommands::checkRequested);
    // The guard reads this flag through the lambda that the bench gave it. Both calls below are
    // therefore refused in the status line.
    m_bench.checkRunning = true;
    m_commands->updateProfile();
    m_commands->updateAllProfiles();
    m_bench.checkRunning = false;
    // While the guard holds an import job, the next command is refused with the import sentence
    // instead of the checking one.
    QObject job;
    m_bench.guard->setImportJob(&job);
    m_commands->updateForEngine(QStringLiteral("Google"), CheckCommands::AllProfiles);
    // Three refusals in all: no run is requested, no box is shown, and there are three status
    // notes in call order.
    QCOMPARE(checks.count(), 0);
    QVERIFY(ModalSeam::calls().isEmpty());
    const QString checking = QStringLiteral("Quorvane is updating rankings now: wait until it ends or cancel it first.");
    QCOMPARE(m_bench.statusNotes,
             QStringList({checking, checking,
                          QStringLiteral("Quorvane is importing profiles now: wait until it ends or cancel it first.")}));
}

void TestCheckCommands::remainingKeywordsAreThoseNotCheckedToday()
{
    // Every item was stored "checked now" when the profiles were made; the
    // next day the two of "blue widgets" are checked again, one failed.
    ProgramClock::startAt(QDateTime::currentDateTime().addDays(1));
    // A stamp at 08:00 on the clock's shifted day, so it counts as checked today.
    const QString today = ProgramClock::today().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00:00");
    // The engines of "blue widgets": index 0 is Google and 1 is Bing, as in the items that the
    // scope rows expect.
    const QList<EngineItem*> items = m_bench.session->keyword(shop, blue)->engines();
    items.at(0)->nupTime = today;
    items.at(1)->nupTime = today;
    // A rank of -1 marks the Bing check as failed, so that item stays among the remaining ones
    // despite today's stamp.
    items.at(1)->nupRank = -1;
    m_bench.selection->pointAtProfile(0);
    QSignalSpy checks(m_commands.get(), &CheckCommands::checkRequested);
    m_commands->updateRemainingKeywords();
    QCOMPARE(checks.count(), 1);
    // Blue's Bing remains through its failed rank, and both items of red remain through their
    // stamps of the day before.
    QCOMPARE(describe(checks.at(0).at(0).value<QList<EngineItem*>>()),
             QStringList({shop + "|blue widgets|Bing", shop + "|red widgets|Google", shop + "|red widgets|Bing"}));

    // Nothing left: told, nothing started.
    for (EngineItem* item : m_bench.session->profileAt(0)->keywords().constLast()->engines())
        item->nupTime = today;
    // Now red is stamped today too, and blue's Bing gets a real rank, so every item of the profile
    // counts as done.
    items.at(1)->nupRank = 4;
    ModalSeam::queueAnswer(QMessageBox::Ok);
    m_commands->updateRemainingKeywords();
    // Still the one request of the first call: the second call only showed its box.
    QCOMPARE(checks.count(), 1);
    QCOMPARE(CommandBench::titles(), QStringList{QStringLiteral("No Remaining Keywords")});
}

// QTEST_MAIN builds the application object that the bench's parent QWidget needs, and runs every
// slot above.
QTEST_MAIN(TestCheckCommands)
#include "tst_commands_checks.moc"
