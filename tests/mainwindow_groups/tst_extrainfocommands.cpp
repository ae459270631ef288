// Extra information of profiles and keywords, from the tree and from the
// summary table, and competitor addresses added from the main window.

#include "GroupsFixture.h"

#include "dialogs/summary/KeywordsSummaryTable.h"

#include <QLabel>
#include <QLineEdit>

using namespace groups;

namespace {

// Gives the profile's competitor list as stored. The tests compare the whole list, so both order
// and letter case count: "Rival.com" is seeded first and a new address is expected after it.
QStringList competitorsOf(const QString& url)
{
    return SqlDb::instance()->competitorListOfProfile(url);
}

// The row of the summary that shows the keyword.
int summaryRowOf(const QAbstractItemModel* model, const QString& keyword)
{
    // Scans column 0, which holds the keyword name, from the top and returns the first match. It
    // returns -1 when no row shows the keyword, and the caller rejects that with QVERIFY(row >=
    // 0).
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == keyword)
            return row;
    }
    return -1;
}

} // namespace

// Every case starts with a fresh copy of the data file through m_bench in init(). In cleanup(),
// the case fails if a box came that no answer was queued for, or if a queued answer went unused.
class TestExtraInfoCommands : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_bench.start()); }
    void cleanup();

    void settingExtraInformation_data();
    void settingExtraInformation();
    void groupsHaveNoExtraInformation();
    void editedSummaryCellIsStored_data();
    void editedSummaryCellIsStored();
    void addingACompetitor_data();
    void addingACompetitor();

private:
    CommandBench m_bench;
};

