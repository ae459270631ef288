#pragma once

// Small helpers shared by the style painting tests.

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPixmapCache>
#include <QString>

#include <cstdlib>

namespace PixelHelpers {

inline QImage canvas(int width, int height, const QColor& background)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    return image;
}

// Gradients are interpolated through a colour table, so allow a little slack.
inline bool near(const QColor& actual, const QColor& expected, int tolerance = 3)
{
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

inline QString describe(const QColor& color)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

inline int channelDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Composites a translucent colour over an opaque one, as the raster engine does.
inline QColor over(const QColor& top, const QColor& bottom)
{
    const double a = top.alphaF();
    return QColor(qRound(top.red() * a + bottom.red() * (1 - a)), qRound(top.green() * a + bottom.green() * (1 - a)),
                  qRound(top.blue() * a + bottom.blue() * (1 - a)));
}

inline bool isCached(const QString& key)
{
    QPixmap pixmap;
    return QPixmapCache::find(key, &pixmap);
}

} // namespace PixelHelpers

#define QVERIFY_NEAR(actual, expected, tolerance)                                                                      \
    QVERIFY2(PixelHelpers::near((actual), (expected), (tolerance)),                                                    \
             qPrintable(PixelHelpers::describe(actual) + QStringLiteral(" != ") + PixelHelpers::describe(expected)))
