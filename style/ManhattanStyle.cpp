/*
 * Draws a "panel" look for tool bars, menu bars and widgets marked with the panelwidget property,
 * and hands every other widget, element and query to a base style created through QStyleFactory.
 * Each drawing entry point first checks two things: whether panelWidget holds for the widget, and
 * whether the element is one this style repaints. If either check fails, the base style draws
 * unchanged. Tool-button panels cross-fade between states. drawPrimitive records the last painted
 * state on the widget itself, paints before and after pictures into a Transition, and gives it to
 * the StyleAnimator held in the shared ManhattanStyleData. Later paints of that button show the
 * blended frame. Arrows and tool-bar backgrounds go through QPixmapCache, keyed by size, state and
 * colors.
 */
#include "style/ManhattanStyle.h"

#include "style/StyleAnimator.h"
#include "style/StyleHelper.h"
#include "style/Transition.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QPolygon>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTime>
#include <QToolBar>
#include <QToolButton>

using Utils::StyleHelper;

// Private state reached through m_d by every method. Because m_d is a pointer, const drawing
// methods can still start and stop animations in the animator.
struct ManhattanStyleData
{
    // The same style the QProxyStyle base was built with. Every forwarding method and every
    // fallback draw calls through this pointer.
    QStyle* baseStyle = nullptr;
    // Frame picture drawn around panel line edits by drawCornerImage. If the resource did not load
    // it stays null, and drawCornerImage then draws nothing.
    QImage inputFieldImage;
    QImage inputFieldDisabledImage;
    // Holds the running tool-button animations. startToolButtonTransition adds to it and
    // drawToolButtonPanel reads from it, both looking up by widget.
    StyleAnimator animator;
};

namespace {

// Marks option copies painted into transition pictures: such options are
// drawn plainly and never start or replay a transition. The value is that of
// State_DownArrow, which no panel primitive reads.
const QStyle::State animationFrameBit = QStyle::State_DownArrow;

// Width in pixels of each border slice of the line-edit frame picture, used for all four sides.
const int cornerMargin = 2;

// Returns the named style, falling back to Fusion when QStyleFactory does not know the name, so a
// misspelled name still yields a working base style.
QStyle* createBaseStyle(const QString& name)
{
    QStyle* style = QStyleFactory::create(name);
    if (!style) {
        // Every drawing path needs a base style; Fusion is always built in.
        qWarning("ManhattanStyle: unknown base style \"%s\", using Fusion", qPrintable(name));
        style = QStyleFactory::create(QStringLiteral("Fusion"));
    }
    return style;
}

// The primitives this style repaints itself. drawPrimitive sends any other primitive to the base
// style, even inside a panel.
bool isPanelPrimitive(QStyle::PrimitiveElement element)
{
    switch (element) {
    case QStyle::PE_PanelButtonTool:
    case QStyle::PE_PanelLineEdit:
    case QStyle::PE_IndicatorArrowUp:
    case QStyle::PE_IndicatorArrowDown:
    case QStyle::PE_IndicatorArrowLeft:
    case QStyle::PE_IndicatorArrowRight:
    case QStyle::PE_IndicatorToolBarHandle:
    case QStyle::PE_IndicatorToolBarSeparator:
        return true;
    default:
        return false;
    }
}

// Plays the same role for drawControl. CE_ToolButtonLabel is not listed, so the label that
// drawToolButton requests is drawn by the base style, using the panel palette it is given.
bool isPanelControl(QStyle::ControlElement element)
{
    switch (element) {
    case QStyle::CE_ToolBar:
    case QStyle::CE_MenuBarEmptyArea:
    case QStyle::CE_MenuBarItem:
    case QStyle::CE_SizeGrip:
    case QStyle::CE_ComboBoxLabel:
        return true;
    default:
        return false;
    }
}

// Returns a copy of color with its alpha (0 to 255) replaced; the argument itself is untouched.
QColor withAlpha(const QColor& color, int alpha)
{
    QColor result = color;
    result.setAlpha(alpha);
    return result;
}

// Same as withAlpha, but the alpha is a fraction from 0 to 1.
QColor withAlphaF(const QColor& color, float alpha)
{
    QColor result = color;
    result.setAlphaF(alpha);
    return result;
}

// Builds a three-point arrow inside a square of side 2·half, where border is the inset from the
// near edge and end is the inset point near the far edge. Example for size 10: border 2, half 5,
// end 8. The up arrow is then (2,5),(5,2),(8,5), with its tip at the top centre.
QPolygon arrowTriangle(QStyle::PrimitiveElement element, int border, int half, int end)
{
    QPolygon triangle;
    switch (element) {
    case QStyle::PE_IndicatorArrowUp:
        triangle.setPoints(3, border, half, half, border, end, half);
        break;
    case QStyle::PE_IndicatorArrowDown:
        triangle.setPoints(3, border, half, half, end, end, half);
        break;
    case QStyle::PE_IndicatorArrowRight:
        triangle.setPoints(3, end, half, half, border, half, end);
        break;
    default:
        // Covers the left arrow and any other element: the tip sits at (border, half) on the left,
        // and the base edge is at x = half.
        triangle.setPoints(3, border, half, half, border, half, end);
        break;
    }
    return triangle;
}

// Writes the color into every color group, so enabled, disabled and inactive states all share it.
void setButtonTextColor(QPalette& palette, const QColor& color)
{
    palette.setBrush(QPalette::All, QPalette::ButtonText, color);
}

void setTextColor(QPalette& palette, const QColor& color)
{
    palette.setBrush(QPalette::All, QPalette::Text, color);
}

} // namespace

// Walks from widget up through its parents. If any ancestor has _q_custom_style_disabled set to
// true, the panel look is switched off for the whole subtree. A null widget yields true.
bool styleEnabled(const QWidget* widget)
{
    for (const QWidget* current = widget; current; current = current->parentWidget()) {
        if (current->property("_q_custom_style_disabled").toBool()) {
            return false;
        }
    }
    return true;
}

// True when the widget or any ancestor has the panelwidget property, or is a tool bar or menu bar
// not disabled by styleEnabled. The property bypasses styleEnabled. A null widget yields false, so
// queries made without a widget get the base style's behaviour.
bool panelWidget(const QWidget* widget)
{
    for (const QWidget* current = widget; current; current = current->parentWidget()) {
        if (qobject_cast<const QToolBar*>(current) && styleEnabled(current)) {
            return true;
        }
        if (qobject_cast<const QMenuBar*>(current) && styleEnabled(current)) {
            return true;
        }
        if (current->property("panelwidget").toBool()) {
            return true;
        }
    }
    return false;
}

