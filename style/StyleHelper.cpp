#include "style/StyleHelper.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QWidget>

namespace Utils {

QColor StyleHelper::m_baseColor(QStringLiteral("#39679F"));

int clamp(float value)
{
    if (value > 255.0f) {
        return 255;
    }
    const int truncated = static_cast<int>(value);
    return truncated < 0 ? 0 : truncated;
}

namespace {

using GradientFill = void (*)(QPainter* painter, const QRect& spanRect, const QRect& target);

QString gradientCacheKey(const QRect& spanRect, const QRect& clipRect)
{
    // The ARGB value is printed signed on purpose: the key format is shared
    // with older caches and an opaque colour therefore reads negative.
    return QString::asprintf("mh_toolbar %d %d %d %d %d", spanRect.width(), spanRect.height(), clipRect.width(),
                             clipRect.height(), static_cast<int>(StyleHelper::baseColor().rgba()));
}

// The cache only records that a picture of this size and colour was made;
// a hit paints directly, so the stored pixmap is never put on screen and the
// three gradients, which share one key format, cannot show each other's picture.
void paintGradient(QPainter* painter, const QRect& spanRect, const QRect& clipRect, GradientFill fill)
{
    if (clipRect.isEmpty()) {
        return;
    }
    const QString key = gradientCacheKey(spanRect, clipRect);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) {
        fill(painter, spanRect, clipRect);
        return;
    }
    QPixmap pixmap(clipRect.size());
    {
        // Painting in the caller's coordinates keeps the gradient where the
        // direct path puts it, wherever the clip rectangle lies.
        QPainter offscreen(&pixmap);
        offscreen.translate(-clipRect.topLeft());
        fill(&offscreen, spanRect, clipRect);
    }
    painter->drawPixmap(clipRect.topLeft(), pixmap);
    QPixmapCache::insert(key, pixmap);
}

void fillVertical(QPainter* painter, const QRect& spanRect, const QRect& target)
{
    QLinearGradient gradient(spanRect.topRight(), spanRect.topLeft());
    gradient.setColorAt(0, StyleHelper::highlightColor());
    gradient.setColorAt(0.301, StyleHelper::baseColor());
    gradient.setColorAt(1, StyleHelper::shadowColor());
    painter->fillRect(target, gradient);

    painter->setPen(QColor(255, 255, 255, 80));
    painter->drawLine(target.right() - 1, target.top(), target.right() - 1, target.bottom());
}

void fillHorizontal(QPainter* painter, const QRect& spanRect, const QRect& target)
{
    QLinearGradient gradient(target.topLeft(), target.bottomLeft());
    gradient.setColorAt(0, StyleHelper::highlightColor().lighter(120));
    if (target.height() == 24) {
        // A bar of the standard height gets the glossy hard edge.
        gradient.setColorAt(0.4, StyleHelper::highlightColor());
        gradient.setColorAt(0.401, StyleHelper::baseColor());
    }
    gradient.setColorAt(1, StyleHelper::shadowColor());
    painter->fillRect(target, gradient);

    QColor shine = StyleHelper::highlightColor().lighter(130);
    shine.setAlpha(100);
    QLinearGradient shade(spanRect.topLeft(), spanRect.topRight());
    shade.setColorAt(0, QColor(0, 0, 0, 30));
    shade.setColorAt(0.7, shine);
    shade.setColorAt(1, QColor(0, 0, 0, 40));
    painter->fillRect(target, shade);
}

void fillMenu(QPainter* painter, const QRect& spanRect, const QRect& target)
{
    const QColor menuColor = StyleHelper::mergedColors(StyleHelper::baseColor(), QColor(244, 244, 244), 25);
    QLinearGradient gradient(spanRect.topLeft(), spanRect.bottomLeft());
    gradient.setColorAt(0, menuColor.lighter(112));
    gradient.setColorAt(1, menuColor);
    painter->fillRect(target, gradient);
}

struct Hsv
{
    int hue;
    int saturation;
    int value;
};

Hsv baseHsv()
{
    const QColor base = StyleHelper::baseColor();
    return {base.hsvHue(), base.hsvSaturation(), base.value()};
}

// Products are narrowed to single precision before clamping so that the
// derived colours do not drift by one from the established palette.
int scaled(int channel, double factor)
{
    return clamp(static_cast<float>(channel * factor));
}

} // namespace

QColor StyleHelper::baseColor()
{
    return m_baseColor;
}

void StyleHelper::setBaseColor(const QColor& color)
{
    if (!color.isValid() || color == m_baseColor) {
        return;
    }
    m_baseColor = color;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        window->update();
    }
}

QColor StyleHelper::borderColor()
{
    const Hsv hsv = baseHsv();
    return QColor::fromHsv(hsv.hue, hsv.saturation, hsv.value / 2);
}

QColor StyleHelper::shadowColor()
{
    const Hsv hsv = baseHsv();
    return QColor::fromHsv(hsv.hue, scaled(hsv.saturation, 1.1), scaled(hsv.value, 0.7));
}

QColor StyleHelper::highlightColor()
{
    const Hsv hsv = baseHsv();
    return QColor::fromHsv(hsv.hue, scaled(hsv.saturation, 1.0), scaled(hsv.value, 1.3));
}

QColor StyleHelper::panelTextColor()
{
    return QColor(Qt::white);
}

QColor StyleHelper::mergedColors(const QColor& colorA, const QColor& colorB, int factor)
{
    const int maxFactor = 100;
    QColor merged = colorA;
    merged.setRed((colorB.red() * (maxFactor - factor)) / maxFactor + (colorA.red() * factor) / maxFactor);
    merged.setGreen((colorB.green() * (maxFactor - factor)) / maxFactor + (colorA.green() * factor) / maxFactor);
    merged.setBlue((colorB.blue() * (maxFactor - factor)) / maxFactor + (colorA.blue() * factor) / maxFactor);
    return merged;
}

void StyleHelper::verticalGradient(QPainter* painter, const QRect& spanRect, const QRect& clipRect)
{
    paintGradient(painter, spanRect, clipRect, fillVertical);
}

void StyleHelper::horizontalGradient(QPainter* painter, const QRect& spanRect, const QRect& clipRect)
{
    paintGradient(painter, spanRect, clipRect, fillHorizontal);
}

void StyleHelper::menuGradient(QPainter* painter, const QRect& spanRect, const QRect& clipRect)
{
    paintGradient(painter, spanRect, clipRect, fillMenu);
}

qreal StyleHelper::sidebarFontSize()
{
    return 9.0;
}

QPalette StyleHelper::sidebarFontPalette(const QPalette& original)
{
    QPalette palette = original;
    const QColor active = panelTextColor();
    const QColor inactive = panelTextColor().darker(200);
    palette.setBrush(QPalette::Active, QPalette::Text, active);
    palette.setBrush(QPalette::Active, QPalette::WindowText, active);
    palette.setBrush(QPalette::Inactive, QPalette::Text, inactive);
    palette.setBrush(QPalette::Inactive, QPalette::WindowText, inactive);
    return palette;
}

} // namespace Utils
