#include "core/FileWriteFailure.h"

#include "core/StoreProblem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace {

const char kContext[] = "FileWriteFailure";

QString translated(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

// Qt's file devices report the system's error as its text only; the texts of
// the numbers that mean "no room" are compared with it.
bool isNoSpaceText(const QString& systemText)
{
    return systemText == qt_error_string(ENOSPC) || systemText == qt_error_string(EDQUOT);
}

bool isNoPermissionText(const QString& systemText)
{
    return systemText == qt_error_string(EACCES) || systemText == qt_error_string(EPERM) ||
           systemText == qt_error_string(EROFS);
}

} // namespace

FileWriteFailure::FileWriteFailure(Cause cause, const QString& path, const QString& systemText)
    : m_cause(cause), m_path(path), m_systemText(systemText)
{}

FileWriteFailure FileWriteFailure::ofWriteError(const QString& path, const QString& systemText)
{
    if (isNoSpaceText(systemText))
        return {Cause::DiskFull, path, systemText};
    // The temporary file may have no name of its own until it takes the
    // file's name at the end, so a name the file system refuses shows then.
    if (systemText.contains(qt_error_string(ENAMETOOLONG)))
        return {Cause::InvalidName, path, systemText};
    // A write that the system cut short comes without its reason; the
    // folder's free room tells it, as long as the unfinished file is there.
    if (StoreProblem::isDiskFull(QFileInfo(path).absolutePath()))
        return {Cause::DiskFull, path, systemText};
    return {Cause::WriteFailed, path, systemText};
}

FileWriteFailure FileWriteFailure::ofOpenError(const QString& path, const QString& systemText)
{
    if (isNoSpaceText(systemText))
        return {Cause::DiskFull, path, systemText};
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        return {Cause::FolderMissing, path, systemText};
    // An earlier file the user made read-only: its name is good, the system
    // text says what is wrong.
    const QFileInfo file(path);
    if (file.isFile() && !file.isWritable())
        return {Cause::WriteFailed, path, systemText};
    // The file is made as a temporary file beside its name: refused
    // permission is the folder's (or its file system's).
    if (isNoPermissionText(systemText) || !folder.isWritable())
        return {Cause::FolderNotWritable, path, systemText};
    return {Cause::InvalidName, path, systemText};
}

bool FileWriteFailure::concernsFolder() const
{
    return m_cause == Cause::FolderMissing || m_cause == Cause::FolderNotWritable || m_cause == Cause::DiskFull;
}

QString FileWriteFailure::folder() const
{
    return QDir::toNativeSeparators(QFileInfo(m_path).absolutePath());
}

QString FileWriteFailure::title() const
{
    switch (m_cause) {
    case Cause::None:
        return QString();
    case Cause::FolderMissing:
        return translated("Folder Missing");
    case Cause::FolderNotWritable:
        return translated("Folder Not Writable");
    case Cause::DiskFull:
        return translated("Disk Full");
    case Cause::InvalidName:
        return translated("Invalid File Name!");
    case Cause::WriteFailed:
        return translated("File Not Written");
    }
    return QString();
}

QString FileWriteFailure::folderText() const
{
    const QString folderName = folder().toHtmlEscaped();
    switch (m_cause) {
    case Cause::None:
        return QString();
    case Cause::FolderMissing:
        return translated("The folder <b>%1</b> does not exist and could not be created.").arg(folderName);
    case Cause::FolderNotWritable:
        return translated("The folder <b>%1</b> is not writable.").arg(folderName);
    case Cause::DiskFull:
        return translated("The disk of the folder <b>%1</b> is full.").arg(folderName);
    case Cause::InvalidName:
    case Cause::WriteFailed:
        return translated("Files could not be written into the folder <b>%1</b>: %2.")
            .arg(folderName, m_systemText.toHtmlEscaped());
    }
    return QString();
}

QString FileWriteFailure::text() const
{
    if (!isFailure())
        return QString();
    const QString file = QDir::toNativeSeparators(m_path).toHtmlEscaped();
    QString text;
    if (m_cause == Cause::InvalidName)
        text =
            translated("File name is invalid, can not create the file <b>%1</b>, please set a valid file!").arg(file);
    else if (m_cause == Cause::WriteFailed)
        text = translated("The file <b>%1</b> could not be written: %2.").arg(file, m_systemText.toHtmlEscaped());
    else
        text = folderText() + QLatin1Char(' ') + translated("The file <b>%1</b> was not written.").arg(file);
    // The file is written whole or not at all: an earlier one stays as it was.
    if (QFileInfo::exists(m_path))
        text += QLatin1Char(' ') + translated("The earlier file of that name was kept.");
    return text;
}
