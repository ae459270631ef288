/*
 * Imports a profile data file into the store inside one transaction. start() opens the
 * transaction, then runs a Reading on a one-thread pool that reads the file a piece at a time,
 * parses it and queues the parsed batches. The caller then calls step() repeatedly, which takes
 * the queued batches within a time budget and writes their rows through cached multi-row INSERT OR
 * IGNORE statements. Once the last piece is written, end() commits. stop() is where every outcome
 * passes: it halts the reading, finalizes the statements, rolls back an uncommitted transaction
 * and returns to the write-ahead log; importText() does all of this in one call for a text in
 * memory.
 */
#include "core/store/ProfileDataImport.h"

#include "core/store/BoundedQueue.h"
#include "core/store/ProfileDataColumns.h"
#include "core/store/SqlDb.h"
#include "core/store/SqliteHandle.h"
#include "core/store/StoreTransaction.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <QSqlError>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>

namespace {

// A piece of the file read at a time, and how many the reading may be ahead.
constexpr qsizetype kPieceBytes = 1024 * 1024;
// The capacity of the queue between the reading thread and step().
constexpr int kPiecesAhead = 4;
// Rows written by one statement: a multi-row INSERT spares the per-statement
// work (the row-number counter among it) for all but one row of each group.
constexpr int kRowsPerStatement = 64;

// For two columns a, b of table t and rowCount 3 this gives "INSERT OR IGNORE INTO t (a, b) VALUES
// (?, ?), (?, ?), (?, ?)".
QByteArray insertText(const ProfileDataReader::ColumnList& columns, int rowCount)
{
    const ProfileDataColumns::Table& of = ProfileDataColumns::tables[columns.table];
    QByteArray names;
    QByteArray placeholders("(");
    for (std::size_t i = 0; i < columns.columns.size(); ++i) {
        names += (i ? ", " : "") + QByteArray(of.columns[columns.columns[i]]);
        placeholders += i ? ", ?" : "?";
    }
    placeholders += ')';
    QByteArray text = "INSERT OR IGNORE INTO " + QByteArray(of.name) + " (" + names + ") VALUES " + placeholders;
    for (int row = 1; row < rowCount; ++row)
        text += ", " + placeholders;
    return text;
}

// Binds with SQLITE_STATIC, so SQLite keeps pointers into the batch: the batch must outlive the
// statement's next reset, which writeRun does before returning. Returns the SQLite status.
int bind(sqlite3_stmt* statement, int position, const ProfileDataReader::Batch& batch,
         const ProfileDataReader::Value& value)
{
    const QByteArrayView bytes = batch.bytesOf(value);
    switch (value.kind) {
    case ProfileDataReader::ValueKind::Null:
        return sqlite3_bind_null(statement, position);
    case ProfileDataReader::ValueKind::Bytes:
        return sqlite3_bind_blob64(statement, position, bytes.data(), sqlite3_uint64(bytes.size()), SQLITE_STATIC);
    case ProfileDataReader::ValueKind::Text:
        break;
    }
    // A null pointer would bind NULL, not the empty text.
    const char* text = bytes.isEmpty() ? "" : bytes.data();
    return sqlite3_bind_text64(statement, position, text, sqlite3_uint64(bytes.size()), SQLITE_STATIC, SQLITE_UTF8);
}

} // namespace

// The file read and parsed on the import's own thread, handed over a piece
// of rows at a time. The file is touched by that thread alone once reading
// has begun.
class ProfileDataImport::Reading
{
public:
    struct Piece
    {
        ProfileDataReader::Batch batch;
        // The rows of the end of the file; then the reading is over.
        bool isLast = false;
        // Why the file was refused; then the reading is over.
        QString error;
    };

    explicit Reading(QIODevice* file) : m_file(file) {}

    // Each turn reads up to kPieceBytes and parses them into a new piece; a read of 0 bytes is the
    // end, where finish() parses what was left. The loop ends after the last piece, after an
    // error, or once the queue refuses a push.
    void run()
    {
        QByteArray buffer(kPieceBytes, Qt::Uninitialized);
        bool more = true;
        while (more) {
            Piece piece;
            const qint64 read = m_file->read(buffer.data(), buffer.size());
            if (read < 0) {
                piece.error = QStringLiteral("cannot read the file: ") + m_file->errorString();
            } else if (read == 0) {
                piece.isLast = true;
                if (!m_reader.finish(piece.batch))
                    piece.error = m_reader.error();
            } else {
                m_bytesRead += read;
                if (!m_reader.read(QByteArrayView(buffer.constData(), read), piece.batch))
                    piece.error = m_reader.error();
            }
            more = !piece.isLast && piece.error.isEmpty();
            // The piece is pushed even when it ends the reading, so step() learns of the end or
            // error; a refused push (the queue closed by stop()) ends the loop even mid-file.
            more = m_pieces.push(std::move(piece)) && more;
        }
    }

