// The commands on whole profiles, driven through their menu actions: a new
// profile, its engine variants, a new address, removing one or all
// profiles. Each case reads the data file and the tree afterwards.

#include "CommandsFixture.h"

#include "tests/profiledialogs/ChooserDriver.h"
#include "tests/support/FileTrouble.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

using namespace commands;

namespace {

// Fills the new-profile dialog as a user does and presses OK.
void fillNewProfile(QDialog* dialog, const QString& url, const QStringList& keywords, const QStringList& keys,
                    bool updateNow)
{
    // The address is typed key by key, as a user would, while the keywords are set in one step,
    // one per line. The two strings passed to ChooserDriver name the dialog's two engine trees.
    QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("lineEditSiteUrl")), url);
    dialog->findChild<QTextEdit*>(QStringLiteral("textEditKeywords"))->setPlainText(keywords.join(QLatin1Char('\n')));
    const ChooserDriver chooser(dialog, "treeWidgetSearchEngine", "treeWidget");
    // Each key is toggled once, in the order given. The stored order need not follow it: {bing,
    // google} is stored as google first.
    for (const QString& key : keys)
        chooser.toggle(key);
    // With updateNow set, the dialog is asked to start a check at once. This is the path that hits
    // the proxy rule in proxy mode.
    dialog->findChild<QCheckBox*>(QStringLiteral("checkBoxUpdateImmediately"))->setChecked(updateNow);
    dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOk"))->click();
}

// Unticks the entries of a list of check boxes that have the texts.
void untick(QListWidget* list, const QStringList& texts)
{
    // Only entries whose text is in texts are unticked. The others keep their state, and texts
    // that match no entry are ignored.
    for (int row = 0; row < list->count(); ++row) {
        if (texts.contains(list->item(row)->text()))
            list->item(row)->setCheckState(Qt::Unchecked);
    }
}

// A reload of every profile has ended: the window takes input again.
bool waitForReload(MainWindow* window)
{
    // After the load ends, the event loop runs 50 ms more, so events still queued can reach the
    // tree before the caller reads it.
    const bool done = waitForLoadEnd(window);
    QTest::qWait(50);
    return done;
}

// IFNULL turns a NULL area into an empty string. A cleared area therefore reads as "" whether it
// was stored as NULL or as empty text. Rows come in id order.
QStringList proxyAreas()
{
    return column(QStringLiteral("SELECT IFNULL(engines, '') FROM proxy ORDER BY id"));
}

QComboBox* categoryBox(MainWindow* window)
{
    return window->findChild<QComboBox*>(QStringLiteral("comboBoxProfileCategory"));
}

// The tree shows what the category box names: every profile with keywords
// of that category (all of them under "All Profiles") and no other; the
// current row is one the user sees.
bool treeAgreesWithCategoryBox(MainWindow* window, QString* why)
{
    const ProfileTreeView* tree = treeOf(window);
    const QComboBox* box = categoryBox(window);
    // Index 0 of the box is "All Profiles". There every profile with keywords must be shown.
    const bool all = box->currentIndex() == 0;
    const QStringList inCategory = SqlDb::instance()->profileListInCategory(box->currentText());
    for (int row = 0; row < topLevelRowCount(tree); ++row) {
        const TreeRow profile = topLevelRow(tree, row);
        // A profile without keywords is skipped, so it may be shown or hidden under any category.
        if (profile.childCount() == 0)
            continue;
        const bool belongs = all || inCategory.contains(profile->text(0));
        // A profile is wrong when its hidden state equals its membership: hidden though it
        // belongs, or shown though it does not.
        if (profile.isHidden() == belongs) {
            *why = QStringLiteral("%1 is %2 under \"%3\"")
                       .arg(profile->text(0), profile.isHidden() ? "hidden" : "shown", box->currentText());
            return false;
        }
    }
    const TreeRow current = currentRowOf(tree);
    // A keyword or group row is mapped to its profile's row, so the check is on what holds the
    // current row. An invalid current row is kept as it is.
    const TreeRow currentProfile =
        current.isValid() ? TreeRow(tree, ProfileTreeModel::profileIndexOf(current.index())) : current;
    if (currentProfile.isHidden()) {
        *why = QStringLiteral("the current row %1 is hidden").arg(currentProfile->text(0));
        return false;
    }
    return true;
}

} // namespace

// Each slot drives one command through its menu action on a freshly started bench. Modal boxes are
// answered in advance through ModalSeam's queue, and the data file is read back with SQL.
class TestProfileCommands : public QObject
{
    Q_OBJECT

private slots:
    // Every test function starts the shared bench afresh. A failed start fails the function before
    // any command runs.
    void init() { QVERIFY(m_bench.start()); }
    void cleanup();

    void firstStartAsksForAProfile_data();
    void firstStartAsksForAProfile();
    void newProfileIsStoredAndShown_data();
    void newProfileIsStoredAndShown();
    void newProfileCheckNeedsProxiesInProxyMode();
    void cancelledNewProfileStoresNothing();
    void settingSearchEngines_data();
    void settingSearchEngines();
    void duplicatingProfiles();
    void addingKeywordsToSeveralProfiles();
    void renamingAProfile_data();
    void renamingAProfile();
    void removingAProfile_data();
    void removingAProfile();
    void removingAllProfiles_data();
    void removingAllProfiles();
    void categoryBoxAndTreeAgreeAfterCommands_data();
    void categoryBoxAndTreeAgreeAfterCommands();
    void runningCheckRefusesChanges();
    void lockedDataFileIsNamedInTheRefusal_data();
    void lockedDataFileIsNamedInTheRefusal();

private:
    CommandBench m_bench;
};

