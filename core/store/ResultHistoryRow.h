#pragma once

#include <QDate>
#include <QString>

class EngineItem;
class NativeStatement;

// One result row of a keyword's history as SqlDb::visitEnginesOfKeyword
// hands it over, valid only during that call: the values stay in SQLite's
// row until asked for, and texts are appended to the caller's text without
// a text of their own, so a report of millions of rows makes no object per
// value. Numbers and texts read exactly as the database layer reads them.
class ResultHistoryRow
{
public:
    // The columns, in the order the reading statement selects them.
    enum Column { EngineName, Language, LupRank, NupRank, NupUrl, NupTime, LupTime };

    explicit ResultHistoryRow(const NativeStatement& statement);

    // NULL and texts that are no number read as 0.
    int number(Column column) const;
    void appendText(Column column, QString& out) const;
    // The day of a check time column; invalid unless "yyyy-MM-dd hh:mm:ss".
    QDate dayOf(Column column) const;
    // The row's columns into item, whose profile and keyword are left as
    // they are.
    void fill(EngineItem& item) const;

private:
    QString text(Column column) const;

    const NativeStatement& m_statement;
};
