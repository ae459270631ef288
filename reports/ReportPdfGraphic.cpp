// The graphic PDF report: one rank chart per chosen keyword, two to a page,
// after an index page with the profile, the period and the colours of the
// profile's engine variants. The charts are painted by one chart scene that
// is never shown on screen.
#include "reports/Report.h"

#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/store/EngineKeyParts.h"
#include "core/store/OwnedObjects.h"
#include "core/store/SqlDb.h"
#include "reports/PageText.h"
#include "reports/PdfFile.h"
#include "reports/ReportChart.h"
#include "reports/ReportRun.h"

#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QSet>
#include <QTextOption>

#include <algorithm>

namespace {

// The index page, in points.
constexpr struct
{
    qreal left = 70;
    int widthLess = 139;
    qreal titleTop = 120;
    qreal periodTop = 190;
    qreal rangeTop = 290;
    qreal lineHeight = 181;
    int titlePoints = 25;
    int rangePoints = 13;
    int legendTop = 520;
    int legendStep = 25;
    int legendLess = 150; // the squares stand at (page width - this) / 2
    qreal square = 16;
    qreal nameLeft = 25;
    qreal nameBaseline = 14;
    int legendPoints = 13;
    // The legend's first entry on a page of its own, below the header rule.
    qreal legendTopOnNextPage = 20;
    qreal legendGapAboveRule = 4;
    // What the address's lines leave above the middle of the period's line.
    qreal titleRoomLess = 20;
} kIndex;

// Two chart slots a page inside the rules. Each slot has the keyword's name
// and under it the chart; a slot is 450 high where the page has room for two
// of them, else half the room. The chart shrinks to its slot, so that the
// whole period, up to its last day, is on the page and nothing reaches the
// footer.
constexpr struct
{
    qreal slotStep = 450;
    int slotsPerPage = 2;
    qreal nameLeft = 70;
    qreal nameBelowSlot = 5;
    qreal chartBelowSlot = 30;
    qreal gapBelowChart = 10;
    int namePoints = 13;
} kCharts;

} // namespace

// The chart scene of a report's charts and the slot of the next chart. The
// keyword shown and its results live until the next chart replaces them.
struct Report::GraphicCharts
{
    PdfFile* file = nullptr;
    std::unique_ptr<ChartScene> scene;
    int slot = 1;
    OwnedObjects<EngineItem> results;
    std::unique_ptr<Keyword> keyword;
};

void Report::queueGraphicReport(const QString& kind, const ProgressSlice& progress)
{
    m_run->then([this, kind, progress] {
        exportFileName = getReportFileName(QStringLiteral("PDF"), kind);
        const QPageSize paper = graphPageWidth > 0 && graphPageHeight > 0
                                    ? PdfFile::paperOfPoints(QSizeF(graphPageWidth, graphPageHeight))
                                    : QPageSize(QPageSize::A4);
        PdfFile* file = openPdfFile(exportFileName, paper);
        if (!file)
            return;
        drawGraphicKeywordsIndexPage(*file);
        startFurnishedPage(*file);
        queueGraphicKeywordsChart(file, progress);
    });
}

void Report::drawGraphicKeywordsIndexPage(PdfFile& file)
{
    trace(__LINE__, "drawGraphicKeywordsIndexPage");
    QPainter& painter = file.painter();
    drawTopBottomLines(painter);
    drawLogoAndName(painter);
    painter.save();
    const QTextOption centred(Qt::AlignCenter);
    const qreal width = pageWidth - kIndex.widthLess;
    QFont font = pageFont(painter, kIndex.titlePoints, true);
    painter.setFont(font);
    // A long address takes the lines it has above the period, centred where
    // one line would be.
    const qreal titleCentre = kIndex.titleTop + kIndex.lineHeight / 2;
    const qreal titleReach = kIndex.periodTop + kIndex.lineHeight / 2 - kIndex.titleRoomLess - titleCentre;
    PageText::draw(painter, QRectF(kIndex.left, titleCentre - titleReach, width, 2 * titleReach),
                   tr("%1").arg(m_runUrl.trimmed()), Qt::AlignCenter);
    painter.save();
    painter.setPen(Qt::blue);
    painter.drawText(QRectF(kIndex.left, kIndex.periodTop, width, kIndex.lineHeight),
                     tr("%1 Report").arg(reportDateType()), centred);
    painter.restore();
    painter.save();
    font.setPointSize(kIndex.rangePoints);
    painter.setFont(font);
    painter.drawText(QRectF(kIndex.left, kIndex.rangeTop, width, kIndex.lineHeight),
                     tr("%1   To   %2").arg(shownDate(startDate), shownDate(endDate)), centred);
    painter.restore();
    painter.restore();
    drawGraphicLegend(file);
}

