#include "app/RankTableView.h"

#include <QGuiApplication>
#include <QHeaderView>

RankTableView::RankTableView(QWidget* parent) : QTableView(parent)
{
    updateSortOrder();
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &RankTableView::onHeaderClicked);
    keepHeaderFromSelecting();
}

void RankTableView::setSortingEnabled(bool enable)
{
    QTableView::setSortingEnabled(enable);
    keepHeaderFromSelecting();
}

void RankTableView::keepHeaderFromSelecting()
{
    // A header click records a key; it must not select the column as well.
    // The view makes the connection in either form, depending on the path.
    disconnect(horizontalHeader(), SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
    disconnect(horizontalHeader(), &QHeaderView::sectionPressed, this, &QTableView::selectColumn);
    disconnect(horizontalHeader(), &QHeaderView::sectionEntered, this, nullptr);
}

int RankTableView::findSection(int column) const
{
    return m_sortKeys.findSection(column);
}

void RankTableView::updateSortOrder() {}

void RankTableView::onHeaderClicked(int column)
{
    m_sortKeys.recordClick(column, QGuiApplication::keyboardModifiers());
    updateSortOrder();
}
