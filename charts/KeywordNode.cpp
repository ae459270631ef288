/*
 * Draws one stored check as a graphics item and handles the user's actions on it. Setters store
 * the check's fields and mark the tooltip stale; paint rebuilds the tooltip only when it is stale
 * or the result depth changed, then draws the dot or square and, if the option is on, the rank
 * number. Hovering resizes the node, so every size change is preceded by prepareGeometryChange.
 * The context menu's actions call the note slots, which run PointNoteCommands and emit a signal
 * only if the note was stored and the node still exists.
 */
#include "charts/KeywordNode.h"

#include "charts/ChartScene.h"
#include "charts/PointNoteCommands.h"
#include "core/ProgramClock.h"
#include "core/options/ProgramOptions.h"
#include "gui/ModalSeam.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTimerEvent>

namespace {

const QSize restSize(7, 7);
const QSize hoverSize(14, 14);
constexpr double restOpacity = 0.7;

} // namespace

KeywordNode::KeywordNode(ChartScene*, QGraphicsItem* parent) : QGraphicsItem(parent)
{
    setAcceptHoverEvents(true);
    setOpacity(restOpacity);
}

KeywordNode::~KeywordNode() = default;

QDate KeywordNode::date() const
{
    return m_date.isValid() ? m_date : ProgramClock::today();
}

void KeywordNode::setProfileMode(bool profileMode)
{
    m_profileMode = profileMode;
    m_toolTipStale = true;
}

void KeywordNode::setDateValue(const QDate& date)
{
    m_date = date;
    m_toolTipStale = true;
}

void KeywordNode::setNote(const QString& note)
{
    m_note = note;
    m_toolTipStale = true;
}

void KeywordNode::setIsNoted(bool noted)
{
    m_isNoted = noted;
    m_toolTipStale = true;
}

void KeywordNode::setProfileUrl(const QString& url)
{
    m_profileUrl = url;
    m_toolTipStale = true;
}

void KeywordNode::setEngineName(const QString& name)
{
    m_engineName = name;
    m_toolTipStale = true;
}

void KeywordNode::setEngineLanguage(const QString& language)
{
    m_engineLanguage = language;
    m_toolTipStale = true;
}

void KeywordNode::setRankValue(int rank)
{
    // The rank number beside the node belongs to its box.
    prepareGeometryChange();
    m_rank = rank;
    m_toolTipStale = true;
}

void KeywordNode::setIsShowProfileInTip(bool)
{
    m_isShowProfileInTip = true;
    m_toolTipStale = true;
}

void KeywordNode::setNodeColor(const QColor& color)
{
    m_color = color;
    update();
}

