// The commands on whole profiles without a window: removing one or every
// profile, a new address, copies, keywords for several profiles, the
// customised order and a profile built elsewhere; each asks what the user
// sees in the window, writes through the session and leaves it as a new load
// of the data file would, without reading what it has loaded again. A change
// the data file refuses is told with its cause, and what the user gave stays
// in the open dialog until it is stored.

#include "tests/commands/CommandBench.h"
#include "tests/commands/EventLoopGaps.h"

#include "app/commands/ProfileCommands.h"
#include "tests/mainwindow_groups/GroupsFixture.h"
#include "tests/profiledialogs/ChooserDriver.h"
#include "tests/support/FileTrouble.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTranslator>

using namespace commandtests;

// Each slot starts from a fresh bench holding widgets-shop.com at row 0 and bluewidget.net, with
// the sort setting at 0 unless a test changes it.
class TestProfileCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void removingAProfileAsksFirst_data();
    void removingAProfileAsksFirst();
    void onlyAProfileItemIsRemoved_data();
    void onlyAProfileItemIsRemoved();
    void boxesSpeakTheWindowsLanguage();
    void removingEveryProfileLetsTheViewsGoFirst();
    void renaming_data();
    void renaming();
    void builtProfileIsStoredUnlessACheckRuns();
    void loadedProfilesFollowTheCommandInPlace_data();
    void loadedProfilesFollowTheCommandInPlace();
    void refusedChangeIsToldAndStaysInItsDialog_data();
    void refusedChangeIsToldAndStaysInItsDialog();

private:
    // Unlike the other command sets, the profile commands also take the shared options object,
    // which the sort tests change.
    void makeCommands();
    // Runs the command of the row as a user does, in its dialog or boxes.
    void run(const QString& command);
    QStringList storedProfiles() const
    {
        // Sorted by address, so the comparisons do not depend on the order rows were stored in.
        return m_bench.column(QStringLiteral("SELECT pro_url FROM projects ORDER BY pro_url"));
    }
    // Every stored profile, keyword and result row with the values these
    // commands change.
    QStringList storedRows() const
    {
        // IFNULL turns a missing value into '', because in SQLite a NULL anywhere in || makes the
        // whole line NULL.
        return m_bench.column(QStringLiteral("SELECT pro_url || '|' || IFNULL(engines, '') || '|' || IFNULL(sort_id, "
                                             "'') || '|' || IFNULL(color, '') FROM projects ORDER BY 1")) +
               m_bench.column(QStringLiteral("SELECT pro_id || '|' || keyword_name || '|' || IFNULL(sort_id, '') FROM "
                                             "keywords ORDER BY 1")) +
               m_bench.column(QStringLiteral("SELECT pro_url || '|' || keyword_id || '|' || engine_name || '_' || "
                                             "language FROM engines ORDER BY 1"));
    }

    CommandBench m_bench;
    std::unique_ptr<ProfileCommands> m_commands;
};

void TestProfileCommands::init()
{
    START_BENCH(m_bench);
    makeCommands();
}

void TestProfileCommands::makeCommands()
{
    m_commands = std::make_unique<ProfileCommands>(m_bench.session.get(), m_bench.selection.get(),
                                                   m_bench.guard.get(), ProgramOptions::instance(),
                                                   m_bench.parent.get());
}

void TestProfileCommands::cleanup()
{
    m_commands.reset();
    FINISH_BENCH(m_bench);
}

void TestProfileCommands::removingAProfileAsksFirst_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("confirmed") << QMessageBox::Yes << QStringList{net};
    QTest::newRow("cancelled") << QMessageBox::Cancel << QStringList{net, shop};
}

