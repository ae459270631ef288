// The commands on a profile's keywords, driven through their menu actions:
// adding through the wizard and as combined keywords, removing the keywords
// selected in the tree or listed by a rank filter. Each case reads the data
// file and the tree afterwards.

#include "CommandsFixture.h"

#include "dialogs/keywords/WizardAddKeywords.h"
#include "dialogs/summary/KeywordsSummaryTable.h"
#include "tests/commands/EventLoopGaps.h"
#include "tests/support/AddKeywordsWizardAnswers.h"
#include "tests/support/FileTrouble.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextEdit>

using namespace commands;

namespace {

// Runs the add-keywords wizard of the command: the method (a radio button's
// name), the text of that method's box, the extra-information tick, the
// immediate check; then Finish.
bool runWizard(MainWindow* window, const char* method, int page, const QString& text, bool extraInfo, bool updateNow)
{
    // The title names shop.com, so callers make the shop current first. A failing QCOMPARE inside
    // the handler returns only from the handler; runModal's result is what the caller checks.
    return runModal(
        "WizardAddKeywords", [&] { trigger(window, "action_Add_Keyword"); },
        [&](QDialog* dialog) {
            auto* wizard = static_cast<WizardAddKeywords*>(dialog);
            QCOMPARE(wizard->windowTitle(), QStringLiteral("Add New Keywords For Profile: shop.com"));
            answerAddKeywordsWizard(wizard, method, page, text, extraInfo, updateNow);
            wizard->button(QWizard::FinishButton)->click();
        });
}

// Combines "red", "rock'n" with "shoes", "bags" in the combine dialog of the
// command and adds the results, and "cheap", to the profile at url.
bool combineInto(MainWindow* window, const QString& url)
{
    const auto combine = [&](QDialog* dialog) {
        // Two words in each group give four combinations, checked in order as red shoes, red bags,
        // rock'n shoes, rock'n bags.
        dialog->findChild<QTextEdit*>(QStringLiteral("textEditGroup1"))->setPlainText(QStringLiteral("red\nrock'n"));
        dialog->findChild<QTextEdit*>(QStringLiteral("textEditGroup2"))->setPlainText(QStringLiteral("shoes\nbags"));
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonCombine"))->click();
        // A result the user adds by hand, and one the shop has already.
        auto* results = dialog->findChild<QTextEdit*>(QStringLiteral("textEditCombineResults"));
        // "cheap" is added to the results by hand after combining.
        results->setPlainText(results->toPlainText() + QStringLiteral("\ncheap"));
        // The profile named by url answers the first prompt and Yes the second; both are queued
        // before the add button asks.
        ModalSeam::queueAnswer(url);
        ModalSeam::queueAnswer(QMessageBox::Yes);
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonAddToProfile"))->click();
    };
    return runModal("DialogKeywordsCombine", [&] { trigger(window, "actionKeywords_Combine"); }, combine);
}

// The result rows of resultRowsOf() that belong to the keyword.
QStringList rowsOfKeyword(const QStringList& rows, const QString& keyword)
{
    QStringList found;
    for (const QString& row : rows) {
        // The '|' after the name keeps "red" from matching rows of "red shoes". Rows keep the
        // order resultRowsOf gives.
        if (row.startsWith(keyword + QLatin1Char('|')))
            found.append(row);
    }
    return found;
}

// Names of a profile of a large site, each with an apostrophe.
QStringList tenThousandNames()
{
    QStringList names;
    // Numbers 0 to 9999 make every name unique, and each name carries an apostrophe.
    for (int number = 0; number < 10000; ++number)
        names.append(QStringLiteral("keyword %1 o'clock").arg(number));
    return names;
}

QString extraInfoOf(const QString& keyword)
{
    // Always read from the shop profile.
    return SqlDb::instance()->extraInfoOfKeyword(shop, keyword);
}

} // namespace

