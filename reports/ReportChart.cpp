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

// The chart font at the size it has in the chart's picture on screen, fixed
// in chart units. A font given in points is sized by the device it is
// painted on, and a page is painted at 72 units per inch: the chart's labels
// would change size against its lines there.
QFont chartFont()
{
    QImage screenLike(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&screenLike);
    painter.setFont(QFont(QStringLiteral("LucidaGrande")));
    QFont font = painter.font();
    font.setPixelSize(std::max(1, painter.fontInfo().pixelSize()));
    return font;
}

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
    scene->setFont(chartFont());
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
    painter.save();
    scene.render(&painter, box, QRectF(QPointF(0, 0), QSizeF(size)), Qt::KeepAspectRatio);
    painter.restore();
}
