#include "core/store/ProfileDataExport.h"

#include "core/SafeFileWriter.h"

#include "core/store/BoundedQueue.h"
#include "core/store/DataFileDamage.h"
#include "core/store/ProfileDataColumns.h"
#include "core/store/SqliteHandle.h"
#include "core/store/ThreadReadConnection.h"

#include <QLoggingCategory>
#include <QMutex>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcStore)

namespace {

// Text handed from the reader to the writer at a time, and how many of them
// may wait: memory stays bounded whatever the profiles hold.
constexpr qsizetype kChunkBytes = 1024 * 1024;
constexpr int kChunksWaiting = 4;

struct Chunk
{
    QByteArray text;
    qint64 rows = 0;
    // The last chunk of its profile.
    bool endsProfile = false;
};

// The chunks of the profiles, in order.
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

// The rows of a stretch of row ids, in the file's own order; the row id
// follows the table's columns.
QByteArray stretchSelection(const ProfileDataColumns::Table& table)
{
    return "SELECT " + columnList(table, ", ") + ", id FROM " + QByteArray(table.name) +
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

// A value of a row as it is read for its statement line: its type, then
// its bytes (a number as SQLite's text of it).
struct RowValue
{
    int type;
    const char* bytes;
    qsizetype size;

    static RowValue of(sqlite3_stmt* row, int column)
    {
        // The type before the bytes: reading a number as text changes it.
        const int type = sqlite3_column_type(row, column);
        const void* data = type == SQLITE_BLOB   ? sqlite3_column_blob(row, column)
                           : type == SQLITE_NULL ? nullptr
                                                 : sqlite3_column_text(row, column);
        return {type, static_cast<const char*>(data), data ? sqlite3_column_bytes(row, column) : 0};
    }

    // The most bytes the value takes in its line.
    qsizetype mostBytes() const { return type == SQLITE_NULL ? 4 : 3 + 2 * size; }

    // Writes the value at out and returns the end: NULL, bytes as a literal
    // X'hex' (never bare: the reader takes nothing but literals), anything
    // else as text between "'" with "'" doubled (numbers too: the store's
    // column types turn them back into numbers on import).
    char* writeTo(char* out) const
    {
        static const char hexDigits[] = "0123456789abcdef";
        if (type == SQLITE_NULL)
            return std::copy_n("NULL", 4, out);
        if (type == SQLITE_BLOB) {
            *out++ = 'X';
            *out++ = '\'';
            for (qsizetype i = 0; i < size; ++i) {
                const auto byte = static_cast<unsigned char>(bytes[i]);
                *out++ = hexDigits[byte >> 4];
                *out++ = hexDigits[byte & 15];
            }
            *out++ = '\'';
            return out;
        }
        *out++ = '\'';
        const char* text = bytes;
        qsizetype left = size;
        while (const void* quote = left > 0 ? std::memchr(text, '\'', std::size_t(left)) : nullptr) {
            const qsizetype through = static_cast<const char*>(quote) - text + 1;
            out = std::copy_n(text, through, out);
            *out++ = '\'';
            text += through;
            left -= through;
        }
        out = std::copy_n(text, left, out);
        *out++ = '\'';
        return out;
    }
};

} // namespace

QByteArray ProfileDataExport::statementStart(const ProfileDataColumns::Table& table)
{
    return "insert or ignore into " + QByteArray(table.name) + " (\"" + columnList(table, "\", \"") + "\") values (";
}

void ProfileDataExport::appendStatementLine(QByteArray& out, const QByteArray& start, sqlite3_stmt* row,
                                            int columnCount)
{
    // Room for the whole line is made once and the line written into it:
    // most values are a few bytes, and appending them piece by piece cost
    // more than reading them.
    RowValue values[ProfileDataColumns::maxColumns];
    qsizetype most = start.size() + 2 * columnCount + 2 + qsizetype(std::strlen(lineEnd));
    for (int column = 0; column < columnCount; ++column) {
        values[column] = RowValue::of(row, column);
        most += values[column].mostBytes();
    }
    const qsizetype used = out.size();
    out.resize(used + most);
    char* end = std::copy_n(start.constData(), start.size(), out.data() + used);
    for (int column = 0; column < columnCount; ++column) {
        if (column) {
            *end++ = ',';
            *end++ = ' ';
        }
        end = values[column].writeTo(end);
    }
    *end++ = ')';
    *end++ = ';';
    end = std::copy_n(lineEnd, std::strlen(lineEnd), end);
    out.resize(end - out.constData());
}

struct ProfileDataExport::Run
{
    Request request;
    ChunkQueue chunks{kChunksWaiting};
    // Texts the writer has written, handed back to be filled again: the
    // same few buffers carry the whole file, instead of a fresh one (and
    // its first touch of every page) for each chunk. A buffer is made only
    // while none is back, so there are at most the chunks waiting, two
    // with the reader and one with the writer: handing one back never waits.
    BoundedQueue<QByteArray> written{kChunksWaiting + 3};
    std::atomic<bool> isCancelled{false};
    // A read of the reader met damage in the data file.
    bool metDamage = false;
    std::atomic<qint64> rowsWritten{0};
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
            chunks.close();
            written.close();
        }
    }

    // The reader's statements: per table the profile's row ids, then the
    // rows of a stretch of ids.
    struct Statements
    {
        std::vector<sqlite3_stmt*> ids;
        std::vector<sqlite3_stmt*> stretches;
    };

    void read();
    // Ends the run as the reader's statement on connection failed.
    void failReading(sqlite3* connection);
    // A statement of the reader ended with status.
    void noteStatus(int status);
    bool countRows(sqlite3* connection, const QByteArray& profile);
    bool bindProfile(sqlite3_stmt* statement, const QByteArray& profile, bool ranged) const;
    bool idsOfProfile(sqlite3_stmt* selection, const QByteArray& profile, bool ranged, std::vector<qint64>& ids);
    bool readProfile(const Statements& statements, const QByteArray& profile);
    bool appendRows(sqlite3_stmt* rows, const ProfileDataColumns::Table& table, const IdStretch& stretch,
                    const QByteArray& start, Chunk& chunk);
    // A chunk to fill, in a buffer written already when there is one.
    Chunk emptyChunk();
    void write();
    // Ends the run as the file could not be written.
    void failWriting(Outcome ending, const FileWriteFailure& failure);
};