class TestKeywordCommands : public QObject
{
    Q_OBJECT

private slots:
    // A fresh bench per test function and data row.
    void init() { QVERIFY(m_bench.start()); }
    void cleanup();

    void wizardAddsKeywords_data();
    void wizardAddsKeywords();
    void wizardImportsExtraInformation();
    void wizardKeepsItsKeywordsWhileAnotherProgramHoldsTheFile();
    void wizardChecksTheNewKeywordsAtOnce_data();
    void wizardChecksTheNewKeywordsAtOnce();
    void combiningKeywords_data();
    void combiningKeywords();
    void removingByRankRange_data();
    void removingByRankRange();
    void runningCheckRefusesKeywordChanges();
    void removingSelectedKeywords_data();
    void removingSelectedKeywords();
    void summaryIsBuiltOncePerCommand_data();
    void summaryIsBuiltOncePerCommand();
    void tenThousandKeywordsAreAddedQuickly();
    void tenThousandKeywordsThroughTheWizard();

private:
    CommandBench m_bench;
};

void TestKeywordCommands::cleanup()
{
    // An empty report from finish means the case left nothing wrong behind.
    const QString problems = m_bench.finish();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestKeywordCommands::wizardAddsKeywords_data()
{
    QTest::addColumn<bool>("groupView");
    QTest::newRow("flat view") << false;
    QTest::newRow("group view") << true;
}

void TestKeywordCommands::wizardAddsKeywords()
{
    QFETCH(bool, groupView);
    auto window = loadedWindow();
    // The view is set before anything is made current, so the paths used later match the chosen
    // view.
    setGroupView(window.get(), groupView);
    ProfileTreeView* tree = treeOf(window.get());
    makeCurrent(tree, itemAt(tree, {shop}));
    const QStringList before = keywordsOf(shop);
    // apple is the profile's already: the wizard leaves it out.
    QVERIFY(runWizard(window.get(), "radioButtonManually", WizardAddKeywords::ManualInputPageId,
                      QStringLiteral("new one\ndon't stop\napple"), false, false));

    // The new keywords are stored after the old ones, in the order typed; apple is not stored a
    // second time.
    QCOMPARE(keywordsOf(shop), (before + QStringList{"new one", "don't stop"}));
    // Each new keyword gets one row per variant with rank 0; "don't stop" comes first because
    // resultRowsOf sorts the rows as text.
    const QStringList results = rowsOfKeyword(resultRowsOf(shop), QStringLiteral("don't stop")) +
                                rowsOfKeyword(resultRowsOf(shop), QStringLiteral("new one"));
    QCOMPARE(results, (QStringList{"don't stop|Bing|United Kingdom_English|0", "don't stop|Google|USA_English|0",
                                   "don't stop|Yahoo|USA_English|0", "new one|Bing|United Kingdom_English|0",
                                   "new one|Google|USA_English|0", "new one|Yahoo|USA_English|0"}));
    // Without imported information the keywords keep theirs.
    QCOMPARE(extraInfoOf(QStringLiteral("blue")), QStringLiteral("top seller"));
    // Directly under the profile, in both views; the flat view shows them
    // after its other keywords (the group view lists the ungrouped ones by name).
    const QStringList shown = childTexts(itemAt(tree, {shop}));
    QVERIFY(shown.contains(QStringLiteral("new one")) && shown.contains(QStringLiteral("don't stop")));
    if (!groupView)
        QCOMPARE(shown.mid(shown.size() - 2), (QStringList{"new one", "don't stop"}));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("labelKeyCheckProcess"))->text(),
             QStringLiteral("Adding keywords finished."));
    // keepPicture saves a screenshot under a name for each view; the call must succeed.
    QVERIFY(keepPicture(window.get(), groupView ? QStringLiteral("keywords-added-group-view.png")
                                                : QStringLiteral("keywords-added.png")));
    QVERIFY(window->isEnabled());
    // Once adding ends the window is enabled again and the progress bar is hidden.
    QVERIFY(!window->findChild<QProgressBar*>(QStringLiteral("progressBarKeyCheck"))->isVisible());
    VERIFY_INDEXES(window.get());
}

