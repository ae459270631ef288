/*
 * Maps engine-key parts to Google codes by scanning the catalog tables. Any unmatched text gets
 * the first row of the table.
 */
#include "core/catalog/GoogleCodes.h"

#include "core/catalog/CatalogTables.h"

QString googleHlForLang(const QString& language)
{
    const catalog::LanguageRow* row = catalog::findLanguage(language);
    // When findLanguage finds nothing, the first language row's hl answers.
    return QString::fromLatin1(row ? row->hl : catalog::languageTable[0].hl);
}

QString googleGlForArea(const QString& area)
{
    const catalog::AreaRow* row = catalog::findByArea(catalog::areaTable, area);
    return QString::fromLatin1(row ? row->gl : catalog::areaTable[0].gl);
}

QString domainForLang(const QString& area)
{
    const catalog::AreaRow* row = catalog::findByArea(catalog::areaTable, area);
    // This is the same area row as googleGlForArea, but it reads the domain ending instead.
    return QString::fromLatin1(row ? row->googleDomain : catalog::areaTable[0].googleDomain);
}
