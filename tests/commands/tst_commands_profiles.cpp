// The commands on whole profiles without a window: removing one or every
// profile, a new address, and a profile built elsewhere; each asks what the
// user sees in the window, writes through the session and says what the
// views must do next.

#include "tests/commands/CommandBench.h"

#include "app/commands/ProfileCommands.h"

#include <QSignalSpy>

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
    void removingEveryProfileLetsTheViewsGoFirst();
    void renaming_data();
    void renaming();
    void builtProfileIsStoredUnlessACheckRuns();

private:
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
    QSignalSpy reload(m_commands.get(), &ProfileCommands::profilesReloadRequested);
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
    QCOMPARE(reload.count(), titles.contains(QStringLiteral("Rename Finished")) ? 1 : 0);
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

QTEST_MAIN(TestProfileCommands)
#include "tst_commands_profiles.moc"
