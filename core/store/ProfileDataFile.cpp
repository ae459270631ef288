/*
 * Parses a whole profile data text with ProfileDataReader into one batch, then turns each read row
 * into its table name, column names and QVariant values, looking the names up by index in
 * ProfileDataColumns::tables. The listing functions walk the same table data in its order.
 */
#include "core/store/ProfileDataFile.h"

#include "core/store/ProfileDataColumns.h"
#include "core/store/ProfileDataReader.h"

namespace {

// A NULL becomes a null QVariant typed as QString, bytes become a QByteArray, and text becomes a
// QString that is never null, even when empty.
QVariant valueOf(const ProfileDataReader::Batch& batch, const ProfileDataReader::Value& value)
{
    switch (value.kind) {
    case ProfileDataReader::ValueKind::Null:
        return QVariant(QMetaType::fromType<QString>());
    case ProfileDataReader::ValueKind::Bytes:
        return batch.bytesOf(value).toByteArray();
    case ProfileDataReader::ValueKind::Text:
        break;
    }
    // Not QString::fromUtf8 of an empty view, which is a null text.
    QString text = QStringLiteral("");
    text.append(QString::fromUtf8(batch.bytesOf(value)));
    return text;
}

} // namespace

ProfileDataFile::Result ProfileDataFile::parse(const QString& text)
{
    ProfileDataReader reader;
    ProfileDataReader::Batch batch;
    Result result;
    // Both calls must succeed: finish() takes what is left after the last read. On failure, ok
    // stays false, rows stay empty and error holds the reader's reason.
    if (!reader.read(text.toUtf8(), batch) || !reader.finish(batch)) {
        result.error = reader.error();
        return result;
    }
    result.ok = true;
    for (const ProfileDataReader::Row& read : batch.rows) {
        const ProfileDataColumns::Table& table = ProfileDataColumns::tables[read.table];
        Row row;
        row.table = QLatin1String(table.name);
        // Column indexes into the table's columns; the i-th value of the row, counted from
        // firstValue, belongs to the i-th of them.
        const std::vector<int>& columns = reader.columns(read.columnList);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            row.columns.append(QLatin1String(table.columns[columns[i]]));
            row.values.append(valueOf(batch, batch.values[std::size_t(read.firstValue) + i]));
        }
        result.rows.append(row);
    }
    return result;
}

QStringList ProfileDataFile::tables()
{
    QStringList names;
    for (const ProfileDataColumns::Table& table : ProfileDataColumns::tables)
        names.append(QLatin1String(table.name));
    return names;
}

// A name matching no table gives an empty list; the comparison is exact and case-sensitive.
QStringList ProfileDataFile::columnsOf(const QString& table)
{
    QStringList names;
    for (const ProfileDataColumns::Table& entry : ProfileDataColumns::tables) {
        if (table == QLatin1String(entry.name)) {
            for (int i = 0; i < entry.columnCount; ++i)
                names.append(QLatin1String(entry.columns[i]));
        }
    }
    return names;
}
