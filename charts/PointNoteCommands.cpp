#include "charts/PointNoteCommands.h"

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
        return addNote(profileUrl, dayText);
    case Command::Edit:
        return editNote(profileUrl, dayText);
    case Command::Remove:
        return removeNote(profileUrl, dayText);
    }
    return false;
}

bool PointNoteCommands::addNote(const QString& profileUrl, const QString& day)
{
    SqlDb* store = SqlDb::instance();
    if (store->isProfileNoteExist(profileUrl, day)) {
        ModalSeam::information(
            nullptr, tr("Add Note"),
            tr("You had already added note for this date, please click Edit button to edit the note directly!"),
            QMessageBox::Ok);
        return false;
    }
    const QString label = noteLabel(QT_TR_NOOP("Add note for profile <b>%1</b> on date <b>%2</b>:"), profileUrl, day);
    for (;;) {
        bool accepted = false;
        const QString content =
            ModalSeam::getText(nullptr, tr("Add Note"), label, QLineEdit::Normal, QString(), &accepted);
        if (!accepted)
            return false;
        if (!content.isEmpty())
            return store->appendProfileNote(profileUrl, day, content);
        // The editor stays open until it gets a text or is cancelled.
        ModalSeam::information(nullptr, tr("Empty Content"), tr("Please enter the note content first."),
                               QMessageBox::Ok);
    }
}

bool PointNoteCommands::editNote(const QString& profileUrl, const QString& day)
{
    SqlDb* store = SqlDb::instance();
    if (!store->isProfileNoteExist(profileUrl, day))
        return refuseMissingNote(tr("Edit Note"));
    QString content = store->noteForProfile(profileUrl, day);
    if (content.isEmpty())
        content = store->oldNoteContentForProfile(profileUrl, day);
    const QString label =
        noteLabel(QT_TR_NOOP("Edit note content for profile <b>%1</b> on date <b>%2</b>:"), profileUrl, day);
    bool accepted = false;
    const QString edited = ModalSeam::getText(nullptr, tr("Edit Note"), label, QLineEdit::Normal, content, &accepted);
    if (!accepted)
        return false;
    return store->updateProfileNote(profileUrl, day, edited);
}

bool PointNoteCommands::removeNote(const QString& profileUrl, const QString& day)
{
    SqlDb* store = SqlDb::instance();
    if (!store->isProfileNoteExist(profileUrl, day))
        return refuseMissingNote(tr("Remove Note"));
    const QMessageBox::StandardButton answer =
        ModalSeam::warning(nullptr, tr("Remove Note"), tr("Are you sure you want to remove this note?"),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    return store->removeProfileNote(profileUrl, day);
}

bool PointNoteCommands::refuseMissingNote(const QString& title)
{
    ModalSeam::information(nullptr, title, tr("No note on this date, please add note first."), QMessageBox::Ok);
    return false;
}

QString PointNoteCommands::noteLabel(const char* pattern, const QString& profileUrl, const QString& day)
{
    // The address is shown, not read as markup.
    return tr(pattern).arg(profileUrl.toHtmlEscaped(), day);
}
