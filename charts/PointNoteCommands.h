#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QString>

#include <functional>

class QWidget;

// What a chart point's note commands do: add, edit or remove the note of the
// point's profile and day. The notes window, which lives above the charts,
// installs its own handler (the same flows with its own note editor,
// followed by the notes manager); until one is installed the flows run with
// a one-line text box. Every question goes through the modal seam and the
// note is written to the store.
class PointNoteCommands
{
    Q_DECLARE_TR_FUNCTIONS(PointNoteCommands)

public:
    enum class Command { Add, Edit, Remove };

    // Answers true only when the note table was written.
    using Handler = std::function<bool(Command command, const QString& profileUrl, const QDate& day)>;

    // What a note editor is asked: add or edit, its window title, its label
    // (markup, with the address escaped), and how the text it is given is
    // stored.
    struct NoteQuestion
    {
        Command command;
        QString title;
        QString label;
        // Stores a text the user gave; false when it was not stored (an
        // empty new note, a data file that cannot be written): the user was
        // told why in a box over editor, and the editor stays open with the
        // text.
        std::function<bool(QWidget* editor, const QString& content)> store;
    };
    // Asks for a note's text, starting from content (empty when adding),
    // until question.store takes one; false when cancelled.
    using NoteEditor = std::function<bool(QWidget* parent, const NoteQuestion& question, QString* content)>;

    // A null handler brings the built-in flows back.
    static void setHandler(Handler handler);
    static bool run(Command command, const QString& profileUrl, const QDate& day);

    // The flows for a profile and day ("yyyy-MM-dd"), their boxes shown over
    // parent; each answers true only when the note table was written. A null
    // editor asks in a one-line text box.
    static bool addNote(QWidget* parent, const QString& profileUrl, const QString& day, const NoteEditor& editor);
    static bool editNote(QWidget* parent, const QString& profileUrl, const QString& day, const NoteEditor& editor);
    static bool removeNote(QWidget* parent, const QString& profileUrl, const QString& day);

private:
    static bool askInTextBox(QWidget* parent, const NoteQuestion& question, QString* content);
    // The information box of a day without a note; always false.
    static bool refuseMissingNote(QWidget* parent, const QString& title);
    static QString noteLabel(const char* pattern, const QString& profileUrl, const QString& day);
};
