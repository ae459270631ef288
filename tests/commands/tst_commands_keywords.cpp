// The keyword commands without a window: removing the selected keywords asks
// with their names and removes them from the data file and the session; a
// selection that reaches beyond one profile's keywords, or takes them all,
// is refused and removes nothing; a running check refuses with its box; a
// refusal of the data file names its cause.

#include "tests/commands/CommandBench.h"

#include "app/commands/KeywordCommands.h"
#include "tests/mainwindow_groups/GroupsFixture.h"
#include "tests/support/AddKeywordsWizardAnswers.h"
#include "tests/support/FileTrouble.h"

#include <QAbstractButton>

#include <QSignalSpy>

using namespace commandtests;

// Each slot runs against a bench that QtTest's init builds before it and cleanup tears down after
// it. A row's changes to the data file or session therefore never reach the next row.
class TestKeywordCommands : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before every test function and before every data row of it, so each row
    // starts from the same two profiles.
    void init();
    void cleanup();

    void wizardAddsKeywords_data();
    void wizardAddsKeywords();
    void selectedKeywordsAreRemovedAfterTheQuestion_data();
    void selectedKeywordsAreRemovedAfterTheQuestion();
    void selectionsThatCannotGoRemoveNothing_data();
    void selectionsThatCannotGoRemoveNothing();
    void confirmationListsFewerThanThirty_data();
    void confirmationListsFewerThanThirty();
    void runningCheckRefusesWithItsBox();
    void keywordsTheFileRefusesAreToldWithTheCause_data();
    void keywordsTheFileRefusesAreToldWithTheCause();

private:
    // Builds the commands over the bench's current session, selection, guard and parent. It runs
    // again after the bench is restarted on a small disk, so that the commands are given the
    // restarted objects.
    void makeCommands();

    CommandBench m_bench;
    // Kept in a unique_ptr so it can be destroyed before the bench it was built over is finished
    // or restarted.
    std::unique_ptr<KeywordCommands> m_commands;
};

void TestKeywordCommands::init()
{
    START_BENCH(m_bench);
    makeCommands();
}

void TestKeywordCommands::makeCommands()
{
    m_commands = std::make_unique<KeywordCommands>(m_bench.session.get(), m_bench.selection.get(),
                                                   m_bench.guard.get(), m_bench.parent.get());
}

void TestKeywordCommands::cleanup()
{
    // The commands go first, so they never outlive the bench objects whose pointers they were
    // given.
    m_commands.reset();
    FINISH_BENCH(m_bench);
}

void TestKeywordCommands::wizardAddsKeywords_data()
{
    QTest::addColumn<bool>("updateNow");
    QTest::addColumn<bool>("proxyMode");
    QTest::addColumn<QStringList>("checked"); // "keyword|engine" of the check asked for
    // With updateNow false no check is requested at all, so the expected list is empty.
    QTest::newRow("added") << false << false << QStringList();
    // Two new keywords times the profile's two engines give four items, listed keyword by keyword.
    // red widgets is absent because the wizard drops it as already present.
    QTest::newRow("added and checked") << true << false
                                       << QStringList({"new one|Google", "new one|Bing", "don't stop|Google",
                                                       "don't stop|Bing"});
    // The keywords stay; only the check is refused.
    QTest::newRow("check refused in proxy mode") << true << true << QStringList();
}

