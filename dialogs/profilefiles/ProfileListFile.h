#pragma once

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
// Lines end in "\n" alone; the text is UTF-8 without a byte-order mark. A ","
// or a line break inside an address or keyword does not survive the trip.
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

    // Files larger than this are refused: a list of profiles is never near it.
    static constexpr qint64 maxFileBytes = 64 * 1024 * 1024;

    // The profiles of a file's text, in file order. A line is taken with its
    // runs of white space made one blank and its ends trimmed, then split at
    // ","; empty lines, empty pieces and lines without an address are passed
    // over. Lines are split at "\n" only, so a "\r" before it does no harm,
    // and a file whose lines end in "\r" alone reads as one line.
    static QList<Entry> read(const QString& text);

    // The file of these profiles (address, keywords), both sorted by
    // character code, upper case before lower case.
    static QByteArray write(QList<QPair<QString, QStringList>> profiles);

    // A file's bytes as text: UTF-8, a byte-order mark passed over, or
    // Latin-1 when the bytes are no UTF-8 (lists saved by spreadsheets);
    // UTF-16 after its byte-order mark. See BoundedTextFile::decode.
    static QString decode(const QByteArray& bytes);
};
