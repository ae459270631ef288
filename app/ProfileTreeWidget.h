#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

// The profile tree of the main window: one top-level item per profile, under
// it the profile's keywords (flat view) or its keyword groups with their
// keywords (group view). Every item is a plain QTreeWidgetItem; its kind is
// the tag text in column 0 under Qt::UserRole ("profile", "group",
// "keyword"), and the rest of the window tells items apart by that tag alone.
//
// The form sets the columns, header and flags; what the tree shows and how
// it is filtered is the main window's profile-tree code. This class only
// knows how each kind of item looks.
class ProfileTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    enum class ItemKind { Profile, Group, Keyword };

    explicit ProfileTreeWidget(QWidget* parent = nullptr);

    static QString tagOf(ItemKind kind);
    // The item's tag; empty for no item.
    static QString tagOf(const QTreeWidgetItem* item);
    static bool isKind(const QTreeWidgetItem* item, ItemKind kind);
    // The profile item the item sits under (the item itself for a profile).
    static const QTreeWidgetItem* topLevelOf(const QTreeWidgetItem* item);

    // A new item of the kind with its texts, tag, icon and background, added
    // as the last child of parent (or, for null, not placed anywhere yet).
    static QTreeWidgetItem* newItem(ItemKind kind, QTreeWidgetItem* parent, const QString& text,
                                    const QString& extraInfo = QString());

    // Items in tree order (depth first): those without children (keywords,
    // and profiles or groups that are empty) and those with children.
    QList<QTreeWidgetItem*> leafItems() const;
    QList<QTreeWidgetItem*> branchItems() const;

    // The column-0 texts from the top-level item down to the item, and the
    // item such a path names now (null when it is gone): what keeps the
    // current item across a rebuild.
    static QStringList pathOf(const QTreeWidgetItem* item);
    QTreeWidgetItem* itemAtPath(const QStringList& path) const;
};