void TestKeywordCommands::wizardAddsKeywords()
{
    QFETCH(bool, updateNow);
    QFETCH(bool, proxyMode);
    QFETCH(QStringList, checked);
    // Proxy mode is a setting on the shared options object. It is switched off again after the
    // wizard, so the next row starts in normal mode.
    ProgramOptions::instance()->setIsProxyMode(proxyMode);
    // Row 0 is widgets-shop.com, and the wizard's title names the profile of the selected keyword.
    m_bench.selection->pointAtKeyword(0, red);
    // The views follow the session's announcement of the profile's keywords.
    QSignalSpy stale(m_bench.session.get(), &ProfileSession::profileReloaded);
    QSignalSpy progress(m_commands.get(), &KeywordCommands::progressText);
    QSignalSpy checks(m_commands.get(), &KeywordCommands::checkRequested);
    // In proxy mode the warning box that refuses the check consumes this OK. The other rows show
    // no box and queue nothing.
    if (proxyMode)
        ModalSeam::queueAnswer(QMessageBox::Ok);
    // red is the profile's already: the wizard leaves it out.
    QVERIFY(groups::runModal(
        "WizardAddKeywords", [&] { m_commands->addKeywords(); },
        [&](QDialog* dialog) {
            // runModal was told the class name, so the dialog it hands in is taken as that wizard.
            auto* wizard = static_cast<WizardAddKeywords*>(dialog);
            QCOMPARE(wizard->windowTitle(), QStringLiteral("Add New Keywords For Profile: widgets-shop.com"));
            // Three lines are typed on the manual page. The third, red widgets, is already in the
            // profile.
            answerAddKeywordsWizard(wizard, "radioButtonManually", WizardAddKeywords::ManualInputPageId,
                                    QStringLiteral("new one\ndon't stop\nred widgets"), false, updateNow);
            wizard->button(QWizard::FinishButton)->click();
        }));
    ProgramOptions::instance()->setIsProxyMode(false);

    // The two stored keywords come first, then the new ones in the order typed, without the
    // duplicate: 2 + 2 = 4.
    const QStringList added = {blue, red, QStringLiteral("new one"), QStringLiteral("don't stop")};
    QCOMPARE(m_bench.storedKeywordsOf(shop), added);
    // The session's list must match the file's, so the views show what is stored.
    QCOMPARE(m_bench.session->profileAt(0)->keywordList(), added);
    // A single reload announcement for the whole batch, not one per added keyword.
    QCOMPARE(stale.count(), 1);
    // Exactly two texts, one when adding starts and one when it ends, in that order.
    QCOMPARE(progress.count(), 2);
    QCOMPARE(progress.at(0).at(0).toString(), QStringLiteral("Adding keywords now, please wait..."));
    QCOMPARE(progress.at(1).at(0).toString(), QStringLiteral("Adding keywords finished."));
    // The parent is enabled again once the wizard's work is done.
    QVERIFY(m_bench.parent->isEnabled());
    // The wizard is not a message box, so outside proxy mode no box title is recorded.
    QCOMPARE(CommandBench::titles(),
             proxyMode ? QStringList{QStringLiteral("Proxy Area Assigned Warning")} : QStringList());
    QCOMPARE(checks.count(), checked.isEmpty() ? 0 : 1);
    if (checked.isEmpty())
        return;
    QStringList items;
    // The signal's first argument arrives as a QVariant and is converted back into the item list
    // before each item is printed as keyword|engine.
    for (const EngineItem* item : checks.at(0).at(0).value<QList<EngineItem*>>())
        items.append(item->keywordId + u'|' + item->engineName);
    QCOMPARE(items, checked);
    QCOMPARE(checks.at(0).at(1).toInt(), 0);
}

void TestKeywordCommands::selectedKeywordsAreRemovedAfterTheQuestion_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QStringList>("kept");
    // Confirming removes red widgets and leaves blue widgets. Cancelling leaves both.
    QTest::newRow("confirmed") << QMessageBox::Yes << QStringList{blue};
    QTest::newRow("cancelled") << QMessageBox::Cancel << QStringList{blue, red};
}

void TestKeywordCommands::selectedKeywordsAreRemovedAfterTheQuestion()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QStringList, kept);
    m_bench.selection->pointAtKeyword(0, red);
    // The views follow the session's announcement of the profile's keywords.
    QSignalSpy stale(m_bench.session.get(), &ProfileSession::profileReloaded);
    QSignalSpy notes(m_commands.get(), &KeywordCommands::statusMessage);
    // The question box returns this queued answer.
    ModalSeam::queueAnswer(answer);
    m_commands->removeSelectedKeywords();

    // The last box recorded keeps its title, text and default button, so the question can be
    // checked after the command returns.
    const ModalSeam::Call question = ModalSeam::lastCall();
    QCOMPARE(question.title, QStringLiteral("Remove Keywords"));
    // The selected names follow the question, one per line.
    QCOMPARE(question.text, QStringLiteral("Are you sure you want to remove these keywords:\nred widgets"));
    // Cancel is the default, so pressing Enter on the question removes nothing.
    QCOMPARE(question.defaultButton, QMessageBox::Cancel);
    QCOMPARE(m_bench.storedKeywordsOf(shop), kept);
    QCOMPARE(m_bench.session->profileAt(0)->keywordList(), kept);
    const bool removed = answer == QMessageBox::Yes;
    // After a cancel there is neither a reload announcement nor a status note.
    QCOMPARE(stale.count(), removed ? 1 : 0);
    QCOMPARE(notes.count(), removed ? 1 : 0);
    if (removed)
        QCOMPARE(notes.at(0).at(0).toString(), QStringLiteral("Keyword(s) removed!"));
}

