/*
 * Lays out and paints a chart legend of colour squares and texts. The layout is rebuilt from the
 * entries, width, position, height limit and stacking on every call to entryPlaces, which
 * boundingRect, paint and the size queries all use. Each setter that changes the layout calls
 * prepareGeometryChange first and update after, because the bounds take in every entry's boxes.
 * Entries side by side flow and wrap first, and fall back to equal columns when the flow needs
 * more rows than the limit holds.
 */
#include "charts/ChartEngineColor.h"

#include "charts/ColorItem.h"

#include <QFontMetrics>
#include <QGraphicsScene>
#include <QPainter>
#include <QStringList>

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
    // Called before the list grows, because boundingRect takes in every entry's boxes and the
    // scene needs the old bounds first.
    prepareGeometryChange();
    auto* item = new ColorItem(this);
    item->color = color;
    item->text = text;
    m_items.append(item);
    update();
}

bool ChartEngineColor::containsItem(const QString& text, QColor color) const
{
    // Both text and colour must match, unlike insertEngineColorItem, which compares text alone.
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
    // The width feeds rowRoom, so later layouts can wrap or split into columns differently.
    m_size.setWidth(width);
    update();
}

void ChartEngineColor::updatePosition(QPointF p)
{
    // setPos reaches itemChange, which announces the geometry change; for p = (100, 300) the item
    // moves to (120, 260).
    setPos(p.x() + 20, p.y() - 40);
    update();
}

void ChartEngineColor::setHeightLimit(int height)
{
    prepareGeometryChange();
    m_heightLimit = height;
    update();
}

void ChartEngineColor::setStacked(bool stacked)
{
    prepareGeometryChange();
    m_stacked = stacked;
    update();
}

int ChartEngineColor::rowPitch() const
{
    // As close as the squares and texts allow: a column of thirteen entries
    // fits beside the plot of the window's first size.
    const QFontMetrics metrics(scene() ? scene()->font() : m_font);
    // With the 10 px square and a font 16 px high, rows are 18 px apart.
    return qMax(m_blockSize.height(), metrics.height()) + 2;
}

// For width 600 and x() 120 the room is 600 - 120 - 10 = 470; the floor of 16 keeps one pixel of
// text room beside a square and its gap.
int ChartEngineColor::rowRoom() const
{
    // The chart's right edge keeps the gap an entry keeps after itself.
    return qMax(m_size.width() - int(x()) - entryGap, m_blockSize.width() + textGap + 1);
}

ChartEngineColor::EntryPlace ChartEngineColor::placeAt(int x, int row, int textRoom, const QString& text) const
{
    // Measured in the font the entries are painted in, once in a scene.
    const QFontMetrics metrics(scene() ? scene()->font() : m_font);
    const int top = row * rowPitch();
    EntryPlace place;
    place.label = metrics.elidedText(text, Qt::ElideMiddle, qMax(textRoom, 0));
    // The square is centred on the 17 px box height, not on the pitch: (17 - 10) / 2 puts it 3 px
    // below the row top.
    place.block =
        QRectF(x, top + (m_size.height() - m_blockSize.height()) / 2, m_blockSize.width(), m_blockSize.height());
    place.text = QRectF(x + m_blockSize.width() + textGap, top, metrics.horizontalAdvance(place.label), rowPitch());
    return place;
}

QList<ChartEngineColor::EntryPlace> ChartEngineColor::flowPlaces(QList<int>& rows) const
{
    const int room = rowRoom();
    const int textRoom = room - m_blockSize.width() - textGap;
    QList<EntryPlace> places;
    places.reserve(m_items.size());
    int row = 0;
    int x = 0;
    for (const ColorItem* item : m_items) {
        EntryPlace place = placeAt(x, row, textRoom, item->text);
        const int entryWidth = int(place.text.right()) - x;
        // An entry wraps only when it is not first on its row, so one wider than the room stays
        // alone there with its text elided. With room 470 and entries 200 wide, two fit (at 0 and
        // 210), and the third, which would end at 620, moves to row 1.
        if (x > 0 && x + entryWidth > room) {
            ++row;
            x = 0;
            place = placeAt(x, row, textRoom, item->text);
        }
        places.append(place);
        rows.append(row);
        x += entryWidth + entryGap;
    }
    return places;
}

