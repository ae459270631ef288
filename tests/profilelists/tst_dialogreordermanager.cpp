// The order manager: the profiles and each profile's keywords as stored, the
// orders the user drags, and which order each profile ends up with.

#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "dialogs/order/DialogReorderManager.h"
#include "tests/profiledialogs/StrictSeam.h"
#include "tests/profilelists/WindowPicture.h"
#include "tests/store/StoreFixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// The profile created with no keywords, so its keyword order is an empty list.
const QString kShop = QStringLiteral("shop.example");
const QString kBlog = QStringLiteral("blog.example");
const QString kEmpty = QStringLiteral("empty.example");

QStringList textsOf(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

// What a drop of an internal move does to the list: the row moves. (A real
// drag needs a drag source, which a test cannot give a synthetic drop.)
void dragRow(QListWidget* list, int from, int to)
{
    // moveRow puts the row before the given destination row, counted as before the move: moving 2
    // to 0 puts the last row first, and moving 0 to 3 in a three-row list puts the first row last.
    QVERIFY(list->model()->moveRow(QModelIndex(), from, QModelIndex(), to));
}

} // namespace

class TestDialogReorderManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storedOrdersWithoutChoosingAProfile();
    void noteShowsUnlessTheOrderIsCustomised_data();
    void noteShowsUnlessTheOrderIsCustomised();
    void draggedKeywordsStayWithTheirProfile();
    void aProfileShownAgainKeepsItsDraggedOrder();
    void okTakesTheOrderOnScreenAndCancelRejects();

private:
    QListWidget* profileList() const { return m_dialog->findChild<QListWidget*>("listWidgetProfilesList"); }
    QListWidget* keywordList() const { return m_dialog->findChild<QListWidget*>("listWidgetKeywordsList"); }
    // Makes the profile with exactly that text current, which makes the dialog show that profile's
    // keywords.
    void show(const QString& profile) const
    {
        profileList()->setCurrentItem(profileList()->findItems(profile, Qt::MatchExactly).constFirst());
    }
    void openDialog();

    std::unique_ptr<StoreFixture> m_fixture;
    SqlDb* m_store = nullptr;
    std::unique_ptr<DialogReorderManager> m_dialog;
};

void TestDialogReorderManager::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_store = m_fixture->openStore(m_fixture->defaultDataFile());
    QVERIFY(m_store);
    const QStringList keys{QStringLiteral("Google_USA_English")};
    // The keywords are given in alphabetical order, so the custom order set next can be told apart
    // from it.
    QVERIFY(m_store->duplicateProfiles({kShop}, {"apple", "banana", "cherry"}, keys));
    QVERIFY(m_store->duplicateProfiles({kBlog}, {"news", "tips"}, keys));
    QVERIFY(m_store->duplicateProfiles({kEmpty}, {}, keys));
    // A customised order stored before: cherry first, the blog before the shop.
    QVERIFY(m_store->setKeywordId(kShop, QStringLiteral("cherry"), 0));
    QVERIFY(m_store->setKeywordId(kShop, QStringLiteral("apple"), 1));
    QVERIFY(m_store->setKeywordId(kShop, QStringLiteral("banana"), 2));
    QVERIFY(m_store->setProfileId(kBlog, 0));
    QVERIFY(m_store->setProfileId(kShop, 1));
    QVERIFY(m_store->setProfileId(kEmpty, 2));
    // The value that the "customised" row uses, so by default the dialog opens in the stored
    // custom order.
    ProgramOptions::instance()->setSortProfileListBy(2);
    StrictSeam::begin();
}