void ProfileDataExport::Run::read()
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
        failReading(connection);

    std::vector<QByteArray> profiles;
    for (const QString& profile : request.profiles)
        profiles.push_back(profile.toUtf8());
    for (std::size_t i = 0; prepared && i < profiles.size() && !isCancelled; ++i) {
        if (!countRows(connection, profiles[i]))
            failReading(connection);
    }
    for (std::size_t i = 0; prepared && i < profiles.size() && !isCancelled; ++i) {
        if (!readProfile(statements, profiles[i]) && !isCancelled)
            failReading(connection);
    }
    // Before the thread's connection closes.
    for (const std::vector<sqlite3_stmt*>* list : {&statements.ids, &statements.stretches}) {
        for (sqlite3_stmt* statement : *list)
            sqlite3_finalize(statement);
    }
}

void ProfileDataExport::Run::failReading(sqlite3* connection)
{
    // Damage is told by the session, once for the run; the export only
    // leaves no file behind.
    stop(metDamage ? Outcome::DataFileDamaged : Outcome::Failed, QString::fromUtf8(sqlite3_errmsg(connection)));
}

void ProfileDataExport::Run::noteStatus(int status)
{
    if (DataFileDamage::noteFailure(status))
        metDamage = true;
}

bool ProfileDataExport::Run::countRows(sqlite3* connection, const QByteArray& profile)
{
    for (int t = 0; t < ProfileDataColumns::tableCount; ++t) {
        const bool isRanged = inRange() && t == ProfileDataColumns::enginesTable;
        const QByteArray text = profileRowSelection(ProfileDataColumns::tables[t], isRanged, true);
        sqlite3_stmt* count = nullptr;
        bool ok = sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &count, nullptr) == SQLITE_OK;
        const int stepped = ok && bindProfile(count, profile, isRanged) ? sqlite3_step(count) : SQLITE_ERROR;
        noteStatus(stepped);
        ok = stepped == SQLITE_ROW;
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
    noteStatus(status);
    return status == SQLITE_DONE;
}

