// Importing profile data files (".pd"): rows read as data, written with
// bound values; the file's SQL text itself is never run.
#include "core/store/SqlDb.h"

#include "core/store/ProfileDataImport.h"

bool SqlDb::importFromSqlFormatData(const QStringList& statements)
{
    if (statements.isEmpty())
        return false;
    // The caller split the file at every ";". Putting the ";" back after each
    // piece restores the text, so a ";" inside a quoted value is a ";" again.
    QString text;
    for (const QString& piece : statements) {
        text.append(piece);
        text.append(QLatin1Char(';'));
    }
    return importFromSqlFormatText(text);
}

bool SqlDb::importFromSqlFormatText(const QString& text, QString* error)
{
    return ProfileDataImport::importText(this, text.toUtf8(), error);
}
