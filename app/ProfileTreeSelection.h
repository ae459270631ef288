#pragma once

#include "app/commands/ProfileSelection.h"

#include <functional>

class ProfileTreeView;
class QComboBox;

// The selection of the window's profile tree as the commands read it, from
// the tree's rows and its model: the rows of profiles are the session's.
class ProfileTreeSelection : public ProfileSelection
{
public:
    // category is the filter of the profile list; widenColumn widens the
    // tree's first column to a profile just shown.
    ProfileTreeSelection(ProfileTreeView* tree, const QComboBox* category, std::function<void()> widenColumn);

    bool hasCurrentItem() const override;
    ItemKind currentKind() const override;
    QString currentName() const override;
    int currentChildCount() const override;
    int currentProfileRow() const override;
    KeywordProject* currentProfile() const override;
    QString currentGroup() const override;
    Keyword* currentKeyword() const override;
    QList<Item> selectedItems(Order order) const override;
    bool isGroupView() const override;
    QString shownCategory() const override;
    void showProfile(int row) override;
    void showGroup(int row, const QString& group) override;

private:
    ProfileTreeView* m_tree;
    const QComboBox* m_category;
    std::function<void()> m_widenColumn;
};