void TestKeywordCommands::selectionsThatCannotGoRemoveNothing_data()
{
    QTest::addColumn<QList<Item>>("selected");
    QTest::addColumn<bool>("profileCurrent");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    // No selected items; the profile itself is the current item.
    QTest::newRow("profile current") << QList<Item>{} << true << "Not a Keyword"
                                     << "You are not selecting keywords. Please select the keywords you want to "
                                        "remove.";
    // A keyword and a group together are refused, even though the keyword alone could be removed.
    QTest::newRow("group selected too") << QList<Item>{{Kind::Keyword, red, 0, true}, {Kind::Group, "main", 0, false}}
                                        << false << "Selection Error"
                                        << "Please make sure the profile or group item is not selected!";
    // The other profile's keyword of the same name must not go with it.
    QTest::newRow("keyword of another profile")
        << QList<Item>{{Kind::Keyword, red, 0, false}, {Kind::Keyword, "widgets", 1, false}} << false
        << "Selection Error" << "Please select keywords of one profile only!";
    // Both keywords of profile 0 are selected. Removing them would leave the profile empty, so the
    // command refuses instead.
    QTest::newRow("every keyword") << QList<Item>{{Kind::Keyword, blue, 0, false}, {Kind::Keyword, red, 0, false}}
                                   << false << "Remove Keyword(s)"
                                   << "Sorry, if you want to delete all of keywords in profile, please just remove "
                                      "the profile directly.";
}

void TestKeywordCommands::selectionsThatCannotGoRemoveNothing()
{
    QFETCH(QList<Item>, selected);
    QFETCH(bool, profileCurrent);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // Only the profile row points at a profile. Every other row makes red widgets current and then
    // replaces the whole selection with the row's items.
    if (profileCurrent) {
        m_bench.selection->pointAtProfile(0);
    } else {
        m_bench.selection->pointAtKeyword(0, red);
        m_bench.selection->selected = selected;
    }
    // The refusal box consumes this OK. No question may follow it.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    m_commands->removeSelectedKeywords();
    // Exactly one box, the refusal, which proves no question was asked before or after it.
    QCOMPARE(CommandBench::titles(), QStringList{title});
    QCOMPARE(ModalSeam::lastCall().text, text);
    QCOMPARE(m_bench.storedKeywordsOf(shop), QStringList({blue, red}));
    // The other profile's widgets keyword stays as well, so nothing was removed by name across
    // profiles.
    QCOMPARE(m_bench.storedKeywordsOf(net), QStringList{QStringLiteral("widgets")});
}

void TestKeywordCommands::confirmationListsFewerThanThirty_data()
{
    QTest::addColumn<int>("selected");
    // The two rows sit on either side of the limit: 29 names are listed and 30 are not.
    QTest::newRow("29 listed") << 29;
    QTest::newRow("30 not listed") << 30;
}

