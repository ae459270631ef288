/*
 * Shows a ProfileTreeModel and keeps the current row and filters steady while the model follows
 * the session. setProfileModel connects the model's changeStarted and changeFinished signals to
 * holdCurrent and restoreCurrent, which keep the current row in persistent indexes across a
 * change. Inserted rows are expanded and run through the leaf filter, and itemSelectionChanged is
 * held back during a model change or a quiet restore. Both filters only call setRowHidden on rows
 * taken from rowsUnder's depth-first walk. Most methods read the model through m_model, so
 * setProfileModel has to be called first.
 */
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
    connect(model, &QAbstractItemModel::rowsInserted, this, &ProfileTreeView::followInserted);
    connect(model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int, int, const QModelIndex& destination) {
                if (destination.isValid())
                    expand(destination);
            });
    // setModel gives the view a new selection model, so this connection must come after that call
    // to reach the right one.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ProfileTreeView::emitSelectionChanged);
}

QModelIndex ProfileTreeView::currentRow() const
{
    const QModelIndex current = currentIndex();
    // A current cell in the extra-info column still gives the row's column-0 index.
    return current.isValid() ? current.siblingAtColumn(ProfileTreeModel::NameColumn) : QModelIndex();
}

void ProfileTreeView::setCurrentRow(const QModelIndex& index)
{
    if (!index.isValid()) {
        selectionModel()->clear();
        return;
    }
    // Rows selects both columns of the row; ClearAndSelect drops every other selected row.
    selectionModel()->setCurrentIndex(index.siblingAtColumn(ProfileTreeModel::NameColumn),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QModelIndexList ProfileTreeView::selectedRowsInTreeOrder() const
{
    QModelIndexList rows;
    for (const QModelIndex& row : rowsUnder(QModelIndex())) {
        // Each row is checked at column 0, which the Rows selection in setCurrentRow covers.
        if (selectionModel()->isSelected(row))
            rows.append(row);
    }
    return rows;
}

QModelIndexList ProfileTreeView::selectedRowsInSelectionOrder() const
{
    QModelIndexList rows;
    // selectedIndexes has one entry per selected cell; keeping only column 0 leaves one entry per
    // row.
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        if (index.column() == ProfileTreeModel::NameColumn)
            rows.append(index);
    }
    return rows;
}

QModelIndexList ProfileTreeView::rowsUnder(const QModelIndex& parent) const
{
    QModelIndexList rows;
    if (!m_model)
        return rows;
    // Depth first, as the tree shows them.
    std::vector<QModelIndex> stack;
    const auto pushChildren = [this, &stack](const QModelIndex& parent) {
        // Children are pushed last-first so the first child is popped first. Example: profiles A
        // (keywords k1, k2) and B give stack [B, A]; popping A pushes k2 and k1, and the result is
        // A, k1, k2, B.
        for (int row = m_model->rowCount(parent) - 1; row >= 0; --row)
            stack.push_back(m_model->index(row, ProfileTreeModel::NameColumn, parent));
    };
    pushChildren(parent);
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
    // The text is kept so that followInserted can apply it to rows that arrive later.
    m_leafFilter = text;
    filterLeavesAmong(rowsUnder(QModelIndex()));
}

void ProfileTreeView::filterLeavesAmong(const QModelIndexList& rows)
{
    for (const QModelIndex& row : rows) {
        // Only rows without children are touched; branches keep whatever hidden state they have.
        if (m_model->rowCount(row) == 0)
            setRowHidden(row.row(), row.parent(), isFilteredOut(row));
    }
}

bool ProfileTreeView::isFilteredOut(const QModelIndex& row) const
{
    // An empty filter hides nothing. Otherwise the match is a case-insensitive substring: "SHO"
    // keeps "running shoes".
    return !m_leafFilter.isEmpty() && !ProfileTreeModel::textOf(row).contains(m_leafFilter, Qt::CaseInsensitive);
}

QModelIndex ProfileTreeView::showProfilesWithChildren(const QStringList* profiles)
{
    QModelIndex firstShown;
    for (const QModelIndex& row : rowsUnder(QModelIndex())) {
        // Leaves are skipped, so the quick filter's state on them stays.
        if (m_model->rowCount(row) == 0)
            continue;
        // With a list, a group whose name is in it is shown as well. Unlisted groups are skipped;
        // only unlisted profiles are hidden.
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
    // Persistent indexes follow moved rows and turn invalid when their row is removed; that is how
    // restoreCurrent tells a lost row.
    m_heldCurrent = current;
    m_heldProfile = ProfileTreeModel::profileIndexOf(current);
}

void ProfileTreeView::restoreCurrent()
{
    // A keyword or group that went leaves its profile current, quietly: the
    // window follows the change itself.
    const bool lost = !m_heldCurrent.isValid() && m_heldProfile.isValid() && currentRow() != m_heldProfile;
    const QModelIndex profile = m_heldProfile;
    // Both indexes are cleared before the early return, so nothing carries over into the next
    // change.
    m_heldCurrent = QPersistentModelIndex();
    m_heldProfile = QPersistentModelIndex();
    if (!lost)
        return;
    // m_quiet keeps this change from emitting itemSelectionChanged.
    m_quiet = true;
    setCurrentRow(profile);
    m_quiet = false;
}

void ProfileTreeView::followInserted(const QModelIndex& parent, int first, int last)
{
    expandInserted(parent, first, last);
    if (m_leafFilter.isEmpty())
        return;
    // A parent with its first rows is no leaf any more: the quick filter
    // leaves it shown; new leaves are filtered as the others are.
    if (parent.isValid() && first == 0 && last == m_model->rowCount(parent) - 1)
        setRowHidden(parent.row(), parent.parent(), false);
    for (int row = first; row <= last; ++row) {
        const QModelIndex inserted = m_model->index(row, ProfileTreeModel::NameColumn, parent);
        // An inserted profile or group may bring rows of its own, so each inserted row and
        // everything under it goes through the filter.
        filterLeavesAmong(QModelIndexList{inserted} + rowsUnder(inserted));
    }
}

void ProfileTreeView::expandInserted(const QModelIndex& parent, int first, int last)
{
    // A profile (or group) that had no rows shows its first ones.
    if (parent.isValid() && first == 0 && last == m_model->rowCount(parent) - 1)
        expand(parent);
    for (int row = first; row <= last; ++row) {
        const QModelIndex inserted = m_model->index(row, ProfileTreeModel::NameColumn, parent);
        // Childless rows under a parent are skipped. A new top-level row is expanded even when it
        // is empty.
        if (m_model->rowCount(inserted) == 0 && parent.isValid())
            continue;
        expand(inserted);
        // Rows one level down are expanded too, so a new profile in the group view shows its
        // groups open.
        for (int inner = 0; inner < m_model->rowCount(inserted); ++inner)
            expand(m_model->index(inner, ProfileTreeModel::NameColumn, inserted));
    }
}

void ProfileTreeView::emitSelectionChanged()
{
    // The window refreshes after changeFinished, so signals during a model change would only
    // repeat that work.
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
