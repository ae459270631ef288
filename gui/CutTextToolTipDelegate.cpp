#include "gui/CutTextToolTipDelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

CutTextToolTipDelegate::CutTextToolTipDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

bool CutTextToolTipDelegate::isCut(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid() || index.data().toString().isEmpty())
        return false;
    // The width the text asks for on one line, wrapped or not.
    QStyleOptionViewItem oneLine = option;
    oneLine.features &= ~QStyleOptionViewItem::WrapText;
    return sizeHint(oneLine, index).width() > option.rect.width();
}

bool CutTextToolTipDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    if (!event || !view || event->type() != QEvent::ToolTip || index.data(Qt::ToolTipRole).isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    if (!isCut(option, index)) {
        QToolTip::hideText();
        return true;
    }
    // Shown as typed: an address or keyword with "<" is no markup.
    const QString text = index.data().toString().toHtmlEscaped();
    QToolTip::showText(event->globalPos(), QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text),
                       view->viewport(), option.rect);
    return true;
}
