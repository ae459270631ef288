#include "core/store/LeftoverLogCheck.h"

#include "core/StoreProblem.h"
#include "core/store/BtreeLeafPage.h"
#include "core/store/DataFileHeader.h"
#include "core/store/LogRecord.h"
#include "core/store/LogRecordCheck.h"
#include "core/store/WriteAheadLog.h"
#include "platform/FileLockProbe.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <optional>

namespace {

using Value = BtreeLeafPage::Value;

QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

struct Index
{
    QString name;
    // The indexed columns' places in a row of the table.
    QList<int> columns;
    // Finds a row through the index: its values, then its id.
    sqlite3_stmt* lookup = nullptr;
    // The indexed columns of the row with an id.
    sqlite3_stmt* entryRow = nullptr;
};

struct Table
{
    QString name;
    // The column that stands for the row id (stored as NULL in the record);
    // -1 when there is none.
    int rowidColumn = -1;
    // The row with an id, every column.
    sqlite3_stmt* row = nullptr;
    QList<Index> indexes;
};

bool isDamageCode(int code)
{
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

// One value of a record against the column of a row the database answered.
bool isSameValue(const Value& value, sqlite3_stmt* row, int column)
{
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_NULL:
        return value.type == Value::Type::Null;
    case SQLITE_INTEGER:
        return value.type == Value::Type::Integer && value.integer == sqlite3_column_int64(row, column);
    case SQLITE_FLOAT:
        // A whole number in a column of real numbers is stored as an integer.
        return (value.type == Value::Type::Real && value.real == sqlite3_column_double(row, column)) ||
               (value.type == Value::Type::Integer && double(value.integer) == sqlite3_column_double(row, column));
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const auto type = sqlite3_column_type(row, column) == SQLITE_TEXT ? Value::Type::Text : Value::Type::Blob;
        const void* bytes = sqlite3_column_blob(row, column);
        const int size = sqlite3_column_bytes(row, column);
        return value.type == type && value.bytes.size() == size &&
               (size == 0 || value.bytes == QByteArray::fromRawData(static_cast<const char*>(bytes), size));
    }
    default:
        return false;
    }
}

// The data file read through the log on a connection that cannot write.
class LogReader
{
public:
    LogReader(const QString& dataFilePath, WriteAheadLog& log, int usableSize)
        : m_dataFile(dataFilePath), m_log(log), m_usableSize(usableSize)
    {}
    ~LogReader()
    {
        for (sqlite3_stmt* statement : std::as_const(m_statements))
            sqlite3_finalize(statement);
        sqlite3_close(m_connection);
    }
    LogReader(const LogReader&) = delete;
    LogReader& operator=(const LogReader&) = delete;

    LeftoverLogCheck::Outcome run();

private:
    bool open();
    bool readSchema();
    bool readTable(const QString& name);
    bool readIndex(Table& table, const QString& name, const QStringList& columnNames);
    bool readFreePages();
    // The page as the log would leave it.
    QByteArray page(quint32 number);
    bool checkTablePage(quint32 number, const BtreeLeafPage& leaf);
    bool checkIndexPage(quint32 number, const BtreeLeafPage& leaf);
    // Every index entry set aside by checkIndexPage() names a row that holds it.
    bool checkEntries();
    // The table's row statement stepped to the row with id rowid (found),
    // to be reset by the caller.
    sqlite3_stmt* rowOf(const Table& table, qint64 rowid, bool* found);
    bool isRowInIndex(const Index& index, sqlite3_stmt* row, qint64 rowid);
    bool isRowOfEntry(const Index& index, const BtreeLeafPage::Cell& entry);
    bool isSameRow(const Table& table, sqlite3_stmt* row, const BtreeLeafPage::Cell& cell) const;
    // A statement the check cannot do without; null (and the failure) when
    // it cannot be prepared.
    sqlite3_stmt* statement(const QString& sql);
    // A statement for one table or index; null when SQLite cannot prepare
    // it, a failure only when the file reads as damaged.
    sqlite3_stmt* optionalStatement(const QString& sql);
    // Steps a statement: true on a row, false at its end or on an error.
    bool step(sqlite3_stmt* statement);
    bool fail(const QString& detail);
    bool failed() const { return m_code != SQLITE_OK || !m_detail.isEmpty(); }

