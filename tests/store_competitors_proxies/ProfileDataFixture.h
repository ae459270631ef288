#pragma once

#include "core/store/ProfileDataFile.h"
#include "tests/store/StoreFixture.h"

#include <QFile>
#include <QString>
#include <QStringList>

// The hand-written profile data file in the export's format: two profiles,
// CRLF line ends, values holding ";", "'", a line break and NULL.
namespace ProfileDataFixture {

inline QString path()
{
    return QStringLiteral(QUORVANE_TEST_DATA_DIR "/store6/two-profiles.pd");
}

inline QByteArray bytes()
{
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString text()
{
    return QString::fromUtf8(bytes());
}

constexpr int projectRows = 2;
constexpr int keywordRows = 3;
constexpr int engineRows = 4;
constexpr int allRows = projectRows + keywordRows + engineRows;

// The fixture with one more statement line just before "COMMIT;".
inline QString withStatementBeforeCommit(const QString& statement)
{
    QString result = text();
    result.insert(result.indexOf(QStringLiteral("COMMIT;")), statement + QStringLiteral("\r\n"));
    return result;
}

// Every row of the three tables a profile data file carries, without its row
// number, each value with its type, in row order.
inline QStringList storedRows(const QString& dataFile)
{
    QStringList lines;
    for (const QString& table : ProfileDataFile::tables()) {
        QStringList selected;
        for (const QString& column : ProfileDataFile::columnsOf(table))
            selected << QStringLiteral("typeof(%1)").arg(column) << column;
        const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(selected.join(u','), table);
        for (const QVariantList& row : StoreFixture::rows(dataFile, sql)) {
            QStringList fields;
            for (qsizetype i = 0; i < row.size(); i += 2)
                fields.append(row.at(i).toString() + u':' +
                              (row.at(i + 1).isNull() ? QStringLiteral("-") : row.at(i + 1).toString()));
            lines.append(table + u'|' + fields.join(u'|'));
        }
    }
    return lines;
}

} // namespace ProfileDataFixture
