#pragma once

#include "core/BoundedTextFile.h"

#include <QString>
#include <QStringList>

// The keyword text file from which keywords are added to a profile: a plain
// text file with one entry a line. Without extra information an entry is one
// keyword, "," included; with it an entry is a keyword, a "," and the
// keyword's extra information (text after a second "," is ignored):
//
//   seo tools, best tool
//   rank tracker
//
// There is no quoting. The text and its lines are read as BoundedTextFile
// reads them: a file that holds no text is refused.
class KeywordTextFile
{
public:
    // Some hundred thousand keywords: far more than a profile is ever checked with.
    static constexpr qint64 maxBytes = 4 * 1024 * 1024;

    struct Loaded
    {
        BoundedTextFile::Status status = BoundedTextFile::Status::Unreadable;
        QStringList lines;
    };

    // The file's lines as lines() gives them; none unless the status is Read.
    static Loaded load(const QString& path);

    // The lines of a text, each trimmed of white space at both ends, in file
    // order. Blank lines stay (as empty lines) so that a reader sees the
    // file as it is; a line end after the last line adds no line.
    static QStringList lines(const QString& text);

    // The keyword of an entry read with extra information: its text before
    // the first "," (all of it without one), trimmed.
    static QString keywordOf(const QString& entry);
    // The extra information of such an entry: the text between its first and
    // second ",", trimmed; empty without a ",".
    static QString extraInfoOf(const QString& entry);
};