    QFile m_dataFile;
    WriteAheadLog& m_log;
    int m_usableSize;
    sqlite3* m_connection = nullptr;
    bool m_textComparable = true;
    QList<Table> m_tables;
    QSet<quint32> m_freePages;
    // An index entry of a page of the log, still to be looked up.
    struct Entry
    {
        const Index* index;
        quint32 page;
        BtreeLeafPage::Cell cell;
    };
    QList<Entry> m_entries;
    QHash<QString, sqlite3_stmt*> m_statements;
    int m_code = SQLITE_OK;
    QString m_detail;
};

LeftoverLogCheck::Outcome LogReader::run()
{
    LeftoverLogCheck::Outcome outcome;
    if (open() && readSchema() && readFreePages()) {
        QList<quint32> pages = m_log.pages();
        std::sort(pages.begin(), pages.end());
        for (const quint32 number : std::as_const(pages)) {
            if (m_freePages.contains(number))
                continue;
            const BtreeLeafPage leaf(page(number), number == 1, m_usableSize);
            if (leaf.isMalformed())
                fail(QStringLiteral("page %1 of the log is no b-tree page").arg(number));
            else if (leaf.kind() == BtreeLeafPage::Kind::Table)
                checkTablePage(number, leaf);
            else if (leaf.kind() == BtreeLeafPage::Kind::Index)
                checkIndexPage(number, leaf);
            if (failed())
                break;
        }
        if (!failed())
            checkEntries();
    }
    outcome.detail = m_detail;
    outcome.sqliteCode = m_code;
    if (!failed())
        outcome.verdict = LeftoverLogCheck::Verdict::Fits;
    else if (m_code != SQLITE_OK && StoreProblem::passes(StoreProblem::fromSqliteCode(m_code, m_dataFile.fileName())))
        outcome.verdict = LeftoverLogCheck::Verdict::NotChecked;
    else
        outcome.verdict = LeftoverLogCheck::Verdict::DoesNotFit;
    return outcome;
}

bool LogReader::open()
{
    if (!m_dataFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("the data file cannot be read"));
    m_code = sqlite3_open_v2(QFile::encodeName(m_dataFile.fileName()).constData(), &m_connection, SQLITE_OPEN_READONLY,
                             nullptr);
    if (m_code != SQLITE_OK)
        return false;
    // Read-only connections fold nothing on closing; this one says so too.
    sqlite3_db_config(m_connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(m_connection, 2000);
    sqlite3_stmt* count = statement(QStringLiteral("PRAGMA page_count"));
    if (!count || !step(count))
        return failed() ? false : fail(QStringLiteral("the page count cannot be read"));
    // A log's last transaction sets the size of its database: a file that
    // counts otherwise is another state of it.
    if (quint32(sqlite3_column_int64(count, 0)) != m_log.pageCount()) {
        return fail(QStringLiteral("the file counts %1 pages through the log, the log ends with %2")
                        .arg(sqlite3_column_int64(count, 0))
                        .arg(m_log.pageCount()));
    }
    sqlite3_reset(count);
    sqlite3_stmt* encoding = statement(QStringLiteral("PRAGMA encoding"));
    if (!encoding || !step(encoding))
        return false;
    m_textComparable = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(encoding, 0)), "UTF-8") == 0;
    sqlite3_reset(encoding);
    return true;
}

bool LogReader::readSchema()
{
    QStringList names{QStringLiteral("sqlite_master")};
    sqlite3_stmt* tables = statement(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
    if (!tables)
        return false;
    while (step(tables))
        names.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0))));
    for (const QString& name : std::as_const(names)) {
        if (failed() || !readTable(name))
            return false;
    }
    return !failed();
}

