#include "core/session/KeptResultsFile.h"

#include "core/ProgramClock.h"
#include "core/model/EngineItem.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// One line a result, its fields apart by tabs and the line closed by a check
// of everything before it:
//
//   R <nup time> <keyword> <engine> <language> <lup rank> <lup url> <lup time>
//     <nup rank> <nup url> <profile> <competitors> <check>
//
// A text is "~" when null (the data file keeps NULL then) and "=" followed by
// its UTF-8 percent-encoded otherwise, so that no tab or line end is ever
// part of one; the competitors are their entries encoded so, apart by ",".
// The first line names the file's kind and form, the data file's number on
// its disk and the data file's place. A line a crash cut short has no line
// end: it was never synced whole, so its result was not shown yet, and it is
// passed over.

namespace {

const QByteArray kKind = QByteArrayLiteral("QUORVANE-WAITING-RESULTS");
const QByteArray kForm = QByteArrayLiteral("1");
const QByteArray kResultMark = QByteArrayLiteral("R");
constexpr char kSeparator = '\t';
constexpr int kResultFields = 13;
constexpr int kHeaderFields = 5;
// Bytes of the check: enough that a changed or cut line never passes.
constexpr int kCheckBytes = 8;
// A rank is -1 (the check failed), 0 (not found) or a place within the
// deepest search the program makes.
constexpr int kLowestRank = -1;
constexpr int kHighestRank = 1000;
// Room held for the file: its first line and the pages a file system
// keeps about it, and for each result its line (long addresses encoded run
// to about a kilobyte) and that line again in the copy written beside the
// file when it is written anew.
constexpr qint64 kHeaderRoomBytes = 4 * 4096;
constexpr qint64 kRoomPerResultBytes = 2048;
constexpr qint64 kPageBytes = 4096;
constexpr qint64 kSparePages = 2;

QByteArray checkOf(const QByteArray& fields)
{
    return QCryptographicHash::hash(fields, QCryptographicHash::Sha256).left(kCheckBytes).toHex();
}

// The line with its check and end.
QByteArray closedLine(const QByteArray& fields)
{
    return fields + kSeparator + checkOf(fields) + '\n';
}

QByteArray encoded(const QString& text)
{
    return text.isNull() ? QByteArrayLiteral("~") : '=' + text.toUtf8().toPercentEncoding();
}

bool decoded(const QByteArray& field, QString* text)
{
    if (field == "~") {
        *text = QString();
        return true;
    }
    if (!field.startsWith('='))
        return false;
    const QByteArray bytes = QByteArray::fromPercentEncoding(field.mid(1));
    // An empty text stays one, never NULL.
    *text = bytes.isEmpty() ? QStringLiteral("") : QString::fromUtf8(bytes);
    // Not UTF-8 (the percent-encoding of other bytes) is not a text this file holds.
    return text->toUtf8() == bytes;
}

QByteArray encodedList(const QStringList& list)
{
    if (list.isEmpty())
        return QByteArrayLiteral("~");
    QByteArray field = QByteArrayLiteral("=");
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            field += ',';
        field += list.at(i).toUtf8().toPercentEncoding();
    }
    return field;
}

bool decodedList(const QByteArray& field, QStringList* list)
{
    list->clear();
    if (field == "~")
        return true;
    if (!field.startsWith('='))
        return false;
    const QList<QByteArray> entries = field.mid(1).split(',');
    for (const QByteArray& entry : entries) {
        QString text;
        if (!decoded('=' + entry, &text))
            return false;
        list->append(text);
    }
    return true;
}

bool rankOf(const QByteArray& field, int* rank)
{
    bool ok = false;
    *rank = field.toInt(&ok);
    return ok && *rank >= kLowestRank && *rank <= kHighestRank && QByteArray::number(*rank) == field;
}

// A text the result cannot do without.
bool decodedName(const QByteArray& field, QString* text)
{
    return decoded(field, text) && !text->isEmpty();
}

bool syncFolderOf(const QString& path)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const bool synced = ::fsync(folder) == 0;
    ::close(folder);
    return synced;
}

} // namespace

KeptResultsFile::KeptResultsFile(const QString& dataFilePath) : m_dataFilePath(dataFilePath)
{
    // Beside the file itself, as SQLite keeps its log, when the data file
    // is reached through a link.
    const QString target = QFileInfo(dataFilePath).canonicalFilePath();
    if (!target.isEmpty())
        m_dataFilePath = target;
    m_path = m_dataFilePath + QStringLiteral("-waiting");
}

bool KeptResultsFile::exists() const
{
    return QFileInfo::exists(m_path);
}

quint64 KeptResultsFile::dataFileNumber() const
{
    struct stat status = {};
    if (::stat(QFile::encodeName(m_dataFilePath).constData(), &status) != 0)
        return 0;
    return quint64(status.st_ino);
}

QByteArray KeptResultsFile::headerLine() const
{
    const QByteArray fields = kKind + kSeparator + kForm + kSeparator + QByteArray::number(dataFileNumber()) +
                              kSeparator + encoded(m_dataFilePath);
    return closedLine(fields);
}

