/*
 * Plans Google's requests for one engine item in one of two ways: three result pages whose start
 * and num come from the depth table, or, when usesInterface holds, eight interface requests that
 * carry hl, gl, lr and the user's key. The other overrides branch on the same test.
 * waitBeforeRequests adds a random delay only under its own switches, redirectAddress rebuilds a
 * Hong Kong redirect for pages and passes interface redirects through, and beforeRead switches the
 * regex to the interface pattern.
 */
#include "core/checking/GoogleCheck.h"

#include "core/catalog/GoogleCodes.h"
#include "core/checking/CheckTiming.h"
#include "core/checking/EngineAddress.h"
#include "core/checking/EngineItemKey.h"
#include "core/checking/EngineServiceHosts.h"
#include "core/checking/Regex.h"
#include "core/model/EngineItem.h"
#include "core/options/CheckOptions.h"

#include <QtGlobal>

namespace {

// Each caller passes the host for the %1 slot next to these texts.
const char* const resultPageBase = QT_TRANSLATE_NOOP("KeywordCheckService", "http://%1/search?");
const char* const interfaceBase = QT_TRANSLATE_NOOP("KeywordCheckService", "http://%1/ajax/services/search/web?");

// The interface's eight answers of eight results ("rsz" large).
constexpr int interfaceAnswers = 8;
// Answer n starts at n * 8, so starts 0, 8, … 56 cover the first 64 results.
constexpr int resultsPerAnswer = 8;

// One depth's three pages: page i asks num[i] results from start[i], and the nums add up to the
// depth (50: 10 + 20 + 20).
struct PageSizes
{
    int depth;
    int start[3];
    int num[3];
};

// Any depth not listed reads as the last row.
constexpr PageSizes pageSizesTable[] = {
    {30, {0, 10, 20}, {10, 10, 10}},
    {50, {0, 10, 30}, {10, 20, 20}},
    {70, {0, 10, 30}, {10, 20, 40}},
    {100, {0, 10, 30}, {10, 20, 70}},
};

const PageSizes& pageSizesFor(int depth)
{
    for (const PageSizes& row : pageSizesTable) {
        if (row.depth == depth)
            return row;
    }
    // A depth such as 40 gets the 100 row: pages of 10, 20 and 70 results from 0, 10 and 30.
    return pageSizesTable[std::size(pageSizesTable) - 1];
}

struct LanguageRestriction
{
    const char* language;
    const char* lr;
};

// Compared exactly, letter case included.
constexpr LanguageRestriction languageRestrictionTable[] = {
    {"English", "lang_en"},
    {"Japanese", "lang_ja"},
    {"Polish", "lang_pl"},
    {"Spanish", "lang_es"},
    {"German", "lang_de"},
    {"Arabic", "lang_ar"},
    {"Chinese(Simplified)", "lang_zh-CN"},
    {"French", "lang_fr"},
    {"Greek", "lang_el"},
    {"Chinese(Traditional)", "lang_zh-TW"},
    {"Italian", "lang_it"},
    {"Bulgarian", "lang_bg"},
    {"Catalan", "lang_ca"},
    {"Croatian", "lang_hr"},
    {"Czech", "lang_cs"},
    {"Dutch", "lang_nl"},
    {"Danish", "lang_da"},
    {"Estonian", "lang_et"},
    {"Finnish", "lang_fi"},
    {"Hebrew", "lang_iw"},
    {"Hungarian", "lang_hu"},
    {"Icelandic", "lang_is"},
    {"Indonesian", "lang_id"},
    {"Korean", "lang_ko"},
    {"Latvian", "lang_lv"},
    {"Lithuanian", "lang_lt"},
    {"Norwegian", "lang_no"},
    {"Portuguese (Brazil)", "lang_pt"},
    {"Portuguese (Portugal)", "lang_pt"},
    {"Romanian", "lang_ro"},
    {"Russian", "lang_ru"},
    {"Serbian", "lang_sr"},
    {"Slovak", "lang_sk"},
    {"Slovenian", "lang_sl"},
    {"Swedish", "lang_sv"},
    {"Turkish", "lang_tr"},
};
// Also the result for a name that differs only in letter case, such as "english".
const char* const defaultLanguageRestriction = "lang_en";

// A header value must stay one line: a stored address with a line break
// would otherwise add headers of its own to the request.
QByteArray singleLineLatin1(const QString& text)
{
    QString line = text;
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    // Runs after the removals; QString::toLatin1 turns characters outside Latin-1 into '?'.
    return line.toLatin1();
}

} // namespace

bool GoogleCheck::usesInterface(const CheckOptions& options)
{
    // The switch alone is not enough: with it on and an empty key, the check stays on the result
    // pages.
    return options.isUseGoogleApi && !options.googleApiKey.isEmpty();
}

QString GoogleCheck::languageRestriction(const QString& language)
{
    for (const LanguageRestriction& row : languageRestrictionTable) {
        if (language == QLatin1String(row.language))
            return QLatin1String(row.lr);
    }
    return QLatin1String(defaultLanguageRestriction);
}