bool ProfileDataExport::Run::readProfile(const Statements& statements, const QByteArray& profile)
{
    // The profile's row ids come from the index on its address; its rows
    // are then read stretch by stretch of consecutive ids, in the order
    // the file keeps them. Read in the index's order and sorted afterwards,
    // they came at random from all over the file.
    //
    // One read transaction: the profile's rows as they stood at one moment.
    sqlite3* connection = sqlite3_db_handle(statements.ids.front());
    sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr);
    Chunk chunk = emptyChunk();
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
            ok = appendRows(rows, table, stretch, start, chunk);
        }
    }
    sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
    chunk.endsProfile = true;
    return ok && chunks.push(std::move(chunk));
}

bool ProfileDataExport::Run::appendRows(sqlite3_stmt* rows, const ProfileDataColumns::Table& table,
                                        const IdStretch& stretch, const QByteArray& start, Chunk& chunk)
{
    // The index listed every id of the stretch as one of the profile's rows,
    // in the same read transaction: the table gives each of them once, in
    // rising order, or it is damaged where no check of a page sees it (the
    // cells of an interior page that all name one child lead the walk to
    // that child again and again, and never to the others). A file of other
    // rows than those counted would pass for the profile's data.
    qint64 expectedId = stretch.first;
    bool ok = true;
    int status = SQLITE_ROW;
    while (!isCancelled && (status = sqlite3_step(rows)) == SQLITE_ROW) {
        if (sqlite3_column_int64(rows, table.columnCount) != expectedId++) {
            status = SQLITE_CORRUPT;
            break;
        }
        appendStatementLine(chunk.text, start, rows, table.columnCount);
        ++chunk.rows;
        if (chunk.text.size() >= kChunkBytes) {
            ok = chunks.push(std::exchange(chunk, emptyChunk()));
            if (!ok)
                break;
        }
    }
    sqlite3_reset(rows);
    if (status == SQLITE_DONE && expectedId != stretch.last + 1)
        status = SQLITE_CORRUPT;
    if (status == SQLITE_CORRUPT)
        qCInfo(lcStore) << "the rows of" << table.name << "from id" << stretch.first << "to" << stretch.last
                        << "are not the rows its index lists";
    noteStatus(status);
    return ok && !isCancelled && status == SQLITE_DONE;
}

Chunk ProfileDataExport::Run::emptyChunk()
{
    Chunk chunk;
    // Not waiting: when none is back yet, a new buffer is made.
    if (std::optional<QByteArray> text = written.pop(0))
        chunk.text = std::move(*text);
    else
        chunk.text.reserve(kChunkBytes + kChunkBytes / 4);
    return chunk;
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
        bool endsProfile = false;
        do {
            std::optional<Chunk> next = chunks.pop();
            ok = next && file.write(next->text);
            if (next) {
                rowsWritten += next->rows;
                endsProfile = next->endsProfile;
                // Emptied with its room kept; dropped when enough are back.
                next->text.resize(0);
                written.push(std::move(next->text));
            }
        } while (ok && !endsProfile);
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
    m_run = run;
    // One thread reads and one writes. More readers finished sooner only
    // on an idle machine, and at twice the processor time.
    m_pool.setMaxThreadCount(2);
    m_pool.start([this, run] {
        run->write();
        // Posted to this object: dropped if it is gone by then.
        QMetaObject::invokeMethod(this, &ProfileDataExport::finished, Qt::QueuedConnection);
    });
    m_pool.start([run] { run->read(); });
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
    return m_run ? m_run->rowsWritten.load() : 0;
}

qint64 ProfileDataExport::rowsTotal() const
{
    return m_run ? m_run->total.load() : 0;
}
