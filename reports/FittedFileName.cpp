#include "reports/FittedFileName.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

// Hexadecimal digits of the hash: a clash between two of a user's names
// is not to be expected.
constexpr qsizetype kHashDigits = 10;

qsizetype bytesOf(const QString& text)
{
    return QFile::encodeName(text).size();
}

// The longest start of text in whole characters (a surrogate pair is one)
// that takes at most room bytes.
QString startWithin(const QString& text, qsizetype room)
{
    qsizetype used = 0;
    qsizetype length = 0;
    while (length < text.size()) {
        const bool pair =
            text.at(length).isHighSurrogate() && length + 1 < text.size() && text.at(length + 1).isLowSurrogate();
        const qsizetype characterLength = pair ? 2 : 1;
        const qsizetype bytes = bytesOf(text.mid(length, characterLength));
        if (used + bytes > room)
            break;
        used += bytes;
        length += characterLength;
    }
    return text.left(length);
}

} // namespace

QString FittedFileName::of(const QString& name, const QString& end)
{
    if (bytesOf(name) <= maxBytes)
        return name;
    const QString kept = name.endsWith(end) ? end : QString();
    const QString mark =
        QLatin1Char('~') +
        QString::fromLatin1(
            QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(kHashDigits));
    const QString start = name.chopped(kept.size());
    return startWithin(start, maxBytes - bytesOf(mark + kept)) + mark + kept;
}