void TestProfileCommands::removingAProfileAsksFirst()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QStringList, kept);
    // Row 0 is widgets-shop.com, which is why a confirmed removal keeps only net.
    m_bench.selection->pointAtProfile(0);
    QSignalSpy notes(m_commands.get(), &ProfileCommands::statusMessage);
    ModalSeam::queueAnswer(answer);
    m_commands->removeProfile();
    const ModalSeam::Call question = ModalSeam::lastCall();
    QCOMPARE(question.title, QStringLiteral("Remove Profile"));
    QCOMPARE(question.text, QStringLiteral("Are you sure you want to remove profile <b>widgets-shop.com</b>?<br><b>This "
                                           "will delete the database and all the ranking history!</b>"));
    QCOMPARE(question.defaultButton, QMessageBox::Cancel);
    QCOMPARE(storedProfiles(), kept);
    // The session drops the profile exactly when the file does.
    QCOMPARE(m_bench.session->profileCount(), kept.size());
    if (answer == QMessageBox::Yes) {
        QCOMPARE(notes.count(), 1);
        QCOMPARE(notes.at(0).at(0).toString(), QStringLiteral("Profile widgets-shop.com removed!"));
    }
}

void TestProfileCommands::onlyAProfileItemIsRemoved_data()
{
    QTest::addColumn<bool>("group");
    QTest::addColumn<QString>("text");
    QTest::newRow("group") << true << "This is a group item, please select a profile to remove.";
    QTest::newRow("keyword") << false
                             << "You are not selecting a profile. Please select the profile you want to remove.";
}

void TestProfileCommands::onlyAProfileItemIsRemoved()
{
    QFETCH(bool, group);
    QFETCH(QString, text);
    // A group can only be current in the group view, so that view is switched on for the group
    // row.
    m_bench.selection->groupView = group;
    if (group)
        m_bench.selection->pointAtGroup(0, QStringLiteral("main"), 1);
    else
        m_bench.selection->pointAtKeyword(0, red);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    m_commands->removeProfile();
    // Both rows share the title. Only the text tells a group apart from a keyword.
    QCOMPARE(CommandBench::titles(), QStringList{QStringLiteral("Not a Profile")});
    QCOMPARE(ModalSeam::lastCall().text, text);
    QCOMPARE(storedProfiles(), QStringList({net, shop}));
}

// The commands' boxes are the window's texts: a language file made for the
// window translates them.
void TestProfileCommands::boxesSpeakTheWindowsLanguage()
{
    QTranslator german;
    QVERIFY(german.load(QStringLiteral(QUORVANE_LANGUAGES_BUILD_DIR "/Lorv_de.qm")));
    QVERIFY(QCoreApplication::installTranslator(&german));
    // The guard removes the translator even when a QCOMPARE returns early, so later tests see
    // English again.
    const auto englishAgain = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });

    // A keyword selected gives the translated refusal. A profile selected then gives the
    // translated question, cancelled so nothing is removed.
    m_bench.selection->pointAtKeyword(0, red);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    m_commands->removeProfile();
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Kein Profil"));
    QCOMPARE(
        ModalSeam::lastCall().text,
        QStringLiteral("Sie haben kein Profil ausgewählt. Bitte wählen Sie das Profil, das Sie entfernen möchten."));

    m_bench.selection->pointAtProfile(0);
    ModalSeam::queueAnswer(QMessageBox::Cancel);
    m_commands->removeProfile();
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Profil entfernen"));
    QCOMPARE(ModalSeam::lastCall().text,
             QStringLiteral("Möchten Sie das Profil <b>widgets-shop.com</b> wirklich entfernen?<br><b>Damit werden "
                            "seine Daten und der gesamte Verlauf der Platzierungen gelöscht!</b>"));
}

void TestProfileCommands::removingEveryProfileLetsTheViewsGoFirst()
{
    // The views must drop their pointers before the session frees the profiles.
    QStringList order;
    connect(m_commands.get(), &ProfileCommands::allProfilesAboutToGo, this, [&] {
        // The count is read when the signal fires. 2 shows the views were told while both profiles
        // still existed.
        order.append(QStringLiteral("views let go with %1 profiles").arg(m_bench.session->profileCount()));
    });
    connect(m_bench.session.get(), &ProfileSession::profilesReset, this,
            [&] { order.append(QStringLiteral("session reset")); });
    // Yes answers the question, and OK closes the finish box.
    ModalSeam::queueAnswer(QMessageBox::Yes);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    m_commands->removeAllProfiles();
    QCOMPARE(order, QStringList({QStringLiteral("views let go with 2 profiles"), QStringLiteral("session reset")}));
    QCOMPARE(CommandBench::titles(),
             QStringList({QStringLiteral("Remove All Profiles"), QStringLiteral("Profiles remove finished")}));
    QVERIFY(storedProfiles().isEmpty());
}

