#include "platform/FileLockProbe.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

// Asks the kernel, through F_GETLK, whether another process holds a lock that would block a write
// lock on the range.
bool FileLockProbe::isLockedElsewhere(const QString& path, qint64 offset, qint64 length)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened reports no lock.
    if (descriptor < 0)
        return false;
    struct flock lock = {};
    // A write lock conflicts with every lock of another process.
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = off_t(offset);
    lock.l_len = off_t(length);
    // F_GETLK sets l_type to F_UNLCK when nothing would block; this process's own locks never
    // conflict.
    const bool held = ::fcntl(descriptor, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(descriptor);
    return held;
}