void TestProfileCommands::cleanup()
{
    // finish() reports leftover problems as text. An empty string is the only passing result.
    const QString problems = m_bench.finish();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestProfileCommands::firstStartAsksForAProfile_data()
{
    QTest::addColumn<bool>("emptyDataFile");
    QTest::newRow("no profile") << true;
    QTest::newRow("profiles stored") << false;
}

void TestProfileCommands::firstStartAsksForAProfile()
{
    QFETCH(bool, emptyDataFile);
    // The "no profile" row empties the data file before the window is built, so the window starts
    // with nothing to load.
    if (emptyDataFile)
        QVERIFY(SqlDb::instance()->clearDb());
    // The window lives outside the lambda, so it survives the start call and is destroyed when the
    // test function returns.
    std::unique_ptr<MainWindow> window;
    const auto start = [&] {
        window = std::make_unique<MainWindow>();
        window->setOffersNewProfileWhenEmpty(true);
        window->show();
        // The progress dialog must first appear (within 3 s), then be hidden while the window is
        // enabled (within 5 s). Only then does the load count as over.
        QVERIFY(QTest::qWaitFor([&] { return window->findChild<QProgressDialog*>() != nullptr; }, 3000));
        QVERIFY(QTest::qWaitFor(
            [&] { return window->isEnabled() && !window->findChild<QProgressDialog*>()->isVisible(); }, 5000));
        // A further 150 ms gives the offer of a new profile time to show.
        QTest::qWait(150);
    };
    // runModal reports whether the named dialog came up during start. Cancel closes it, so nothing
    // is created.
    const bool asked = runModal("DialogNewProject", start, [](QDialog* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonCancel"))->click();
    });
    // The offer must appear only when the data file held no profile.
    QCOMPARE(asked, emptyDataFile);
}

void TestProfileCommands::newProfileIsStoredAndShown_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("keywords");
    // The "apostrophes" row carries quotes and an SQL-like keyword. Both must come back unchanged
    // from the data file.
    QTest::newRow("plain") << "new-shop.com" << QStringList{"shoes", "bags", "hats"};
    // Quotes and SQL-looking text are stored as typed.
    QTest::newRow("apostrophes") << "o'neil's.com"
                                 << QStringList{"don't stop", "O'Brien's", "x'); DROP TABLE keywords;--"};
}

void TestProfileCommands::newProfileIsStoredAndShown()
{
    QFETCH(QString, url);
    QFETCH(QStringList, keywords);
    auto window = loadedWindow();
    ProfileTreeView* tree = treeOf(window.get());
    const QStringList before = storedRows();
    QVERIFY(runModal(
        "DialogNewProject", [&] { trigger(window.get(), "action_New_Project"); },
        [&](QDialog* dialog) {
            fillNewProfile(dialog, url, keywords, {bing, google}, false);
        }));

    // The keys are stored as one comma-joined string in the engines column of projects.
    QCOMPARE(column(QStringLiteral("SELECT engines FROM projects WHERE pro_url=?"), {url}),
             QStringList{google + QLatin1Char(',') + bing});
    // Only the first 11 characters of the stored creation time are compared: the date part up to
    // the opening parenthesis.
    QCOMPARE(column(QStringLiteral("SELECT create_time FROM projects WHERE pro_url=?"), {url}).value(0).left(11),
             QStringLiteral("2026-03-20("));
    QCOMPARE(keywordsOf(url), keywords);
    QStringList expectedResults;
    // Each keyword gets one result row per chosen key. Two keys and three keywords give six rows,
    // each ending in a position of 0.
    for (const QString& keyword : keywords)
        expectedResults << keyword + "|Google|USA_English|0" << keyword + "|Bing|Canada_French|0";
    // The expected list is sorted before the comparison, so resultRowsOf has to return its rows in
    // sorted order.
    expectedResults.sort();
    QCOMPARE(resultRowsOf(url), expectedResults);
    // Nothing else changed.
    QStringList others = storedRows();
    // Every row that contains the new address anywhere in its text is dropped. Whatever remains
    // must equal the rows stored before the command.
    others.erase(std::remove_if(others.begin(), others.end(), [&](const QString& row) { return row.contains(url); }),
                 others.end());
    QCOMPARE(others, before);

    // The new profile is last in the tree, current, with its keywords.
    TreeRow last = topLevelRow(tree, topLevelRowCount(tree) - 1);
    QCOMPARE(last->text(0), url);
    // The new profile must be both the last top-level row and the current row.
    QCOMPARE(currentRowOf(tree), last);
    QVERIFY(keepPicture(window.get(), QStringLiteral("new-profile.png")));
    QStringList shown = childTexts(last);
    QStringList sortedKeywords = keywords;
    // Both lists are sorted, because the tree's child order is not required to match the typed
    // order.
    shown.sort();
    sortedKeywords.sort();
    QCOMPARE(shown, sortedKeywords);
    VERIFY_INDEXES(window.get());
    // updateNow was false, so no key check may have started.
    QVERIFY(!window->findChild<QProgressBar*>(QStringLiteral("progressBarKeyCheck"))->isVisible());
}

