#include "charts/ChartScene.h"

#include "charts/ChartEngineColor.h"
#include "charts/ChartEngineSign.h"
#include "charts/KeywordLine.h"
#include "core/ProgramClock.h"
#include "core/model/EngineItem.h"
#include "core/session/ProfileSession.h"

#include <QFontMetricsF>
#include <QGraphicsSceneContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace {

// The plot's margins: the rank band on the left, the date band at the bottom,
// and the space kept above rank 0 and right of the last day.
constexpr int rankBandWidth = 40;
constexpr int dateBandHeight = 40;
constexpr int topMargin = 20;
constexpr int rightMargin = 20;
// The room between the rank band and the first day.
constexpr int firstDayOffset = 20;
// The caption, measured from the bottom left of the plot's frame (above the
// date band), and the legend's left edge.
constexpr int captionLeft = 45;
constexpr int captionAbovePlotBottom = 20;
// The legend has room of its own, with this room around its entries: a band
// under the date band of at most a share of the chart's height, or a column
// right of the plot and the date band of at most a share of its width. It
// takes the one that shows more of its texts, or, showing them whole both,
// the one that leaves the plot the larger.
constexpr int legendPadding = 4;
constexpr double legendHeightShare = 1.0 / 3;
constexpr double legendWidthShare = 0.45;
// Length of the axis ticks.
constexpr int tickLength = 5;
// The least room between two date labels.
constexpr double xLabelGap = 4;
// Quiet time after a stored result before the chart is made again.
constexpr int regenerateDelayMs = 200;

