#pragma once

#include "app/ProfileTreeModel.h"

#include <QModelIndexList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>
#include <QTreeView>

// The profile tree of the main window, a view of a ProfileTreeModel.
//
// While the model follows a change of the session its selection signal stays
// quiet: the window refreshes its views once the change is done, as the
// change asks. A current keyword or group whose row goes leaves its profile
// current; rows that move keep being current and selected. A profile that
// gets its first rows, and new rows with children, are shown expanded.
//
// The filters hide rows, they never take them out of the model: rows stay
// the session's rows, whatever is shown.
class ProfileTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit ProfileTreeView(QWidget* parent = nullptr);

    void setProfileModel(ProfileTreeModel* model);
    ProfileTreeModel* profileModel() const { return m_model; }

    // The current row (column 0), invalid when none.
    QModelIndex currentRow() const;
    // Makes the row current and the only one selected.
    void setCurrentRow(const QModelIndex& index);
    // The selected rows (column 0) in tree order, hidden ones included.
    QModelIndexList selectedRowsInTreeOrder() const;
    // The same in the order in which they were selected.
    QModelIndexList selectedRowsInSelectionOrder() const;

    // Hides the rows without children (keywords, and empty profiles or
    // groups) whose name does not hold text (any case); an empty text shows
    // them all. Profiles and groups with children stay. Rows that come later
    // are filtered as they come.
    void filterLeaves(const QString& text);
    // Shows the profiles with children that profiles names, and hides the
    // others; every profile with a null list. Rows without children keep
    // their state, groups are never hidden. The first profile shown, or an
    // invalid index.
    QModelIndex showProfilesWithChildren(const QStringList* profiles);

signals:
    // The selection changed by the user or a command, not by a change the
    // model follows.
    void itemSelectionChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void holdCurrent();
    void restoreCurrent();
    void followInserted(const QModelIndex& parent, int first, int last);
    void expandInserted(const QModelIndex& parent, int first, int last);
    bool isFilteredOut(const QModelIndex& row) const;
    void emitSelectionChanged();
    // Every row (column 0) below parent in tree order.
    QModelIndexList rowsUnder(const QModelIndex& parent) const;
    // Hides or shows the leaves among the rows as the quick filter asks.
    void filterLeavesAmong(const QModelIndexList& rows);

    // Null once the model has gone, should the view outlive it.
    QPointer<ProfileTreeModel> m_model;
    QPersistentModelIndex m_heldCurrent;
    QPersistentModelIndex m_heldProfile;
    bool m_quiet = false;
    QString m_leafFilter;
};
