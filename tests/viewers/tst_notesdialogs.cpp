// The notes manager and its editor over a small data file: the marked days,
// result-row notes taken over as the day's note, and adding, editing and
// removing notes, with every refusal.
#include "charts/PointNoteCommands.h"
#include "core/store/SqlDb.h"
#include "dialogs/calendar/MyCalendar.h"
#include "dialogs/notes/DialogAddNodeNote.h"
#include "dialogs/notes/DialogManageNote.h"
#include "gui/ModalSeam.h"
#include "tests/commands/EventLoopGaps.h"
#include "tests/profiledialogs/StrictSeam.h"
#include "tests/support/FileTrouble.h"
#include "tests/viewers/ViewerFixture.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <memory>

namespace {

// Drives the notes manager and its editor against a data file built by the fixture. init seeds two
// profiles, one stored profile note and result rows with and without notes. Each test then opens
// the manager through openManager, picks a day with showDay and runs add, edit or remove. Dialogs
// are answered before they appear: answerEditor and ViewerFixture::whenModal register a handler
// for the next DialogAddNodeNote, ModalSeam::queueAnswer supplies the button of each message box,
// and ModalSeam::lastCall reports what was shown. Stored notes are checked through the fixture's
// notes() list, whose entries read profile|day|text, or straight from the store. StrictSeam is
// begun in init and ended in cleanup, and cleanup fails the test when the report is not empty.
const QString kSiteA = QStringLiteral("a.com");
const QString kSiteB = QStringLiteral("b.com");
const QString kGoogle = QStringLiteral("Google_USA_English");
// Each day has one role in init: kNotedDay holds the only stored profile note, kResultNoteDay has
// two result rows with notes (the day after it has one with an empty note), and kPlainDay has one
// result row without a note.
const QDate kNotedDay(2024, 1, 20);
const QDate kResultNoteDay(2024, 1, 25);
const QDate kPlainDay(2024, 1, 22);

QString dayText(const QDate& day)
{
    // Zero-padded, as note days are listed: kNotedDay gives 2024-01-20, the form that dateList()
    // and noteDateList() are compared against.
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// What the editor showed when it opened.
struct SeenEditor
{
    // Filled only when answerEditor is given a non-null pointer; otherwise no one reads these
    // fields.
    QString title;
    QString label;
    QString text;
    // Tells which confirm button the editor showed: in the tests, the add flow shows only
    // pushButtonAdd and the edit flow shows only pushButtonEditOk.
    bool addShown = false;
    bool okShown = false;
};

// Answers the next note editor: types text (unless null) and presses the button.
void answerEditor(const QString& text, const char* button, SeenEditor* seen = nullptr)
{
    // The handler runs later, while the editor is modal, so the addNote or editNote call that
    // opens the editor must come after this registration. text is captured by copy because this
    // function has returned by the time the handler runs.
    ViewerFixture::whenModal("DialogAddNodeNote", [text, button, seen](QDialog* editor) {
        auto* content = editor->findChild<QTextEdit*>(QStringLiteral("textEditContent"));
        // The editor is read before anything is typed, so seen->text is the text the editor opened
        // with, for example the stored note in edit mode.
        if (seen) {
            seen->title = editor->windowTitle();
            seen->label = editor->findChild<QLabel*>(QStringLiteral("labelNodeDetails"))->text();
            seen->text = content->toPlainText();
            seen->addShown = editor->findChild<QPushButton*>(QStringLiteral("pushButtonAdd"))->isVisible();
            seen->okShown = editor->findChild<QPushButton*>(QStringLiteral("pushButtonEditOk"))->isVisible();
        }
        // A null QString leaves the editor's text as it opened, which lets the edit tests press OK
        // on the stored note. An empty but non-null string would clear the text.
        if (!text.isNull())
            content->setPlainText(text);
        // button is an object name, for example pushButtonAdd, pushButtonEditOk or
        // pushButtonCancel.
        editor->findChild<QPushButton*>(QLatin1String(button))->click();
    });
}

} // namespace

class TestNotesDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnTheFirstProfileWithItsNoteDaysMarked();
    void showingADayTakesItsResultRowNotesOver();
    void addStoresTheDaysNote();
    void addRefusesADayThatHasANote();
    void editorRefusesAnEmptyNote();
    void notesStayPlainText_data();
    void notesStayPlainText();
    void editAndRemoveRefuseADayWithoutNote_data();
    void editAndRemoveRefuseADayWithoutNote();
    void removeAsksFirst();
    void noteTheFileCannotTakeStaysInTheEditor_data();
    void noteTheFileCannotTakeStaysInTheEditor();
    void withoutProfileNothingIsStored();
    void okClosesRejected();
    void chartPointCommandsRunTheManager();
    void keywordModeShowsAKeywordsResultNotes();

private:
    std::unique_ptr<DialogManageNote> openManager();
    // Both lookups search by object name on every call, so they reach the current m_manager, which
    // must already be set.
    QTextEdit* noteText() const { return m_manager->findChild<QTextEdit*>(QStringLiteral("textEditNoteContent")); }
    MyCalendar* calendar() const { return m_manager->findChild<MyCalendar*>(QStringLiteral("calendarWidget")); }
    void showDay(const QDate& day);