// The All writes come before the Disabled ones so that disabled text keeps its reduced alpha of
// 100 instead of being overwritten by the full panel text color.
QPalette panelPalette(const QPalette& oldPalette)
{
    const QColor text = StyleHelper::panelTextColor();
    const QColor disabledText = withAlpha(text, 100);
    QPalette palette = oldPalette;
    palette.setBrush(QPalette::All, QPalette::WindowText, text);
    palette.setBrush(QPalette::All, QPalette::ButtonText, text);
    palette.setBrush(QPalette::Disabled, QPalette::WindowText, disabledText);
    palette.setBrush(QPalette::Disabled, QPalette::ButtonText, disabledText);
    return palette;
}

// Nine-slice drawing. Corners keep their pixel size, edges stretch along one axis, and the middle
// stretches both ways to fill rect. Example: a 20×20 image with margins of 2 drawn into a 100×22
// rect maps the 16×16 source centre onto 96×18. A null image draws nothing.
void drawCornerImage(const QImage& image, QPainter* painter, QRect rect, int left, int top, int right, int bottom)
{
    if (image.isNull()) {
        return;
    }
    const QSize size = image.size();
    const int w = rect.width();
    const int h = rect.height();
    const int x = rect.x();
    const int y = rect.y();
    const int innerW = w - left - right;
    const int innerH = h - top - bottom;
    const int srcInnerW = size.width() - left - right;
    const int srcInnerH = size.height() - top - bottom;
    // The top row is drawn only when there is a top margin: first the stretched edge, then the two
    // fixed corners.
    if (top > 0) {
        painter->drawImage(QRect(x + left, y, innerW, top), image, QRect(left, 0, srcInnerW, top));
        if (left > 0) {
            painter->drawImage(QRect(x, y, left, top), image, QRect(0, 0, left, top));
        }
        if (right > 0) {
            painter->drawImage(QRect(x + w - right, y, right, top), image, QRect(size.width() - right, 0, right, top));
        }
    }
    if (left > 0) {
        painter->drawImage(QRect(x, y + top, left, innerH), image, QRect(0, top, left, srcInnerH));
    }
    // The centre is always drawn. With all margins zero, this is a plain scaled copy of the whole
    // image.
    painter->drawImage(QRect(x + left, y + top, innerW, innerH), image, QRect(left, top, srcInnerW, srcInnerH));
    if (right > 0) {
        painter->drawImage(QRect(x + w - right, y + top, right, innerH), image,
                           QRect(size.width() - right, top, right, srcInnerH));
    }
    if (bottom > 0) {
        painter->drawImage(QRect(x + left, y + h - bottom, innerW, bottom), image,
                           QRect(left, size.height() - bottom, srcInnerW, bottom));
        if (left > 0) {
            painter->drawImage(QRect(x, y + h - bottom, left, bottom), image,
                               QRect(0, size.height() - bottom, left, bottom));
        }
        if (right > 0) {
            painter->drawImage(QRect(x + w - right, y + h - bottom, right, bottom), image,
                               QRect(size.width() - right, size.height() - bottom, right, bottom));
        }
    }
}

// ---------------------------------------------------------------------------
// Construction, polishing, metrics

ManhattanStyle::ManhattanStyle(const QString& baseStyleName)
    : QProxyStyle(createBaseStyle(baseStyleName)), m_d(std::make_unique<ManhattanStyleData>())
{
    // Keeps the pointer the proxy was built with, so later calls reach the base style directly.
    m_d->baseStyle = baseStyle();
    // These pictures are optional: without them a line edit shows only its
    // Base fill and its hover or focus outline.
    m_d->inputFieldImage.load(QStringLiteral(":/core/images/inputfield.png"));
    m_d->inputFieldDisabledImage.load(QStringLiteral(":/core/images/inputfield_disabled.png"));
}

// Deletes the base style and clears the pointer, then releases the private data, including the
// animator and the animations it holds.
ManhattanStyle::~ManhattanStyle()
{
    delete m_d->baseStyle;
    m_d->baseStyle = nullptr;
    m_d.reset();
}

QStyle* ManhattanStyle::systemStyle() const
{
    return m_d->baseStyle;
}

const StyleAnimator& ManhattanStyle::animator() const
{
    return m_d->animator;
}

bool ManhattanStyle::event(QEvent* event)
{
    // Events are handled by the base style's own event handler rather than by the proxy's.
    return static_cast<QObject*>(m_d->baseStyle)->event(event);
}

void ManhattanStyle::polish(QWidget* widget)
{
    // The base style polishes first. The panel changes below are applied on top of its settings
    // and only for widgets for which panelWidget holds.
    m_d->baseStyle->polish(widget);

    // The KDE Oxygen style drags tool bars by an event filter, which fights
    // the panel look; it cannot be a base style on Qt 6 but is still handled.
    if (m_d->baseStyle->inherits("OxygenStyle") && qobject_cast<QToolBar*>(widget)) {
        widget->removeEventFilter(m_d->baseStyle);
    }
    // Widgets outside any panel keep exactly what the base style gave them.
    if (!panelWidget(widget)) {
        return;
    }
    widget->setAttribute(Qt::WA_LayoutUsesWidgetRect, true);
    // The else-if chain means the first matching type wins. For example, a QToolBar with
    // panelwidget_singlerow gets only the fixed height of 58.
    if (qobject_cast<QToolButton*>(widget)) {
        // Without WA_Hover, Qt sends no State_MouseOver, so the hover fade in
        // startToolButtonTransition and the line-edit hover outline would never appear.
        widget->setAttribute(Qt::WA_Hover);
        widget->setMaximumHeight(56);
    } else if (qobject_cast<QLineEdit*>(widget)) {
        widget->setAttribute(Qt::WA_Hover);
        widget->setMaximumHeight(22);
    } else if (qobject_cast<QLabel*>(widget)) {
        // Labels get only the panel palette, so their text uses the panel text colors.
        widget->setPalette(panelPalette(widget->palette()));
    } else if (qobject_cast<QToolBar*>(widget) || widget->property("panelwidget_singlerow").toBool()) {
        widget->setFixedHeight(58);
    } else if (qobject_cast<QComboBox*>(widget)) {
        widget->setMaximumHeight(22);
        widget->setAttribute(Qt::WA_Hover);
    }
}

