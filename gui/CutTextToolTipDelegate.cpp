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
    QToolTip::showText(event->globalPos(), wholeTextTip(index.data().toString()), view->viewport(), option.rect);
    return true;
}

bool CutTextToolTipDelegate::showWholeTextTip(QEvent* event, QWidget* widget, const QString& shown,
                                              const QString& whole)
{
    if (event->type() != QEvent::ToolTip || !widget->toolTip().isEmpty() || shown == whole)
        return false;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), wholeTextTip(whole), widget);
    return true;
}

QString CutTextToolTipDelegate::wholeTextTip(const QString& text)
{
    // An address or keyword with "<" is no markup. A keyword of a few
    // hundred characters wraps instead of running past the screen's edges.
    return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(text.toHtmlEscaped());
}
