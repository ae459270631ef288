#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QString>

#include <functional>

// What a chart point's note commands do: add, edit or remove the note of the
// point's profile and day. The notes window, which lives above the charts,
// installs its own handler (its note flows followed by the notes manager);
// until one is installed the built-in flows below run, with their questions
// asked through the modal seam and the note written to the store.
class PointNoteCommands
{
    Q_DECLARE_TR_FUNCTIONS(PointNoteCommands)

public:
    enum class Command { Add, Edit, Remove };

    // Answers true only when the note table was written.
    using Handler = std::function<bool(Command command, const QString& profileUrl, const QDate& day)>;

    // A null handler brings the built-in flows back.
    static void setHandler(Handler handler);
    static bool run(Command command, const QString& profileUrl, const QDate& day);

private:
    static bool addNote(const QString& profileUrl, const QString& day);
    static bool editNote(const QString& profileUrl, const QString& day);
    static bool removeNote(const QString& profileUrl, const QString& day);
    // The information box of a day without a note; always false.
    static bool refuseMissingNote(const QString& title);
    static QString noteLabel(const char* pattern, const QString& profileUrl, const QString& day);
};