    // cleanup destroys the manager before the fixture whose session it was loaded from.
    std::unique_ptr<ViewerFixture> m_fixture;
    std::unique_ptr<DialogManageNote> m_manager;
};

void TestNotesDialogs::init()
{
    // Paired with StrictSeam::end in cleanup.
    StrictSeam::begin();
    m_fixture = std::make_unique<ViewerFixture>();
    ViewerFixture& f = *m_fixture;
    // a.com gets two engines and keywords alpha and beta; b.com gets one engine and gamma. The
    // profile selector therefore lists two entries, with a.com first.
    f.addProfile(kSiteA, {kGoogle, QStringLiteral("Bing_USA_English")}, QStringLiteral("alpha"));
    f.addKeyword(kSiteA, QStringLiteral("beta"));
    f.addProfile(kSiteB, {kGoogle}, QStringLiteral("gamma"));
    // This is the fixture's only stored note, so a test that expects notes().size() == 1 means
    // that nothing was written.
    f.addNote(kSiteA, dayText(kNotedDay), QStringLiteral("Launched the new home page"));
    // Two keywords on two engines carry notes on the same day. Showing that day joins them as
    // "alpha: Title changed\nbeta: New links".
    f.addRow(kSiteA, QStringLiteral("alpha"), kGoogle, kResultNoteDay, 4, QStringLiteral("Title changed"));
    f.addRow(kSiteA, QStringLiteral("beta"), QStringLiteral("Bing_USA_English"), kResultNoteDay, 9,
             QStringLiteral("New links"));
    // An empty result-row note is no note.
    f.addRow(kSiteA, QStringLiteral("alpha"), kGoogle, kResultNoteDay.addDays(1), 4, QStringLiteral(""));
    // No note argument is passed, so kPlainDay has a row but nothing to take over.
    f.addRow(kSiteA, QStringLiteral("alpha"), kGoogle, kPlainDay, 4);
}