// Another program holds the data file when Finish is pressed: the box names
// it at once, the wizard stays open with the keywords, and Finish once the
// file is free stores each of them once. The window answers throughout.
void TestKeywordCommands::wizardKeepsItsKeywordsWhileAnotherProgramHoldsTheFile()
{
    auto window = loadedWindow();
    ProfileTreeView* tree = treeOf(window.get());
    makeCurrent(tree, itemAt(tree, {shop}));
    const QStringList before = keywordsOf(shop);
    // The lock is on before the wizard opens and is lifted inside the handler, between the two
    // Finish clicks.
    FileTrouble lock(SqlDb::instance()->dataFilePath(), nullptr);
    QVERIFY(lock.isOn());
    bool keptOpen = false;
    QStringList kept;
    ModalSeam::Call told;
    QStringList storedMeanwhile;
    // Gaps in the event loop are timed over the whole wizard run, both the failing and the
    // successful Finish included.
    const commandtests::EventLoopGaps gaps;
    QVERIFY(runModal(
        "WizardAddKeywords", [&] { trigger(window.get(), "action_Add_Keyword"); },
        [&](QDialog* dialog) {
            auto* wizard = static_cast<WizardAddKeywords*>(dialog);
            answerAddKeywordsWizard(wizard, "radioButtonManually", WizardAddKeywords::ManualInputPageId,
                                    QStringLiteral("new one\ndon't stop"), false, false);
            // Ok is queued for the warning the first Finish brings.
            ModalSeam::queueAnswer(QMessageBox::Ok);
            wizard->button(QWizard::FinishButton)->click();
            // The wizard's state and the data file are recorded right after the failed Finish,
            // before the lock ends.
            keptOpen = wizard->isVisible();
            kept = wizard->keywordsList();
            told = ModalSeam::lastCall();
            storedMeanwhile = keywordsOf(shop);
            lock.end();
            // The second Finish runs with the file free and must store the kept keywords.
            wizard->button(QWizard::FinishButton)->click();
        }));
    const qint64 longestGapMs = gaps.longestMs();
    QCOMPARE(told.kind, ModalSeam::Kind::Warning);
    QCOMPARE(told.title, QStringLiteral("Add New Keywords"));
    QCOMPARE(told.text, QStringLiteral("The keywords could not be added. The file %1 is in use by another program.")
                            .arg(QDir::toNativeSeparators(SqlDb::instance()->dataFilePath())));
    QVERIFY(keptOpen);
    QCOMPARE(kept, (QStringList{"new one", "don't stop"}));
    QCOMPARE(storedMeanwhile, before);
    // Two Finish clicks still store each keyword once, appended after the old ones.
    QCOMPARE(keywordsOf(shop), (before + QStringList{"new one", "don't stop"}));
    const QStringList shown = childTexts(itemAt(tree, {shop}));
    QCOMPARE(shown.count(QStringLiteral("new one")), 1);
    QCOMPARE(shown.count(QStringLiteral("don't stop")), 1);
    QVERIFY(window->isEnabled());
    QVERIFY2(longestGapMs < commandtests::EventLoopGaps::boundMs,
             qPrintable(QStringLiteral("the window stood still for %1 ms").arg(longestGapMs)));
}

