#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSize>
#include <QString>

#include <limits>

class ColorItem;

// The legend of a chart: colour squares, each followed by the name of the
// engine variant drawn in that colour. The chart gives it room of its own,
// under the plot or beside it, so that no line runs over its texts; its room
// runs from its place to the chart's right edge, and down as far as its
// height limit.
//
// Side by side (under the plot), entries that do not fit beside each other
// wrap onto further rows below the first; when more rows than the limit
// allows would be needed, the entries share equal columns, row after row.
// Stacked (beside the plot), the entries stand one under another, in as
// many equal columns as the limit needs. A text too long for its place is
// elided, and the legend's tool tip then names every entry whole: every
// variant drawn keeps its entry.
class ChartEngineColor : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    // Where one entry is painted, in item coordinates.
    struct EntryPlace
    {
        QRectF block;
        QRectF text;
        // The text as painted (elided when it is wider than the legend).
        QString label;
    };

    // With a scene the item is added to it at once.
    ChartEngineColor(QGraphicsItem* parent, QGraphicsScene* scene);
    ~ChartEngineColor() override;

    // Adds an entry unless one with an equal text exists (its colour is kept).
    void insertEngineColorItem(const QString& text, QColor color);
    bool containsItem(const QString& text, QColor color) const;
    int count() const { return int(m_items.size()); }
    const QList<ColorItem*>& items() const { return m_items; }
    void clearColorItems();
    // Changes the width of the box; the entries stay where they are.
    void resetWidth(int width);
    QSize size() const { return m_size; }
    // The most height the rows may take; a limit below one row still gets one.
    void setHeightLimit(int height);
    // Entries one under another (true) or side by side (false, the default).
    void setStacked(bool stacked);
    // The height the rows take: 0 without entries.
    int rowsHeight() const;
    // The room the entries need stacked within a height, their texts whole,
    // from the legend's place to the chart's right edge.
    int stackedWidth(int height) const;
    // How much of the texts the entries show, and would show whole: the
    // widths of their texts added up.
    int shownTextWidth() const;
    int wholeTextWidth() const;
    // Moves the item 20 px right of and 40 px above p.
    void updatePosition(QPointF p);

    // The entries in order, laid out from x = 0, row after row.
    QList<EntryPlace> entryPlaces() const;

    // The box (0, 0, width, 17) together with every entry, so that the rows
    // below the first one are repainted too.
    QRectF boundingRect() const override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // The width the entries may take: the legend's width less its place
    // in the chart and a gap at the right.
    int rowRoom() const;
    // The height of one row of entries, and of each entry's text box.
    int rowPitch() const;
    // Entries one after the other, wrapping where the row is full; an entry's
    // row is given in rows.
    QList<EntryPlace> flowPlaces(QList<int>& rows) const;
    // Entries in columns equal wide: row after row, or stacked column after
    // column in as many rows as the height limit holds.
    QList<EntryPlace> columnPlaces(int columns) const;
    // The rows the height limit holds, one at least.
    int rowsAllowed() const;
    // The widest entry with its whole text: square, gap and text.
    int widestEntry() const;
    EntryPlace placeAt(int x, int row, int textRoom, const QString& text) const;
    // The whole texts, one a line, when some entry shows its text elided.
    QString wholeTextsWhereElided(const QList<EntryPlace>& places) const;

    QList<ColorItem*> m_items;
    QSize m_size{600, 17};
    QSize m_blockSize{10, 10};
    // No limit until the chart sets one.
    int m_heightLimit = std::numeric_limits<int>::max();
    bool m_stacked = false;
    // Measures the entry texts of a legend outside a scene; in a scene they
    // are measured and painted in the scene's font.
    QFont m_font;
};
