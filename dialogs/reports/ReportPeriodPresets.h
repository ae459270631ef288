#pragma once

#include <QDate>
#include <QList>

class QDateEdit;
class QRadioButton;

// The report period of the report dialogs: radio buttons Day, Week, Month,
// Quarter, Year (and, in some dialogs, Custom) beside a start and an end
// date. A preset fixes the start date from the end date and locks it; Custom
// unlocks it and leaves it as the user set it.
class ReportPeriodPresets
{
public:
    enum class Preset { Day, Week, Month, Quarter, Year, Custom };

    struct Button
    {
        QRadioButton* button = nullptr;
        Preset preset = Preset::Day;
    };

    // The first checked button of buttons (in their order) decides the start
    // date for the period that ends on end; none checked changes nothing.
    static void follow(const QList<Button>& buttons, QDateEdit* startDate, const QDate& end);

    // The first day of the preset's period ending on end: the same day, 6
    // days, 1, 3 or 12 calendar months earlier (a shorter month clamps to its
    // last day). A null date for Custom.
    static QDate startOf(Preset preset, const QDate& end);
};
