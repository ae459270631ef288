#include "gui/ElidingCheckBox.h"

#include "gui/CutTextToolTipDelegate.h"

#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// The least of the text the box takes room for.
constexpr int kFewestCharacters = 20;

} // namespace

ElidingCheckBox::ElidingCheckBox(QWidget* parent) : QCheckBox(parent)
{
    // A check box takes its whole text at least; this one may have less.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

QSize ElidingCheckBox::minimumSizeHint() const
{
    QSize least = QCheckBox::minimumSizeHint();
    const int whole = fontMetrics().horizontalAdvance(text());
    const int fewest = kFewestCharacters * fontMetrics().averageCharWidth();
    least.rwidth() -= qMax(0, whole - fewest);
    return least;
}

QString ElidingCheckBox::shownText() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect label = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    return fontMetrics().elidedText(text(), Qt::ElideRight, label.width());
}

void ElidingCheckBox::paintEvent(QPaintEvent*)
{
    // QCheckBox's own painting, its text cut to the room it has.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = shownText();
    painter.drawControl(QStyle::CE_CheckBox, option);
}

bool ElidingCheckBox::event(QEvent* event)
{
    // A cut text shows whole in the tool tip; the box's own tip otherwise.
    if (event->type() == QEvent::ToolTip && CutTextToolTipDelegate::showWholeTextTip(event, this, shownText(), text()))
        return true;
    return QCheckBox::event(event);
}
