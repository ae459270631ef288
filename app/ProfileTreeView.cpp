#include "app/ProfileTreeView.h"

#include <QEvent>
#include <QItemSelectionModel>

#include <algorithm>

ProfileTreeView::ProfileTreeView(QWidget* parent) : QTreeView(parent) {}

void ProfileTreeView::setProfileModel(ProfileTreeModel* model)
{
    m_model = model;
    setModel(model);
    connect(model, &ProfileTreeModel::changeStarted, this, &ProfileTreeView::holdCurrent);
    connect(model, &ProfileTreeModel::changeFinished, this, &ProfileTreeView::restoreCurrent);
    connect(model, &QAbstractItemModel::rowsInserted, this, &ProfileTreeView::expandInserted);
    connect(model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int, int, const QModelIndex& destination) {
                if (destination.isValid())
                    expand(destination);
            });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ProfileTreeView::emitSelectionChanged);
}

QModelIndex ProfileTreeView::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.siblingAtColumn(ProfileTreeModel::NameColumn) : QModelIndex();
}

void ProfileTreeView::setCurrentRow(const QModelIndex& index)
{
    if (!index.isValid()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(index.siblingAtColumn(ProfileTreeModel::NameColumn),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QModelIndexList ProfileTreeView::selectedRowsInTreeOrder() const
{
    QModelIndexList rows;
    for (const QModelIndex& row : allRows()) {
        if (selectionModel()->isSelected(row))
            rows.append(row);
    }
    return rows;
}

QModelIndexList ProfileTreeView::selectedRowsInSelectionOrder() const
{
    QModelIndexList rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        if (index.column() == ProfileTreeModel::NameColumn)
            rows.append(index);
    }
    return rows;
}

QModelIndexList ProfileTreeView::allRows() const
{
    QModelIndexList rows;
    if (!m_model)
        return rows;
    // Depth first, as the tree shows them.
    std::vector<QModelIndex> stack;
    const auto pushChildren = [this, &stack](const QModelIndex& parent) {
        for (int row = m_model->rowCount(parent) - 1; row >= 0; --row)
            stack.push_back(m_model->index(row, ProfileTreeModel::NameColumn, parent));
    };
    pushChildren(QModelIndex());
    while (!stack.empty()) {
        const QModelIndex next = stack.back();
        stack.pop_back();
        rows.append(next);
        pushChildren(next);
    }
    return rows;
}

// --- Filters ---

void ProfileTreeView::filterLeaves(const QString& text)
{
    for (const QModelIndex& row : allRows()) {
        if (m_model->rowCount(row) == 0)
            setRowHidden(row.row(), row.parent(),
                         !text.isEmpty() && !ProfileTreeModel::textOf(row).contains(text, Qt::CaseInsensitive));
    }
}

QModelIndex ProfileTreeView::showProfilesWithChildren(const QStringList* profiles)
{
    QModelIndex firstShown;
    for (const QModelIndex& row : allRows()) {
        if (m_model->rowCount(row) == 0)
            continue;
        if (!profiles || profiles->contains(ProfileTreeModel::textOf(row))) {
            setRowHidden(row.row(), row.parent(), false);
            if (!firstShown.isValid())
                firstShown = ProfileTreeModel::profileIndexOf(row);
        } else if (!ProfileTreeModel::isKind(row, ProfileTreeModel::Kind::Group)) {
            setRowHidden(row.row(), row.parent(), true);
        }
    }
    return firstShown;
}

// --- Following the model ---

void ProfileTreeView::holdCurrent()
{
    const QModelIndex current = currentRow();
    m_heldCurrent = current;
    m_heldProfile = ProfileTreeModel::profileIndexOf(current);
}

void ProfileTreeView::restoreCurrent()
{
    // A keyword or group that went leaves its profile current, quietly: the
    // window follows the change itself.
    const bool lost = !m_heldCurrent.isValid() && m_heldProfile.isValid() && currentRow() != m_heldProfile;
    const QModelIndex profile = m_heldProfile;
    m_heldCurrent = QPersistentModelIndex();
    m_heldProfile = QPersistentModelIndex();
    if (!lost)
        return;
    m_quiet = true;
    setCurrentRow(profile);
    m_quiet = false;
}

void ProfileTreeView::expandInserted(const QModelIndex& parent, int first, int last)
{
    // A profile (or group) that had no rows shows its first ones.
    if (parent.isValid() && first == 0 && last == m_model->rowCount(parent) - 1)
        expand(parent);
    for (int row = first; row <= last; ++row) {
        const QModelIndex inserted = m_model->index(row, ProfileTreeModel::NameColumn, parent);
        if (m_model->rowCount(inserted) == 0 && parent.isValid())
            continue;
        expand(inserted);
        for (int inner = 0; inner < m_model->rowCount(inserted); ++inner)
            expand(m_model->index(inner, ProfileTreeModel::NameColumn, inserted));
    }
}

void ProfileTreeView::emitSelectionChanged()
{
    if (m_quiet || (m_model && m_model->isChanging()))
        return;
    emit itemSelectionChanged();
}

void ProfileTreeView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_model)
        m_model->retranslate();
    QTreeView::changeEvent(event);
}
