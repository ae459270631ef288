#include "platform/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

// Builds file identities from stat() results or from stored numbers and compares them. Only a
// valid identity matches anything.
FileIdentity FileIdentity::of(const QString& path)
{
    FileIdentity identity;
    struct stat status = {};
    // An empty path or a failed stat() returns the default, invalid identity.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return identity;
#if defined(Q_OS_MACOS)
    const struct timespec modified = status.st_mtimespec;
#else
    const struct timespec modified = status.st_mtim;
#endif
    // Seconds and nanoseconds fold into one count: 5 s and 20 ns give 5000000020.
    return fromParts(quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
                     qint64(modified.tv_sec) * 1000000000LL + qint64(modified.tv_nsec));
}

FileIdentity FileIdentity::fromParts(quint64 device, quint64 inode, qint64 size, qint64 modifiedNs)
{
    FileIdentity identity;
    identity.m_valid = true;
    identity.m_device = device;
    identity.m_inode = inode;
    identity.m_size = size;
    identity.m_modifiedNs = modifiedNs;
    return identity;
}

bool FileIdentity::isSameFile(const FileIdentity& other) const
{
    // Two invalid identities never match, even though their zero fields are equal.
    return m_valid && other.m_valid && m_device == other.m_device && m_inode == other.m_inode;
}

bool FileIdentity::operator==(const FileIdentity& other) const
{
    return isSameFile(other) && m_size == other.m_size && m_modifiedNs == other.m_modifiedNs;
}
