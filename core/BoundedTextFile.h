#pragma once

#include <QByteArray>
#include <QString>

// Reading a small text file that comes from outside (keyword lists, profile
// lists, proxy lists): never more than a bound, and decoded the way such
// files are found in the wild.
class BoundedTextFile
{
public:
    enum class Status { Read, Unreadable, TooLarge };

    // Reads the whole file into bytes. A file larger than maxBytes is
    // TooLarge and leaves bytes empty; so does one that cannot be opened or
    // read (Unreadable).
    static Status readBytes(const QString& path, qint64 maxBytes, QByteArray* bytes);
    // The same, decoded with decode().
    static Status readText(const QString& path, qint64 maxBytes, QString* text);

    // A file's bytes as text: after a UTF-16 byte-order mark UTF-16 (what
    // Windows editors call "Unicode"); else UTF-8, a UTF-8 byte-order mark
    // passed over; Latin-1 when the bytes are no UTF-8 (lists saved by
    // spreadsheets and older editors).
    static QString decode(const QByteArray& bytes);
};
