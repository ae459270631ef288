/*
 * String, path and number helpers: cutting text between marks, splitting tokens, handling file
 * names and extensions, checking and decoding URLs, and formatting sizes, percentages and
 * durations. Most work on plain QStrings and keep no state. uniqueFileName asks the file system
 * which names exist, and the open helpers pass paths to DesktopOpener. changeFileExt and
 * uniqueFileName split names at the first dot through baseName and completeSuffix, while
 * extractFileExt uses the last dot.
 */
#include "net/TextHelpers.h"

#include "platform/DesktopOpener.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

// Characters that may not stand in a file name, in the order they are checked.
const QString& forbiddenFileNameCharacters()
{
    static const QString characters =
        QStringLiteral("\\/:*?\"<>|") + QChar(10) + QChar(7) + QChar(12) + QChar(13) + QChar(9) + QChar(11);
    return characters;
}

// A padding request far beyond any real use would only exhaust memory.
constexpr int MaxPaddedLength = 4096;

// The split is at the first dot, so "a.tar.gz" gives "a" here and "tar.gz" from completeSuffix; a
// name without a dot is all base.
QString baseName(const QString& fileName)
{
    const int dot = fileName.indexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

QString completeSuffix(const QString& fileName)
{
    const int dot = fileName.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

QString joinFolderAndName(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

struct HoursMinutesSeconds
{
    int hours;
    int minutes;
    int seconds;
};

// For 3725 seconds: 3725/3600 = 1 hour, (3725/60)%60 = 62%60 = 2 minutes, and 3725%60 = 5 seconds.
HoursMinutesSeconds splitSeconds(int seconds, bool keepNegative)
{
    if (!keepNegative && seconds < 0)
        seconds = 0;
    // C++ division truncates toward zero, so negative input gives negative parts.
    return {seconds / 3600, (seconds / 60) % 60, seconds % 60};
}

} // namespace

// Returns the characters from index from up to but not including to, so copy("abcdef", 1, 4) gives
// "bcd". A negative to gets past the empty check only when from is lower still; it then counts
// from the end, so copy("abcdef", -5, -2) gives left(4) = "abcd".
QString copy(const QString& text, int from, int to)
{
    const int length = int(text.length());
    if (to > length)
        to = length;
    if (from >= to)
        return QString();
    if (from < 0)
        from = 0;
    if (to < 0)
        return -to > length ? text : text.left(length + to);
    return text.mid(from, to - from);
}

QString copyBetween(const QString& text, const QString& startMark, const QString& endMark)
{
    const int start = int(text.indexOf(startMark));
    if (start < 0)
        return QString();
    const int valueStart = start + int(startMark.length());
    if (valueStart + 1 > text.length())
        return QString();
    // The search starts one past valueStart, so an end mark right after the start mark is skipped
    // and a found value holds at least one character: "a[]b]" with "[" and "]" gives "]b".
    const int end = int(text.indexOf(endMark, valueStart + 1));
    if (end < 0)
        return QString();
    return copy(text, valueStart, end);
}

int getTokenCount(const QString& text, const QString& separator)
{
    // Empty parts are kept, so "a,,b" split at "," counts three tokens and an empty text counts
    // one.
    return int(text.split(separator, Qt::KeepEmptyParts).size());
}

QString getToken(const QString& text, const QString& separator, int index)
{
    if (index < 0)
        return QString();
    const QStringList pieces = text.split(separator, Qt::KeepEmptyParts);
    return index < pieces.size() ? pieces.at(index) : QString();
}

QString extractFileName(const QString& path)
{
    // With no slash, lastIndexOf gives -1 and the whole path is returned; only forward slashes
    // separate the name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString extractFilePath(const QString& path)
{
    // An empty path stands for the working directory; otherwise QFileInfo makes the parent folder
    // absolute.
    if (path.isEmpty())
        return QDir::currentPath();
    return QFileInfo(path).absolutePath();
}

QString extractFileExt(const QString& path)
{
    const QString fileName = extractFileName(path);
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    // The extension keeps its dot and starts at the last one: "a.tar.gz" gives ".gz", while
    // "name." gives "".
    if (dot < 0 || dot == fileName.length() - 1)
        return QString();
    return fileName.mid(dot);
}

QString changeFileExt(const QString& path, const QString& newExt)
{
    // newExt is appended as given, so it carries its own dot; the cut at the first dot turns
    // "dir/a.tar.gz" with ".zip" into "a.zip" in the absolute form of dir.
    return joinFolderAndName(extractFilePath(path), baseName(extractFileName(path)) + newExt);
}

QString validPath(const QString& path)
{
    QString result = path;
    return result.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString cleanFileName(const QString& name, const QString& replacement)
{
    // Each forbidden character becomes the replacement; inserted text is not
    // looked at again, so a replacement holding such characters cannot grow.
    const QString& forbidden = forbiddenFileNameCharacters();
    QString result;
    result.reserve(name.length());
    for (const QChar c : name) {
        if (forbidden.contains(c))
            result += replacement;
        else
            result += c;
    }
    return result;
}

QString uniqueFileName(const QString& path)
{
    const QString fileName = extractFileName(path);
    const QString folder = extractFilePath(path);
    QString candidate = path;
    qint64 counter = 1;
    // The counter starts at 1 and rises by one for each taken name, so "f.tar.gz" is tried as
    // "f(1).tar.gz", then "f(2).tar.gz"; the name is only checked, never created.
    while (QFileInfo::exists(candidate)) {
        // Joined piece by piece: a name holding "%2" must not be read as a placeholder.
        const QString numbered = baseName(fileName) + QLatin1Char('(') + QString::number(counter) +
                                 QStringLiteral(").") + completeSuffix(fileName);
        candidate = joinFolderAndName(folder, numbered);
        ++counter;
    }
    return candidate;
}

QString replaceBackslashWith_(const QString& text)
{
    QString result = text;
    // Forward slashes become underscores, so "a/b" gives "a_b".
    return result.replace(QLatin1Char('/'), QLatin1Char('_'));
}

bool isHttpURL(const QString& text)
{
    return text.startsWith(QLatin1String("http://"));
}

bool isRtmpURL(const QString& text)
{
    return text.startsWith(QLatin1String("rtmp://"));
}

bool validURL(const QString& text, bool acceptRtmp)
{
    if (isHttpURL(text))
        return QUrl(text).isValid();
    if (!acceptRtmp || !isRtmpURL(text))
        return false;
    QString asHttp = text;
    // Swapping the scheme lets QUrl judge an rtmp address by the same rules; replace changes every
    // occurrence, not only the prefix.
    asHttp.replace(QLatin1String("rtmp://"), QLatin1String("http://"));
    return QUrl(asHttp).isValid();
}

QString getPathAndQuery(const QUrl& address)
{
    const QString full = address.toString();
    const int question = int(full.indexOf(QLatin1Char('?')));
    const QString queryPart = question < 0 ? QString() : full.mid(question);

    // The path is re-encoded on its own and cut at its first zero byte; the query is taken from
    // the full string from its first "?" on.
    QByteArray encodedPath = QUrl(address.path()).toEncoded();
    const int zero = int(encodedPath.indexOf('\0'));
    if (zero >= 0)
        encodedPath.truncate(zero);
    return QString::fromLatin1(encodedPath) + queryPart;
}

QString cleanURL(const QString& text)
{
    const int question = int(text.indexOf(QLatin1Char('?')));
    const int percent = int(text.indexOf(QLatin1Char('%')));
    // A "?" before the first "%" leaves the text as it is, so only escapes placed before any query
    // are decoded.
    if (question >= 0 && percent >= 0 && question < percent)
        return text;

    // Every pass replaces "%" plus its code by one character, so the text
    // gets shorter or loses a "%" each time and the loop ends.
    QString result = text;
    int p;
    while ((p = int(result.indexOf(QLatin1Char('%')))) >= 0) {
        // Each pass reads up to two characters after "%": "a%20b" gives code "20", value 32, and
        // "a b". A code that does not parse decodes to character zero, and replace changes every
        // copy of the same "%code" at once.
        const QString code = copy(result, p + 1, p + 3);
        bool ok = false;
        int value = code.toInt(&ok, 16);
        if (!ok || value < 0)
            value = 0;
        result.replace(QLatin1Char('%') + code, QString(QChar(value)));
    }
    return result;
}

bool openUrl(const QString& address)
{
    return DesktopOpener::openWebAddress(QUrl(address));
}

bool openFile(const QString& path)
{
    return DesktopOpener::openFolder(validPath(path));
}

bool openDirectory(const QString& path)
{
    return openFile(path);
}

bool isWindowsVista()
{
    return false;
}

float calculePercent(float part, float total)
{
    // A zero total gives 0 instead of a division; 25 of 200 gives 12.5.
    if (total == 0.0f)
        return 0.0f;
    const float quotient = part / total;
    return quotient * 100.0f;
}

QString floatToStr(float value, int decimals)
{
    // The default locale chooses the separators, and a negative decimal count is treated as 0.
    return QLocale().toString(double(value), 'f', qMax(0, decimals));
}

QString intToMinLength(int value, int minLength)
{
    QString digits = QString::number(value);
    // Padding is limited to MaxPaddedLength; 7 padded to 3 gives "007".
    const int wanted = qMin(minLength, MaxPaddedLength);
    if (digits.length() < wanted)
        digits.prepend(QString(wanted - int(digits.length()), QLatin1Char('0')));
    return digits;
}

QString fileSizeToString(int size)
{
    static const char* const units[] = {" bytes", " KB", " MB", " GB"};
    float x = float(size);
    // Each step divides by 1024, and the first unit at which the value is at most 1024 is used:
    // 1536 gives "1.50 KB", while 1024 itself stays in bytes.
    for (int unit = 0; unit < 4; ++unit) {
        if (unit > 0)
            x *= 1.0f / 1024.0f;
        if (x <= 1024.0f)
            return floatToStr(x, 2) + QLatin1String(units[unit]);
    }
    return QString();
}

QString secondsToHMS(int seconds, bool shortForm, bool keepNegative)
{
    const HoursMinutesSeconds parts = splitSeconds(seconds, keepNegative);
    // The long form always shows all three parts, as "0h 1m 5s"; the short form drops zero parts,
    // so 65 gives "1m5s" and 0 gives an empty string.
    if (!shortForm)
        return QStringLiteral("%1h %2m %3s").arg(parts.hours).arg(parts.minutes).arg(parts.seconds);
    QString result;
    if (parts.hours != 0)
        result += QString::number(parts.hours) + QLatin1Char('h');
    if (parts.minutes != 0)
        result += QString::number(parts.minutes) + QLatin1Char('m');
    if (parts.seconds != 0)
        result += QString::number(parts.seconds) + QLatin1Char('s');
    return result;
}

QString secondsToHMS_formatted(int seconds, const QString& separator, bool hideZeroHours, bool hideZeroMinutes,
                               bool keepNegative)
{
    const HoursMinutesSeconds parts = splitSeconds(seconds, keepNegative);
    QString result;
    const bool showHours = !hideZeroHours || parts.hours != 0;
    if (showHours)
        result += QString::number(parts.hours) + separator;
    // Minutes are shown whenever hours are, so the hours form keeps all three fields; with both
    // hide flags and ":", 65 gives "01:05" and 5 gives "05".
    if (!hideZeroMinutes || parts.minutes != 0 || showHours)
        result += intToMinLength(parts.minutes, 2) + separator;
    result += intToMinLength(parts.seconds, 2);
    return result;
}

QString multiLineToSingleLine(const QString& text)
{
    const QString trimmed = text.trimmed();
    QString result;
    result.reserve(trimmed.length());
    bool inRun = false;
    // After trimming, each inner run of white space keeps only its first character, so "a \n b"
    // gives "a b" but "a\n b" gives "a\nb".
    for (const QChar c : trimmed) {
        if (c.isSpace()) {
            if (!inRun)
                result += c;
            inRun = true;
        } else {
            result += c;
            inRun = false;
        }
    }
    return result;
}
