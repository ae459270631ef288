/*
 * Looks a preset up in a table of backward steps to derive its start date, and applies that date
 * to the date edit for the first checked button.
 */
#include "dialogs/reports/ReportPeriodPresets.h"

#include <QDateEdit>
#include <QRadioButton>

namespace {

// How far each preset reaches back from the end date.
struct PresetStep
{
    ReportPeriodPresets::Preset preset;
    int days;
    int months;
};

constexpr PresetStep kSteps[] = {
    {ReportPeriodPresets::Preset::Day, 0, 0},   {ReportPeriodPresets::Preset::Week, 6, 0},
    {ReportPeriodPresets::Preset::Month, 0, 1}, {ReportPeriodPresets::Preset::Quarter, 0, 3},
    {ReportPeriodPresets::Preset::Year, 0, 12},
};

} // namespace

QDate ReportPeriodPresets::startOf(Preset preset, const QDate& end)
{
    for (const PresetStep& step : kSteps) {
        if (step.preset == preset)
            return end.addMonths(-step.months).addDays(-step.days);
    }
    // Custom has no step in the table, hence the null date.
    return QDate();
}

void ReportPeriodPresets::follow(const QList<Button>& buttons, QDateEdit* startDate, const QDate& end)
{
    for (const Button& entry : buttons) {
        if (!entry.button->isChecked())
            continue;
        const bool custom = entry.preset == Preset::Custom;
        startDate->setEnabled(custom);
        if (!custom)
            startDate->setDate(startOf(entry.preset, end));
        return;
    }
}