void TestProfileCommands::newProfileCheckNeedsProxiesInProxyMode()
{
    auto window = loadedWindow();
    // Proxy mode is switched on with no proxies in the proxy table. A check started at once must
    // then be refused.
    ProgramOptions::instance()->setIsProxyMode(true);
    // The queued Ok answers the single "No Proxy" box. The count on the next line proves no other
    // box came up.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    QVERIFY(runModal(
        "DialogNewProject", [&] { trigger(window.get(), "action_New_Project"); },
        [&](QDialog* dialog) { fillNewProfile(dialog, "proxied.com", {"one"}, {google}, true); }));
    QCOMPARE(ModalSeam::calls().size(), 1);
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("No Proxy"));
    // The profile stays; no check starts.
    QCOMPARE(keywordsOf("proxied.com"), QStringList{"one"});
    QCOMPARE(topLevelTexts(treeOf(window.get())).constLast(), QStringLiteral("proxied.com"));
    QVERIFY(!window->findChild<QProgressBar*>(QStringLiteral("progressBarKeyCheck"))->isVisible());
}

void TestProfileCommands::cancelledNewProfileStoresNothing()
{
    auto window = loadedWindow();
    const QStringList before = storedRows();
    QVERIFY(runModal(
        "DialogNewProject", [&] { trigger(window.get(), "action_New_Project"); },
        [](QDialog* dialog) { dialog->findChild<QPushButton*>(QStringLiteral("pushButtonCancel"))->click(); }));
    QCOMPARE(storedRows(), before);
    // The bench holds three profiles: shop, the empty profile and lonely. A cancelled dialog must
    // leave exactly these.
    QCOMPARE(topLevelRowCount(treeOf(window.get())), 3);
}

void TestProfileCommands::settingSearchEngines_data()
{
    QTest::addColumn<bool>("forAll");
    QTest::newRow("current profile") << false;
    QTest::newRow("every profile") << true;
}

void TestProfileCommands::settingSearchEngines()
{
    QFETCH(bool, forAll);
    auto window = loadedWindow();
    ProfileTreeView* tree = treeOf(window.get());
    // The current row is a keyword of shop, not shop itself. The command still acts on its
    // profile.
    makeCurrent(tree, itemAt(tree, {shop, "cheap"}));
    const QStringList lonelyBefore = resultRowsOf(lonely);
    if (forAll)
        ModalSeam::queueAnswer(QMessageBox::Yes);
    const auto addBing = [&](QDialog* dialog) {
        ChooserDriver(dialog, "treeWidgetEngineList", "treeWidgetSettingEngines").toggle(bing);
        dialog->findChild<QCheckBox*>(QStringLiteral("checkBoxApplyEngineSettingsToAll"))->setChecked(forAll);
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOk"))->click();
    };
    QVERIFY(runModal(
        "DialogSetSearchEngine", [&] { trigger(window.get(), "action_Set_Search_Engine"); }, addBing));
    if (forAll) {
        // Changing every profile reloads them all and disables the window meanwhile. The test
        // waits up to 5 s for it to come back.
        QVERIFY(QTest::qWaitFor([&] { return window->isEnabled(); }, 5000));
        QTest::qWait(50);
    }

    const QStringList keys =
        column(QStringLiteral("SELECT engines FROM projects WHERE pro_url=?"), {shop}).value(0).split(QLatin1Char(','));
    QVERIFY2(keys.contains(bing), qPrintable(keys.join(QLatin1Char(','))));
    // Every keyword of the shop got a fresh row of the new variant; none went.
    const QStringList shopRows = resultRowsOf(shop);
    // Each of shop's five keywords must gain exactly one Bing row at position 0.
    for (const char* keyword : {"apple", "blue", "cheap", "red", "zeta"})
        QVERIFY2(shopRows.contains(QLatin1String(keyword) + QStringLiteral("|Bing|Canada_French|0")), keyword);
    // Shop had 15 rows: five keywords times three keys. Adding Bing adds one row per keyword, so
    // 15 + 5 = 20.
    QCOMPARE(shopRows.size(), 15 + 5);
    // The other profiles follow only when asked to.
    const QString lonelyKeys =
        column(QStringLiteral("SELECT engines FROM projects WHERE pro_url=?"), {lonely}).value(0);
    // Lonely's keys match shop's new keys exactly when the change was applied to all.
    QCOMPARE(lonelyKeys == keys.join(QLatin1Char(',')), forAll);
    // The lonely keyword had no rows: one for each key it did not have.
    QCOMPARE(resultRowsOf(lonely).size(), lonelyBefore.size() + (forAll ? 3 : 0));

    // The loaded keywords show the new variant; the tree kept the profile's
    // keyword current (a refresh of every profile starts over from its profile).
    QStringList loadedKeys;
    // The keyword object already in the session must carry the new variant. Its engine and
    // language are joined with "_" so they compare with the stored keys.
    for (const EngineItem* item : window->session()->keyword(shop, "cheap")->engines())
        loadedKeys.append(item->engineName + QLatin1Char('_') + item->language);
    QCOMPARE(loadedKeys, keys);
    // Only in the single-profile case must the tree keep "cheap" current. The reload of every
    // profile may move it.
    if (!forAll)
        QCOMPARE(currentRowOf(tree)->text(0), QStringLiteral("cheap"));
    VERIFY_INDEXES(window.get());
}

