/*
 * Builds the profile tree from plain QTreeWidgetItems whose kind is a text tag in column 0 under
 * Qt::UserRole. The itemLooks table gives each kind its tag, icon and background, and says whether
 * it shows extra info; newItem applies these, and the static helpers read the tags back and walk
 * up the parents. leafItems and branchItems list items depth first by whether they have children.
 * pathOf and itemAtPath work as a pair: a path of column-0 texts is saved before a rebuild and
 * looked up again after it.
 */
#include "app/ProfileTreeWidget.h"

#include <QIcon>
#include <QTreeWidgetItemIterator>

namespace {

// How each kind of item looks; the tag is what the window reads back.
struct ItemLook
{
    ProfileTreeWidget::ItemKind kind;
    const char* tag;
    const char* icon;
    QColor background;
    // Group items never get column-1 text, even when extraInfo is given.
    bool showsExtraInfo;
};

const ItemLook itemLooks[] = {
    {ProfileTreeWidget::ItemKind::Profile, "profile", ":/website.png", QColor(QStringLiteral("#DDEAFB")), true},
    {ProfileTreeWidget::ItemKind::Group, "group", ":keywordgroup.png", QColor(230, 220, 232, 255), false},
    {ProfileTreeWidget::ItemKind::Keyword, "keyword", nullptr, QColor(), true},
};

const ItemLook& lookOf(ProfileTreeWidget::ItemKind kind)
{
    for (const ItemLook& look : itemLooks) {
        if (look.kind == kind)
            return look;
    }
    // A kind missing from the table falls back to the first entry, the profile look.
    return itemLooks[0];
}

} // namespace

ProfileTreeWidget::ProfileTreeWidget(QWidget* parent) : QTreeWidget(parent) {}

QString ProfileTreeWidget::tagOf(ItemKind kind)
{
    return QString::fromLatin1(lookOf(kind).tag);
}

QString ProfileTreeWidget::tagOf(const QTreeWidgetItem* item)
{
    // An item without a tag reads as an empty string.
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

bool ProfileTreeWidget::isKind(const QTreeWidgetItem* item, ItemKind kind)
{
    // Only the tag text is compared, so any item carrying the same tag counts as that kind.
    return item && tagOf(item) == QLatin1String(lookOf(kind).tag);
}

const QTreeWidgetItem* ProfileTreeWidget::topLevelOf(const QTreeWidgetItem* item)
{
    while (item && item->parent())
        item = item->parent();
    return item;
}

QTreeWidgetItem* ProfileTreeWidget::newItem(ItemKind kind, QTreeWidgetItem* parent, const QString& text,
                                            const QString& extraInfo)
{
    const ItemLook& look = lookOf(kind);
    // With a parent, the constructor appends the item as that parent's last child. Without one,
    // the caller has to place the item.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem;
    item->setText(0, text);
    if (look.showsExtraInfo)
        item->setText(1, extraInfo);
    if (look.icon)
        item->setIcon(0, QIcon(QString::fromLatin1(look.icon)));
    if (look.background.isValid())
        item->setBackground(0, look.background);
    item->setData(0, Qt::UserRole, QString::fromLatin1(look.tag));
    return item;
}

QList<QTreeWidgetItem*> ProfileTreeWidget::leafItems() const
{
    QList<QTreeWidgetItem*> items;
    // The iterator takes a non-const tree, hence the const_cast. NoChildren yields leaves only,
    // and branchItems uses HasChildren.
    for (QTreeWidgetItemIterator it(const_cast<ProfileTreeWidget*>(this), QTreeWidgetItemIterator::NoChildren); *it;
         ++it)
        items.append(*it);
    return items;
}

QList<QTreeWidgetItem*> ProfileTreeWidget::branchItems() const
{
    QList<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(const_cast<ProfileTreeWidget*>(this), QTreeWidgetItemIterator::HasChildren); *it;
         ++it)
        items.append(*it);
    return items;
}

QStringList ProfileTreeWidget::pathOf(const QTreeWidgetItem* item)
{
    QStringList path;
    // Texts are prepended while climbing, so the path reads top-down: a keyword "shoes" under
    // group "Footwear" under profile "shop" gives ["shop", "Footwear", "shoes"].
    for (; item; item = item->parent())
        path.prepend(item->text(0));
    return path;
}

QTreeWidgetItem* ProfileTreeWidget::itemAtPath(const QStringList& path) const
{
    QTreeWidgetItem* found = nullptr;
    for (const QString& text : path) {
        // The first item with the text at each level wins, so duplicate names resolve to the
        // earliest one. An empty path returns null.
        const int count = found ? found->childCount() : topLevelItemCount();
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem* candidate = found ? found->child(i) : topLevelItem(i);
            if (candidate->text(0) == text)
                next = candidate;
        }
        if (!next)
            return nullptr;
        found = next;
    }
    return found;
}
