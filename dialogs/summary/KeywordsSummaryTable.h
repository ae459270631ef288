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
//
// The keyword column takes no more than a share of the view, however long
// the keywords: the rank columns right of it stay in view. Keywords it cuts
// end in "..." and show whole in their tool tips. A width the user drags it
// to is kept until the user changes it.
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
    // After new rows: the keyword column at the width the user gave it,
    // else at that of its contents up to half the view's width.
    void fitKeywordColumn();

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
    // The user gave column 0 of the table a width (the overlay has followed).
    void keywordColumnWidthChanged(int width);
    // Column 1 changed its width while the extra-information column is shown.
    void extraInfoColumnWidthChanged(int width);

protected:
    // The view's size changed: the overlay follows, the keyword column keeps its share.
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private slots:
    void updateSectionWidth(int logicalIndex, int oldSize, int newSize);
    void updateSectionHeight(int logicalIndex, int oldSize, int newSize);
    void slotCellClicked(QModelIndex index);

private:
    void hideFrozenColumnsAfterFirst();
    // The width the keyword column shows at in the view's present width.
    int keywordWidthInView() const;
    void applyKeywordWidth();

    RecordedSortKeys m_sortKeys;
    // The widest keyword, the header's width at least, at the last fit.
    int m_keywordContentsWidth = 0;
    // The width the user gave the keyword column; 0 while none.
    int m_userKeywordWidth = 0;
    bool m_fittingKeywordColumn = false;
};
