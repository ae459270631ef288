/*
 * Keeps the listed days twice: as the list its owner reads back, and as a set that is looked up
 * once for each painted cell. paintCell asks isMarked, and paints a marked day by hand.
 */
#include "dialogs/calendar/MyCalendar.h"

#include <QPainter>

MyCalendar::MyCalendar(QWidget* parent) : QCalendarWidget(parent) {}

void MyCalendar::setNoteDateList(const QStringList& dates)
{
    m_noteDateList = dates;
    m_markedDays = QSet<QString>(dates.cbegin(), dates.cend());
    updateCells();
    update();
}

bool MyCalendar::isMarked(const QDate& date) const
{
    // The exact text: a day written another way ("2024-1-5") marks nothing.
    return date != selectedDate() && m_markedDays.contains(date.toString(QStringLiteral("yyyy-MM-dd")));
}

void MyCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const
{
    if (!isMarked(date)) {
        QCalendarWidget::paintCell(painter, rect, date);
        return;
    }
    // The green fill and red number replace the base cell whole, including its text formats.
    painter->fillRect(rect, Qt::green);
    painter->save();
    painter->setPen(Qt::red);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}