QPen axisPen(const QColor& color, Qt::PenStyle style = Qt::SolidLine)
{
    return QPen(QBrush(color), 0.5, style, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

ChartScene::ChartScene(QObject* parent) : QGraphicsScene(parent), chartSize(-1, -1), chartRect(0, 0, 0, 0)
{
    setFont(QFont(QStringLiteral("LucidaGrande")));
    setItemIndexMethod(QGraphicsScene::NoIndex);
    const QDate today = ProgramClock::today();
    updateSceneFactor(today.addMonths(-1), today);
    captionText = QStringLiteral("");
    makeCaption();
    makeLegend();
    generateColorList();

    m_regenerateTimer.setSingleShot(true);
    m_regenerateTimer.setInterval(regenerateDelayMs);
    connect(&m_regenerateTimer, &QTimer::timeout, this, &ChartScene::regenerate);
}

ChartScene::~ChartScene() = default;

// --- Geometry ---

void ChartScene::setDateRange(ChartScene::DateRange range)
{
    dateRange = range;
}

void ChartScene::setBottomRank(int rank)
{
    bottomRank = rank;
    updateSceneFactor(startDate, endDate);
    update();
}

void ChartScene::updateSceneFactor(const QDate& start, const QDate& end)
{
    rankSpan = bottomRank - topRank;
    startDate = start;
    endDate = end;
    dayCount = int(start.daysTo(end)) + 1;
    updateScales();
}

void ChartScene::updateScales()
{
    const double x = chartRect.x();
    const double y = chartRect.y();
    const double w = chartRect.width();
    const double h = chartRect.height();
    topLeft = QPoint(qRound(x) + rankBandWidth, qRound(y) + topMargin);
    // An empty rank or day span has no scale: nothing is drawn instead of
    // dividing by zero.
    const double plotFrameHeight = h - dateBandHeight - m_legendBand;
    const double plotFrameWidth = w - m_legendColumn;
    yPerSpace = rankSpan != 0 ? (plotFrameHeight - topMargin - topMargin) / rankSpan : 0;
    origin = QPoint(int(x + rankBandWidth + firstDayOffset), int(plotFrameHeight));
    xPerSpace = dayCount != 0 ? (plotFrameWidth - rankBandWidth - firstDayOffset - rightMargin) / dayCount : 0;
}

void ChartScene::resize(const QSize& size)
{
    chartSize = size;
    chartRect = QRectF(0, 0, size.width(), size.height());
    setSceneRect(chartRect);
    layOut();
}

void ChartScene::layOut()
{
    m_legendBand = 0;
    m_legendColumn = 0;
    if (legend)
        legend->resetWidth(int(chartRect.width()));
    if (legend && legend->isVisible() && legend->count() > 0)
        placeLegend();
    placeCaptionAndLegend();
    updateScales();
    for (KeywordLine* line : getLines())
        line->updatePosition(origin, topLeft, xPerSpace, yPerSpace);
}

void ChartScene::placeLegend()
{
    const int width = int(chartRect.width());
    const int height = int(chartRect.height());
    arrangeLegend(false, 0);
    const int belowShown = legend->shownTextWidth();
    const int band = legend->rowsHeight() + 2 * legendPadding;

    const int column =
        std::min(int(width * legendWidthShare), legend->stackedWidth(height - 2 * legendPadding) + legendPadding);
    arrangeLegend(true, column);
    const int besideShown = legend->shownTextWidth();

    // The room that shows more of the texts, the larger plot where both show
    // them whole.
    const int whole = legend->wholeTextWidth();
    const double belowArea = double(width - rankBandWidth) * (height - dateBandHeight - band);
    const double besideArea = double(width - rankBandWidth - column) * (height - dateBandHeight);
    const bool beside = belowShown == whole && besideShown == whole ? besideArea > belowArea : besideShown > belowShown;
    arrangeLegend(beside, column);
    if (beside)
        m_legendColumn = column;
    else
        m_legendBand = band;
}

void ChartScene::arrangeLegend(bool beside, int column)
{
    // The legend's room reaches from its left edge to the chart's right edge.
    legend->setStacked(beside);
    if (beside) {
        legend->setPos(chartRect.right() - column + legendPadding, legend->y());
        legend->setHeightLimit(int(chartRect.height()) - 2 * legendPadding);
    } else {
        legend->setPos(chartRect.x() + captionLeft, legend->y());
        legend->setHeightLimit(int(chartRect.height() * legendHeightShare));
    }
}

void ChartScene::placeCaptionAndLegend()
{
    const double bottom = chartRect.y() + chartRect.height();
    if (caption)
        caption->setPos(chartRect.x() + captionLeft, bottom - m_legendBand - dateBandHeight - captionAbovePlotBottom);
    if (legend && m_legendColumn > 0)
        legend->setPos(legend->x(), chartRect.y() + legendPadding);
    else if (legend)
        legend->setPos(chartRect.x() + captionLeft, bottom - m_legendBand + legendPadding);
}

QRectF ChartScene::plotRect() const
{
    // Down to the place of "not found", a rank step under the bottom rank,
    // and the margin kept below it; right to the legend's column, if any.
    return QRectF(QPointF(topLeft.x(), chartRect.top()), QPointF(chartRect.right() - m_legendColumn, origin.y()));
}

bool ChartScene::event(QEvent* event)
{
    const bool handled = QGraphicsScene::event(event);
    // The legend's rows are measured in the scene's font: a report paints
    // the chart in a font of its own.
    if (event->type() == QEvent::FontChange)
        layOut();
    return handled;
}

QList<KeywordLine*> ChartScene::getLines() const
{
    QList<KeywordLine*> live;
    live.reserve(lines.size());
    for (const QPointer<KeywordLine>& line : lines) {
        if (line)
            live.append(line);
    }
    return live;
}

// --- Painting ---

QImage ChartScene::chartImage()
{
    if (chartSize.isEmpty())
        return QImage();
    // The background covers every pixel: the image needs no clearing.
    QImage image(chartSize, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    render(&painter, chartRect, chartRect, Qt::IgnoreAspectRatio);
    painter.end();
    return image;
}

void ChartScene::drawBackground(QPainter* painter, const QRectF&)
{
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The axis texts use the chart's font, in a window and in a report alike.
    painter->setFont(font());
    const int width = int(sceneRect().width());
    const int height = int(sceneRect().height());
    painter->setPen(Qt::NoPen);
    painter->setBrush(backgroundColor);
    painter->drawRect(QRect(0, 0, width, height));

    painter->setBrush(borderColor);
    painter->drawRect(QRect(0, 0, rankBandWidth, chartSize.height()));
    painter->save();
    painter->setPen(Qt::black);
    const int middle = (chartSize.height() - dateBandHeight - m_legendBand) / 2;
    const int textLeft = 12;
    painter->translate(textLeft, middle);
    painter->rotate(-90);
    painter->translate(-textLeft, -middle);
    painter->drawText(QPoint(textLeft, middle), tr("Rank"));
    painter->resetTransform();
    painter->restore();

    // The date band with the legend's band under it, or the legend's column
    // right of the plot and the date band.
    const int bottom = qRound(sceneRect().y() + sceneRect().height());
    const int bandTop = bottom - dateBandHeight - m_legendBand;
    painter->drawRect(
        QRectF(sceneRect().x(), bandTop, chartSize.width() - m_legendColumn, dateBandHeight + m_legendBand));
    painter->drawRect(
        QRectF(sceneRect().right() - m_legendColumn, sceneRect().y(), m_legendColumn, chartSize.height()));
    painter->save();
    painter->setPen(Qt::black);
    painter->drawText(QPoint((chartSize.width() - m_legendColumn - dateBandHeight) / 2, bandTop + dateBandHeight - 5),
                      tr("Date"));
    painter->restore();

    drawXAxis(painter);
    drawYAxis(painter);
    drawInternalGrid(painter);
}

void ChartScene::drawForeground(QPainter*, const QRectF&) {}

bool ChartScene::isLabelledDay(const QDate& day) const
{
    switch (dateRange) {
    case SevenDays:
        return true;
    case OneMonth:
        return day.dayOfWeek() == Qt::Monday;
    case ThreeMonths:
    case SixMonths:
    case OneYear:
        return day.day() == 1;
    }
    return false;
}

QList<int> ChartScene::labelledRanks() const
{
    // Deep scales are labelled every ten ranks and at rank 5, shallow ones
    // every five ranks.
    QList<int> ranks;
    if (topRank > bottomRank)
        return ranks;
    const int step = bottomRank > 50 ? 10 : 5;
    qint64 rank = qint64(topRank) - topRank % step;
    if (rank < topRank)
        rank += step;
    for (; rank <= bottomRank; rank += step)
        ranks.append(int(rank));
    if (step == 10 && topRank <= 5 && bottomRank >= 5)
        ranks.insert(std::lower_bound(ranks.begin(), ranks.end(), 5), 5);
    return ranks;
}

void ChartScene::drawXAxis(QPainter* painter)
{
    if (xPerSpace <= 0 || dayCount < 1)
        return;
    painter->setPen(axisPen(xAxisColor));
    // A label that would run into the one before it is left out, its tick
    // kept: a year's month labels, or a narrow chart's, stay readable.
    const QFontMetricsF metrics(painter->font(), painter->device());
    double lastLabelRight = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < dayCount; ++i) {
        const QDate day = startDate.addDays(i);
        if (!isLabelledDay(day))
            continue;
        const double x = origin.x() + i * xPerSpace;
        painter->drawLine(int(x), origin.y(), int(x), origin.y() + tickLength);
        const QRect label(int(x - xLabelSize.width() / 2), origin.y() + tickLength, xLabelSize.width(),
                          xLabelSize.height());
        const QString text = day.toString(QStringLiteral("MM/dd/yyyy"));
        const double halfWidth = metrics.horizontalAdvance(text) / 2;
        const double centre = label.left() + label.width() / 2.0;
        if (centre - halfWidth < lastLabelRight + xLabelGap)
            continue;
        painter->drawText(label, Qt::AlignCenter, text);
        lastLabelRight = centre + halfWidth;
    }
}

void ChartScene::drawYAxis(QPainter* painter)
{
    if (yPerSpace <= 0 || topRank > bottomRank)
        return;
    painter->setPen(axisPen(yAxisColor));
    // A label that would run into the one above it is left out, its tick
    // kept: a plot made short by its legend stays readable.
    // Digits rise no higher than the font's ascent and have no descent.
    const double labelHeight = QFontMetricsF(painter->font(), painter->device()).ascent();
    double lastLabelBottom = -std::numeric_limits<double>::infinity();
    for (const int rank : labelledRanks()) {
        const double y = topMargin + rank * yPerSpace;
        painter->drawLine(rankBandWidth - tickLength, int(y), rankBandWidth, int(y));
        if (y - labelHeight / 2 < lastLabelBottom)
            continue;
        const QRect label(rankBandWidth - tickLength - yLabelSize.width(), int(y - yLabelSize.height() / 2),
                          yLabelSize.width(), yLabelSize.height());
        painter->drawText(label, Qt::AlignRight | Qt::AlignVCenter, QString::number(rank));
        lastLabelBottom = y + labelHeight / 2;
    }
}

void ChartScene::drawInternalGrid(QPainter* painter)
{
    if (xPerSpace <= 0 || yPerSpace <= 0)
        return;
    const QPen gridPen = axisPen(gridColor, Qt::DashLine);
    painter->setPen(gridPen);
    if (dayCount >= 0) {
        // One line more than labels: the last closes the last day.
        for (int i = 0; i <= dayCount; ++i) {
            if (!isLabelledDay(startDate.addDays(i)))
                continue;
            const int x = int(origin.x() + i * xPerSpace);
            painter->drawLine(x, origin.y(), x, int(sceneRect().top()));
        }
    }
    if (topRank > bottomRank)
        return;
    const QPen topTenPen = axisPen(QColor(0, 255, 0));
    const int right = int(sceneRect().right()) - m_legendColumn;
    for (const int rank : labelledRanks()) {
        const int y = int(topMargin + rank * yPerSpace);
        painter->setPen(rank == 10 ? topTenPen : gridPen);
        painter->drawLine(topLeft.x(), y, right, y);
    }
}

// --- Caption, legend and lines ---

void ChartScene::makeCaption()
{
    caption = new ChartEngineSign(nullptr, this);
    caption->setSignText(captionText);
    placeCaptionAndLegend();
}

void ChartScene::makeLegend()
{
    delete legend.data();
    legend = new ChartEngineColor(nullptr, this);
    // Empty, it takes no room until the chart is finished with its entries.
    layOut();
}

void ChartScene::clearKeywordLines()
{
    // Normally the owner has cleared the scene and these are gone already.
    for (const QPointer<KeywordLine>& line : std::as_const(lines))
        delete line.data();
    lines.clear();
    delete caption.data();
    makeCaption();
}

void ChartScene::hideColorBlock()
{
    if (legend)
        legend->hide();
    // The plot takes the legend's room.
    layOut();
    update();
}

void ChartScene::showThisLine(const QString& engineKey)
{
    for (KeywordLine* line : getLines())
        line->setVisible(line->engineTitle() == engineKey);
    if (caption)
        caption->setSignText(engineKey.section(QLatin1Char('_'), 0, 0));
    if (legend)
        legend->hide();
    m_shownLineKey = engineKey;
    layOut();
    update();
}

void ChartScene::showAllLines()
{
    for (KeywordLine* line : getLines())
        line->setVisible(true);
    if (caption)
        caption->setSignText(QStringLiteral(""));
    if (legend)
        legend->show();
    m_shownLineKey.clear();
    layOut();
    update();
}

void ChartScene::setBorderColor(const QColor& color)
{
    borderColor = color;
}

void ChartScene::clearChart()
{
    m_regenerateTimer.stop();
    m_request = ChartRequest();
    clear();
    lines.clear();
    forgetChartData();
    m_ranksUnread = false;
    emit chartRead(false);
}

// --- Events: the items get hover, tooltip and context-menu events only ---

void ChartScene::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    event->ignore();
    QGraphicsScene::contextMenuEvent(event);
}

void ChartScene::keyPressEvent(QKeyEvent*) {}

void ChartScene::mousePressEvent(QGraphicsSceneMouseEvent*) {}

void ChartScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseReleaseEvent(event);
}

void ChartScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent*) {}

// --- Following the loaded data ---

void ChartScene::setSession(ProfileSession* session)
{
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = session;
    if (!session)
        return;
    connect(session, &ProfileSession::resultStored, this, &ChartScene::followStoredResult);
    connect(session, &ProfileSession::profileAboutToBeRemoved, this,
            [this](KeywordProject* profile, int) { followRemovedProfile(profile); });
}

bool ChartScene::ChartRequest::concernsProfile(const QString& url) const
{
    switch (kind) {
    case None:
        return false;
    case KeywordChart:
        return keyword && keyword->projectUrl() == url;
    case ProfileChart:
        return profile && profile->url() == url;
    case AverageChart:
        return profileUrl == url;
    case ComparisonChart:
        return profiles.contains(url);
    }
    return false;
}

bool ChartScene::ChartRequest::concernsResult(const EngineItem& item) const
{
    if (!concernsProfile(item.proUrl))
        return false;
    switch (kind) {
    case KeywordChart:
        return keyword->name() == item.keywordId;
    case ComparisonChart:
        return keywordText == item.keywordId;
    default:
        return true;
    }
}

void ChartScene::followStoredResult(EngineItem* item)
{
    if (item && m_request.concernsResult(*item) && !m_regenerateTimer.isActive())
        m_regenerateTimer.start();
}