void TestKeywordCommands::wizardImportsExtraInformation()
{
    auto window = loadedWindow();
    ProfileTreeView* tree = treeOf(window.get());
    // "cheap" is made current to check that the import leaves the current row where it was.
    makeCurrent(tree, itemAt(tree, {shop, "cheap"}));
    // A known keyword with information stays an entry: only its information changes.
    QVERIFY(runWizard(window.get(), "radioButtonFromFile", WizardAddKeywords::FilePageId,
                      QStringLiteral("seo tools, best tool\napple ,  red one , ignored"), true, false));
    QCOMPARE(keywordsOf(shop).constLast(), QStringLiteral("seo tools"));
    // Five keywords before plus "seo tools" make six; apple keeps its three result rows.
    QCOMPARE(keywordsOf(shop).size(), 6);
    QCOMPARE(rowsOfKeyword(resultRowsOf(shop), QStringLiteral("apple")).size(), 3);
    QCOMPARE(extraInfoOf(QStringLiteral("seo tools")), QStringLiteral("best tool"));
    QCOMPARE(extraInfoOf(QStringLiteral("apple")), QStringLiteral("red one"));
    QCOMPARE(extraInfoOf(QStringLiteral("blue")), QStringLiteral("top seller"));
    QCOMPARE(itemAt(tree, {shop, "apple"})->text(1), QStringLiteral("red one"));
    QCOMPARE(currentRowOf(tree)->text(0), QStringLiteral("cheap"));
    VERIFY_INDEXES(window.get());
}

void TestKeywordCommands::wizardChecksTheNewKeywordsAtOnce_data()
{
    QTest::addColumn<bool>("proxyMode");
    QTest::newRow("direct") << false;
    QTest::newRow("proxy mode without areas") << true;
}

void TestKeywordCommands::wizardChecksTheNewKeywordsAtOnce()
{
    QFETCH(bool, proxyMode);
    LateEngines engines;
    QVERIFY(engines.start());
    auto window = loadedWindow();
    // The option is set after the window loads, so only the immediate check started by the wizard
    // sees it.
    ProgramOptions::instance()->setIsProxyMode(proxyMode);
    ProfileTreeView* tree = treeOf(window.get());
    makeCurrent(tree, itemAt(tree, {shop}));
    // In proxy mode a warning is expected; Ok is queued for it before the wizard runs.
    if (proxyMode)
        ModalSeam::queueAnswer(QMessageBox::Ok);
    QVERIFY(runWizard(window.get(), "radioButtonManually", WizardAddKeywords::ManualInputPageId,
                      QStringLiteral("fresh\nnewer"), false, true));
    // The keywords stay added either way.
    QCOMPARE(keywordsOf(shop).mid(5), (QStringList{"fresh", "newer"}));
    auto* progress = window->findChild<QProgressBar*>(QStringLiteral("progressBarKeyCheck"));
    if (proxyMode) {
        QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Proxy Area Assigned Warning"));
        QVERIFY(!progress->isVisible());
        return;
    }
    // Only the new keywords' six variants are checked.
    QVERIFY(progress->isVisible());
    // Two new keywords times three variants gives a maximum of 6.
    QCOMPARE(progress->maximum(), 6);
    QVERIFY(waitForCheckEnd(window.get()));
    // The proxy option is turned off again only on the direct row; the proxy row returns before
    // this point.
    ProgramOptions::instance()->setIsProxyMode(false);
}

void TestKeywordCommands::combiningKeywords_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("profile with keywords")
        << shop << QStringList{"Bing|United Kingdom_English", "Google|USA_English", "Yahoo|USA_English"};
    // No first keyword to copy variants from: the keywords come without results.
    QTest::newRow("profile without keywords") << emptyProfile << QStringList();
}

