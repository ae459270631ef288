#pragma once

#include "gui/RecordedSortKeys.h"

#include <QList>
#include <QTableView>

// The view of the main window's detail table: one row per engine variant of
// the current keyword, in the order they were added. Clicks on its header are
// recorded as sort keys (Ctrl+click adds one) but never re-order the rows or
// select a column: the rows follow the engine order of the profile.
class RankTableView : public QTableView
{
    Q_OBJECT

public:
    using SortData = RecordedSortKeys::SortData;

    explicit RankTableView(QWidget* parent = nullptr);

    // Index of the first recorded key of the column, -1 when none.
    int findSection(int column) const;
    const QList<SortData>& sortKeys() const { return m_sortKeys.keys(); }
    // The rows are never re-ordered; this keeps QTableView's own sorting away.
    void updateSortOrder();
    // QTableView connects header presses to column selection again whenever
    // sorting is switched off; this takes that connection away once more.
    void setSortingEnabled(bool enable);

public slots:
    void onHeaderClicked(int column);

private:
    void keepHeaderFromSelecting();

    RecordedSortKeys m_sortKeys;
};