void TestDialogReorderManager::openDialog()
{
    m_dialog = std::make_unique<DialogReorderManager>();
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

void TestDialogReorderManager::cleanup()
{
    m_dialog.reset();
    const QString seamProblems = StrictSeam::end();
    // Puts the option back to 0 after each test.
    ProgramOptions::instance()->setSortProfileListBy(0);
    m_store = nullptr;
    m_fixture.reset();
    QVERIFY2(seamProblems.isEmpty(), qPrintable(seamProblems));
}

void TestDialogReorderManager::storedOrdersWithoutChoosingAProfile()
{
    openDialog();
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Manage Profiles and Keywords Order"));
    // Profiles come in their stored custom order: blog 0, shop 1, empty 2.
    QCOMPARE(m_dialog->sortedProfilesList(), (QStringList{kBlog, kShop, kEmpty}));
    // Nothing dragged yet: every profile keeps its stored order.
    QHash<int, QStringList> expected;
    expected.insert(0, {"news", "tips"});
    expected.insert(1, {"cherry", "apple", "banana"});
    expected.insert(2, {});
    QCOMPARE(m_dialog->sortedKeywordsList(), expected);
}

void TestDialogReorderManager::noteShowsUnlessTheOrderIsCustomised_data()
{
    QTest::addColumn<int>("profileOrder");
    QTest::addColumn<bool>("noteShown");
    QTest::addColumn<QStringList>("shopKeywords");
    QTest::newRow("customised") << 2 << false << QStringList{"cherry", "apple", "banana"};
    // With this option, the note shows and the shop's keywords start alphabetical instead of in
    // the stored custom order.
    QTest::newRow("by address") << 1 << true << QStringList{"apple", "banana", "cherry"};
}

void TestDialogReorderManager::noteShowsUnlessTheOrderIsCustomised()
{
    QFETCH(int, profileOrder);
    QFETCH(bool, noteShown);
    QFETCH(QStringList, shopKeywords);
    ProgramOptions::instance()->setSortProfileListBy(profileOrder);
    openDialog();
    const auto* note = m_dialog->findChild<QLabel*>(QStringLiteral("labelSortNote"));
    QCOMPARE(note->isVisible(), noteShown);
    QVERIFY(note->text().startsWith(QLatin1String("Note: The sort profiles settings is not in Customized Mode")));
    // Checks the exact run of 40 spaces between "dialog:" and "On main".
    QVERIFY(note->text().contains(QLatin1String("dialog:") + QString(40, QLatin1Char(' ')) + QLatin1String("On main")));
    // The lists start in the order the option gives.
    show(kShop);
    QCOMPARE(textsOf(keywordList()), shopKeywords);
    if (noteShown)
        keepPicture(m_dialog.get(), QStringLiteral("order-manager-note.png"));
}

void TestDialogReorderManager::draggedKeywordsStayWithTheirProfile()
{
    openDialog();
    show(kShop);
    // The shop starts as cherry, apple, banana; moving banana to the top gives banana, cherry,
    // apple.
    dragRow(keywordList(), 2, 0);
    QCOMPARE(m_dialog->currentKeywordsList(), (QStringList{"banana", "cherry", "apple"}));
    show(kBlog);
    QCOMPARE(m_dialog->currentKeywordsList(), (QStringList{"news", "tips"}));
    // Then the shop moves first: its keyword order goes with it, not with its old row.
    dragRow(profileList(), 1, 0);
    QCOMPARE(m_dialog->sortedProfilesList(), (QStringList{kShop, kBlog, kEmpty}));
    // Keys follow the new profile order, so the shop's dragged keywords now sit under key 0 and
    // the blog's under key 1.
    const QHash<int, QStringList> orders = m_dialog->sortedKeywordsList();
    QCOMPARE(orders.value(0), (QStringList{"banana", "cherry", "apple"}));
    QCOMPARE(orders.value(1), (QStringList{"news", "tips"}));
    QCOMPARE(orders.value(2), QStringList());
    keepPicture(m_dialog.get(), QStringLiteral("order-manager.png"));
}

void TestDialogReorderManager::aProfileShownAgainKeepsItsDraggedOrder()
{
    openDialog();
    show(kShop);
    // Cherry moves from the top to the end, which leaves apple, banana, cherry.
    dragRow(keywordList(), 0, 3);
    show(kBlog);
    show(kShop);
    // Shown again as the user left it, so leaving it keeps the order.
    QCOMPARE(textsOf(keywordList()), (QStringList{"apple", "banana", "cherry"}));
    show(kBlog);
    // Leaving the shop a second time keeps its dragged order under the shop's position, key 1.
    QCOMPARE(m_dialog->sortedKeywordsList().value(1), (QStringList{"apple", "banana", "cherry"}));
}

void TestDialogReorderManager::okTakesTheOrderOnScreenAndCancelRejects()
{
    openDialog();
    show(kBlog);
    dragRow(keywordList(), 1, 0);
    m_dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOK"))->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    // Key 0 is the blog, whose two keywords were swapped on screen before OK.
    QCOMPARE(m_dialog->sortedKeywordsList().value(0), (QStringList{"tips", "news"}));
    // The dialog only collects: nothing was stored.
    QCOMPARE(m_store->keywordsListInProfile(kBlog), (QStringList{"news", "tips"}));

    // Replaces the first dialog with a fresh one, so Cancel is tried with nothing changed.
    openDialog();
    m_dialog->findChild<QPushButton*>(QStringLiteral("pushButtonCancel"))->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
}

QTEST_MAIN(TestDialogReorderManager)
#include "tst_dialogreordermanager.moc"
