#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QObject>
#include <QPainterPath>
#include <QSize>
#include <QString>

// The caption of a chart: one large translucent word (the engine name while a
// single engine's lines are shown) over the lower left of the plot. The text
// sits on the item's origin, so its glyphs rise above the item's box.
class ChartEngineSign : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    // With a scene the item is added to it at once.
    ChartEngineSign(QGraphicsItem* parent, QGraphicsScene* scene);
    ~ChartEngineSign() override;

    void setSignText(const QString& text);
    QString signText() const { return m_signText; }
    QSize size() const { return m_size; }
    // Moves the item 20 px right of and 40 px above p.
    void updatePosition(QPointF p);

    // The box (0, 0, 190, 60) together with the glyphs above it, so that a
    // partial repaint of the view redraws the whole word.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QString m_signText = QStringLiteral("");
    QSize m_size{190, 60};
    QColor m_color{132, 196, 193, 100};
    QFont m_font;
    QPainterPath m_textPath;
};
