/*
 * Draws one caption word as a filled outline: setSignText rebuilds the text path from the font,
 * boundingRect joins the fixed box with that path, and paint fills it in the translucent colour
 * with no pen.
 */
#include "charts/ChartEngineSign.h"

#include <QGraphicsScene>
#include <QPainter>

ChartEngineSign::ChartEngineSign(QGraphicsItem* parent, QGraphicsScene* scene)
    : QGraphicsItem(parent), m_font(QStringLiteral("LucidaGrande"))
{
    // Half the box width: 190 / 2 gives 95 px glyphs.
    m_font.setPixelSize(m_size.width() / 2);
    if (scene)
        scene->addItem(this);
}

ChartEngineSign::~ChartEngineSign() = default;

void ChartEngineSign::setSignText(const QString& text)
{
    // boundingRect depends on the path, so the scene must hear before it changes.
    prepareGeometryChange();
    m_signText = text;
    m_textPath = QPainterPath();
    if (!m_signText.isEmpty())
        m_textPath.addText(QPointF(0, 0), m_font, m_signText);
    update();
}

void ChartEngineSign::updatePosition(QPointF p)
{
    setPos(p.x() + 20, p.y() - 40);
    update();
}

QRectF ChartEngineSign::boundingRect() const
{
    return QRectF(QPointF(0, 0), QSizeF(m_size)).united(m_textPath.boundingRect());
}

void ChartEngineSign::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_textPath.isEmpty())
        return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    painter->drawPath(m_textPath);
}
