/*
 * Plans the AOL result-page requests for one item and sets the reading pattern before the pages
 * are parsed. The item's area picks the host, Japan's page rule and, for Japan and India, AOL's
 * second pattern. The depth picks the page count and size, either from a small table or by
 * division.
 */
#include "core/checking/AolCheck.h"

#include "core/catalog/EngineHosts.h"
#include "core/checking/EngineAddress.h"
#include "core/checking/EngineItemKey.h"
#include "core/checking/Regex.h"
#include "core/model/EngineItem.h"
#include "core/options/CheckOptions.h"

#include <QtGlobal>

namespace {

// %1 takes the AOL host of the area.
const char* const aolBase = QT_TRANSLATE_NOOP("KeywordCheckService", "http://%1/aol/search?");

const QString japan = QStringLiteral("Japan");
const QString india = QStringLiteral("India");

struct PagePlanSize
{
    int requests;
    int pageSize;
};

struct PagePlanRow
{
    int depth;
    PagePlanSize size;
};

constexpr PagePlanRow pagePlanTable[] = {
    {30, {3, 10}},
    {50, {5, 10}},
    {70, {7, 10}},
    {100, {5, 20}},
};
// Any other depth: pages of this size, as many as fit in the depth.
constexpr int otherDepthPageSize = 20;
// Japan's pages are always of ten results, as many as fit in the depth.
constexpr int japanPageSize = 10;

// Examples: depth 100 gives 5 pages of 20. Depth 40 is not in the table, so it gives 40/20 = 2
// pages. Depth 35 gives 1 page, so its last 15 results are not asked for. Japan at depth 100 gives
// 10 pages of 10, and any depth below the page size gives no pages.
PagePlanSize planSize(int depth, const QString& area)
{
    if (area == japan)
        return {depth / japanPageSize, japanPageSize};
    for (const PagePlanRow& row : pagePlanTable) {
        if (row.depth == depth)
            return row.size;
    }
    return {depth / otherDepthPageSize, otherDepthPageSize};
}

} // namespace

QList<PageRequest> AolCheck::pagePlan(const EngineItem& item, const CheckOptions& options) const
{
    const QString area = EngineItemKey::area(item);
    const QString host = domainForAol(area);
    const PagePlanSize size = planSize(options.resultDepth, area);
    QList<PageRequest> plan;
    // Pages are numbered from 1, not from 0 as with Ask.
    for (int page = 1; page <= size.requests; ++page) {
        PageRequest request;
        request.url = EngineAddress::build(aolBase, host,
                                           {{QStringLiteral("query"), item.keywordId},
                                            {QStringLiteral("count_override"), QString::number(size.pageSize)},
                                            {QStringLiteral("page"), QString::number(page)}});
        // Each request carries the browser identity header.
        request.headers.append(browserIdentity());
        plan.append(request);
    }
    return plan;
}

void AolCheck::beforeRead(Regex& regex, const EngineItem& item, const CheckOptions&) const
{
    const QString area = EngineItemKey::area(item);
    // Only these two areas change the pattern; the flag is set here and never cleared.
    if (area == japan || area == india)
        regex.setAolPattern2(true);
}
