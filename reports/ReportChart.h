#pragma once

#include "charts/ChartScene.h"

#include <QRectF>
#include <QSize>

#include <memory>

class QPainter;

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

    // Where the chart goes in an area of the page: at the area's top-left
    // corner, in the chart's proportions, as big as the area lets it be but
    // never bigger than the chart's own size.
    static QRectF fittedBox(const QRectF& area);

    // Paints the scene's whole chart into box as drawing, not as a picture:
    // lines and labels stay sharp on paper at any size, and the labels stay
    // text. The chart fills box (a box from fittedBox keeps its proportions),
    // and its labels keep their size against its lines as on screen. Serves
    // a report's own scene and a window's scene alike; the scene is left as
    // it was.
    static void paint(ChartScene& scene, QPainter& painter, const QRectF& box);
};
