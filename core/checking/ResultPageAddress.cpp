/*
 * Builds the address of the result page that holds a stored rank on one of six engines. forEngine
 * looks the engine name up in a fixed table and hands keyword, area, language and rank as one
 * RankedPage to that row's builder. Each builder takes its host from the catalog lookups, turns
 * the rank into the engine's own page parameter with one of the static conversions, and adds its
 * query items with the keyword last. The base texts go through translation before the host is
 * filled in; only the sandbox builder writes its query text itself.
 */
#include "core/checking/ResultPageAddress.h"

#include "core/catalog/EngineHosts.h"
#include "core/catalog/GoogleCodes.h"
#include "core/checking/EngineAddress.h"
#include "core/checking/EngineServiceHosts.h"

#include <QCoreApplication>

namespace {

// The arguments of forEngine in one value, so that every builder in the table has the same
// signature; rank is expected to be above 0.
struct RankedPage
{
    QString keyword;
    QString area;
    QString language;
    int rank;
};

// The base texts are translatable so that a translation can point them
// elsewhere; they keep the translation context they have always had.
QUrl pageAddress(const char* base, const QString& host, const EngineAddress::QueryItems& items)
{
    // The host fills %1 of the possibly translated base text, and the resulting address is then
    // handed with the items to EngineAddress::withQueryItems.
    const QUrl url(QCoreApplication::translate("QObject", base).arg(host));
    return EngineAddress::withQueryItems(url, items);
}

QUrl googlePage(const RankedPage& page)
{
    return pageAddress(QT_TRANSLATE_NOOP("QObject", "http://%1/search?"), EngineServiceHosts::googleWebHost(page.area),
                       {{QStringLiteral("hl"), googleHlForLang(page.language)},
                        {QStringLiteral("sa"), QStringLiteral("N")},
                        {QStringLiteral("as_qdr"), QStringLiteral("all")},
                        {QStringLiteral("start"), QString::number(ResultPageAddress::startValue(page.rank))},
                        {QStringLiteral("q"), page.keyword}});
}

QUrl sandboxPage(const RankedPage& page)
{
    // The sandbox address is one fixed text; the keyword is encoded so that
    // an "&" or "#" in it cannot add or cut parameters.
    const QString base = QCoreApplication::translate("QObject", "http://%1/search?")
                             .arg(ResultPageAddress::googleSandboxHost(page.area));
    // The fixed parameters are written as plain text and only the keyword is percent-encoded;
    // StrictMode makes QUrl report a malformed text as invalid rather than correct it.
    const QString text = base + QLatin1String("hl=en&sa=N&start=") +
                         QString::number(ResultPageAddress::sandboxStartValue(page.rank)) + QLatin1String("&q=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(page.keyword));
    return QUrl(text, QUrl::StrictMode);
}

QUrl yahooPage(const RankedPage& page)
{
    return pageAddress(QT_TRANSLATE_NOOP("QObject", "http://%1/search?"), domainForYahoo(page.area, page.language),
                       {{QStringLiteral("ei"), QStringLiteral("UTF-8")},
                        {QStringLiteral("b"), QString::number(ResultPageAddress::firstResultValue(page.rank))},
                        {QStringLiteral("p"), page.keyword}});
}

QUrl bingPage(const RankedPage& page)
{
    return pageAddress(QT_TRANSLATE_NOOP("QObject", "http://%1/search?"), EngineServiceHosts::bingMainHost(),
                       {{QStringLiteral("go"), QString()},
                        {QStringLiteral("form"), QStringLiteral("W0FD")},
                        {QStringLiteral("mkt"), areaForBing(page.area, page.language)},
                        {QStringLiteral("filt"), QStringLiteral("all")},
                        {QStringLiteral("first"), QString::number(ResultPageAddress::firstResultValue(page.rank))},
                        {QStringLiteral("q"), page.keyword}});
}

QUrl askPage(const RankedPage& page)
{
    return pageAddress(QT_TRANSLATE_NOOP("QObject", "http://%1/web?"), domainForAsk(page.area),
                       {{QStringLiteral("qsrc"), QStringLiteral("2417")},
                        {QStringLiteral("frstpgo"), QStringLiteral("0")},
                        {QStringLiteral("o"), QStringLiteral("0")},
                        {QStringLiteral("l"), QStringLiteral("dir")},
                        {QStringLiteral("page"), QString::number(ResultPageAddress::pageNumber(page.rank))},
                        {QStringLiteral("q"), page.keyword}});
}

QUrl aolPage(const RankedPage& page)
{
    return pageAddress(QT_TRANSLATE_NOOP("QObject", "http://%1/aol/search?"), domainForAol(page.area),
                       {{QStringLiteral("nt"), QStringLiteral("SG2")},
                        {QStringLiteral("page"), QString::number(ResultPageAddress::pageNumber(page.rank))},
                        {QStringLiteral("q"), page.keyword}});
}

// Pairs an engine name with the builder that makes its result page address.
struct ResultPageRow
{
    const char* engine;
    QUrl (*build)(const RankedPage&);
};

// Compared in this order, exactly.
const ResultPageRow resultPages[] = {
    {"Google", &googlePage}, {"Caffeine", &sandboxPage}, {"Yahoo", &yahooPage},
    {"Bing", &bingPage},     {"Ask", &askPage},          {"AOL", &aolPage},
};

bool multipleOfTen(int rank)
{
    return rank % 10 == 0;
}

} // namespace

QUrl ResultPageAddress::forEngine(const QString& engine, const QString& keyword, const QString& area,
                                  const QString& language, int rank)
{
    // The first row whose name equals engine exactly wins; a name differing only in case matches
    // no row and gives an empty QUrl.
    for (const ResultPageRow& row : resultPages) {
        if (engine == QLatin1String(row.engine))
            return row.build(RankedPage{keyword, area, language, rank});
    }
    return QUrl();
}

QString ResultPageAddress::googleSandboxHost(const QString& area)
{
    return QLatin1String("www2.sandbox.google.") + domainForLang(area);
}

int ResultPageAddress::startValue(int rank)
{
    // Rank 10 is the last result of the first page, not the first of the second.
    if (multipleOfTen(rank))
        return rank - 10;
    // Rank 37: 37 % 100 is 37, divided by 10 gives 3, so start is 30; rank 20 took the branch
    // above and gives 10.
    return 10 * ((rank % 100) / 10);
}

int ResultPageAddress::firstResultValue(int rank)
{
    // The formula below would give 10 * 0 - 9 = -9 for rank 100, so it is set to 91 here.
    if (rank == 100)
        return 91;
    if (multipleOfTen(rank))
        return 10 * ((rank % 100) / 10) - 9;
    // Rank 37: 10 * 3 + 1 = 31.
    return 10 * ((rank % 100) / 10) + 1;
}

int ResultPageAddress::pageNumber(int rank)
{
    // Rank 40 gives page 4, rank 100 page 10.
    if (multipleOfTen(rank))
        return rank / 10;
    // Rank 37: 37 / 10 is 3, plus 1 gives page 4.
    return (rank % 100) / 10 + 1;
}

int ResultPageAddress::sandboxStartValue(int rank)
{
    // The sandbox pages by "start" like Google, so ranks 10, 20 ... 100 are on
    // the page that ends with them, as on Google.
    return startValue(rank);
}
