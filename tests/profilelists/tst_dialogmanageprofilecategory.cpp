// The category manager: what its two tables show, what each button stores,
// how the counts follow at once, and the boxes that refuse.

#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "dialogs/categories/DialogManageProfileCategory.h"
#include "gui/ModalSeam.h"
#include "tests/commands/EventLoopGaps.h"
#include "tests/profiledialogs/StrictSeam.h"
#include "tests/profilelists/WindowPicture.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/FileTrouble.h"
#include "tests/support/RefusedTextPrompt.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Three profiles: init puts the shop in "Shops" and the blog in "Blogs", and leaves the news site
// without a category.
const QString kShop = QStringLiteral("shop.example");
const QString kBlog = QStringLiteral("blog.example");
const QString kNews = QStringLiteral("news.example");

// Reads each row's cell texts and uses an empty string where a cell has no item, so every row
// keeps the full column count.
QList<QStringList> tableRows(const QTableWidget* table)
{
    QList<QStringList> rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < table->columnCount(); ++column)
            texts.append(table->item(row, column) ? table->item(row, column)->text() : QString());
        rows.append(texts);
    }
    return rows;
}

// Clears the selection, then selects whole rows; the current cell moves to the last row given,
// with NoUpdate so the selection is left as it is; an empty list leaves nothing selected and the
// current cell unchanged.
void selectRows(QTableWidget* table, const QList<int>& rows)
{
    table->clearSelection();
    for (int row : rows)
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (!rows.isEmpty())
        table->setCurrentCell(rows.constLast(), 0, QItemSelectionModel::NoUpdate);
}

} // namespace

class TestDialogManageProfileCategory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tablesShowTheStoredState();
    void addingACategory_data();
    void addingACategory();
    void categoryTheFileRefusesIsAskedForAgainWithWhatWasTyped();
    void profilesMoveIntoTheChosenCategory();
    void refusals_data();
    void refusals();
    void removingACategoryFreesItsProfiles_data();
    void removingACategoryFreesItsProfiles();
    void takingProfilesOut_data();
    void takingProfilesOut();
    void closingRejects();

private:
    QTableWidget* profiles() const { return m_dialog->findChild<QTableWidget*>("tableWidgetProfileList"); }
    QTableWidget* categories() const { return m_dialog->findChild<QTableWidget*>("tableWidgetCategoryList"); }
    // Finds any button by its object name and clicks it; the reply queued beforehand in ModalSeam
    // answers whatever box the click opens.
    void click(const char* name) const { m_dialog->findChild<QAbstractButton*>(QLatin1String(name))->click(); }
    QStringList storedCategoryRows() const;

    // The fixture owns the data file, the store is opened from it, the session reads the store,
    // and the dialog works on the session; cleanup tears these down in the reverse order.
    std::unique_ptr<StoreFixture> m_fixture;
    SqlDb* m_store = nullptr;
    std::unique_ptr<ProfileSession> m_session;
    std::unique_ptr<DialogManageProfileCategory> m_dialog;
};

void TestDialogManageProfileCategory::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_store = m_fixture->openStore(m_fixture->defaultDataFile());
    QVERIFY(m_store);
    // Fixes the profile sort option, so the order of the profile table does not depend on a value
    // set earlier.
    ProgramOptions::instance()->setSortProfileListBy(0);
    for (const QString& url : {kShop, kBlog, kNews})
        QVERIFY(m_store->duplicateProfiles({url}, {QStringLiteral("seo")}, {QStringLiteral("Google_USA_English")}));
    // "Shops" and "shops" are both stored as separate categories, and "Empty" is given no profile.
    for (const char* name : {"Shops", "Blogs", "Empty", "shops"})
        QVERIFY(m_store->addCategory(QLatin1String(name)));
    QVERIFY(m_store->setCategoryForProfile(kShop, QStringLiteral("Shops")));
    QVERIFY(m_store->setCategoryForProfile(kBlog, QStringLiteral("Blogs")));
    // The seam check starts only after the setup writes, so only what the session and the dialog
    // do is checked.
    StrictSeam::begin();
    m_session = std::make_unique<ProfileSession>(m_store);
    // Profiles are loaded into the session before the dialog is built from it.
    m_session->loadProfiles();
    m_dialog = std::make_unique<DialogManageProfileCategory>(m_session.get());
    m_dialog->show();
    // Waits until the window is exposed, so clicks and key presses reach a shown dialog.
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