QString KeywordNode::noteAsHtml() const
{
    // A note is plain text: its markup characters show as typed, and its
    // lines stay lines in the rich text of tips and boxes.
    return m_note.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

void KeywordNode::moveToNewPos(QPoint origin, QDate startDate, QPoint topLeft, double xPerSpace, double yPerSpace)
{
    // x comes from days since the start date and y from the rank, both truncated to int. For
    // example, origin.x 50, a date 10 days after startDate and xPerSpace 4 give x 90; topLeft.y
    // 20, rank 3 and yPerSpace 5 give y 35.
    setPos(int(origin.x() + startDate.daysTo(date()) * xPerSpace), int(topLeft.y() + m_rank * yPerSpace));
    update();
}

QString KeywordNode::toolTipText() const
{
    // Every stored text is shown as it is, never read as markup: notes and
    // addresses can come from imported files.
    const QString rankText =
        m_rank == 0 ? tr("Not in %1").arg(ProgramOptions::instance()->getResultDepth()) : QString::number(m_rank);
    QString engineText = m_engineName.toHtmlEscaped();
    if (m_isShowProfileInTip)
        engineText.prepend(tr("%1: ").arg(m_profileUrl.toHtmlEscaped()));
    QString text =
        tr("<h5 align=\"center\"><font color=\"blue\">%3(%4)</font></h5><br><b>Rank:</b> %1<br><b>Date:</b> %2")
            .arg(rankText, date().toString(QStringLiteral("MM-dd-yyyy")), engineText, m_engineLanguage.toHtmlEscaped());
    // Profile charts never show the note line.
    if (m_profileMode)
        return text;
    if (m_isNoted)
        text += tr("<br><b>Note:</b> %1").arg(noteAsHtml());
    else
        text += tr("<br><b>Note:</b> Right click to add note for this node!");
    return text;
}

QMenu* KeywordNode::createContextMenu()
{
    auto* menu = new QMenu;
    if (m_profileMode) {
        connect(menu->addAction(QStringLiteral("Refresh Keywords By Rank Range")), &QAction::triggered, this,
                &KeywordNode::slotShowTopKeywordsData);
    } else if (m_isNoted) {
        connect(menu->addAction(tr("Edit Note")), &QAction::triggered, this, &KeywordNode::editNote);
        connect(menu->addAction(tr("Remove Note")), &QAction::triggered, this, &KeywordNode::deleteNote);
    } else {
        connect(menu->addAction(tr("Add Note")), &QAction::triggered, this, &KeywordNode::addNote);
    }
    return menu;
}

QFont KeywordNode::numberFont() const
{
    return scene() ? scene()->font() : QFont();
}

QPointF KeywordNode::rankNumberBaseline() const
{
    const int halfWidth = m_size.width() / 2;
    const int halfHeight = m_size.height() / 2;
    // Integer halves put the number's baseline left of and above the centre: the rest size 7 gives
    // halves of 3 and (-3, int(-2.5)) = (-3, -2), and the hover size 14 gives (-7, -4).
    return QPointF(-halfWidth, int(-halfHeight * 0.5 - 1));
}

QRectF KeywordNode::rankNumberRect() const
{
    if (m_rank == 0)
        return QRectF();
    // Digit by digit: measuring the whole number shapes text, which for a
    // year of nodes costs more than drawing them.
    const QFontMetricsF metrics(numberFont());
    const QString number = QString::number(m_rank);
    qreal width = 0;
    for (const QChar digit : number)
        width += metrics.horizontalAdvance(digit);
    const QPointF baseline = rankNumberBaseline();
    // The box reaches from the ascent above the baseline to the descent below it, with a 1 px
    // margin on every side to absorb rounding in the summed advances.
    return QRectF(baseline.x(), baseline.y() - metrics.ascent(), width, metrics.ascent() + metrics.descent())
        .adjusted(-1, -1, 1, 1);
}

QRectF KeywordNode::boundingRect() const
{
    const int w = m_size.width();
    const int h = m_size.height();
    // The square of a noted node reaches 3 px further right and down.
    const QRectF node(-(w / 2), -(h / 2), w + 3, h + 3);
    // The union grows the item whenever a rank number exists, even when the option hides it, so
    // the area repainted covers the number in both cases.
    return node.united(rankNumberRect());
}

QPainterPath KeywordNode::shape() const
{
    const int w = m_size.width();
    const int h = m_size.height();
    QPainterPath path;
    // Only the ellipse is used for hit tests and hovering, so the rank number and the square's
    // extra pixels do not react to the pointer.
    path.addEllipse(QRectF(-(w / 2), -(h / 2), w, h));
    return path;
}

void KeywordNode::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const int depth = ProgramOptions::instance()->getResultDepth();
    // The tooltip is rebuilt here, lazily, rather than in each setter, so a batch of setter calls
    // costs one rebuild at the next paint.
    if (m_toolTipStale || depth != m_toolTipDepth) {
        setToolTip(toolTipText());
        m_toolTipStale = false;
        m_toolTipDepth = depth;
    }
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    const int w = m_size.width();
    const int h = m_size.height();
    const QRectF outer(-(w / 2), -(h / 2), w, h);
    if (!m_isNoted) {
        painter->setBrush(Qt::white);
        painter->drawEllipse(outer);
        painter->setBrush(m_color);
        // The integer division (2 - w) / 2 gives -2 for w 7, so the coloured disc spans -2..3
        // inside the white one at -3..4, leaving a white ring about 1 px wide.
        painter->drawEllipse(QRectF((2 - w) / 2, (2 - h) / 2, w - 2, h - 2));
    } else {
        painter->setBrush(Qt::white);
        painter->drawRect(QRectF(outer.x(), outer.y(), w + 3, h + 3));
        painter->setBrush(m_color);
        // The coloured square starts one pixel inside the white square and ends two pixels short
        // of its right and bottom edges.
        painter->drawRect(QRectF((2 - w) / 2, (2 - h) / 2, w + 1, h + 1));
    }
    if (m_rank != 0 && ProgramOptions::instance()->isShowRankNumberInGraph) {
        painter->setPen(m_color);
        painter->setFont(numberFont());
        painter->drawText(rankNumberBaseline(), QString::number(m_rank));
    }
}