void Report::drawGraphicLegend(PdfFile& file)
{
    // One square of each stored engine colour ("key:colour"). The entries
    // that would reach the footer rule go on from the top of a next page.
    const QStringList entries = SqlDb::instance()->engineColor(m_runUrl).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QRectF area = printableArea();
    const int squareLeft = (pageWidth - kIndex.legendLess) / 2;
    const qreal nameLeft = squareLeft + kIndex.nameLeft;
    qreal y = kIndex.legendTop;
    for (const QString& entry : entries) {
        trace(__LINE__, "drawGraphicKeywordsIndexPage");
        if (y + kIndex.square > area.bottom() - kIndex.legendGapAboveRule) {
            startFurnishedPage(file);
            y = area.top() + kIndex.legendTopOnNextPage;
        }
        QPainter& painter = file.painter();
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(colon < 0 ? QString() : entry.mid(colon + 1)));
        painter.drawRect(QRectF(squareLeft, y, kIndex.square, kIndex.square));
        painter.restore();
        painter.save();
        painter.setFont(pageFont(painter, kIndex.legendPoints, false));
        painter.drawText(QPointF(nameLeft, y + kIndex.nameBaseline),
                         PageText::elided(painter, colon < 0 ? entry : entry.left(colon), area.right() - nameLeft));
        painter.restore();
        y += kIndex.legendStep;
    }
}

void Report::queueGraphicKeywordsChart(PdfFile* file, const ProgressSlice& progress)
{
    auto charts = std::make_shared<GraphicCharts>();
    charts->file = file;
    charts->scene = ReportChart::makeScene(startDate.daysTo(endDate), ChartScene::OneYear);
    charts->scene->setBottomRank(rankDepth);

    // The chosen keywords, in the store's keyword order.
    const QSet<QString> chosen(exportKeywords.cbegin(), exportKeywords.cend());
    QStringList names;
    const OwnedObjects<Keyword> keywords(SqlDb::instance()->keywordsInDbForProfile(m_runUrl));
    for (const Keyword* keyword : keywords) {
        if (chosen.contains(keyword->name()))
            names << keyword->name();
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        m_run->then([this, charts, name = names.at(i), i, count = names.size(), progress] {
            drawGraphicKeywordChart(*charts, name);
            setProgress(progress, i + 1, count);
        });
    }
    m_run->then([charts, file] {
        charts->scene.reset();
        charts->keyword.reset();
        charts->results.reset();
        file->endPainting();
    });
}

void Report::drawGraphicKeywordChart(GraphicCharts& charts, const QString& keywordName)
{
    ChartScene& scene = *charts.scene;
    scene.clear();
    // The chart draws one line per result it is given: the keyword gets the
    // latest result of each engine variant in the period, and the line shows
    // every result of the period from the store.
    charts.results.reset(SqlDb::instance()->enginesInDateRange(m_runUrl, keywordName, periodFrom(), periodTo()));
    QHash<QString, EngineItem*> latest;
    QList<EngineItem*> lineResults;
    for (EngineItem* result : charts.results) {
        const QString key = EngineKeyParts::keyOf(result->engineName, result->language);
        if (!latest.contains(key))
            lineResults << result;
        latest.insert(key, result);
    }
    for (EngineItem*& result : lineResults)
        result = latest.value(EngineKeyParts::keyOf(result->engineName, result->language));
    charts.keyword = std::make_unique<Keyword>();
    charts.keyword->setName(keywordName);
    charts.keyword->setProjectUrl(m_runUrl);
    charts.keyword->setEngines(lineResults);
    scene.generateKeywordData(charts.keyword.get(), startDate, endDate, topRank, bottomRank);
    if (isHideColorBlockForGraphic)
        scene.hideColorBlock();

    if (charts.slot > kCharts.slotsPerPage) {
        startFurnishedPage(*charts.file);
        charts.slot = 1;
    }
    const QRectF area = printableArea();
    const qreal step = std::min(kCharts.slotStep, area.height() / kCharts.slotsPerPage);
    const qreal slotTop = area.top() + step * (charts.slot - 1);
    QPainter& painter = charts.file->painter();
    painter.save();
    painter.setFont(pageFont(painter, kCharts.namePoints, true));
    // A name longer than the rules are wide ends in "…" before the right rule.
    const QString name = PageText::elided(painter, keywordName, area.right() - kCharts.nameLeft);
    const QFontMetrics metrics = painter.fontMetrics();
    painter.drawText(QRect(int(kCharts.nameLeft), int(slotTop + kCharts.nameBelowSlot), metrics.horizontalAdvance(name),
                           metrics.height()),
                     Qt::AlignLeft, name);
    const QRectF chartArea(area.left(), slotTop + kCharts.chartBelowSlot, area.width(),
                           step - kCharts.chartBelowSlot - kCharts.gapBelowChart);
    ReportChart::paint(scene, painter, ReportChart::fittedBox(chartArea));
    painter.restore();
    ++charts.slot;
}
