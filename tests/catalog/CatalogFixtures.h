#pragma once

// Reads the catalog's reference tables from tests/data/catalog: one row per
// line, fields separated by tabs.

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

inline QList<QStringList> readCatalogFixture(const QString& name)
{
    QFile file(QStringLiteral(QUORVANE_TEST_DATA_DIR "/catalog/") + name);
    QList<QStringList> rows;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.isEmpty())
            rows.append(line.split(QLatin1Char('\t')));
    }
    return rows;
}

inline QStringList readCatalogFixtureColumn(const QString& name, int column = 0)
{
    QStringList values;
    for (const QStringList& row : readCatalogFixture(name))
        values.append(row.value(column));
    return values;
}

// Every key of the engine list split into its three parts.
struct SplitKey
{
    QString engine;
    QString area;
    QString language;
};

inline SplitKey splitKey(const QString& key)
{
    const QStringList parts = key.split(QLatin1Char('_'));
    return {parts.value(0), parts.value(1), parts.value(2)};
}
