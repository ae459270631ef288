#pragma once

#include <QString>
#include <QStringList>

// One line of a report CSV file: every field followed by "," (the last one
// too) and the line ended by "\n" alone. A field that holds a separator, a
// double quote or a line break is put between double quotes with its inner
// quotes doubled, so that a keyword such as `red, "big" shoes` stays one
// field; other fields are written as they are.
class CsvLine
{
public:
    CsvLine() = default;
    explicit CsvLine(const QStringList& fields);

    CsvLine& operator<<(const QString& field);
    CsvLine& operator<<(int number);

    // The finished line.
    QString text() const;

    static QString quotedField(const QString& field);

private:
    QString m_text;
};