QByteArray KeptResultsFile::linesOf(const QList<const EngineItem*>& results)
{
    QByteArray lines;
    for (const EngineItem* item : results) {
        const QByteArray fields = kResultMark + kSeparator + encoded(item->nupTime) + kSeparator +
                                  encoded(item->keywordId) + kSeparator + encoded(item->engineName) + kSeparator +
                                  encoded(item->language) + kSeparator + QByteArray::number(item->lupRank) +
                                  kSeparator + encoded(item->lupUrl) + kSeparator + encoded(item->lupTime) +
                                  kSeparator + QByteArray::number(item->nupRank) + kSeparator + encoded(item->nupUrl) +
                                  kSeparator + encoded(item->proUrl) + kSeparator + encodedList(item->compe);
        lines += closedLine(fields);
    }
    return lines;
}

bool KeptResultsFile::writeWhole(int descriptor, const QByteArray& bytes) const
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(descriptor, bytes.constData() + written, size_t(bytes.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return false;
        written += step;
    }
    return ::fdatasync(descriptor) == 0;
}

bool KeptResultsFile::append(const QList<const EngineItem*>& results)
{
    if (results.isEmpty())
        return true;
    const QByteArray lines = linesOf(results);
    return appendOnce(lines) || (giveBackRoom(headerLine().size() + lines.size()) && appendOnce(lines));
}

bool KeptResultsFile::appendOnce(const QByteArray& lines)
{
    const int descriptor =
        ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        return false;
    struct stat status = {};
    const bool known = ::fstat(descriptor, &status) == 0;
    const off_t sizeBefore = known ? status.st_size : 0;
    const bool made = known && sizeBefore == 0;
    const QByteArray bytes = made ? headerLine() + lines : lines;
    bool whole = known && sizeBefore + off_t(bytes.size()) <= off_t(maxBytes) && writeWhole(descriptor, bytes);
    // A part written (the disk filled) would join the next line to its
    // stub: the file goes back to what it held.
    if (!whole && known && ::ftruncate(descriptor, sizeBefore) == 0)
        ::fdatasync(descriptor);
    ::close(descriptor);
    if (whole && made)
        whole = syncFolderOf(m_path);
    if (made && !whole)
        QFile::remove(m_path);
    return whole;
}

bool KeptResultsFile::replaceWith(const QList<const EngineItem*>& results)
{
    bool replaced = false;
    if (results.isEmpty()) {
        replaced = !exists() || QFile::remove(m_path);
    } else {
        const QByteArray bytes = headerLine() + linesOf(results);
        if (bytes.size() > maxBytes)
            return false;
        replaced = replaceOnce(bytes) || (giveBackRoom(bytes.size()) && replaceOnce(bytes));
    }
    // The room the old file held is free again: the held room takes it back.
    if (replaced && m_roomWanted > 0)
        allocateRoom(m_roomWanted);
    return replaced;
}

