#include "app/RankTableWidget.h"

#include <QGuiApplication>
#include <QHeaderView>

RankTableWidget::RankTableWidget(QWidget* parent) : QTableWidget(parent)
{
    updateSortOrder();
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &RankTableWidget::onHeaderClicked);
    keepHeaderFromSelecting();
}

void RankTableWidget::setSortingEnabled(bool enable)
{
    QTableWidget::setSortingEnabled(enable);
    keepHeaderFromSelecting();
}

void RankTableWidget::keepHeaderFromSelecting()
{
    // A header click records a key; it must not select the column as well.
    // The view makes the connection in either form, depending on the path.
    disconnect(horizontalHeader(), SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
    disconnect(horizontalHeader(), &QHeaderView::sectionPressed, this, &QTableView::selectColumn);
    disconnect(horizontalHeader(), &QHeaderView::sectionEntered, this, nullptr);
}

int RankTableWidget::findSection(int column) const
{
    return m_sortKeys.findSection(column);
}

void RankTableWidget::sortItems(int, Qt::SortOrder) {}

void RankTableWidget::updateSortOrder() {}

void RankTableWidget::onHeaderClicked(int column)
{
    m_sortKeys.recordClick(column, QGuiApplication::keyboardModifiers());
    updateSortOrder();
}