void TestProfileCommands::renaming_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("confirm");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("stored");

    // The first two boxes share the title: the question, then the prompt for the new address.
    const QStringList asked = {"Rename Profile", "Rename Profile"};
    // Blanks at both ends are trimmed and the inner run is folded to one blank. The profile is
    // stored as new shop.com, which sorts after net.
    QTest::newRow("renamed, blanks folded") << QMessageBox::Yes << "  new  shop.com "
                                            << (asked + QStringList{"Rename Finished"})
                                            << QStringList{net, "new shop.com"};
    QTest::newRow("name of another profile") << QMessageBox::Yes << net
                                             << (asked + QStringList{"Profile Already Exist"})
                                             << QStringList{net, shop};
    // A name of blanks alone folds to empty and is refused.
    QTest::newRow("empty name") << QMessageBox::Yes << "   " << (asked + QStringList{"Empty Profile Name"})
                                << QStringList{net, shop};
    // A null typed value marks the declined row: only the question's No is queued and no prompt
    // follows.
    QTest::newRow("declined") << QMessageBox::No << QString() << QStringList{"Rename Profile"}
                              << QStringList{net, shop};
}

void TestProfileCommands::renaming()
{
    QFETCH(QMessageBox::StandardButton, confirm);
    QFETCH(QString, typed);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, stored);
    // The selected keyword's profile, widgets-shop.com, is the one renamed.
    m_bench.selection->pointAtKeyword(0, blue);
    QSignalSpy reset(m_bench.session.get(), &ProfileSession::profilesReset);
    ModalSeam::queueAnswer(confirm);
    if (!typed.isNull()) {
        ModalSeam::queueAnswer(typed);
        ModalSeam::queueAnswer(QMessageBox::Ok);
    }
    m_commands->renameProfile();
    QCOMPARE(CommandBench::titles(), titles);
    QCOMPARE(ModalSeam::calls().first().text,
             QStringLiteral("Are you sure you want to rename the profile <b>widgets-shop.com</b>?<br>(Note: This will "
                            "reset all proxy assigned area.)"));
    QCOMPARE(storedProfiles(), stored);
    // The session keeps its own order with the renamed profile in place. Stored {net, new
    // shop.com} becomes session {new shop.com, net}.
    QCOMPARE(m_bench.session->profileUrls(), QStringList({stored.constLast(), stored.constFirst()}));
    // Renaming updates the loaded profiles without a reset.
    QCOMPARE(reset.count(), 0);
}

void TestProfileCommands::builtProfileIsStoredUnlessACheckRuns()
{
    KeywordProject built;
    built.setUrl(QStringLiteral("built.example"));
    m_bench.checkRunning = true;
    ModalSeam::queueAnswer(QMessageBox::Ok);
    // While a check runs, the profile is refused with a box and false is returned, and nothing is
    // stored.
    QVERIFY(!m_commands->addBuiltProfile(&built));
    QCOMPARE(CommandBench::titles(), QStringList{QStringLiteral("Update Running")});
    QCOMPARE(storedProfiles(), QStringList({net, shop}));

    m_bench.checkRunning = false;
    QVERIFY(m_commands->addBuiltProfile(&built));
    // Once the check has ended, the same profile is stored and sorts between the existing two.
    QCOMPARE(storedProfiles(), QStringList({net, QStringLiteral("built.example"), shop}));
    QCOMPARE(m_bench.session->profileCount(), 3);
}

