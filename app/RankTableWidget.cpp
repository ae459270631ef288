#include "app/RankTableWidget.h"

#include <QGuiApplication>
#include <QHeaderView>

RankTableWidget::RankTableWidget(QWidget* parent) : QTableWidget(parent)
{
    updateSortOrder();
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &RankTableWidget::onHeaderClicked);
    // A header click records a key; it must not select the column as well.
    disconnect(horizontalHeader(), SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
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
