#include "core/checking/BingCheck.h"

#include "core/catalog/EngineHosts.h"
#include "core/checking/CheckingLog.h"
#include "core/checking/EngineAddress.h"
#include "core/checking/EngineItemKey.h"
#include "core/checking/EngineServiceHosts.h"
#include "core/checking/Regex.h"
#include "core/model/EngineItem.h"
#include "core/options/CheckOptions.h"

#include <QtGlobal>

namespace {

const char* const resultPageBase = QT_TRANSLATE_NOOP("KeywordCheckService", "http://%1/search?");
const char* const interfaceBase = QT_TRANSLATE_NOOP("KeywordCheckService", "http://%1/xml.aspx?");

// Each request covers ten results; the interface is asked for exactly as
// many, since a larger answer would overlap the next one and count its
// results twice.
constexpr int resultsPerRequest = 10;

} // namespace

bool BingCheck::usesInterface(const CheckOptions& options)
{
    // An id of blanks is still an id: it is sent as the user wrote it.
    return options.isUseBingApi && !options.bingApiKey.isEmpty();
}

QList<PageRequest> BingCheck::pagePlan(const EngineItem& item, const CheckOptions& options) const
{
    const bool useInterface = usesInterface(options);
    const QString area = EngineItemKey::area(item);
    const QString language = EngineItemKey::language(item);
    const int requests = options.resultDepth / resultsPerRequest;
    QList<PageRequest> plan;
    for (int index = 0; index < requests; ++index) {
        const int offset = resultsPerRequest * index;
        PageRequest request;
        if (useInterface) {
            // The address carries the user's id: only its part before the
            // query goes to the debug output.
            request.url = EngineServiceHosts::onInterfaceScheme(
                EngineAddress::build(interfaceBase, EngineServiceHosts::bingInterfaceHost(),
                                     {{QStringLiteral("AppID"), options.bingApiKey},
                                      {QStringLiteral("web.count"), QString::number(resultsPerRequest)},
                                      {QStringLiteral("web.offset"), QString::number(offset)},
                                      {QStringLiteral("sources"), QStringLiteral("web")},
                                      {QStringLiteral("query"), item.keywordId}}));
            request.debugLine = QStringLiteral("=============== : \"%1\"").arg(request.url.toString(QUrl::RemoveQuery));
        } else {
            request.url = EngineAddress::build(resultPageBase, EngineServiceHosts::bingMainHost(),
                                               {{QStringLiteral("go"), QString()},
                                                {QStringLiteral("form"), QStringLiteral("W0FD")},
                                                {QStringLiteral("mkt"), areaForBing(area, language)},
                                                {QStringLiteral("filt"), QStringLiteral("all")},
                                                {QStringLiteral("first"), QString::number(offset + 1)},
                                                {QStringLiteral("q"), item.keywordId}});
        }
        plan.append(request);
    }
    return plan;
}

QUrl BingCheck::redirectAddress(const QUrl& target, const PageRequest&, const CheckOptions& options) const
{
    // An interface redirect may carry the user's id back: not logged.
    if (!usesInterface(options))
        qCDebug(lcChecking).noquote() << "IN REDIRECT URL ::: " << target.toString() << ":::________________________";
    return target;
}

void BingCheck::beforeRead(Regex& regex, const EngineItem&, const CheckOptions& options) const
{
    if (usesInterface(options))
        regex.setBingApiPattern(true);
}
