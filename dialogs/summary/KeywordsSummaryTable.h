#pragma once

#include <QTableView>

class QAbstractItemModel;

// The keyword summary table: a table view whose keyword column (column 0)
// stays in place, drawn by a second view laid over the table's left edge.
//
// So far only what the main window's construction uses: the two views over
// the model and the width signals. Keeping the overlay in step while
// scrolling and the sort keys are still to come.
class KeywordsSummaryTable : public QTableView
{
    Q_OBJECT

public:
    explicit KeywordsSummaryTable(QAbstractItemModel* model);
    ~KeywordsSummaryTable() override;

    // The overlay showing the keyword column; its clicks select a keyword.
    QTableView* frozenTableView = nullptr;

    void resizeFrozenColumn(int width);

signals:
    void keywordColumnWidthChanged(int width);
    void extraInfoColumnWidthChanged(int width);

private slots:
    void updateSectionWidth(int logicalIndex, int oldSize, int newSize);
};