void TestKeywordCommands::combiningKeywords()
{
    QFETCH(QString, url);
    QFETCH(QStringList, keys);
    auto window = loadedWindow();
    ProfileTreeView* tree = treeOf(window.get());
    // The lonely profile is current, but the queued answer decides which profile gets the
    // keywords.
    makeCurrent(tree, itemAt(tree, {lonely}));
    const QStringList before = keywordsOf(url);
    QVERIFY(combineInto(window.get(), url));
    // The first box offers the profiles in list order: shop, emptyProfile, lonely.
    QCOMPARE(ModalSeam::calls().first().items, (QStringList{shop, emptyProfile, lonely}));

    const QStringList combined{"red shoes", "red bags", "rock'n shoes", "rock'n bags"};
    QStringList expected = before + combined;
    // The shop has "cheap" already, so only a profile without it gets it appended.
    if (!before.contains(QStringLiteral("cheap")))
        expected.append(QStringLiteral("cheap"));
    QCOMPARE(keywordsOf(url), expected);
    for (const QString& keyword : combined) {
        const QStringList rows = rowsOfKeyword(resultRowsOf(url), keyword);
        QStringList expectedRows;
        for (const QString& key : keys)
            expectedRows.append(keyword + QLatin1Char('|') + key + QStringLiteral("|0"));
        QCOMPARE(rows, expectedRows);
    }
    // The existing keyword got no second set of rows.
    QCOMPARE(rowsOfKeyword(resultRowsOf(shop), QStringLiteral("cheap")).size(), 3);
    const QStringList shown = childTexts(itemAt(tree, {url}));
    for (const QString& keyword : combined)
        QVERIFY2(shown.contains(keyword), qPrintable(keyword));
    VERIFY_INDEXES(window.get());
}

void TestKeywordCommands::removingByRankRange_data()
{
    QTest::addColumn<int>("rank");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QStringList>("removed");
    // Latest ranks: red 0/-1/3, cheap 9/12/60, zeta 13 on Google and none
    // yet (0) on the other two; apple and blue stay within 50.
    QTest::newRow("above 50") << 50 << true << QStringList{"cheap", "red", "zeta"};
    // Same filter, but the confirmation is cancelled, so every stored row must stay.
    QTest::newRow("not confirmed") << 50 << false << QStringList();
    // Every keyword may go this way.
    QTest::newRow("above 0") << 0 << true << QStringList{"apple", "blue", "cheap", "red", "zeta"};
}

void TestKeywordCommands::removingByRankRange()
{
    QFETCH(int, rank);
    QFETCH(bool, confirmed);
    QFETCH(QStringList, removed);
    auto window = loadedWindow();
    ProfileTreeView* tree = treeOf(window.get());
    makeCurrent(tree, itemAt(tree, {shop, "blue"}));
    const QStringList before = storedRows();
    // The confirmation answer is queued before the command runs; the dialog itself is accepted in
    // the handler.
    ModalSeam::queueAnswer(confirmed ? QMessageBox::Yes : QMessageBox::Cancel);
    const auto filter = [&](QDialog* dialog) {
        dialog->findChild<QSpinBox*>(QStringLiteral("spinBoxRank"))->setValue(rank);
        // accept() skips the dialog's buttons and takes the spin box value as set.
        dialog->accept();
    };
    QVERIFY(runModal(
        "DialogRemoveKeywordByRankRange", [&] { trigger(window.get(), "actionRemove_Keywords_by_Rank_Range"); },
        filter));
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Remove Keywords"));
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("Are you sure you want to remove these keywords?"));
    QCOMPARE(ModalSeam::lastCall().defaultButton, QMessageBox::Yes);
    if (!confirmed) {
        QCOMPARE(storedRows(), before);
        return;
    }
    // The expected survivors are the five keywords minus the removed ones, already in name order.
    QStringList kept{"apple", "blue", "cheap", "red", "zeta"};
    for (const QString& name : removed)
        kept.removeAll(name);
    QStringList stored = keywordsOf(shop);
    // Stored keywords are sorted before comparing, so only which ones remain counts, not their
    // order.
    stored.sort();
    QCOMPARE(stored, kept);
    for (const QString& name : removed)
        QVERIFY(rowsOfKeyword(resultRowsOf(shop), name).isEmpty());
    QCOMPARE(statusText(window.get()), QStringLiteral("Keyword(s) removed!"));
    VERIFY_INDEXES(window.get());
}

