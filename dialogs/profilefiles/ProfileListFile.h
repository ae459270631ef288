#pragma once

#include "core/BoundedTextFile.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The profile list file: a plain text file with one line per profile, the
// profile's address and then its keywords, separated by "," without quoting:
//
//   Alpha,K1,k2
//   alpha,
//   beta,x
//
// The program writes lines that end in "\n", UTF-8 without a byte-order mark;
// it reads the file as every text list is read (BoundedTextFile: other
// encodings and line ends, a file of no text refused). A "," or a line break
// inside an address or keyword does not survive the trip.
class ProfileListFile
{
public:
    struct Entry
    {
        // The line's first piece as it stands, for showing.
        QString shownName;
        // The profile's address: the first piece without blanks around it
        // and without one trailing "/".
        QString url;
        // In line order, each with its blanks simplified; none empty, none twice.
        QStringList keywords;
    };

    // Files larger than this are refused, as keyword lists are: some hundred
    // thousand keywords, far more than profiles are ever checked with. Every
    // profile of the list is shown and kept while the import dialog is open,
    // so a list ten times that size would freeze the window for seconds and
    // take a gigabyte.
    static constexpr qint64 maxFileBytes = 4 * 1024 * 1024;

    // The text of a profile list file at path, bounded by maxFileBytes; no
    // text unless the status is Read.
    static BoundedTextFile::Status load(const QString& path, QString* text);

    // The profiles of a file's text, in file order. A line is taken with its
    // runs of white space made one blank and its ends trimmed, then split at
    // ","; empty lines, empty pieces and lines without an address are passed
    // over. Lines end as BoundedTextFile::lines() ends them.
    static QList<Entry> read(const QString& text);

    // The file of these profiles (address, keywords), both sorted by
    // character code, upper case before lower case.
    static QByteArray write(QList<QPair<QString, QStringList>> profiles);
};
