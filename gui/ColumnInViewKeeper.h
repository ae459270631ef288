#pragma once

#include <QList>
#include <QObject>

class QEvent;
class QTableView;

// Keeps one column of a table (a rank) whole inside the table's view. Where
// the columns before it, at the widths of their contents or those the user
// gave them, would push it out of the view, they give way: the widest one
// first, down to the next widest, so that the cut is shared, and none below
// its header or a few characters; the columns named fixed never. Their texts
// show cut on one line, whole in their tool tips. Where the view widens,
// they get their widths back.
class ColumnInViewKeeper : public QObject
{
    Q_OBJECT

public:
    // Follows the table from now on; a child of the table.
    ColumnInViewKeeper(QTableView* table, int keptColumn, const QList<int>& fixedColumns);

    // After the table got its rows: every column to the width of its
    // contents, the last one stretched, then the kept column into view.
    void fitToContents();

protected:
    // The view's width changes (the window maximised by the desktop, a
    // scroll bar coming).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepInView();
    // A column the user sizes keeps that width; it gives way from there.
    void keepUserWidth(int column, int width);

    QTableView* m_table;
    int m_keptColumn;
    QList<int> m_fixedColumns;
    // The widths of the columns before the kept one that keepInView starts from.
    QList<int> m_widths;
    bool m_fitting = false;
};
