#pragma once

#include <QCalendarWidget>
#include <QStringList>

class QDate;
class QPainter;
class QRect;

// A month calendar that marks the days its owner lists: a listed day other
// than the selected one is filled green with its number in red. The calendar
// knows nothing of what the days stand for; the owner hands it the list again
// whenever it may have changed.
class MyCalendar : public QCalendarWidget
{
    Q_OBJECT

public:
    explicit MyCalendar(QWidget* parent = nullptr);

    // dates: days as "yyyy-MM-dd"; every visible cell is painted again at once.
    void setNoteDateList(QStringList dates);

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

private:
    QStringList noteDateList;
};
