#include "dialogs/summary/KeywordsSummaryTable.h"

#include "core/options/ProgramOptions.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>

KeywordsSummaryTable::KeywordsSummaryTable(QAbstractItemModel* model) : QTableView(nullptr)
{
    setModel(model);
    frozenTableView = new QTableView(this);
    init();

    setTabKeyNavigation(false);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click on the overlay's header (only column 0 shows there) sorts the
    // shared model by keyword.
    frozenTableView->setSortingEnabled(true);
    frozenTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &KeywordsSummaryTable::updateSectionWidth);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &KeywordsSummaryTable::updateSectionHeight);
    connect(frozenTableView->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozenTableView->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &KeywordsSummaryTable::onHeaderClicked);
    // A header click sorts (once the owner turns sorting on); it must not
    // select the column as well.
    disconnect(horizontalHeader(), SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
}

KeywordsSummaryTable::~KeywordsSummaryTable()
{
    delete frozenTableView;
}

void KeywordsSummaryTable::init()
{
    frozenTableView->setModel(model());
    frozenTableView->setSelectionModel(selectionModel());
    frozenTableView->setFocusPolicy(Qt::NoFocus);
    frozenTableView->verticalHeader()->hide();
    frozenTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    viewport()->stackUnder(frozenTableView);
    hideFrozenColumnsAfterFirst();
    frozenTableView->setFrameShape(QFrame::NoFrame);
    frozenTableView->setColumnWidth(0, columnWidth(0));
    frozenTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozenTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozenTableView->show();
    updateFrozenTableGeometry();
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    frozenTableView->setVerticalScrollMode(ScrollPerPixel);
}

void KeywordsSummaryTable::hideFrozenColumnsAfterFirst()
{
    const QAbstractItemModel* shown = frozenTableView->model();
    const int columns = shown ? shown->columnCount() : 0;
    for (int column = 1; column < columns; ++column)
        frozenTableView->setColumnHidden(column, true);
}

void KeywordsSummaryTable::updateFrozenTableGeometry()
{
    // The owner rebuilds the model's columns on every fill.
    hideFrozenColumnsAfterFirst();
    const int frame = frameWidth();
    frozenTableView->setGeometry(verticalHeader()->width() + frame, frame * 2 + 2, frozenTableView->columnWidth(0),
                                 viewport()->height() + horizontalHeader()->height());
}

void KeywordsSummaryTable::resizeFrozenColumn(int width)
{
    frozenTableView->setColumnWidth(0, width);
}

void KeywordsSummaryTable::resizeFrozenColumnForExtra(int width)
{
    frozenTableView->setColumnWidth(1, width);
}

void KeywordsSummaryTable::setKeywordColumnWidth(int width)
{
    setColumnWidth(0, width);
    emit keywordColumnWidthChanged(width);
}

void KeywordsSummaryTable::updateSectionWidth(int logicalIndex, int, int newSize)
{
    if (logicalIndex == 0) {
        resizeFrozenColumn(newSize);
        emit keywordColumnWidthChanged(newSize);
    } else if (logicalIndex == 1 && ProgramOptions::instance()->isShowExtraInfoInSummaryTable) {
        resizeFrozenColumnForExtra(newSize);
        emit extraInfoColumnWidthChanged(newSize);
    }
    updateFrozenTableGeometry();
}

void KeywordsSummaryTable::updateSectionHeight(int logicalIndex, int, int newSize)
{
    frozenTableView->setRowHeight(logicalIndex, newSize);
}

void KeywordsSummaryTable::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    updateFrozenTableGeometry();
}

QModelIndex KeywordsSummaryTable::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    const int frozenWidth = frozenTableView->columnWidth(0);
    if (cursorAction == MoveLeft && current.column() > 0 && visualRect(current).topLeft().x() < frozenWidth) {
        // Brings the cell out from under the overlay.
        const int newValue = horizontalScrollBar()->value() + visualRect(current).topLeft().x() - frozenWidth;
        horizontalScrollBar()->setValue(newValue);
    }
    return current;
}

void KeywordsSummaryTable::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The keyword column never scrolls sideways: it is always in view.
    if (index.column() > 0)
        QTableView::scrollTo(index, hint);
}

int KeywordsSummaryTable::findSection(int section) const
{
    return m_sortKeys.findSection(section);
}

void KeywordsSummaryTable::onHeaderClicked(int section)
{
    m_sortKeys.recordClick(section, QGuiApplication::keyboardModifiers());
    updateSortOrder();
}

void KeywordsSummaryTable::sortItems(int, Qt::SortOrder) {}

void KeywordsSummaryTable::updateSortOrder() {}

void KeywordsSummaryTable::slotCellClicked(QModelIndex) {}
