#pragma once

#include <QString>
#include <QStringList>

// One line of a report CSV file: every field followed by "," (the last one
// too) and the line ended by "\n" alone. A field that holds a separator, a
// double quote or a line break is put between double quotes with its inner
// quotes doubled, so that a keyword such as `red, "big" shoes` stays one
// field; other fields are written as they are.
//
// Writers of millions of lines append to one text of their own instead,
// through the static functions, which make the same fields.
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

    // The field that was appended to text from fieldStart on is quoted when
    // it must be, and its "," follows.
    static void endField(QString& text, qsizetype fieldStart);
    // A number field with its ",".
    static void appendNumber(QString& text, int number);

private:
    static bool needsQuotes(QStringView field);

    QString m_text;
};
