#include "gui/ElidingComboBox.h"

#include "gui/CutTextToolTipDelegate.h"

#include <QEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {

// What the box asks room for, whatever its entries, and the least it takes.
constexpr int kCharacters = 20;
constexpr int kFewestCharacters = 10;

} // namespace

ElidingComboBox::ElidingComboBox(QWidget* parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(kCharacters);
}

QSize ElidingComboBox::minimumSizeHint() const
{
    // QComboBox reckons the characters it asks room for as "X"s.
    QSize least = QComboBox::minimumSizeHint();
    least.rwidth() -= (kCharacters - kFewestCharacters) * fontMetrics().horizontalAdvance(QLatin1Char('X'));
    return least;
}

QString ElidingComboBox::shownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The label draws the entry's icon, then its text.
    if (!option.currentIcon.isNull())
        field.setLeft(field.left() + option.iconSize.width() + 4);
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width() - 2);
}

void ElidingComboBox::paintEvent(QPaintEvent* event)
{
    if (isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    // QComboBox's own painting, the entry's text cut to the field.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    } else {
        option.currentText = shownText();
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool ElidingComboBox::event(QEvent* event)
{
    // A cut entry shows whole in the tool tip; the box's own tip otherwise.
    if (event->type() == QEvent::ToolTip && currentIndex() >= 0 &&
        CutTextToolTipDelegate::showWholeTextTip(event, this, shownText(), currentText()))
        return true;
    return QComboBox::event(event);
}
