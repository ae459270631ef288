// Every command that stores what the user typed, met by a data file that
// refuses it (another program holds it, its disk is full): the box over the
// dialog or prompt names the cause, the dialog stays open (a prompt comes
// back) with what was typed, nothing is stored meanwhile, and a second OK
// once the file takes writes again stores it exactly once. The window never
// stands still for the other program's lock.

#include "tests/commands/CommandBench.h"
#include "tests/commands/EventLoopGaps.h"

#include "app/commands/GroupCommands.h"
#include "app/commands/KeywordCommands.h"
#include "tests/support/AddKeywordsWizardAnswers.h"
#include "tests/support/FileTrouble.h"
#include "tests/support/RefusedTextPrompt.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTextEdit>

#include <functional>

using namespace commandtests;

namespace {

// The keyword commands and the group commands, over one bench.
struct Commands
{
    std::unique_ptr<KeywordCommands> keywords;
    std::unique_ptr<GroupCommands> groups;
};

// How a test works one command: where the selection points, how the command
// starts, and the dialog that must stay open. A dialog's work types into it
// and presses OK, first queuing the answers OK asks for on its way; a prompt
// is answered with typed.
struct TypedInputWork
{
    std::function<void(FakeSelection&)> point;
    std::function<void(Commands&)> start;
    const char* className = nullptr; // dialogs only
    // Dialogs: types the input, shows it, and presses OK.
    std::function<void(QDialog*)> give;
    std::function<QString(QDialog*)> shown;
    std::function<void()> queueOnTheWay;
    std::function<void(QDialog*)> pressOk;
    // Prompts: the text typed.
    QString typed;
    // The boxes after the text is stored.
    int answersAfterStoring = 0;
};

QTextEdit* textBox(QDialog* dialog, const char* name)
{
    return dialog->findChild<QTextEdit*>(QLatin1String(name));
}

void click(QDialog* dialog, const char* name)
{
    dialog->findChild<QAbstractButton*>(QLatin1String(name))->click();
}

TypedInputWork typedInputWork(const QString& command)
{
    if (command == QLatin1String("add keywords"))
        return {[](FakeSelection& selection) { selection.pointAtKeyword(0, red); },
                [](Commands& commands) { commands.keywords->addKeywords(); },
                "WizardAddKeywords",
                [](QDialog* dialog) {
                    answerAddKeywordsWizard(static_cast<WizardAddKeywords*>(dialog), "radioButtonManually",
                                            WizardAddKeywords::ManualInputPageId, QStringLiteral("new one\ndon't stop"),
                                            false, false);
                },
                [](QDialog* dialog) {
                    return static_cast<WizardAddKeywords*>(dialog)->keywordsList().join(QLatin1Char(',')) +
                           QLatin1Char('|') + QString::number(static_cast<QWizard*>(dialog)->currentId());
                },
                [] {},
                [](QDialog* dialog) { static_cast<QWizard*>(dialog)->button(QWizard::FinishButton)->click(); }};
    if (command == QLatin1String("combine"))
        return {[](FakeSelection&) {},
                [](Commands& commands) { commands.keywords->combineKeywords(); },
                "DialogKeywordsCombine",
                [](QDialog* dialog) {
                    textBox(dialog, "textEditGroup1")->setPlainText(QStringLiteral("green\nazure"));
                    textBox(dialog, "textEditGroup2")->setPlainText(QStringLiteral("gadgets"));
                    click(dialog, "pushButtonCombine");
                },
                [](QDialog* dialog) {
                    return textBox(dialog, "textEditGroup1")->toPlainText() + QLatin1Char('|') +
                           textBox(dialog, "textEditGroup2")->toPlainText() + QLatin1Char('|') +
                           textBox(dialog, "textEditCombineResults")->toPlainText();
                },
                [] {
                    // The profile prompt and the question before the keywords go.
                    ModalSeam::queueAnswer(net);
                    ModalSeam::queueAnswer(QMessageBox::Yes);
                },
                [](QDialog* dialog) { click(dialog, "pushButtonAddToProfile"); }};
    TypedInputWork prompt;
    if (command == QLatin1String("new group")) {
        prompt.point = [](FakeSelection& selection) {
            selection.pointAtProfile(0);
            selection.groupView = true;
        };
        prompt.start = [](Commands& commands) { commands.groups->addGroup(); };
        prompt.typed = QStringLiteral("seasonal");
    } else if (command == QLatin1String("extra information of a keyword")) {
        prompt.point = [](FakeSelection& selection) { selection.pointAtKeyword(0, red); };
        prompt.start = [](Commands& commands) { commands.groups->setExtraInformation(); };
        prompt.typed = QStringLiteral("spring sale");
    } else if (command == QLatin1String("extra information of a profile")) {
        prompt.point = [](FakeSelection& selection) { selection.pointAtProfile(0); };
        prompt.start = [](Commands& commands) { commands.groups->setExtraInformation(); };
        prompt.typed = QStringLiteral("our own shop");
    } else {
        prompt.point = [](FakeSelection& selection) { selection.pointAtProfile(0); };
        prompt.start = [](Commands& commands) { commands.groups->addCompetitor(); };
        prompt.typed = QStringLiteral("rival.example");
        prompt.answersAfterStoring = 1; // "Finished"
    }
    return prompt;
}

} // namespace

class TestTypedInputCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusedInputStaysAndIsStoredOnceWhenAskedAgain_data();
    void refusedInputStaysAndIsStoredOnceWhenAskedAgain();

private:
    void makeCommands();
    // The rows the commands of the table store.
    QStringList storedRows() const
    {
        return m_bench.column(QStringLiteral("SELECT pro_id || '|' || keyword_name || '|' || IFNULL(groupname, '') "
                                             "|| '|' || IFNULL(extra, '') FROM keywords ORDER BY 1")) +
               m_bench.column(QStringLiteral("SELECT pro_url || '|' || IFNULL(groupname, '') || '|' || "
                                             "IFNULL(extra, '') || '|' || IFNULL(compe, '') FROM projects "
                                             "ORDER BY 1"));
    }

    CommandBench m_bench;
    Commands m_commands;
};

void TestTypedInputCommands::init()
{
    START_BENCH(m_bench);
    makeCommands();
}

void TestTypedInputCommands::makeCommands()
{
    m_commands.keywords = std::make_unique<KeywordCommands>(m_bench.session.get(), m_bench.selection.get(),
                                                            m_bench.guard.get(), m_bench.parent.get());
    m_commands.groups = std::make_unique<GroupCommands>(m_bench.session.get(), m_bench.selection.get(),
                                                        m_bench.guard.get(), m_bench.parent.get());
}

void TestTypedInputCommands::cleanup()
{
    m_commands = {};
    FINISH_BENCH(m_bench);
}

void TestTypedInputCommands::refusedInputStaysAndIsStoredOnceWhenAskedAgain_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("refusal");
    // The rows that differ from the bench's once the input is stored.
    QTest::addColumn<QStringList>("storedRows");

    const QStringList keywordsAdded{"widgets-shop.com|don't stop||", "widgets-shop.com|new one||"};
    const QStringList combined{"bluewidget.net|azure gadgets||", "bluewidget.net|green gadgets||"};
    const QStringList grouped{"widgets-shop.com|seasonal||"};
    const QStringList keywordInfo{"widgets-shop.com|red widgets||spring sale"};
    const QStringList profileInfo{"widgets-shop.com||our own shop|"};
    const QStringList competitor{"widgets-shop.com|||rival.example"};
    for (const bool full : {false, true}) {
        const char* trouble = full ? "disk full" : "held by another program";
        QTest::addRow("add new keywords, %s", trouble) << "add keywords" << full << "Add New Keywords"
                                                       << "The keywords could not be added." << keywordsAdded;
        QTest::addRow("keywords combine, %s", trouble) << "combine" << full << "Keywords Combine"
                                                       << "The keywords could not be added." << combined;
        QTest::addRow("new keyword group, %s", trouble) << "new group" << full << "Add New Keyword Group"
                                                        << "The keyword group could not be saved." << grouped;
        QTest::addRow("extra information of a keyword, %s", trouble)
            << "extra information of a keyword" << full << "Set Extra Information"
            << "The extra information could not be saved." << keywordInfo;
        QTest::addRow("extra information of a profile, %s", trouble)
            << "extra information of a profile" << full << "Set Extra Information"
            << "The extra information could not be saved." << profileInfo;
        QTest::addRow("add competitor, %s", trouble) << "competitor" << full << "Add Competitor URL"
                                                     << "The competitor URL could not be saved." << competitor;
    }
}

