/*
 * Runs the note commands for a profile and day. run hands the command to an installed handler if
 * one exists; otherwise it checks the arguments and dispatches to the built-in flows. Add and edit
 * build a NoteQuestion whose store closure writes through ProfileNoteService inside
 * StoreChange::runOrWarn. They pass that question to an editor, the caller's or askInTextBox,
 * which keeps asking until store succeeds or the user cancels. Remove asks for confirmation
 * instead. Each flow first checks whether a note exists for the day; the result comes from the
 * editor or runOrWarn.
 */
#include "charts/PointNoteCommands.h"

#include "core/session/ProfileNoteService.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"
#include "gui/StoreChange.h"
#include "gui/StoringTextPrompt.h"

namespace {

PointNoteCommands::Handler& installedHandler()
{
    // A function-local static is built on first use, so setHandler and run can be called at any
    // point of start-up. It stays empty until a handler is set.
    static PointNoteCommands::Handler handler;
    return handler;
}

// The flows are the notes manager's: their new texts are translated in its
// context.
QString noteNotStoredText()
{
    return QCoreApplication::translate("DialogManageNote", "The note could not be stored.");
}

} // namespace

void PointNoteCommands::setHandler(Handler handler)
{
    installedHandler() = std::move(handler);
}

bool PointNoteCommands::run(Command command, const QString& profileUrl, const QDate& day)
{
    // A non-empty handler takes over entirely, including the empty-address and invalid-day cases
    // checked below.
    if (const Handler& handler = installedHandler())
        return handler(command, profileUrl, day);
    // A note without a profile could never be found again.
    if (profileUrl.isEmpty() || !day.isValid())
        return false;
    const QString dayText = day.toString(QStringLiteral("yyyy-MM-dd"));
    switch (command) {
    case Command::Add:
        return addNote(nullptr, profileUrl, dayText, nullptr);
    case Command::Edit:
        return editNote(nullptr, profileUrl, dayText, nullptr);
    case Command::Remove:
        return removeNote(nullptr, profileUrl, dayText);
    }
    return false;
}

bool PointNoteCommands::addNote(QWidget* parent, const QString& profileUrl, const QString& day,
                                const NoteEditor& editor)
{
    SqlDb* store = SqlDb::instance();
    // A day holds at most one note per profile. A second Add is refused and the user is pointed to
    // Edit.
    if (store->isProfileNoteExist(profileUrl, day)) {
        ModalSeam::information(
            parent, tr("Add Note"),
            tr("You had already added note for this date, please click Edit button to edit the note directly!"),
            QMessageBox::Ok);
        return false;
    }
    NoteQuestion question{Command::Add,
                          tr("Add Note"),
                          noteLabel(QT_TR_NOOP("Add note for profile <b>%1</b> on date <b>%2</b>:"), profileUrl, day),
                          {}};
    // The closure captures locals by reference, so it is valid only while addNote runs. An editor
    // must call it before returning and must not keep it.
    question.store = [&](QWidget* over, const QString& content) {
        // Returning false keeps the editor open, so an empty new note is never written.
        if (content.isEmpty()) {
            ModalSeam::information(over, tr("Empty Content"), tr("Please enter the note content first."),
                                   QMessageBox::Ok);
            return false;
        }
        return StoreChange::runOrWarn(store, over, question.title, noteNotStoredText(),
                                      [&] { return ProfileNoteService::of(store)->add(profileUrl, day, content); });
    };
    QString content;
    // The text starts empty when adding a note.
    return (editor ? editor : askInTextBox)(parent, question, &content);
}

bool PointNoteCommands::editNote(QWidget* parent, const QString& profileUrl, const QString& day,
                                 const NoteEditor& editor)
{
    SqlDb* store = SqlDb::instance();
    if (!store->isProfileNoteExist(profileUrl, day))
        return refuseMissingNote(parent, tr("Edit Note"));
    QString content = store->noteForProfile(profileUrl, day);
    // If the current note text is empty, the older stored content is used as the starting text.
    if (content.isEmpty())
        content = store->oldNoteContentForProfile(profileUrl, day);
    NoteQuestion question{
        Command::Edit,
        tr("Edit Note"),
        noteLabel(QT_TR_NOOP("Edit note content for profile <b>%1</b> on date <b>%2</b>:"), profileUrl, day),
        {}};
    question.store = [&](QWidget* over, const QString& edited) {
        return StoreChange::runOrWarn(store, over, question.title, noteNotStoredText(),
                                      [&] { return ProfileNoteService::of(store)->update(profileUrl, day, edited); });
    };
    return (editor ? editor : askInTextBox)(parent, question, &content);
}

bool PointNoteCommands::removeNote(QWidget* parent, const QString& profileUrl, const QString& day)
{
    SqlDb* store = SqlDb::instance();
    if (!store->isProfileNoteExist(profileUrl, day))
        return refuseMissingNote(parent, tr("Remove Note"));
    // No is the default button, so only an explicit Yes removes the note.
    const QMessageBox::StandardButton answer =
        ModalSeam::warning(parent, tr("Remove Note"), tr("Are you sure you want to remove this note?"),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    return StoreChange::runOrWarn(store, parent, tr("Remove Note"),
                                  QCoreApplication::translate("DialogManageNote", "The note could not be removed."),
                                  [&] { return ProfileNoteService::of(store)->remove(profileUrl, day); });
}

bool PointNoteCommands::askInTextBox(QWidget* parent, const NoteQuestion& question, QString* content)
{
    // Asked again, with what was typed, until the text is stored or the box
    // is cancelled.
    return StoringTextPrompt::ask(
        parent, {question.title, question.label, *content}, [](const QString&) { return false; },
        [&](const QString& text) {
            *content = text;
            // content already holds this attempt, so if the store fails the next prompt starts
            // from what was just typed.
            return question.store(parent, text);
        });
}

bool PointNoteCommands::refuseMissingNote(QWidget* parent, const QString& title)
{
    ModalSeam::information(parent, title, tr("No note on this date, please add note first."), QMessageBox::Ok);
    return false;
}

// The patterns are marked with QT_TR_NOOP at the call sites and translated here at run time. %1 is
// the escaped address and %2 is the day text as given.
QString PointNoteCommands::noteLabel(const char* pattern, const QString& profileUrl, const QString& day)
{
    // The address is shown, not read as markup.
    return tr(pattern).arg(profileUrl.toHtmlEscaped(), day);
}
