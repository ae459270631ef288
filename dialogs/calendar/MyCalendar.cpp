#include "dialogs/calendar/MyCalendar.h"

#include <QDate>
#include <QPainter>
#include <QRect>

MyCalendar::MyCalendar(QWidget* parent) : QCalendarWidget(parent) {}

void MyCalendar::setNoteDateList(QStringList dates)
{
    noteDateList = std::move(dates);
    updateCells();
    update();
}

void MyCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const
{
    // The selected day always looks selected, listed or not.
    const bool marked = date != selectedDate() && noteDateList.contains(date.toString(QStringLiteral("yyyy-MM-dd")));
    if (!marked) {
        QCalendarWidget::paintCell(painter, rect, date);
        return;
    }
    painter->fillRect(rect, Qt::green);
    painter->save();
    painter->setPen(Qt::red);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}
