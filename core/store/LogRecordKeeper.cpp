#include "core/store/LogRecordKeeper.h"

#include "core/store/LogRecord.h"
#include "core/store/PageDigest.h"
#include "core/store/WriteAheadLog.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <memory>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcStore)

namespace {

// Where the record stands for a data file: the run of the log it names
// and how many of that run's frames are in the file.
struct Tracked
{
    bool known = false;
    WriteAheadLog::Generation generation;
    int copiedFrames = 0;
    // The whole log is in the file: SQLite starts it over at the next
    // commit that finds no reader of it.
    bool mayStartOver = false;
    // Frames of a new log whose only commit is its mark (startNewLog); -1
    // once anything else may have been written.
    int markFrames = -1;
};

struct Watch
{
    QString dataFilePath;
    int checkpointFrames = 0;
};

// One checkpoint or record change at a time, for every connection of the
// process.
QMutex s_mutex;
QHash<QString, Tracked>& trackedFiles()
{
    static QHash<QString, Tracked> files;
    return files;
}
QMutex s_watchMutex;
QHash<sqlite3*, std::shared_ptr<Watch>>& watches()
{
    static QHash<sqlite3*, std::shared_ptr<Watch>> all;
    return all;
}

QString canonical(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() ? path : target;
}

QString logPathOf(const QString& dataFilePath)
{
    return dataFilePath + QStringLiteral("-wal");
}

// A page of the data file as it lies on the disk, read through the
// connection's own file: a descriptor of our own, once closed, would drop
// the locks SQLite holds on the file.
quint64 digestOnDisk(sqlite3* connection, quint32 page, int pageSize)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(connection, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return PageDigest::absent;
    QByteArray bytes(pageSize, Qt::Uninitialized);
    if (file->pMethods->xRead(file, bytes.data(), pageSize, sqlite3_int64(page - 1) * pageSize) != SQLITE_OK)
        return PageDigest::absent;
    return PageDigest::of(bytes, page);
}

bool writeRecord(const LogRecord& record, const QString& dataFilePath)
{
    if (record.write(dataFilePath))
        return true;
    // A stale record could refuse the file's own log after a crash; with
    // none, the check falls back to reading the log's pages.
    qCInfo(lcStore) << "the record of the data file's log cannot be written beside" << dataFilePath;
    LogRecord::remove(dataFilePath);
    return false;
}

// Records that the log of generation continues the file as it lies now.
void recordLogging(const QString& dataFilePath, const WriteAheadLog::Generation& generation, int copiedFrames)
{
    LogRecord record;
    record.state = LogRecord::State::Logging;
    record.file = FileIdentity::of(dataFilePath);
    record.generation = generation;
    record.copiedFrames = copiedFrames;
    Tracked& tracked = trackedFiles()[dataFilePath];
    if (writeRecord(record, dataFilePath))
        tracked = {true, generation, copiedFrames, false};
    else
        tracked = {};
}

// The record of a copy about to begin: the file as it lies, and the bytes
// of every page the copy may write.
LogRecord copyRecord(sqlite3* connection, const QString& dataFilePath, WriteAheadLog& log)
{
    // A copy that an unexpected end interrupted is taken up again from where
    // the file then lay: its record of the file before stays, since pages
    // the copy wrote already are written again with the same bytes.
    const std::optional<LogRecord> interrupted = LogRecord::read(dataFilePath);
    if (interrupted && interrupted->state == LogRecord::State::Copying && interrupted->generation == log.generation())
        return *interrupted;
    const Tracked tracked = trackedFiles().value(dataFilePath);
    LogRecord record;
    record.state = LogRecord::State::Copying;
    record.file = FileIdentity::of(dataFilePath);
    record.generation = log.generation();
    record.copiedFrames = tracked.known && tracked.generation == log.generation() ? tracked.copiedFrames : 0;
    record.pageCountBefore = quint32(record.file.size() / log.pageSize());
    const QList<quint32> pages = log.pagesAfter(record.copiedFrames);
    record.pagesBefore.reserve(pages.size());
    for (const quint32 page : pages) {
        const quint64 digest =
            page <= record.pageCountBefore ? digestOnDisk(connection, page, log.pageSize()) : PageDigest::absent;
        record.pagesBefore.append({page, digest});
    }
    return record;
}

LogRecordKeeper::CheckpointResult checkpointLocked(sqlite3* connection, const QString& dataFilePath, int mode)
{
    WriteAheadLog log(logPathOf(dataFilePath));
    if (log.frameCount() > 0)
        writeRecord(copyRecord(connection, dataFilePath, log), dataFilePath);
    LogRecordKeeper::CheckpointResult result;
    result.code = sqlite3_wal_checkpoint_v2(connection, nullptr, mode, &result.logFrames, &result.copiedFrames);
    // The modes that wait end with every frame copied and the log set to
    // start over at the next write (both counts then read 0).
    int copied = result.copiedFrames;
    if (result.code == SQLITE_OK && mode >= SQLITE_CHECKPOINT_RESTART)
        copied = log.frameCount();
    // A truncated log has no header until the next write, which starts the
    // run that follows the one recorded.
    WriteAheadLog::Generation now;
    const bool hasHeader = WriteAheadLog::readGeneration(logPathOf(dataFilePath), &now);
    if (hasHeader && now != log.generation())
        recordLogging(dataFilePath, now, 0);
    else if (hasHeader || log.frameCount() > 0)
        recordLogging(dataFilePath, log.generation(), copied);
    trackedFiles()[dataFilePath].mayStartOver = result.code == SQLITE_OK && result.isComplete();
    return result;
}

// After every commit of a watched writer.
int afterCommit(void* context, sqlite3* writer, const char*, int logFrames)
{
    const Watch* watch = static_cast<const Watch*>(context);
    // A checkpoint under way records the log's run when it ends.
    if (!s_mutex.tryLock())
        return SQLITE_OK;
    const QString& dataFilePath = watch->dataFilePath;
    WriteAheadLog::Generation generation;
    const Tracked tracked = trackedFiles().value(dataFilePath);
    if ((tracked.mayStartOver || !tracked.known) &&
        WriteAheadLog::readGeneration(logPathOf(dataFilePath), &generation) &&
        (!tracked.known || tracked.generation != generation))
        recordLogging(dataFilePath, generation, 0);
    if (watch->checkpointFrames > 0 && logFrames >= watch->checkpointFrames)
        checkpointLocked(writer, dataFilePath, SQLITE_CHECKPOINT_PASSIVE);
    s_mutex.unlock();
    return SQLITE_OK;
}

quint32 userVersion(sqlite3* connection)
{
    sqlite3_stmt* statement = nullptr;
    quint32 version = 0;
    if (sqlite3_prepare_v2(connection, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = quint32(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    return version;
}

} // namespace

LogRecordKeeper::CheckpointResult LogRecordKeeper::checkpoint(sqlite3* connection, const QString& dataFilePath,
                                                              int mode)
{
    QMutexLocker lock(&s_mutex);
    // A connection that has read nothing yet has not opened the log: its
    // checkpoint would copy nothing, and the copy would be left to its
    // close, unrecorded.
    sqlite3_exec(connection, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    return checkpointLocked(connection, canonical(dataFilePath), mode);
}

bool LogRecordKeeper::startNewLog(sqlite3* writer, const QString& path)
{
    QMutexLocker lock(&s_mutex);
    const QString dataFilePath = canonical(path);
    trackedFiles().remove(dataFilePath);
    const quint32 current = userVersion(writer);
    LogRecord record;
    record.state = LogRecord::State::NewLog;
    do {
        // Kept positive: SQLite reads the user version as a signed number.
        record.nonce = QRandomGenerator::system()->bounded(1u, 0x7fffffffu);
    } while (record.nonce == current);
    record.file = FileIdentity::of(dataFilePath);
    if (!writeRecord(record, dataFilePath))
        return false;
    const QByteArray statement = "PRAGMA user_version=" + QByteArray::number(record.nonce);
    if (sqlite3_exec(writer, statement.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        qCInfo(lcStore) << "the new log could not be marked:" << sqlite3_errmsg(writer);
        LogRecord::remove(dataFilePath);
        return false;
    }
    WriteAheadLog::Generation generation;
    if (WriteAheadLog::readGeneration(logPathOf(dataFilePath), &generation)) {
        recordLogging(dataFilePath, generation, 0);
        Tracked& tracked = trackedFiles()[dataFilePath];
        if (tracked.known)
            tracked.markFrames = WriteAheadLog(logPathOf(dataFilePath)).frameCount();
    }
    return true;
}

bool LogRecordKeeper::holdsOnlyItsMark(const QString& path)
{
    QMutexLocker lock(&s_mutex);
    const QString dataFilePath = canonical(path);
    const Tracked tracked = trackedFiles().value(dataFilePath);
    if (!tracked.known || tracked.markFrames <= 0)
        return false;
    // Any later commit, of whichever connection, adds frames or starts the
    // log over.
    WriteAheadLog log(logPathOf(dataFilePath));
    return log.generation() == tracked.generation && log.frameCount() == tracked.markFrames;
}

void LogRecordKeeper::dropMarkOnlyLog(const QString& path)
{
    QMutexLocker lock(&s_mutex);
    const QString dataFilePath = canonical(path);
    QFile::remove(logPathOf(dataFilePath));
    QFile::remove(dataFilePath + QStringLiteral("-shm"));
    trackedFiles().remove(dataFilePath);
    LogRecord::remove(dataFilePath);
}

LogRecordKeeper::CheckpointResult LogRecordKeeper::leaveLog(sqlite3* connection, const QString& dataFilePath)
{
    return checkpoint(connection, dataFilePath, SQLITE_CHECKPOINT_TRUNCATE);
}

void LogRecordKeeper::noteLogLeft(const QString& path)
{
    QMutexLocker lock(&s_mutex);
    const QString dataFilePath = canonical(path);
    trackedFiles().remove(dataFilePath);
    LogRecord record;
    record.state = LogRecord::State::NoLog;
    record.file = FileIdentity::of(dataFilePath);
    writeRecord(record, dataFilePath);
}

void LogRecordKeeper::forgetWithoutLog(const QString& path)
{
    QMutexLocker lock(&s_mutex);
    const QString dataFilePath = canonical(path);
    if (QFileInfo(logPathOf(dataFilePath)).size() > 0)
        return;
    trackedFiles().remove(dataFilePath);
    LogRecord::remove(dataFilePath);
}

void LogRecordKeeper::watchCommits(sqlite3* writer, const QString& dataFilePath, int checkpointFrames)
{
    auto watch = std::make_shared<Watch>();
    watch->dataFilePath = canonical(dataFilePath);
    watch->checkpointFrames = checkpointFrames;
    {
        QMutexLocker lock(&s_watchMutex);
        watches().insert(writer, watch);
    }
    // Replaces SQLite's automatic checkpoint, which is a hook of this kind.
    sqlite3_wal_hook(writer, afterCommit, watch.get());
}

void LogRecordKeeper::stopWatching(sqlite3* writer)
{
    if (!writer)
        return;
    sqlite3_wal_hook(writer, nullptr, nullptr);
    QMutexLocker lock(&s_watchMutex);
    watches().remove(writer);
}
