// The keyword combination dialog driven through its controls: the phrases it
// builds, the refusals of empty groups and empty results, the profile prompt
// and the question before it is accepted, and what it hands to its caller.

#include "dialogs/keywords/DialogKeywordsCombine.h"
#include "gui/ModalSeam.h"
#include "tests/keyworddialogs/DialogDriver.h"
#include "tests/profiledialogs/StrictSeam.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <memory>

// The dialog is built with no store. Its profile names come from setProfileItems, and the tests
// read its results through profileToAdd and keywordsToAdd.
class DialogKeywordsCombineTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void combineJoinsEveryPairFirstGroupSlowest_data();
    void combineJoinsEveryPairFirstGroupSlowest();
    void emptyGroupIsRefusedAndResultsKept_data();
    void emptyGroupIsRefusedAndResultsKept();
    void combineAgainReplacesTheResults();

    void confirmedProfileAcceptsWithTheEditedResults();
    void hundredsOfPhrasesReachTheCaller();
    void addingStopsWithTheDialogOpen_data();
    void addingStopsWithTheDialogOpen();
    void resultsOfLineBreaksOnlyAcceptWithoutKeywords();

    void clearAllEmptiesTheBoxes();
    void closeRejectsWithNothingSet();

private:
    // An Opened with a null dialog means the window was never exposed.
    struct Opened
    {
        std::unique_ptr<DialogKeywordsCombine> dialog;
        QTextEdit* group1 = nullptr;
        QTextEdit* group2 = nullptr;
        QTextEdit* results = nullptr;
    };
    // The default two profiles are the items the profile prompt offers.
    static Opened open(const QStringList& profiles = {"a.example", "b.example"});
    // typeLines appends to what each box holds, so a second call adds lines after the first ones
    // instead of replacing them.
    static void combine(const Opened& opened, const QStringList& first, const QStringList& second);
};

void DialogKeywordsCombineTest::init()
{
    StrictSeam::begin();
}

void DialogKeywordsCombineTest::cleanup()
{
    const QString seamProblems = StrictSeam::end();
    QVERIFY2(seamProblems.isEmpty(), qPrintable(seamProblems));
}

// setProfileItems is called before show; the prompt later lists exactly these items.
DialogKeywordsCombineTest::Opened DialogKeywordsCombineTest::open(const QStringList& profiles)
{
    Opened opened;
    opened.dialog = std::make_unique<DialogKeywordsCombine>();
    opened.dialog->setProfileItems(profiles);
    opened.dialog->show();
    if (!QTest::qWaitForWindowExposed(opened.dialog.get()))
        return {};
    opened.group1 = DialogDriver::child<QTextEdit>(opened.dialog.get(), "textEditGroup1");
    opened.group2 = DialogDriver::child<QTextEdit>(opened.dialog.get(), "textEditGroup2");
    opened.results = DialogDriver::child<QTextEdit>(opened.dialog.get(), "textEditCombineResults");
    return opened;
}

void DialogKeywordsCombineTest::combine(const Opened& opened, const QStringList& first, const QStringList& second)
{
    DialogDriver::typeLines(opened.group1, first);
    DialogDriver::typeLines(opened.group2, second);
    DialogDriver::click(opened.dialog.get(), "pushButtonCombine");
}

