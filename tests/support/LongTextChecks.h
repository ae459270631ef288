#pragma once

// What a user sees of a long text in the program's windows, as the tests
// that bring long keywords and addresses check it (header only: the test
// links the widgets).

#include "tests/support/PaintedTexts.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

namespace LongTextChecks {

inline QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Empty where the window, its frame and the width its contents need fit the
// screen's work area; else what does not.
inline QString widerThanTheScreen(const QWidget* window)
{
    const QRect area = workArea();
    if (area.contains(window->frameGeometry()) && window->minimumSizeHint().width() <= area.width() &&
        window->minimumWidth() <= area.width())
        return QString();
    return QStringLiteral("%1 wide at %2, at least %3 (hint %4), on a work area %5 wide")
        .arg(window->frameGeometry().width())
        .arg(window->frameGeometry().x())
        .arg(window->minimumWidth())
        .arg(window->minimumSizeHint().width())
        .arg(area.width());
}

// Empty where the table's column shows whole beside the frozen columns
// (those left of frozenWidth, which stay in place), at once where the view
// has room for it and else once the user scrolls sideways as far as its
// right edge needs; else where it shows.
inline QString outOfReach(QTableView* table, int column, int frozenWidth)
{
    if (table->isColumnHidden(column))
        return QStringLiteral("column %1 is hidden").arg(column);
    const int view = table->viewport()->width();
    const int width = table->columnWidth(column);
    QScrollBar* sideways = table->horizontalScrollBar();
    sideways->setValue(
        qBound(0, table->horizontalHeader()->sectionPosition(column) + width - view, sideways->maximum()));
    const int left = table->columnViewportPosition(column);
    if (left >= frozenWidth && left + width <= view)
        return QString();
    return QStringLiteral("%1 at %2..%3 scrolled by %4, beside columns %5 wide that stay, in a view %6 wide")
        .arg(table->model()->headerData(column, Qt::Horizontal).toString())
        .arg(left)
        .arg(left + width)
        .arg(sideways->value())
        .arg(frozenWidth)
        .arg(view);
}

// Whether the texts a view painted show the start of the text cut with
// "..."; a fallback font for CJK characters paints them apart from the "...".
inline bool showsCut(const QStringList& painted, const QString& text)
{
    const QString shown = painted.join(QString());
    constexpr int fewCharacters = 5;
    for (int length = int(text.size()) - 1; length >= fewCharacters; --length) {
        if (shown.contains(text.left(length) + QChar(0x2026)))
            return true;
    }
    return false;
}

// A tool tip as the user reads it.
inline QString plainTip(const QString& tip)
{
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// The tool tip a user gets over a cell of the view, as plain text.
inline QString toolTipAt(QAbstractItemView* view, const QModelIndex& cell)
{
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("(a tip stays)");
    const QPoint centre = view->visualRect(cell).center();
    QHelpEvent help(QEvent::ToolTip, centre, view->viewport()->mapToGlobal(centre));
    QCoreApplication::sendEvent(view->viewport(), &help);
    return QToolTip::isVisible() ? plainTip(QToolTip::text()) : QString();
}

} // namespace LongTextChecks
