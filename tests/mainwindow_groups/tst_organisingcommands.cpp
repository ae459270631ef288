// The category manager opened beside the category filter, and the customised
// order of profiles and keywords: stored as sort positions, shown when the
// profile-order option asks for it, and still there after a restart.

#include "GroupsFixture.h"

#include "dialogs/order/DialogReorderManager.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

using namespace groups;

namespace {

// Item texts in index order, so the whole combo list, including its "All Profiles" entry, is
// compared in one go and any extra, missing or reordered category shows up.
QStringList comboTexts(const QComboBox* box)
{
    QStringList texts;
    for (int index = 0; index < box->count(); ++index)
        texts.append(box->itemText(index));
    return texts;
}

// Selects the row of a table whose first cell has the text.
void selectRowWithText(QTableWidget* table, const QString& text)
{
    // findItems searches every cell and the first match decides the row. A failing QVERIFY here
    // returns only from this helper, so the caller carries on.
    const QList<QTableWidgetItem*> found = table->findItems(text, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    // Clearing first keeps earlier rows from staying selected beside the new one; selectRow then
    // selects the whole row of the match.
    table->clearSelection();
    table->setCurrentItem(found.constFirst());
    table->selectRow(found.constFirst()->row());
}

QStringList profilesBySortId()
{
    // Ties in sort_id fall back to id, so profiles that share a sort position keep their creation
    // order and the list stays stable.
    return column(QStringLiteral("SELECT pro_url FROM projects ORDER BY sort_id, id"));
}

QStringList keywordsBySortId(const QString& url)
{
    // pro_id holds the profile's url here, and the same sort_id-then-id order gives the keywords'
    // stored custom order within that one profile.
    return column(QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id=? ORDER BY sort_id, id"), {url});
}

} // namespace

class TestOrganisingCommands : public QObject
{
    Q_OBJECT

private slots:
    // A fresh bench for every test function and every data row, so no case sees another's changes.
    void init() { QVERIFY(m_bench.start()); }
    void cleanup();

    void categoryManagerKeepsTheFilterUpToDate();
    void customOrderIsStoredAndShown_data();
    void customOrderIsStoredAndShown();
    void cancelledOrderStoresNothing();
    void checkStartedWhileOrderingRefusesTheOrder();

private:
    CommandBench m_bench;
};

void TestOrganisingCommands::cleanup()
{
    // finish() reports problems as text; an empty string means the case left nothing wrong behind.
    const QString problems = m_bench.finish();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestOrganisingCommands::categoryManagerKeepsTheFilterUpToDate()
{
    auto window = loadedWindow();
    auto* categories = window->findChild<QComboBox*>(QStringLiteral("comboBoxProfileCategory"));
    categories->setCurrentText(QStringLiteral("Shops"));
    ProfileTreeView* tree = treeOf(window.get());
    // The filter is on Shops before the dialog opens, so the lonely profile starts out hidden; the
    // checks after the dialog show it joining without the filter changing.
    QVERIFY(itemAt(tree, {lonely})->isHidden());

    // The lonely profile joins the shops; the unused category goes.
    const auto manage = [](QDialog* dialog) {
        selectRowWithText(dialog->findChild<QTableWidget*>(QStringLiteral("tableWidgetProfileList")), lonely);
        // The answer is queued before the click, so the category prompt the add button opens gets
        // "Shops".
        ModalSeam::queueAnswer(QStringLiteral("Shops"));
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonAddToCategory"))->click();
        auto* categoryTable = dialog->findChild<QTableWidget*>(QStringLiteral("tableWidgetCategoryList"));
        // Column 1 of the Shops row must read 2 once the lonely profile joins, one more than
        // before.
        QCOMPARE(categoryTable
                     ->item(categoryTable->findItems(QStringLiteral("Shops"), Qt::MatchExactly).constFirst()->row(), 1)
                     ->text(),
                 QStringLiteral("2"));
        // Removing the unused "Nothing" category asks first; Yes is queued so it goes.
        selectRowWithText(categoryTable, QStringLiteral("Nothing"));
        ModalSeam::queueAnswer(QMessageBox::Yes);
        dialog->findChild<QToolButton*>(QStringLiteral("toolButtonRemoveCategory"))->click();
    };
    // runModal gets the dialog's class name, the action that opens it and the handler to run
    // inside it, and fails if any step does not happen.
    QVERIFY(runModal(
        "DialogManageProfileCategory",
        [&] { window->findChild<QPushButton*>("pushButtonManageProfileCategory")->click(); }, manage));
    // "Nothing" has gone from the filter list without the window being reopened.
    QCOMPARE(comboTexts(categories), (QStringList{"All Profiles", "Shops"}));
    // Still filtered by the same category, with its new member.
    QCOMPARE(categories->currentText(), QStringLiteral("Shops"));
    QVERIFY(!itemAt(tree, {lonely})->isHidden());
    QVERIFY(!itemAt(tree, {shop})->isHidden());
    QCOMPARE(SqlDb::instance()->categoryOfProfile(lonely), QStringLiteral("Shops"));
}

void TestOrganisingCommands::customOrderIsStoredAndShown_data()
{
    QTest::addColumn<int>("profileOrder");
    // 2 asks the tree to follow the stored custom order; 0 keeps creation order, where the new
    // order is only stored.
    QTest::newRow("customised order") << 2;
    QTest::newRow("creation order") << 0;
}

void TestOrganisingCommands::customOrderIsStoredAndShown()
{
    QFETCH(int, profileOrder);
    ProgramOptions::instance()->setSortProfileListBy(profileOrder);
    // Saved before the window loads, so the loaded window reads the option.
    ProgramOptions::instance()->save();
    auto window = loadedWindow();
    ProfileTreeView* tree = treeOf(window.get());
    const QStringList treeBefore = topLevelTexts(tree);

    // The last profile moves first; the shop's first keyword goes last.
    QStringList profiles;
    QStringList shopKeywords;
    const auto reorder = [&](QDialog* dialog) {
        auto* profileList = dialog->findChild<QListWidget*>(QStringLiteral("listWidgetProfilesList"));
        auto* keywordList = dialog->findChild<QListWidget*>(QStringLiteral("listWidgetKeywordsList"));
        // With three profiles, moving row 2 to row 0 puts the last one first, e.g. A, B, C becomes
        // C, A, B.
        QVERIFY(profileList->model()->moveRow(QModelIndex(), 2, QModelIndex(), 0));
        profileList->setCurrentItem(profileList->findItems(shop, Qt::MatchExactly).constFirst());
        // Moving row 0 to count() puts the first keyword after the last one, e.g. a, b, c becomes
        // b, c, a.
        QVERIFY(keywordList->model()->moveRow(QModelIndex(), 0, QModelIndex(), keywordList->count()));
        auto* reorderManager = static_cast<DialogReorderManager*>(dialog);
        // The dialog's own lists are read before OK and become the orders the data file and tree
        // must show.
        profiles = reorderManager->sortedProfilesList();
        shopKeywords = reorderManager->currentKeywordsList();
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOK"))->click();
    };
    QVERIFY(runModal(
        "DialogReorderManager", [&] { trigger(window.get(), "actionManage_Profiles_and_Keywords_Order_in_List"); },
        reorder));
    QCOMPARE(profiles.size(), 3);
    QCOMPARE(profiles.constFirst(), treeBefore.constLast());
    QCOMPARE(profilesBySortId(), profiles);
    QCOMPARE(keywordsBySortId(shop), shopKeywords);
    // OK can start a reload of the tree; the checks wait until it ends.
    QVERIFY(waitForLoadEnd(window.get()));
    if (profileOrder != 2) {
        // Stored for later; the tree stays as it was.
        QCOMPARE(topLevelTexts(tree), treeBefore);
        return;
    }
    QCOMPARE(topLevelTexts(tree), profiles);
    QCOMPARE(childTexts(itemAt(tree, {shop})), shopKeywords);
    QString why;
    QVERIFY2(treeMatchesTheSession(window.get(), &why), qPrintable(why));

    // A new start on the same data file shows the same order.
    window.reset();
    SqlDb::resetInstance();
    window = loadedWindow();
    tree = treeOf(window.get());
    QCOMPARE(topLevelTexts(tree), profiles);
    QCOMPARE(childTexts(itemAt(tree, {shop})), shopKeywords);
}

void TestOrganisingCommands::cancelledOrderStoresNothing()
{
    auto window = loadedWindow();
    const QStringList profiles = profilesBySortId();
    const QStringList keywords = keywordsBySortId(shop);
    // The same move as the stored case, but Cancel must leave both the profile and the keyword
    // orders as read before.
    const auto cancel = [](QDialog* dialog) {
        auto* profileList = dialog->findChild<QListWidget*>(QStringLiteral("listWidgetProfilesList"));
        QVERIFY(profileList->model()->moveRow(QModelIndex(), 2, QModelIndex(), 0));
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonCancel"))->click();
    };
    QVERIFY(runModal(
        "DialogReorderManager", [&] { trigger(window.get(), "actionManage_Profiles_and_Keywords_Order_in_List"); },
        cancel));
    QCOMPARE(profilesBySortId(), profiles);
    QCOMPARE(keywordsBySortId(shop), keywords);
}

void TestOrganisingCommands::checkStartedWhileOrderingRefusesTheOrder()
{
    // A scheduled check can start while the window is open; a reload would
    // take the items its results go to.
    LateEngines engines;
    QVERIFY(engines.start());
    ProgramOptions::instance()->setSortProfileListBy(2);
    ProgramOptions::instance()->save();
    auto window = loadedWindow();
    // The order before the dialog, which must survive because OK is refused.
    const QStringList profiles = profilesBySortId();
    const auto checkMeanwhile = [&](QDialog* dialog) {
        auto* profileList = dialog->findChild<QListWidget*>(QStringLiteral("listWidgetProfilesList"));
        QVERIFY(profileList->model()->moveRow(QModelIndex(), 2, QModelIndex(), 0));
        // The check starts while the dialog is open with a moved row; the Ok queued next answers
        // the box that OK then brings.
        QVERIFY(startLonelyCheck(window.get()));
        ModalSeam::queueAnswer(QMessageBox::Ok);
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOK"))->click();
    };
    QVERIFY(runModal(
        "DialogReorderManager", [&] { trigger(window.get(), "actionManage_Profiles_and_Keywords_Order_in_List"); },
        checkMeanwhile));
    // The box carries the running-check text and the sort positions are unchanged.
    QCOMPARE(ModalSeam::lastCall().text, checkRunningText);
    QCOMPARE(profilesBySortId(), profiles);
    QVERIFY(waitForCheckEnd(window.get()));
    // The run's result reached the loaded item.
    const QString stored = column(QStringLiteral("SELECT nup_rank FROM engines WHERE pro_url=? AND nup_time LIKE ?"),
                                  {lonely, dayText(0) + QLatin1Char('%')})
                               .value(0);
    QCOMPARE(stored, QStringLiteral("-1"));
}

QTEST_MAIN(TestOrganisingCommands)
#include "tst_organisingcommands.moc"
