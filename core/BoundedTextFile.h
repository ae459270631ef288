#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading a small text file that comes from outside (keyword lists, profile
// lists, proxy lists): never more than a bound, decoded the way such files
// are found in the wild, and refused when its bytes are no text at all.
class BoundedTextFile
{
public:
    enum class Status {
        Read,
        Unreadable, // cannot be opened or read
        TooLarge,   // larger than the bound of its kind
        NotText,    // a binary file, or UTF-16 without a byte-order mark
    };

    // Reads the whole file into bytes. A file larger than maxBytes is
    // TooLarge and leaves bytes empty; so does one that cannot be opened or
    // read (Unreadable).
    static Status readBytes(const QString& path, qint64 maxBytes, QByteArray* bytes);
    // The same, decoded with toText().
    static Status readText(const QString& path, qint64 maxBytes, QString* text);
    // The same, split into lines with lines().
    static Status readLines(const QString& path, qint64 maxBytes, QStringList* lines);

    // A file's bytes as text (decode()), or NotText when the text holds
    // control characters no text file has: a zero byte (every other byte of
    // UTF-16 without a byte-order mark, most binary files) or any other
    // besides tab, line and page ends and the old end-of-file mark.
    static Status toText(const QByteArray& bytes, QString* text);
    static Status toLines(const QByteArray& bytes, QStringList* lines);

    // A file's bytes as text: after a UTF-16 byte-order mark UTF-16 (what
    // Windows editors call "Unicode"); else UTF-8, a UTF-8 byte-order mark
    // passed over; Latin-1 when the bytes are no UTF-8 (lists saved by
    // spreadsheets and older editors).
    static QString decode(const QByteArray& bytes);

    // Why a file of this status was not read, as a sentence for the box that
    // refuses it (empty for Read); maxBytes is the bound it was read with.
    static QString reasonNotRead(Status status, qint64 maxBytes);

    // The lines of a text in file order, as they stand. Lines end in "\n",
    // "\r\n" or "\r" alone (files of older Mac editors have no other line
    // end); a line end after the last line adds no line.
    static QStringList lines(const QString& text);
};