void TestTypedInputCommands::refusedInputStaysAndIsStoredOnceWhenAskedAgain()
{
    QFETCH(QString, command);
    QFETCH(bool, diskFull);
    QFETCH(QString, title);
    QFETCH(QString, refusal);
    QFETCH(QStringList, storedRows);
    if (diskFull) {
        m_commands = {};
        RESTART_BENCH_ON_SMALL_DISK(m_bench);
        makeCommands();
    }
    const TypedInputWork work = typedInputWork(command);
    work.point(*m_bench.selection);
    const QStringList before = this->storedRows();
    FileTrouble trouble(m_bench.dataFile, m_bench.disk.get());
    QVERIFY(trouble.isOn());

    QString given;
    QString kept;
    bool keptOpen = false;
    ModalSeam::Call told;
    QStringList storedMeanwhile;
    // After the refusal: what is stored, and the trouble ends.
    const auto refused = [&] {
        storedMeanwhile = this->storedRows();
        trouble.end();
    };
    const EventLoopGaps gaps;
    if (!work.typed.isEmpty()) {
        given = work.typed;
        const support::RefusedTextPrompt prompt = support::typeIntoRefusedPrompt(
            given, [&] { work.start(m_commands); }, refused, work.answersAfterStoring);
        keptOpen = prompt.cameBack;
        kept = prompt.kept;
        told = prompt.told;
    } else {
        QVERIFY(support::runModal(
            work.className, [&] { work.start(m_commands); },
            [&](QDialog* dialog) {
                work.give(dialog);
                given = work.shown(dialog);
                work.queueOnTheWay();
                ModalSeam::queueAnswer(QMessageBox::Ok);
                work.pressOk(dialog);
                keptOpen = dialog->isVisible();
                kept = work.shown(dialog);
                told = ModalSeam::lastCall();
                refused();
                work.queueOnTheWay();
                work.pressOk(dialog);
                QVERIFY(!dialog->isVisible());
            }));
    }
    const qint64 longestGapMs = gaps.longestMs();
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(told.kind, ModalSeam::Kind::Warning);
    QCOMPARE(told.title, title);
    QCOMPARE(told.text, refusal + QLatin1Char(' ') + m_bench.troubleText(diskFull));
    QCOMPARE(storedMeanwhile, before);
    QVERIFY(keptOpen);
    QCOMPARE(kept, given);
    QStringList changed;
    for (const QString& row : this->storedRows()) {
        if (!before.contains(row))
            changed.append(row);
    }
    QCOMPARE(changed, storedRows);
    // The session holds what the file holds, each keyword once.
    for (const QString& url : {shop, net})
        QCOMPARE(m_bench.session->keywordNames(url), m_bench.storedKeywordsOf(url));
    QVERIFY2(longestGapMs < EventLoopGaps::boundMs,
             qPrintable(QStringLiteral("the window stood still for %1 ms").arg(longestGapMs)));
}

QTEST_MAIN(TestTypedInputCommands)
#include "tst_commands_typedinput.moc"
