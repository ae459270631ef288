#include "dialogs/summary/KeywordsSummaryTable.h"

#include "core/options/ProgramOptions.h"
#include "gui/CutTextToolTipDelegate.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace {

// Fitted to its contents, the keyword column takes at most half the view;
// dragged by the user, at most three quarters, so that a rank column still
// shows beside it and its edge stays in reach to drag back.
constexpr int kFittedPercent = 50;
constexpr int kDraggedPercent = 75;

} // namespace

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
    // A keyword too long for the column shows cut on one line, whole in its tool tip.
    frozenTableView->setWordWrap(false);
    frozenTableView->setTextElideMode(Qt::ElideRight);
    frozenTableView->setItemDelegate(new CutTextToolTipDelegate(frozenTableView));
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

void KeywordsSummaryTable::fitKeywordColumn()
{
    m_keywordContentsWidth = qMax(sizeHintForColumn(0), horizontalHeader()->sectionSizeHint(0));
    applyKeywordWidth();
}

int KeywordsSummaryTable::keywordWidthInView() const
{
    const int view = viewport()->width();
    if (m_userKeywordWidth > 0)
        return qMin(m_userKeywordWidth, view * kDraggedPercent / 100);
    // Never narrower than the header, where the keywords are as wide.
    const int header = qMin(m_keywordContentsWidth, horizontalHeader()->sectionSizeHint(0));
    return qMax(header, qMin(m_keywordContentsWidth, view * kFittedPercent / 100));
}

void KeywordsSummaryTable::applyKeywordWidth()
{
    // Only a table whose owner fits it: a copy drawn for a picture keeps
    // the widths it is given.
    if (m_keywordContentsWidth <= 0 || !model() || model()->columnCount() == 0)
        return;
    const int width = keywordWidthInView();
    if (width == columnWidth(0))
        return;
    const QScopedValueRollback<bool> fitting(m_fittingKeywordColumn, true);
    setColumnWidth(0, width);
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
        if (!m_fittingKeywordColumn) {
            // Dragged past its share, the column stops at it.
            m_userKeywordWidth = newSize;
            applyKeywordWidth();
            m_userKeywordWidth = columnWidth(0);
            emit keywordColumnWidthChanged(m_userKeywordWidth);
        }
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
    applyKeywordWidth();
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
