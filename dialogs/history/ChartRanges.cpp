/*
 * Maps a chart range index to its ChartScene range, to the object name of its tool button, and to
 * a start date counted back from a given today. Every lookup goes through one table that is
 * indexed by the range value, so its rows keep the order of ChartScene's ranges.
 */
#include "dialogs/history/ChartRanges.h"

#include <QToolButton>
#include <QWidget>

namespace {

struct RangeSpec
{
    ChartScene::DateRange range;
    const char* buttonName;
    int days;
    int months;
    int years;
};

const RangeSpec kRanges[ChartRanges::count] = {
    {ChartScene::SevenDays, "toolButtonSevenDays", -6, 0, 0},
    {ChartScene::OneMonth, "toolButtonOneMonth", 0, -1, 0},
    {ChartScene::ThreeMonths, "toolButtonThreeMonths", 0, -3, 0},
    {ChartScene::SixMonths, "toolButtonSixMonths", 0, -6, 0},
    {ChartScene::OneYear, "toolButtonOneYear", 0, 0, -1},
};

const RangeSpec& specOf(int range)
{
    // An index outside the table falls back to the one-month row instead of reading past the
    // array.
    return range >= 0 && range < ChartRanges::count ? kRanges[range] : kRanges[ChartScene::OneMonth];
}

} // namespace

QDate ChartRanges::startDate(int range, const QDate& today)
{
    const RangeSpec& spec = specOf(range);
    // Offsets are zero or negative and are applied as days, then months, then years. Seven days
    // uses -6 so that today and the six days before it make seven. QDate::addMonths clamps to the
    // last valid day of a shorter month.
    return today.addDays(spec.days).addMonths(spec.months).addYears(spec.years);
}

ChartScene::DateRange ChartRanges::rangeOf(int range)
{
    return specOf(range).range;
}

QString ChartRanges::buttonName(int range)
{
    return QLatin1String(specOf(range).buttonName);
}

QToolButton* ChartRanges::button(QWidget* window, int range)
{
    return window->findChild<QToolButton*>(buttonName(range));
}
