#pragma once

#include <QCalendarWidget>
#include <QSet>
#include <QString>
#include <QStringList>

// A month calendar that marks the days its owner lists: a listed day is
// filled green with its number in red, unless it is the selected day, which
// always looks like an ordinary selected cell. The calendar knows nothing of
// what the days mean; its owner hands it the list again whenever it may have
// changed.
class MyCalendar : public QCalendarWidget
{
    Q_OBJECT

public:
    explicit MyCalendar(QWidget* parent = nullptr);

    // Days as "yyyy-MM-dd" texts; any other form marks nothing. Every shown
    // cell is painted again at once.
    void setNoteDateList(const QStringList& dates);
    QStringList noteDateList() const { return m_noteDateList; }

    // True when the day's cell is painted as marked.
    bool isMarked(const QDate& date) const;

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

private:
    QStringList m_noteDateList;
    // The same days, for the look-up of every painted cell.
    QSet<QString> m_markedDays;
};
