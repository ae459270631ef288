#pragma once

#include <QSize>

// The size of the keyword summary table's picture in a quick print: the
// keyword column, 150 pixels per engine variant and a margin, the optional
// extra-information column, 40 pixels per optional "Best" column, and 30
// pixels per row plus the header.
class SummaryPictureSize
{
public:
    struct Columns
    {
        int keywordWidth = 0;   // the keyword column as shown (or measured)
        int engineCount = 0;    // engine variants of the profile
        int extraInfoWidth = 0; // the extra-information column
        int rows = 0;           // rows of the summary
        bool showExtraInfo = false;
        bool showBest = false;
    };

    static QSize of(const Columns& columns);
};
