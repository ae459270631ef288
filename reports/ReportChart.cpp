#include "reports/ReportChart.h"

#include <QFont>
#include <QImage>
#include <QPainter>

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

// A chart font at the size it has in the chart's picture on screen, fixed
// in chart units. A font given in points is sized by the device it is
// painted on, and a page is painted at 72 units per inch: the chart's labels
// would change size against its lines there.
QFont inChartUnits(const QFont& chartFont)
{
    QImage screenLike(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&screenLike);
    painter.setFont(chartFont);
    QFont font = painter.font();
    font.setPixelSize(std::max(1, painter.fontInfo().pixelSize()));
    return font;
}

// Gives a scene the font in chart units while it is painted on a page, and
// its own font back afterwards (a window's scene goes on showing with it).
class ChartFontOnPage
{
public:
    explicit ChartFontOnPage(ChartScene& scene) : m_scene(scene), m_own(scene.font())
    {
        m_scene.setFont(inChartUnits(m_own));
    }
    ~ChartFontOnPage() { m_scene.setFont(m_own); }
    ChartFontOnPage(const ChartFontOnPage&) = delete;
    ChartFontOnPage& operator=(const ChartFontOnPage&) = delete;

private:
    ChartScene& m_scene;
    const QFont m_own;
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
    scene->setFont(inChartUnits(QFont(QStringLiteral("LucidaGrande"))));
    return scene;
}

QRectF ReportChart::fittedBox(const QRectF& area)
{
    const qreal scale = std::clamp(std::min(area.width() / size.width(), area.height() / size.height()), 0.0, 1.0);
    return QRectF(area.topLeft(), QSizeF(size) * scale);
}

void ReportChart::paint(ChartScene& scene, QPainter& painter, const QRectF& box)
{
    if (box.isEmpty())
        return;
    const ChartFontOnPage font(scene);
    painter.save();
    scene.render(&painter, box, scene.sceneRect(), Qt::IgnoreAspectRatio);
    painter.restore();
}