// Undoes part of polish: the layout attribute for panel widgets, and hover for tab bars, tool bars
// and combo boxes. Size limits and palettes set by polish are left as they are.
void ManhattanStyle::unpolish(QWidget* widget)
{
    m_d->baseStyle->unpolish(widget);
    if (!panelWidget(widget)) {
        return;
    }
    widget->setAttribute(Qt::WA_LayoutUsesWidgetRect, false);
    if (qobject_cast<QTabBar*>(widget) || qobject_cast<QToolBar*>(widget) || qobject_cast<QComboBox*>(widget)) {
        widget->setAttribute(Qt::WA_Hover, false);
    }
}

void ManhattanStyle::polish(QApplication* app)
{
    // Application and palette polishing are left entirely to the base style.
    m_d->baseStyle->polish(app);
}

void ManhattanStyle::unpolish(QApplication* app)
{
    m_d->baseStyle->unpolish(app);
}

void ManhattanStyle::polish(QPalette& palette)
{
    m_d->baseStyle->polish(palette);
}

QPalette ManhattanStyle::standardPalette() const
{
    return m_d->baseStyle->standardPalette();
}

QRect ManhattanStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    // Geometry and hit testing come unchanged from the base style. The panel look changes painting
    // and metrics, but not where sub-controls lie.
    return m_d->baseStyle->subElementRect(element, option, widget);
}

QStyle::SubControl ManhattanStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                         const QPoint& pos, const QWidget* widget) const
{
    return m_d->baseStyle->hitTestComplexControl(control, option, pos, widget);
}

QRect ManhattanStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                     const QWidget* widget) const
{
    return m_d->baseStyle->subControlRect(control, option, subControl, widget);
}

int ManhattanStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // The base value is always computed first, then replaced only for the listed metrics. Because
    // panelWidget(nullptr) is false, widget-less callers such as drawArrow receive the base value.
    const int baseValue = m_d->baseStyle->pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
    case PM_MenuBarPanelWidth:
    case PM_ToolBarItemSpacing:
    case PM_ToolBarItemMargin:
        // Inside a panel, button shifts, menu-bar panel width, and tool-bar spacing and margin are
        // zero, so pressed contents do not move and items sit flush.
        return panelWidget(widget) ? 0 : baseValue;
    case PM_DefaultFrameWidth:
        // Only line edits inside a panel get a one-pixel frame, matching the one-pixel inset that
        // drawLineEditPanel fills with Base.
        return qobject_cast<const QLineEdit*>(widget) && panelWidget(widget) ? 1 : baseValue;
    case PM_MenuPanelWidth:
    case PM_MenuBarVMargin:
    case PM_MenuBarHMargin:
    case PM_ToolBarFrameWidth:
        return panelWidget(widget) ? 1 : baseValue;
    case PM_SplitterWidth:
        // Splitters marked minisplitter are one pixel wide whether or not they sit in a panel.
        return widget && widget->property("minisplitter").toBool() ? 1 : baseValue;
    case PM_ToolBarIconSize:
        return panelWidget(widget) ? 16 : baseValue;
    default:
        return baseValue;
    }
}

QSize ManhattanStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                       const QWidget* widget) const
{
    // The base size is computed first, but a minisplitter returns 1×1 regardless of it.
    QSize result = m_d->baseStyle->sizeFromContents(type, option, size, widget);
    if (type == CT_Splitter && widget && widget->property("minisplitter").toBool()) {
        return QSize(1, 1);
    }
    if (type == CT_ComboBox && panelWidget(widget)) {
        // Panel combo boxes are widened by 14 pixels over the base size.
        result.rwidth() += 14;
    }
    return result;
}

int ManhattanStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* returnData) const
{
    // The base is queried first even when the result is overridden, so returnData is still filled
    // by the base style.
    const int baseValue = m_d->baseStyle->styleHint(hint, option, widget, returnData);
    if (hint == SH_EtchDisabledText && panelWidget(widget)) {
        return 0;
    }
    if (hint == SH_ItemView_PaintAlternatingRowColorsForEmptyArea && widget &&
        widget->property("AlternateEmpty").toBool()) {
        // The AlternateEmpty property forces alternating row colors into the empty area of item
        // views, in or out of a panel.
        return 1;
    }
    return baseValue;
}

QPixmap ManhattanStyle::standardPixmap(StandardPixmap standardPixmap, const QStyleOption* option,
                                       const QWidget* widget) const
{
    // A widget outside any panel gets the base pixmap. A panel widget, or a call with no widget at
    // all, falls through to the switch.
    if (widget && !panelWidget(widget)) {
        return m_d->baseStyle->standardPixmap(standardPixmap, option, widget);
    }
    switch (standardPixmap) {
    case SP_TitleBarCloseButton: {
        // The static pixmap is loaded from resources on first use and then returned on every later
        // call.
        static const QPixmap closeButton(QStringLiteral(":/core/images/closebutton.png"));
        return closeButton;
    }
    case SP_ToolBarHorizontalExtensionButton: {
        static const QPixmap extButton(QStringLiteral(":/core/images/extension.png"));
        return extButton;
    }
    default:
        return m_d->baseStyle->standardPixmap(standardPixmap, option, widget);
    }
}

QIcon ManhattanStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    // These two icons are routed through standardPixmap so they follow its panel rule. All other
    // icons come from the base style.
    if (standardIcon == SP_TitleBarCloseButton || standardIcon == SP_ToolBarHorizontalExtensionButton) {
        return QIcon(standardPixmap(standardIcon, option, widget));
    }
    return m_d->baseStyle->standardIcon(standardIcon, option, widget);
}

int ManhattanStyle::layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                                  Qt::Orientation orientation, const QStyleOption* option, const QWidget* widget) const
{
    return m_d->baseStyle->layoutSpacing(control1, control2, orientation, option, widget);
}

QPixmap ManhattanStyle::generatedIconPixmap(QIcon::Mode iconMode, const QPixmap& pixmap,
                                            const QStyleOption* option) const
{
    return m_d->baseStyle->generatedIconPixmap(iconMode, pixmap, option);
}

