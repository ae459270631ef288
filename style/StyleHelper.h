#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>

class QPainter;

namespace Utils {

// Colours and gradient fills of the dark panel look. Every colour is derived
// from one base colour on each call, so changing the base colour re-tints all
// panels at their next repaint.
class StyleHelper
{
public:
    StyleHelper() = delete;

    static QColor baseColor();
    // Repaints every top-level widget when the colour really changes.
    static void setBaseColor(const QColor& color);

    static QColor borderColor();
    static QColor shadowColor();
    static QColor highlightColor();
    static QColor panelTextColor();
    // Channel-wise mix; factor is the share of the first colour in per cent.
    static QColor mergedColors(const QColor& colorA, const QColor& colorB, int factor);

    // spanRect is the area the gradient runs over (for tool bars the whole
    // window, so neighbouring bars line up); clipRect is the part painted.
    static void verticalGradient(QPainter* painter, const QRect& spanRect, const QRect& clipRect);
    static void horizontalGradient(QPainter* painter, const QRect& spanRect, const QRect& clipRect);
    static void menuGradient(QPainter* painter, const QRect& spanRect, const QRect& clipRect);

    static qreal sidebarFontSize();
    static QPalette sidebarFontPalette(const QPalette& original);

private:
    static QColor m_baseColor;
};

// Limits a scaled colour channel to 0..255, truncating toward zero. Declared
// here only so that its rounding rule can be tested on its own.
int clamp(float value);

} // namespace Utils
