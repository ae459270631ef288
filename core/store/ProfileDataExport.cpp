#include "core/store/ProfileDataExport.h"

#include "core/SafeFileWriter.h"

#include "core/store/BoundedQueue.h"
#include "core/store/ProfileDataColumns.h"
#include "core/store/SqliteHandle.h"
#include "core/store/ThreadReadConnection.h"

#include <QMutex>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Text handed from a reader to the writer at a time, and how many of them a
// reader may have waiting: memory stays bounded whatever the profiles hold.
constexpr qsizetype kChunkBytes = 1024 * 1024;
constexpr int kChunksWaiting = 4;
// Profiles read at once; more would only crowd the machine.
constexpr int kMaxReaders = 4;

struct Chunk
{
    QByteArray text;
    qint64 rows = 0;
    // The last chunk of its profile.
    bool endsProfile = false;
};

// The chunks of one reader's profiles, in order.
using ChunkQueue = BoundedQueue<Chunk>;

QByteArray columnList(const ProfileDataColumns::Table& table, const char* separator)
{
    QByteArray list;
    for (int i = 0; i < table.columnCount; ++i)
        list += (i ? separator : "") + QByteArray(table.columns[i]);
    return list;
}

// The profile's rows of a table: their count, or their row ids.
QByteArray profileRowSelection(const ProfileDataColumns::Table& table, bool inRange, bool count)
{
    QByteArray text = "SELECT " + QByteArray(count ? "count(*)" : "id") + " FROM " + QByteArray(table.name) +
                      " WHERE " + table.profileColumn + "=?";
    if (inRange)
        text += " AND nup_time>=? AND nup_time<=?";
    return text;
}

// The rows of a stretch of row ids, in the file's own order.
QByteArray stretchSelection(const ProfileDataColumns::Table& table)
{
    return "SELECT " + columnList(table, ", ") + " FROM " + QByteArray(table.name) +
           " WHERE id>=? AND id<=? ORDER BY id";
}

// A profile's row ids in ascending order, as stretches of consecutive ids:
// every row of the table within a stretch is one of the profile's.
struct IdStretch
{
    qint64 first;
    qint64 last;
};

std::vector<IdStretch> stretchesOf(std::vector<qint64>& ids)
{
    std::sort(ids.begin(), ids.end());
    std::vector<IdStretch> stretches;
    for (const qint64 id : ids) {
        if (!stretches.empty() && stretches.back().last + 1 == id)
            stretches.back().last = id;
        else
            stretches.push_back({id, id});
    }
    return stretches;
}

void appendValue(QByteArray& out, sqlite3_stmt* row, int column)
{
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_NULL:
        out += "NULL";
        return;
    case SQLITE_BLOB: {
        // Bytes as a literal, never bare: the reader takes nothing but literals.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, column));
        out += "X'" + QByteArray(bytes, sqlite3_column_bytes(row, column)).toHex() + '\'';
        return;
    }
    default:
        break;
    }
    // Text and numbers alike, as text with "'" doubled; the store's column
    // types turn numbers back into numbers on import.
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    qsizetype size = sqlite3_column_bytes(row, column);
    out += '\'';
    while (const void* quote = size > 0 ? std::memchr(text, '\'', std::size_t(size)) : nullptr) {
        const qsizetype through = static_cast<const char*>(quote) - text + 1;
        out.append(text, through);
        out += '\'';
        text += through;
        size -= through;
    }
    out.append(text, size);
    out += '\'';
}

} // namespace

QByteArray ProfileDataExport::statementStart(const ProfileDataColumns::Table& table)
{
    return "insert or ignore into " + QByteArray(table.name) + " (\"" + columnList(table, "\", \"") + "\") values (";
}

void ProfileDataExport::appendStatementLine(QByteArray& out, const QByteArray& start, sqlite3_stmt* row,
                                            int columnCount)
{
    out += start;
    for (int column = 0; column < columnCount; ++column) {
        if (column)
            out += ", ";
        appendValue(out, row, column);
    }
    out += ");";
    out += lineEnd;
}

