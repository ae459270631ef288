#include "core/BoundedTextFile.h"

#include <QByteArrayView>
#include <QFile>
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

} // namespace

BoundedTextFile::Status BoundedTextFile::readBytes(const QString& path, qint64 maxBytes, QByteArray* bytes)
{
    bytes->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Status::Unreadable;
    // One byte past the bound rather than the size the file system reports,
    // which a pipe or a growing file does not hold to.
    QByteArray read = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return Status::Unreadable;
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
    if (status == Status::Read)
        *text = decode(bytes);
    return status;
}

QString BoundedTextFile::decode(const QByteArray& bytes)
{
    const QByteArrayView all(bytes);
    if (all.startsWith(kUtf16LittleEndianMark))
        return decodeUtf16(all.sliced(kUtf16LittleEndianMark.size()), QStringConverter::Utf16LE);
    if (all.startsWith(kUtf16BigEndianMark))
        return decodeUtf16(all.sliced(kUtf16BigEndianMark.size()), QStringConverter::Utf16BE);
    const QByteArrayView text = all.startsWith(kUtf8Mark) ? all.sliced(kUtf8Mark.size()) : all;
    // Stateless, so that a sequence cut off at the end counts as an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(text);
    return utf8.hasError() ? QString::fromLatin1(text) : decoded;
}