// ---------------------------------------------------------------------------
// Primitives

void ManhattanStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    // Only panel primitives of panel widgets are drawn here. Everything else is passed on
    // untouched.
    if (!panelWidget(widget) || !isPanelPrimitive(element)) {
        m_d->baseStyle->drawPrimitive(element, option, painter, widget);
        return;
    }
    // Nothing sensible fits an empty rectangle, and the transition pictures
    // could not even be allocated.
    if (option->rect.isEmpty()) {
        return;
    }
    // Every real paint of a panel tool button first compares its state with the one stored on the
    // widget. Copies marked with animationFrameBit are the fade pictures themselves; skipping them
    // keeps startToolButtonTransition from re-entering while painting them. A widget is required
    // because the state is stored as widget properties.
    if (widget && element == PE_PanelButtonTool && !(option->state & animationFrameBit)) {
        startToolButtonTransition(option, widget);
    }
    switch (element) {
    case PE_PanelButtonTool:
        drawToolButtonPanel(option, painter, widget);
        break;
    case PE_PanelLineEdit:
        drawLineEditPanel(option, painter);
        break;
    case PE_IndicatorArrowUp:
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowLeft:
    case PE_IndicatorArrowRight:
        drawArrow(element, option, painter);
        break;
    case PE_IndicatorToolBarHandle:
        drawToolBarHandle(option, painter);
        break;
    case PE_IndicatorToolBarSeparator:
        drawToolBarSeparator(option, painter);
        break;
    default:
        break;
    }
}

// Compares the state and rect stored at the previous paint with the current ones, storing the new
// values straight away. A changed rect drops any running fade. Otherwise, a change in On or
// MouseOver builds a Transition from a start picture and an end picture, registers it with the
// animator, and sets its duration and start time.
void ManhattanStyle::startToolButtonTransition(const QStyleOption* option, const QWidget* widget) const
{
    // The style remembers on the widget how its panel looked at the last
    // paint, so that it can fade from that look to the new one.
    QWidget* target = const_cast<QWidget*>(widget);
    // On the first paint both properties are absent: toInt gives 0 and toRect a null rect. That
    // differs from any non-empty widget rect, so no fade starts and the current state is simply
    // recorded.
    const int oldState = target->property("_q_stylestate").toInt();
    const QRect oldRect = target->property("_q_stylerect").toRect();
    const QRect newRect = target->rect();
    target->setProperty("_q_stylestate", static_cast<int>(option->state.toInt()));
    target->setProperty("_q_stylerect", newRect);

    // A resize makes pictures of the old size useless, so any running fade is stopped and the new
    // look appears at once.
    if (oldRect != newRect) {
        m_d->animator.stopAnimation(widget);
        return;
    }
    // Only On and MouseOver changes fade. A press that toggles only Sunken repaints immediately
    // with the static look.
    const State tracked = State_On | State_MouseOver;
    const State previous = State::fromInt(oldState);
    if ((option->state & tracked) == (previous & tracked)) {
        return;
    }

    // Both pictures match the option rect and start fully transparent, so areas the panel leaves
    // unpainted stay see-through when blended.
    QImage startImage(option->rect.size(), QImage::Format_ARGB32_Premultiplied);
    QImage endImage(option->rect.size(), QImage::Format_ARGB32_Premultiplied);
    startImage.fill(0);
    endImage.fill(0);

    Animation* current = m_d->animator.widgetAnimation(widget);
    auto* transition = new Transition;
    transition->widget = target;

    QStyleOption startOption(*option);
    // The start picture uses every flag from the last paint plus the marker bit, so
    // drawToolButtonPanel paints it statically.
    startOption.state = previous | animationFrameBit;
    {
        // Both pictures are painted in the option's coordinates.
        QPainter startPainter(&startImage);
        startPainter.translate(-option->rect.topLeft());
        // When a fade is still running, its current frame becomes the new start picture, so a
        // reversed hover continues from what is on screen. It is painted before stopAnimation is
        // called on it.
        if (current) {
            current->paint(&startPainter, &startOption);
            m_d->animator.stopAnimation(widget);
        } else {
            drawPrimitive(PE_PanelButtonTool, &startOption, &startPainter, widget);
        }
    }
    transition->startImage = startImage;
    // The animator owns the transition from here on. The end picture is painted after
    // registration, and the marker bit keeps that paint from showing the animation.
    m_d->animator.startAnimation(transition);

    QStyleOption endOption(*option);
    endOption.state |= animationFrameBit;
    {
        QPainter endPainter(&endImage);
        endPainter.translate(-option->rect.topLeft());
        drawPrimitive(PE_PanelButtonTool, &endOption, &endPainter, widget);
    }
    transition->endImage = endImage;
    // Leaving a button fades out slower than entering it fades in.
    transition->duration = (previous & State_MouseOver) ? 150 : 75;
    // The clock starts only after both pictures are painted, so painting time is not counted in
    // the fade.
    transition->startTime = QTime::currentTime();
}

void ManhattanStyle::drawToolButtonPanel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    // While an animation exists for the widget, a real paint shows its blended frame instead of
    // the static look.
    Animation* animation = m_d->animator.widgetAnimation(widget);
    if (!(option->state & animationFrameBit) && animation) {
        animation->paint(painter, option);
        return;
    }
    const QRect& rect = option->rect;
    // Sunken and On both count as pressed, so a checked button keeps the darkened look.
    const bool pressed = option->state & (State_Sunken | State_On);
    painter->setPen(QColor(0, 0, 0, 30));
    if (pressed) {
        painter->fillRect(rect, QColor(0, 0, 0, 40));
        painter->drawLine(rect.left() + 1, rect.top(), rect.right() - 1, rect.top());
        painter->drawLine(rect.topLeft(), rect.bottomLeft());
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->setPen(QColor(255, 255, 255, 30));
    } else if ((option->state & State_Enabled) && (option->state & State_MouseOver)) {
        painter->fillRect(rect, QColor(255, 255, 255, 37));
    }
}