struct ProfileDataExport::Run
{
    Request request;
    int readerCount = 1;
    std::vector<std::unique_ptr<ChunkQueue>> queues;
    std::atomic<bool> isCancelled{false};
    std::atomic<qint64> written{0};
    std::atomic<qint64> total{0};
    QMutex mutex;
    Outcome outcome = Outcome::Running;
    QString error;
    // Why the file could not be written, when that was the end.
    FileWriteFailure fileFailure;

    bool inRange() const { return !request.from.isEmpty() || !request.to.isEmpty(); }

    // Ends the run with the first outcome that comes; the queues let go of
    // whoever waits on them.
    void stop(Outcome ending, const QString& why = QString())
    {
        {
            QMutexLocker lock(&mutex);
            if (outcome == Outcome::Running) {
                outcome = ending;
                error = why;
            }
        }
        if (ending != Outcome::Written) {
            isCancelled = true;
            for (const auto& queue : queues)
                queue->close();
        }
    }

    // A reader's statements: per table the profile's row ids, then the
    // rows of a stretch of ids.
    struct Statements
    {
        std::vector<sqlite3_stmt*> ids;
        std::vector<sqlite3_stmt*> stretches;
    };

    void read(int reader);
    bool countRows(sqlite3* connection, const QByteArray& profile);
    bool bindProfile(sqlite3_stmt* statement, const QByteArray& profile, bool ranged) const;
    bool idsOfProfile(sqlite3_stmt* selection, const QByteArray& profile, bool ranged, std::vector<qint64>& ids);
    bool readProfile(const Statements& statements, const QByteArray& profile, ChunkQueue& queue);
    bool appendRows(sqlite3_stmt* rows, const ProfileDataColumns::Table& table, const QByteArray& start,
                    Chunk& chunk, ChunkQueue& queue);
    void write();
    // Ends the run as the file could not be written.
    void failWriting(Outcome ending, const FileWriteFailure& failure);
};

void ProfileDataExport::Run::read(int reader)
{
    const QSqlDatabase database = ThreadReadConnection::forCurrentThread(request.dataFile);
    sqlite3* connection = SqliteHandle::of(database);
    if (!connection) {
        stop(Outcome::Failed, QStringLiteral("cannot open the data file"));
        return;
    }
    const auto prepare = [connection](const QByteArray& text) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &statement, nullptr);
        return statement;
    };
    Statements statements;
    for (const ProfileDataColumns::Table& table : ProfileDataColumns::tables) {
        const bool isRanged = inRange() && &table == &ProfileDataColumns::tables[ProfileDataColumns::enginesTable];
        statements.ids.push_back(prepare(profileRowSelection(table, isRanged, false)));
        statements.stretches.push_back(prepare(stretchSelection(table)));
    }
    const auto isPrepared = [](sqlite3_stmt* s) { return s != nullptr; };
    const bool prepared = std::all_of(statements.ids.begin(), statements.ids.end(), isPrepared) &&
                          std::all_of(statements.stretches.begin(), statements.stretches.end(), isPrepared);
    if (!prepared)
        stop(Outcome::Failed, QString::fromUtf8(sqlite3_errmsg(connection)));

    std::vector<QByteArray> profiles;
    for (qsizetype i = reader; i < request.profiles.size(); i += readerCount)
        profiles.push_back(request.profiles.at(i).toUtf8());
    for (std::size_t i = 0; prepared && i < profiles.size() && !isCancelled; ++i) {
        if (!countRows(connection, profiles[i]))
            stop(Outcome::Failed, QString::fromUtf8(sqlite3_errmsg(connection)));
    }
    for (std::size_t i = 0; prepared && i < profiles.size() && !isCancelled; ++i) {
        if (!readProfile(statements, profiles[i], *queues[std::size_t(reader)]) && !isCancelled)
            stop(Outcome::Failed, QString::fromUtf8(sqlite3_errmsg(connection)));
    }
    // Before the thread's connection closes.
    for (const std::vector<sqlite3_stmt*>* list : {&statements.ids, &statements.stretches}) {
        for (sqlite3_stmt* statement : *list)
            sqlite3_finalize(statement);
    }
}