QList<ChartEngineColor::EntryPlace> ChartEngineColor::columnPlaces(int columns) const
{
    // The gaps between columns come out of the room: for room 470 and three columns, each cell is
    // 480 / 3 - 10 = 150 wide.
    const int cellWidth = (rowRoom() + entryGap) / columns - entryGap;
    const int textRoom = cellWidth - m_blockSize.width() - textGap;
    const int rows = int((m_items.size() + columns - 1) / columns);
    QList<EntryPlace> places;
    places.reserve(m_items.size());
    for (int i = 0; i < m_items.size(); ++i) {
        // Stacked entries fill down each column, the others fill across each row: with seven
        // entries in three columns and three rows, entry 5 lands at column 1, row 2 when stacked,
        // or at column 2, row 1 when not.
        const int column = m_stacked ? i / rows : i % columns;
        const int row = m_stacked ? i % rows : i / columns;
        places.append(placeAt(column * (cellWidth + entryGap), row, textRoom, m_items.at(i)->text));
    }
    return places;
}

int ChartEngineColor::rowsAllowed() const
{
    // With no limit set the quotient is huge; a 40 px limit at an 18 px pitch holds 2 rows, and a
    // 10 px one still gets 1.
    return qMax(1, m_heightLimit / rowPitch());
}

QList<ChartEngineColor::EntryPlace> ChartEngineColor::entryPlaces() const
{
    if (m_items.isEmpty())
        return {};
    const int rows = rowsAllowed();
    // As many columns as the allowed rows need.
    const int columns = int((m_items.size() + rows - 1) / rows);
    if (m_stacked)
        return columnPlaces(columns);
    QList<int> flowRows;
    const QList<EntryPlace> flow = flowPlaces(flowRows);
    // Rows are counted from zero, so a last row of 1 fits a limit of 2; otherwise seven entries
    // under a 2-row limit go into 4 columns.
    if (flowRows.last() < rows)
        return flow;
    return columnPlaces(columns);
}

int ChartEngineColor::rowsHeight() const
{
    int height = 0;
    for (const EntryPlace& place : entryPlaces())
        height = qMax(height, int(place.text.bottom()));
    return height;
}

int ChartEngineColor::widestEntry() const
{
    const QFontMetrics metrics(scene() ? scene()->font() : m_font);
    int widest = 0;
    for (const ColorItem* item : m_items)
        widest = qMax(widest, m_blockSize.width() + textGap + metrics.horizontalAdvance(item->text));
    return widest;
}

int ChartEngineColor::stackedWidth(int height) const
{
    if (m_items.isEmpty())
        return 0;
    // Uses the height given, not the limit that was set: at 60 px and an 18 px pitch, 3 rows put
    // seven entries into 3 columns, 390 px wide if the widest entry is 120.
    const int rows = qMax(1, height / rowPitch());
    const int columns = int((m_items.size() + rows - 1) / rows);
    // Each column keeps the gap an entry keeps after itself.
    return columns * (widestEntry() + entryGap);
}

int ChartEngineColor::shownTextWidth() const
{
    int width = 0;
    // Adds up the labels as elided, so the difference from wholeTextWidth shows how much the
    // layout cuts off.
    for (const EntryPlace& place : entryPlaces())
        width += int(place.text.width());
    return width;
}

int ChartEngineColor::wholeTextWidth() const
{
    const QFontMetrics metrics(scene() ? scene()->font() : m_font);
    int width = 0;
    for (const ColorItem* item : m_items)
        width += metrics.horizontalAdvance(item->text);
    return width;
}

QString ChartEngineColor::wholeTextsWhereElided(const QList<EntryPlace>& places) const
{
    QStringList texts;
    bool elided = false;
    for (int i = 0; i < places.size(); ++i) {
        texts.append(m_items.at(i)->text);
        elided = elided || places.at(i).label != m_items.at(i)->text;
    }
    // With no elided label the result is empty, and paint passes it on to clear the tip.
    return elided ? texts.join(QLatin1Char('\n')) : QString();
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
    // Starts from the box of the set width and 17 px height, so an empty legend still covers that
    // area.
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
    // Where columns cut the texts, the pointer over the legend reads them whole.
    const QString tip = wholeTextsWhereElided(places);
    // Set only when it changes, since paint runs on every repaint.
    if (tip != toolTip())
        setToolTip(tip);
    for (int i = 0; i < places.size(); ++i) {
        painter->fillRect(places.at(i).block, QBrush(m_items.at(i)->color, Qt::SolidPattern));
        painter->setPen(Qt::black);
        // A text wider than its measured box (another font) is cut at the box.
        painter->drawText(places.at(i).text, Qt::AlignLeft | Qt::AlignTop, places.at(i).label);
    }
}