void TestExtraInfoCommands::cleanup()
{
    // The bench is finished and stopped before the verdict, so a failing case still leaves the
    // next one a clean start.
    const QString problems = m_bench.finish();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

// A path of one element names a profile, and a longer path names a keyword. A null answer means
// the prompt is cancelled. The "cleared" row passes "", an empty but non-null text, which is
// entered and stored as nothing.
void TestExtraInfoCommands::settingExtraInformation_data()
{
    QTest::addColumn<bool>("groupView");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("answer");

    QTest::newRow("profile") << false << QStringList{shop}
                             << "<p>Please enter the extra information for profile <b>shop.com</b>: <br></p>"
                             << "Flagship; since 2019";
    QTest::newRow("keyword") << false << QStringList{shop, "cheap"}
                             << "<p>Please enter the extra information for keyword <b>cheap</b>: <br></p>"
                             << "summer <sale>";
    QTest::newRow("keyword in a group") << true << QStringList{shop, "Colours", "blue"}
                                        << "<p>Please enter the extra information for keyword <b>blue</b>: <br></p>"
                                        << "best seller";
    // An empty text clears what was stored.
    QTest::newRow("cleared") << false << QStringList{shop, "blue"}
                             << "<p>Please enter the extra information for keyword <b>blue</b>: <br></p>"
                             << "";
    QTest::newRow("cancel") << false << QStringList{shop, "blue"}
                            << "<p>Please enter the extra information for keyword <b>blue</b>: <br></p>" << QString();
}

// Each row triggers the command on one item and checks four things: the single prompt it shows,
// the stored value, the tree's second column and, for keywords only, the keyword view's label.
void TestExtraInfoCommands::settingExtraInformation()
{
    QFETCH(bool, groupView);
    QFETCH(QStringList, path);
    QFETCH(QString, label);
    QFETCH(QString, answer);
    auto window = loadedWindow();
    setGroupView(window.get(), groupView);
    ProfileTreeView* tree = treeOf(window.get());
    TreeRow item = itemAt(tree, path);
    makeCurrent(tree, item);
    const bool forProfile = path.size() == 1;
    // On cancel, the stored value must stay what the tree showed before the command.
    const QString before = item->text(1);
    // Only a null QString counts as cancel, so the "cleared" row answers the prompt with an empty
    // text.
    if (answer.isNull())
        ModalSeam::queueAnswer(QMessageBox::Cancel);
    else
        ModalSeam::queueAnswer(answer);
    trigger(window.get(), "actionSet_Extra_Information");

    QCOMPARE(ModalSeam::calls().size(), 1);
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Set Extra Information"));
    QCOMPARE(ModalSeam::lastCall().text, label);
    const QString expected = answer.isNull() ? before : answer;
    SqlDb* store = SqlDb::instance();
    // A keyword is looked up by its name alone (the last path element) under the profile. This
    // also holds when it sits in a group, as in the "keyword in a group" row.
    QCOMPARE(forProfile ? store->extraInfoOfProfile(shop) : store->extraInfoOfKeyword(shop, path.constLast()),
             expected);
    // The tree shows it at once, and so does the keyword view.
    QCOMPARE(item->text(1), expected);
    if (!forProfile)
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblExtraInfo"))->text(), expected);
}

// A group item is current, so the command shows one refusal box and nothing that
// storedGroupState() covers may change.
void TestExtraInfoCommands::groupsHaveNoExtraInformation()
{
    auto window = loadedWindow();
    setGroupView(window.get(), true);
    ProfileTreeView* tree = treeOf(window.get());
    makeCurrent(tree, itemAt(tree, {shop, "Colours"}));
    const QStringList before = storedGroupState();
    ModalSeam::queueAnswer(QMessageBox::Ok);
    trigger(window.get(), "actionSet_Extra_Information");
    QCOMPARE(ModalSeam::calls().size(), 1);
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Not a Profile or Keyword"));
    QCOMPARE(ModalSeam::lastCall().text,
             QStringLiteral("Please choose a profile or keyword name to set the extra information!"));
    QCOMPARE(storedGroupState(), before);
}

void TestExtraInfoCommands::editedSummaryCellIsStored_data()
{
    QTest::addColumn<bool>("columnShown");
    QTest::newRow("extra information shown") << true;
    QTest::newRow("extra information hidden") << false;
}

// The option is on and saved before the window loads, so the summary is built with an "Extra Info"
// column at index 1. In the "hidden" row, the option is turned off only after that, with the
// column already on screen.
void TestExtraInfoCommands::editedSummaryCellIsStored()
{
    QFETCH(bool, columnShown);
    ProgramOptions::instance()->isShowExtraInfoInSummaryTable = true;
    ProgramOptions::instance()->save();
    auto window = loadedWindow();
    ProfileTreeView* tree = treeOf(window.get());
    makeCurrent(tree, itemAt(tree, {shop}));
    auto* summary = window->findChild<KeywordsSummaryTable*>();
    const int row = summaryRowOf(summary->model(), QStringLiteral("apple"));
    QVERIFY(row >= 0);
    const QModelIndex cell = summary->model()->index(row, 1);
    QCOMPARE(summary->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Extra Info"));
    // Not saved: only the live setting changes, after the table was built.
    if (!columnShown)
        ProgramOptions::instance()->isShowExtraInfoInSummaryTable = false;

    // A double click on the cell opens its editor; Return ends the edit.
    summary->scrollTo(cell);
    // scrollTo first, so that visualRect gives a point inside the viewport that the clicks can
    // reach.
    const QPoint centre = summary->visualRect(cell).center();
    QTest::mouseClick(summary->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(summary->viewport(), Qt::LeftButton, {}, centre);
    // The delegate's editor is looked up as a child of the viewport. Null means no edit started.
    auto* editor = summary->viewport()->findChild<QLineEdit*>();
    if (!columnShown) {
        // No editor opens; an edit that ends anyway stores nothing.
        QVERIFY(!editor);
        // A line edit that belongs to no cell is sent through commitData, as if an edit finished
        // after the option went off. The keyword's extra information must stay empty.
        QLineEdit late;
        late.setText(QStringLiteral("red apples"));
        emit summary->itemDelegate()->commitData(&late);
        QCOMPARE(SqlDb::instance()->extraInfoOfKeyword(shop, QStringLiteral("apple")), QString());
        return;
    }
    QVERIFY(editor);
    editor->setText(QStringLiteral("red apples"));
    QTest::keyClick(editor, Qt::Key_Return);
    // QTRY_COMPARE waits, since the value may be stored only after further events are processed
    // once Return is pressed.
    QTRY_COMPARE(SqlDb::instance()->extraInfoOfKeyword(shop, QStringLiteral("apple")), QStringLiteral("red apples"));
    // "blue" keeps the "top seller" from the data file: only the edited row is written.
    QCOMPARE(SqlDb::instance()->extraInfoOfKeyword(shop, QStringLiteral("blue")), QStringLiteral("top seller"));
    QCOMPARE(itemAt(tree, {shop, "apple"})->text(1), QStringLiteral("red apples"));
}

// An empty title means no second box is expected. In "blanks around", the stored address is
// trimmed while the box repeats the typed text untrimmed. "blanks only" and "cancel" store nothing
// and show no second box.
void TestExtraInfoCommands::addingACompetitor_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString refused =
        QStringLiteral("A competitor URL cannot contain \",\" or \"( # )\", please enter a new one!");
    const auto added = [](const QString& entered) {
        return QStringLiteral("Competitor URL \"%1\" added successfully!<br>For further editing, please use this menu "
                              "'Tools-> Competitor Manager' to manage.")
            .arg(entered);
    };
    const QStringList before{"Rival.com"};
    QTest::newRow("new") << "other.org" << QStringList{"Rival.com", "other.org"} << "Finished" << added("other.org");
    QTest::newRow("blanks around") << "  other.org " << QStringList{"Rival.com", "other.org"} << "Finished"
                                   << added("  other.org ");
    // Listed already in another letter case: nothing new, but the same box.
    QTest::newRow("listed") << "rival.COM" << before << "Finished" << added("rival.COM");
    QTest::newRow("blanks only") << "   " << before << QString() << QString();
    QTest::newRow("cancel") << QString() << before << QString() << QString();
    // Stored lists are joined by "," and results carry "( # )".
    QTest::newRow("comma") << "a.com,b.com" << before << "Add Competitor URL" << refused;
    QTest::newRow("result separator") << "a.com( # )3" << before << "Add Competitor URL" << refused;
}

// "Rival.com" is stored before the window loads, so the "listed" row can match it in another
// letter case.
void TestExtraInfoCommands::addingACompetitor()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, stored);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QVERIFY(SqlDb::instance()->appendCompetitorForProfile(QStringLiteral("Rival.com"), shop));
    auto window = loadedWindow();
    ProfileTreeView* tree = treeOf(window.get());
    makeCurrent(tree, itemAt(tree, {shop, "apple"}));
    // Answers are used in queue order: first the prompt's, then Ok for the result or refusal box,
    // when one is expected.
    if (typed.isNull())
        ModalSeam::queueAnswer(QMessageBox::Cancel);
    else
        ModalSeam::queueAnswer(typed);
    if (!title.isEmpty())
        ModalSeam::queueAnswer(QMessageBox::Ok);
    trigger(window.get(), "actionAdd_Competitor_URL");

    // The first call is always the address prompt, whatever the row.
    const ModalSeam::Call prompt = ModalSeam::calls().constFirst();
    QCOMPARE(prompt.title, QStringLiteral("Add Competitor URL"));
    QCOMPARE(prompt.text, QStringLiteral("Please enter a Competitor URL for \"shop.com\": "));
    QCOMPARE(competitorsOf(shop), stored);
    QCOMPARE(ModalSeam::calls().size(), title.isEmpty() ? 1 : 2);
    if (!title.isEmpty()) {
        QCOMPARE(ModalSeam::lastCall().title, title);
        QCOMPARE(ModalSeam::lastCall().text, text);
    }
}

QTEST_MAIN(TestExtraInfoCommands)
#include "tst_extrainfocommands.moc"