QList<PageRequest> GoogleCheck::pagePlan(const EngineItem& item, const CheckOptions& options) const
{
    return usesInterface(options) ? interfacePlan(item, options) : resultPagePlan(item, options);
}

QList<PageRequest> GoogleCheck::resultPagePlan(const EngineItem& item, const CheckOptions& options)
{
    const QString hl = googleHlForLang(EngineItemKey::language(item));
    const QString host = EngineServiceHosts::googleWebHost(EngineItemKey::area(item));
    const PageSizes& sizes = pageSizesFor(options.resultDepth);
    QList<PageRequest> plan;
    // Always three requests, whatever the depth; only their start and num change.
    for (int page = 0; page < 3; ++page) {
        PageRequest request;
        request.url = EngineAddress::build(resultPageBase, host,
                                           {{QStringLiteral("hl"), hl},
                                            {QStringLiteral("start"), QString::number(sizes.start[page])},
                                            {QStringLiteral("num"), QString::number(sizes.num[page])},
                                            {QStringLiteral("as_dpr"), QStringLiteral("all")},
                                            {QStringLiteral("sa"), QStringLiteral("N")},
                                            {QStringLiteral("q"), item.keywordId}});
        request.headers.append(browserIdentity());
        // The debug line names only the page number, not its address.
        request.debugLine = QStringLiteral("check page %1").arg(page);
        plan.append(request);
    }
    return plan;
}

QList<PageRequest> GoogleCheck::interfacePlan(const EngineItem& item, const CheckOptions& options)
{
    const QString language = EngineItemKey::language(item);
    const QString area = EngineItemKey::area(item);
    const QString hl = googleHlForLang(language);
    const QString gl = googleGlForArea(area);
    // Both Portuguese names map to "lang_pt", so they restrict alike.
    const QString lr = languageRestriction(language);
    QList<PageRequest> plan;
    for (int answer = 0; answer < interfaceAnswers; ++answer) {
        PageRequest request;
        // The address carries the user's key: it is never written to the debug output.
        request.url = EngineServiceHosts::onInterfaceScheme(
            EngineAddress::build(interfaceBase, EngineServiceHosts::googleInterfaceHost(),
                                 {{QStringLiteral("hl"), hl},
                                  {QStringLiteral("start"), QString::number(answer * resultsPerAnswer)},
                                  {QStringLiteral("v"), QStringLiteral("1.0")},
                                  {QStringLiteral("rsz"), QStringLiteral("large")},
                                  {QStringLiteral("gl"), gl},
                                  {QStringLiteral("lr"), lr},
                                  {QStringLiteral("key"), options.googleApiKey},
                                  {QStringLiteral("q"), item.keywordId}}));
        // The Referer comes from the item's stored address, reduced to one line before it becomes
        // a header value.
        request.headers.append(qMakePair(QByteArrayLiteral("Referer"), singleLineLatin1(item.proUrl)));
        request.headers.append(browserIdentity());
        plan.append(request);
    }
    return plan;
}

qint64 GoogleCheck::waitBeforeRequests(const EngineItem&, const CheckOptions& options) const
{
    // Spaces Google's requests when the configured delay is Google's alone;
    // the switch decides, not whether a key is set.
    if (options.applayDelayIndex == 0 && !options.isUseGoogleApi && !options.isProxyMode)
        return CheckTiming::randomDelay(options.checkKeywordDelay);
    // In proxy mode, with the interface switch on, or with another delay index, no extra wait is
    // added here.
    return 0;
}

QUrl GoogleCheck::redirectAddress(const QUrl& target, const PageRequest& page, const CheckOptions& options) const
{
    // Interface redirects are followed exactly as given.
    if (usesInterface(options))
        return target;
    QUrl base = target;
    // A Hong Kong target is replaced by a bare result-page base on that host, so the target's own
    // path and query are dropped and the base query starts out empty.
    if (target.toString().contains(EngineServiceHosts::googleHongKongHost(), Qt::CaseInsensitive))
        base = QUrl(EngineAddress::baseText(resultPageBase, EngineServiceHosts::googleHongKongHost()));
    // The page's own items go again after whatever query the target carries.
    const QString targetQuery = base.query(QUrl::FullyEncoded);
    const QString plannedQuery = page.url.query(QUrl::FullyEncoded);
    // Other targets keep their query with the planned one after it: "a=1" and "hl=en&start=0…"
    // give "a=1&hl=en&start=0…"; an empty target query takes the planned one alone.
    base.setQuery(targetQuery.isEmpty() ? plannedQuery : targetQuery + QLatin1Char('&') + plannedQuery,
                  QUrl::StrictMode);
    return base;
}

void GoogleCheck::beforeRead(Regex& regex, const EngineItem&, const CheckOptions& options) const
{
    // With the interface off, the regex is left as it is.
    if (usesInterface(options))
        regex.setGoogleApiPattern(true);
}
