/*
 * Cross-fades the start and end pictures into blendImage and draws the result. The end and start
 * pictures must both be set before drawBlendedImage does anything. The paint function does
 * nothing.
 */
#include "style/Animation.h"

#include <QPainter>

#include <cmath>

void Animation::paint(QPainter* painter, const QStyleOption* option)
{
    Q_UNUSED(painter);
    Q_UNUSED(option);
}

namespace {

bool canBlend(const QImage& start, const QImage& end, const QImage& blend)
{
    // The byte walk below uses the start picture's geometry for all three
    // images; anything else would read or write past a smaller buffer.
    return start.depth() == 32 && end.size() == start.size() && blend.size() == start.size() &&
           end.bytesPerLine() == start.bytesPerLine() && blend.bytesPerLine() == start.bytesPerLine();
}

} // namespace

void Animation::drawBlendedImage(QPainter* painter, QRect rect, float alpha)
{
    if (endImage.isNull() || startImage.isNull()) {
        return;
    }
    if (blendImage.isNull()) {
        // On the first call the blend buffer takes the end picture's size and stride, so canBlend
        // can accept it.
        blendImage = endImage;
    }
    // Alpha is turned into a weight out of 256. For example, alpha 0.5 gives a = 128 and ia = 128,
    // and alpha 1 gives a = 256, which yields the end picture exactly.
    const int a = static_cast<int>(std::floor(alpha * 256.0f + 0.5f));
    const int ia = 256 - a;
    if (canBlend(startImage, endImage, blendImage)) {
        const int rowBytes = startImage.width() * 4;
        for (int y = 0; y < startImage.height(); ++y) {
            const uchar* start = startImage.constScanLine(y);
            const uchar* end = endImage.constScanLine(y);
            uchar* blend = blendImage.scanLine(y);
            for (int i = 0; i < rowBytes; ++i) {
                // Each byte, and so each channel, is mixed on its own. For example, start 200, end
                // 100 and a = 64 give (200·192 + 100·64) >> 8 = 175.
                blend[i] = static_cast<uchar>(((start[i] * ia + end[i] * a) >> 8) & 0xff);
            }
        }
    }
    painter->drawImage(rect, blendImage);
}
