// The commands on whole profiles without a window: removing one or every
// profile, a new address, copies, keywords for several profiles, the
// customised order and a profile built elsewhere; each asks what the user
// sees in the window, writes through the session and leaves it as a new load
// of the data file would, without reading what it has loaded again.

#include "tests/commands/CommandBench.h"

#include "app/commands/ProfileCommands.h"
#include "tests/mainwindow_groups/GroupsFixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTranslator>

using namespace commandtests;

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

private:
    // Runs the command of the row as a user does, in its dialog or boxes.
    void run(const QString& command);
    QStringList storedProfiles() const
    {
        return m_bench.column(QStringLiteral("SELECT pro_url FROM projects ORDER BY pro_url"));
    }

    CommandBench m_bench;
    std::unique_ptr<ProfileCommands> m_commands;
};

void TestProfileCommands::init()
{
    START_BENCH(m_bench);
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
    m_bench.selection->groupView = group;
    if (group)
        m_bench.selection->pointAtGroup(0, QStringLiteral("main"), 1);
    else
        m_bench.selection->pointAtKeyword(0, red);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    m_commands->removeProfile();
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
    const auto englishAgain = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });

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
        order.append(QStringLiteral("views let go with %1 profiles").arg(m_bench.session->profileCount()));
    });
    connect(m_bench.session.get(), &ProfileSession::profilesReset, this,
            [&] { order.append(QStringLiteral("session reset")); });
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

    const QStringList asked = {"Rename Profile", "Rename Profile"};
    QTest::newRow("renamed, blanks folded") << QMessageBox::Yes << "  new  shop.com "
                                            << (asked + QStringList{"Rename Finished"})
                                            << QStringList{net, "new shop.com"};
    QTest::newRow("name of another profile") << QMessageBox::Yes << net
                                             << (asked + QStringList{"Profile Already Exist"})
                                             << QStringList{net, shop};
    QTest::newRow("empty name") << QMessageBox::Yes << "   " << (asked + QStringList{"Empty Profile Name"})
                                << QStringList{net, shop};
    QTest::newRow("declined") << QMessageBox::No << QString() << QStringList{"Rename Profile"}
                              << QStringList{net, shop};
}

void TestProfileCommands::renaming()
{
    QFETCH(QMessageBox::StandardButton, confirm);
    QFETCH(QString, typed);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, stored);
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
    QCOMPARE(m_bench.session->profileUrls(), QStringList({stored.constLast(), stored.constFirst()}));
    QCOMPARE(reset.count(), 0);
}

void TestProfileCommands::builtProfileIsStoredUnlessACheckRuns()
{
    KeywordProject built;
    built.setUrl(QStringLiteral("built.example"));
    m_bench.checkRunning = true;
    ModalSeam::queueAnswer(QMessageBox::Ok);
    QVERIFY(!m_commands->addBuiltProfile(&built));
    QCOMPARE(CommandBench::titles(), QStringList{QStringLiteral("Update Running")});
    QCOMPARE(storedProfiles(), QStringList({net, shop}));

    m_bench.checkRunning = false;
    QVERIFY(m_commands->addBuiltProfile(&built));
    QCOMPARE(storedProfiles(), QStringList({net, QStringLiteral("built.example"), shop}));
    QCOMPARE(m_bench.session->profileCount(), 3);
}

namespace {

// What is loaded, in order: each keyword with its group and each item with
// the positions a check reports its result by.
QStringList loadedOrder(const ProfileSession& session)
{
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
    while (!session.resultsLoaded())
        session.loadResultsSlice(50);
}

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
    QTest::addColumn<int>("profileOrder");
    QTest::addColumn<QStringList>("profiles");
    // The loaded profiles whose items stay the same objects.
    QTest::addColumn<QStringList>("untouched");
    // How often the loaded profiles move to new places.
    QTest::addColumn<int>("moves");

    const QString copy = QStringLiteral("aaa-copy.com");
    const QString renamed = QStringLiteral("zzz-widgets.net");
    QTest::newRow("copies, in creation order") << "copies" << 0 << QStringList{shop, net, copy}
                                               << QStringList{shop, net} << 0;
    QTest::newRow("copies, by address") << "copies" << 1 << QStringList{copy, net, shop} << QStringList{shop, net}
                                        << 1;
    QTest::newRow("keywords for one of two profiles") << "keywords" << 1 << QStringList{net, shop}
                                                      << QStringList{net} << 0;
    QTest::newRow("new address, by address") << "rename" << 1 << QStringList{shop, renamed}
                                             << QStringList{shop, net} << 1;
    QTest::newRow("new address, in creation order") << "rename" << 0 << QStringList{shop, renamed}
                                                     << QStringList{shop, net} << 0;
    QTest::newRow("customised order chosen") << "order" << 2 << QStringList{net, shop} << QStringList{shop, net}
                                             << 1;
    // Stored for later: what is loaded stays as it is.
    QTest::newRow("customised order not chosen") << "order" << 0 << QStringList{shop, net}
                                                 << QStringList{shop, net} << 0;
}

