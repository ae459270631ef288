#include "core/model/KeywordTextFile.h"

#include <QRegularExpression>

namespace {

const QLatin1Char kExtraInfoSeparator(',');

} // namespace

KeywordTextFile::Loaded KeywordTextFile::load(const QString& path)
{
    Loaded loaded;
    QString text;
    loaded.status = BoundedTextFile::readText(path, maxBytes, &text);
    if (loaded.status == BoundedTextFile::Status::Read)
        loaded.lines = lines(text);
    return loaded;
}

QStringList KeywordTextFile::lines(const QString& text)
{
    // A lone "\r" ends a line too: files of older Mac editors have no other
    // line end, and would otherwise read as one keyword.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList result = text.split(lineEnd);
    if (!result.isEmpty() && result.constLast().isEmpty())
        result.removeLast();
    for (QString& line : result)
        line = line.trimmed();
    return result;
}

QString KeywordTextFile::keywordOf(const QString& entry)
{
    return entry.section(kExtraInfoSeparator, 0, 0).trimmed();
}

QString KeywordTextFile::extraInfoOf(const QString& entry)
{
    return entry.section(kExtraInfoSeparator, 1, 1).trimmed();
}
