/*
 * Answers the commands' questions about the profile tree's current and selected rows by reading
 * the view's current row and selection and passing them to the model's static helpers for kind,
 * text and parent profile. Nothing is cached, so each answer reflects the model as it is now.
 * showProfile and showGroup work the other way: they make a profile or group row current, and
 * showProfile also expands it and calls the widening callback.
 */
#include "app/ProfileTreeSelection.h"

#include "app/ProfileTreeModel.h"
#include "app/ProfileTreeView.h"

#include <QComboBox>

#include <utility>

namespace {

using TreeKind = ProfileTreeModel::Kind;

// Unlike ProfileTreeModel::kindOf, which reads an invalid index as a profile, this maps an invalid
// row to None. The Profile case breaks out of the switch, so the return after it covers that case.
ProfileSelection::ItemKind kindOf(const QModelIndex& row)
{
    if (!row.isValid())
        return ProfileSelection::ItemKind::None;
    switch (ProfileTreeModel::kindOf(row)) {
    case TreeKind::Group:
        return ProfileSelection::ItemKind::Group;
    case TreeKind::Keyword:
        return ProfileSelection::ItemKind::Keyword;
    case TreeKind::Profile:
        break;
    }
    return ProfileSelection::ItemKind::Profile;
}

// Example: keyword "shoes" under group "Footwear" under profile row 2 gives kind Keyword, name
// "shoes", profileRow 2 and inGroup true. The same keyword in the flat view sits directly under
// its profile, so inGroup is false there.
ProfileSelection::Item itemOf(const QModelIndex& row)
{
    ProfileSelection::Item item;
    item.kind = kindOf(row);
    item.name = ProfileTreeModel::textOf(row);
    item.profileRow = ProfileTreeModel::profileIndexOf(row).row();
    item.inGroup = ProfileTreeModel::isKind(row.parent(), TreeKind::Group);
    return item;
}

} // namespace

ProfileTreeSelection::ProfileTreeSelection(ProfileTreeView* tree, const QComboBox* category,
                                           std::function<void()> widenColumn)
    : m_tree(tree), m_category(category), m_widenColumn(std::move(widenColumn))
{
}

bool ProfileTreeSelection::hasCurrentItem() const
{
    // An empty model reports no current item, even if the view still holds a valid index.
    return m_tree->currentRow().isValid() && m_tree->profileModel()->rowCount() > 0;
}

ProfileSelection::ItemKind ProfileTreeSelection::currentKind() const
{
    return kindOf(m_tree->currentRow());
}

QString ProfileTreeSelection::currentName() const
{
    return ProfileTreeModel::textOf(m_tree->currentRow());
}

int ProfileTreeSelection::currentChildCount() const
{
    const QModelIndex current = m_tree->currentRow();
    // This counts a profile's keywords (flat view) or groups (group view), or a group's keywords;
    // it is 0 for a keyword row or when nothing is current.
    return current.isValid() ? m_tree->profileModel()->rowCount(current) : 0;
}

int ProfileTreeSelection::currentProfileRow() const
{
    const QModelIndex current = m_tree->currentRow();
    // -1 means nothing is current.
    return current.isValid() ? ProfileTreeModel::profileIndexOf(current).row() : -1;
}

KeywordProject* ProfileTreeSelection::currentProfile() const
{
    return m_tree->profileModel()->profileOf(m_tree->currentRow());
}

QString ProfileTreeSelection::currentGroup() const
{
    // A group row gives its own name, and a keyword under a group gives its parent's name. Profile
    // rows and flat-view keywords give an empty string.
    const QModelIndex current = m_tree->currentRow();
    if (ProfileTreeModel::isKind(current, TreeKind::Group))
        return ProfileTreeModel::textOf(current);
    if (ProfileTreeModel::isKind(current.parent(), TreeKind::Group))
        return ProfileTreeModel::textOf(current.parent());
    return QString();
}

Keyword* ProfileTreeSelection::currentKeyword() const
{
    return m_tree->profileModel()->keywordOf(m_tree->currentRow());
}

QList<ProfileSelection::Item> ProfileTreeSelection::selectedItems(Order order) const
{
    // Tree order walks every row, including hidden and collapsed ones.
    const QModelIndexList rows =
        order == Order::Tree ? m_tree->selectedRowsInTreeOrder() : m_tree->selectedRowsInSelectionOrder();
    QList<Item> items;
    for (const QModelIndex& row : rows)
        items.append(itemOf(row));
    return items;
}

bool ProfileTreeSelection::isGroupView() const
{
    return m_tree->profileModel()->isGroupView();
}

QString ProfileTreeSelection::shownCategory() const
{
    return m_category->currentText();
}

void ProfileTreeSelection::showProfile(int row)
{
    const QModelIndex profile = m_tree->profileModel()->profileIndex(row);
    // An out-of-range row gives an invalid index, so nothing is expanded, made current or widened.
    if (!profile.isValid())
        return;
    m_tree->expand(profile);
    m_tree->setCurrentRow(profile);
    m_widenColumn();
}

void ProfileTreeSelection::showGroup(int row, const QString& group)
{
    const ProfileTreeModel* model = m_tree->profileModel();
    const QModelIndex profile = model->profileIndex(row);
    // Only the profile's direct children are searched, and the first group with that name wins. In
    // the flat view there are no group rows, so the current row stays as it was.
    for (int child = 0; child < model->rowCount(profile); ++child) {
        const QModelIndex item = model->index(child, ProfileTreeModel::NameColumn, profile);
        if (ProfileTreeModel::isKind(item, TreeKind::Group) && ProfileTreeModel::textOf(item) == group) {
            m_tree->setCurrentRow(item);
            return;
        }
    }
}