bool ProfileDataExport::Run::countRows(sqlite3* connection, const QByteArray& profile)
{
    for (int t = 0; t < ProfileDataColumns::tableCount; ++t) {
        const bool isRanged = inRange() && t == ProfileDataColumns::enginesTable;
        const QByteArray text = profileRowSelection(ProfileDataColumns::tables[t], isRanged, true);
        sqlite3_stmt* count = nullptr;
        bool ok = sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &count, nullptr) == SQLITE_OK;
        ok = ok && bindProfile(count, profile, isRanged) && sqlite3_step(count) == SQLITE_ROW;
        if (ok)
            total += sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
        if (!ok)
            return false;
    }
    return true;
}

bool ProfileDataExport::Run::bindProfile(sqlite3_stmt* statement, const QByteArray& profile, bool ranged) const
{
    bool ok = sqlite3_bind_text(statement, 1, profile.constData(), int(profile.size()), SQLITE_STATIC) == SQLITE_OK;
    if (ok && ranged) {
        const QByteArray from = request.from.toUtf8();
        const QByteArray to = request.to.toUtf8();
        ok = sqlite3_bind_text(statement, 2, from.constData(), int(from.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
             sqlite3_bind_text(statement, 3, to.constData(), int(to.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    return ok;
}

bool ProfileDataExport::Run::idsOfProfile(sqlite3_stmt* selection, const QByteArray& profile, bool ranged,
                                          std::vector<qint64>& ids)
{
    ids.clear();
    int status = bindProfile(selection, profile, ranged) ? SQLITE_ROW : SQLITE_ERROR;
    while (status == SQLITE_ROW && !isCancelled && (status = sqlite3_step(selection)) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(selection, 0));
    sqlite3_reset(selection);
    return status == SQLITE_DONE;
}

bool ProfileDataExport::Run::readProfile(const Statements& statements, const QByteArray& profile, ChunkQueue& queue)
{
    // The profile's row ids come from the index on its address; its rows
    // are then read stretch by stretch of consecutive ids, in the order
    // the file keeps them. Read in the index's order and sorted afterwards,
    // they came at random from all over the file.
    //
    // One read transaction: the profile's rows as they stood at one moment.
    sqlite3* connection = sqlite3_db_handle(statements.ids.front());
    sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr);
    Chunk chunk;
    chunk.text.reserve(kChunkBytes + kChunkBytes / 4);
    std::vector<qint64> ids;
    bool ok = true;
    for (int t = 0; ok && t < ProfileDataColumns::tableCount; ++t) {
        const ProfileDataColumns::Table& table = ProfileDataColumns::tables[t];
        const bool isRanged = inRange() && t == ProfileDataColumns::enginesTable;
        ok = idsOfProfile(statements.ids[std::size_t(t)], profile, isRanged, ids);
        const QByteArray start = statementStart(table);
        sqlite3_stmt* rows = statements.stretches[std::size_t(t)];
        for (const IdStretch& stretch : stretchesOf(ids)) {
            if (!ok)
                break;
            sqlite3_bind_int64(rows, 1, stretch.first);
            sqlite3_bind_int64(rows, 2, stretch.last);
            ok = appendRows(rows, table, start, chunk, queue);
        }
    }
    sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
    chunk.endsProfile = true;
    return ok && queue.push(std::move(chunk));
}

bool ProfileDataExport::Run::appendRows(sqlite3_stmt* rows, const ProfileDataColumns::Table& table,
                                        const QByteArray& start, Chunk& chunk, ChunkQueue& queue)
{
    bool ok = true;
    int status = SQLITE_ROW;
    while (!isCancelled && (status = sqlite3_step(rows)) == SQLITE_ROW) {
        appendStatementLine(chunk.text, start, rows, table.columnCount);
        ++chunk.rows;
        if (chunk.text.size() >= kChunkBytes) {
            ok = queue.push(std::exchange(chunk, Chunk()));
            chunk.text.reserve(kChunkBytes + kChunkBytes / 4);
            if (!ok)
                break;
        }
    }
    sqlite3_reset(rows);
    return ok && !isCancelled && status == SQLITE_DONE;
}

void ProfileDataExport::Run::write()
{
    SafeFileWriter file(request.file);
    if (!file.open()) {
        failWriting(Outcome::CannotCreate, file.failure());
        return;
    }
    bool ok = file.write(QByteArray("BEGIN TRANSACTION;") + lineEnd);
    for (qsizetype i = 0; ok && i < request.profiles.size(); ++i) {
        ChunkQueue& queue = *queues[std::size_t(i % readerCount)];
        Chunk chunk;
        do {
            std::optional<Chunk> next = queue.pop();
            ok = next && file.write(next->text);
            if (next) {
                written += next->rows;
                chunk = std::move(*next);
            }
        } while (ok && !chunk.endsProfile);
    }
    ok = ok && file.write(QByteArray("COMMIT;") + lineEnd);
    if (isCancelled) {
        file.cancel();
        stop(Outcome::Cancelled);
        return;
    }
    if (!ok || !file.commit()) {
        failWriting(Outcome::Failed, file.failure());
        return;
    }
    stop(Outcome::Written);
}

void ProfileDataExport::Run::failWriting(Outcome ending, const FileWriteFailure& failure)
{
    {
        QMutexLocker lock(&mutex);
        if (outcome == Outcome::Running)
            fileFailure = failure;
    }
    stop(ending, failure.isFailure() ? failure.systemText() : QString());
}

ProfileDataExport::ProfileDataExport(QObject* parent) : QObject(parent) {}

ProfileDataExport::~ProfileDataExport()
{
    cancel();
    m_pool.waitForDone();
}

void ProfileDataExport::start(const Request& request)
{
    auto run = std::make_shared<Run>();
    run->request = request;
    run->readerCount = int(std::clamp<qsizetype>(request.profiles.size(), 1, kMaxReaders));
    for (int reader = 0; reader < run->readerCount; ++reader)
        run->queues.push_back(std::make_unique<ChunkQueue>(kChunksWaiting));
    m_run = run;
    m_pool.setMaxThreadCount(run->readerCount + 1);
    m_pool.start([this, run] {
        run->write();
        // Posted to this object: dropped if it is gone by then.
        QMetaObject::invokeMethod(this, &ProfileDataExport::finished, Qt::QueuedConnection);
    });
    for (int reader = 0; reader < run->readerCount; ++reader)
        m_pool.start([run, reader] { run->read(reader); });
}

void ProfileDataExport::cancel()
{
    if (m_run)
        m_run->stop(Outcome::Cancelled);
}

ProfileDataExport::Outcome ProfileDataExport::outcome() const
{
    if (!m_run)
        return Outcome::Running;
    QMutexLocker lock(&m_run->mutex);
    return m_run->outcome;
}

FileWriteFailure ProfileDataExport::fileFailure() const
{
    if (!m_run)
        return FileWriteFailure();
    QMutexLocker lock(&m_run->mutex);
    return m_run->fileFailure;
}

QString ProfileDataExport::error() const
{
    if (!m_run)
        return QString();
    QMutexLocker lock(&m_run->mutex);
    return m_run->error;
}

qint64 ProfileDataExport::rowsWritten() const
{
    return m_run ? m_run->written.load() : 0;
}

qint64 ProfileDataExport::rowsTotal() const
{
    return m_run ? m_run->total.load() : 0;
}