namespace {

// What is loaded, in order: each keyword with its group and each item with
// the positions a check reports its result by.
QStringList loadedOrder(const ProfileSession& session)
{
    // One line per profile, then one per item: keyword name, group, engine_language, and the two
    // indexes. Comparing these lines with a fresh load checks the renumbering as well as the
    // contents.
    QStringList lines;
    for (const KeywordProject* profile : session.profiles()) {
        lines.append(profile->url());
        for (const Keyword* keyword : profile->keywords()) {
            for (const EngineItem* item : keyword->engines())
                lines.append(QStringLiteral("  %1 [%2] %3_%4 at %5,%6")
                                 .arg(keyword->name(), keyword->group(), item->engineName, item->language)
                                 .arg(item->projectIndex)
                                 .arg(item->keywordIndex));
        }
    }
    return lines;
}

// Profiles, keywords and every result, as the window loads them.
void loadWhole(ProfileSession& session)
{
    session.loadProfiles();
    // Results are loaded 50 at a time until none is left, the same way the window loads them.
    while (!session.resultsLoaded())
        session.loadResultsSlice(50);
}

// A QPointer becomes null when its item is deleted. The test can therefore tell whether a command
// kept the loaded items or replaced them.
QList<QPointer<EngineItem>> itemsOf(const KeywordProject* profile)
{
    QList<QPointer<EngineItem>> items;
    for (const Keyword* keyword : profile->keywords()) {
        for (EngineItem* item : keyword->engines())
            items.append(item);
    }
    return items;
}

} // namespace

void TestProfileCommands::loadedProfilesFollowTheCommandInPlace_data()
{
    QTest::addColumn<QString>("command");
    // 0 keeps creation order, 1 sorts by address and 2 uses the customised order, as the row names
    // show.
    QTest::addColumn<int>("profileOrder");
    QTest::addColumn<QStringList>("profiles");
    // The loaded profiles whose items stay the same objects.
    QTest::addColumn<QStringList>("untouched");
    // How often the loaded profiles move to new places.
    QTest::addColumn<int>("moves");

    // aaa-copy.com sorts before every other address, and zzz-widgets.net after every other.
    const QString copy = QStringLiteral("aaa-copy.com");
    const QString renamed = QStringLiteral("zzz-widgets.net");
    // In creation order the copy goes last, so nothing already loaded moves.
    QTest::newRow("copies, in creation order") << "copies" << 0 << QStringList{shop, net, copy}
                                               << QStringList{shop, net} << 0;
    // Sorted by address, the copy goes first, which counts as one move.
    QTest::newRow("copies, by address") << "copies" << 1 << QStringList{copy, net, shop} << QStringList{shop, net}
                                        << 1;
    // The dialog unticks net, so only widgets-shop.com gets keywords. Only net's items must stay
    // the same objects, and no profile moves.
    QTest::newRow("keywords for one of two profiles") << "keywords" << 1 << QStringList{net, shop}
                                                      << QStringList{net} << 0;
    // By address, the renamed net moves to the end in one move. Its items still stay the same
    // objects.
    QTest::newRow("new address, by address") << "rename" << 1 << QStringList{shop, renamed}
                                             << QStringList{shop, net} << 1;
    QTest::newRow("new address, in creation order") << "rename" << 0 << QStringList{shop, renamed}
                                                     << QStringList{shop, net} << 0;
    // The order dialog puts net before widgets-shop.com. With the customised order chosen, the
    // loaded profiles follow in one move.
    QTest::newRow("customised order chosen") << "order" << 2 << QStringList{net, shop} << QStringList{shop, net}
                                             << 1;
    // Stored for later: what is loaded stays as it is.
    QTest::newRow("customised order not chosen") << "order" << 0 << QStringList{shop, net}
                                                 << QStringList{shop, net} << 0;
}

namespace {

// How a test works one command's dialog: how it starts it, what the user
// gives the dialog, what the dialog shows of that, and its OK button.
struct DialogWork
{
    // The meta-object class name that runModal waits for.
    const char* className;
    // The OK button's object name, whose spelling differs between dialogs: pushButtonOk or
    // pushButtonOK.
    const char* okButton;
    // A member function pointer stored as a callable and called with the commands object.
    std::function<void(ProfileCommands*)> start;
    std::function<void(QDialog*)> give;
    // A one-line summary of what the dialog holds, compared before and after a refusal.
    std::function<QString(QDialog*)> shown;
};

// Joins the row texts with commas. With tickedOnly set, only checked rows are joined.
QString listed(const QListWidget* list, bool tickedOnly = false)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        if (!tickedOnly || list->item(row)->checkState() == Qt::Checked)
            texts.append(list->item(row)->text());
    }
    return texts.join(QLatin1Char(','));
}

QTextEdit* textBox(QDialog* dialog, const char* name)
{
    return dialog->findChild<QTextEdit*>(QLatin1String(name));
}