    std::optional<Piece> next(int waitMs) { return m_pieces.pop(waitMs); }
    void stop() { m_pieces.close(); }
    qint64 bytesRead() const { return m_bytesRead; }

private:
    QIODevice* m_file;
    ProfileDataReader m_reader;
    BoundedQueue<Piece> m_pieces{kPiecesAhead};
    // Atomic because the caller's thread reads it while the reading thread adds to it.
    std::atomic<qint64> m_bytesRead{0};
};

ProfileDataImport::ProfileDataImport(SqlDb* store) : m_store(store)
{
    // A single thread: one Reading at a time.
    m_readingThread.setMaxThreadCount(1);
}

ProfileDataImport::~ProfileDataImport()
{
    // An import still running with its transaction open is cancelled, so the reading stops and the
    // transaction rolls back; statements are finalized in every case.
    if (m_outcome == Outcome::Running && m_transaction)
        stop(Outcome::Cancelled);
    releaseStatements();
}

// Runs wholly on the calling thread, without leaving the write-ahead log. m_rowsRead is set so
// end() can refuse a text with no row. Returns true only when imported; error receives the reason,
// empty on success.
bool ProfileDataImport::importText(SqlDb* store, QByteArrayView text, QString* error)
{
    ProfileDataImport import(store);
    ProfileDataReader reader;
    ProfileDataReader::Batch batch;
    if (!reader.read(text, batch) || !reader.finish(batch)) {
        import.stop(Outcome::Refused, reader.error());
    } else if (import.begin(false)) {
        import.m_rowsRead = qint64(batch.rows.size());
        if (import.writeRows(batch))
            import.end();
    }
    if (error)
        *error = import.m_error;
    return import.m_outcome == Outcome::Imported;
}

bool ProfileDataImport::start(QIODevice* file)
{
    m_bytesTotal = file->size();
    // Files of at least rollbackJournalFromBytes leave the write-ahead log for the transaction. On
    // false, stop() has already recorded the outcome and no reading is started.
    if (!begin(m_bytesTotal >= rollbackJournalFromBytes))
        return false;
    m_reading = std::make_unique<Reading>(file);
    Reading* reading = m_reading.get();
    m_readingThread.start([reading] { reading->run(); });
    return true;
}

qint64 ProfileDataImport::bytesRead() const
{
    return m_reading ? m_reading->bytesRead() : 0;
}

// Uses the store's own SQLite connection. m_leftWriteAheadLog is true only when the log was
// actually left, so stop() returns to it only then.
bool ProfileDataImport::begin(bool isBulk)
{
    m_connection = SqliteHandle::of(m_store->database());
    if (!m_connection) {
        stop(Outcome::Failed, QStringLiteral("the data file is not open"));
        return false;
    }
    // The journal can only change outside a transaction; when another
    // connection is open the import simply keeps the log.
    m_leftWriteAheadLog = isBulk && m_store->setWriteAheadLog(false);
    m_transaction = std::make_unique<StoreTransaction>(m_store);
    if (!m_transaction->isActive()) {
        stop(Outcome::Failed, QStringLiteral("cannot begin a transaction"));
        return false;
    }
    return true;
}

// Returns true while the import is still running and the caller must call again. With a budget of
// 50 ms and 30 ms spent writing, the next wait lasts at most 20 ms, and 0 once the budget is
// spent; no piece in time just ends this step.
bool ProfileDataImport::step(int budgetMs)
{
    QElapsedTimer timer;
    timer.start();
    while (m_outcome == Outcome::Running && m_reading) {
        // Waits for the reading within the step's time only.
        std::optional<Reading::Piece> piece = m_reading->next(int(std::max<qint64>(0, budgetMs - timer.elapsed())));
        if (!piece)
            break;
        if (!piece->error.isEmpty()) {
            stop(Outcome::Refused, piece->error);
            break;
        }
        // Counted before writing, so end() sees the rows of the last piece.
        m_rowsRead += qint64(piece->batch.rows.size());
        if (writeRows(piece->batch) && piece->isLast)
            end();
        if (timer.elapsed() >= budgetMs)
            break;
    }
    return m_outcome == Outcome::Running;
}

void ProfileDataImport::cancel()
{
    if (m_outcome == Outcome::Running)
        stop(Outcome::Cancelled);
}

// An empty file is refused and rolled back by stop(). The statements go before the commit, so none
// is left on the connection when the transaction ends.
void ProfileDataImport::end()
{
    if (m_rowsRead == 0) {
        stop(Outcome::Refused, QStringLiteral("the file holds no row"));
        return;
    }
    releaseStatements();
    if (!m_transaction->finish(true)) {
        stop(Outcome::Failed, QStringLiteral("cannot commit: ") + m_store->database().lastError().text());
        return;
    }
    stop(Outcome::Imported);
}

