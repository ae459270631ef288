#include "reports/CsvLine.h"

#include <algorithm>

CsvLine::CsvLine(const QStringList& fields)
{
    for (const QString& field : fields)
        *this << field;
}

CsvLine& CsvLine::operator<<(const QString& field)
{
    m_text += quotedField(field);
    m_text += QLatin1Char(',');
    return *this;
}

CsvLine& CsvLine::operator<<(int number)
{
    m_text += QString::number(number);
    m_text += QLatin1Char(',');
    return *this;
}

QString CsvLine::text() const
{
    return m_text + QLatin1Char('\n');
}

QString CsvLine::quotedField(const QString& field)
{
    // Looked at for every field of every line: a plain test per character.
    const bool quote = std::any_of(field.cbegin(), field.cend(), [](QChar c) {
        const char16_t unit = c.unicode();
        return unit == u',' || unit == u'"' || unit == u'\r' || unit == u'\n';
    });
    if (!quote)
        return field;
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