bool LogReader::readTable(const QString& name)
{
    Table table{name, -1, optionalStatement(QStringLiteral("SELECT * FROM %1 WHERE rowid=?").arg(quoted(name))), {}};
    sqlite3_stmt* columns = statement(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(name)));
    if (!columns)
        return false;
    QStringList columnNames;
    // A single INTEGER PRIMARY KEY column holds the row id itself.
    int keyColumns = 0;
    while (step(columns)) {
        columnNames.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(columns, 1))));
        if (sqlite3_column_int(columns, 5) == 0)
            continue;
        ++keyColumns;
        if (qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(columns, 2)), "INTEGER") == 0)
            table.rowidColumn = int(columnNames.size()) - 1;
    }
    if (keyColumns != 1)
        table.rowidColumn = -1;
    sqlite3_stmt* indexList = statement(QStringLiteral("PRAGMA index_list(%1)").arg(quoted(name)));
    if (failed() || !indexList)
        return false;
    QStringList indexNames;
    while (step(indexList)) {
        // A partial index holds only some rows.
        if (sqlite3_column_int(indexList, 4) == 0)
            indexNames.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(indexList, 1))));
    }
    for (const QString& indexName : std::as_const(indexNames)) {
        if (failed() || !readIndex(table, indexName, columnNames))
            return false;
    }
    if (failed())
        return false;
    if (table.row)
        m_tables.append(table);
    return true;
}

bool LogReader::readIndex(Table& table, const QString& name, const QStringList& columnNames)
{
    sqlite3_stmt* info = statement(QStringLiteral("PRAGMA index_info(%1)").arg(quoted(name)));
    if (!info)
        return false;
    Index index{name, {}, nullptr, nullptr};
    QStringList conditions;
    QStringList selected;
    bool plainColumns = true;
    while (step(info)) {
        const QString column = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 2)));
        // Expressions and the row id itself are left to SQLite.
        if (sqlite3_column_int(info, 1) < 0 || !columnNames.contains(column)) {
            plainColumns = false;
            continue;
        }
        index.columns.append(int(columnNames.indexOf(column)));
        conditions.append(quoted(column) + QStringLiteral(" IS ?"));
        selected.append(quoted(column));
    }
    if (failed())
        return false;
    if (!plainColumns || index.columns.isEmpty())
        return true;
    index.lookup =
        optionalStatement(QStringLiteral("SELECT 1 FROM %1 INDEXED BY %2 WHERE %3 AND rowid=?")
                              .arg(quoted(table.name), quoted(name), conditions.join(QStringLiteral(" AND "))));
    index.entryRow = optionalStatement(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?").arg(selected.join(QLatin1Char(',')), quoted(table.name)));
    if (failed())
        return false;
    if (index.lookup && index.entryRow)
        table.indexes.append(index);
    return true;
}

bool LogReader::readFreePages()
{
    // The list of free pages starts in the file header on the first page.
    const QByteArray first = page(1);
    if (first.size() < 40)
        return fail(QStringLiteral("the first page cannot be read"));
    quint32 trunk = qFromBigEndian<quint32>(first.constData() + 32);
    const quint32 pageCount = m_log.pageCount();
    for (quint32 trunks = 0; trunk != 0 && trunks <= pageCount; ++trunks) {
        if (trunk > pageCount)
            return fail(QStringLiteral("the list of free pages leads off the file"));
        m_freePages.insert(trunk);
        const QByteArray trunkPage = page(trunk);
        if (trunkPage.size() < 8)
            return fail(QStringLiteral("a page of the list of free pages cannot be read"));
        const quint32 leaves = qFromBigEndian<quint32>(trunkPage.constData() + 4);
        if (8 + qint64(leaves) * 4 > trunkPage.size())
            return fail(QStringLiteral("a page of the list of free pages is no such page"));
        for (quint32 i = 0; i < leaves; ++i)
            m_freePages.insert(qFromBigEndian<quint32>(trunkPage.constData() + 8 + 4 * i));
        trunk = qFromBigEndian<quint32>(trunkPage.constData());
    }
    return true;
}