void TestDialogManageProfileCategory::cleanup()
{
    // Dialog and session go before the seam is ended and the fixture dropped; the verify comes
    // last because a failing QVERIFY returns at once and would skip the teardown.
    m_dialog.reset();
    m_session.reset();
    const QString seamProblems = StrictSeam::end();
    m_store = nullptr;
    m_fixture.reset();
    QVERIFY2(seamProblems.isEmpty(), qPrintable(seamProblems));
}

// Reads the category table straight from the data file, not through the store object, so it shows
// what was actually written; in this query, upper case sorts before lower case, as the expected
// lists show.
QStringList TestDialogManageProfileCategory::storedCategoryRows() const
{
    QStringList names;
    for (const QVariantList& row :
         StoreFixture::rows(m_fixture->defaultDataFile(), "SELECT category FROM category ORDER BY category"))
        names.append(row.constFirst().toString());
    return names;
}

void TestDialogManageProfileCategory::tablesShowTheStoredState()
{
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Manage Profile Category"));
    QCOMPARE(profiles()->horizontalHeaderItem(0)->text(), QStringLiteral("Profile"));
    QCOMPARE(profiles()->horizontalHeaderItem(1)->text(), QStringLiteral("Category"));
    QCOMPARE(categories()->horizontalHeaderItem(1)->text(), QStringLiteral("Profile Count"));
    // Profiles in the order of the profile list; categories sorted, letter case counting.
    QCOMPARE(tableRows(profiles()), (QList<QStringList>{{kShop, "Shops"}, {kBlog, "Blogs"}, {kNews, ""}}));
    // Counts are profiles per category: one each for Blogs and Shops, none for Empty and shops.
    QCOMPARE(tableRows(categories()),
             (QList<QStringList>{{"Blogs", "1"}, {"Empty", "0"}, {"Shops", "1"}, {"shops", "0"}}));
}

void TestDialogManageProfileCategory::addingACategory_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("stored");

    const QStringList before{"Blogs", "Empty", "Shops", "shops"};
    QTest::newRow("new") << "Travel" << QStringList{"Blogs", "Empty", "Shops", "Travel", "shops"};
    // Surrounding blanks are trimmed before the name is stored.
    QTest::newRow("trimmed") << "  Travel " << QStringList{"Blogs", "Empty", "Shops", "Travel", "shops"};
    QTest::newRow("existing name") << "Shops" << before;
    // A name that differs only in letter case is stored as a new category.
    QTest::newRow("another letter case") << "SHOPS" << QStringList{"Blogs", "Empty", "SHOPS", "Shops", "shops"};
    // Blanks alone name no category: nothing is stored, not even a nameless row.
    QTest::newRow("blanks") << "   " << before;
    // A null answer stands for pressing Cancel in the prompt; the test body queues Cancel instead
    // of text for it.
    QTest::newRow("cancel") << QString() << before;
}

void TestDialogManageProfileCategory::addingACategory()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, stored);
    if (answer.isNull())
        ModalSeam::queueAnswer(QMessageBox::Cancel);
    else
        ModalSeam::queueAnswer(answer);
    click("toolButtonAddCategory");
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Add Category"));
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("Please enter a category name:"));
    QCOMPARE(storedCategoryRows(), stored);
    QStringList shown;
    for (const QStringList& row : tableRows(categories()))
        shown.append(row.constFirst());
    // The table on screen must match the stored rows, in both names and order.
    QCOMPARE(shown, stored);
}