void TestNotesDialogs::cleanup()
{
    // The point-note handler is set through a static call, so it is cleared here before the
    // dialogs and data are destroyed.
    PointNoteCommands::setHandler(nullptr);
    m_manager.reset();
    m_fixture.reset();
    // Called last, after the manager and the fixture have been destroyed.
    const QString problems = StrictSeam::end();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

std::unique_ptr<DialogManageNote> TestNotesDialogs::openManager()
{
    // As the Manage Note command makes it.
    auto manager = std::make_unique<DialogManageNote>(m_fixture->loadSession());
    // The mode is set before show, as the command does it. With "Profile" the mode and keyword
    // groups stay hidden, as the first test checks.
    manager->setNoteMode(QStringLiteral("Profile"));
    manager->show();
    // A failed wait only warns, so the calling test goes on and fails on its own comparisons.
    if (!QTest::qWaitForWindowExposed(manager.get()) || !ViewerFixture::waitForReads())
        qWarning("the notes manager did not fill in");
    return manager;
}

void TestNotesDialogs::showDay(const QDate& day)
{
    m_manager->setNoteDate(day);
    // QVERIFY in a helper returns only from showDay, so after a failed wait the calling test still
    // runs its next lines.
    QVERIFY(ViewerFixture::waitForReads());
}

void TestNotesDialogs::opensOnTheFirstProfileWithItsNoteDaysMarked()
{
    m_manager = openManager();
    QCOMPARE(m_manager->windowTitle(), QStringLiteral("Manage Note"));
    auto* profiles = m_manager->findChild<QComboBox*>(QStringLiteral("comboBoxProfile"));
    QCOMPARE(profiles->count(), 2);
    QCOMPARE(profiles->currentText(), kSiteA);
    QCOMPARE(m_manager->currentDate(), QStringLiteral("2024-01-31"));
    QVERIFY(m_manager->findChild<QGroupBox*>(QStringLiteral("groupBoxNoteMode"))->isHidden());
    QVERIFY(m_manager->findChild<QGroupBox*>(QStringLiteral("groupBoxKeywords"))->isHidden());
    QVERIFY(m_manager->findChild<QLabel*>(QStringLiteral("labelNoteFeatureDescription"))
                ->text()
                .startsWith(QStringLiteral("Keep your own SEO note with Quorvane's Note feature.")));

    // Only the stored-note day and the result-note day are marked, in that order. The day after
    // kResultNoteDay is left out because its row note is empty, and kPlainDay is left out because
    // it has no note.
    const QStringList marked = {dayText(kNotedDay), dayText(kResultNoteDay)};
    QCOMPARE(m_manager->dateList(), marked);
    QCOMPARE(calendar()->noteDateList(), marked);
    calendar()->setCurrentPage(2024, 1);
    QVERIFY(calendar()->isMarked(kNotedDay));
    // keepPicture stores a named picture of the dialog; its result is checked so that a failed
    // capture fails the test.
    QVERIFY(ViewerFixture::keepPicture(m_manager.get(), QStringLiteral("notes-manager")));

    // Another profile: its own days, none here.
    profiles->setCurrentText(kSiteB);
    QVERIFY(ViewerFixture::waitForReads());
    QVERIFY(calendar()->noteDateList().isEmpty());
    // An empty list leaves the selector as it is.
    m_manager->setProfileList({});
    QCOMPARE(profiles->count(), 2);
}

void TestNotesDialogs::showingADayTakesItsResultRowNotesOver()
{
    m_manager = openManager();
    // A day without any note creates nothing.
    showDay(kPlainDay);
    QCOMPARE(noteText()->toPlainText(), QString());
    QCOMPARE(m_fixture->notes().size(), 1);

    showDay(kNotedDay);
    QCOMPARE(noteText()->toPlainText(), QStringLiteral("Launched the new home page"));

    showDay(kResultNoteDay);
    // Each result-row note becomes one line of the form keyword: note, and the lines are joined
    // with \n.
    const QString taken = QStringLiteral("alpha: Title changed\nbeta: New links");
    QCOMPARE(noteText()->toPlainText(), taken);
    // Taking the notes over stores the joined text as the profile's note for that day.
    QCOMPARE(m_fixture->notes().last(), QStringLiteral("a.com|2024-01-25|") + taken);
    // Shown again, the day keeps its one note.
    showDay(kPlainDay);
    showDay(kResultNoteDay);
    QCOMPARE(m_fixture->notes().size(), 2);
}

void TestNotesDialogs::addStoresTheDaysNote()
{
    m_manager = openManager();
    showDay(kPlainDay);
    SeenEditor seen;
    // The answer is registered before addNote, which opens the editor and returns whether a note
    // was stored.
    answerEditor(QStringLiteral("Meta tags updated"), "pushButtonAdd", &seen);
    QVERIFY(m_manager->addNote());
    QCOMPARE(seen.title, QStringLiteral("Add Note"));
    // The label is rich text, so seen.label still holds the <b> tags around the profile and the
    // day.
    QCOMPARE(seen.label, QStringLiteral("Add note for profile <b>a.com</b> on date <b>2024-01-22</b>:"));
    QVERIFY(seen.addShown);
    QVERIFY(!seen.okShown);
    QCOMPARE(m_fixture->notes().last(), QStringLiteral("a.com|2024-01-22|Meta tags updated"));
    // The manager reloads after storing, and the wait lets the note box and the calendar list
    // catch up.
    QVERIFY(ViewerFixture::waitForReads());
    QCOMPARE(noteText()->toPlainText(), QStringLiteral("Meta tags updated"));
    QVERIFY(calendar()->noteDateList().contains(dayText(kPlainDay)));

    // Blanks only are a text too.
    showDay(kPlainDay.addDays(1));
    answerEditor(QStringLiteral("   "), "pushButtonAdd");
    QVERIFY(m_manager->addNote());
    QCOMPARE(m_fixture->notes().last(), QStringLiteral("a.com|2024-01-23|   "));

    // Cancel stores nothing.
    showDay(kPlainDay.addDays(2));
    answerEditor(QStringLiteral("never"), "pushButtonCancel");
    QVERIFY(!m_manager->addNote());
    // Three notes: the note from init, plus the ones added on the 22nd and the 23rd. The cancel on
    // the 24th wrote nothing.
    QCOMPARE(m_fixture->notes().size(), 3);
}

void TestNotesDialogs::addRefusesADayThatHasANote()
{
    m_manager = openManager();
    showDay(kNotedDay);
    // Queued before addNote: Ok closes the refusal box, and lastCall then gives back its title and
    // text.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    QVERIFY(!m_manager->addNote());
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Add Note"));
    QCOMPARE(ModalSeam::lastCall().text,
             QStringLiteral("You had already added note for this date, please click Edit button to edit the note "
                            "directly!"));
    // Only init's note remains, with its text unchanged.
    QCOMPARE(m_fixture->notes(), QStringList{"a.com|2024-01-20|Launched the new home page"});
}

void TestNotesDialogs::editorRefusesAnEmptyNote()
{
    m_manager = openManager();
    showDay(kPlainDay);
    bool stayedOpen = false;
    // The refusal box appears during the click on Add while the editor is modal, so its Ok is
    // queued inside the handler, just before that click.
    ViewerFixture::whenModal("DialogAddNodeNote", [&stayedOpen](QDialog* editor) {
        ModalSeam::queueAnswer(QMessageBox::Ok);
        editor->findChild<QPushButton*>(QStringLiteral("pushButtonAdd"))->click();
        // Read right after the click: the refusal must leave the editor open. Cancel then closes
        // it, so addNote returns false.
        stayedOpen = editor->isVisible();
        editor->findChild<QPushButton*>(QStringLiteral("pushButtonCancel"))->click();
    });
    QVERIFY(!m_manager->addNote());
    QVERIFY(stayedOpen);
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Empty Content"));
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("Please enter the note content first."));
    QCOMPARE(m_fixture->notes().size(), 1);
}

