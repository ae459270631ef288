/*
 * Mounts a tmpfs of the given size on a folder with the mount command, and unmounts it lazily in
 * the destructor; a failed mount leaves m_mounted false and nothing to unmount. The disk is filled
 * by appending 4096-byte blocks to a .filler file in the folder and emptied by removing that file,
 * with free space read through QStorageInfo.
 */
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>

namespace {

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A program that runs past 10 s, crashes or exits non-zero counts as failed.
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

SmallDisk::SmallDisk(const QString& folder, int sizeKiB) : m_folder(folder)
{
    QDir().mkpath(folder);
    m_mounted = run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=%1k,mode=0700").arg(sizeKiB),
                                              QStringLiteral("tmpfs"), folder});
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        run(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder});
}

QString SmallDisk::fillerPath() const
{
    return m_folder + QStringLiteral("/.filler");
}

bool SmallDisk::fill()
{
    QFile filler(fillerPath());
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray block(4096, 'x');
    // tmpfs hands out whole pages: once a page does not fit, nothing does.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    return bytesAvailable() == 0;
}

bool SmallDisk::fillLeaving(qint64 roomBytes)
{
    QFile filler(fillerPath());
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray block(4096, 'x');
    // Example: with 40960 bytes free and roomBytes 10000, toFill is 30960, written as seven whole
    // blocks and a last part of 2288 bytes; when toFill is zero or less, nothing is written.
    qint64 toFill = bytesAvailable() - roomBytes;
    while (toFill > 0) {
        const QByteArray part = block.left(int(qMin<qint64>(toFill, block.size())));
        if (filler.write(part) != part.size() || !filler.flush())
            return false;
        toFill -= part.size();
    }
    filler.close();
    // The room left may differ from roomBytes by up to one block, as tmpfs counts whole pages.
    return qAbs(bytesAvailable() - roomBytes) <= block.size();
}

void SmallDisk::free()
{
    QFile::remove(fillerPath());
}

qint64 SmallDisk::bytesAvailable() const
{
    return QStorageInfo(m_folder).bytesAvailable();
}
