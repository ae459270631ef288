#pragma once

#include <QFile>
#include <QString>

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

} // namespace ProfileDataFixture
