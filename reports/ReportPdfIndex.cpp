// The first page of the basic PDF reports: the title and, for a report of a
// single day, the keyword position overview, which counts per engine variant
// how many of the profile's keywords ranked in the top 10, in places 11 to
// 30, 31 to 100, or not in the first 100 that day.
#include "reports/Report.h"

#include "core/catalog/EngineLabels.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "reports/PageText.h"
#include "reports/PdfFile.h"

#include <QPainter>
#include <QTextOption>

#include <algorithm>

namespace {

constexpr qreal kLeft = 70;
constexpr int kWidthLess = 139;
const QRectF kTitle(kLeft, 120, 0, 181);
const QRectF kBand(kLeft, 270, 0, 30);
const QPointF kTableTopLeft(kLeft, 370);
// The overview's rows going on on a next page: the table from its top.
constexpr qreal kTableTopOnNextPage = 120;
constexpr int kTableHeaderHeight = 30;
constexpr int kRowHeight = 30;
constexpr qreal kTitleGapAboveBand = 6;
constexpr int kTitlePoints = 25;
constexpr int kBandPoints = 15;
constexpr int kCellPoints = 10;
const QColor kBandColor(QStringLiteral("#333399"));

// The overview's columns: the option naming the header (its fixed text when
// the option is empty) and the width.
const struct
{
    QString ProgramOptions::*label;
    const char* fallback;
    int width;
} kColumns[] = {
    {&ProgramOptions::seText, "Search Engine", 216},      {&ProgramOptions::inTop10Text, "In Top 10", 60},
    {&ProgramOptions::inTop30Text, "In Top 30", 60},      {&ProgramOptions::inTop100Text, "In Top 100", 60},
    {&ProgramOptions::notInTop100Text, "Not In 100", 60},
};

// The rank bands counted in columns 2 to 4; the last column holds the rest.
constexpr struct
{
    int from;
    int to;
} kRankBands[] = {{1, 10}, {11, 30}, {31, 100}};

QRectF widened(const QRectF& rect, qreal width)
{
    return QRectF(rect.x(), rect.y(), width, rect.height());
}

} // namespace

void Report::drawBasicIndexPage(PdfFile& file)
{
    trace(__LINE__, "drawBasicIndexPage");
    QPainter& painter = file.painter();
    drawTopBottomLines(painter);
    drawLogoAndName(painter);
    painter.save();
    const QTextOption centred(Qt::AlignCenter);
    const ProgramOptions* options = ProgramOptions::instance();
    const QString url = m_runUrl.trimmed();
    const qreal width = pageWidth - kWidthLess;

    const QString title = options->kprfText.isEmpty() ? tr("Keyword Position Report for %1").arg(url)
                                                      : tr("%1 %2").arg(options->kprfText, url);
    painter.setFont(pageFont(painter, kTitlePoints, true));
    // A long address takes the lines it has above the band, centred where
    // one line would be.
    const qreal titleCentre = kTitle.center().y();
    const qreal titleReach = kBand.top() - kTitleGapAboveBand - titleCentre;
    PageText::draw(painter, QRectF(kLeft, titleCentre - titleReach, width, 2 * titleReach), title, Qt::AlignCenter);
    // A report over several days has no overview.
    if (startDate != endDate) {
        painter.restore();
        return;
    }

    painter.save();
    QFont bandFont = painter.font();
    bandFont.setPointSize(kBandPoints);
    painter.setFont(bandFont);
    painter.fillRect(widened(kBand, width), kBandColor);
    painter.setPen(Qt::white);
    const QString heading = options->kpoText.isEmpty() ? tr("Keyword Position Overview") : options->kpoText;
    painter.drawText(widened(kBand, width), tr("%2 (%1)").arg(periodFrom(), heading), centred);
    painter.restore();
    painter.restore();

    // The rows that would reach the footer rule go on in the same table at
    // the top of the next pages.
    const QStringList keys = SqlDb::instance()->fullEngineListByProject(m_runUrl);
    qsizetype next = drawBasicOverviewRows(painter, keys, 0, kTableTopLeft.y());
    while (next < keys.size()) {
        startFurnishedPage(file);
        next = drawBasicOverviewRows(file.painter(), keys, next, kTableTopOnNextPage);
    }
}

qsizetype Report::drawBasicOverviewRows(QPainter& painter, const QStringList& keys, qsizetype first, qreal top)
{
    const ProgramOptions* options = ProgramOptions::instance();
    QStringList headers;
    QList<int> widths;
    for (const auto& column : kColumns) {
        const QString& label = options->*column.label;
        headers << (label.isEmpty() ? QString::fromLatin1(column.fallback) : label);
        widths << column.width;
    }
    const qreal room = printableArea().bottom() - top - kTableHeaderHeight;
    const qsizetype fit = std::max<qsizetype>(1, qsizetype(room / kRowHeight));
    const qsizetype end = std::min(keys.size(), first + fit);
    const QPointF topLeft(kLeft, top);
    painter.save();
    drawTable(painter, topLeft, headers, widths, pageWidth - kWidthLess, kRowHeight, int(end - first));

    const QTextOption centred(Qt::AlignCenter);
    painter.setFont(pageFont(painter, kCellPoints, false));
    painter.setPen(Qt::black);
    SqlDb* store = SqlDb::instance();
    const qsizetype keywordCount = store->keywordsForProfile(m_runUrl).size();
    for (qsizetype row = first; row < end; ++row) {
        const QString& key = keys.at(row);
        QStringList cells{tr("#%1: ").arg(row + 1) + simpleTextForEngine(key)};
        qsizetype ranked = 0;
        for (const auto& band : kRankBands) {
            const int count = store->topCountByRange(m_runUrl, key, periodFrom(), periodTo(), band.from, band.to);
            ranked += count;
            cells << QString::number(count);
        }
        // A keyword without a row that day, not found or failed counts here.
        cells << QString::number(keywordCount - ranked);
        qreal x = topLeft.x();
        const qreal y = topLeft.y() + kTableHeaderHeight + kRowHeight * (row - first);
        for (qsizetype column = 0; column < cells.size(); ++column) {
            painter.drawText(QRectF(x, y, widths.at(column), kRowHeight), cells.at(column), centred);
            x += widths.at(column);
        }
    }
    painter.restore();
    return end;
}