QByteArray LogReader::page(quint32 number)
{
    if (m_log.holds(number))
        return m_log.page(number);
    const qint64 size = m_log.pageSize();
    if (!m_dataFile.seek((number - 1) * size))
        return QByteArray();
    QByteArray bytes = m_dataFile.read(size);
    // Past the file's end SQLite reads zeros.
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

bool LogReader::checkTablePage(quint32 number, const BtreeLeafPage& leaf)
{
    // The table is the one whose row under the first id is the page's row.
    const BtreeLeafPage::Cell* firstWhole = leaf.firstWholeCell();
    if (!firstWhole)
        return true;
    const Table* owner = nullptr;
    for (const Table& table : std::as_const(m_tables)) {
        bool found = false;
        sqlite3_stmt* row = rowOf(table, firstWhole->rowid, &found);
        if (failed())
            return false;
        const bool same = found && isSameRow(table, row, *firstWhole);
        sqlite3_reset(row);
        if (same) {
            owner = &table;
            break;
        }
    }
    if (!owner)
        return fail(QStringLiteral("page %1 of the log holds rows of no table").arg(number));
    for (const BtreeLeafPage::Cell& cell : leaf.cells()) {
        bool found = false;
        sqlite3_stmt* row = rowOf(*owner, cell.rowid, &found);
        if (failed())
            return false;
        if (!found || (cell.whole && !isSameRow(*owner, row, cell))) {
            sqlite3_reset(row);
            return fail(QStringLiteral("row %1 of %2 on page %3 of the log is not the file's")
                            .arg(cell.rowid)
                            .arg(owner->name)
                            .arg(number));
        }
        for (const Index& index : owner->indexes) {
            if (!isRowInIndex(index, row, cell.rowid)) {
                sqlite3_reset(row);
                return failed() ? false
                                : fail(QStringLiteral("row %1 of %2 is missing from %3")
                                           .arg(cell.rowid)
                                           .arg(owner->name, index.name));
            }
        }
        sqlite3_reset(row);
    }
    return true;
}

bool LogReader::checkIndexPage(quint32 number, const BtreeLeafPage& leaf)
{
    // The entries of a page belong to one index: the first entry finds it.
    const BtreeLeafPage::Cell* first = leaf.firstWholeCell();
    if (!first)
        return true;
    const Index* owner = nullptr;
    for (const Table& table : std::as_const(m_tables)) {
        for (const Index& index : table.indexes) {
            if (index.columns.size() == first->values.size() && isRowOfEntry(index, *first)) {
                owner = &index;
                break;
            }
            if (failed())
                return false;
        }
        if (owner)
            break;
    }
    if (!owner) {
        return fail(QStringLiteral("an entry on page %1 of the log names row %2, which does not hold it")
                        .arg(number)
                        .arg(first->rowid));
    }
    // The others are looked up later, all pages' together in the order of
    // their rows: entries of one page name rows all over the file.
    for (const BtreeLeafPage::Cell& entry : leaf.cells()) {
        if (entry.whole && &entry != first)
            m_entries.append({owner, number, entry});
    }
    return true;
}

bool LogReader::checkEntries()
{
    std::sort(m_entries.begin(), m_entries.end(),
              [](const Entry& a, const Entry& b) { return a.cell.rowid < b.cell.rowid; });
    for (const Entry& entry : std::as_const(m_entries)) {
        if (!isRowOfEntry(*entry.index, entry.cell)) {
            return failed() ? false
                            : fail(QStringLiteral("an entry on page %1 of the log names row %2, which does not hold it")
                                       .arg(entry.page)
                                       .arg(entry.cell.rowid));
        }
    }
    return true;
}

sqlite3_stmt* LogReader::rowOf(const Table& table, qint64 rowid, bool* found)
{
    sqlite3_bind_int64(table.row, 1, rowid);
    *found = step(table.row);
    return table.row;
}

bool LogReader::isSameRow(const Table& table, sqlite3_stmt* row, const BtreeLeafPage::Cell& cell) const
{
    // Rows written before a column was added hold fewer values.
    const int columns = qMin(int(cell.values.size()), sqlite3_column_count(row));
    for (int column = 0; column < columns; ++column) {
        if (column == table.rowidColumn)
            continue;
        const Value& value = cell.values.at(column);
        if (value.type == Value::Type::Text && !m_textComparable)
            continue;
        if (!isSameValue(value, row, column))
            return false;
    }
    return true;
}

bool LogReader::isRowInIndex(const Index& index, sqlite3_stmt* row, qint64 rowid)
{
    // The row's values as the database answered them, in the index's order.
    for (int i = 0; i < index.columns.size(); ++i)
        sqlite3_bind_value(index.lookup, i + 1, sqlite3_column_value(row, index.columns.at(i)));
    sqlite3_bind_int64(index.lookup, int(index.columns.size()) + 1, rowid);
    const bool found = step(index.lookup);
    sqlite3_reset(index.lookup);
    return found;
}

bool LogReader::isRowOfEntry(const Index& index, const BtreeLeafPage::Cell& entry)
{
    sqlite3_bind_int64(index.entryRow, 1, entry.rowid);
    bool same = step(index.entryRow);
    for (int i = 0; same && i < entry.values.size(); ++i) {
        const Value& value = entry.values.at(i);
        same = (value.type == Value::Type::Text && !m_textComparable) || isSameValue(value, index.entryRow, i);
    }
    sqlite3_reset(index.entryRow);
    return same;
}

sqlite3_stmt* LogReader::optionalStatement(const QString& sql)
{
    sqlite3_stmt* prepared = nullptr;
    const int code = sqlite3_prepare_v2(m_connection, sql.toUtf8().constData(), -1, &prepared, nullptr);
    if (code == SQLITE_OK) {
        m_statements.insert(sql, prepared);
        return prepared;
    }
    // A file that reads as damaged through the log fails the check; a
    // statement SQLite cannot plan for an index of the user's own leaves
    // that index unchecked.
    if (isDamageCode(code)) {
        m_code = code;
        m_detail = QString::fromUtf8(sqlite3_errmsg(m_connection));
    }
    return nullptr;
}

sqlite3_stmt* LogReader::statement(const QString& sql)
{
    sqlite3_stmt*& prepared = m_statements[sql];
    if (prepared)
        return prepared;
    const int code = sqlite3_prepare_v2(m_connection, sql.toUtf8().constData(), -1, &prepared, nullptr);
    if (code != SQLITE_OK) {
        m_code = code;
        m_detail = QString::fromUtf8(sqlite3_errmsg(m_connection));
        return nullptr;
    }
    return prepared;
}

bool LogReader::step(sqlite3_stmt* statement)
{
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW)
        return true;
    if (code != SQLITE_DONE) {
        m_code = sqlite3_errcode(m_connection);
        m_detail = QString::fromUtf8(sqlite3_errmsg(m_connection));
    }
    return false;
}

