#pragma once

#include "charts/ChartScene.h"

#include <QDate>
#include <QString>

class QToolButton;
class QWidget;

// The five range buttons of every rank chart (the main window's, the history,
// overview and comparison windows'): each one's object name, where its chart
// starts and how it looks. Every chart ends today.
class ChartRanges
{
public:
    static constexpr int count = 5;

    // Today minus 6 days, 1 month, 3 months, 6 months or 1 year; a value
    // outside the five counts as one month.
    static QDate startDate(int range, const QDate& today);
    // The range a value stands for; one month for a value outside the five.
    static ChartScene::DateRange rangeOf(int range);
    // "toolButtonSevenDays" ... "toolButtonOneYear".
    static QString buttonName(int range);
    // The button of the range among window's children; null when it has none.
    static QToolButton* button(QWidget* window, int range);
    // Styles the five buttons of window, the range's button as the chosen one.
    static void markChosen(QWidget* window, int range);
    // Styles the five buttons of window alike, none chosen.
    static void markNone(QWidget* window);
};
