#include "core/SafeFileWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

SafeFileWriter::SafeFileWriter(const QString& path) : m_path(path), m_file(path), m_device(&m_file) {}

SafeFileWriter::~SafeFileWriter()
{
    cancel();
}

bool SafeFileWriter::makeFolder()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder))
        return true;
    // mkpath() says no more than false; the folder's absence is the cause.
    return fail({FileWriteFailure::Cause::FolderMissing, m_path, QString()});
}

bool SafeFileWriter::open()
{
    m_failure = FileWriteFailure();
    if (m_path.isEmpty())
        return fail({FileWriteFailure::Cause::InvalidName, m_path, QString()});
    if (!makeFolder())
        return false;
    if (m_file.open(QIODevice::WriteOnly) && m_device.open())
        return true;
    return fail(FileWriteFailure::ofOpenError(m_path, m_file.errorString()));
}

bool SafeFileWriter::isOpen() const
{
    return m_file.isOpen();
}

QIODevice* SafeFileWriter::device()
{
    return &m_device;
}

bool SafeFileWriter::write(const QByteArray& bytes)
{
    if (!m_file.isOpen())
        return false;
    if (m_device.write(bytes) == bytes.size() && m_file.error() == QFileDevice::NoError)
        return true;
    return failWriting();
}

bool SafeFileWriter::failWriting()
{
    // A flush that the system cut short leaves the file's error without the
    // system's reason; offering the rest of the buffer once more meets it.
    m_file.flush();
    return fail(FileWriteFailure::ofWriteError(m_path, m_file.errorString()));
}

bool SafeFileWriter::flushToDisk()
{
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        return failWriting();
#ifdef Q_OS_UNIX
    // Some file systems find the lack of room only when the data reaches the
    // disk; QSaveFile ignores the outcome of its own sync.
    if (::fsync(m_file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return fail(FileWriteFailure::ofWriteError(m_path, qt_error_string(errno)));
#endif
    return true;
}

bool SafeFileWriter::commit()
{
    if (!m_file.isOpen()) {
        return m_failure.isFailure() ? false
                                     : fail({FileWriteFailure::Cause::WriteFailed, m_path,
                                             QCoreApplication::translate("SafeFileWriter", "the file was not open")});
    }
    if (m_file.error() != QFileDevice::NoError)
        return failWriting();
    if (!flushToDisk())
        return false;
    const qint64 written = m_file.size();
    m_device.close();
    if (!m_file.commit())
        return fail(FileWriteFailure::ofWriteError(m_path, m_file.errorString()));
    if (QFileInfo(m_path).size() != written) {
        return fail({FileWriteFailure::Cause::WriteFailed, m_path,
                     QCoreApplication::translate("SafeFileWriter", "the file on the disk is not what was written")});
    }
    return true;
}

bool SafeFileWriter::hasFailed() const
{
    return m_failure.isFailure() || m_file.error() != QFileDevice::NoError;
}

void SafeFileWriter::cancel()
{
    m_device.close();
    if (!m_file.isOpen())
        return;
    // A cancelled save file removes its temporary file on commit().
    m_file.cancelWriting();
    m_file.commit();
}

bool SafeFileWriter::fail(const FileWriteFailure& failure)
{
    // The first failure is the cause; what follows from it says less.
    if (!m_failure.isFailure())
        m_failure = failure;
    cancel();
    return false;
}