QListWidget* listBox(QDialog* dialog, const char* name)
{
    return dialog->findChild<QListWidget*>(QLatin1String(name));
}

// The dialogs of a new profile, copies, keywords for several profiles, the
// customised order and the engine variants.
DialogWork dialogWork(const QString& command)
{
    // Types the address key by key, fills two keywords, toggles the bing entry in the engine
    // chooser and unticks the immediate update.
    if (command == QLatin1String("new profile"))
        return {"DialogNewProject", "pushButtonOk", &ProfileCommands::newProfile,
                [](QDialog* dialog) {
                    QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("lineEditSiteUrl")),
                                     QStringLiteral("new-shop.example"));
                    textBox(dialog, "textEditKeywords")->setPlainText(QStringLiteral("alpha widgets\nbeta widgets"));
                    ChooserDriver(dialog, "treeWidgetSearchEngine", "treeWidget").toggle(bing);
                    dialog->findChild<QCheckBox*>(QStringLiteral("checkBoxUpdateImmediately"))->setChecked(false);
                },
                [](QDialog* dialog) {
                    return dialog->findChild<QLineEdit*>(QStringLiteral("lineEditSiteUrl"))->text() + QLatin1Char('|') +
                           textBox(dialog, "textEditKeywords")->toPlainText() + QLatin1Char('|') +
                           ChooserDriver(dialog, "treeWidgetSearchEngine", "treeWidget")
                               .listedKeys()
                               .join(QLatin1Char(','));
                }};
    // Copies widgets-shop.com to aaa-copy.com. The summary includes the keywords ticked for
    // copying.
    if (command == QLatin1String("copies"))
        return {"DialogDuplicateProfile", "pushButtonOK", &ProfileCommands::duplicateProfiles,
                [](QDialog* dialog) {
                    dialog->findChild<QComboBox*>(QStringLiteral("comboBoxFromProfile"))->setCurrentText(shop);
                    textBox(dialog, "textEditNewProfilesUrl")->setPlainText(QStringLiteral("aaa-copy.com"));
                },
                [](QDialog* dialog) {
                    return dialog->findChild<QComboBox*>(QStringLiteral("comboBoxFromProfile"))->currentText() +
                           QLatin1Char('|') + textBox(dialog, "textEditNewProfilesUrl")->toPlainText() +
                           QLatin1Char('|') + listed(listBox(dialog, "listWidgetSelectKeywords"), true);
                }};
    if (command == QLatin1String("keywords"))
        return {"DialogAddToMultipleProfiles", "pushButtonOK", &ProfileCommands::addKeywordsToProfiles,
                [](QDialog* dialog) {
                    // Sorted by name the new keywords go before and between the old ones.
                    textBox(dialog, "textEditSelectedKeywords")
                        ->setPlainText(QStringLiteral("green widgets\nazure widgets"));
                    // Unticking net leaves widgets-shop.com as the only profile that gets the
                    // keywords.
                    listBox(dialog, "listWidgetSelectProfiles")
                        ->findItems(net, Qt::MatchExactly)
                        .constFirst()
                        ->setCheckState(Qt::Unchecked);
                },
                [](QDialog* dialog) {
                    return textBox(dialog, "textEditSelectedKeywords")->toPlainText() + QLatin1Char('|') +
                           listed(listBox(dialog, "listWidgetSelectProfiles"), true);
                }};
    if (command == QLatin1String("order"))
        return {"DialogReorderManager", "pushButtonOK", &ProfileCommands::reorderProfilesAndKeywords,
                [](QDialog* dialog) {
                    QListWidget* profiles = listBox(dialog, "listWidgetProfilesList");
                    QListWidget* keywords = listBox(dialog, "listWidgetKeywordsList");
                    // Moves net to the top of the profile list.
                    QVERIFY(profiles->model()->moveRow(QModelIndex(), 1, QModelIndex(), 0));
                    // Making widgets-shop.com current shows its keywords in the second list.
                    profiles->setCurrentItem(profiles->findItems(shop, Qt::MatchExactly).constFirst());
                    // Moves its first keyword to the end, so blue widgets and red widgets become
                    // red widgets and blue widgets.
                    QVERIFY(keywords->model()->moveRow(QModelIndex(), 0, QModelIndex(), keywords->count()));
                },
                [](QDialog* dialog) {
                    return listed(listBox(dialog, "listWidgetProfilesList")) + QLatin1Char('|') +
                           listed(listBox(dialog, "listWidgetKeywordsList"));
                }};
    // Any other command name opens the search engine dialog. Toggling bing there adds it to net's
    // engines.
    return {
        "DialogSetSearchEngine", "pushButtonOk", &ProfileCommands::setSearchEngines,
        [](QDialog* dialog) { ChooserDriver(dialog, "treeWidgetEngineList", "treeWidgetSettingEngines").toggle(bing); },
        [](QDialog* dialog) {
            return ChooserDriver(dialog, "treeWidgetEngineList", "treeWidgetSettingEngines")
                .listedKeys()
                .join(QLatin1Char(','));
        }};
}

} // namespace