// The reading is stopped and its thread waited for before the statements and the transaction go,
// and the journal changes back only after the transaction has ended.
void ProfileDataImport::stop(Outcome outcome, const QString& error)
{
    m_outcome = outcome;
    m_error = error;
    if (m_reading) {
        // The reading thread lets go of the file before anything else goes.
        m_reading->stop();
        m_readingThread.waitForDone();
    }
    releaseStatements();
    // Rolls back unless committed.
    m_transaction.reset();
    if (m_leftWriteAheadLog && !m_store->setWriteAheadLog(true))
        qCWarning(lcStore) << "cannot return to the write-ahead log after an import";
    m_leftWriteAheadLog = false;
    if (outcome == Outcome::Refused || outcome == Outcome::Failed)
        qCWarning(lcStore) << "profile data file refused:" << error;
    else if (outcome == Outcome::Imported)
        qCDebug(lcStore) << "profile data imported:" << m_rowsAdded << "new rows of" << m_rowsRead;
}

// Example: 150 rows of one column list go as 64, 64, then 22 single-row statements; a run cut
// short by another column list also goes row by row, so only 1-row and 64-row statements are ever
// prepared. Returns false once the import has stopped.
bool ProfileDataImport::writeRows(const ProfileDataReader::Batch& batch)
{
    const std::vector<ProfileDataReader::Row>& rows = batch.rows;
    std::size_t at = 0;
    while (at < rows.size() && m_outcome == Outcome::Running) {
        // Rows of one column list go in groups of a full statement each.
        std::size_t runEnd = at + 1;
        while (runEnd < rows.size() && runEnd - at < std::size_t(kRowsPerStatement) &&
               rows[runEnd].columnList == rows[at].columnList)
            ++runEnd;
        const bool isFullGroup = runEnd - at == std::size_t(kRowsPerStatement);
        if (isFullGroup) {
            if (!writeRun(batch, at, kRowsPerStatement))
                return false;
        } else {
            for (std::size_t row = at; row < runEnd; ++row) {
                if (!writeRun(batch, row, 1))
                    return false;
            }
        }
        at = runEnd;
    }
    return m_outcome == Outcome::Running;
}

// Placeholders are numbered across the rows from 1: row r, column c binds at r × columnCount + c +
// 1.
bool ProfileDataImport::writeRun(const ProfileDataReader::Batch& batch, std::size_t first, int rowCount)
{
    const int columnList = batch.rows[first].columnList;
    const ProfileDataReader::ColumnList& columns = batch.columnLists[std::size_t(columnList)];
    sqlite3_stmt* statement = insertStatement(columns, columnList, rowCount);
    if (!statement)
        return false;
    const int columnCount = int(columns.columns.size());
    int position = 1;
    int status = SQLITE_OK;
    for (int row = 0; row < rowCount && status == SQLITE_OK; ++row) {
        const std::size_t firstValue = std::size_t(batch.rows[first + std::size_t(row)].firstValue);
        for (int column = 0; column < columnCount && status == SQLITE_OK; ++column)
            status = bind(statement, position++, batch, batch.values[firstValue + std::size_t(column)]);
    }
    if (status == SQLITE_OK)
        status = sqlite3_step(statement);
    // The message is taken before sqlite3_reset. Only rows actually inserted add to m_rowsAdded;
    // duplicates ignored by OR IGNORE do not.
    const QString failure = status == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(m_connection));
    if (status == SQLITE_DONE)
        m_rowsAdded += sqlite3_changes64(m_connection);
    // Reset keeps the statement cached for the next group; its bindings are replaced then.
    sqlite3_reset(statement);
    if (status != SQLITE_DONE) {
        stop(Outcome::Failed, QStringLiteral("a row could not be written: ") + failure);
        return false;
    }
    return true;
}

// Statements are cached by column list and row count until releaseStatements(). On a failed
// prepare the import stops and nullptr is returned.
sqlite3_stmt* ProfileDataImport::insertStatement(const ProfileDataReader::ColumnList& columns, int columnList,
                                                 int rowCount)
{
    const auto key = std::make_pair(columnList, rowCount);
    const auto found = m_statements.find(key);
    if (found != m_statements.end())
        return found->second;
    const QByteArray text = insertText(columns, rowCount);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_connection, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        stop(Outcome::Failed,
             QStringLiteral("cannot prepare a row: ") + QString::fromUtf8(sqlite3_errmsg(m_connection)));
        sqlite3_finalize(statement);
        return nullptr;
    }
    m_statements.emplace(key, statement);
    return statement;
}

// Calling it again finds the map empty.
void ProfileDataImport::releaseStatements()
{
    for (const auto& entry : m_statements)
        sqlite3_finalize(entry.second);
    m_statements.clear();
}