void DialogKeywordsCombineTest::combineJoinsEveryPairFirstGroupSlowest_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QString>("results");

    // The first group is the outer loop: red shoes, red bags, blue shoes, then blue bags.
    QTest::newRow("two by two") << QStringList{"red", "blue"} << QStringList{"shoes", "bags"}
                                << "red shoes\nred bags\nblue shoes\nblue bags";
    // Empty lines in either group are skipped, leaving one-by-one pairs with the second group's
    // "shoes".
    QTest::newRow("empty lines skipped") << QStringList{"red", "", "blue", ""} << QStringList{"", "shoes"}
                                         << "red shoes\nblue shoes";
    // Lines of blanks are joined, not skipped. "red " + " " + "shoes" gives "red  shoes", and "  "
    // + " " + "shoes" gives "   shoes".
    QTest::newRow("blanks kept") << QStringList{"red ", "  "} << QStringList{"shoes"} << "red  shoes\n   shoes";
    QTest::newRow("repeats kept") << QStringList{"red", "red"} << QStringList{"shoes"} << "red shoes\nred shoes";
    QTest::newRow("apostrophes and markup stay plain lines")
        << QStringList{"<b>bold</b>", "O'Brien's"} << QStringList{"shop & co"}
        << "<b>bold</b> shop & co\nO'Brien's shop & co";
    // A first group of only line breaks gives empty results without any refusal box, as the check
    // on the seam shows.
    QTest::newRow("line breaks only combine to nothing") << QStringList{"", "", ""} << QStringList{"shoes"} << "";
}

void DialogKeywordsCombineTest::combineJoinsEveryPairFirstGroupSlowest()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QString, results);
    const Opened opened = open();
    QVERIFY(opened.dialog);

    combine(opened, first, second);

    QCOMPARE(opened.results->toPlainText(), results);
    // No row raises a box, not even the row whose first group is line breaks only.
    QVERIFY(ModalSeam::calls().isEmpty());
}

void DialogKeywordsCombineTest::emptyGroupIsRefusedAndResultsKept_data()
{
    QTest::addColumn<bool>("clearFirst");
    QTest::addColumn<QString>("text");

    QTest::newRow("group1") << true << "Keywords group1 is still empty, please enter your keywords first!";
    QTest::newRow("group2") << false << "Keywords group2 is still empty, please enter your keywords first!";
}

void DialogKeywordsCombineTest::emptyGroupIsRefusedAndResultsKept()
{
    QFETCH(bool, clearFirst);
    QFETCH(QString, text);
    const Opened opened = open();
    QVERIFY(opened.dialog);
    // Combining first fills the results, so the test can show that a refused Combine leaves them
    // in place.
    combine(opened, {"red"}, {"shoes"});
    (clearFirst ? opened.group1 : opened.group2)->clear();

    // The answer is queued before the click because the refusal is raised during it.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    DialogDriver::click(opened.dialog.get(), "pushButtonCombine");

    DialogDriver::verifyRefusal(QStringLiteral("Keywords Group Empty"), text);
    // verifyRefusal's QCOMPAREs return only from the helper, so this check stops the test here.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(opened.results->toPlainText(), QStringLiteral("red shoes"));
    QVERIFY(opened.dialog->isVisible());
}

void DialogKeywordsCombineTest::combineAgainReplacesTheResults()
{
    const Opened opened = open();
    QVERIFY(opened.dialog);
    combine(opened, {"red"}, {"shoes"});
    // The group becomes "shoes\nbags", and the second Combine replaces the results instead of
    // appending.
    DialogDriver::typeLines(opened.group2, {"", "bags"});

    DialogDriver::click(opened.dialog.get(), "pushButtonCombine");

    QCOMPARE(opened.results->toPlainText(), QStringLiteral("red shoes\nred bags"));
}

