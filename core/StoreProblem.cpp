/*
 * Maps SQLite result codes and database-layer errors to a few causes the user can act on, and
 * turns each cause into a full or brief translated sentence. Codes that name no cause of their own
 * fall back to the free room of the file's folder through isDiskFull(). passes() and
 * keepsResults() decide from the cause alone whether to wait for a retry and whether to keep check
 * results.
 */
#include "core/StoreProblem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <sqlite3.h>

namespace {

// Below this much free room no SQLite write of a page or two gets through.
constexpr qint64 kFullDiskBytes = 64 * 1024;

} // namespace

StoreProblem::Kind StoreProblem::fromSqliteCode(int code, const QString& filePath)
{
    // Extended codes keep the primary code in their low byte, so masking with 0xff sends
    // SQLITE_IOERR_WRITE, for instance, to the SQLITE_IOERR case.
    switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return FileInUse;
    case SQLITE_FULL:
        return DiskFull;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        // An I/O or open error on a disk with less than 64 KiB free counts as a full disk; on a
        // roomier disk it is Other.
        return isDiskFull(QFileInfo(filePath).absolutePath()) ? DiskFull : Other;
    default:
        return Other;
    }
}

StoreProblem::Kind StoreProblem::fromSqlError(const QSqlError& error, const QString& filePath)
{
    if (error.type() == QSqlError::NoError)
        return None;
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber);
    // A native code that is no number names no cause, so only the folder's free room can tell a
    // full disk from any other failure.
    if (!isNumber)
        return isDiskFull(QFileInfo(filePath).absolutePath()) ? DiskFull : Other;
    return fromSqliteCode(code, filePath);
}

bool StoreProblem::passes(Kind kind)
{
    return kind == FileInUse || kind == OwnRead || kind == DiskFull;
}

bool StoreProblem::keepsResults(Kind kind)
{
    return passes(kind) || kind == Damaged;
}

QString StoreProblem::describe(Kind kind, const QString& filePath)
{
    const QString file = QDir::toNativeSeparators(filePath);
    const QString folder = QDir::toNativeSeparators(QFileInfo(filePath).absolutePath());
    switch (kind) {
    case None:
        return QString();
    case FileInUse:
        return QCoreApplication::translate("StoreProblem", "The file %1 is in use by another program.").arg(file);
    case OwnRead:
        return QCoreApplication::translate("StoreProblem",
                                           "Quorvane itself is reading the file %1 at this moment (for a report, an "
                                           "export or one of its windows); it can take changes again as soon as "
                                           "that read ends.")
            .arg(file);
    case DiskFull:
        return QCoreApplication::translate("StoreProblem", "The disk that holds the folder %1 is full.").arg(folder);
    case Damaged:
        return QCoreApplication::translate("StoreProblem", "The file %1 is damaged.").arg(file);
    case Other:
        break;
    }
    // Other, and any value outside the enum, ends here with the general sentence.
    return QCoreApplication::translate("StoreProblem", "The file %1 cannot be written.").arg(file);
}

QString StoreProblem::withCause(const QString& sentence, Kind kind, const QString& filePath)
{
    if (kind == None)
        return sentence;
    return sentence + QLatin1Char(' ') + describe(kind, filePath);
}

QString StoreProblem::briefly(Kind kind)
{
    switch (kind) {
    case None:
        return QString();
    case FileInUse:
        return QCoreApplication::translate("StoreProblem", "it is in use by another program");
    case OwnRead:
        return QCoreApplication::translate("StoreProblem", "Quorvane itself is reading it at this moment");
    case DiskFull:
        return QCoreApplication::translate("StoreProblem", "its disk is full");
    case Damaged:
        return QCoreApplication::translate("StoreProblem", "it is damaged");
    case Other:
        break;
    }
    return QCoreApplication::translate("StoreProblem", "it cannot be written");
}

bool StoreProblem::isDiskFull(const QString& folder)
{
    const QStorageInfo storage(folder);
    // A storage that is invalid or not ready, or a negative free count, gives false, so an unknown
    // volume never counts as full.
    return storage.isValid() && storage.isReady() && storage.bytesAvailable() >= 0 &&
           storage.bytesAvailable() < kFullDiskBytes;
}