void TestNotesDialogs::notesStayPlainText_data()
{
    QTest::addColumn<QString>("note");
    // Each row is text that rich-text handling could change: a bare tag that could hide the rest,
    // entities that could decode, whitespace that could collapse.
    QTest::newRow("tag that swallows the rest")
        << QStringLiteral("Changed <title> on home page to \"Running shoes & trainers\"");
    QTest::newRow("markup") << QStringLiteral("<b>markup</b> and <i>more</i>");
    QTest::newRow("entities") << QStringLiteral("&amp; &lt;p&gt; & 'quoted'");
    QTest::newRow("lines and blanks") << QStringLiteral("  first line\n\nthird line with\ttab  ");
    // A no-break space and a line separator, characters that QTextDocument's plain-text conversion
    // treats specially.
    QTest::newRow("non-breaking space") << QStringLiteral("10\u00a0km\u2028next");
}

// Whatever a user types is a note's text, markup included: it is shown,
// edited and stored back character for character.
void TestNotesDialogs::notesStayPlainText()
{
    QFETCH(QString, note);
    m_manager = openManager();

    // Added through the editor and shown by the manager.
    showDay(kPlainDay);
    answerEditor(note, "pushButtonAdd");
    QVERIFY(m_manager->addNote());
    // Read from the store, not from the box, so the stored text must equal note character for
    // character.
    QCOMPARE(m_fixture->store()->noteForProfile(kSiteA, dayText(kPlainDay)), note);
    QVERIFY(ViewerFixture::waitForReads());
    // The expected shown text goes through the same setPlainText/toPlainText round trip that a
    // text box applies, because the special characters in the last row need not come back
    // unchanged from it.
    QTextDocument asPlainText;
    asPlainText.setPlainText(note);
    QCOMPARE(noteText()->toPlainText(), asPlainText.toPlainText());

    // The editor opens with the whole text; OK stores it unchanged.
    SeenEditor seen;
    // With null text, OK is pressed on whatever the editor opened with, so the store must still
    // hold note afterwards.
    answerEditor(QString(), "pushButtonEditOk", &seen);
    QVERIFY(m_manager->editNote());
    QCOMPARE(seen.title, QStringLiteral("Edit Note"));
    QCOMPARE(seen.label, QStringLiteral("Edit note content for profile <b>a.com</b> on date <b>2024-01-22</b>:"));
    QVERIFY(!seen.addShown);
    QVERIFY(seen.okShown);
    QCOMPARE(m_fixture->store()->noteForProfile(kSiteA, dayText(kPlainDay)), note);

    // An edit adds to the text and keeps the rest.
    ViewerFixture::whenModal("DialogAddNodeNote", [](QDialog* editor) {
        auto* content = editor->findChild<QTextEdit*>(QStringLiteral("textEditContent"));
        // moveCursor to End followed by insertPlainText appends to the text; setPlainText would
        // replace all of it.
        content->moveCursor(QTextCursor::End);
        content->insertPlainText(QStringLiteral(" (edited)"));
        editor->findChild<QPushButton*>(QStringLiteral("pushButtonEditOk"))->click();
    });
    QVERIFY(m_manager->editNote());
    QCOMPARE(m_fixture->store()->noteForProfile(kSiteA, dayText(kPlainDay)), note + QStringLiteral(" (edited)"));

    // A note stored earlier, never through the editor, is shown as it is too.
    m_fixture->addNote(kSiteB, dayText(kPlainDay), note);
    m_manager->setCurrentProfile(kSiteB);
    QVERIFY(ViewerFixture::waitForReads());
    answerEditor(QString(), "pushButtonEditOk");
    QVERIFY(m_manager->editNote());
    QCOMPARE(m_fixture->store()->noteForProfile(kSiteB, dayText(kPlainDay)), note);
}

