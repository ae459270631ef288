// The commands on a profile's keywords, driven through their menu actions:
// removing the keywords selected in the tree. Each case reads the data file
// and the tree afterwards.

#include "CommandsFixture.h"

#include <QElapsedTimer>

using namespace commands;

namespace {

// Adds keywords named "k00", "k01", ... to the lonely profile, each with a
// result row, before a window loads them.
bool addNumberedKeywords(int count)
{
    bool ok = true;
    for (int number = 0; number < count; ++number) {
        const QString name = QStringLiteral("k%1").arg(number, 2, 10, QLatin1Char('0'));
        ok = ok && addKeyword(lonely, name) && addResult(lonely, name, "Google", "USA_English", 0, 5, 6);
    }
    return ok;
}

} // namespace

class TestKeywordCommands : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_bench.start()); }
    void cleanup();

    void removingSelectedKeywords_data();
    void removingSelectedKeywords();
    void confirmationListsFewerThanThirty_data();
    void confirmationListsFewerThanThirty();
    void tenThousandKeywordsAreAddedQuickly();

private:
    CommandBench m_bench;
};

void TestKeywordCommands::cleanup()
{
    const QString problems = m_bench.finish();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestKeywordCommands::removingSelectedKeywords_data()
{
    QTest::addColumn<bool>("groupView");
    QTest::addColumn<QList<QStringList>>("selection");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QStringList>("removed");

    const QString notKeyword =
        QStringLiteral("You are not selecting keywords. Please select the keywords you want to remove.");
    const QString profileOrGroup = QStringLiteral("Please make sure the profile or group item is not selected!");
    const QString oneProfile = QStringLiteral("Please select keywords of one profile only!");
    const QString all = QStringLiteral(
        "Sorry, if you want to delete all of keywords in profile, please just remove the profile directly.");
    const QList<QStringList> allOfShop{{shop, "apple"}, {shop, "blue"}, {shop, "cheap"}, {shop, "red"}, {shop, "zeta"}};

    QTest::newRow("profile current") << false << QList<QStringList>{{shop}} << notKeyword << false << QStringList();
    QTest::newRow("profile selected too")
        << false << QList<QStringList>{{shop, "apple"}, {shop}} << profileOrGroup << false << QStringList();
    QTest::newRow("group selected") << true << QList<QStringList>{{shop, "apple"}, {shop, "Colours"}} << profileOrGroup
                                    << false << QStringList();
    QTest::newRow("across profiles") << false << QList<QStringList>{{shop, "apple"}, {lonely, "lonely keyword"}}
                                     << oneProfile << false << QStringList();
    QTest::newRow("every keyword") << false << allOfShop << all << false << QStringList();
    QTest::newRow("only keyword") << false << QList<QStringList>{{lonely, "lonely keyword"}} << all << false
                                  << QStringList();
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
    QTreeWidget* tree = treeOf(window.get());
    selectItems(tree, selection);
    const QStringList before = storedRows();
    const QStringList keptBefore = keywordsOf(shop);
    ModalSeam::queueAnswer(refusal.isEmpty() ? (confirmed ? QMessageBox::Yes : QMessageBox::Cancel) : QMessageBox::Ok);
    trigger(window.get(), "action_Remove_Keyword");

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
    QStringList kept = keptBefore;
    for (const QString& name : removed)
        kept.removeAll(name);
    QCOMPARE(keywordsOf(shop), kept);
    for (const QString& name : removed) {
        QVERIFY(!resultRowsOf(shop).join(QLatin1Char(',')).contains(name + QLatin1Char('|')));
        QVERIFY2(!window->session()->keyword(shop, name), qPrintable(name));
    }
    QCOMPARE(window->session()->profileByUrl(shop)->keywords().size(), kept.size());
    // The other profiles keep everything.
    QCOMPARE(keywordsOf(lonely), QStringList{"lonely keyword"});
    if (groupView) {
        QCOMPARE(childTexts(itemAt(tree, {shop, "Colours"})), QStringList{"blue"});
        QVERIFY(itemAt(tree, {shop, "Alpha"}));
        QCOMPARE(itemAt(tree, {shop, "Alpha"})->childCount(), 0);
    }
    QCOMPARE(statusText(window.get()), QStringLiteral("Keyword(s) removed!"));
    QVERIFY(window->isEnabled());
    VERIFY_INDEXES(window.get());
}

void TestKeywordCommands::confirmationListsFewerThanThirty_data()
{
    QTest::addColumn<int>("selected");
    QTest::newRow("29 listed") << 29;
    QTest::newRow("30 not listed") << 30;
}

void TestKeywordCommands::confirmationListsFewerThanThirty()
{
    QFETCH(int, selected);
    QVERIFY(addNumberedKeywords(32));
    auto window = loadedWindow();
    QTreeWidget* tree = treeOf(window.get());
    QList<QStringList> paths;
    QStringList names;
    for (int number = 0; number < selected; ++number) {
        names.append(QStringLiteral("k%1").arg(number, 2, 10, QLatin1Char('0')));
        paths.append({lonely, names.constLast()});
    }
    selectItems(tree, paths);
    ModalSeam::queueAnswer(QMessageBox::Yes);
    trigger(window.get(), "action_Remove_Keyword");
    const QString list = selected < 30 ? names.join(QLatin1Char('\n')) : QString();
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("Are you sure you want to remove these keywords:\n") + list);
    QCOMPARE(keywordsOf(lonely).size(), 33 - selected);
    QCOMPARE(resultRowsOf(lonely).size(), 32 - selected);
    VERIFY_INDEXES(window.get());
}

void TestKeywordCommands::tenThousandKeywordsAreAddedQuickly()
{
    auto window = loadedWindow();
    QTreeWidget* tree = treeOf(window.get());
    tree->setCurrentItem(itemAt(tree, {shop}));
    QStringList names;
    for (int number = 0; number < 10000; ++number)
        names.append(QStringLiteral("keyword %1 o'clock").arg(number));
    const QStringList keys = SqlDb::instance()->fullEngineListByProject(shop);
    QElapsedTimer timer;
    timer.start();
    QList<Keyword*> added;
    QVERIFY(window->session()->addKeywords(shop, names, keys, {}, &added));
    const qint64 elapsed = timer.elapsed();
    qInfo("10000 keywords with %d variants each added, tree and summary shown, in %lld ms", int(keys.size()), elapsed);
    QVERIFY2(elapsed < 2000, qPrintable(QString::number(elapsed)));
    QCOMPARE(added.size(), 10000);
    QCOMPARE(keywordsOf(shop).size(), 10005);
    QCOMPARE(column(QStringLiteral("SELECT count(*) FROM engines WHERE pro_url=?"), {shop}).value(0).toInt(),
             15 + 30000);
    QCOMPARE(itemAt(tree, {shop})->childCount(), 10005);
    const EngineItem* last = added.constLast()->engines().constLast();
    QCOMPARE(last->keywordId, names.constLast());
    QCOMPARE(last->projectIndex, 0);
    QCOMPARE(last->keywordIndex, 10004);
    QCOMPARE(last->engineIndex, 2);
}

QTEST_MAIN(TestKeywordCommands)
#include "tst_keywordcommands.moc"
