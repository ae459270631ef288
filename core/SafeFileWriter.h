#pragma once

#include "core/FileWriteFailure.h"
#include "core/WholeWriteDevice.h"

#include <QSaveFile>
#include <QString>

class QByteArray;
class QIODevice;

// Writes one file for the user (a report, its images, an export) whole or
// not at all, and says why when it could not:
//
//     SafeFileWriter writer(path);
//     if (!writer.open() || !writer.write(bytes) || !writer.commit())
//         tell(writer.failure());
//
// A missing folder is made first. The bytes go to a temporary file beside the
// target, which replaces the target only once every byte is on the disk: a
// failed write, a failed final flush (which QSaveFile::commit() of Qt 6.4
// lets pass for a small file on a full disk) or a failed sync leaves an
// earlier file of that name as it was and nothing new behind. The file that
// took the target's place is checked to hold every byte written.
//
// Streams and painters may write through device(); commit() then finds their
// errors as well. A write that the system cut short (a disk that filled
// part-way) fails there as a whole, never as a shorter file.
class SafeFileWriter
{
public:
    explicit SafeFileWriter(const QString& path);
    // An uncommitted file is given up: the temporary file goes.
    ~SafeFileWriter();

    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Makes the folder when missing and creates the temporary file.
    bool open();
    bool isOpen() const;
    QIODevice* device();
    // Writes all of bytes; false (and the failure) when it could not.
    bool write(const QByteArray& bytes);
    // Puts the file in place; false with the failure when any write, the
    // flush, the sync or the replacing failed.
    bool commit();
    // Gives the file up.
    void cancel();
    // A write has failed already (commit() will fail): long writers stop
    // early instead of writing on into a full disk.
    bool hasFailed() const;

    QString path() const { return m_path; }
    const FileWriteFailure& failure() const { return m_failure; }

private:
    bool makeFolder();
    bool fail(const FileWriteFailure& failure);
    // Flushes the buffer and syncs the temporary file to the disk.
    bool flushToDisk();
    // Fails for the file's write error, told by its cause.
    bool failWriting();

    QString m_path;
    QSaveFile m_file;
    WholeWriteDevice m_device;
    FileWriteFailure m_failure;
};
