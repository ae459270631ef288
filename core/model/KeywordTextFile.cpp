/*
 * Reads a keyword file within a size limit, trims its lines, and splits entries at commas into
 * keyword and extra information.
 */
#include "core/model/KeywordTextFile.h"

namespace {

const QLatin1Char kExtraInfoSeparator(',');

} // namespace

KeywordTextFile::Loaded KeywordTextFile::load(const QString& path)
{
    Loaded loaded;
    QString text;
    loaded.status = BoundedTextFile::readText(path, maxBytes, &text);
    loaded.lines = lines(text);
    return loaded;
}

QStringList KeywordTextFile::lines(const QString& text)
{
    QStringList result = BoundedTextFile::lines(text);
    for (QString& line : result)
        line = line.trimmed();
    return result;
}

QString KeywordTextFile::keywordOf(const QString& entry)
{
    // For "seo tools, best tool, x", keywordOf gives "seo tools" and extraInfoOf gives "best
    // tool".
    return entry.section(kExtraInfoSeparator, 0, 0).trimmed();
}

QString KeywordTextFile::extraInfoOf(const QString& entry)
{
    return entry.section(kExtraInfoSeparator, 1, 1).trimmed();
}
