/*
 * Reads one result-history row from a NativeStatement, column by column, and fills an EngineItem
 * from it. SQL NULL becomes a null QString, and an empty text is kept apart from it.
 */
#include "core/store/ResultHistoryRow.h"

#include "core/ProgramClock.h"
#include "core/model/EngineItem.h"
#include "core/store/NativeStatement.h"

ResultHistoryRow::ResultHistoryRow(const NativeStatement& statement) : m_statement(statement) {}

int ResultHistoryRow::number(Column column) const
{
    return m_statement.number(column);
}

void ResultHistoryRow::appendText(Column column, QString& out) const
{
    m_statement.appendText(column, out);
}

QDate ResultHistoryRow::dayOf(Column column) const
{
    // The column's UTF-8 text is converted to a day by ProgramClock.
    return ProgramClock::dayOfTimeText(m_statement.utf8(column));
}

QString ResultHistoryRow::text(Column column) const
{
    if (m_statement.isNull(column))
        return QString();
    // '' stays an empty text, not a null one.
    QString text = QStringLiteral("");
    appendText(column, text);
    return text;
}

void ResultHistoryRow::fill(EngineItem& item) const
{
    item.engineName = text(EngineName);
    item.language = text(Language);
    // Ranks are copied as plain numbers, with no conversion of 0 or -1.
    item.lupRank = number(LupRank);
    item.nupRank = number(NupRank);
    item.nupUrl = text(NupUrl);
    item.nupTime = text(NupTime);
    // Tells a first check (nothing to compare with) from a previous "not found".
    item.lupTime = text(LupTime);
}