void TestKeywordCommands::runningCheckRefusesKeywordChanges()
{
    LateEngines engines;
    QVERIFY(engines.start());
    auto window = loadedWindow();
    QVERIFY(startLonelyCheck(window.get()));
    const QStringList before = storedRows();
    // Each pair is the tree path to make current and the action that must be refused while the
    // check runs.
    const QList<std::pair<QStringList, const char*>> commands{
        {{shop}, "action_Add_Keyword"},
        {{shop}, "actionKeywords_Combine"},
        {{shop, "apple"}, "action_Remove_Keyword"},
        {{shop}, "actionRemove_Keywords_by_Rank_Range"},
    };
    // The helper lists the commands that were not refused; none may be, and the data file must not
    // change.
    QCOMPARE(commandsNotRefusedWhileChecking(window.get(), commands), QStringList());
    QCOMPARE(storedRows(), before);
    // The check must still end normally afterwards.
    QVERIFY(waitForCheckEnd(window.get()));
}

void TestKeywordCommands::removingSelectedKeywords_data()
{
    QTest::addColumn<bool>("groupView");
    QTest::addColumn<QList<QStringList>>("selection");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QStringList>("removed");

    // Refusal texts expected from the command, one for each way the selection can be wrong.
    const QString notKeyword =
        QStringLiteral("You are not selecting keywords. Please select the keywords you want to remove.");
    const QString profileOrGroup = QStringLiteral("Please make sure the profile or group item is not selected!");
    const QString oneProfile = QStringLiteral("Please select keywords of one profile only!");
    const QString all = QStringLiteral(
        "Sorry, if you want to delete all of keywords in profile, please just remove the profile directly.");
    // Every keyword of the shop, which the command refuses because nothing would be left.
    const QList<QStringList> allOfShop{{shop, "apple"}, {shop, "blue"}, {shop, "cheap"}, {shop, "red"}, {shop, "zeta"}};

    QTest::newRow("profile current") << false << QList<QStringList>{{shop}} << notKeyword << false << QStringList();
    QTest::newRow("profile selected too")
        << false << QList<QStringList>{{shop, "apple"}, {shop}} << profileOrGroup << false << QStringList();
    QTest::newRow("group selected") << true << QList<QStringList>{{shop, "apple"}, {shop, "Colours"}} << profileOrGroup
                                    << false << QStringList();
    QTest::newRow("across profiles") << false << QList<QStringList>{{shop, "apple"}, {lonely, "lonely keyword"}}
                                     << oneProfile << false << QStringList();
    QTest::newRow("every keyword") << false << allOfShop << all << false << QStringList();
    // The lonely profile's only keyword counts as all of its keywords and is refused too.
    QTest::newRow("only keyword") << false << QList<QStringList>{{lonely, "lonely keyword"}} << all << false
                                  << QStringList();
    // No refusal and no confirmation: the warning is answered with Cancel and nothing changes.
    QTest::newRow("cancelled") << false << QList<QStringList>{{shop, "apple"}} << QString() << false << QStringList();
    QTest::newRow("two keywords") << false << QList<QStringList>{{shop, "cheap"}, {shop, "apple"}} << QString() << true
                                  << QStringList{"apple", "cheap"};
    // In the group view a keyword leaves its group item; the group stays.
    QTest::newRow("grouped keywords") << true << QList<QStringList>{{shop, "Colours", "red"}, {shop, "Alpha", "zeta"}}
                                      << QString() << true << QStringList{"red", "zeta"};
}

