/*
 * Maps each range number, through one table, to its ChartScene range, its button's object name and
 * the signed day, month and year offsets from today. Every lookup goes through specOf, which turns
 * a number outside 0..4 into the one-month row. The style functions find each button by object
 * name among the window's children, skip any they do not find, and give it a gradient style sheet
 * that marks the chosen one.
 */
#include "charts/ChartRanges.h"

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

// Row i must describe range i: numbers index the table directly, and markChosen compares the loop
// index with the row's range.
const RangeSpec kRanges[ChartRanges::count] = {
    {ChartScene::SevenDays, "toolButtonSevenDays", -6, 0, 0},
    {ChartScene::OneMonth, "toolButtonOneMonth", 0, -1, 0},
    {ChartScene::ThreeMonths, "toolButtonThreeMonths", 0, -3, 0},
    {ChartScene::SixMonths, "toolButtonSixMonths", 0, -6, 0},
    {ChartScene::OneYear, "toolButtonOneYear", 0, 0, -1},
};

QString buttonStyle(bool chosen)
{
    const char* const top = chosen ? "#fff" : "#f6f7fa";
    const char* const bottom = chosen ? "#36c" : "#dadbde";
    return QStringLiteral("QToolButton{border: 1px solid #8f8f91;border-radius: 3px;background-color: "
                          "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 %1, stop: 1 %2);}"
                          "QToolButton[popupMode=\"1\"] {padding-right: 20px;}"
                          "QToolButton:pressed {background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 "
                          "%2, stop: 1 %1);}")
        .arg(QLatin1String(top), QLatin1String(bottom));
}

const RangeSpec& specOf(int range)
{
    return range >= 0 && range < ChartRanges::count ? kRanges[range] : kRanges[ChartScene::OneMonth];
}

} // namespace

QDate ChartRanges::startDate(int range, const QDate& today)
{
    const RangeSpec& spec = specOf(range);
    // Seven days starts at today minus 6, so the chart's day count, end minus start plus one,
    // comes to 7. Qt's addMonths clamps the result to the month's last day.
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

void ChartRanges::markChosen(QWidget* window, int range)
{
    const int chosen = specOf(range).range;
    for (int each = 0; each < count; ++each) {
        if (QToolButton* rangeButton = button(window, each))
            rangeButton->setStyleSheet(buttonStyle(each == chosen));
    }
}

void ChartRanges::markNone(QWidget* window)
{
    for (int each = 0; each < count; ++each) {
        if (QToolButton* rangeButton = button(window, each))
            rangeButton->setStyleSheet(buttonStyle(false));
    }
}