void TestNotesDialogs::editAndRemoveRefuseADayWithoutNote_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("title");
    QTest::newRow("edit") << true << "Edit Note";
    QTest::newRow("remove") << false << "Remove Note";
}

void TestNotesDialogs::editAndRemoveRefuseADayWithoutNote()
{
    QFETCH(bool, edit);
    QFETCH(QString, title);
    m_manager = openManager();
    showDay(kPlainDay);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    // Both flows refuse before any other step, so one queued Ok closes the only box.
    QVERIFY(!(edit ? m_manager->editNote() : m_manager->removeNote()));
    QCOMPARE(ModalSeam::lastCall().title, title);
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("No note on this date, please add note first."));
    QCOMPARE(m_fixture->notes().size(), 1);
}

void TestNotesDialogs::removeAsksFirst()
{
    m_manager = openManager();
    showDay(kNotedDay);
    // No declines the removal: nothing is removed, and the box must be a warning whose default
    // button is No.
    ModalSeam::queueAnswer(QMessageBox::No);
    QVERIFY(!m_manager->removeNote());
    const ModalSeam::Call asked = ModalSeam::lastCall();
    QCOMPARE(asked.kind, ModalSeam::Kind::Warning);
    QCOMPARE(asked.title, QStringLiteral("Remove Note"));
    QCOMPARE(asked.text, QStringLiteral("Are you sure you want to remove this note?"));
    QCOMPARE(asked.defaultButton, QMessageBox::No);
    QCOMPARE(m_fixture->notes().size(), 1);

    ModalSeam::queueAnswer(QMessageBox::Yes);
    QVERIFY(m_manager->removeNote());
    // Empty afterwards, because init's note was the only one.
    QVERIFY(m_fixture->notes().isEmpty());
    QVERIFY(ViewerFixture::waitForReads());
    QVERIFY(!calendar()->noteDateList().contains(dayText(kNotedDay)));
    QCOMPARE(noteText()->toPlainText(), QString());
}

void TestNotesDialogs::noteTheFileCannotTakeStaysInTheEditor_data()
{
    QTest::addColumn<QString>("flow");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("stored");
    // stored is what the store must hold at the end: for add and edit, the typed text after the
    // retry; for remove, which is not retried, the original note.
    QTest::newRow("add") << "Add Note" << kPlainDay << "The note could not be stored."
                         << "Typed while held";
    QTest::newRow("edit") << "Edit Note" << kNotedDay << "The note could not be stored."
                          << "Typed while held";
    QTest::newRow("remove") << "Remove Note" << kNotedDay << "The note could not be removed."
                            << "Launched the new home page";
}

