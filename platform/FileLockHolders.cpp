#include "platform/FileLockHolders.h"

#include <QFile>
#include <QList>

#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/sysmacros.h>
#endif

namespace {

// Far more than a desktop's locks; a longer list is read up to here.
constexpr qint64 kLockListLimit = 4 * 1024 * 1024;

// A line of the list: "3: POSIX  ADVISORY  READ 1234 fe:00:10952956 123 123",
// or with "->" after the number for a lock that waits to be granted.
struct ListedLock
{
    qint64 pid = 0;
    QByteArray file; // "major:minor:inode", the numbers of the device in hex
    qint64 start = 0;
    qint64 end = -1; // -1: to the end of the file
};

bool parseLine(const QByteArray& line, ListedLock* lock)
{
    QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() >= 2 && fields.at(1) == "->")
        return false; // waits; holds nothing yet
    if (fields.size() < 8)
        return false;
    bool pidOk = false;
    bool startOk = false;
    lock->pid = fields.at(4).toLongLong(&pidOk);
    lock->file = fields.at(5);
    lock->start = fields.at(6).toLongLong(&startOk);
    bool endOk = true;
    lock->end = fields.at(7) == "EOF" ? -1 : fields.at(7).toLongLong(&endOk);
    return pidOk && startOk && endOk;
}

bool overlaps(const ListedLock& lock, qint64 offset, qint64 length)
{
    const qint64 last = offset + length - 1;
    return lock.start <= last && (lock.end < 0 || lock.end >= offset);
}

QByteArray fileKeyOf(const QString& path)
{
#ifndef Q_OS_LINUX
    Q_UNUSED(path);
    return QByteArray();
#else
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QByteArray();
    return QByteArray::number(major(status.st_dev), 16).rightJustified(2, '0') + ':' +
           QByteArray::number(minor(status.st_dev), 16).rightJustified(2, '0') + ':' +
           QByteArray::number(qulonglong(status.st_ino));
#endif
}

} // namespace

FileLockHolders::Answer FileLockHolders::ofRange(const QString& path, qint64 offset, qint64 length)
{
    // Only Linux lists every process's locks.
    QFile list(QStringLiteral("/proc/locks"));
    if (!list.open(QIODevice::ReadOnly))
        return Answer::Unknown;
    return ofRange(path, offset, length, list.read(kLockListLimit), qint64(::getpid()));
}

FileLockHolders::Answer FileLockHolders::ofRange(const QString& path, qint64 offset, qint64 length,
                                                 const QByteArray& lockList, qint64 thisProcess)
{
    const QByteArray fileKey = fileKeyOf(path);
    if (fileKey.isEmpty() || length <= 0)
        return Answer::Unknown;
    bool fileListed = false;
    bool heldElsewhere = false;
    for (const QByteArray& line : lockList.split('\n')) {
        ListedLock lock;
        if (!parseLine(line, &lock) || lock.file != fileKey)
            continue;
        fileListed = true;
        // Locks of open file descriptions list no process (-1): not this
        // process's, which takes only process locks.
        if (lock.pid != thisProcess && overlaps(lock, offset, length))
            heldElsewhere = true;
    }
    // A file with no lock at all listed may be listed under other numbers
    // than stat() gives (some file systems stack one on another): then the
    // list cannot tell.
    if (!fileListed)
        return Answer::Unknown;
    return heldElsewhere ? Answer::AnotherProcess : Answer::NoOtherProcess;
}