// Another program holds the data file: the box names it, the prompt comes
// back with the typed name, and OK once the file is free stores it once,
// without the window standing still for the lock meanwhile.
void TestDialogManageProfileCategory::categoryTheFileRefusesIsAskedForAgainWithWhatWasTyped()
{
    const QStringList before = storedCategoryRows();
    FileTrouble lock(m_fixture->defaultDataFile(), nullptr);
    QVERIFY(lock.isOn());
    const QString typed = QStringLiteral(" Travel ");
    QStringList storedMeanwhile;
    // Started before the prompt, so it measures the longest event loop gap across the whole
    // refused-and-retried exchange.
    const commandtests::EventLoopGaps gaps;
    const support::RefusedTextPrompt prompt = support::typeIntoRefusedPrompt(
        typed, [&] { click("toolButtonAddCategory"); },
        [&] {
            storedMeanwhile = storedCategoryRows();
            lock.end();
        });
    const qint64 longestGapMs = gaps.longestMs();
    QVERIFY(prompt.cameBack);
    QCOMPARE(prompt.told.kind, ModalSeam::Kind::Warning);
    QCOMPARE(prompt.told.title, QStringLiteral("Add Category"));
    QCOMPARE(prompt.told.text,
             QStringLiteral("The category could not be saved. The file %1 is in use by another program.")
                 .arg(QDir::toNativeSeparators(m_fixture->defaultDataFile())));
    QCOMPARE(prompt.kept, typed);
    // Nothing reached the file while it was locked.
    QCOMPARE(storedMeanwhile, before);
    // "Travel" is stored exactly once, trimmed, even though the prompt came back with " Travel ".
    QCOMPARE(storedCategoryRows(), (QStringList{"Blogs", "Empty", "Shops", "Travel", "shops"}));
    QCOMPARE(tableRows(categories()).size(), 5);
    QVERIFY2(longestGapMs < commandtests::EventLoopGaps::boundMs,
             qPrintable(QStringLiteral("the window stood still for %1 ms").arg(longestGapMs)));
}

void TestDialogManageProfileCategory::profilesMoveIntoTheChosenCategory()
{
    // The shop leaves its category for another; the news site had none.
    selectRows(profiles(), {0, 2});
    ModalSeam::queueAnswer(QStringLiteral("Blogs"));
    click("pushButtonAddToCategory");
    const ModalSeam::Call asked = ModalSeam::lastCall();
    QCOMPARE(asked.kind, ModalSeam::Kind::Item);
    QCOMPARE(asked.title, QStringLiteral("Add to Category"));
    QCOMPARE(asked.text, QStringLiteral("Choose a category:"));
    // The chooser offers every category in the sorted order of the category table.
    QCOMPARE(asked.items, (QStringList{"Blogs", "Empty", "Shops", "shops"}));
    QCOMPARE(m_store->categoryOfProfile(kShop), QStringLiteral("Blogs"));
    QCOMPARE(m_store->categoryOfProfile(kNews), QStringLiteral("Blogs"));
    // The counts follow at once.
    QCOMPARE(tableRows(categories()),
             (QList<QStringList>{{"Blogs", "3"}, {"Empty", "0"}, {"Shops", "0"}, {"shops", "0"}}));
    QCOMPARE(tableRows(profiles()).at(2), (QStringList{kNews, "Blogs"}));
    keepPicture(m_dialog.get(), QStringLiteral("category-manager.png"));
}

void TestDialogManageProfileCategory::refusals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("withoutCategories");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString noProfile = QStringLiteral("Please select some profiles first!");
    QTest::newRow("add to category without profile")
        << "pushButtonAddToCategory" << false << "Add to Category" << noProfile;
    QTest::newRow("remove from category without profile")
        << "pushButtonRemoveFromCategory" << false << "Remove from Category" << noProfile;
    QTest::newRow("remove category without category") << "toolButtonRemoveCategory" << false << "Remove Category"
                                                      << "Please select a category first!";
    QTest::newRow("add to category without categories")
        << "pushButtonAddToCategory" << true << "Add to Category"
        << "There are not any categories yet, please add some categories in the right side first!";
}