// Another program holds the data file: the box says why the note was not
// stored, and the editor stays open with what was typed, so that the same
// button stores it once the file is free again.
void TestNotesDialogs::noteTheFileCannotTakeStaysInTheEditor()
{
    QFETCH(QString, flow);
    QFETCH(QDate, day);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);
    m_manager = openManager();
    showDay(day);
    // Native separators, because the message shows the path in that form.
    const QString dataFile = QDir::toNativeSeparators(m_fixture->store()->dataFilePath());
    // The data file stays held while lock exists; lock.reset() lets it go.
    auto lock = std::make_unique<FileTrouble>(m_fixture->store()->dataFilePath(), nullptr);
    QVERIFY(lock->isOn());
    // gaps measures the longest stall of the event loop from here until longestMs is read below.
    const commandtests::EventLoopGaps gaps;
    if (flow == QLatin1String("Remove Note")) {
        // Yes answers the confirmation and Ok closes the refusal that follows, in the order the
        // boxes appear.
        ModalSeam::queueAnswer(QMessageBox::Yes);
        ModalSeam::queueAnswer(QMessageBox::Ok);
        QVERIFY(!m_manager->removeNote());
        // Released without a retry, so the stored note must keep its original text.
        lock.reset();
    } else {
        bool keptOpen = false;
        QString keptText;
        const char* button = flow == QLatin1String("Add Note") ? "pushButtonAdd" : "pushButtonEditOk";
        // Captures by reference, lock included, so the handler can release the file between its
        // two clicks.
        ViewerFixture::whenModal("DialogAddNodeNote", [&](QDialog* editor) {
            auto* content = editor->findChild<QTextEdit*>(QStringLiteral("textEditContent"));
            content->setPlainText(stored);
            // The refusal box appears during the first click, so its Ok is queued just before it.
            ModalSeam::queueAnswer(QMessageBox::Ok);
            editor->findChild<QPushButton*>(QLatin1String(button))->click();
            keptOpen = editor->isVisible();
            keptText = content->toPlainText();
            // Once the other program lets go, the same button stores the text.
            lock.reset();
            // The second click, with the file free, must store the kept text and close the editor,
            // so the add or edit call returns true.
            editor->findChild<QPushButton*>(QLatin1String(button))->click();
        });
        QVERIFY(flow == QLatin1String("Add Note") ? m_manager->addNote() : m_manager->editNote());
        QVERIFY(keptOpen);
        QCOMPARE(keptText, stored);
    }
    // Read before the comparisons, so that the measured time ends with the flows above.
    const qint64 longestGapMs = gaps.longestMs();
    // The comparisons below require the last box to be the refusal, after the confirmation for
    // remove and after no further box for add and edit.
    const ModalSeam::Call told = ModalSeam::lastCall();
    QCOMPARE(told.kind, ModalSeam::Kind::Warning);
    QCOMPARE(told.title, flow);
    QCOMPARE(told.text, refusal + QStringLiteral(" The file %1 is in use by another program.").arg(dataFile));
    QCOMPARE(m_fixture->store()->noteForProfile(kSiteA, dayText(day)), stored);
    // The other program's lock never holds the window still.
    QVERIFY2(longestGapMs < commandtests::EventLoopGaps::boundMs,
             qPrintable(QStringLiteral("the window stood still for %1 ms").arg(longestGapMs)));
}

void TestNotesDialogs::withoutProfileNothingIsStored()
{
    m_manager = openManager();
    // An unknown profile leaves the selector with no current item, index -1.
    m_manager->setCurrentProfile(QStringLiteral("missing.com"));
    QCOMPARE(m_manager->findChild<QComboBox*>(QStringLiteral("comboBoxProfile"))->currentIndex(), -1);
    // Not even the result-row notes of the day are taken over.
    showDay(kResultNoteDay);
    QCOMPARE(m_fixture->notes().size(), 1);
    // Flows 0, 1 and 2 are add, edit and remove. Each one is refused with the same box, and one Ok
    // is queued for each.
    for (int flow = 0; flow < 3; ++flow) {
        ModalSeam::queueAnswer(QMessageBox::Ok);
        const bool written =
            flow == 0 ? m_manager->addNote() : (flow == 1 ? m_manager->editNote() : m_manager->removeNote());
        QVERIFY(!written);
        QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Manage Note"));
        QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("Please choose a profile first."));
    }
    QCOMPARE(m_fixture->notes().size(), 1);
}