void TestProfileCommands::duplicatingProfiles()
{
    auto window = loadedWindow();
    // Shop's keys are read before the command, so each copy can be compared with them.
    const QString shopKeys = column(QStringLiteral("SELECT engines FROM projects WHERE pro_url=?"), {shop}).value(0);
    const QStringList lonelyBefore = resultRowsOf(lonely);
    const auto duplicate = [](QDialog* dialog) {
        // The dialog must open with shop as the source profile.
        QCOMPARE(dialog->findChild<QComboBox*>(QStringLiteral("comboBoxFromProfile"))->currentText(), shop);
        // Unticking zeta and red leaves apple, blue and cheap. These three are all each copy must
        // receive.
        untick(dialog->findChild<QListWidget*>(QStringLiteral("listWidgetSelectKeywords")), {"zeta", "red"});
        // An address that is a profile already is passed over.
        dialog->findChild<QTextEdit*>(QStringLiteral("textEditNewProfilesUrl"))
            ->setPlainText(QStringLiteral("copy-one.com\ncopy'two.com\nlonely.org"));
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOK"))->click();
    };
    QVERIFY(runModal(
        "DialogDuplicateProfile", [&] { trigger(window.get(), "actionDuplicate_Profile"); }, duplicate));
    // Duplication reloads every profile, so the test waits for that to finish before reading the
    // tree.
    QVERIFY(waitForReload(window.get()));

    for (const QString& url : {QStringLiteral("copy-one.com"), QStringLiteral("copy'two.com")}) {
        QCOMPARE(column(QStringLiteral("SELECT engines FROM projects WHERE pro_url=?"), {url}), QStringList{shopKeys});
        QStringList keywords = keywordsOf(url);
        keywords.sort();
        QCOMPARE(keywords, (QStringList{"apple", "blue", "cheap"}));
        // Each copy has three keywords under shop's three keys, so 3 * 3 = 9 result rows.
        QCOMPARE(resultRowsOf(url).size(), 3 * 3);
        QVERIFY2(itemAt(treeOf(window.get()), {url}), qPrintable(url));
        QCOMPARE(itemAt(treeOf(window.get()), {url})->childCount(), 3);
    }
    QCOMPARE(keywordsOf(lonely), QStringList{"lonely keyword"});
    QCOMPARE(resultRowsOf(lonely), lonelyBefore);
    // Three profiles plus two copies make five top-level rows.
    QCOMPARE(topLevelRowCount(treeOf(window.get())), 5);
    VERIFY_INDEXES(window.get());
}

void TestProfileCommands::addingKeywordsToSeveralProfiles()
{
    auto window = loadedWindow();
    const QStringList emptyBefore = keywordsOf(emptyProfile);
    const auto add = [](QDialog* dialog) {
        dialog->findChild<QTextEdit*>(QStringLiteral("textEditSelectedKeywords"))
            ->setPlainText(QStringLiteral("alpha\ndon't\napple"));
        // The empty profile is left out, so it must not gain any keyword.
        untick(dialog->findChild<QListWidget*>(QStringLiteral("listWidgetSelectProfiles")), {emptyProfile});
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOK"))->click();
    };
    QVERIFY(runModal(
        "DialogAddToMultipleProfiles", [&] { trigger(window.get(), "action_Add_Keywords_to_Multiple_Profiles"); },
        add));
    QVERIFY(waitForReload(window.get()));

    // Each profile gets the keywords it lacks, with a row per variant of its own.
    QCOMPARE(keywordsOf(shop).mid(5), (QStringList{"alpha", "don't"}));
    // Lonely had none of the three, so all three are appended in typed order.
    QCOMPARE(keywordsOf(lonely), (QStringList{"lonely keyword", "alpha", "don't", "apple"}));
    QCOMPARE(keywordsOf(emptyProfile), emptyBefore);
    // A new keyword row is made only for the profile's own keys. Lonely has just the Google
    // variant.
    QCOMPARE(column(QStringLiteral("SELECT engine_name || '_' || language FROM engines WHERE pro_url=? AND "
                                   "keyword_id=?"),
                    {lonely, QStringLiteral("don't")}),
             QStringList{google});
    // The SQL literal doubles the quote, so 'don''t' matches the keyword don't. Two new keywords
    // times shop's three keys give 6.
    QCOMPARE(column(QStringLiteral("SELECT count(*) FROM engines WHERE pro_url=? AND keyword_id IN ('alpha', "
                                   "'don''t')"),
                    {shop}),
             QStringList{"6"});
    QCOMPARE(itemAt(treeOf(window.get()), {lonely})->childCount(), 4);
    VERIFY_INDEXES(window.get());
}

void TestProfileCommands::renamingAProfile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("stored");

    // Leading and trailing blanks are dropped, and an inner run of blanks becomes one space.
    QTest::newRow("blanks simplified") << "  new   shop.com " << true << "Rename Finished"
                                       << "new shop.com";
    QTest::newRow("apostrophe") << "o'neil's.com" << true << "Rename Finished"
                                << "o'neil's.com";
    // Renaming to another profile's name or to the same name must be refused, and shop must stay
    // stored.
    QTest::newRow("existing") << "lonely.org" << true << "Profile Already Exist" << shop;
    QTest::newRow("same name") << "shop.com" << true << "Profile Already Exist" << shop;
    // A name of blanks only is refused as empty, which is not the same as cancelling the prompt.
    QTest::newRow("empty") << "   " << true << "Empty Profile Name" << shop;
    // A null typed value means the name prompt is cancelled. No result box follows.
    QTest::newRow("cancelled name") << QString() << true << QString() << shop;
    QTest::newRow("not confirmed") << QString() << false << QString() << shop;
}

