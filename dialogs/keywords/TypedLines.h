#pragma once

#include <QStringList>

class QTextEdit;
class QWidget;

// Lists typed one entry per line into a text box, read and shown as plain
// text: an entry that looks like markup stays one line of its own text.
class TypedLines
{
public:
    // The lines of the box with empty ones dropped; the lines themselves are
    // neither trimmed nor de-duplicated.
    static QStringList nonEmptyLines(const QTextEdit* box);
    // The lines of the box as they stand, empty ones included.
    static QStringList allLines(const QTextEdit* box);
    // The entries of a keyword box: its text trimmed at both ends and split
    // into lines, empty lines dropped; the lines themselves are not trimmed.
    static QStringList entries(const QTextEdit* box);
    // A box for typed entries: tab moves on, pasted markup arrives as text.
    static QTextEdit* newBox(QWidget* parent);
    // Replaces the box's text by the entries, one per line.
    static void show(QTextEdit* box, const QStringList& entries);
};
