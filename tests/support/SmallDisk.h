#pragma once

#include <QString>

// A small file system of its own (tmpfs) mounted on a folder, so that a test
// can fill the disk under a program's files and free it again. Mounting needs
// the right to mount (root in the test machines); where it is missing,
// isMounted() is false and the test skips.
class SmallDisk
{
public:
    // Mounts sizeKiB of tmpfs on folder (created when missing).
    SmallDisk(const QString& folder, int sizeKiB);
    // Unmounts (lazily, should a file still be open).
    ~SmallDisk();

    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return m_mounted; }
    // Writes a filler file until the disk takes no more; true when it is full.
    bool fill();
    // Writes a filler file that leaves about roomBytes free (whole pages of
    // the file system): a file larger than that fills the disk part-way
    // through its writing. True when the room left is as asked.
    bool fillLeaving(qint64 roomBytes);
    // Removes the filler: the room is back.
    void free();
    qint64 bytesAvailable() const;

private:
    QString fillerPath() const;

    QString m_folder;
    bool m_mounted = false;
};
