/*
 * Builds Ask's result-page requests: depth / 10 pages from the area's Ask host. Each request
 * carries the same fixed query parameters, and only the page number and keyword vary.
 */
#include "core/checking/AskCheck.h"

#include "core/catalog/EngineHosts.h"
#include "core/checking/EngineAddress.h"
#include "core/checking/EngineItemKey.h"
#include "core/model/EngineItem.h"
#include "core/options/CheckOptions.h"

#include <QtGlobal>

namespace {

const char* const askBase = QT_TRANSLATE_NOOP("KeywordCheckService", "http://%1/web?");

} // namespace

QList<PageRequest> AskCheck::pagePlan(const EngineItem& item, const CheckOptions& options) const
{
    const QString host = domainForAsk(EngineItemKey::area(item));
    // Integer division: depth 25 gives 2 pages, and any depth below 10 gives an empty plan.
    const int pages = options.resultDepth / 10;
    QList<PageRequest> plan;
    // Pages are counted from 0, so depth 30 asks for pages 0, 1 and 2.
    for (int page = 0; page < pages; ++page) {
        PageRequest request;
        request.url = EngineAddress::build(askBase, host,
                                           {{QStringLiteral("qsrc"), QStringLiteral("2417")},
                                            {QStringLiteral("frstpgo"), QStringLiteral("0")},
                                            {QStringLiteral("o"), QStringLiteral("0")},
                                            {QStringLiteral("l"), QStringLiteral("dir")},
                                            {QStringLiteral("page"), QString::number(page)},
                                            {QStringLiteral("q"), item.keywordId}});
        // The debug line holds the full address, a newline, then the base text filled with the
        // host.
        request.debugLine = request.url.toString() + QLatin1Char('\n') + EngineAddress::baseText(askBase, host);
        plan.append(request);
    }
    return plan;
}