void ManhattanStyle::drawLineEditPanel(const QStyleOption* option, QPainter* painter) const
{
    // save and restore give the caller back its pen and brush origin.
    painter->save();
    const QRect filled = option->rect.adjusted(1, 1, -1, -1);
    // Setting the brush origin to the fill's corner makes a patterned Base brush start at the
    // field, not at the widget origin.
    painter->setBrushOrigin(filled.topLeft());
    painter->fillRect(filled, option->palette.base());

    const QImage& frame = (option->state & State_Enabled) ? m_d->inputFieldImage : m_d->inputFieldDisabledImage;
    drawCornerImage(frame, painter, option->rect, cornerMargin, cornerMargin, cornerMargin, cornerMargin);

    // Focus takes precedence over hover: alpha 100 with focus, 50 for hover alone.
    if (option->state & (State_HasFocus | State_MouseOver)) {
        const int alpha = (option->state & State_HasFocus) ? 100 : 50;
        painter->setPen(
            QPen(withAlpha(StyleHelper::baseColor(), alpha), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // A one-pixel pen makes drawRect one pixel wider and taller than its rect. Shrinking by
        // (1,1,-2,-2) therefore places the outline exactly on the ring of pixels just inside the
        // frame.
        painter->drawRect(option->rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}

// Renders the arrow once per state, element, size and palette into a cached pixmap, then centres
// it in rect. A rect one pixel or less wide or high draws nothing.
void ManhattanStyle::drawArrow(PrimitiveElement element, const QStyleOption* option, QPainter* painter) const
{
    const QRect& rect = option->rect;
    if (rect.width() <= 1 || rect.height() <= 1) {
        return;
    }
    const int size = qMin(rect.width(), rect.height());
    // The class name keeps this style's entries apart from other styles sharing QPixmapCache. The
    // state is included, so hover and press each get their own entry.
    const QString key = QString::asprintf("%s-%s-%d-%d-%d-%lld", "$qt_ia", metaObject()->className(),
                                          static_cast<int>(option->state.toInt()), static_cast<int>(element), size,
                                          static_cast<long long>(option->palette.cacheKey()));
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // Example for size 11: border 2, square 10, half 5, end 8. Rounding the square down to an
        // even side makes half its exact centre.
        const int border = size / 5;
        const int square = 2 * (size / 2);
        const int half = square / 2;
        const int end = square - border;

        QImage image(square, square, QImage::Format_ARGB32);
        image.fill(static_cast<uint>(Qt::transparent));
        QPainter imagePainter(&image);
        imagePainter.setRenderHint(QPainter::Antialiasing, true);
        // The half-pixel offset places antialiased edges on pixel centres.
        imagePainter.translate(0.5, 0.5);

        const QPolygon triangle = arrowTriangle(element, border, half, end);
        int shiftX = 0;
        int shiftY = 0;
        if (option->state & State_Sunken) {
            // Called without a widget, so these are the base style's shift values.
            shiftX = pixelMetric(PM_ButtonShiftHorizontal);
            shiftY = pixelMetric(PM_ButtonShiftVertical);
        }
        const QRect bounds = triangle.boundingRect();
        const int centerX = (bounds.left() + bounds.right()) / 2;
        const int centerY = (bounds.top() + bounds.bottom()) / 2;
        // Moves the triangle's bounding-box centre to half, less one, plus any press shift.
        // Example for an up arrow with size 10: the bounds run (2,2) to (8,5), giving centre (5,3)
        // and a translation of (-1,1).
        imagePainter.translate(half - centerX - 1 + shiftX, half - centerY - 1 + shiftY);

        if (option->state & State_Enabled) {
            // A dark copy one pixel lower gives the white arrow an engraved look.
            const QColor shadow(0, 0, 0, 100);
            imagePainter.translate(0, 1);
            imagePainter.setPen(shadow);
            imagePainter.setBrush(shadow);
            imagePainter.drawPolygon(triangle);
            imagePainter.translate(0, -1);
            const QColor light(255, 255, 255, 210);
            imagePainter.setPen(light);
            imagePainter.setBrush(light);
        } else {
            const QColor mid = option->palette.mid().color();
            imagePainter.setPen(mid);
            imagePainter.setBrush(mid);
        }
        imagePainter.drawPolygon(triangle);
        imagePainter.end();
        pixmap = QPixmap::fromImage(image);
        QPixmapCache::insert(key, pixmap);
    }
    // The pixmap is size rounded down to even. Example: a 20×11 rect gives size 11, drawn at x
    // offset 4 and y offset 0.
    const int x = rect.x() + (rect.width() - size) / 2;
    const int y = rect.y() + (rect.height() - size) / 2;
    painter->drawPixmap(x, y, pixmap);
}

// Adds 2×2 dots every 6 pixels down the handle of a horizontal bar, or across that of a vertical
// one, stopping 8 pixels before the end. The path is then filled four times: light, dark offset by
// (1,1), light at (3,3) and dark at (4,4), giving two rows of engraved dots.
void ManhattanStyle::drawToolBarHandle(const QStyleOption* option, QPainter* painter) const
{
    const bool horizontal = option->state & State_Horizontal;
    const QRect& rect = option->rect;
    painter->save();
    QPainterPath path;
    // The dots start at fixed offsets from the painter's origin, where the
    // tool-bar layout puts the handle.
    const int step = horizontal ? 1 : 0;
    // Example: a horizontal handle at (0,0) that is 40 high gives x 2 and y 6, with dots at y 6,
    // 12, 18, 24 and 30.
    int x = (rect.x() + step) != 0 ? 2 : 6;
    int y = (rect.y() + step) != 0 ? 6 : 2;
    if (horizontal) {
        for (; y < rect.height() - 8; y += 6) {
            path.moveTo(x, y);
            path.addRect(x, y, 2, 2);
        }
    } else {
        for (; x < rect.width() - 8; x += 6) {
            path.moveTo(x, y);
            path.addRect(x, y, 2, 2);
        }
    }
    painter->setPen(Qt::NoPen);
    const QColor dark = withAlphaF(StyleHelper::borderColor(), 0.4f);
    const QColor light = withAlphaF(StyleHelper::baseColor(), 0.4f);
    painter->fillPath(path, light);
    // The inner save lets the first dark copy be undone before the second pair is offset by three
    // pixels. The outer restore then removes the remaining translations.
    painter->save();
    painter->translate(1, 1);
    painter->fillPath(path, dark);
    painter->restore();
    painter->translate(3, 3);
    painter->fillPath(path, light);
    painter->translate(1, 1);
    painter->fillPath(path, dark);
    painter->restore();
}

void ManhattanStyle::drawToolBarSeparator(const QStyleOption* option, QPainter* painter) const
{
    const QRect& rect = option->rect;
    painter->setPen(withAlpha(StyleHelper::borderColor(), 100));
    // A horizontal bar gets a vertical line at mid-width, 6 pixels short of each end, in the
    // border color. A vertical bar gets a horizontal line from a darkened window color.
    if (option->state & State_Horizontal) {
        const int x = rect.left() + rect.width() / 2;
        painter->drawLine(x, rect.bottom() - 6, x, rect.top() + 6);
    } else {
        painter->setPen(option->palette.window().color().darker(110));
        const int y = rect.top() + rect.height() / 2;
        painter->drawLine(rect.left() + 6, y, rect.right() - 6, y);
    }
}

// ---------------------------------------------------------------------------
// Controls

void ManhattanStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    // Panel controls of panel widgets are drawn here; everything else goes to the base style.
    if (!panelWidget(widget) || !isPanelControl(element)) {
        m_d->baseStyle->drawControl(element, option, painter, widget);
        return;
    }
    if (option->rect.isEmpty()) {
        return;
    }
    switch (element) {
    case CE_ToolBar:
        drawToolBar(option, painter, widget);
        break;
    case CE_MenuBarEmptyArea:
        drawMenuBarEmptyArea(option, painter);
        break;
    case CE_MenuBarItem:
        drawMenuBarItem(option, painter, widget);
        break;
    case CE_SizeGrip:
        drawSizeGrip(option, painter);
        break;
    case CE_ComboBoxLabel:
        // A combo label drawn with any other option type is silently skipped.
        if (const auto* comboBox = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            drawComboBoxLabel(comboBox, painter, widget);
        }
        break;
    default:
        break;
    }
}

// Looks up a bar picture keyed by width, height and base color. When an entry exists, the bar is
// painted directly onto painter. On a miss, it is painted into a new pixmap through an offscreen
// painter, and that pixmap is drawn and then inserted into the cache.
void ManhattanStyle::drawToolBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const QRect& rect = option->rect;
    const QString key = QString::asprintf("mh_toolbar %d %d %d", rect.width(), rect.height(),
                                          static_cast<int>(StyleHelper::baseColor().rgba()));
    QPixmap pixmap;
    const bool cached = QPixmapCache::find(key, &pixmap);
    std::unique_ptr<QPainter> offscreen;
    QPainter* target = painter;
    if (!cached) {
        pixmap = QPixmap(rect.size());
        offscreen = std::make_unique<QPainter>(&pixmap);
        // Painting in the option's coordinates makes the first, off-screen
        // paint identical to later direct ones wherever the bar lies.
        offscreen->translate(-rect.topLeft());
        target = offscreen.get();
    }

    // The gradient runs over the whole window, so that all bars of a window
    // join into one surface.
    const QWidget* window = widget->window();
    // The difference is minus the widget's position in its window. Example: a bar at (0,30) gives
    // offset (0,-30), so the gradient starts 30 pixels above the bar and spans the window's size.
    const QPoint offset = window->mapToGlobal(rect.topLeft()) - widget->mapToGlobal(rect.topLeft());
    const QRect gradientSpan(offset, window->size());
    const bool horizontal = option->state & State_Horizontal;
    if (horizontal) {
        StyleHelper::horizontalGradient(target, gradientSpan, rect);
    } else {
        StyleHelper::verticalGradient(target, gradientSpan, rect);
    }

    target->setPen(StyleHelper::borderColor());
    const QColor light(255, 255, 255, 40);
    if (horizontal) {
        // With topBorder set, the dark border is at the top with a light line below it. Otherwise
        // the border is at the bottom and the light line at the top. Vertical bars get border
        // lines on both sides.
        if (widget->property("topBorder").toBool()) {
            target->drawLine(rect.topLeft(), rect.topRight());
            target->setPen(light);
            target->drawLine(rect.left(), rect.top() + 1, rect.right(), rect.top() + 1);
        } else {
            target->drawLine(rect.bottomLeft(), rect.bottomRight());
            target->setPen(light);
            target->drawLine(rect.topLeft(), rect.topRight());
        }
    } else {
        target->drawLine(rect.topLeft(), rect.bottomLeft());
        target->drawLine(rect.topRight(), rect.bottomRight());
    }

    if (!cached) {
        // The offscreen painter must end before its pixmap is drawn and stored.
        offscreen->end();
        painter->drawPixmap(rect.topLeft(), pixmap);
        QPixmapCache::insert(key, pixmap);
    }
}

void ManhattanStyle::drawMenuBarEmptyArea(const QStyleOption* option, QPainter* painter) const
{
    // Source and target rect are the same, so the menu gradient covers exactly the empty area. A
    // border line then closes it at the bottom.
    StyleHelper::menuGradient(painter, option->rect, option->rect);
    painter->save();
    painter->setPen(StyleHelper::borderColor());
    painter->drawLine(option->rect.bottomLeft(), option->rect.bottomRight());
    painter->restore();
}

// Paints the gradient, then the common item drawing with black text (gray when disabled). That
// call goes to QCommonStyle, not the base style. When the item is selected and sunken, it adds a
// lighter gradient, outlines and faint corner points, then draws the text twice: translucent black
// one pixel lower, then white on top.
void ManhattanStyle::drawMenuBarItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    painter->save();
    const auto* menuItem = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!menuItem) {
        // Balances the save above before leaving without a menu-item option.
        painter->restore();
        return;
    }
    const QColor outline = StyleHelper::borderColor().lighter(120);
    const bool active = (option->state & State_Selected) && (option->state & State_Sunken);
    const bool disabled = !(option->state & State_Enabled);
    const QRect& rect = option->rect;

    StyleHelper::menuGradient(painter, rect, rect);

    QStyleOptionMenuItem item = *menuItem;
    QPalette itemPalette = item.palette;
    setButtonTextColor(itemPalette, disabled ? QColor(Qt::gray) : QColor(Qt::black));
    item.palette = itemPalette;
    QCommonStyle::drawControl(CE_MenuBarItem, &item, painter, widget);

    if (active) {
        const QRect highlight = rect.adjusted(1, 1, -1, 0);
        QLinearGradient gradient(highlight.topLeft(), highlight.bottomLeft());
        gradient.setColorAt(0, StyleHelper::baseColor().lighter(120));
        gradient.setColorAt(1, StyleHelper::baseColor().lighter(130));
        painter->fillRect(highlight, gradient);

        painter->setPen(QPen(outline, 0));
        painter->drawLine(rect.left(), rect.top() + 1, rect.left(), rect.bottom());
        painter->drawLine(rect.right(), rect.top() + 1, rect.right(), rect.bottom());
        painter->drawLine(rect.left() + 1, rect.top(), rect.right() - 1, rect.top());
        painter->setPen(QPen(withAlpha(outline, 60), 0));
        painter->drawPoint(rect.topLeft());
        painter->drawPoint(rect.topRight());

        int flags = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
        // The mnemonic is hidden whenever SH_UnderlineShortcut, asked through this style, says so.
        if (!styleHint(SH_UnderlineShortcut, &item, widget)) {
            flags |= Qt::TextHideMnemonic;
        }
        const bool enabled = option->state & State_Enabled;
        QPalette textPalette = item.palette;
        setTextColor(textPalette, disabled ? QColor(Qt::gray) : QColor(0, 0, 0, 60));
        drawItemText(painter, item.rect.translated(0, 1), flags, textPalette, enabled, item.text, QPalette::Text);
        setTextColor(textPalette, disabled ? QColor(Qt::gray) : QColor(Qt::white));
        drawItemText(painter, item.rect, flags, textPalette, enabled, item.text, QPalette::Text);
    }
    painter->restore();
}

