#include "reports/CsvLine.h"

#include <charconv>

CsvLine::CsvLine(const QStringList& fields)
{
    for (const QString& field : fields)
        *this << field;
}

CsvLine& CsvLine::operator<<(const QString& field)
{
    const qsizetype start = m_text.size();
    m_text += field;
    endField(m_text, start);
    return *this;
}

CsvLine& CsvLine::operator<<(int number)
{
    appendNumber(m_text, number);
    return *this;
}

QString CsvLine::text() const
{
    return m_text + QLatin1Char('\n');
}

bool CsvLine::needsQuotes(QStringView field)
{
    // Looked at for every field of every line: one comparison for most
    // characters, as the four that call for quotes are all at or below ",".
    for (const QChar c : field) {
        const char16_t unit = c.unicode();
        if (unit <= u',' && (unit == u',' || unit == u'"' || unit == u'\r' || unit == u'\n'))
            return true;
    }
    return false;
}

QString CsvLine::quotedField(const QString& field)
{
    if (!needsQuotes(field))
        return field;
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void CsvLine::endField(QString& text, qsizetype fieldStart)
{
    if (needsQuotes(QStringView(text).mid(fieldStart))) {
        const QString quoted = quotedField(text.mid(fieldStart));
        text.truncate(fieldStart);
        text += quoted;
    }
    text += QLatin1Char(',');
}

void CsvLine::appendNumber(QString& text, int number)
{
    // The digits of QString::number() without a text of their own.
    char digits[16];
    const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), number);
    text += QLatin1StringView(digits, end.ptr - digits);
    text += QLatin1Char(',');
}
