#include "gui/ColumnInViewKeeper.h"

#include "gui/CutTextToolTipDelegate.h"

#include <QEvent>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTableView>

ColumnInViewKeeper::ColumnInViewKeeper(QTableView* table, int keptColumn, const QList<int>& fixedColumns)
    : QObject(table), m_table(table), m_keptColumn(keptColumn), m_fixedColumns(fixedColumns)
{
    // Texts too long for their column show cut on one line, whole in their tool tips.
    table->setWordWrap(false);
    table->setItemDelegate(new CutTextToolTipDelegate(table));
    table->viewport()->installEventFilter(this);
    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { keepUserWidth(column, width); });
}

void ColumnInViewKeeper::fitToContents()
{
    {
        const QScopedValueRollback<bool> fitting(m_fitting, true);
        m_table->resizeColumnsToContents();
        m_table->horizontalHeader()->setStretchLastSection(true);
    }
    m_widths.clear();
    for (int column = 0; column < m_keptColumn; ++column)
        m_widths.append(m_table->columnWidth(column));
    keepInView();
}

void ColumnInViewKeeper::keepInView()
{
    QTableView* table = m_table;
    if (!table->model() || m_widths.size() != m_keptColumn)
        return;
    // How far each column before the kept one may give way: a fixed one not
    // at all, the others to their header, and never below a width that
    // still shows the start of their text.
    const int fewCharacters = 8 * table->fontMetrics().averageCharWidth();
    QList<int> widths = m_widths;
    QList<int> floors;
    int excess = table->columnWidth(m_keptColumn) - table->viewport()->width();
    for (int column = 0; column < m_keptColumn; ++column) {
        if (table->isColumnHidden(column))
            widths[column] = 0;
        excess += widths.at(column);
        const int header = table->horizontalHeader()->sectionSizeHint(column);
        floors.append(m_fixedColumns.contains(column) ? widths.at(column)
                                                      : qMin(widths.at(column), qMax(fewCharacters, header)));
    }
    // Addresses, keywords and long area names ("Sao Tome and
    // Principe_Portuguese (Portugal)") are the wide ones: the widest column
    // gives way first, down to the next widest, so that the cut is shared.
    while (excess > 0) {
        int widest = -1;
        for (int column = 0; column < m_keptColumn; ++column) {
            if (widths.at(column) > floors.at(column) && (widest < 0 || widths.at(column) > widths.at(widest)))
                widest = column;
        }
        if (widest < 0)
            break;
        int next = floors.at(widest);
        for (int column = 0; column < m_keptColumn; ++column) {
            if (column != widest)
                next = qMax(next, qMin(widths.at(column), widths.at(widest)));
        }
        const int cut = qMin(excess, qMax(1, widths.at(widest) - next));
        widths[widest] -= cut;
        excess -= cut;
    }
    const QScopedValueRollback<bool> fitting(m_fitting, true);
    for (int column = 0; column < m_keptColumn; ++column) {
        if (!table->isColumnHidden(column) && widths.at(column) != table->columnWidth(column))
            table->setColumnWidth(column, widths.at(column));
    }
}

void ColumnInViewKeeper::keepUserWidth(int column, int width)
{
    if (!m_fitting && column < m_widths.size())
        m_widths[column] = width;
}

bool ColumnInViewKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_table->viewport())
        keepInView();
    return QObject::eventFilter(watched, event);
}