void TestProfileCommands::run(const QString& command)
{
    // The rename has no dialog of its own: Yes to the question, the new address for the prompt,
    // and OK for the finish box.
    if (command == QLatin1String("rename")) {
        // The last profile gets an address that sorts after every other.
        m_bench.selection->pointAtProfile(m_bench.session->rowOfProfile(net));
        ModalSeam::queueAnswer(QMessageBox::Yes);
        ModalSeam::queueAnswer(QStringLiteral("zzz-widgets.net"));
        ModalSeam::queueAnswer(QMessageBox::Ok);
        m_commands->renameProfile();
        return;
    }
    const DialogWork work = dialogWork(command);
    // runModal waits for the dialog of the given class, then the test fills it and presses its OK
    // button.
    QVERIFY(groups::runModal(
        work.className, [&] { work.start(m_commands.get()); },
        [&](QDialog* dialog) {
            work.give(dialog);
            dialog->findChild<QPushButton*>(QLatin1String(work.okButton))->click();
        }));
}

void TestProfileCommands::loadedProfilesFollowTheCommandInPlace()
{
    QFETCH(QString, command);
    QFETCH(int, profileOrder);
    QFETCH(QStringList, profiles);
    QFETCH(QStringList, untouched);
    QFETCH(int, moves);
    // The sort setting must be in place before loading, so that the session starts in the row's
    // order.
    ProgramOptions::instance()->setSortProfileListBy(profileOrder);
    ProfileSession* session = m_bench.session.get();
    // The whole session is loaded, results included, so that there are items to watch.
    loadWhole(*session);
    QList<QPointer<EngineItem>> kept;
    for (const QString& url : untouched)
        kept.append(itemsOf(session->profileByUrl(url)));
    QSignalSpy reset(session, &ProfileSession::profilesReset);
    QSignalSpy resultsRead(session, &ProfileSession::resultsReady);
    QSignalSpy reordered(session, &ProfileSession::profilesReordered);

    run(command);
    // Reset at once, so a failed row does not leave the setting changed for later tests.
    ProgramOptions::instance()->setSortProfileListBy(0);
    // A failed QVERIFY inside run returns only from run, so the failure is checked here.
    if (QTest::currentTestFailed())
        return;

    // Nothing loaded was read again...
    QCOMPARE(reset.count(), 0);
    QCOMPARE(resultsRead.count(), 0);
    // An empty list would let the loop below pass without checking anything.
    QVERIFY(!kept.isEmpty());
    for (const QPointer<EngineItem>& item : std::as_const(kept))
        QVERIFY(item);
    // ...yet the session holds what a new load of the file gives, in its order.
    QCOMPARE(session->profileUrls(), profiles);
    // The fresh session is loaded under the same sort setting as the commands ran with.
    ProgramOptions::instance()->setSortProfileListBy(profileOrder);
    // Built over the same store, it reads the data file anew for comparison.
    ProfileSession fresh(m_bench.store);
    loadWhole(fresh);
    ProgramOptions::instance()->setSortProfileListBy(0);
    QCOMPARE(loadedOrder(*session), loadedOrder(fresh));
    QCOMPARE(reordered.count(), moves);
    if (command == QLatin1String("order") && profileOrder == 2)
        QCOMPARE(session->keywordNames(shop), (QStringList{red, blue}));
}

