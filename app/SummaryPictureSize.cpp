#include "app/SummaryPictureSize.h"

namespace {

constexpr int kEngineWidth = 150;
constexpr int kMargin = 50;
constexpr int kBestWidth = 40;
constexpr int kRowHeight = 30;

} // namespace

QSize SummaryPictureSize::of(const Columns& columns)
{
    int width = columns.keywordWidth + kEngineWidth * columns.engineCount + kMargin;
    // The extra-information column counts as one more column for the "Best"
    // widths that follow: the table was measured so, and the pictures keep it.
    int counted = columns.engineCount;
    if (columns.showExtraInfo) {
        width += columns.extraInfoWidth;
        ++counted;
    }
    if (columns.showBest)
        width += kBestWidth * counted;
    return QSize(width, kRowHeight * (columns.rows + 1));
}
