#include "core/checking/YahooCheck.h"

#include "core/catalog/EngineHosts.h"
#include "core/catalog/EngineList.h"
#include "core/checking/EngineAddress.h"
#include "core/checking/EngineItemKey.h"
#include "core/checking/EngineServiceHosts.h"
#include "core/checking/Regex.h"
#include "core/model/EngineItem.h"
#include "core/options/CheckOptions.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QRandomGenerator>
#include <QtGlobal>

namespace {

const char* const resultPageBase = QT_TRANSLATE_NOOP("KeywordCheckService", "http://%1/search?");
// %2 is the keyword, encoded as one path segment.
const char* const interfaceBase = QT_TRANSLATE_NOOP("KeywordCheckService", "http://%1/ysearch/web/v1/%2?");

constexpr int resultPages = 10;
constexpr int resultsPerPage = 10;
constexpr int resultsPerAnswer = 50;
// Depths up to this many results take one answer, deeper ones two.
constexpr int oneAnswerDepth = 50;

struct LanguageRow
{
    const char* area;
    const char* language; // nullptr: any language
    const char* lang;
};

// Tested in this order; the first row that fits wins. Exact comparisons.
constexpr LanguageRow languageTable[] = {
    {"USA", "English", "en"},          {"USA", "Spanish", "es"},         {"United Kingdom", nullptr, "en"},
    {"Japan", nullptr, "jp"},          {"Australia", nullptr, "en"},     {"Argentina", nullptr, "es"},
    {"Brazil", nullptr, "pt"},         {"Canada", "English", "en"},      {"Canada", "French", "fr"},
    {"Chile", nullptr, "es"},          {"Colombia", nullptr, "es"},      {"Denmark", nullptr, "da"},
    {"Finland", nullptr, "fi"},        {"France", nullptr, "fr"},        {"Germany", nullptr, "de"},
    {"Hong Kong", nullptr, "tzh"},     {"India", nullptr, "en"},         {"Indonesia", "English", "en"},
    {"Indonesia", "Indonesian", "id"}, {"Ireland", nullptr, "en"},       {"Italy", nullptr, "it"},
    {"Korea", nullptr, "kr"},          {"Malaysia", nullptr, "ms"},      {"Mexico", nullptr, "es"},
    {"Netherlands", nullptr, "nl"},    {"New Zealand", nullptr, "en"},   {"Norway", nullptr, "no"},
    {"Peru", nullptr, "es"},           {"Philippines", "English", "en"}, {"Philippines", nullptr, "tl"},
    {"Russia", nullptr, "ru"},         {"Singapore", nullptr, "en"},     {"Spain", nullptr, "es"},
    {"Sweden", nullptr, "sv"},         {"Taiwan", nullptr, "tzh"},       {"Thailand", nullptr, "th"},
    {"Vietnam", nullptr, "vi"},
};
const char* const defaultLanguage = "en";

} // namespace

QString YahooCheck::applicationId(const CheckOptions& options)
{
    if (!options.yahooApiKey.isEmpty())
        return options.yahooApiKey;
    // Drawn only from a list that has entries: the list ships empty.
    if (yahooApiKeys.isEmpty())
        return QString();
    return yahooApiKeys.at(int(QRandomGenerator::global()->bounded(quint32(yahooApiKeys.size()))));
}

bool YahooCheck::usesInterface(const CheckOptions& options)
{
    // Whether an id can be had, without drawing one.
    return options.isUseYahooApi && (!options.yahooApiKey.isEmpty() || !yahooApiKeys.isEmpty());
}

QString YahooCheck::interfaceLanguage(const QString& area, const QString& language)
{
    for (const LanguageRow& row : languageTable) {
        if (area == QLatin1String(row.area) && (!row.language || language == QLatin1String(row.language)))
            return QLatin1String(row.lang);
    }
    return QLatin1String(defaultLanguage);
}

QString YahooCheck::interfaceRegion(const QString& area, const QString& language)
{
    if (area == QLatin1String("Japan"))
        return QStringLiteral("jp");
    if (area == QLatin1String("USA"))
        return QStringLiteral("us");
    // The country hosts begin with their region; empty for an area without a host.
    return domainForYahoo(area, language).section(QLatin1Char('.'), 0, 0);
}

QList<PageRequest> YahooCheck::pagePlan(const EngineItem& item, const CheckOptions& options) const
{
    if (usesInterface(options))
        return interfacePlan(item, options, applicationId(options));
    return resultPagePlan(item);
}

QList<PageRequest> YahooCheck::resultPagePlan(const EngineItem& item)
{
    // An area the catalog has no host for has no page to ask: such an address
    // would go out without a host (a proxy might even answer it). The empty
    // plan makes the check a failure, as a failed request would, without
    // blaming the proxy for it.
    const QString host = domainForYahoo(EngineItemKey::area(item), EngineItemKey::language(item));
    QList<PageRequest> plan;
    if (host.isEmpty())
        return plan;
    for (int page = 0; page < resultPages; ++page) {
        PageRequest request;
        request.url = EngineAddress::build(resultPageBase, host,
                                           {{QStringLiteral("ei"), QStringLiteral("UTF-8")},
                                            {QStringLiteral("b"), QString::number(1 + resultsPerPage * page)},
                                            {QStringLiteral("p"), item.keywordId}});
        request.headers.append(browserIdentity());
        plan.append(request);
    }
    return plan;
}

QList<PageRequest> YahooCheck::interfacePlan(const EngineItem& item, const CheckOptions& options,
                                             const QString& applicationId)
{
    const QString area = EngineItemKey::area(item);
    const QString language = EngineItemKey::language(item);
    // The keyword is one path segment: "/", "?" and "#" in it are encoded, so
    // it can neither end the path nor bring query items of its own.
    const QString keywordSegment = QString::fromLatin1(QUrl::toPercentEncoding(item.keywordId));
    const QUrl base(
        EngineAddress::baseText(interfaceBase, EngineServiceHosts::yahooInterfaceHost()).arg(keywordSegment),
        QUrl::StrictMode);
    const int answers = options.resultDepth <= oneAnswerDepth ? 1 : 2;
    QList<PageRequest> plan;
    for (int answer = 0; answer < answers; ++answer) {
        PageRequest request;
        // The interface counts from 0: the second answer starts at the 51st
        // result, which is "start" 50.
        request.url = EngineServiceHosts::onInterfaceScheme(
            EngineAddress::withQueryItems(base, {{QStringLiteral("appid"), applicationId},
                                                 {QStringLiteral("format"), QStringLiteral("xml")},
                                                 {QStringLiteral("start"), QString::number(answer * resultsPerAnswer)},
                                                 {QStringLiteral("count"), QString::number(resultsPerAnswer)},
                                                 {QStringLiteral("region"), interfaceRegion(area, language)},
                                                 {QStringLiteral("lang"), interfaceLanguage(area, language)}}));
        plan.append(request);
    }
    return plan;
}

void YahooCheck::beforePage(QNetworkAccessManager& manager, int, const CheckOptions& options) const
{
    // A result page sends no cookie that an earlier page's answers set; the
    // manager owns the jar and deletes the one before.
    if (!usesInterface(options))
        manager.setCookieJar(new QNetworkCookieJar);
}

void YahooCheck::beforeRead(Regex& regex, const EngineItem& item, const CheckOptions& options) const
{
    if (usesInterface(options))
        regex.setYahooApiPattern(true);
    else if (EngineItemKey::area(item) == QLatin1String("Japan"))
        regex.setYahooJapanPattern(true);
}