void TestKeywordCommands::removingSelectedKeywords()
{
    QFETCH(bool, groupView);
    QFETCH(QList<QStringList>, selection);
    QFETCH(QString, refusal);
    QFETCH(bool, confirmed);
    QFETCH(QStringList, removed);
    auto window = loadedWindow();
    setGroupView(window.get(), groupView);
    ProfileTreeView* tree = treeOf(window.get());
    selectItems(tree, selection);
    const QStringList before = storedRows();
    const QStringList keptBefore = keywordsOf(shop);
    // A refused selection gets Ok for its information box, an accepted one Yes or Cancel for the
    // warning.
    ModalSeam::queueAnswer(refusal.isEmpty() ? (confirmed ? QMessageBox::Yes : QMessageBox::Cancel) : QMessageBox::Ok);
    trigger(window.get(), "action_Remove_Keyword");

    // Exactly one box per case, whether refusal or confirmation.
    QCOMPARE(ModalSeam::calls().size(), 1);
    if (!refusal.isEmpty()) {
        QCOMPARE(ModalSeam::lastCall().text, refusal);
        QCOMPARE(ModalSeam::lastCall().kind, ModalSeam::Kind::Information);
    } else {
        QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Remove Keywords"));
        QCOMPARE(ModalSeam::lastCall().kind, ModalSeam::Kind::Warning);
        QCOMPARE(ModalSeam::lastCall().defaultButton, QMessageBox::Cancel);
    }
    if (!confirmed) {
        QCOMPARE(storedRows(), before);
        return;
    }
    // Removal keeps the survivors in their stored id order.
    QStringList kept = keptBefore;
    for (const QString& name : removed)
        kept.removeAll(name);
    QCOMPARE(keywordsOf(shop), kept);
    for (const QString& name : removed) {
        // The rows are joined and searched for "name|", so no row of a removed keyword may remain.
        QVERIFY(!resultRowsOf(shop).join(QLatin1Char(',')).contains(name + QLatin1Char('|')));
        // The session has dropped the keyword too, and its count matches the data file.
        QVERIFY2(!window->session()->keyword(shop, name), qPrintable(name));
    }
    QCOMPARE(window->session()->profileByUrl(shop)->keywords().size(), kept.size());
    // The other profiles keep everything.
    QCOMPARE(keywordsOf(lonely), QStringList{"lonely keyword"});
    if (groupView) {
        // Colours keeps only blue after red goes; Alpha stays in the tree with no children.
        QCOMPARE(childTexts(itemAt(tree, {shop, "Colours"})), QStringList{"blue"});
        QVERIFY(itemAt(tree, {shop, "Alpha"}));
        QCOMPARE(itemAt(tree, {shop, "Alpha"})->childCount(), 0);
    }
    QCOMPARE(statusText(window.get()), QStringLiteral("Keyword(s) removed!"));
    QVERIFY(window->isEnabled());
    // Row, keyword and variant index fields are checked again after the removal.
    VERIFY_INDEXES(window.get());
}

void TestKeywordCommands::summaryIsBuiltOncePerCommand_data()
{
    QTest::addColumn<bool>("groupView");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("builds");
    QTest::addColumn<QString>("newRow");

    // Each row gives the view, the command, the profile that gets the keywords, the expected
    // builds and a keyword the summary must then list.
    QTest::newRow("wizard") << false << "wizard" << shop << 1 << "new one";
    QTest::newRow("wizard, group view") << true << "wizard" << shop << 1 << "new one";
    // The window does not ask for the summary after this command: the table
    // follows the session on its own.
    QTest::newRow("combined keywords") << false << "combine" << shop << 1 << "red shoes";
    // No build and no keyword to look for, since the shop's summary stays as it was.
    QTest::newRow("combined into another profile") << false << "combine" << lonely << 0 << "";
}