void ChartScene::followRemovedProfile(KeywordProject* profile)
{
    if (profile && m_request.concernsProfile(profile->url()))
        clearChart();
}

void ChartScene::regenerate()
{
    const ChartRequest request = m_request;
    const QString shownLineKey = m_shownLineKey;
    // Whatever the chart was made of may have gone meanwhile.
    if ((request.kind == ChartRequest::KeywordChart && !request.keyword) ||
        (request.kind == ChartRequest::ProfileChart && !request.profile)) {
        clearChart();
        return;
    }
    clear();
    switch (request.kind) {
    case ChartRequest::None:
        break;
    case ChartRequest::KeywordChart:
        generateKeywordData(request.keyword, request.startDate, request.endDate, request.topRank, request.bottomRank);
        break;
    case ChartRequest::ProfileChart:
        generateProfileData(request.profile, request.startDate, request.endDate, request.topRank, request.bottomRank);
        break;
    case ChartRequest::AverageChart:
        generateProfileAverageData(request.profileUrl, request.startDate, request.endDate, request.topRank,
                                   request.bottomRank);
        break;
    case ChartRequest::ComparisonChart:
        generateProfilesForSameKeyword(request.profiles, request.engines, request.keywordText, request.startDate,
                                       request.endDate, request.topRank, request.bottomRank);
        break;
    }
    // The user's choice of a single engine outlives the new data.
    if (!shownLineKey.isEmpty())
        showThisLine(shownLineKey);
}
