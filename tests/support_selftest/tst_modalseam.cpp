/*
 * Exercises ModalSeam, which answers message boxes, file, colour, text, number and item prompts
 * from a queue of prepared answers, and MessageBoxPrompter, which asks its questions through it.
 * Each test queues answers with queueAnswer, makes the calls, then checks the recorded calls
 * (kind, title, text, buttons, default button, items, filter), the error list and how many answers
 * are left. Answers are used in queue order, one per call, whatever kind of call takes them. init
 * resets the seam, turns on strict mode and makes any warning starting with "ModalSeam:" fail the
 * test, so a test that expects such a warning must declare it with ignoreMessage first.
 */
#include "app/MessageBoxPrompter.h"
#include "gui/ModalSeam.h"

#include <QThread>
#include <QtTest>

class TestModalSeam : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test row: strict mode turns an unexpected prompt into a warning instead of
    // a wait, and failOnWarning turns that warning into a failure.
    void init()
    {
        ModalSeam::reset();
        ModalSeam::setStrict(true);
        QTest::failOnWarning(QRegularExpression("^ModalSeam:"));
    }

    // Resets after each test as well, so answers that a failed test left in the queue cannot be
    // used by the next one.
    void cleanup() { ModalSeam::reset(); }

    void queuedAnswerReturnsAtOnceAndRecordsTexts()
    {
        // The queued Ignore is returned without any dialog, which the check for no active modal
        // widget below confirms.
        ModalSeam::queueAnswer(QMessageBox::Ignore);
        const auto answer =
            ModalSeam::question(nullptr, QStringLiteral("Proxy Mode Error"), QStringLiteral("Sorry <b>x</b>"),
                                QMessageBox::Ignore | QMessageBox::Cancel, QMessageBox::Cancel);
        QCOMPARE(answer, QMessageBox::Ignore);
        QVERIFY(!QApplication::activeModalWidget());
        // The texts are recorded unchanged, markup included, and answeredFromQueue marks an answer
        // taken from the queue rather than a default.
        const ModalSeam::Call call = ModalSeam::lastCall();
        QCOMPARE(call.kind, ModalSeam::Kind::Question);
        QCOMPARE(call.title, QStringLiteral("Proxy Mode Error"));
        QCOMPARE(call.text, QStringLiteral("Sorry <b>x</b>"));
        QCOMPARE(call.buttons, QMessageBox::Ignore | QMessageBox::Cancel);
        QCOMPARE(call.defaultButton, QMessageBox::Cancel);
        QVERIFY(call.answeredFromQueue);
        QVERIFY(ModalSeam::errors().isEmpty());
        // The one queued answer was used up by the one call.
        QCOMPARE(ModalSeam::pendingAnswers(), 0);
    }

    void fileDialogsTakePathsOrCancel()
    {
        // Five answers for five calls, in this order: a path, Cancel, two paths, a directory and a
        // typed text. A queued QMessageBox::Cancel answers a file dialog with an empty string.
        ModalSeam::queueAnswer(QStringLiteral("/tmp/in.pd"));
        ModalSeam::queueAnswer(QMessageBox::Cancel);
        ModalSeam::queueAnswer(QStringList{"/a", "/b"});
        ModalSeam::queueAnswer(QStringLiteral("/tmp/dir"));
        ModalSeam::queueAnswer(QStringLiteral("typed"));

        QCOMPARE(ModalSeam::getOpenFileName(nullptr, "Open", "/home", "Data (*.pd)"), QStringLiteral("/tmp/in.pd"));
        // calls() keeps every call in order, so entry 0 is the open-file dialog together with its
        // filter.
        QCOMPARE(ModalSeam::calls().at(0).filter, QStringLiteral("Data (*.pd)"));
        QCOMPARE(ModalSeam::getSaveFileName(nullptr, "Save"), QString());
        QCOMPARE(ModalSeam::getOpenFileNames(nullptr, "Many"), (QStringList{"/a", "/b"}));
        QCOMPARE(ModalSeam::getExistingDirectory(nullptr, "Select Export Directory", "/docs"),
                 QStringLiteral("/tmp/dir"));
        bool ok = false;
        // When a text answer is taken, getText sets ok to true, and its label is recorded as the
        // call's text.
        QCOMPARE(ModalSeam::getText(nullptr, "Enter a New Value", "Please enter a new value: ", QLineEdit::Normal,
                                    QString(), &ok),
                 QStringLiteral("typed"));
        QVERIFY(ok);
        QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("Please enter a new value: "));
        // One record per prompt; queueing answers adds no records.
        QCOMPARE(ModalSeam::calls().size(), 5);
        QVERIFY(ModalSeam::errors().isEmpty());
    }

    void colourPickerTakesAColourNameOrCancel()
    {
        // A colour is queued as its name, here 255, 0, 0. The queued Cancel gives an invalid
        // QColor, like a cancelled picker.
        ModalSeam::queueAnswer(QStringLiteral("#ff0000"));
        ModalSeam::queueAnswer(QMessageBox::Cancel);
        QCOMPARE(ModalSeam::getColor(Qt::white, nullptr), QColor(255, 0, 0));
        QCOMPARE(ModalSeam::lastCall().kind, ModalSeam::Kind::Color);
        QVERIFY(!ModalSeam::getColor(Qt::white, nullptr).isValid());
        QVERIFY(ModalSeam::errors().isEmpty());
    }

    void integerPromptTakesANumberInItsRangeOrCancel()
    {
        // Three answers: 45, which lies inside 1..365, then 400, which lies above it, then Cancel.
        ModalSeam::queueAnswer(QStringLiteral("45"));
        ModalSeam::queueAnswer(QStringLiteral("400"));
        ModalSeam::queueAnswer(QMessageBox::Cancel);
        bool ok = false;
        // The arguments are title, label, start value 7, minimum 1, maximum 365 and step 1. The
        // text 45 reads as 45 and sets ok to true.
        QCOMPARE(ModalSeam::getInt(nullptr, "Customize Dif Days", "Days:", 7, 1, 365, 1, &ok), 45);
        QVERIFY(ok);
        QCOMPARE(ModalSeam::lastCall().kind, ModalSeam::Kind::Integer);
        QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Customize Dif Days"));
        // Out of range reads as cancelled and keeps the start value.
        QCOMPARE(ModalSeam::getInt(nullptr, "Customize Dif Days", "Days:", 7, 1, 365, 1, &ok), 7);
        QVERIFY(!ok);
        // Cancel also gives back the start value 7 with ok false.
        QCOMPARE(ModalSeam::getInt(nullptr, "Customize Dif Days", "Days:", 7, 1, 365, 1, &ok), 7);
        QVERIFY(!ok);
        QVERIFY(ModalSeam::errors().isEmpty());
    }

    void itemPromptTakesOneOfItsItemsOrCancel()
    {
        // The two items the prompt offers; the queued answer must be one of them.
        const QStringList groups{QStringLiteral("Colours"), QStringLiteral("Sizes")};
        ModalSeam::queueAnswer(QStringLiteral("Sizes"));
        ModalSeam::queueAnswer(QMessageBox::Cancel);
        bool ok = false;
        // With editable false, the queued text is returned when it equals one of the items.
        QCOMPARE(ModalSeam::getItem(nullptr, "Add to Keyword Group", "Choose:", groups, 0, false, &ok),
                 QStringLiteral("Sizes"));
        QVERIFY(ok);
        QCOMPARE(ModalSeam::lastCall().kind, ModalSeam::Kind::Item);
        QCOMPARE(ModalSeam::lastCall().items, groups);
        // Cancel gives an empty string and ok false, not the current item 0.
        QVERIFY(ModalSeam::getItem(nullptr, "Add to Keyword Group", "Choose:", groups, 0, false, &ok).isEmpty());
        QVERIFY(!ok);
        QVERIFY(ModalSeam::errors().isEmpty());

        // A list that cannot be edited offers nothing else: such an answer is a test's mistake.
        ModalSeam::queueAnswer(QStringLiteral("Shapes"));
        // Shapes is not among the items and the list cannot be edited, so the seam warns.
        // Declaring the warning here keeps failOnWarning from failing the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ModalSeam: the queued answer does not fit"));
        QVERIFY(ModalSeam::getItem(nullptr, "Add to Keyword Group", "Choose:", groups, 0, false, &ok).isEmpty());
        QVERIFY(!ok);
        // The mismatch is also kept in errors(), one entry for the one call.
        QCOMPARE(ModalSeam::errors().size(), 1);
    }

    // In strict mode a box nobody expected must neither block nor pass quietly.
    void strictModeFailsLoudlyInsteadOfWaiting_data()
    {
        // Two ways a question can go without an answer: an empty queue, or a queued path that does
        // not fit a question box.
        QTest::addColumn<bool>("queueWrongAnswer");
        QTest::newRow("nothing queued") << false;
        QTest::newRow("answer does not fit") << true;
    }
    void strictModeFailsLoudlyInsteadOfWaiting()
    {
        QFETCH(bool, queueWrongAnswer);
        if (queueWrongAnswer)
            ModalSeam::queueAnswer(QStringLiteral("/a/path"));
        // The warning names the box's title, Delete?, so a failure shows which box was unexpected.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ModalSeam: .*Delete\\?"));
        const auto answer =
            ModalSeam::question(nullptr, "Delete?", "Really?", QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // Without a usable answer the question returns its default button No instead of blocking.
        // The call is still recorded.
        QCOMPARE(answer, QMessageBox::No);
        QCOMPARE(ModalSeam::errors().size(), 1);
        QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Delete?"));
    }

    void messageBoxPrompterAsksThroughTheSeam()
    {
        // The checks below show that question(title, text, false) asks with Yes and No and
        // defaults to No, while critical and information each offer a single Ok.
        MessageBoxPrompter prompter;
        ModalSeam::queueAnswer(QMessageBox::Yes);
        ModalSeam::queueAnswer(QMessageBox::Ok);
        ModalSeam::queueAnswer(QMessageBox::Ok);

        // The queued Yes makes question return true. The two Ok answers go to critical and
        // information.
        QVERIFY(prompter.question("Q", "Continue?", false));
        prompter.critical("Database Error", "Cannot open");
        prompter.information("Done", "Finished");

        const QList<ModalSeam::Call> calls = ModalSeam::calls();
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls.at(0).kind, ModalSeam::Kind::Question);
        QCOMPARE(calls.at(0).buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(calls.at(0).defaultButton, QMessageBox::No);
        QCOMPARE(calls.at(1).kind, ModalSeam::Kind::Critical);
        QCOMPARE(calls.at(1).text, QStringLiteral("Cannot open"));
        QCOMPARE(calls.at(1).buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(calls.at(2).kind, ModalSeam::Kind::Information);
        QVERIFY(ModalSeam::errors().isEmpty());
    }

    // The box after which the program ends says "Click Cancel to exit.".
    void fatalErrorShowsOnlyCancel()
    {
        MessageBoxPrompter prompter;
        // The one Cancel answers the fatal-error box.
        ModalSeam::queueAnswer(QMessageBox::Cancel);
        // The box offers only Cancel and has no default button.
        prompter.fatalError("Cannot open database", "Click Cancel to exit.");
        const ModalSeam::Call call = ModalSeam::lastCall();
        QCOMPARE(call.kind, ModalSeam::Kind::Critical);
        QCOMPARE(call.title, QStringLiteral("Cannot open database"));
        QCOMPARE(call.buttons, QMessageBox::StandardButtons(QMessageBox::Cancel));
        QCOMPARE(call.defaultButton, QMessageBox::NoButton);
        QVERIFY(ModalSeam::errors().isEmpty());
    }

    void cancelOrIgnoreShowsIgnoreAndCancel()
    {
        MessageBoxPrompter prompter;
        // The first answer, Ignore, makes cancelOrIgnore return false; the second, Cancel, makes
        // it return true. Both are Information boxes with Ignore and Cancel and default Cancel.
        ModalSeam::queueAnswer(QMessageBox::Ignore);
        ModalSeam::queueAnswer(QMessageBox::Cancel);
        QVERIFY(!prompter.cancelOrIgnore("Proxy Mode Error", "text"));
        QVERIFY(prompter.cancelOrIgnore("Proxy Mode Error", "text"));
        const ModalSeam::Call call = ModalSeam::lastCall();
        QCOMPARE(call.kind, ModalSeam::Kind::Information);
        QCOMPARE(call.buttons, QMessageBox::Ignore | QMessageBox::Cancel);
        QCOMPARE(call.defaultButton, QMessageBox::Cancel);
    }

    // A worker asking must get its box on the GUI thread and wait for the answer.
    void messageBoxPrompterServesWorkerThreads()
    {
        // The worker asks with default true and the queued answer is No, so a returned false shows
        // that the queued answer reached the worker.
        MessageBoxPrompter prompter;
        ModalSeam::queueAnswer(QMessageBox::No);
        // Starts as true so that the check of !answer cannot pass by chance.
        bool answer = true;
        // answer is captured by reference and is read only after the worker has finished.
        QScopedPointer<QThread> worker(QThread::create([&] { answer = prompter.question("Q", "From worker", true); }));
        worker->start();
        // qWaitFor goes on processing events on this thread while it waits, for at most 5000 ms.
        QVERIFY(QTest::qWaitFor([&] { return worker->isFinished(); }, 5000));
        QVERIFY(!answer);
        QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("From worker"));
    }
};

// QTEST_MAIN builds a QApplication, which the widget-based prompts need.
QTEST_MAIN(TestModalSeam)
#include "tst_modalseam.moc"
