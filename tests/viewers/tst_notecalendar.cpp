// The note calendar: listed days painted green with a red number, unless
// selected; everything else painted as a plain calendar paints it.
#include "dialogs/calendar/MyCalendar.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QImage>
#include <QTableView>
#include <QTest>

namespace {

const QDate kShown(2024, 5, 15);

// Which month a day number in a grid row belongs to: the first row starts
// with the last days of the month before, the last two rows end with the
// first days of the month after. -1, 0 or 1.
int monthOfCell(int row, int dayNumber)
{
    if (row == 1 && dayNumber > 20)
        return -1;
    if (row >= 5 && dayNumber < 15)
        return 1;
    return 0;
}

// The picture of the day's cell in the calendar's grid (kShown's month shown).
QImage cellImage(MyCalendar& calendar, const QDate& day)
{
    auto* grid = calendar.findChild<QTableView*>();
    const QAbstractItemModel* model = grid->model();
    const int month = day.month() - kShown.month();
    // Row 0 holds the names of the days.
    for (int row = 1; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (index.data(Qt::DisplayRole).toInt() != day.day() || monthOfCell(row, day.day()) != month)
                continue;
            const QRect cell = grid->visualRect(index).adjusted(2, 2, -2, -2);
            return grid->viewport()->grab(cell).toImage();
        }
    }
    return QImage();
}

int countPixels(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == color.rgb() ? 1 : 0;
    }
    return count;
}

bool looksMarked(MyCalendar& calendar, const QDate& day)
{
    const QImage cell = cellImage(calendar, day);
    // Filled green, with some red of the number.
    return !cell.isNull() && countPixels(cell, Qt::green) > cell.width() * cell.height() / 2 &&
           countPixels(cell, Qt::red) > 0;
}

} // namespace

class TestNoteCalendar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void withoutDaysItPaintsLikeAPlainCalendar();
    void listedDaysAreMarkedUnlessSelected();
    void onlyExactDayTextsMark_data();
    void onlyExactDayTextsMark();
    void aNewListRepaintsAtOnce();

private:
    std::unique_ptr<MyCalendar> m_calendar;
};

void TestNoteCalendar::init()
{
    m_calendar = std::make_unique<MyCalendar>();
    m_calendar->setGridVisible(true);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setSelectedDate(kShown);
    m_calendar->resize(420, 300);
    m_calendar->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_calendar.get()));
}

void TestNoteCalendar::cleanup()
{
    m_calendar.reset();
}

void TestNoteCalendar::withoutDaysItPaintsLikeAPlainCalendar()
{
    QCalendarWidget plain;
    plain.setGridVisible(true);
    plain.setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    plain.setSelectedDate(kShown);
    plain.resize(m_calendar->size());
    // Each picture taken while its calendar is the active window.
    const auto picture = [](QWidget* calendar) {
        calendar->show();
        QApplication::setActiveWindow(calendar);
        return QTest::qWaitForWindowActive(calendar) ? calendar->grab().toImage() : QImage();
    };
    const QImage marked = picture(m_calendar.get());
    m_calendar->hide();
    const QImage plainPicture = picture(&plain);
    QVERIFY(!marked.isNull());
    QCOMPARE(marked, plainPicture);
    QVERIFY(m_calendar->noteDateList().isEmpty());
}

void TestNoteCalendar::listedDaysAreMarkedUnlessSelected()
{
    // Days of the neighbouring months in the grid are marked too.
    m_calendar->setNoteDateList({"2024-05-04", "2024-05-15", "2024-04-29", "2024-06-03"});
    for (const QDate& day : {QDate(2024, 5, 4), QDate(2024, 4, 29), QDate(2024, 6, 3)})
        QVERIFY2(looksMarked(*m_calendar, day), qPrintable(day.toString()));
    QVERIFY(!looksMarked(*m_calendar, QDate(2024, 5, 5)));
    // The selected day looks selected, listed or not.
    QVERIFY(!m_calendar->isMarked(kShown));
    QVERIFY(!looksMarked(*m_calendar, kShown));

    m_calendar->setSelectedDate(QDate(2024, 5, 4));
    QVERIFY(looksMarked(*m_calendar, kShown));
    QVERIFY(!looksMarked(*m_calendar, QDate(2024, 5, 4)));
}

void TestNoteCalendar::onlyExactDayTextsMark_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("marks");
    QTest::newRow("exact") << "2024-05-07" << true;
    QTest::newRow("one-digit day") << "2024-05-7" << false;
    QTest::newRow("one-digit month") << "2024-5-07" << false;
    QTest::newRow("other separator") << "2024/05/07" << false;
    QTest::newRow("with a time") << "2024-05-07 10:00:00" << false;
}

void TestNoteCalendar::onlyExactDayTextsMark()
{
    QFETCH(QString, text);
    QFETCH(bool, marks);
    m_calendar->setNoteDateList({text, text});
    QCOMPARE(looksMarked(*m_calendar, QDate(2024, 5, 7)), marks);
}

void TestNoteCalendar::aNewListRepaintsAtOnce()
{
    m_calendar->setNoteDateList({"2024-05-09"});
    QVERIFY(looksMarked(*m_calendar, QDate(2024, 5, 9)));
    m_calendar->setNoteDateList({"2024-05-10"});
    QVERIFY(!looksMarked(*m_calendar, QDate(2024, 5, 9)));
    QVERIFY(looksMarked(*m_calendar, QDate(2024, 5, 10)));
    m_calendar->setNoteDateList({});
    QVERIFY(!looksMarked(*m_calendar, QDate(2024, 5, 10)));
}

QTEST_MAIN(TestNoteCalendar)
#include "tst_notecalendar.moc"
