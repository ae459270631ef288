#pragma once

#include <QDate>
#include <QGraphicsScene>

// The graphics scene of a rank chart: ranks down the vertical axis, days
// along the horizontal one, one coloured line per engine variant.
//
// So far only what the main window's construction needs: the scene with its
// defaults. Drawing the axes, lines and points is still to come.
class ChartScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit ChartScene(QObject* parent = nullptr);

    int topRank() const { return m_topRank; }
    int bottomRank() const { return m_bottomRank; }
    QDate startDate() const { return m_startDate; }
    QDate endDate() const { return m_endDate; }

private:
    int m_topRank = 0;
    int m_bottomRank = 100;
    QDate m_startDate;
    QDate m_endDate;
};
