#pragma once

// For the tests that draw charts (header only; the support library itself
// does not link the charts): thirteen engine variants with the catalog's
// longest area names, each with a colour of its own and ranks that run over
// the whole scale, and what a chart shows of its legend and its plot.

#include "charts/ChartEngineColor.h"
#include "charts/ChartScene.h"
#include "charts/KeywordLine.h"
#include "charts/KeywordNode.h"
#include "tests/support/LongTexts.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QStringList>

namespace manyvariants {

inline const QStringList& keys()
{
    static const QStringList keys = LongTexts::longVariants();
    return keys;
}

// Strong colours around the colour wheel, none of them grey: a pixel of a
// line stands out from text, grid and bands.
inline QColor colourOf(int variant)
{
    return QColor::fromHsv(variant * 360 / 13, 255, 210);
}

// The profile's stored colour list ("key:#rrggbb,...") of the variants.
inline QString colourList()
{
    QStringList entries;
    for (int i = 0; i < keys().size(); ++i)
        entries << keys().at(i) + QLatin1Char(':') + colourOf(i).name();
    return entries.join(QLatin1Char(','));
}

// The rank of a variant on the day-th day: the variants zigzag over the
// whole scale, "not found" (0) now and then.
inline int rankOn(int variant, int day)
{
    if ((day + variant) % 11 == 0)
        return 0;
    return 1 + (day * 37 + variant * 23) % 100;
}

// A pixel of a line or a point: a strong colour, which text, grid lines and
// bands never are.
inline bool isLineColoured(const QColor& pixel)
{
    return pixel.hsvSaturationF() > 0.45 && pixel.valueF() > 0.3;
}

inline int lineColouredPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += isLineColoured(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

// The texts of the legend's entries, where the scene paints them.
inline QList<QRectF> legendTexts(const ChartScene& scene)
{
    QList<QRectF> texts;
    const ChartEngineColor* legend = scene.getLegend();
    if (!legend)
        return texts;
    for (const ChartEngineColor::EntryPlace& place : legend->entryPlaces())
        texts << legend->mapRectToScene(place.text);
    return texts;
}

// What keeps a chart with its legend from being read, as the scene lays it
// out: an entry outside the chart or over the plot, a point outside the
// plot. One text a fault; none when all is well.
inline QStringList legendAndPlotFaults(const ChartScene& scene, int variants)
{
    QStringList faults;
    const ChartEngineColor* legend = scene.getLegend();
    if (!legend || !legend->isVisible() || legend->count() != variants)
        return {QStringLiteral("the legend does not show %1 entries").arg(variants)};
    const QRectF plot = scene.plotRect();
    for (const ChartEngineColor::EntryPlace& place : legend->entryPlaces()) {
        const QRectF entry = legend->mapRectToScene(place.block.united(place.text));
        if (!scene.sceneRect().contains(entry))
            faults << QStringLiteral("entry outside the chart: ") + place.label;
        if (entry.intersects(plot))
            faults << QStringLiteral("entry over the plot: ") + place.label;
    }
    int points = 0;
    for (const KeywordLine* line : scene.getLines()) {
        for (const KeywordNode* node : line->nodes()) {
            ++points;
            if (!plot.contains(node->sceneBoundingRect()))
                faults << QStringLiteral("point of %1 outside the plot").arg(line->engineTitle());
        }
    }
    if (points == 0)
        faults << QStringLiteral("no points drawn");
    return faults;
}

} // namespace manyvariants
