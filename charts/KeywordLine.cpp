#include "charts/KeywordLine.h"

#include "charts/KeywordNode.h"
#include "core/model/Keyword.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The most room between the bottom rank and "not found": the plot's margin
// under the bottom rank less half a grown point.
constexpr double notFoundDropLimit = 13;

} // namespace

KeywordLine::KeywordLine(ChartScene*) : QGraphicsItem(nullptr)
{
    setAcceptHoverEvents(true);
}

KeywordLine::KeywordLine(QGraphicsItem* parent) : QGraphicsItem(parent), m_engineTitle(QStringLiteral(""))
{
    setAcceptHoverEvents(true);
}

KeywordLine::~KeywordLine() = default;

void KeywordLine::setKeyword(Keyword* keyword)
{
    m_keyword = keyword;
}

Keyword* KeywordLine::keyword() const
{
    return m_keyword;
}

void KeywordLine::setLineColorForEngine(const QColor& color)
{
    m_lineColor = color;
    update();
}

void KeywordLine::setDateRange(const QDate& start, const QDate& end)
{
    m_startDate = start;
    m_endDate = end;
}

void KeywordLine::setRankRange(int top, int bottom)
{
    m_topRank = top;
    m_bottomRank = bottom;
}

void KeywordLine::appendNode(KeywordNode* node)
{
    m_nodes.append(node);
    nodesChanged();
}

void KeywordLine::clearNodes()
{
    m_nodes.clear();
    nodesChanged();
}

QList<KeywordNode*> KeywordLine::nodes() const
{
    return m_nodes;
}

QPoint KeywordLine::placeOf(const KeywordNode* node) const
{
    const int x = int(m_origin.x() + m_startDate.daysTo(node->date()) * m_xPerSpace);
    if (node->rank() != 0 && node->rank() <= m_bottomRank)
        return QPoint(x, int(m_topLeft.y() + node->rank() * m_yPerSpace));
    // "Not found" sits one rank step below the bottom rank, and so does an
    // average beyond the scale; on a short scale, whose steps are tall, no
    // further than the margin under the bottom rank allows: no point leaves
    // the plot for the date band and the legend under it.
    const double below = std::min(m_yPerSpace, notFoundDropLimit);
    return QPoint(x, int(m_topLeft.y() + m_bottomRank * m_yPerSpace + below));
}

void KeywordLine::updatePosition(QPoint origin, QPoint topLeft, double xPerSpace, double yPerSpace)
{
    m_origin = origin;
    m_topLeft = topLeft;
    m_xPerSpace = xPerSpace;
    m_yPerSpace = yPerSpace;
    for (KeywordNode* node : std::as_const(m_nodes))
        node->setPos(placeOf(node));
    nodesChanged();
    update();
}

void KeywordLine::nodesChanged()
{
    prepareGeometryChange();
    m_pathStale = true;
}

const QPainterPath& KeywordLine::path() const
{
    if (!m_pathStale)
        return m_path;
    m_pathStale = false;
    m_path = QPainterPath();
    // A single node draws no segment.
    if (m_nodes.size() < 2)
        return m_path;
    m_path.moveTo(m_nodes.first()->pos());
    for (qsizetype i = 1; i < m_nodes.size(); ++i)
        m_path.lineTo(m_nodes.at(i)->pos());
    return m_path;
}

QPen KeywordLine::linePen() const
{
    return QPen(QBrush(m_lineColor), m_penWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QRectF KeywordLine::boundingRect() const
{
    const QRectF box(QPointF(0, 0), QSizeF(m_size));
    if (path().isEmpty())
        return box;
    // The pen's half width and a pixel for the antialiased edge.
    const double margin = m_penWidth / 2 + 1;
    return box.united(path().boundingRect().adjusted(-margin, -margin, margin, margin));
}

QPainterPath KeywordLine::shape() const
{
    QPainterPath path;
    path.addRect(QRectF(QPointF(0, 0), QSizeF(m_size)));
    return path;
}

void KeywordLine::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setPen(linePen());
    painter->setBrush(Qt::transparent);
    if (path().isEmpty())
        return;
    painter->drawPath(path());
}

QVariant KeywordLine::itemChange(GraphicsItemChange change, const QVariant& value)
{
    return QGraphicsItem::itemChange(change, value);
}

void KeywordLine::mousePressEvent(QGraphicsSceneMouseEvent*) {}

void KeywordLine::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    update();
    QGraphicsItem::mouseReleaseEvent(event);
}

void KeywordLine::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    event->ignore();
    QGraphicsItem::mouseDoubleClickEvent(event);
}
