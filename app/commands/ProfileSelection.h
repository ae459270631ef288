#pragma once

#include <QList>
#include <QString>

class Keyword;
class KeywordProject;

// What the commands need of the profile tree's selection, and the few moves
// they ask of it afterwards. The commands never see the tree's items: they
// read profiles by their row in the session's list, groups and keywords by
// name. The window implements it over its tree; tests give a fixed one.
class ProfileSelection
{
public:
    enum class ItemKind { None, Profile, Group, Keyword };

    // One selected item of the tree.
    struct Item
    {
        ItemKind kind = ItemKind::None;
        // The text the tree shows: a profile's address, a group's or a keyword's name.
        QString name;
        // Row of the profile the item belongs to (its own row for a profile).
        int profileRow = -1;
        // A keyword that sits in a keyword group (group view only).
        bool inGroup = false;
    };

    // The order of selectedItems(): the tree's, top to bottom, or the order
    // in which the user selected them.
    enum class Order { Tree, Selection };

    virtual ~ProfileSelection() = default;

    // The tree shows profiles and one of its items is current.
    virtual bool hasCurrentItem() const = 0;
    virtual ItemKind currentKind() const = 0;
    // The current item's text; empty without one.
    virtual QString currentName() const = 0;
    // How many items the current item holds (keywords and groups of a
    // profile, keywords of a group); 0 without one.
    virtual int currentChildCount() const = 0;

    // Row in the session's list of the profile the current item belongs to; -1 for none.
    virtual int currentProfileRow() const = 0;
    virtual KeywordProject* currentProfile() const = 0;
    // The keyword group the current item is or sits in; empty for none.
    virtual QString currentGroup() const = 0;
    // The keyword the current item stands for; null for a profile, a group or no item.
    virtual Keyword* currentKeyword() const = 0;

    virtual QList<Item> selectedItems(Order order) const = 0;

    // The tree shows the keywords under their groups.
    virtual bool isGroupView() const = 0;
    // The category the profile list is filtered by, as its filter names it.
    virtual QString shownCategory() const = 0;

    // The profile at row becomes the current item, opened and fully readable.
    virtual void showProfile(int row) = 0;
    // The profile's group of that name becomes the current item.
    virtual void showGroup(int row, const QString& group) = 0;
};
