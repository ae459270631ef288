#pragma once

#include "gui/RecordedSortKeys.h"

#include <QList>
#include <QTableView>

class QAbstractItemModel;

// The keyword summary table: a table view whose keyword column (column 0)
// stays in place while the other columns scroll sideways. The keyword column
// is drawn by a second view (frozenTableView) laid over the table's left
// edge; both share the model and the selection, and the overlay follows the
// table's column widths, row heights and vertical scrolling.
//
// The overlay is given the model once, at construction: a model set on the
// table later does not reach it. Header clicks are recorded as sort keys;
// the rows are ordered only by the views' own sorting through the model.
class KeywordsSummaryTable : public QTableView
{
    Q_OBJECT

public:
    using SortData = RecordedSortKeys::SortData;

    // Without a parent: the owner's layout gives it one.
    explicit KeywordsSummaryTable(QAbstractItemModel* model);
    ~KeywordsSummaryTable() override;

    // The overlay showing the keyword column; the owner connects its clicks.
    QTableView* frozenTableView = nullptr;

    // Column 0 of the overlay; the owner gives the table's column 0 the same width.
    void resizeFrozenColumn(int width);
    // Column 1 of the overlay, which stays hidden there.
    void resizeFrozenColumnForExtra(int width);

    int findSection(int section) const;
    const QList<SortData>& sortKeys() const { return m_sortKeys.keys(); }
    void sortItems(int column, Qt::SortOrder order);
    void updateSortOrder();

    void init();
    void updateFrozenTableGeometry();

    // Scrolls only for cells right of the keyword column, which is always in view.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

public slots:
    void onHeaderClicked(int section);
    void setKeywordColumnWidth(int width);

signals:
    // Column 0 of the table changed its width (the overlay has followed).
    void keywordColumnWidthChanged(int width);
    // Column 1 changed its width while the extra-information column is shown.
    void extraInfoColumnWidthChanged(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private slots:
    void updateSectionWidth(int logicalIndex, int oldSize, int newSize);
    void updateSectionHeight(int logicalIndex, int oldSize, int newSize);
    void slotCellClicked(QModelIndex index);

private:
    void hideFrozenColumnsAfterFirst();

    RecordedSortKeys m_sortKeys;
};
