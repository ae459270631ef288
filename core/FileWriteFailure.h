#pragma once

#include <QString>

// Why a file the program writes for the user (a report, an export) was not
// written, told the way the user can act on it: the folder is missing, the
// folder is not writable, the disk is full, or the name itself is refused.
// A default-made failure is no failure.
class FileWriteFailure
{
public:
    enum class Cause {
        None,
        // The folder did not exist and could not be made.
        FolderMissing,
        FolderNotWritable,
        // No space (or no quota) left while writing.
        DiskFull,
        // The file system refused the name (too long, a folder of that name).
        InvalidName,
        // Any other error while writing; the system's text tells it.
        WriteFailed,
    };

    FileWriteFailure() = default;
    FileWriteFailure(Cause cause, const QString& path, const QString& systemText);

    // The failure a system error text (as Qt's file devices report it)
    // stands for while the file's bytes were written; a text that names no
    // cause counts as a full disk when the folder's disk has no room left.
    // Called while the unfinished file still takes its room.
    static FileWriteFailure ofWriteError(const QString& path, const QString& systemText);
    // The failure of a file that could not be created.
    static FileWriteFailure ofOpenError(const QString& path, const QString& systemText);

    bool isFailure() const { return m_cause != Cause::None; }
    Cause cause() const { return m_cause; }
    // The failure holds for every file of the folder, not only this one: a
    // run of files into it may stop at once.
    bool concernsFolder() const;
    QString path() const { return m_path; }
    QString folder() const;
    QString systemText() const { return m_systemText; }

    // A box title and a rich text naming the cause and the folder (the file
    // too), every name escaped.
    QString title() const;
    QString text() const;
    // The same without the file: for a notice about many files of the folder.
    QString folderText() const;

private:
    Cause m_cause = Cause::None;
    QString m_path;
    QString m_systemText;
};
