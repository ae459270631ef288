/*
 * Answers each engine's host or market for an area by scanning the catalog tables in order. When
 * nothing matches, Bing, AOL and Ask fall back to the table's first row, while Yahoo alone returns
 * an empty host.
 */
#include "core/catalog/EngineHosts.h"

#include "core/catalog/CatalogTables.h"

namespace {

// These tables hold no "Canada" split, so the area alone decides.
template <std::size_t N> QString hostOrUsaHost(const catalog::HostRow (&rows)[N], const QString& area)
{
    // A null row means the area is unknown (a wrong-case "usa" counts as unknown), and then the
    // first row's host answers.
    const catalog::HostRow* row = catalog::findByArea(rows, area);
    return QString::fromLatin1(row ? row->host : rows[0].host);
}

} // namespace

QString domainForYahoo(const QString& area, QString language)
{
    // The language is passed so that rows with a language, such as Canada's, can tell English from
    // French; rows with a null language match any language.
    const catalog::HostRow* row = catalog::findByAreaAndLanguage(catalog::yahooTable, area, language);
    return QString::fromLatin1(row ? row->host : "");
}

QString domainForBing(const QString& area)
{
    const catalog::BingRow* row = catalog::findByArea(catalog::bingTable, area);
    return QString::fromLatin1(row ? row->hostLabel : catalog::bingTable[0].hostLabel);
}

QString areaForBing(const QString& area, const QString& language)
{
    // Unlike domainForBing, the market also depends on the language, so "Canada" with "French" and
    // "Canada" with "English" can give different codes.
    const catalog::BingRow* row = catalog::findByAreaAndLanguage(catalog::bingTable, area, language);
    return QString::fromLatin1(row ? row->market : catalog::bingTable[0].market);
}

QString domainForAol(const QString& area)
{
    return hostOrUsaHost(catalog::aolTable, area);
}

QString domainForAsk(const QString& area)
{
    return hostOrUsaHost(catalog::askTable, area);
}

QString bingDomain()
{
    return QString::fromLatin1(catalog::bingDomain);
}
