#pragma once

#include <QColor>
#include <QDate>
#include <QGraphicsItem>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

class ChartScene;
class QMenu;

// One stored check on a chart line: a small dot (a square when its day has a
// note) that grows and turns opaque under the pointer, tells rank, day and
// note in its tooltip and offers the note commands, or on a profile chart the
// request for that day's keywords, in its context menu. A child item of its
// line.
class KeywordNode : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    // The scene is not kept: the node joins the scene with its parent line.
    KeywordNode(ChartScene* scene, QGraphicsItem* parent);
    ~KeywordNode() override;

    void setProfileMode(bool profileMode);
    bool profileMode() const { return m_profileMode; }
    // Today until a day is set.
    QDate date() const;
    void setDateValue(const QDate& date);
    int rank() const { return m_rank; }
    void setRankValue(int rank);
    QString note() const { return m_note; }
    void setNote(const QString& note);
    bool isNoted() const { return m_isNoted; }
    void setIsNoted(bool noted);
    // Only ever switches the profile address into the tooltip.
    void setIsShowProfileInTip(bool show);
    QString profileUrl() const { return m_profileUrl; }
    void setProfileUrl(const QString& url);
    QString keywordName() const { return m_keywordName; }
    void setKeywordName(const QString& name) { m_keywordName = name; }
    QString engineName() const { return m_engineName; }
    void setEngineName(const QString& name);
    QString engineLanguage() const { return m_engineLanguage; }
    void setEngineLanguage(const QString& language);
    QString engineNupTime() const { return m_engineNupTime; }
    void setEngineNupTime(const QString& time) { m_engineNupTime = time; }
    QColor nodeColor() const { return m_color; }
    void setNodeColor(const QColor& color);
    QSize size() const { return m_size; }

    // Places the node by its day and rank (a rank of 0 is placed like any
    // other rank here; lines place their nodes themselves).
    void moveToNewPos(QPoint origin, QDate startDate, QPoint topLeft, double xPerSpace, double yPerSpace);

    // The tooltip as the node shows it.
    QString toolTipText() const;
    // The context menu the node shows: parentless, its entries connected to
    // this node. The caller owns it.
    QMenu* createContextMenu();

    // The disc (or square) with the rank number beside it.
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void showRankInfo();
    void showProfileTopDetails();
    void noteAdded();
    void noteEdited();
    void noteRemoved();
    void noteMe(QString note, QString proUrl, QString keywordName, QString engineName, QString engineLang,
                QString engineNupTime);
    void showTopKeywordsData(QString proUrl, QString engine, QDate date);

public slots:
    void addNote();
    void deleteNote();
    void editNote();
    void showNoteContent();
    void slotShowTopKeywordsData();
    void setFrame(int frame);

protected:
    void timerEvent(QTimerEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    QString noteAsHtml() const;
    // Hovering: the size and opacity at rest and under the pointer.
    void setHovered(bool hovered);
    // The box of the rank number drawn beside the node, empty for rank 0.
    QRectF rankNumberRect() const;
    QPointF rankNumberBaseline() const;
    QFont numberFont() const;

    bool m_profileMode = false;
    int m_rank = 0;
    // Invalid stands for today: asking the clock for every one of a year's
    // nodes costs more than drawing them.
    QDate m_date;
    bool m_isShowProfileInTip = false;
    QString m_note = QStringLiteral("");
    bool m_isNoted = false;
    QString m_profileUrl;
    QString m_keywordName;
    QString m_engineName;
    QString m_engineLanguage;
    QString m_engineNupTime;
    QSize m_size{7, 7};
    QColor m_color = Qt::blue;
    // Nothing starts the animation timer; timerEvent only answers it.
    int m_animationTimer = 0;
    // The tooltip as last set, made again when a field it shows or the
    // result depth changed: a year of nodes is painted at every repaint.
    bool m_toolTipStale = true;
    int m_toolTipDepth = -1;
};