void TestProfileCommands::refusedChangeIsToldAndStaysInItsDialog_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("refusal");
    // What the change stores once the file takes it: a query and its rows.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("stored");

    // Every keyword row, with the copy's two keywords expected among them.
    const QString copies = QStringLiteral("SELECT pro_id || '|' || keyword_name FROM keywords ORDER BY 1");
    const QStringList copied{"aaa-copy.com|blue widgets", "aaa-copy.com|red widgets", "bluewidget.net|widgets",
                             "widgets-shop.com|blue widgets", "widgets-shop.com|red widgets"};
    const QString keywords = copies;
    // azure widgets and green widgets sort among widgets-shop.com's existing two.
    const QStringList added{"bluewidget.net|widgets", "widgets-shop.com|azure widgets", "widgets-shop.com|blue widgets",
                            "widgets-shop.com|green widgets", "widgets-shop.com|red widgets"};
    // Both inner queries sort by sort_id, so the order saved by the dialog can be read back:
    // profiles first, then widgets-shop.com's keywords.
    const QString order = QStringLiteral(
        "SELECT pro_url FROM (SELECT pro_url, sort_id FROM projects ORDER BY sort_id) UNION ALL SELECT keyword_name "
        "FROM (SELECT keyword_name, sort_id FROM keywords WHERE pro_id = 'widgets-shop.com' ORDER BY sort_id)");
    const QStringList ordered{net, shop, red, blue};
    // net's engines column first, then its engine rows sorted.
    const QString engines = QStringLiteral(
        "SELECT engines FROM projects WHERE pro_url = 'bluewidget.net' UNION ALL SELECT * FROM (SELECT engine_name "
        "|| '_' || language FROM engines WHERE pro_url = 'bluewidget.net' ORDER BY 1)");
    const QStringList widened{"Google_USA_English,Bing_Canada_French", bing, google};
    const QString newProfile = QStringLiteral(
        "SELECT * FROM (SELECT pro_url || '|' || IFNULL(engines, '') FROM projects ORDER BY 1) UNION ALL SELECT * "
        "FROM (SELECT pro_id || '|' || keyword_name FROM keywords WHERE pro_id = 'new-shop.example' ORDER BY 1)");
    const QStringList created{"bluewidget.net|Google_USA_English", "new-shop.example|Bing_Canada_French",
                              "widgets-shop.com|Google_USA_English,Bing_Canada_French",
                              "new-shop.example|alpha widgets", "new-shop.example|beta widgets"};
    const QString renames = QStringLiteral("SELECT pro_url FROM projects ORDER BY pro_url");
    // The typed address with its blanks folded.
    const QStringList renamed{net, "renamed shop.com"};

    // Every command is tried twice, once with the file held by another program and once with a
    // full disk.
    for (const bool full : {false, true}) {
        const char* trouble = full ? "disk full" : "held by another program";
        QTest::addRow("new profile, %s", trouble)
            << "new profile" << full << "New Profile"
            << "Quorvane could not store the new profile <b>new-shop.example</b> in its data file." << newProfile
            << created;
        QTest::addRow("order, %s", trouble) << "order" << full << "Manage Profiles and Keywords Order"
                                            << "The order could not be saved." << order << ordered;
        QTest::addRow("copies, %s", trouble)
            << "copies" << full << "Duplicate Profiles"
            << "Quorvane could not store the new profiles, so none was added." << copies << copied;
        QTest::addRow("keywords for several, %s", trouble)
            << "keywords" << full << "Add Keywords to Multiple Profiles"
            << "Quorvane could not store the keywords, so none was added." << keywords << added;
        QTest::addRow("search engines, %s", trouble) << "engines" << full << "Set Search Engine"
                                                     << "The search engines could not be saved." << engines << widened;
        QTest::addRow("new address, %s", trouble) << "rename" << full << "Rename Profile"
                                                  << "The profile could not be renamed." << renames << renamed;
    }
}