void TestProfileCommands::renamingAProfile()
{
    QFETCH(QString, typed);
    QFETCH(bool, confirmed);
    QFETCH(QString, box);
    QFETCH(QString, stored);
    // The proxy row gets an assigned area for lonely. After a rename every such area must be
    // cleared, even one that does not name the renamed profile.
    QVERIFY(runSql(QStringLiteral("INSERT INTO proxy(address, port, engines) VALUES('10.0.0.1', 80, ?)"),
                   {QStringLiteral("lonely.org#Google_USA_English")}));
    auto window = loadedWindow();
    ProfileTreeView* tree = treeOf(window.get());
    makeCurrent(tree, itemAt(tree, {shop, "blue"}));
    const QStringList before = storedRows();
    // Answers are taken in the order the boxes appear: the question, then the name prompt, then a
    // result box if any.
    ModalSeam::queueAnswer(confirmed ? QMessageBox::Yes : QMessageBox::No);
    if (confirmed)
        typed.isNull() ? ModalSeam::queueAnswer(QMessageBox::Cancel) : ModalSeam::queueAnswer(typed);
    if (!box.isEmpty())
        ModalSeam::queueAnswer(QMessageBox::Ok);
    trigger(window.get(), "actionRename_Profile");

    const QList<ModalSeam::Call> calls = ModalSeam::calls();
    QCOMPARE(calls.first().title, QStringLiteral("Rename Profile"));
    QCOMPARE(calls.first().text,
             QStringLiteral("Are you sure you want to rename the profile <b>shop.com</b>?<br>(Note: "
                            "This will reset all proxy assigned area.)"));
    QCOMPARE(calls.first().defaultButton, QMessageBox::No);
    if (confirmed)
        QCOMPARE(calls.at(1).text, QStringLiteral("Please enter a new name for profile <b>shop.com</b>"));
    // A result box, when there is one, is the third call. With fewer calls the expected title is
    // the empty string, which matches the rows with no box.
    QCOMPARE(calls.size() == 3 ? calls.constLast().title : QString(), box);
    QVERIFY(QTest::qWaitFor([&] { return window->isEnabled(); }, 5000));
    QTest::qWait(50);

    // In the unchanged cases both the stored rows and the proxy's area must be exactly as before.
    if (stored == shop) {
        QCOMPARE(storedRows(), before);
        QCOMPARE(proxyAreas(), QStringList{"lonely.org#Google_USA_English"});
        return;
    }
    // Ordered by id, the renamed profile keeps shop's first place. The profile's id is therefore
    // kept, not replaced by a new row.
    QCOMPARE(column(QStringLiteral("SELECT pro_url FROM projects ORDER BY id")),
             (QStringList{stored, emptyProfile, lonely}));
    QCOMPARE(keywordsOf(stored).size(), 5);
    QCOMPARE(resultRowsOf(stored).size(), 15);
    // No result row may remain under the old address.
    QVERIFY(resultRowsOf(shop).isEmpty());
    // Every proxy lost its assigned areas, as the question said.
    QCOMPARE(proxyAreas(), QStringList{""});
    // The tree shows each profile once, the renamed one with its keywords.
    QStringList shown = topLevelTexts(tree);
    shown.sort();
    QStringList expected{stored, emptyProfile, lonely};
    expected.sort();
    QCOMPARE(shown, expected);
    QCOMPARE(itemAt(tree, {stored})->childCount(), 5);
    VERIFY_INDEXES(window.get());
}

void TestProfileCommands::removingAProfile_data()
{
    QTest::addColumn<bool>("groupView");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("confirmed");
    // The current row afterwards: the first profile's first keyword, as
    // after a reload (the profile itself in group view or without keywords).
    QTest::addColumn<QStringList>("currentAfter");

    // Selecting a keyword, a group, or a keyword inside a group must be refused. The current row
    // must not move.
    QTest::newRow("keyword selected")
        << false << QStringList{shop, "apple"}
        << "You are not selecting a profile. Please select the profile you want to remove." << false
        << QStringList{shop, "apple"};
    QTest::newRow("group selected") << true << QStringList{shop, "Colours"}
                                    << "This is a group item, please select a profile to remove." << false
                                    << QStringList{shop, "Colours"};
    QTest::newRow("keyword in a group") << true << QStringList{shop, "Colours", "red"}
                                        << "You are not selecting a profile. Please select the profile you want to "
                                           "remove."
                                        << false << QStringList{shop, "Colours", "red"};
    QTest::newRow("cancelled") << false << QStringList{shop} << QString() << false << QStringList{shop};
    // When shop, the first profile, is removed, the empty profile becomes first. It has no
    // keywords, so the profile row itself is current.
    QTest::newRow("profile") << false << QStringList{shop} << QString() << true << QStringList{emptyProfile};
    QTest::newRow("profile in group view")
        << true << QStringList{shop} << QString() << true << QStringList{emptyProfile};
    // A profile without keywords has no children and no parent.
    QTest::newRow("empty profile") << false << QStringList{emptyProfile} << QString() << true
                                   << QStringList{shop, "apple"};
    // Removing lonely leaves shop first, so its first keyword, apple, becomes current.
    QTest::newRow("last profile") << false << QStringList{lonely} << QString() << true << QStringList{shop, "apple"};
}