void TestDialogManageProfileCategory::refusals()
{
    QFETCH(QString, button);
    QFETCH(bool, withoutCategories);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // Every category is removed and one profile is selected, so the missing categories are the
    // only reason left to refuse.
    if (withoutCategories) {
        for (const QString& name : m_store->categoryList())
            QVERIFY(m_store->removeCategory(name));
        selectRows(profiles(), {2});
    }
    // The two categories are joined before the click, so a single comparison afterwards shows that
    // nothing was changed.
    const QString before = m_store->categoryOfProfile(kShop) + m_store->categoryOfProfile(kNews);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    click(button.toLatin1().constData());
    // Exactly one box appears: the refusal, with no prompt after it.
    QCOMPARE(ModalSeam::calls().size(), 1);
    QCOMPARE(ModalSeam::lastCall().kind, ModalSeam::Kind::Information);
    QCOMPARE(ModalSeam::lastCall().title, title);
    QCOMPARE(ModalSeam::lastCall().text, text);
    QCOMPARE(m_store->categoryOfProfile(kShop) + m_store->categoryOfProfile(kNews), before);
}

void TestDialogManageProfileCategory::removingACategoryFreesItsProfiles_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("yes") << QMessageBox::Yes;
    QTest::newRow("no") << QMessageBox::No;
}

void TestDialogManageProfileCategory::removingACategoryFreesItsProfiles()
{
    QFETCH(QMessageBox::StandardButton, answer);
    // Two categories selected: only the one of the current row goes.
    selectRows(categories(), {0, 2});
    ModalSeam::queueAnswer(answer);
    click("toolButtonRemoveCategory");
    const ModalSeam::Call asked = ModalSeam::lastCall();
    QCOMPARE(asked.title, QStringLiteral("Remove Category"));
    QCOMPARE(asked.text, QStringLiteral("Do you really want to remove this category: <b>Shops</b> ?"));
    // The question defaults to No.
    QCOMPARE(asked.defaultButton, QMessageBox::No);
    if (answer == QMessageBox::No) {
        QCOMPARE(storedCategoryRows(), (QStringList{"Blogs", "Empty", "Shops", "shops"}));
        QCOMPARE(m_store->categoryOfProfile(kShop), QStringLiteral("Shops"));
        return;
    }
    // After Yes, only Shops is gone; its profile has no category left, and the blog keeps Blogs.
    QCOMPARE(storedCategoryRows(), (QStringList{"Blogs", "Empty", "shops"}));
    QCOMPARE(m_store->categoryOfProfile(kShop), QString());
    QCOMPARE(m_store->categoryOfProfile(kBlog), QStringLiteral("Blogs"));
    QCOMPARE(tableRows(profiles()).at(0), (QStringList{kShop, ""}));
    QCOMPARE(categories()->rowCount(), 3);
}

void TestDialogManageProfileCategory::takingProfilesOut_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("yes") << QMessageBox::Yes;
    QTest::newRow("no") << QMessageBox::No;
}

void TestDialogManageProfileCategory::takingProfilesOut()
{
    QFETCH(QMessageBox::StandardButton, answer);
    // Rows 0 and 1: the shop and the blog, which are in different categories.
    selectRows(profiles(), {0, 1});
    ModalSeam::queueAnswer(answer);
    click("pushButtonRemoveFromCategory");
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("Do you really want to remove these profiles from category?"));
    QCOMPARE(ModalSeam::lastCall().defaultButton, QMessageBox::No);
    const bool removed = answer == QMessageBox::Yes;
    QCOMPARE(m_store->categoryOfProfile(kShop), removed ? QString() : QStringLiteral("Shops"));
    QCOMPARE(m_store->categoryOfProfile(kBlog), removed ? QString() : QStringLiteral("Blogs"));
    // Once both profiles are out, every count is zero.
    if (removed)
        QCOMPARE(tableRows(categories()),
                 (QList<QStringList>{{"Blogs", "0"}, {"Empty", "0"}, {"Shops", "0"}, {"shops", "0"}}));
}

void TestDialogManageProfileCategory::closingRejects()
{
    // The Close button rejects and hides the dialog; it is then shown again so that Escape can be
    // tried as well.
    m_dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QVERIFY(!m_dialog->isVisible());
    m_dialog->show();
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
}

QTEST_MAIN(TestDialogManageProfileCategory)
#include "tst_dialogmanageprofilecategory.moc"
