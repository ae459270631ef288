#pragma once

#include "charts/ChartScene.h"

#include <QSize>

#include <memory>

// The rank chart of a report page, painted off-screen: a chart scene without
// a parent that no view shows, 800 x 350 points, in the reports' chart font,
// its date labels spaced for the period. The report destroys it when done.
class ReportChart
{
public:
    static constexpr QSize size{800, 350};

    // days is the period's length; a period longer than six months gets
    // longest (the profile report stays at six-month labels).
    static std::unique_ptr<ChartScene> makeScene(qint64 days, ChartScene::DateRange longest);
};