void TestProfileCommands::removingAProfile()
{
    QFETCH(bool, groupView);
    QFETCH(QStringList, path);
    QFETCH(QString, refusal);
    QFETCH(bool, confirmed);
    QFETCH(QStringList, currentAfter);
    // A note is stored for shop so the test can show that removing the profile keeps its notes.
    QVERIFY(runSql(QStringLiteral("INSERT INTO note(create_date, pro_url, content) VALUES('2026-03-01', ?, 'kept')"),
                   {shop}));
    auto window = loadedWindow();
    setGroupView(window.get(), groupView);
    ProfileTreeView* tree = treeOf(window.get());
    makeCurrent(tree, itemAt(tree, path));
    const QStringList before = storedRows();
    // A refusal is dismissed with Ok. Otherwise Yes confirms the removal and Cancel declines it.
    ModalSeam::queueAnswer(refusal.isEmpty() && confirmed
                               ? QMessageBox::Yes
                               : (refusal.isEmpty() ? QMessageBox::Cancel : QMessageBox::Ok));
    trigger(window.get(), "action_Remove_Project");

    // Whatever the case, exactly one box may appear: either the refusal or the confirmation.
    QCOMPARE(ModalSeam::calls().size(), 1);
    if (!refusal.isEmpty()) {
        QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Not a Profile"));
        QCOMPARE(ModalSeam::lastCall().text, refusal);
    } else {
        QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Remove Profile"));
        QCOMPARE(ModalSeam::lastCall().text,
                 QStringLiteral("Are you sure you want to remove profile <b>%1</b>?<br><b>This will delete the "
                                "database and all the ranking history!</b>")
                     .arg(path.constFirst()));
        // Cancel is the default button, so pressing Enter does not delete anything.
        QCOMPARE(ModalSeam::lastCall().defaultButton, QMessageBox::Cancel);
    }
    // The next command's target is the row the user sees selected.
    QCOMPARE(currentRowOf(tree), itemAt(tree, currentAfter));
    // Exactly one row may be selected, and it must be the current one.
    QCOMPARE(selectedRows(tree), QList<TreeRow>{itemAt(tree, currentAfter)});
    if (!confirmed) {
        QCOMPARE(storedRows(), before);
        QCOMPARE(topLevelRowCount(tree), 3);
        return;
    }
    const QString url = path.constFirst();
    // The views follow the new current row.
    const QString shownInfo = window->findChild<QLabel*>(QStringLiteral("labelProKeywordInfo"))->text();
    // The keyword info label must already name the new current profile. Its text begins "(<b>"
    // followed by that address and "</b>-".
    QVERIFY2(shownInfo.startsWith(QStringLiteral("(<b>%1</b>-").arg(currentAfter.constFirst())), qPrintable(shownInfo));
    QVERIFY(!column(QStringLiteral("SELECT pro_url FROM projects")).contains(url));
    QVERIFY(keywordsOf(url).isEmpty());
    QVERIFY(resultRowsOf(url).isEmpty());
    // Its notes stay.
    QCOMPARE(column(QStringLiteral("SELECT content FROM note WHERE pro_url=?"), {shop}), QStringList{"kept"});
    QVERIFY(!itemAt(tree, {url}));
    // Three profiles less the removed one leave two.
    QCOMPARE(topLevelRowCount(tree), 2);
    QCOMPARE(statusText(window.get()), QStringLiteral("Profile %1 removed!").arg(url));
    VERIFY_INDEXES(window.get());
}

void TestProfileCommands::removingAllProfiles_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestProfileCommands::removingAllProfiles()
{
    QFETCH(bool, confirmed);
    auto window = loadedWindow();
    ProfileTreeView* tree = treeOf(window.get());
    makeCurrent(tree, itemAt(tree, {shop, "blue"}));
    const QStringList before = storedRows();
    // Categories are read before the command. Removing every profile must not touch them.
    const QStringList categories = column(QStringLiteral("SELECT category FROM category ORDER BY 1"));
    // Yes confirms, and the queued Ok then closes the "finished" box. A cancelled run queues only
    // the Cancel.
    ModalSeam::queueAnswer(confirmed ? QMessageBox::Yes : QMessageBox::Cancel);
    if (confirmed)
        ModalSeam::queueAnswer(QMessageBox::Ok);
    trigger(window.get(), "actionRemove_All_Projects");
    QCOMPARE(ModalSeam::calls().first().title, QStringLiteral("Remove All Profiles"));
    QCOMPARE(ModalSeam::calls().first().defaultButton, QMessageBox::Cancel);
    if (!confirmed) {
        QCOMPARE(ModalSeam::calls().size(), 1);
        QCOMPARE(storedRows(), before);
        QCOMPARE(topLevelRowCount(tree), 3);
        return;
    }
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Profiles remove finished"));
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("All the profiles removed from the database!"));
    QVERIFY(storedRows().isEmpty());
    QCOMPARE(column(QStringLiteral("SELECT category FROM category ORDER BY 1")), categories);
    QCOMPARE(topLevelRowCount(tree), 0);
    // The window's loaded keyword list and the detail table must be emptied along with the tree.
    QVERIFY(window->keywordProjects().isEmpty());
    QCOMPARE(window->findChild<QTableView*>(QStringLiteral("tableWidgetDetail"))->model()->rowCount(), 0);

    // Nothing left: the command does nothing and says nothing.
    trigger(window.get(), "actionRemove_All_Projects");
    // The call count stays at 2. The second trigger, with no profile left, brings up no box at
    // all.
    QCOMPARE(ModalSeam::calls().size(), 2);
}