void ManhattanStyle::drawSizeGrip(const QStyleOption* option, QPainter* painter) const
{
    painter->save();
    const QColor color = withAlphaF(Qt::white, 0.1f);
    const int x = option->rect.x();
    const int y = option->rect.y();
    const int w = option->rect.width();
    const int h = option->rect.height();
    const int s = qMin(w, h);
    if (h > w) {
        painter->translate(0, h - w);
    } else {
        painter->translate(w - h, 0);
    }
    painter->setPen(color);
    for (int i = 0; i < 4; ++i) {
        if (option->direction == Qt::RightToLeft) {
            painter->drawLine(x, y + 4 * i, x + s - 4 * i, s);
        } else {
            painter->drawLine(x + 4 * i, s, s, y + 4 * i);
        }
    }
    painter->restore();
}

void ManhattanStyle::drawComboBoxLabel(const QStyleOptionComboBox* option, QPainter* painter,
                                       const QWidget* widget) const
{
    // The edit field comes from the base style's geometry, since subControlRect forwards there.
    QRect editRect = subControlRect(CC_ComboBox, option, SC_ComboBoxEditField, widget);
    QPalette palette = option->palette;
    const bool enabled = option->state & State_Enabled;
    if (!option->currentIcon.isNull()) {
        const QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
        const QPixmap pixmap = option->currentIcon.pixmap(option->iconSize, mode);
        const int iconWidth = option->iconSize.width();
        QRect iconRect(editRect);
        iconRect.setWidth(iconWidth + 4);
        // alignedRect puts the icon area at the leading edge, flipping it to the right for
        // right-to-left layouts.
        iconRect = alignedRect(option->direction, Qt::AlignLeft | Qt::AlignVCenter, iconRect.size(), editRect);
        if (option->editable) {
            painter->fillRect(iconRect, palette.brush(QPalette::Base));
        }
        drawItemPixmap(painter, iconRect, Qt::AlignCenter, pixmap);
        if (option->direction == Qt::RightToLeft) {
            editRect.translate(-4 - iconWidth, 0);
        } else {
            // Example with a 16-pixel icon: the icon area is 20 wide, and the text rect moves 20
            // pixels away from it. The adjust below then pulls in its right edge by 13 more.
            editRect.translate(iconWidth + 4, 0);
        }
        // Leaves room for the drop-down arrow.
        editRect.adjust(0, 0, -13, 0);
    }

    setButtonTextColor(palette, QColor(0, 0, 0, 70));
    // The text is elided to the final text rect width, after any icon shift.
    const QString text = option->fontMetrics.elidedText(option->currentText, Qt::ElideRight, editRect.width());
    const int alignment = visualAlignment(option->direction, Qt::AlignLeft | Qt::AlignVCenter);
    // A translucent black copy one pixel lower, drawn before the panel-colored text, gives the
    // engraved look.
    drawItemText(painter, editRect.translated(0, 1), alignment, palette, enabled, text, QPalette::ButtonText);
    setButtonTextColor(palette, StyleHelper::panelTextColor());
    drawItemText(painter, editRect, alignment, palette, enabled, text, QPalette::ButtonText);
}

