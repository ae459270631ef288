#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSize>
#include <QString>

class ColorItem;

// The legend of a chart: colour squares, each followed by the name of the
// engine variant drawn in that colour. Entries that do not fit beside each
// other within the legend's width (from its place to the chart's right edge)
// wrap onto further rows; the rows grow upwards, so the last one stays on
// the legend's place above the date band. An entry wider than the whole
// width is elided: every variant drawn keeps its entry.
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
    // Moves the item 20 px right of and 40 px above p.
    void updatePosition(QPointF p);

    // The entries in order, laid out from x = 0, row after row.
    QList<EntryPlace> entryPlaces() const;

    // The box (0, 0, width, 17) together with every entry, so that rows
    // above the box and the text boxes below it are repainted too.
    QRectF boundingRect() const override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // The width the entries may take: the legend's width less its place
    // in the chart and a gap at the right.
    int rowRoom() const;
    // The height of one row of entries, and of each entry's text box.
    int rowPitch() const;

    QList<ColorItem*> m_items;
    QSize m_size{600, 17};
    QSize m_blockSize{10, 10};
    // Measures the entry texts of a legend outside a scene; in a scene they
    // are measured and painted in the scene's font.
    QFont m_font;
};
