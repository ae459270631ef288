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

// The legend of a chart: one row of colour squares, each followed by the name
// of the engine variant drawn in that colour. The row never wraps: entries go
// on to the right past the legend's width.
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

    // The entries in order, laid out from x = 0.
    QList<EntryPlace> entryPlaces() const;

    // The box (0, 0, width, 17) together with every entry, so that entries
    // past the width and the text boxes below the box are repainted too.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QList<ColorItem*> m_items;
    QSize m_size{600, 17};
    QSize m_blockSize{10, 10};
    // Measures the entry texts only; they are painted in the scene's font.
    QFont m_font;
};