void TestProfileCommands::categoryBoxAndTreeAgreeAfterCommands_data()
{
    QTest::addColumn<QString>("command");
    // The box afterwards: a command that adds profiles outside the category
    // shows every profile again, so that the user sees them, as a reload does.
    QTest::addColumn<QString>("boxAfter");
    // A profile that must be shown afterwards.
    QTest::addColumn<QString>("shown");

    QTest::newRow("new profile") << "new profile"
                                 << "All Profiles"
                                 << "new-shop.com";
    QTest::newRow("duplicate") << "duplicate"
                               << "All Profiles"
                               << "copy-one.com";
    QTest::newRow("import list") << "import list"
                                 << "All Profiles"
                                 << "listed.example";
    QTest::newRow("import data file") << "import data file"
                                      << "All Profiles"
                                      << "www.example.com";
    // The empty profile gets keywords: outside the category it is hidden now.
    QTest::newRow("keywords for several profiles") << "keywords for several"
                                                   << "Shops" << shop;
    QTest::newRow("rename") << "rename"
                            << "Shops"
                            << "new-name.com";
    QTest::newRow("group view") << "group view"
                                << "Shops" << shop;
}

void TestProfileCommands::categoryBoxAndTreeAgreeAfterCommands()
{
    QFETCH(QString, command);
    QFETCH(QString, boxAfter);
    QFETCH(QString, shown);
    auto window = loadedWindow();
    ProfileTreeView* tree = treeOf(window.get());
    // Choosing "Shops" hides lonely, which is outside that category, as the next line confirms.
    categoryBox(window.get())->setCurrentText(QStringLiteral("Shops"));
    QVERIFY(itemAt(tree, {lonely}).isHidden());
    QString why;
    QVERIFY2(treeAgreesWithCategoryBox(window.get(), &why), qPrintable(why));

    if (command == QLatin1String("new profile")) {
        QVERIFY(runModal(
            "DialogNewProject", [&] { trigger(window.get(), "action_New_Project"); },
            [&](QDialog* dialog) { fillNewProfile(dialog, shown, {"shoes"}, {google}, false); }));
    } else if (command == QLatin1String("duplicate")) {
        QVERIFY(runModal(
            "DialogDuplicateProfile", [&] { trigger(window.get(), "actionDuplicate_Profile"); },
            [&](QDialog* dialog) {
                dialog->findChild<QTextEdit*>(QStringLiteral("textEditNewProfilesUrl"))->setPlainText(shown);
                dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOK"))->click();
            }));
    } else if (command == QLatin1String("import list")) {
        QFile list(m_bench.views.home->path() + QStringLiteral("/list.csv"));
        // The list file has one line, "address,keyword". A write that returns zero or -1 fails the
        // test.
        QVERIFY(list.open(QIODevice::WriteOnly) && list.write(shown.toUtf8() + ",listed keyword\n") > 0);
        list.close();
        // The Ok answers a box that comes before the file prompt. The file name is queued second,
        // so it answers the prompt.
        ModalSeam::queueAnswer(QMessageBox::Ok);
        ModalSeam::queueAnswer(list.fileName());
        QVERIFY(runModal(
            "DialogImportProfileFromFile", [&] { trigger(window.get(), "actionImport_Profile_From_File"); },
            [](QDialog* dialog) {
                ChooserDriver(dialog, "treeWidgetEngineList", "treeWidgetSettingEngines").toggle(google);
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            }));
    } else if (command == QLatin1String("import data file")) {
        ModalSeam::queueAnswer(QMessageBox::Ok);
        // The answers are, in order: an Ok, the path of a stored data file with two profiles, and
        // an Ok for the closing box.
        ModalSeam::queueAnswer(QStringLiteral(QUORVANE_TEST_DATA_DIR "/store6/two-profiles.pd"));
        ModalSeam::queueAnswer(QMessageBox::Ok);
        trigger(window.get(), "action_Import_Profile");
        // This command shows no dialog for runModal. The test waits instead until all three queued
        // answers are used, within 10 s.
        QVERIFY(QTest::qWaitFor([] { return ModalSeam::pendingAnswers() == 0; }, 10000));
    } else if (command == QLatin1String("keywords for several")) {
        QVERIFY(runModal(
            "DialogAddToMultipleProfiles", [&] { trigger(window.get(), "action_Add_Keywords_to_Multiple_Profiles"); },
            [](QDialog* dialog) {
                dialog->findChild<QTextEdit*>(QStringLiteral("textEditSelectedKeywords"))
                    ->setPlainText(QStringLiteral("alpha"));
                dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOK"))->click();
            }));
    } else if (command == QLatin1String("rename")) {
        makeCurrent(tree, itemAt(tree, {shop}));
        // Yes confirms the rename, the queued name answers the prompt, and Ok closes the result
        // box.
        ModalSeam::queueAnswer(QMessageBox::Yes);
        ModalSeam::queueAnswer(shown);
        ModalSeam::queueAnswer(QMessageBox::Ok);
        trigger(window.get(), "actionRename_Profile");
    } else {
        // The last row only switches to group view. The category must stay "Shops" and the tree
        // must still agree with it.
        setGroupView(window.get(), true);
    }
    // First the shown profile must appear in the tree, then any reload must end. Only after both
    // is the box read.
    QVERIFY(QTest::qWaitFor([&] { return itemAt(tree, {shown}).isValid(); }, 10000));
    QVERIFY(waitForReload(window.get()));

    QCOMPARE(categoryBox(window.get())->currentText(), boxAfter);
    QVERIFY(!itemAt(tree, {shown}).isHidden());
    QVERIFY2(treeAgreesWithCategoryBox(window.get(), &why), qPrintable(why));
    VERIFY_INDEXES(window.get());
}

