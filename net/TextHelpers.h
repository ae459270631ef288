#pragma once

// Small text, file, address, number and duration helpers shared by the whole
// program. They keep no state and never change the caller's text: a search
// that finds nothing, an index out of range or a missing separator gives the
// empty text (or false), never an error. Positions count from 0; every search
// is case-sensitive.

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QString>
#include <QUrl>

// --- Substrings and tokens -------------------------------------------------

// The characters from `from` up to `to` - 1. `to` is first lowered to the
// length; from >= to gives "". A negative from counts as 0; with from < to < 0
// the result is the text without its last -to characters (the whole text when
// -to exceeds its length).
QString copy(const QString& text, int from, int to);
// The text after the first `startMark` up to the next `endMark`, which is
// searched from one character after the value's start (so the value is never
// empty). "" when either mark is missing.
QString copyBetween(const QString& text, const QString& startMark, const QString& endMark);
// Number of pieces when split at every separator, empty pieces included.
int getTokenCount(const QString& text, const QString& separator);
// The piece at `index` of that split; "" for a negative or too large index.
QString getToken(const QString& text, const QString& separator, int index);

// --- File names and paths --------------------------------------------------

// The part after the last "/"; the whole text without "/".
QString extractFileName(const QString& path);
// Absolute path of the folder holding the file, without a closing "/" (root
// stays "/"). Relative paths are resolved against the current folder; nothing
// is looked up on disk.
QString extractFilePath(const QString& path);
// "." plus the part of the file name after its last "."; "" without one.
QString extractFileExt(const QString& path);
// Absolute folder + "/" + base name (up to the first ".") + newExt as given.
QString changeFileExt(const QString& path, const QString& newExt);
// Every backslash turned into "/".
QString validPath(const QString& path);
// Every character that may not stand in a file name replaced by `replacement`.
QString cleanFileName(const QString& name, const QString& replacement);
// The path itself when nothing of that name exists, else the first free
// "folder/base(n).completeSuffix". Only looks: nothing is created.
QString uniqueFileName(const QString& path);
// Every "/" turned into "_" (backslashes stay).
QString replaceBackslashWith_(const QString& text);

// --- Web addresses ---------------------------------------------------------

// True when the text begins with "http://" exactly (lower case, no https).
bool isHttpURL(const QString& text);
// True when the text begins with "rtmp://" exactly.
bool isRtmpURL(const QString& text);
// Only "http://" addresses (and "rtmp://" ones when asked) that parse.
bool validURL(const QString& text, bool acceptRtmp = false);
// Request target: the encoded path followed by everything from the first "?".
QString getPathAndQuery(const QUrl& address);
// Percent escapes decoded, unless every escape stands in the query.
QString cleanURL(const QString& text);

// --- Desktop ---------------------------------------------------------------

// Hands an http or https address to the desktop's browser; any other scheme
// is refused, since addresses may come from pages or files.
bool openUrl(const QString& address);
// Opens a local file in its default application.
bool openFile(const QString& path);
// Opens a folder in the file browser.
bool openDirectory(const QString& path);
// Kept for callers written for the old Windows check; never true here.
bool isWindowsVista();

// Shows the dialog and serves events until it is hidden, then returns its
// result code. A template so that this non-GUI library needs no widgets; any
// QDialog fits. A dialog deleted while shown gives 0 (rejected).
template <typename Dialog> int showModalDialog(Dialog* dialog)
{
    QPointer<Dialog> guard(dialog);
    if (!guard)
        return 0;
    guard->show();
    while (guard && guard->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return guard ? guard->result() : 0;
}

// --- Numbers and durations -------------------------------------------------

// part / total * 100 in single precision; 0 when total is 0.
float calculePercent(float part, float total);
// Fixed notation in the default locale with exactly `decimals` digits
// (a negative count is taken as 0).
QString floatToStr(float value, int decimals);
// Decimal digits padded with "0" on the left; -5 at length 3 gives "0-5".
QString intToMinLength(int value, int minLength);
// "x.xx bytes", " KB", " MB" or " GB"; the limit 1024 belongs to the lower unit.
QString fileSizeToString(int size);
// "1h 2m 5s", or the short form "1h2m5s" that leaves out zero parts.
QString secondsToHMS(int seconds, bool shortForm = false, bool keepNegative = false);
// "1:02:05" style, hours unpadded, minutes and seconds padded to 2 digits.
QString secondsToHMS_formatted(int seconds, const QString& separator = QStringLiteral(":"), bool hideZeroHours = false,
                               bool hideZeroMinutes = false, bool keepNegative = false);

// --- Text shape ------------------------------------------------------------

// Trimmed, with every inner run of white space reduced to its first character.
QString multiLineToSingleLine(const QString& text);
