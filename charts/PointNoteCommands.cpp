#include "charts/PointNoteCommands.h"

#include "core/session/ProfileNoteService.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"

namespace {

PointNoteCommands::Handler& installedHandler()
{
    static PointNoteCommands::Handler handler;
    return handler;
}

} // namespace

void PointNoteCommands::setHandler(Handler handler)
{
    installedHandler() = std::move(handler);
}

bool PointNoteCommands::run(Command command, const QString& profileUrl, const QDate& day)
{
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
    if (store->isProfileNoteExist(profileUrl, day)) {
        ModalSeam::information(
            parent, tr("Add Note"),
            tr("You had already added note for this date, please click Edit button to edit the note directly!"),
            QMessageBox::Ok);
        return false;
    }
    const NoteQuestion question{
        Command::Add, tr("Add Note"),
        noteLabel(QT_TR_NOOP("Add note for profile <b>%1</b> on date <b>%2</b>:"), profileUrl, day)};
    for (;;) {
        QString content;
        if (!(editor ? editor : askInTextBox)(parent, question, &content))
            return false;
        if (!content.isEmpty())
            return ProfileNoteService::of(store)->add(profileUrl, day, content);
        // The editor is asked again until it gets a text or is cancelled.
        ModalSeam::information(parent, tr("Empty Content"), tr("Please enter the note content first."),
                               QMessageBox::Ok);
    }
}

bool PointNoteCommands::editNote(QWidget* parent, const QString& profileUrl, const QString& day,
                                 const NoteEditor& editor)
{
    SqlDb* store = SqlDb::instance();
    if (!store->isProfileNoteExist(profileUrl, day))
        return refuseMissingNote(parent, tr("Edit Note"));
    QString content = store->noteForProfile(profileUrl, day);
    if (content.isEmpty())
        content = store->oldNoteContentForProfile(profileUrl, day);
    const NoteQuestion question{
        Command::Edit, tr("Edit Note"),
        noteLabel(QT_TR_NOOP("Edit note content for profile <b>%1</b> on date <b>%2</b>:"), profileUrl, day)};
    if (!(editor ? editor : askInTextBox)(parent, question, &content))
        return false;
    return ProfileNoteService::of(store)->update(profileUrl, day, content);
}

bool PointNoteCommands::removeNote(QWidget* parent, const QString& profileUrl, const QString& day)
{
    SqlDb* store = SqlDb::instance();
    if (!store->isProfileNoteExist(profileUrl, day))
        return refuseMissingNote(parent, tr("Remove Note"));
    const QMessageBox::StandardButton answer =
        ModalSeam::warning(parent, tr("Remove Note"), tr("Are you sure you want to remove this note?"),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    return ProfileNoteService::of(store)->remove(profileUrl, day);
}

bool PointNoteCommands::askInTextBox(QWidget* parent, const NoteQuestion& question, QString* content)
{
    bool accepted = false;
    const QString text =
        ModalSeam::getText(parent, question.title, question.label, QLineEdit::Normal, *content, &accepted);
    if (accepted)
        *content = text;
    return accepted;
}

bool PointNoteCommands::refuseMissingNote(QWidget* parent, const QString& title)
{
    ModalSeam::information(parent, title, tr("No note on this date, please add note first."), QMessageBox::Ok);
    return false;
}

QString PointNoteCommands::noteLabel(const char* pattern, const QString& profileUrl, const QString& day)
{
    // The address is shown, not read as markup.
    return tr(pattern).arg(profileUrl.toHtmlEscaped(), day);
}