void TestProfileCommands::runningCheckRefusesChanges()
{
    LateEngines engines;
    QVERIFY(engines.start());
    auto window = loadedWindow();
    QVERIFY(startLonelyCheck(window.get()));
    const QStringList before = storedRows();
    // Each pair gives a row to make current and an action. Every action must be refused while
    // lonely's check runs.
    const QList<std::pair<QStringList, const char*>> commands{
        {{shop}, "action_New_Project"},
        {{shop}, "action_Set_Search_Engine"},
        {{shop}, "actionRename_Profile"},
        {{shop}, "action_Remove_Project"},
        {{shop}, "actionRemove_All_Projects"},
        {{shop}, "actionDuplicate_Profile"},
        {{shop}, "action_Add_Keywords_to_Multiple_Profiles"},
    };
    // commandsNotRefusedWhileChecking returns the actions that went through. The list must be
    // empty, and the data file unchanged.
    QCOMPARE(commandsNotRefusedWhileChecking(window.get(), commands), QStringList());
    QCOMPARE(storedRows(), before);
    // The check is allowed to finish, so the bench ends with no check running.
    QVERIFY(waitForCheckEnd(window.get()));
}

void TestProfileCommands::lockedDataFileIsNamedInTheRefusal_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("refusal");
    // Only the rename row has a new name. It brings an extra prompt before the refusal and again
    // after it.
    QTest::newRow("rename profile") << QStringList{shop, "blue"} << "actionRename_Profile"
                                    << "renamed.com"
                                    << "Rename Profile"
                                    << "The profile could not be renamed.";
    QTest::newRow("remove keywords") << QStringList{shop, "apple"} << "action_Remove_Keyword" << QString()
                                     << "Remove Keywords"
                                     << "The keywords could not be removed.";
    QTest::newRow("remove profile") << QStringList{shop} << "action_Remove_Project" << QString() << "Remove Profile"
                                    << "The profile could not be removed.";
    QTest::newRow("remove all profiles") << QStringList{shop, "blue"} << "actionRemove_All_Projects" << QString()
                                         << "Remove All Profiles"
                                         << "The profiles could not be removed.";
}

// Another program holds the data file: the refusal says so, naming the file,
// and nothing changes.
void TestProfileCommands::lockedDataFileIsNamedInTheRefusal()
{
    QFETCH(QStringList, path);
    QFETCH(QString, action);
    QFETCH(QString, newName);
    QFETCH(QString, title);
    QFETCH(QString, refusal);
    auto window = loadedWindow();
    ProfileTreeView* tree = treeOf(window.get());
    // The given row is selected before the data file is locked, so the command has its target.
    selectItems(tree, {path});
    const QStringList before = storedRows();
    // FileTrouble holds the data file for as long as it is on. isOn must confirm the hold took
    // before any command runs.
    FileTrouble lock(SqlDb::instance()->dataFilePath(), nullptr);
    QVERIFY(lock.isOn());
    // Yes confirms the command, the name (if any) answers the prompt, and Ok closes the refusal.
    ModalSeam::queueAnswer(QMessageBox::Yes);
    if (!newName.isEmpty())
        ModalSeam::queueAnswer(newName);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    // The prompt comes back with the name; the user gives up.
    if (!newName.isEmpty())
        ModalSeam::queueAnswer(QMessageBox::Cancel);
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid during trigger.
    trigger(window.get(), action.toLatin1().constData());

    const QList<ModalSeam::Call> calls = ModalSeam::calls();
    // With a new name the prompt comes back after the refusal, so the refusal is second from last.
    // Otherwise it is the last call.
    const ModalSeam::Call told = calls.value(calls.size() - (newName.isEmpty() ? 1 : 2));
    QCOMPARE(told.kind, ModalSeam::Kind::Warning);
    QCOMPARE(told.title, title);
    // The refusal text is followed by the data file's path, written with the platform's native
    // separators.
    QCOMPARE(told.text, refusal + QStringLiteral(" The file %1 is in use by another program.")
                                      .arg(QDir::toNativeSeparators(SqlDb::instance()->dataFilePath())));
    // The hold is released before the data file is read back and the tree checked.
    lock.end();
    QCOMPARE(storedRows(), before);
    // The selected row must still exist in the tree, so nothing was removed from the view.
    QVERIFY(itemAt(tree, path));
    VERIFY_INDEXES(window.get());
}

QTEST_MAIN(TestProfileCommands)
#include "tst_profilecommands.moc"