void TestKeywordCommands::confirmationListsFewerThanThirty()
{
    QFETCH(int, selected);
    QStringList numbered;
    for (int number = 0; number < 32; ++number)
        numbered.append(QStringLiteral("k%1").arg(number, 2, 10, QLatin1Char('0')));
    // net already has one keyword, so it now holds 1 + 32 = 33, the source of every 33 - selected
    // below.
    QVERIFY(m_bench.session->addKeywords(net, numbered, {google}));
    const QStringList names = numbered.mid(0, selected);
    // The current item is the first selected keyword of profile row 1, and the selection is then
    // rebuilt from the names alone.
    m_bench.selection->pointAtKeyword(1, names.constFirst());
    m_bench.selection->selected.clear();
    for (const QString& name : names)
        m_bench.selection->selected.append({Kind::Keyword, name, 1, false});

    ModalSeam::queueAnswer(QMessageBox::Yes);
    m_commands->removeSelectedKeywords();
    // At 30 or more the question stops after the colon and newline, with no names.
    const QString list = selected < 30 ? names.join(QLatin1Char('\n')) : QString();
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("Are you sure you want to remove these keywords:\n") + list);
    // 33 - 29 = 4 keywords stay in one row, and 33 - 30 = 3 in the other.
    QCOMPARE(m_bench.storedKeywordsOf(net).size(), 33 - selected);
    // Each of net's keywords has one engine row, so the count of engine rows must fall with the
    // keyword count.
    QCOMPARE(m_bench.column(QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url=?"), {net}).value(0).toInt(),
             33 - selected);
    // The keywords left carry their new places.
    const QList<Keyword*> kept = m_bench.session->profileAt(1)->keywords();
    QCOMPARE(kept.size(), 33 - selected);
    // Each remaining keyword's first item carries its place, 0 to size - 1. The removed keywords
    // leave no gaps in the numbering.
    for (int place = 0; place < kept.size(); ++place)
        QCOMPARE(kept.at(place)->engines().constFirst()->keywordIndex, place);
}

void TestKeywordCommands::runningCheckRefusesWithItsBox()
{
    m_bench.selection->pointAtKeyword(0, red);
    // With the bench reporting a running check, the command refuses before it asks or removes
    // anything.
    m_bench.checkRunning = true;
    ModalSeam::queueAnswer(QMessageBox::Ok);
    m_commands->removeSelectedKeywords();
    QCOMPARE(CommandBench::titles(), QStringList{QStringLiteral("Update Running")});
    // This refusal box text differs from the status note the file commands give during a check.
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("Quorvane is updating rankings now. Please wait until the "
                                                        "update finishes or cancel it first."));
    QCOMPARE(m_bench.storedKeywordsOf(shop), QStringList({blue, red}));
}

void TestKeywordCommands::keywordsTheFileRefusesAreToldWithTheCause_data()
{
    // addTroubleRows supplies the diskFull column fetched below.
    addTroubleRows();
}

// Another program holds the data file, or its disk is full: the box says so,
// and neither the file nor the session has any of the new keywords.
void TestKeywordCommands::keywordsTheFileRefusesAreToldWithTheCause()
{
    QFETCH(bool, diskFull);
    if (diskFull) {
        // The commands are released before the restart replaces the session, selection, guard and
        // parent, and are then rebuilt over the new ones.
        m_commands.reset();
        RESTART_BENCH_ON_SMALL_DISK(m_bench);
        makeCommands();
    }
    m_bench.selection->pointAtKeyword(0, red);
    FileTrouble trouble(m_bench.dataFile, m_bench.disk.get());
    // Without the trouble actually in effect, the rest of the test would prove nothing.
    QVERIFY(trouble.isOn());
    // The warning about the refusal consumes this OK.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    QVERIFY(groups::runModal(
        "WizardAddKeywords", [&] { m_commands->addKeywords(); },
        [&](QDialog* dialog) {
            auto* wizard = static_cast<WizardAddKeywords*>(dialog);
            answerAddKeywordsWizard(wizard, "radioButtonManually", WizardAddKeywords::ManualInputPageId,
                                    QStringLiteral("new one\ndon't stop"), false, false);
            wizard->button(QWizard::FinishButton)->click();
        }));
    // Taken while the trouble is still on, so the box checked is the one shown for the refusal.
    const ModalSeam::Call told = ModalSeam::lastCall();
    trouble.end();
    QCOMPARE(told.kind, ModalSeam::Kind::Warning);
    QCOMPARE(told.title, QStringLiteral("Add New Keywords"));
    // The fixed sentence, followed by the bench's text for the cause, either the held file or the
    // full disk.
    QCOMPARE(told.text, QStringLiteral("The keywords could not be added. ") + m_bench.troubleText(diskFull));
    QCOMPARE(m_bench.storedKeywordsOf(shop), QStringList({blue, red}));
    QCOMPARE(m_bench.session->profileAt(0)->keywordList(), QStringList({blue, red}));
    // The parent is enabled again even when adding failed.
    QVERIFY(m_bench.parent->isEnabled());
}

QTEST_MAIN(TestKeywordCommands)
#include "tst_commands_keywords.moc"