// Another program holds the data file, or its disk is full: the box over the
// dialog names the cause, nothing of the change is stored, and the dialog
// stays open with what the user gave, so that OK stores it once the file
// takes writes again.
void TestProfileCommands::refusedChangeIsToldAndStaysInItsDialog()
{
    QFETCH(QString, command);
    QFETCH(bool, diskFull);
    QFETCH(QString, title);
    QFETCH(QString, refusal);
    QFETCH(QString, query);
    QFETCH(QStringList, stored);
    // A full disk needs the bench restarted, and the commands must be rebuilt over the new
    // objects.
    if (diskFull) {
        m_commands.reset();
        RESTART_BENCH_ON_SMALL_DISK(m_bench);
        makeCommands();
    }
    // The engine command works on net. All the others work on widgets-shop.com.
    m_bench.selection->pointAtProfile(m_bench.session->rowOfProfile(command == QLatin1String("engines") ? net : shop));
    // Taken before the trouble starts, so it shows what the file held before the change was tried.
    const QStringList before = storedRows();
    FileTrouble trouble(m_bench.dataFile, m_bench.disk.get());
    // Without the trouble in effect the refusal would never happen.
    QVERIFY(trouble.isOn());

    QString given;
    QString kept;
    bool keptOpen = false;
    ModalSeam::Call told;
    QStringList storedMeanwhile;
    // After the refusal: what is stored, and the trouble ends.
    const auto refused = [&] {
        told = ModalSeam::lastCall();
        storedMeanwhile = storedRows();
        trouble.end();
    };
    // Measures the longest stall of the event loop from here to the end of the run, checked at the
    // end.
    const EventLoopGaps gaps;
    if (command == QLatin1String("rename")) {
        // The prompt comes back, the typed text in it: the real one, to be read.
        given = QStringLiteral("  renamed  shop.com ");
        ModalSeam::queueAnswer(QMessageBox::Yes);
        ModalSeam::queueAnswer(given);
        ModalSeam::queueAnswer(QMessageBox::Ok);
        // The strict setting is switched off around the prompt and restored just after it.
        ModalSeam::setStrict(false);
        QVERIFY(groups::runModal(
            "QInputDialog", [&] { m_commands->renameProfile(); },
            [&](QDialog* prompt) {
                keptOpen = true;
                // The prompt, opened again, holds the address as typed, blanks included. It is
                // compared with given below.
                kept = static_cast<QInputDialog*>(prompt)->textValue();
                refused();
                // This OK is for the Rename Finished box that follows once the prompt is accepted.
                ModalSeam::queueAnswer(QMessageBox::Ok);
                prompt->accept();
            }));
        ModalSeam::setStrict(true);
        QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Rename Finished"));
    } else {
        const DialogWork work = dialogWork(command);
        QVERIFY(groups::runModal(
            work.className, [&] { work.start(m_commands.get()); },
            [&](QDialog* dialog) {
                work.give(dialog);
                // The dialog's contents are recorded before the first OK, which the file refuses.
                given = work.shown(dialog);
                auto* ok = dialog->findChild<QPushButton*>(QLatin1String(work.okButton));
                // The warning box about the refusal consumes this OK.
                ModalSeam::queueAnswer(QMessageBox::Ok);
                ok->click();
                // The refused dialog stays open and keeps the user's input.
                keptOpen = dialog->isVisible();
                kept = work.shown(dialog);
                refused();
                // The second OK, after the trouble has ended, stores the change and closes the
                // dialog.
                ok->click();
                QVERIFY(!dialog->isVisible());
            }));
    }
    // Read before the comparisons, so that their time is not counted.
    const qint64 longestGapMs = gaps.longestMs();
    QCOMPARE(told.kind, ModalSeam::Kind::Warning);
    QCOMPARE(told.title, title);
    // The command's sentence, one blank, then the bench's text for the cause.
    QCOMPARE(told.text, refusal + QLatin1Char(' ') + m_bench.troubleText(diskFull));
    // Nothing of the change reached the file while the trouble was on.
    QCOMPARE(storedMeanwhile, before);
    QVERIFY(keptOpen);
    QCOMPARE(kept, given);
    // The stored result comes from the second OK alone, with the values kept in the dialog.
    QCOMPARE(m_bench.column(query), stored);
    // The other program's lock never holds the window still.
    QVERIFY2(longestGapMs < EventLoopGaps::boundMs,
             qPrintable(QStringLiteral("the window stood still for %1 ms").arg(longestGapMs)));
}

QTEST_MAIN(TestProfileCommands)
#include "tst_commands_profiles.moc"
