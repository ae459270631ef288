#include "core/store/LeftoverLogCheck.h"

#include "core/store/DataFileHeader.h"
#include "core/store/DataFileMark.h"
#include "core/store/WriteAheadLog.h"
#include "platform/FileLockProbe.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Every connection to a file in write-ahead-log mode holds a read lock on
// one byte of the log's index ("-shm") for as long as it is open: SQLite's
// sign that the log is in use, the one it reads itself before it would
// treat the log as left over.
constexpr qint64 kLogInUseLockByte = 128;

QString canonicalDataFile(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() ? path : target;
}

QByteArray firstPageOf(const QString& dataFilePath, int pageSize)
{
    QFile file(dataFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(pageSize);
}

// A file and log that predate the marks: neither names a state of the
// program's.
bool areUnmarked(const DataFileMark::Marks& file, const DataFileMark::Marks& log)
{
    return file.from == 0 && !DataFileMark::isProgramMark(file.mark) && log.from == 0 &&
           !DataFileMark::isProgramMark(log.mark);
}

// The bytes of a first page that a commit of the first page alone changes
// besides the marks: the change counter, the counter the SQLite version
// belongs to, and that version.
struct HeaderRange
{
    int offset;
    int length;
};
constexpr HeaderRange kCommitBookkeeping[] = {{24, 4}, {92, 8}};

// An image of the first page without the marks and what SQLite's commit of
// the page changes by itself.
QByteArray withoutBookkeeping(const QByteArray& firstPage)
{
    QByteArray bytes = DataFileMark::withoutMarks(firstPage);
    for (const HeaderRange& range : kCommitBookkeeping) {
        if (bytes.size() >= range.offset + range.length)
            bytes.replace(range.offset, range.length, QByteArray(range.length, '\0'));
    }
    return bytes;
}

LeftoverLogCheck::FirstWrite firstWriteOf(const WriteAheadLog& log, const DataFileHeader& header)
{
    LeftoverLogCheck::FirstWrite first;
    first.firstPageAlone = log.firstTransactionPages() == QList<quint32>{1};
    first.committedPages = log.firstTransactionDatabasePages();
    const qint64 pageSize = log.pageSize();
    first.filePages = pageSize > 0 && header.fileBytes() % pageSize == 0 ? header.fileBytes() / pageSize : -1;
    return first;
}

} // namespace

QString LeftoverLogCheck::mismatch(const QByteArray& fileFirstPage, const QList<QByteArray>& logImages)
{
    return mismatch(fileFirstPage, logImages, FirstWrite());
}

QString LeftoverLogCheck::mismatch(const QByteArray& fileFirstPage, const QList<QByteArray>& logImages,
                                   const FirstWrite& firstWrite)
{
    // A log that never wrote the first page is another program's work on
    // the file: its transactions leave the marks as they are.
    if (logImages.isEmpty())
        return QString();
    // A log that begins with a mark alone began at a mark that a backup of
    // the file may carry as well, taken before another program changed the
    // file: folded in, it may change nothing of the file but its mark. (Into
    // an empty file it brings a new file's first page.)
    if (firstWrite.firstPageAlone && !fileFirstPage.isEmpty() &&
        (withoutBookkeeping(fileFirstPage) != withoutBookkeeping(logImages.first()) ||
         firstWrite.committedPages != firstWrite.filePages))
        return QStringLiteral("the mark the log begins with was written to another state of the file (of %1 pages; "
                              "the file has %2)")
            .arg(firstWrite.committedPages)
            .arg(firstWrite.filePages);
    const DataFileMark::Marks file = DataFileMark::of(fileFirstPage);
    const DataFileMark::Marks first = DataFileMark::of(logImages.first());
    // The log began at the file's state: its first transaction came from
    // the file's mark, or carried it on as another program's does.
    if (first.from == file.mark || first.mark == file.mark)
        return QString();
    // A checkpoint copied part of the log into the file and ended there:
    // the first page goes first, so the file's is one the log committed.
    if (logImages.contains(fileFirstPage))
        return QString();
    if (areUnmarked(file, first))
        return QString();
    return QStringLiteral("the log began at state %1 (then %2), the file is at state %3")
        .arg(first.from)
        .arg(first.mark)
        .arg(file.mark);
}

bool LeftoverLogCheck::isLogInUse(const QString& path)
{
    return FileLockProbe::isLockedElsewhere(canonicalDataFile(path) + QStringLiteral("-shm"), kLogInUseLockByte, 1);
}

LeftoverLogCheck::Outcome LeftoverLogCheck::check(const QString& path)
{
    // SQLite keeps the log beside the file a link leads to.
    const QString dataFilePath = canonicalDataFile(path);
    WriteAheadLog log(dataFilePath + QStringLiteral("-wal"));
    if (!log.hasPages())
        return {};
    const bool inUse = isLogInUse(dataFilePath);
    const DataFileHeader header = DataFileHeader::of(dataFilePath);
    QString detail;
    // A new file's first pages may all still be in its log.
    if (!header.isEmpty() && header.pageSize() != log.pageSize())
        detail = QStringLiteral("the log's pages are of another size");
    else
        detail = mismatch(firstPageOf(dataFilePath, log.pageSize()), log.firstPageImages(), firstWriteOf(log, header));
    if (detail.isEmpty())
        return {inUse ? Verdict::InUse : Verdict::Fits, QString()};
    return {inUse ? Verdict::InUseDoesNotFit : Verdict::DoesNotFit, detail};
}
