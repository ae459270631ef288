#pragma once

// For the tests that link the program's own library: the main window's
// profile tree read and driven by the texts its rows show (header only).
//
// TreeRow is one row of the tree as a test looks at it: what it shows, its
// kind, its place and whether it is hidden, expanded or selected. It reads
// like an item of a tree widget (row->text(0), row->childCount()), so that a
// test says what it checks rather than how the model is walked.

#include "app/ProfileTreeModel.h"
#include "app/ProfileTreeView.h"

#include <QBrush>
#include <QIcon>
#include <QItemSelectionModel>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QTest>
#include <QWidget>

class TreeRow
{
public:
    TreeRow() = default;
    TreeRow(const ProfileTreeView* tree, const QModelIndex& index)
        : m_tree(tree), m_index(index.siblingAtColumn(ProfileTreeModel::NameColumn))
    {
    }

    bool isValid() const { return m_index.isValid(); }
    explicit operator bool() const { return isValid(); }
    // Lets a row be read as an item pointer is: row->text(0).
    const TreeRow* operator->() const { return this; }
    QModelIndex index() const { return m_index; }
    const ProfileTreeView* tree() const { return m_tree; }

    QString text(int column) const { return cell(column).data().toString(); }
    QVariant data(int column, int role) const { return cell(column).data(role); }
    QBrush background(int column) const { return cell(column).data(Qt::BackgroundRole).value<QBrush>(); }
    QIcon icon(int column) const { return cell(column).data(Qt::DecorationRole).value<QIcon>(); }
    QString kindTag() const { return data(0, ProfileTreeModel::KindTagRole).toString(); }

    int childCount() const { return isValid() ? m_tree->model()->rowCount(m_index) : 0; }
    TreeRow child(int row) const
    {
        return TreeRow(m_tree, m_tree->model()->index(row, ProfileTreeModel::NameColumn, m_index));
    }
    TreeRow parent() const { return isValid() ? TreeRow(m_tree, m_index.parent()) : TreeRow(); }

    bool isHidden() const { return isValid() && m_tree->isRowHidden(m_index.row(), m_index.parent()); }
    bool isExpanded() const { return isValid() && m_tree->isExpanded(m_index); }
    bool isSelected() const { return isValid() && m_tree->selectionModel()->isSelected(m_index); }
    void setSelected(bool on) const
    {
        m_tree->selectionModel()->select(m_index, (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                                      QItemSelectionModel::Rows);
    }

    bool operator==(const TreeRow& other) const { return QModelIndex(m_index) == QModelIndex(other.m_index); }
    bool operator!=(const TreeRow& other) const { return !(*this == other); }

private:
    QModelIndex cell(int column) const { return isValid() ? QModelIndex(m_index).siblingAtColumn(column) : QModelIndex(); }

    const ProfileTreeView* m_tree = nullptr;
    QPersistentModelIndex m_index;
};

// A failed comparison names the row by its path.
inline char* toString(const TreeRow& row)
{
    const QString path = row.isValid() ? ProfileTreeModel::pathOf(row.index()).join(QLatin1Char('/')) : QStringLiteral("(none)");
    return QTest::toString(path);
}

inline ProfileTreeView* profileTreeOf(const QWidget* window)
{
    return window->findChild<ProfileTreeView*>(QStringLiteral("treeWidgetKeyword"));
}

inline int topLevelRowCount(const ProfileTreeView* tree)
{
    return tree->model()->rowCount();
}

inline TreeRow topLevelRow(const ProfileTreeView* tree, int row)
{
    return TreeRow(tree, tree->model()->index(row, ProfileTreeModel::NameColumn));
}

// The row the column-0 texts name from the profile down; invalid when none.
inline TreeRow rowAtPath(const ProfileTreeView* tree, const QStringList& path)
{
    return TreeRow(tree, tree->profileModel()->indexAtPath(path));
}

inline TreeRow currentRowOf(const ProfileTreeView* tree)
{
    return TreeRow(tree, tree->currentRow());
}

// Makes the row current (at the column) and the only one selected, as a
// click does; an invalid row clears the current row and the selection.
inline void makeCurrent(ProfileTreeView* tree, const TreeRow& row, int column = ProfileTreeModel::NameColumn)
{
    if (!row.isValid()) {
        tree->setCurrentRow(QModelIndex());
        return;
    }
    tree->selectionModel()->setCurrentIndex(row.index().siblingAtColumn(column),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Where the row is shown in the tree's viewport.
inline QRect rowRect(const ProfileTreeView* tree, const TreeRow& row)
{
    return tree->visualRect(row.index());
}

inline QStringList childTexts(const TreeRow& row)
{
    QStringList texts;
    for (int i = 0; i < row.childCount(); ++i)
        texts << row.child(i).text(0);
    return texts;
}

inline QStringList topLevelTexts(const ProfileTreeView* tree)
{
    QStringList texts;
    for (int row = 0; row < topLevelRowCount(tree); ++row)
        texts << topLevelRow(tree, row).text(0);
    return texts;
}

// The selected rows in tree order.
inline QList<TreeRow> selectedRows(const ProfileTreeView* tree)
{
    QList<TreeRow> rows;
    for (const QModelIndex& index : tree->selectedRowsInTreeOrder())
        rows.append(TreeRow(tree, index));
    return rows;
}
