// The review dialog of a profile list import: what it shows of a file, and
// the three checks of OK that close it Rejected with their messages.
#include "core/store/SqlDb.h"
#include "dialogs/profilefiles/DialogImportProfileFromFile.h"
#include "gui/ModalSeam.h"
#include "tests/profiledialogs/StrictSeam.h"
#include "tests/profilefiles/TemporaryStore.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

const QString kKey = QStringLiteral("Google_United Kingdom_English");

// Collects the item texts from top to bottom, so the comparisons check both content and order; an
// empty list gives an empty QStringList.
QStringList texts(const QListWidget* list)
{
    QStringList result;
    for (int row = 0; row < list->count(); ++row)
        result.append(list->item(row)->text());
    return result;
}

// Walks the top-level items of the engine tree and their children, and checks each child whose
// UserRole data equals the key; top-level items are never matched, a key that is not found checks
// nothing, and nothing is ever unchecked.
void tick(DialogImportProfileFromFile& dialog, const QString& key)
{
    auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("treeWidgetEngineList"));
    for (int engine = 0; engine < tree->topLevelItemCount(); ++engine) {
        for (int variant = 0; variant < tree->topLevelItem(engine)->childCount(); ++variant) {
            QTreeWidgetItem* item = tree->topLevelItem(engine)->child(variant);
            if (item->data(0, Qt::UserRole).toString() == key)
                item->setCheckState(0, Qt::Checked);
        }
    }
}

} // namespace

class TestDialogImportProfileFromFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void showsTheFileAndItsKeywords();
    void okChecksTheList_data();
    void okChecksTheList();

private:
    // One temporary store for the whole test case: it is built in initTestCase and dropped in
    // cleanupTestCase, so every test function sees the same stored profile.
    std::unique_ptr<TemporaryStore> m_store;
};

void TestDialogImportProfileFromFile::initTestCase()
{
    m_store = std::make_unique<TemporaryStore>();
    SqlDb* store = m_store->store;
    QVERIFY(store->duplicateProfiles({QStringLiteral("www.stored.com")}, {QStringLiteral("k")}, {kKey}));
}

void TestDialogImportProfileFromFile::init()
{
    // Opens a seam check before each test function; cleanup closes it and fails the test with
    // whatever problems it reports.
    StrictSeam::begin();
}

void TestDialogImportProfileFromFile::cleanup()
{
    const QString problems = StrictSeam::end();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestDialogImportProfileFromFile::cleanupTestCase()
{
    // Drops the shared store only after the last test function has run.
    m_store.reset();
}

void TestDialogImportProfileFromFile::showsTheFileAndItsKeywords()
{
    DialogImportProfileFromFile dialog;
    dialog.fillFileData(QStringLiteral("www.a.com/ ,k1,  two   words\r\n\r\nb.com,\r\n"));
    auto* profiles = dialog.findChild<QListWidget*>(QStringLiteral("listWidgetProfiles"));
    auto* keywords = dialog.findChild<QListWidget*>(QStringLiteral("listWidgetKeywords"));
    QCOMPARE(texts(profiles), QStringList({"www.a.com/ ", "b.com"}));
    // Filling the dialog makes the first profile current, which is why its keywords are already
    // shown.
    QCOMPARE(profiles->currentRow(), 0);
    QCOMPARE(texts(keywords), QStringList({"k1", "two words"}));
    profiles->setCurrentRow(1);
    // Choosing b.com replaces the keyword list with that profile's keywords, and it has none.
    QVERIFY(texts(keywords).isEmpty());

    const QList<QPair<QString, QStringList>> expected = {{"www.a.com", {"k1", "two words"}}, {"b.com", {}}};
    // Unlike the list, the pairs carry the cleaned address, with the blank and the trailing slash
    // gone.
    QCOMPARE(dialog.profilePairs(), expected);
    // Bing is ticked first on purpose, so the next comparison shows that the result follows the
    // tree order, not the order of ticking.
    tick(dialog, QStringLiteral("Bing_USA_English"));
    tick(dialog, kKey);
    // In the chooser's order, Google before Bing, whatever order they were ticked in.
    QCOMPARE(dialog.engineList(), QStringList({kKey, QStringLiteral("Bing_USA_English")}));
}

void TestDialogImportProfileFromFile::okChecksTheList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ticks");
    // Title and text of each box, in order.
    QTest::addColumn<QStringList>("boxes");
    // Only a blank line and empty fields: there is no profile, and with nothing ticked both boxes
    // appear, one after the other, so the first refusal does not stop the second check.
    QTest::newRow("nothing to import") << QStringLiteral("\r\n,,\r\n") << false
                                       << QStringList(
                                              {"Empty Profiles", "Please choose a valid file to import profiles!",
                                               "Selection Error",
                                               "No search engines selected. Please select the search engines first!"});
    // An address differing only in letter case is another profile; a
    // trailing "/" names the same one.
    QTest::newRow("stored profiles")
        << QStringLiteral("www.stored.com/,k\nWWW.stored.com,k\nwww.stored.com,a&b\nnew.com,k\n") << true
        << QStringList({"Profile Exist", "Please check your profile list, there are some profiles already exist:<br>"
                                         "www.stored.com/,www.stored.com"});
    // A valid list with nothing ticked: only the selection box appears.
    QTest::newRow("no engine ticked") << QStringLiteral("new.com,k\n") << false
                                      << QStringList({"Selection Error",
                                                      "No search engines selected. Please select the search "
                                                      "engines first!"});
    // No boxes are expected, so the dialog must close Accepted.
    QTest::newRow("accepted") << QStringLiteral("new.com,k\nother.com\n") << true << QStringList();
}

void TestDialogImportProfileFromFile::okChecksTheList()
{
    QFETCH(QString, text);
    QFETCH(bool, ticks);
    QFETCH(QStringList, boxes);
    DialogImportProfileFromFile dialog;
    dialog.fillFileData(text);
    if (ticks)
        tick(dialog, kKey);
    // boxes holds a title and a text for each box, so one Ok answer is queued per pair; with four
    // strings, two answers are queued.
    for (qsizetype i = 0; i < boxes.size(); i += 2)
        ModalSeam::queueAnswer(QMessageBox::Ok);
    // The dialog is shown so that the mouse click reaches a visible OK button.
    dialog.show();
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);

    QStringList shown;
    // Flattens each recorded box into its title and then its text, so it compares directly with
    // the boxes column.
    for (const ModalSeam::Call& call : ModalSeam::calls())
        shown << call.title << call.text;
    QCOMPARE(shown, boxes);
    // Accepted only when no box was shown; any refusal closes the dialog Rejected.
    QCOMPARE(dialog.result(), int(boxes.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
    // The dialog hides in both cases, whether it accepted or refused.
    QVERIFY(dialog.isHidden());
}

QTEST_MAIN(TestDialogImportProfileFromFile)
#include "tst_dialogimportprofilefromfile.moc"