void KeywordNode::addNote()
{
    // The flow runs modal boxes, during which the chart may be rebuilt and
    // this node deleted.
    const QPointer<KeywordNode> self(this);
    // The QPointer is read only after run returns. If the node was deleted meanwhile, no signal is
    // emitted and no member is touched.
    if (PointNoteCommands::run(PointNoteCommands::Command::Add, m_profileUrl, date()) && self)
        emit noteAdded();
}

void KeywordNode::editNote()
{
    const QPointer<KeywordNode> self(this);
    if (PointNoteCommands::run(PointNoteCommands::Command::Edit, m_profileUrl, date()) && self)
        emit noteEdited();
}

void KeywordNode::deleteNote()
{
    const QPointer<KeywordNode> self(this);
    if (PointNoteCommands::run(PointNoteCommands::Command::Remove, m_profileUrl, date()) && self)
        emit noteRemoved();
}

void KeywordNode::showNoteContent()
{
    ModalSeam::information(
        nullptr, tr("Note Content"),
        tr("%1").arg(
            tr("<b>Update time</b>: %1<br><br><b>Content</b>: %2").arg(m_engineNupTime.toHtmlEscaped(), noteAsHtml())),
        QMessageBox::Ok);
}

void KeywordNode::slotShowTopKeywordsData()
{
    // The engine is passed as the name and language joined by an underscore, for example "Web" and
    // "en" become "Web_en".
    emit showTopKeywordsData(m_profileUrl, m_engineName + QLatin1Char('_') + m_engineLanguage, date());
}

void KeywordNode::setFrame(int frame)
{
    const QPointF centre = boundingRect().center();
    QTransform transform = QTransform::fromScale(2, 2);
    transform.translate(centre.x(), centre.y());
    // The factor is 1 + frame / 1250, so frame 250 scales by 1.2 about the box centre, on top of
    // the doubling set first.
    transform.scale(1 + frame / 1250.0, 1 + frame / 1250.0);
    transform.translate(-centre.x(), -centre.y());
    setTransform(transform);
}

void KeywordNode::timerEvent(QTimerEvent* event)
{
    if (m_animationTimer != 0 && event->timerId() == m_animationTimer) {
        prepareGeometryChange();
        update();
        return;
    }
    QObject::timerEvent(event);
}

QVariant KeywordNode::itemChange(GraphicsItemChange change, const QVariant& value)
{
    return QGraphicsItem::itemChange(change, value);
}

void KeywordNode::setHovered(bool hovered)
{
    setOpacity(hovered ? 1.0 : restOpacity);
    setCursor(hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // prepareGeometryChange must come before m_size changes, because boundingRect is computed from
    // m_size and the scene needs the old box to erase.
    prepareGeometryChange();
    m_size = hovered ? hoverSize : restSize;
    update();
    // The parent is repainted as well, so the part of it under the node's old and new sizes is
    // drawn again.
    if (parentItem())
        parentItem()->update();
}

void KeywordNode::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    setHovered(true);
}

void KeywordNode::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    setHovered(false);
}

// The empty override accepts the press instead of ignoring it, so the node becomes the mouse
// grabber and the press does not reach the items beneath it.
void KeywordNode::mousePressEvent(QGraphicsSceneMouseEvent*) {}

void KeywordNode::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mouseReleaseEvent(event);
}

void KeywordNode::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mouseDoubleClickEvent(event);
}

void KeywordNode::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    // Context menus requested by keyboard or by other means show nothing here.
    if (event->reason() != QGraphicsSceneContextMenuEvent::Mouse)
        return;
    // Shown without a nested event loop; the menu goes when it closes, and
    // its entries fall silent if the chart is rebuilt meanwhile.
    QMenu* menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->screenPos());
}