bool LogReader::fail(const QString& detail)
{
    if (m_detail.isEmpty())
        m_detail = detail;
    return false;
}

// Every connection to a file in write-ahead-log mode holds a read lock on
// one byte of the log's index ("-shm") for as long as it is open: SQLite's
// sign that the log is in use, the one it reads itself before it would
// treat the log as left over.
constexpr qint64 kLogInUseLockByte = 128;

QString canonicalDataFile(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() ? path : target;
}

} // namespace

bool LeftoverLogCheck::isLogInUse(const QString& path)
{
    return FileLockProbe::isLockedElsewhere(canonicalDataFile(path) + QStringLiteral("-shm"), kLogInUseLockByte, 1);
}

LeftoverLogCheck::Outcome LeftoverLogCheck::check(const QString& path)
{
    // SQLite keeps the log beside the file a link leads to.
    const QString dataFilePath = canonicalDataFile(path);
    WriteAheadLog log(dataFilePath + QStringLiteral("-wal"));
    if (!log.hasPages())
        return {};
    // A log another program has open is its log as it works, not one an
    // unexpected end left: SQLite shares it between the two.
    if (isLogInUse(dataFilePath))
        return {Verdict::InUse, SQLITE_OK, QString()};
    // The program's record of what it last left decides; a file it has not
    // kept a record for (one last used by an older version) is checked by
    // the log's pages.
    if (const std::optional<LogRecord> record = LogRecord::read(dataFilePath)) {
        LogRecordCheck check(dataFilePath, log, *record);
        if (check.fits())
            return {Verdict::Fits, SQLITE_OK, QString()};
        return {Verdict::DoesNotFit, SQLITE_OK, check.detail()};
    }
    const DataFileHeader header = DataFileHeader::of(dataFilePath);
    // A new file's first pages may all still be in its log.
    const int pageSize = header.isEmpty() ? log.pageSize() : header.pageSize();
    if (pageSize != log.pageSize())
        return {Verdict::DoesNotFit, SQLITE_OK, QStringLiteral("the log's pages are of another size")};
    // The read makes the log's index ("-shm") when there is none; the
    // program's connection makes its own.
    const QString logIndex = dataFilePath + QStringLiteral("-shm");
    const bool hadLogIndex = QFileInfo::exists(logIndex);
    Outcome outcome;
    {
        LogReader reader(dataFilePath, log, pageSize - header.reservedBytes());
        outcome = reader.run();
    }
    if (!hadLogIndex)
        QFile::remove(logIndex);
    return outcome;
}