void TestNotesDialogs::okClosesRejected()
{
    m_manager = openManager();
    // exec blocks, so the click is posted to run once its loop has started. With the dialog as
    // context, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, m_manager.get(),
                       [this] { m_manager->findChild<QPushButton*>(QStringLiteral("pushButtonOk"))->click(); });
    // pushButtonOk ends the dialog as Rejected, not Accepted.
    QCOMPARE(m_manager->exec(), int(QDialog::Rejected));
}

void TestNotesDialogs::chartPointCommandsRunTheManager()
{
    // Installs the handler over a session of its own; PointNoteCommands::run below relies on it.
    DialogManageNote::installPointNoteHandler(m_fixture->loadSession());
    SeenEditor seen;
    answerEditor(QStringLiteral("From the chart"), "pushButtonAdd", &seen);
    QString shownNote;
    QString shownProfile;
    // Both handlers are registered before run, which opens the editor and a manager as dialogs.
    // This handler reads the manager and closes it with OK.
    ViewerFixture::whenModal("DialogManageNote", [&](QDialog* manager) {
        // The wait's result is ignored here; a failed wait shows up as a wrong shownNote.
        ViewerFixture::waitForReads();
        shownNote = manager->findChild<QTextEdit*>(QStringLiteral("textEditNoteContent"))->toPlainText();
        shownProfile = manager->findChild<QComboBox*>(QStringLiteral("comboBoxProfile"))->currentText();
        manager->findChild<QPushButton*>(QStringLiteral("pushButtonOk"))->click();
    });
    QVERIFY(PointNoteCommands::run(PointNoteCommands::Command::Add, kSiteB, kPlainDay));
    QCOMPARE(seen.label, QStringLiteral("Add note for profile <b>b.com</b> on date <b>2024-01-22</b>:"));
    QCOMPARE(m_fixture->notes().last(), QStringLiteral("b.com|2024-01-22|From the chart"));
    QCOMPARE(shownProfile, kSiteB);
    QCOMPARE(shownNote, QStringLiteral("From the chart"));

    // A refused command shows no manager.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    // b.com has no note on kNotedDay, so Edit is refused with one box and no manager is shown.
    QVERIFY(!PointNoteCommands::run(PointNoteCommands::Command::Edit, kSiteB, kNotedDay));
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Edit Note"));
}

void TestNotesDialogs::keywordModeShowsAKeywordsResultNotes()
{
    // Nothing in the program turns this mode on; the form can.
    m_manager = openManager();
    // Checking the radio button shows the keyword group, filled with a.com's keywords alpha and
    // beta.
    m_manager->findChild<QRadioButton*>(QStringLiteral("radioButtonKeywordMode"))->setChecked(true);
    auto* keywords = m_manager->findChild<QListWidget*>(QStringLiteral("listWidgetKeywordList"));
    QVERIFY(!m_manager->findChild<QGroupBox*>(QStringLiteral("groupBoxKeywords"))->isHidden());
    QCOMPARE(keywords->count(), 2);
    QCOMPARE(keywords->item(0)->text(), QStringLiteral("alpha"));
    // The day is set without a wait; selecting row 0 (alpha) then shows alpha's result-row note
    // for that day.
    m_manager->setNoteDate(kResultNoteDay);
    keywords->setCurrentRow(0);
    QCOMPARE(noteText()->toPlainText(), QStringLiteral("Title changed"));
    // In keyword mode the day after kResultNoteDay is listed, although its row note is empty and
    // profile mode leaves it out. kPlainDay, whose row was added without a note, is not listed.
    QCOMPARE(calendar()->noteDateList(), (QStringList{dayText(kResultNoteDay), dayText(kResultNoteDay.addDays(1))}));
    showDay(kPlainDay);
    QCOMPARE(noteText()->toPlainText(), QString());
    // Keyword notes are only shown: nothing became a profile note.
    QCOMPARE(m_fixture->notes().size(), 1);
}

QTEST_MAIN(TestNotesDialogs)
#include "tst_notesdialogs.moc"