// ---------------------------------------------------------------------------
// Complex controls

void ManhattanStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                        const QWidget* widget) const
{
    // Only combo boxes and tool buttons under a panel are drawn here.
    if (!panelWidget(widget) || (control != CC_ComboBox && control != CC_ToolButton)) {
        m_d->baseStyle->drawComplexControl(control, option, painter, widget);
        return;
    }
    if (option->rect.isEmpty()) {
        return;
    }
    switch (control) {
    case CC_ComboBox:
        if (const auto* comboBox = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            drawComboBox(comboBox, painter, widget);
        }
        break;
    case CC_ToolButton:
        if (const auto* toolButton = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
            drawToolButton(toolButton, painter, widget);
        }
        break;
    default:
        break;
    }
}

// Draws a divider at the trailing edge, then the panel through PE_PanelButtonTool clipped 2 pixels
// short of the right edge, then the arrows. A combo with neither text nor icon is drawn with
// Enabled and Sunken cleared.
void ManhattanStyle::drawComboBox(const QStyleOptionComboBox* option, QPainter* painter, const QWidget* widget) const
{
    const QRect& rect = option->rect;
    painter->save();
    const bool empty = option->currentText.isEmpty() && option->currentIcon.isNull();
    const bool reverse = option->direction == Qt::RightToLeft;

    // A light and a dark line make the engraved divider at the right edge.
    QLinearGradient divider(rect.topRight(), rect.bottomRight());
    divider.setColorAt(0, QColor(255, 255, 255, 20));
    divider.setColorAt(0.4, QColor(255, 255, 255, 60));
    divider.setColorAt(0.7, QColor(255, 255, 255, 50));
    divider.setColorAt(1, QColor(255, 255, 255, 40));
    painter->setPen(QPen(divider, 0));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    // setStops replaces all four light stops with dark ones for the second line, drawn one pixel
    // inside the light one, or at the left edge in right-to-left layouts.
    divider.setStops(
        {{0, QColor(0, 0, 0, 30)}, {0.4, QColor(0, 0, 0, 70)}, {0.7, QColor(0, 0, 0, 70)}, {1, QColor(0, 0, 0, 40)}});
    painter->setPen(QPen(divider, 0));
    if (reverse) {
        painter->drawLine(rect.topLeft(), rect.bottomLeft());
    } else {
        painter->drawLine(rect.right() - 1, rect.top(), rect.right() - 1, rect.bottom());
    }

    QStyleOptionComboBox panel = *option;
    if (empty) {
        // Nothing to choose: look inert.
        panel.state &= ~(State_Enabled | State_Sunken);
    }
    painter->save();
    painter->setClipRect(panel.rect.adjusted(0, 0, -2, 0));
    // Going through this class's drawPrimitive gives panel combo boxes the same hover fade as tool
    // buttons.
    drawPrimitive(PE_PanelButtonTool, &panel, painter, widget);
    painter->restore();

    const int menuButtonWidth = 12;
    const int left = reverse ? rect.left() : rect.right() - menuButtonWidth;
    const int right = reverse ? rect.left() + menuButtonWidth : rect.right();
    // A 9×9 arrow near the 12-pixel button area, offset 6 pixels inward. Example: a rect spanning
    // x 0 to 99 gives left 87, centre 93, and an arrow x of 87.
    QRect arrowRect((left + right) / 2 + (reverse ? 6 : -6), (rect.top() + rect.bottom()) / 2 - 3, 9, 9);
    if (option->state & State_On) {
        // Queries the base style directly, because this class's pixelMetric returns 0 for panel
        // widgets and the arrow would not move.
        arrowRect.translate(m_d->baseStyle->pixelMetric(PM_ButtonShiftHorizontal, option, widget),
                            m_d->baseStyle->pixelMetric(PM_ButtonShiftVertical, option, widget));
    }

    QStyleOptionComboBox arrowOption = *option;
    arrowOption.rect = arrowRect;
    if (empty) {
        arrowOption.state &= ~(State_Enabled | State_Sunken);
    }
    // When the hint is set, an up arrow is drawn 3 pixels above and a down arrow 3 pixels below
    // the arrow rect's position. Otherwise a single down arrow is drawn.
    if (styleHint(SH_ComboBox_Popup, option, widget)) {
        arrowOption.rect.translate(0, -3);
        drawPrimitive(PE_IndicatorArrowUp, &arrowOption, painter, widget);
        arrowOption.rect.translate(0, 6);
        drawPrimitive(PE_IndicatorArrowDown, &arrowOption, painter, widget);
    } else {
        drawPrimitive(PE_IndicatorArrowDown, &arrowOption, painter, widget);
    }
    painter->restore();
}