void TestProfileCommands::run(const QString& command)
{
    if (command == QLatin1String("rename")) {
        // The last profile gets an address that sorts after every other.
        m_bench.selection->pointAtProfile(m_bench.session->rowOfProfile(net));
        ModalSeam::queueAnswer(QMessageBox::Yes);
        ModalSeam::queueAnswer(QStringLiteral("zzz-widgets.net"));
        ModalSeam::queueAnswer(QMessageBox::Ok);
        m_commands->renameProfile();
        return;
    }
    if (command == QLatin1String("copies")) {
        QVERIFY(groups::runModal(
            "DialogDuplicateProfile", [&] { m_commands->duplicateProfiles(); },
            [](QDialog* dialog) {
                dialog->findChild<QComboBox*>(QStringLiteral("comboBoxFromProfile"))->setCurrentText(shop);
                dialog->findChild<QTextEdit*>(QStringLiteral("textEditNewProfilesUrl"))
                    ->setPlainText(QStringLiteral("aaa-copy.com"));
                dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOK"))->click();
            }));
        return;
    }
    if (command == QLatin1String("keywords")) {
        QVERIFY(groups::runModal(
            "DialogAddToMultipleProfiles", [&] { m_commands->addKeywordsToProfiles(); },
            [](QDialog* dialog) {
                // Sorted by name the new keywords go before and between the old ones.
                dialog->findChild<QTextEdit*>(QStringLiteral("textEditSelectedKeywords"))
                    ->setPlainText(QStringLiteral("green widgets\nazure widgets"));
                auto* profiles = dialog->findChild<QListWidget*>(QStringLiteral("listWidgetSelectProfiles"));
                profiles->findItems(net, Qt::MatchExactly).constFirst()->setCheckState(Qt::Unchecked);
                dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOK"))->click();
            }));
        return;
    }
    QVERIFY(groups::runModal(
        "DialogReorderManager", [&] { m_commands->reorderProfilesAndKeywords(); },
        [](QDialog* dialog) {
            auto* profiles = dialog->findChild<QListWidget*>(QStringLiteral("listWidgetProfilesList"));
            auto* keywords = dialog->findChild<QListWidget*>(QStringLiteral("listWidgetKeywordsList"));
            QVERIFY(profiles->model()->moveRow(QModelIndex(), 1, QModelIndex(), 0));
            profiles->setCurrentItem(profiles->findItems(shop, Qt::MatchExactly).constFirst());
            QVERIFY(keywords->model()->moveRow(QModelIndex(), 0, QModelIndex(), keywords->count()));
            dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOK"))->click();
        }));
}

void TestProfileCommands::loadedProfilesFollowTheCommandInPlace()
{
    QFETCH(QString, command);
    QFETCH(int, profileOrder);
    QFETCH(QStringList, profiles);
    QFETCH(QStringList, untouched);
    QFETCH(int, moves);
    ProgramOptions::instance()->setSortProfileListBy(profileOrder);
    ProfileSession* session = m_bench.session.get();
    loadWhole(*session);
    QList<QPointer<EngineItem>> kept;
    for (const QString& url : untouched)
        kept.append(itemsOf(session->profileByUrl(url)));
    QSignalSpy reset(session, &ProfileSession::profilesReset);
    QSignalSpy resultsRead(session, &ProfileSession::resultsReady);
    QSignalSpy reordered(session, &ProfileSession::profilesReordered);

    run(command);
    ProgramOptions::instance()->setSortProfileListBy(0);
    if (QTest::currentTestFailed())
        return;

    // Nothing loaded was read again...
    QCOMPARE(reset.count(), 0);
    QCOMPARE(resultsRead.count(), 0);
    QVERIFY(!kept.isEmpty());
    for (const QPointer<EngineItem>& item : std::as_const(kept))
        QVERIFY(item);
    // ...yet the session holds what a new load of the file gives, in its order.
    QCOMPARE(session->profileUrls(), profiles);
    ProgramOptions::instance()->setSortProfileListBy(profileOrder);
    ProfileSession fresh(m_bench.store);
    loadWhole(fresh);
    ProgramOptions::instance()->setSortProfileListBy(0);
    QCOMPARE(loadedOrder(*session), loadedOrder(fresh));
    QCOMPARE(reordered.count(), moves);
    if (command == QLatin1String("order") && profileOrder == 2)
        QCOMPARE(session->keywordNames(shop), (QStringList{red, blue}));
}

QTEST_MAIN(TestProfileCommands)
#include "tst_commands_profiles.moc"
