#pragma once

#include <QColor>
#include <QDate>
#include <QGraphicsItem>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>

class ChartScene;
class Keyword;
class KeywordNode;

// One engine variant's line on a chart: a path through its nodes in the order
// they were appended. The nodes are child items of the line, so they go with
// it; the node list only remembers them.
class KeywordLine : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    // The scene adds the line itself; the argument is not kept.
    explicit KeywordLine(ChartScene* scene);
    explicit KeywordLine(QGraphicsItem* parent);
    ~KeywordLine() override;

    // The keyword the line belongs to; not owned, and forgotten when it goes.
    void setKeyword(Keyword* keyword);
    Keyword* keyword() const;
    void setLineColorForEngine(const QColor& color);
    QColor lineColor() const { return m_lineColor; }
    void setEngineTitle(const QString& title) { m_engineTitle = title; }
    QString engineTitle() const { return m_engineTitle; }
    void setDateRange(const QDate& start, const QDate& end);
    void setRankRange(int top, int bottom);
    void setXPerSpace(int xPerSpace) { m_xPerSpace = xPerSpace; }
    void setYPerSpace(int yPerSpace) { m_yPerSpace = yPerSpace; }
    void appendNode(KeywordNode* node);
    // Forgets the nodes without deleting them.
    void clearNodes();
    QList<KeywordNode*> nodes() const;
    // Stores the chart geometry and moves every node to its day and rank.
    void updatePosition(QPoint origin, QPoint topLeft, double xPerSpace, double yPerSpace);

    // The path: the small box the line is known by, together with
    // the path, so that the whole line is repainted where it was and is.
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    // Strokes the path with the line's pen. (Filling the path's stroke
    // outline instead looks the same but, antialiased, costs a few hundred
    // milliseconds for a year of zigzag ranks.)
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QPen linePen() const;
    // The path through the nodes' places, made when first needed after the
    // nodes changed.
    const QPainterPath& path() const;
    void nodesChanged();
    QPoint placeOf(const KeywordNode* node) const;

    QString m_engineTitle;
    QDate m_startDate;
    QDate m_endDate;
    int m_topRank = 0;
    int m_bottomRank = 0;
    QPointer<Keyword> m_keyword;
    QPoint m_origin;
    QPoint m_topLeft;
    double m_xPerSpace = 0;
    double m_yPerSpace = 0;
    QList<KeywordNode*> m_nodes;
    QSize m_size{10, 3};
    QColor m_lineColor = Qt::red;
    double m_penWidth = 1.0;
    mutable QPainterPath m_path;
    mutable bool m_pathStale = false;
};
