#include "dialogs/summary/KeywordsSummaryTable.h"

#include "core/options/ProgramOptions.h"

#include <QHeaderView>

KeywordsSummaryTable::KeywordsSummaryTable(QAbstractItemModel* model) : QTableView(nullptr)
{
    setModel(model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();

    frozenTableView = new QTableView(this);
    frozenTableView->setModel(model);
    frozenTableView->setFocusPolicy(Qt::NoFocus);
    frozenTableView->verticalHeader()->hide();
    frozenTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozenTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozenTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozenTableView->hide();

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &KeywordsSummaryTable::updateSectionWidth);
}

KeywordsSummaryTable::~KeywordsSummaryTable()
{
    delete frozenTableView;
}

void KeywordsSummaryTable::resizeFrozenColumn(int width)
{
    frozenTableView->setColumnWidth(0, width);
}

void KeywordsSummaryTable::updateSectionWidth(int logicalIndex, int, int newSize)
{
    if (logicalIndex == 0) {
        resizeFrozenColumn(newSize);
        emit keywordColumnWidthChanged(newSize);
    } else if (logicalIndex == 1) {
        ProgramOptions* options = ProgramOptions::instance();
        if (options && options->isShowExtraInfoInSummaryTable)
            emit extraInfoColumnWidthChanged(newSize);
    }
}
