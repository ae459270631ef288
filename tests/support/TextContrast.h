#pragma once

// How well a text colour reads on a picture: the contrast ratio of the web
// content accessibility guidelines, (lighter + 0.05) / (darker + 0.05) of the
// two relative luminances, from 1 (none) to 21 (black on white). Ordinary
// text wants at least 4.5.

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace TextContrast {

inline double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double luminance(const QColor& color)
{
    return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) + 0.0722 * channel(color.blue());
}

inline double ratio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The lowest contrast of the text colour against any pixel of the picture
// within area (picture coordinates): the text must read wherever it falls.
inline double lowestWithin(const QImage& picture, const QRect& area, const QColor& text)
{
    double lowest = 21.0;
    const QRect inside = area & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            lowest = std::min(lowest, ratio(picture.pixelColor(x, y), text));
    return lowest;
}

} // namespace TextContrast
