#include "reports/ReportChart.h"

#include <QFont>

#include <algorithm>

namespace {

// The longest period, in days, of each label spacing.
constexpr struct
{
    qint64 days;
    ChartScene::DateRange range;
} kRanges[] = {
    {7, ChartScene::SevenDays},
    {31, ChartScene::OneMonth},
    {93, ChartScene::ThreeMonths},
    {178, ChartScene::SixMonths},
};

} // namespace

std::unique_ptr<ChartScene> ReportChart::makeScene(qint64 days, ChartScene::DateRange longest)
{
    auto scene = std::make_unique<ChartScene>();
    ChartScene::DateRange range = longest;
    for (const auto& spacing : kRanges) {
        if (days <= spacing.days) {
            range = std::min(spacing.range, longest);
            break;
        }
    }
    scene->setDateRange(range);
    scene->resize(size);
    scene->setFont(QFont(QStringLiteral("LucidaGrande")));
    return scene;
}