void DialogKeywordsCombineTest::confirmedProfileAcceptsWithTheEditedResults()
{
    const Opened opened = open({"a.example", "o'neil.example"});
    QVERIFY(opened.dialog);
    combine(opened, {"red", "blue"}, {"shoes"});
    // The results are edited after combining: an empty line and a hand-typed phrase. keywordsToAdd
    // drops the empty line and keeps the phrase.
    DialogDriver::typeLines(opened.results, {"", "O'Brien's hand typed"});

    // The answers are used in queue order: first the profile prompt, then the yes/no question.
    ModalSeam::queueAnswer(QStringLiteral("o'neil.example"));
    ModalSeam::queueAnswer(QMessageBox::Yes);
    DialogDriver::click(opened.dialog.get(), "pushButtonAddToProfile");

    QCOMPARE(opened.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(opened.dialog->profileToAdd(), QStringLiteral("o'neil.example"));
    QCOMPARE(opened.dialog->keywordsToAdd(), (QStringList{"red shoes", "blue shoes", "O'Brien's hand typed"}));
    const QList<ModalSeam::Call> calls = ModalSeam::calls();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.at(0).kind, ModalSeam::Kind::Item);
    QCOMPARE(calls.at(0).title, QStringLiteral("Choose Profile"));
    QCOMPARE(calls.at(0).text, QStringLiteral("Choose a profile to add:"));
    QCOMPARE(calls.at(0).items, (QStringList{"a.example", "o'neil.example"}));
    QCOMPARE(calls.at(1).kind, ModalSeam::Kind::Information);
    QCOMPARE(calls.at(1).title, QStringLiteral("Add to Profile"));
    // The question shows the chosen profile in bold markup, with its apostrophe left as is.
    QCOMPARE(calls.at(1).text,
             QStringLiteral("Are you sure you want to add these keywords to profile: <b>o'neil.example</b>"));
    // The question offers Yes and No, with No as the default button.
    QCOMPARE(calls.at(1).buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(calls.at(1).defaultButton, QMessageBox::No);
}

void DialogKeywordsCombineTest::hundredsOfPhrasesReachTheCaller()
{
    QStringList first;
    QStringList second;
    QStringList expected;
    // 20 colours by 30 items give 600 phrases, listed first group outermost to match the dialog.
    for (int i = 0; i < 20; ++i)
        first.append(QStringLiteral("colour%1").arg(i));
    for (int j = 0; j < 30; ++j)
        second.append(QStringLiteral("item%1").arg(j));
    for (const QString& a : first) {
        for (const QString& b : second)
            expected.append(a + QLatin1Char(' ') + b);
    }
    const Opened opened = open();
    QVERIFY(opened.dialog);
    DialogDriver::pasteText(opened.group1, first.join(QLatin1Char('\n')));
    DialogDriver::pasteText(opened.group2, second.join(QLatin1Char('\n')));

    QElapsedTimer timer;
    timer.start();
    DialogDriver::click(opened.dialog.get(), "pushButtonCombine");
    // The answers are queued after Combine, which raises no box, so they are left for Add to
    // Profile.
    ModalSeam::queueAnswer(QStringLiteral("b.example"));
    ModalSeam::queueAnswer(QMessageBox::Yes);
    DialogDriver::click(opened.dialog.get(), "pushButtonAddToProfile");
    // The time covers the combination and the two boxes, and it is printed only.
    qInfo("combining and adding %lld phrases took %lld ms", qint64(expected.size()), timer.elapsed());

    QCOMPARE(opened.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(opened.dialog->keywordsToAdd(), expected);
}

void DialogKeywordsCombineTest::addingStopsWithTheDialogOpen_data()
{
    QTest::addColumn<QStringList>("profiles");
    QTest::addColumn<bool>("combineFirst");
    QTest::addColumn<QStringList>("answers"); // "" cancels the prompt; "No" answers the question
    QTest::addColumn<QString>("lastTitle");

    // Without a combination the results are empty, so only an Ok box titled "Empty Combine
    // Results" is raised.
    QTest::newRow("empty results") << QStringList{"a.example"} << false << QStringList{"Ok"} << "Empty Combine Results";
    QTest::newRow("prompt cancelled") << QStringList{"a.example"} << true << QStringList{""} << "Choose Profile";
    // Even with no stored profiles the prompt is still shown, and cancelling it stops the adding.
    QTest::newRow("no stored profiles") << QStringList{} << true << QStringList{""} << "Choose Profile";
    QTest::newRow("question answered No")
        << QStringList{"a.example"} << true << QStringList{"a.example", "No"} << "Add to Profile";
}

void DialogKeywordsCombineTest::addingStopsWithTheDialogOpen()
{
    QFETCH(QStringList, profiles);
    QFETCH(bool, combineFirst);
    QFETCH(QStringList, answers);
    QFETCH(QString, lastTitle);
    const Opened opened = open(profiles);
    QVERIFY(opened.dialog);
    if (combineFirst)
        combine(opened, {"red"}, {"shoes"});

    // Each answer is queued as its box will need it. Empty means Cancel, "Ok" and "No" are message
    // box buttons, and anything else is the item to choose.
    for (const QString& answer : answers) {
        if (answer.isEmpty())
            ModalSeam::queueAnswer(QMessageBox::Cancel);
        else if (answer == QLatin1String("Ok"))
            ModalSeam::queueAnswer(QMessageBox::Ok);
        else if (answer == QLatin1String("No"))
            ModalSeam::queueAnswer(QMessageBox::No);
        else
            ModalSeam::queueAnswer(answer);
    }
    DialogDriver::click(opened.dialog.get(), "pushButtonAddToProfile");

    // One box per queued answer shows that adding stopped right after the last answer.
    QCOMPARE(ModalSeam::calls().size(), answers.size());
    QCOMPARE(ModalSeam::lastCall().title, lastTitle);
    QVERIFY(opened.dialog->isVisible());
    // Nothing is set when adding stops, and the dialog stays open.
    QVERIFY(opened.dialog->profileToAdd().isEmpty());
    QVERIFY(opened.dialog->keywordsToAdd().isEmpty());
}

void DialogKeywordsCombineTest::resultsOfLineBreaksOnlyAcceptWithoutKeywords()
{
    const Opened opened = open();
    QVERIFY(opened.dialog);
    // A results box of only line breaks is not refused like empty results, so the prompt and the
    // question follow.
    DialogDriver::typeLines(opened.results, {"", "", ""});

    ModalSeam::queueAnswer(QStringLiteral("a.example"));
    ModalSeam::queueAnswer(QMessageBox::Yes);
    DialogDriver::click(opened.dialog.get(), "pushButtonAddToProfile");

    QCOMPARE(opened.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(opened.dialog->profileToAdd(), QStringLiteral("a.example"));
    // The empty lines are dropped, so the dialog accepts with no keywords.
    QVERIFY(opened.dialog->keywordsToAdd().isEmpty());
}

void DialogKeywordsCombineTest::clearAllEmptiesTheBoxes()
{
    const Opened opened = open();
    QVERIFY(opened.dialog);
    combine(opened, {"red"}, {"shoes"});

    // Clear All empties the two groups and the results but leaves the dialog open.
    DialogDriver::click(opened.dialog.get(), "pushButtonClearAll");

    QVERIFY(opened.group1->toPlainText().isEmpty());
    QVERIFY(opened.group2->toPlainText().isEmpty());
    QVERIFY(opened.results->toPlainText().isEmpty());
    QVERIFY(opened.dialog->isVisible());
}

void DialogKeywordsCombineTest::closeRejectsWithNothingSet()
{
    const Opened opened = open();
    QVERIFY(opened.dialog);
    combine(opened, {"red"}, {"shoes"});

    // The Close button is found through the button box by its standard role, since it has no
    // object name of its own.
    auto* buttons = DialogDriver::child<QDialogButtonBox>(opened.dialog.get(), "buttonBox");
    QTest::mouseClick(buttons->button(QDialogButtonBox::Close), Qt::LeftButton);

    QVERIFY(!opened.dialog->isVisible());
    QCOMPARE(opened.dialog->result(), int(QDialog::Rejected));
    // Closing after a combination sets neither the profile nor the keywords.
    QVERIFY(opened.dialog->profileToAdd().isEmpty());
    QVERIFY(opened.dialog->keywordsToAdd().isEmpty());
}

QTEST_MAIN(DialogKeywordsCombineTest)
#include "tst_dialogkeywordscombine.moc"
