#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

// Reads profile data files (".pd"), the SQL script that the profile export
// writes, as data and never as SQL. The file is given a piece at a time, in
// pieces of any size, so that a file of gigabytes is never held whole.
//
// A file comes from another installation, so it is outside input. Only what
// the export writes is accepted:
//
//   BEGIN TRANSACTION;
//   insert or ignore into <table> ("<column>", ...) values (<value>, ...);
//   ...
//   COMMIT;
//
// with <table> one of projects, keywords and engines, every column a known
// column of that table (never id), each at most once, and as many values as
// columns, each a literal: NULL, a quoted text with "'" doubled, X'hex'
// bytes or a plain number. Key words match in any letter case; blanks, tabs
// and line ends separate words anywhere. ";" inside a quoted text belongs to
// the text. The text is UTF-8; a byte-order mark at its start is passed
// over. Anything else refuses the whole file: the reader then stops and says
// why, naming the line.
class ProfileDataReader
{
public:
    enum class ValueKind : quint8 { Null, Text, Bytes };

    struct Value
    {
        qsizetype offset = 0;
        qsizetype size = 0;
        ValueKind kind = ValueKind::Null;
    };

    struct Row
    {
        // Position in ProfileDataColumns::tables.
        int table = 0;
        // The row's columns: see columns().
        int columnList = 0;
        // Its values are this one and the following ones, one per column.
        qsizetype firstValue = 0;
    };

    // The table and columns the rows of a file name; a file of the export
    // names one list per table.
    struct ColumnList
    {
        int table;
        // Positions in the table's columns.
        std::vector<int> columns;
    };

    // Rows read, with the bytes of their values in one buffer. A batch is
    // whole in itself, so it can be written on another thread than the one
    // that reads on.
    struct Batch
    {
        QByteArray bytes;
        std::vector<Value> values;
        std::vector<Row> rows;
        // Every column list read so far, by Row::columnList.
        std::vector<ColumnList> columnLists;

        // Empties the batch and keeps its buffers for the next rows.
        void clear();
        QByteArrayView bytesOf(const Value& value) const
        {
            return QByteArrayView(bytes).sliced(value.offset, value.size);
        }
    };

    // The longest statement accepted: a cut-off file whose last quote never
    // closes would otherwise be held whole while looking for its end.
    static constexpr qsizetype maxStatementBytes = 16 * 1024 * 1024;

    // Reads the next piece of the file; the rows of the statements it
    // completes are appended to batch. False once the file is refused.
    bool read(QByteArrayView piece, Batch& batch);
    // The end of the file: the last statement must be complete and "COMMIT;"
    // must have come. False when the file is refused.
    bool finish(Batch& batch);

    bool hasFailed() const { return m_failed; }
    // Why the file was refused: "line <n>: <reason>".
    QString error() const { return m_error; }
    // The columns of a row's column list, as positions in its table's columns.
    const std::vector<int>& columns(int columnList) const { return m_columnLists.at(columnList).columns; }

private:
    // The statement text up to its values, as last seen: most statements of a
    // file repeat one of a few, and a repeat needs no parsing.
    struct KnownStart
    {
        QByteArray text;
        int table;
        int columnList;
    };
    class Statement;

    void readPiece(QByteArrayView piece, Batch& batch);
    void keepUnfinished(QByteArrayView tail);
    void readStatement(QByteArrayView text, Batch& batch);
    void readRow(Statement& statement, Batch& batch);
    int columnListOf(int table, const std::vector<int>& columns);
    void shareColumnLists(Batch& batch) const;
    [[noreturn]] void fail(qint64 line, const QString& reason);

    // The start of a statement not complete yet (beginning with its first
    // word), and the quote left open at its end.
    QByteArray m_unfinished;
    char m_openQuote = 0;
    // Line number at the start of the text not read yet.
    qint64 m_line = 1;
    bool m_atStart = true;
    int m_statements = 0;
    qint64 m_lastStatementLine = 1;
    bool m_isCommitted = false;
    bool m_failed = false;
    QString m_error;
    std::vector<ColumnList> m_columnLists;
    std::vector<KnownStart> m_knownStarts;
};
