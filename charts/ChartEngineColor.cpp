#include "charts/ChartEngineColor.h"

#include "charts/ColorItem.h"

#include <QFontMetrics>
#include <QGraphicsScene>
#include <QPainter>

namespace {

// Space between a square and its text, and after the text.
constexpr int textGap = 5;
constexpr int entryGap = 10;

} // namespace

ChartEngineColor::ChartEngineColor(QGraphicsItem* parent, QGraphicsScene* scene)
    : QGraphicsItem(parent), m_font(QStringLiteral("LucidaGrande"), 13, QFont::Bold)
{
    if (scene)
        scene->addItem(this);
}

ChartEngineColor::~ChartEngineColor() = default;

void ChartEngineColor::insertEngineColorItem(const QString& text, QColor color)
{
    for (const ColorItem* item : std::as_const(m_items)) {
        if (item->text == text)
            return;
    }
    prepareGeometryChange();
    auto* item = new ColorItem(this);
    item->color = color;
    item->text = text;
    m_items.append(item);
    update();
}

bool ChartEngineColor::containsItem(const QString& text, QColor color) const
{
    for (const ColorItem* item : m_items) {
        if (item->text == text && item->color == color)
            return true;
    }
    return false;
}

void ChartEngineColor::clearColorItems()
{
    prepareGeometryChange();
    qDeleteAll(m_items);
    m_items.clear();
    update();
}

void ChartEngineColor::resetWidth(int width)
{
    prepareGeometryChange();
    m_size.setWidth(width);
    update();
}

void ChartEngineColor::updatePosition(QPointF p)
{
    setPos(p.x() + 20, p.y() - 40);
    update();
}

int ChartEngineColor::rowPitch() const
{
    const QFontMetrics metrics(scene() ? scene()->font() : m_font);
    return qMax(m_size.height(), metrics.height()) + 2;
}

int ChartEngineColor::rowRoom() const
{
    // The chart's right edge keeps the gap an entry keeps after itself.
    return qMax(m_size.width() - int(x()) - entryGap, m_blockSize.width() + textGap + 1);
}

QList<ChartEngineColor::EntryPlace> ChartEngineColor::entryPlaces() const
{
    // Measured in the font the entries are painted in, once in a scene.
    const QFontMetrics metrics(scene() ? scene()->font() : m_font);
    const int room = rowRoom();
    const int rowHeight = rowPitch();
    const int blockTop = (m_size.height() - m_blockSize.height()) / 2;
    QList<EntryPlace> places;
    places.reserve(m_items.size());
    QList<int> rowOfEntry;
    int row = 0;
    int x = 0;
    for (const ColorItem* item : m_items) {
        const int textRoom = room - m_blockSize.width() - textGap;
        EntryPlace place;
        place.label = metrics.elidedText(item->text, Qt::ElideMiddle, textRoom);
        const int textWidth = metrics.horizontalAdvance(place.label);
        const int entryWidth = m_blockSize.width() + textGap + textWidth;
        if (x > 0 && x + entryWidth > room) {
            ++row;
            x = 0;
        }
        place.block = QRectF(x, blockTop, m_blockSize.width(), m_blockSize.height());
        place.text = QRectF(x + m_blockSize.width() + textGap, 0, textWidth, rowHeight);
        places.append(place);
        rowOfEntry.append(row);
        x += entryWidth + entryGap;
    }
    // The rows above the last one.
    for (int i = 0; i < places.size(); ++i) {
        const int above = (row - rowOfEntry.at(i)) * rowHeight;
        places[i].block.translate(0, -above);
        places[i].text.translate(0, -above);
    }
    return places;
}

QVariant ChartEngineColor::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // The rows depend on the place: moving changes the drawn area.
    if (change == ItemPositionChange)
        prepareGeometryChange();
    return QGraphicsItem::itemChange(change, value);
}

QRectF ChartEngineColor::boundingRect() const
{
    QRectF bounds(QPointF(0, 0), QSizeF(m_size));
    for (const EntryPlace& place : entryPlaces())
        bounds = bounds.united(place.text).united(place.block);
    return bounds;
}

void ChartEngineColor::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_items.isEmpty())
        return;
    if (scene())
        painter->setFont(scene()->font());
    const QList<EntryPlace> places = entryPlaces();
    for (int i = 0; i < places.size(); ++i) {
        painter->fillRect(places.at(i).block, QBrush(m_items.at(i)->color, Qt::SolidPattern));
        painter->setPen(Qt::black);
        // A text wider than its measured box (another font) is cut at the box.
        painter->drawText(places.at(i).text, Qt::AlignLeft | Qt::AlignTop, places.at(i).label);
    }
}
