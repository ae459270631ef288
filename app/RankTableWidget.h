#pragma once

#include "gui/RecordedSortKeys.h"

#include <QList>
#include <QTableWidget>

// The detail table of the main window: one row per engine variant of the
// current keyword, in the order they were added. Clicks on its header are
// recorded as sort keys (Ctrl+click adds one) but never re-order the rows or
// select a column: the rows follow the engine order of the profile.
class RankTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    using SortData = RecordedSortKeys::SortData;

    // The columns of the main window's detail table.
    enum Column {
        EngineColumn,
        AreaColumn,
        CurrentRankColumn,
        PreviousRankColumn,
        ChangeColumn,
        BestColumn,
        UpdateTimeColumn,
        UrlColumn,
        ColumnCount
    };
    // The area column keeps the shown area and language ("USA_English" for
    // an empty one) under Qt::UserRole and the stored one under this role.
    static constexpr int storedLanguageRole = Qt::UserRole + 1;

    explicit RankTableWidget(QWidget* parent = nullptr);

    // Index of the first recorded key of the column, -1 when none.
    int findSection(int column) const;
    const QList<SortData>& sortKeys() const { return m_sortKeys.keys(); }
    // The rows are never re-ordered; these keep QTableWidget's own sorting away.
    void sortItems(int column, Qt::SortOrder order = Qt::AscendingOrder);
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