// The summary of the shop shows while a command adds keywords: it is built
// once when they are the shop's, not at all when another profile gets them.
void TestKeywordCommands::summaryIsBuiltOncePerCommand()
{
    QFETCH(bool, groupView);
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(int, builds);
    QFETCH(QString, newRow);
    auto window = loadedWindow();
    setGroupView(window.get(), groupView);
    ProfileTreeView* tree = treeOf(window.get());
    makeCurrent(tree, itemAt(tree, {shop}));
    const QAbstractItemModel* summary = window->findChild<KeywordsSummaryTable*>()->model();
    const int rowsBefore = summary->rowCount();
    // Each reset of the summary model counts as one build.
    QSignalSpy built(summary, &QAbstractItemModel::modelReset);
    if (command == QLatin1String("wizard")) {
        QVERIFY(runWizard(window.get(), "radioButtonManually", WizardAddKeywords::ManualInputPageId,
                          QStringLiteral("new one\nnew two"), false, false));
    } else {
        QVERIFY(combineInto(window.get(), target));
    }
    // Nothing is left to build later either.
    QTest::qWait(100);
    QCOMPARE(built.count(), builds);
    QStringList rows;
    for (int row = 0; row < summary->rowCount(); ++row)
        rows << summary->index(row, 0).data().toString();
    // The summary grows and lists the new keyword only when it was built.
    QCOMPARE(rows.size() > rowsBefore, builds > 0);
    QCOMPARE(rows.contains(newRow), builds > 0);
}

void TestKeywordCommands::tenThousandKeywordsAreAddedQuickly()
{
    auto window = loadedWindow();
    ProfileTreeView* tree = treeOf(window.get());
    makeCurrent(tree, itemAt(tree, {shop}));
    const QStringList names = tenThousandNames();
    // The shop's variant keys; every new keyword gets one row per key.
    const QStringList keys = SqlDb::instance()->fullEngineListByProject(shop);
    QElapsedTimer timer;
    timer.start();
    QList<Keyword*> added;
    // The session is called directly, without the wizard, so only adding, tree and summary are
    // timed.
    QVERIFY(window->session()->addKeywords(shop, names, keys, {}, &added));
    const qint64 elapsed = timer.elapsed();
    qInfo("10000 keywords with %d variants each added, tree and summary shown, in %lld ms", int(keys.size()), elapsed);
    // How fast is bench/keywordwizard's to say; here only that the work does
    // not grow out of hand with the list (a busy machine allowed for).
    QVERIFY2(elapsed < 20000, qPrintable(QString::number(elapsed)));
    QCOMPARE(added.size(), 10000);
    QCOMPARE(keywordsOf(shop).size(), 10005);
    // Five keywords times three variants gives 15 existing rows, plus 10000 times 3.
    QCOMPARE(column(QStringLiteral("SELECT count(*) FROM engines WHERE pro_url=?"), {shop}).value(0).toInt(),
             15 + 30000);
    QCOMPARE(itemAt(tree, {shop})->childCount(), 10005);
    const EngineItem* last = added.constLast()->engines().constLast();
    QCOMPARE(last->keywordId, names.constLast());
    QCOMPARE(last->projectIndex, 0);
    // The shop is profile 0; the last name sits after 5 old keywords and 9999 new ones, at 10004,
    // and its last variant is index 2.
    QCOMPARE(last->keywordIndex, 10004);
    QCOMPARE(last->engineIndex, 2);
}

void TestKeywordCommands::tenThousandKeywordsThroughTheWizard()
{
    auto window = loadedWindow();
    ProfileTreeView* tree = treeOf(window.get());
    makeCurrent(tree, itemAt(tree, {shop}));
    const QStringList names = tenThousandNames();
    QElapsedTimer timer;
    timer.start();
    // One keyword per line, the way the manual page takes them.
    QVERIFY(runWizard(window.get(), "radioButtonManually", WizardAddKeywords::ManualInputPageId,
                      names.join(QLatin1Char('\n')), false, false));
    const qint64 elapsed = timer.elapsed();
    qInfo("10000 keywords through the wizard (its checks included), stored and shown in %lld ms", elapsed);
    QVERIFY2(elapsed < 20000, qPrintable(QString::number(elapsed)));
    // 5 old plus 10000 new keywords, both stored and shown under the shop.
    QCOMPARE(keywordsOf(shop).size(), 10005);
    QCOMPARE(itemAt(tree, {shop})->childCount(), 10005);
}

QTEST_MAIN(TestKeywordCommands)
#include "tst_keywordcommands.moc"