bool KeptResultsFile::replaceOnce(const QByteArray& bytes)
{
    const QString next = m_path + QStringLiteral(".new");
    const int descriptor =
        ::open(QFile::encodeName(next).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        return false;
    const bool written = writeWhole(descriptor, bytes);
    ::close(descriptor);
    // The new file takes the old one's place whole, or not at all.
    if (!written || ::rename(QFile::encodeName(next).constData(), QFile::encodeName(m_path).constData()) != 0) {
        QFile::remove(next);
        return false;
    }
    syncFolderOf(m_path);
    return true;
}

QString KeptResultsFile::roomPath() const
{
    return m_path + QStringLiteral(".room");
}

qint64 KeptResultsFile::roomForResults(int count)
{
    return std::min<qint64>(kHeaderRoomBytes + qint64(std::max(count, 0)) * kRoomPerResultBytes, maxBytes);
}

bool KeptResultsFile::reserveRoom(qint64 bytes)
{
    m_roomWanted = std::clamp<qint64>(bytes, 0, maxBytes);
    return allocateRoom(m_roomWanted);
}

void KeptResultsFile::releaseRoom()
{
    m_roomWanted = 0;
    QFile::remove(roomPath());
}

qint64 KeptResultsFile::roomBytes() const
{
    return QFileInfo(roomPath()).size();
}

bool KeptResultsFile::allocateRoom(qint64 bytes) const
{
    const QByteArray path = QFile::encodeName(roomPath());
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        return false;
    struct stat status = {};
    struct statvfs disk = {};
    const qint64 held = ::fstat(descriptor, &status) == 0 ? qint64(status.st_size) : 0;
    qint64 grown = held;
    if (held < bytes && ::fstatvfs(descriptor, &disk) == 0) {
        // Never more than half of what is free: the data file needs room
        // as well, and the room is only for when it has none.
        const qint64 free = qint64(disk.f_bavail) * qint64(disk.f_frsize);
        const qint64 wanted = held + std::min(bytes - held, free / 2);
        // Allocated blocks, not a sparse file: writes into it cannot fail.
        if (wanted > held && ::posix_fallocate(descriptor, 0, off_t(wanted)) == 0)
            grown = wanted;
    }
    ::close(descriptor);
    if (grown == 0)
        ::unlink(path.constData());
    return grown >= bytes;
}

bool KeptResultsFile::giveBackRoom(qint64 bytes) const
{
    const QByteArray path = QFile::encodeName(roomPath());
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return false;
    struct stat status = {};
    const qint64 held = ::fstat(descriptor, &status) == 0 ? qint64(status.st_size) : 0;
    // Whole pages, and a few more for what the file system keeps about the
    // file and its folder.
    const qint64 pages = (bytes + kPageBytes - 1) / kPageBytes + kSparePages;
    const qint64 left = std::max<qint64>(held - pages * kPageBytes, 0);
    const bool given = held > 0 && ::ftruncate(descriptor, off_t(left)) == 0;
    ::close(descriptor);
    if (left == 0)
        ::unlink(path.constData());
    return given;
}

KeptResultsFile::Contents KeptResultsFile::read() const
{
    Contents contents;
    QFile file(m_path);
    if (!file.exists())
        return contents;
    if (!file.open(QIODevice::ReadOnly)) {
        contents.status = Status::Unreadable;
        return contents;
    }
    if (file.size() > maxBytes) {
        contents.status = Status::TooLarge;
        return contents;
    }
    const QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes) {
        contents.status = Status::TooLarge;
        return contents;
    }
    QList<QByteArray> lines = bytes.split('\n');
    // The piece after the last line end: empty, or a line a crash cut short.
    lines.removeLast();
    if (lines.isEmpty()) {
        // Made, but not even its first line written whole: nothing was kept.
        contents.status = Status::Read;
        return contents;
    }
    const QByteArray header = lines.takeFirst() + '\n';
    if (!header.startsWith(kKind + kSeparator) || header.count(kSeparator) != kHeaderFields - 1) {
        contents.status = Status::Damaged;
        return contents;
    }
    if (header != headerLine()) {
        // Whole and ours, but for another file: a line of another form or a
        // changed one is damage.
        const QList<QByteArray> fields = header.chopped(1).split(kSeparator);
        const bool whole = checkOf(header.left(header.lastIndexOf(kSeparator))) == fields.last();
        contents.status = whole && fields.at(1) == kForm ? Status::ForAnotherFile : Status::Damaged;
        return contents;
    }
    for (const QByteArray& line : std::as_const(lines)) {
        std::unique_ptr<EngineItem> result;
        const Status status = readLine(line, &result);
        if (status != Status::Read) {
            contents.results.clear();
            contents.status = status;
            return contents;
        }
        contents.results.push_back(std::move(result));
    }
    contents.status = Status::Read;
    return contents;
}

KeptResultsFile::Status KeptResultsFile::readLine(const QByteArray& line, std::unique_ptr<EngineItem>* result)
{
    const QList<QByteArray> fields = line.split(kSeparator);
    if (fields.size() != kResultFields || fields.first() != kResultMark ||
        checkOf(line.left(line.lastIndexOf(kSeparator))) != fields.last())
        return Status::Damaged;
    auto item = std::make_unique<EngineItem>();
    const bool read = decoded(fields.at(1), &item->nupTime) && decodedName(fields.at(2), &item->keywordId) &&
                      decodedName(fields.at(3), &item->engineName) && decodedName(fields.at(4), &item->language) &&
                      rankOf(fields.at(5), &item->lupRank) && decoded(fields.at(6), &item->lupUrl) &&
                      decoded(fields.at(7), &item->lupTime) && rankOf(fields.at(8), &item->nupRank) &&
                      decoded(fields.at(9), &item->nupUrl) && decodedName(fields.at(10), &item->proUrl) &&
                      decodedList(fields.at(11), &item->compe);
    // Only a checked result is ever kept: it has the time of its check.
    if (!read || !ProgramClock::dayOfTimeText(item->nupTime).isValid())
        return Status::Damaged;
    *result = std::move(item);
    return Status::Read;
}

QString KeptResultsFile::whatACopyPutBackDoes()
{
    return tr("To have them stored into a sound copy of your data file, copy the copy over the data file (for "
              "example with \"cp\"): it stays the same file, and the next start stores them into it. A file put in "
              "its place any other way (moved there, or a new empty one) is another file: Quorvane stores none of "
              "them into it, and moves them aside.");
}

QString KeptResultsFile::setAside() const
{
    for (int number = 1; number <= 100; ++number) {
        const QString name =
            m_path + QStringLiteral(".set-aside") + (number == 1 ? QString() : QStringLiteral("-%1").arg(number));
        if (QFileInfo::exists(name))
            continue;
        if (QFile::rename(m_path, name))
            return name;
        break;
    }
    qWarning() << "the file of results kept at the last end cannot be moved aside:" << m_path;
    return QString();
}