void ManhattanStyle::drawToolButton(const QStyleOptionToolButton* option, QPainter* painter,
                                    const QWidget* widget) const
{
    const QRect button = subControlRect(CC_ToolButton, option, SC_ToolButton, widget);
    const QRect menuArea = subControlRect(CC_ToolButton, option, SC_ToolButtonMenu, widget);

    State flags = option->state;
    // An auto-raise button loses Raised while the mouse is not over it.
    if ((flags & State_AutoRaise) && !(flags & State_MouseOver)) {
        flags &= ~State_Raised;
    }
    State buttonFlags = flags;
    State menuFlags = flags;
    if (option->state & State_Sunken) {
        if (option->activeSubControls & SC_ToolButton) {
            buttonFlags |= State_Sunken;
        }
        if (option->activeSubControls & SC_ToolButtonMenu) {
            menuFlags |= State_Sunken;
        }
    }

    // A bare option carrying only palette, rect and state, reused for both the main part and the
    // menu part.
    QStyleOption panel(0);
    panel.palette = option->palette;
    if (option->subControls & SC_ToolButton) {
        panel.rect = button;
        panel.state = buttonFlags;
        // Going through drawPrimitive gives the main part of the tool button its fade transitions.
        drawPrimitive(PE_PanelButtonTool, &panel, painter, widget);
    }

    // Focus is shown as a dotted rectangle inset by 2 in translucent panel text color. The
    // caller's pen is restored afterwards.
    if (option->state & State_HasFocus) {
        const QPen oldPen = painter->pen();
        painter->setPen(
            QPen(withAlpha(StyleHelper::panelTextColor(), 120), 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
        painter->drawRect(option->rect.adjusted(2, 2, -2, -2));
        painter->setPen(oldPen);
    }

    QStyleOptionToolButton label = *option;
    label.palette = panelPalette(option->palette);
    // For a tool button this is the base style's frame width, because the one-pixel override
    // applies only to line edits.
    const int frameWidth = pixelMetric(PM_DefaultFrameWidth, option, widget);
    label.rect = button.adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
    // The label is not a panel control, so drawControl passes it to the base style with the panel
    // palette.
    drawControl(CE_ToolButtonLabel, &label, painter, widget);

    if (option->subControls & SC_ToolButtonMenu) {
        panel.state = menuFlags;
        panel.rect = menuArea.adjusted(1, 1, -1, -1);
        // A separate menu part gets a gray line at its left edge when raised, on or sunken, plus a
        // dark fill when sunken. It then gets a down arrow inset by 3 in all.
        if (menuFlags & (State_Sunken | State_On | State_Raised)) {
            painter->setPen(Qt::gray);
            painter->drawLine(panel.rect.topLeft(), panel.rect.bottomLeft());
            if (menuFlags & State_Sunken) {
                painter->fillRect(panel.rect.adjusted(0, -1, 1, 1), QColor(0, 0, 0, 50));
            }
        }
        panel.rect = panel.rect.adjusted(2, 2, -2, -2);
        drawPrimitive(PE_IndicatorArrowDown, &panel, painter, widget);
    } else if (option->features & QStyleOptionToolButton::HasMenu) {
        QStyleOptionToolButton arrow = *option;
        arrow.palette = panelPalette(option->palette);
        // A button with a menu but no separate part gets a small 6×6 arrow. Example: a
        // 30-pixel-high button with right edge 29 gets the arrow at (21,20).
        arrow.rect = QRect(option->rect.right() - 8, option->rect.height() - 10, 6, 6);
        drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
    }
}
