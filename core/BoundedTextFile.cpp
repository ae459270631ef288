/*
 * Reads a file no larger than a given bound and turns its bytes into text or lines. readBytes
 * reads one byte past the bound to detect oversized files. toText decodes the bytes by their
 * byte-order mark and rejects results holding control characters that text files do not use.
 * toLines splits the accepted text. Every stage returns a Status that the next stage passes on
 * unchanged, and reasonNotRead turns a failing status into a message for the user.
 */
#include "core/BoundedTextFile.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>

namespace {

const QByteArrayView kUtf8Mark("\xEF\xBB\xBF");
const QByteArrayView kUtf16LittleEndianMark("\xFF\xFE");
const QByteArrayView kUtf16BigEndianMark("\xFE\xFF");

QString decodeUtf16(QByteArrayView text, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding);
    return decoder.decode(text);
}

// Control characters a text file may hold: tab, line feed, vertical tab,
// form feed, carriage return and the end-of-file mark of old DOS editors.
bool isTextControl(char16_t c)
{
    // This accepts 0x09 to 0x0D (tab to carriage return) and 0x1A.
    return (c >= u'\t' && c <= u'\r') || c == u'\x1A';
}

bool looksLikeText(const QString& text)
{
    for (const QChar c : text) {
        // Any other code unit below 0x20, a NUL for example, rejects the whole text. UTF-16 read
        // without a byte-order mark produces such NULs between ASCII characters.
        if (c.unicode() < 0x20 && !isTextControl(c.unicode()))
            return false;
    }
    return true;
}

} // namespace

BoundedTextFile::Status BoundedTextFile::readBytes(const QString& path, qint64 maxBytes, QByteArray* bytes)
{
    // The output is cleared first, so every failure leaves it empty.
    bytes->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Status::Unreadable;
    // One byte past the bound rather than the size the file system reports,
    // which a pipe or a growing file does not hold to.
    QByteArray read = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return Status::Unreadable;
    // With maxBytes 100, up to 101 bytes are read: 101 gives TooLarge, while exactly 100 is
    // accepted.
    if (read.size() > maxBytes)
        return Status::TooLarge;
    *bytes = std::move(read);
    return Status::Read;
}

BoundedTextFile::Status BoundedTextFile::readText(const QString& path, qint64 maxBytes, QString* text)
{
    text->clear();
    QByteArray bytes;
    const Status status = readBytes(path, maxBytes, &bytes);
    return status == Status::Read ? toText(bytes, text) : status;
}

BoundedTextFile::Status BoundedTextFile::readLines(const QString& path, qint64 maxBytes, QStringList* lines)
{
    lines->clear();
    QByteArray bytes;
    const Status status = readBytes(path, maxBytes, &bytes);
    return status == Status::Read ? toLines(bytes, lines) : status;
}

BoundedTextFile::Status BoundedTextFile::toText(const QByteArray& bytes, QString* text)
{
    QString decoded = decode(bytes);
    if (!looksLikeText(decoded)) {
        text->clear();
        return Status::NotText;
    }
    *text = std::move(decoded);
    return Status::Read;
}

BoundedTextFile::Status BoundedTextFile::toLines(const QByteArray& bytes, QStringList* lines)
{
    QString text;
    const Status status = toText(bytes, &text);
    *lines = BoundedTextFile::lines(text);
    return status;
}

QString BoundedTextFile::decode(const QByteArray& bytes)
{
    const QByteArrayView all(bytes);
    // The UTF-16 marks are stripped and decide the byte order; without one, the bytes are read as
    // UTF-8, with or without its mark.
    if (all.startsWith(kUtf16LittleEndianMark))
        return decodeUtf16(all.sliced(kUtf16LittleEndianMark.size()), QStringConverter::Utf16LE);
    if (all.startsWith(kUtf16BigEndianMark))
        return decodeUtf16(all.sliced(kUtf16BigEndianMark.size()), QStringConverter::Utf16BE);
    const QByteArrayView text = all.startsWith(kUtf8Mark) ? all.sliced(kUtf8Mark.size()) : all;
    // Stateless, so that a sequence cut off at the end counts as an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(text);
    // Invalid UTF-8 falls back to Latin-1, which maps every byte to one character and cannot fail;
    // a lone 0xE9 byte becomes "é".
    return utf8.hasError() ? QString::fromLatin1(text) : decoded;
}

QStringList BoundedTextFile::lines(const QString& text)
{
    // \r\n is listed first, so a CRLF pair counts as one line break, not two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    if (text.isEmpty())
        return QStringList();
    QStringList result = text.split(lineEnd);
    // Only a single trailing empty piece is dropped: "a\nb\n" gives ["a", "b"], while "a\n\n"
    // gives ["a", ""].
    if (result.constLast().isEmpty())
        result.removeLast();
    return result;
}

QString BoundedTextFile::reasonNotRead(Status status, qint64 maxBytes)
{
    const char* const context = "BoundedTextFile";
    switch (status) {
    case Status::Read:
        return QString();
    case Status::TooLarge: {
        const qint64 mebibyte = 1024 * 1024;
        // Whole mebibytes are shown in MB and anything else in KB: 2097152 gives "2 MB" and
        // 1536000 gives "1500 KB".
        const QString bound = maxBytes % mebibyte == 0
                                  ? QCoreApplication::translate(context, "%1 MB").arg(maxBytes / mebibyte)
                                  : QCoreApplication::translate(context, "%1 KB").arg(maxBytes / 1024);
        return QCoreApplication::translate(context, "It is larger than %1, more than such a list ever needs.")
            .arg(bound);
    }
    case Status::Unreadable:
        return QCoreApplication::translate(context, "It cannot be opened or read.");
    case Status::NotText:
        // NotText leaves the switch and returns the message that follows it.
        break;
    }
    return QCoreApplication::translate(context, "It holds no text: it is a binary file, or text saved as UTF-16 "
                                                "without a byte-order mark. Save the list as UTF-8 text and import "
                                                "it again.");
}
