#include "reports/ReportHtmlText.h"

QString ReportHtmlText::escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString ReportHtmlText::pathPart(const QString& name)
{
    // A backslash is a path separator to a browser, and it drops tabs and
    // line breaks from addresses: both are encoded too.
    QString encoded;
    encoded.reserve(name.size());
    for (const QChar c : name) {
        const ushort code = c.unicode();
        const bool breaksPath = c == QLatin1Char('%') || c == QLatin1Char('#') || c == QLatin1Char('?') ||
                                c == QLatin1Char(':') || c == QLatin1Char('\\') || code < 0x20 || code == 0x7f;
        if (breaksPath)
            encoded += QStringLiteral("%%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
        else
            encoded += c;
    }
    return encoded;
}

QString ReportHtmlText::imageSource(const QString& folderName, const QString& fileName)
{
    return escaped(pathPart(folderName) + QLatin1Char('/') + pathPart(fileName));
}

bool ReportHtmlText::isWebAddress(const QString& address)
{
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}
