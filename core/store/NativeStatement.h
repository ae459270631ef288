#pragma once

#include <QByteArrayView>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// A statement prepared once on the SQLite connection under a QSqlDatabase
// and run many times without the database layer's per-call work (its
// value lists and variants cost as much as the statement itself). For the
// few statements a check run repeats for every result and the newest-row
// probes of the start-up load; everything else goes through QSqlQuery.
// Values are bound as the database layer binds them: a null text as NULL,
// an empty one as ''; and read as it reads them: NULL as a null text, ''
// as an empty one.
//
// It must be reset (finalize()) before its connection closes.
class NativeStatement
{
public:
    NativeStatement() = default;
    ~NativeStatement();
    NativeStatement(const NativeStatement&) = delete;
    NativeStatement& operator=(const NativeStatement&) = delete;

    // Prepares sql on connection unless prepared already; false (with the
    // reason in lastError()) when it cannot be prepared.
    bool prepare(sqlite3* connection, const char* sql);
    bool isPrepared() const;

    void bind(int position, const QString& text);
    void bind(int position, int number);
    // A text already in UTF-8, the form the file keeps its texts in: SQLite
    // compares it with them without converting it at every run, as it does a
    // UTF-16 one. A view without data binds NULL. The bytes must stay until
    // the run ends.
    void bindUtf8(int position, QByteArrayView utf8);
    // Runs the statement to its end and makes it ready for the next run;
    // false when it failed.
    bool run();
    // Steps a reading statement to its next row: true while there is one.
    // At the end or on a failure (false; lastErrorCode() is 0 at the end) it
    // is made ready for the next run. A caller that stops before the end
    // calls reset().
    bool next();
    void reset();
    // Values of the current row, column 0 first.
    QString text(int column) const;
    // The column's value as text appended to out, without a text of its own
    // in between: for readers of millions of values. Exactly the text of the
    // database layer's value (for a text SQLite's UTF-16 of it, which an
    // ASCII text is as it stands); NULL appends nothing.
    void appendText(int column, QString& out) const;
    // Before the column is read otherwise.
    bool isNull(int column) const;
    // The column's text as the file keeps it (UTF-8), valid until the
    // statement moves on or the column is read otherwise.
    QByteArrayView utf8(int column) const;
    // A number as the database layer's value would convert it: NULL and
    // texts that are no number read as 0.
    int number(int column) const;
    // A row id (an INTEGER PRIMARY KEY), all 64 bits of it.
    qint64 rowId(int column) const;
    // Rows the last run changed.
    int changes() const;
    QString lastError() const;
    // The SQLite result code of the last failed prepare or run.
    int lastErrorCode() const;

    void finalize();

private:
    sqlite3* m_connection = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    int m_changes = 0;
    QString m_lastError;
    int m_lastErrorCode = 0;
};
