/*
 * Presents the session's profiles as a two-column tree of profile, group and keyword rows, and
 * keeps it in step with the session's signals. Each row is a Node owned by its parent through
 * unique_ptr, and each model index carries its Node pointer. A reset rebuilds everything from the
 * session and the store. Smaller signals insert, remove, move or edit single rows. A reload builds
 * a fresh wanted tree, then brings the existing rows in line by removing, reordering and
 * inserting, so persistent indexes on kept rows survive. Every change runs inside a ChangeScope,
 * so changeStarted and changeFinished are emitted once per outermost change.
 */
#include "app/ProfileTreeModel.h"

#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"

#include <QColor>
#include <QCoreApplication>
#include <QHash>
#include <QIcon>

#include <algorithm>

namespace {

using Kind = ProfileTreeModel::Kind;

enum ProfileOrder { CustomisedOrder = 2 };

// How each kind of row looks; the tag is what the window reads back.
struct KindLook
{
    Kind kind;
    const char* tag;
    const char* icon;
    QColor background;
    bool showsExtraInfo;
};

// lookOf searches this table, and a kind missing from it falls back to the first entry, the
// profile look. Keyword rows have no icon and an invalid colour, so data gives them no decoration
// and no background.
const KindLook kindLooks[] = {
    {Kind::Profile, "profile", ":/website.png", QColor(QStringLiteral("#DDEAFB")), true},
    {Kind::Group, "group", ":keywordgroup.png", QColor(230, 220, 232, 255), false},
    {Kind::Keyword, "keyword", nullptr, QColor(), true},
};

const KindLook& lookOf(Kind kind)
{
    for (const KindLook& look : kindLooks) {
        if (look.kind == kind)
            return look;
    }
    return kindLooks[0];
}

// In the window's context, where the tree's header has always been translated.
const char* const headerTexts[] = {QT_TRANSLATE_NOOP("MainWindow", "Profile List"),
                                   QT_TRANSLATE_NOOP("MainWindow", "Extra Info")};

} // namespace

// One row: what it shows and where it sits. The row number is kept up to date
// by whoever changes the parent's children (renumberFrom).
struct ProfileTreeModel::Node
{
    Kind kind = Kind::Profile;
    QString text;
    QString extraInfo;
    Node* parent = nullptr;
    // This is the node's index in parent->children, and createIndex and parent() rely on it. Any
    // edit to a children vector must renumber from the first changed row.
    int row = 0;
    std::vector<std::unique_ptr<Node>> children;

    // Emits no model signals; in this file it only builds nodes not yet attached under m_root.
    Node* append(Kind childKind, const QString& childText, const QString& childExtra = QString())
    {
        auto child = std::make_unique<Node>();
        child->kind = childKind;
        child->text = childText;
        child->extraInfo = childExtra;
        child->parent = this;
        child->row = int(children.size());
        children.push_back(std::move(child));
        return children.back().get();
    }

    // This also resets each child's parent pointer, which is what attaches inserted or moved nodes
    // to this node.
    void renumberFrom(int first)
    {
        for (int row = first; row < int(children.size()); ++row) {
            children[row]->row = row;
            children[row]->parent = this;
        }
    }

    // What identifies a row among its siblings.
    QString key() const { return lookOf(kind).tag + QLatin1Char('\n') + text; }
};

// Brackets one change following the session (changes may nest).
class ProfileTreeModel::ChangeScope
{
public:
    explicit ChangeScope(ProfileTreeModel* model) : m_model(model)
    {
        // m_changing counts open scopes, and only the outermost one emits.
        if (m_model->m_changing++ == 0)
            emit m_model->changeStarted();
    }
    ~ChangeScope()
    {
        if (--m_model->m_changing == 0)
            emit m_model->changeFinished();
    }
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    ProfileTreeModel* m_model;
};

ProfileTreeModel::ProfileTreeModel(ProfileSession* session, const ProgramOptions* options, QObject* parent)
    : QAbstractItemModel(parent), m_session(session), m_options(options), m_root(std::make_unique<Node>())
{
    // Without a session the model stays empty and follows nothing.
    if (!m_session)
        return;
    connect(m_session, &ProfileSession::profilesReset, this, &ProfileTreeModel::rebuildAll);
    connect(m_session, &ProfileSession::profileAdded, this, &ProfileTreeModel::followProfileAdded);
    connect(m_session, &ProfileSession::profileAboutToBeRemoved, this, &ProfileTreeModel::followProfileAboutToBeRemoved);
    connect(m_session, &ProfileSession::profileRenamed, this, &ProfileTreeModel::followProfileRenamed);
    connect(m_session, &ProfileSession::profilesReordered, this, &ProfileTreeModel::followProfilesReordered);
    connect(m_session, &ProfileSession::profileReloaded, this, &ProfileTreeModel::followProfileReloaded);
    connect(m_session, &ProfileSession::groupAdded, this, &ProfileTreeModel::followGroupAdded);
    connect(m_session, &ProfileSession::groupRemoved, this, &ProfileTreeModel::followGroupRemoved);
    connect(m_session, &ProfileSession::keywordsRegrouped, this, &ProfileTreeModel::followKeywordsRegrouped);
    connect(m_session, &ProfileSession::extraInfoChanged, this, &ProfileTreeModel::followExtraInfoChanged);
    rebuildAll();
}

ProfileTreeModel::~ProfileTreeModel() = default;

void ProfileTreeModel::setGroupView(bool on)
{
    if (on == m_groupView)
        return;
    m_groupView = on;
    // A full rebuild is needed because the switch decides whether group rows exist at all.
    rebuildAll();
}

void ProfileTreeModel::retranslate()
{
    // headerData translates on every call, so announcing a change for both columns makes views
    // fetch the new texts.
    emit headerDataChanged(Qt::Horizontal, NameColumn, ExtraInfoColumn);
}

// --- Reading the rows ---

QString ProfileTreeModel::tagOf(Kind kind)
{
    return QString::fromLatin1(lookOf(kind).tag);
}

ProfileTreeModel::Node* ProfileTreeModel::nodeOf(const QModelIndex& index) const
{
    // An invalid index maps to the root, so top-level queries read the root's children.
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : m_root.get();
}

QModelIndex ProfileTreeModel::indexOf(const Node* node, int column) const
{
    if (!node || node == m_root.get())
        return QModelIndex();
    // The stored row is used, so it must be current before any index is made.
    return createIndex(node->row, column, const_cast<Node*>(node));
}

ProfileTreeModel::Kind ProfileTreeModel::kindOf(const QModelIndex& index)
{
    // An invalid index reads as a profile; isKind checks validity first.
    return index.isValid() ? static_cast<const Node*>(index.internalPointer())->kind : Kind::Profile;
}

bool ProfileTreeModel::isKind(const QModelIndex& index, Kind kind)
{
    return index.isValid() && kindOf(index) == kind;
}

QString ProfileTreeModel::textOf(const QModelIndex& index)
{
    return index.isValid() ? static_cast<const Node*>(index.internalPointer())->text : QString();
}

QModelIndex ProfileTreeModel::profileIndexOf(const QModelIndex& index)
{
    // For a keyword inside a group, this climbs from the keyword to the group to the profile and
    // returns the profile's name cell.
    QModelIndex top = index.siblingAtColumn(NameColumn);
    while (top.parent().isValid())
        top = top.parent();
    return top;
}

QStringList ProfileTreeModel::pathOf(const QModelIndex& index)
{
    QStringList path;
    for (QModelIndex at = index; at.isValid(); at = at.parent())
        path.prepend(textOf(at));
    return path;
}

QModelIndex ProfileTreeModel::indexAtPath(const QStringList& path) const
{
    // An empty path gives an invalid index. Each step takes the first child with that text,
    // whatever its kind.
    const Node* found = path.isEmpty() ? nullptr : m_root.get();
    for (const QString& text : path) {
        const auto next = std::find_if(found->children.begin(), found->children.end(),
                                       [&text](const std::unique_ptr<Node>& child) { return child->text == text; });
        if (next == found->children.end())
            return QModelIndex();
        found = next->get();
    }
    return indexOf(found);
}

KeywordProject* ProfileTreeModel::profileOf(const QModelIndex& index) const
{
    // The rows of profiles are the session's rows.
    return index.isValid() && m_session ? m_session->profileAt(profileIndexOf(index).row()) : nullptr;
}

Keyword* ProfileTreeModel::keywordOf(const QModelIndex& index) const
{
    const KeywordProject* profile = profileOf(index);
    if (!profile || !isKind(index, Kind::Keyword))
        return nullptr;
    // In the group view the row is the keyword's place in its group, not in
    // the profile's list: the keyword is found by name, and a name the list
    // does not hold shows no keyword rather than another one.
    const QList<Keyword*> keywords = profile->keywords();
    // Example: in the group view, keyword "b" at row 0 of group "G" but at position 3 in
    // keywordList gives keywords().at(3).
    const int position = m_groupView ? int(profile->keywordList().indexOf(textOf(index))) : index.row();
    return position >= 0 && position < keywords.size() ? keywords.at(position) : nullptr;
}

QModelIndex ProfileTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const Node* node = nodeOf(parent);
    // Only name-column cells have children, which matches rowCount.
    if (row < 0 || row >= int(node->children.size()) || column < 0 || column >= ColumnCount ||
        (parent.isValid() && parent.column() != NameColumn))
        return QModelIndex();
    return createIndex(row, column, node->children[row].get());
}

QModelIndex ProfileTreeModel::parent(const QModelIndex& child) const
{
    return child.isValid() ? indexOf(nodeOf(child)->parent) : QModelIndex();
}

int ProfileTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != NameColumn)
        return 0;
    return int(nodeOf(parent)->children.size());
}

int ProfileTreeModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant ProfileTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const Node* node = nodeOf(index);
    const KindLook& look = lookOf(node->kind);
    // The extra-info cell shows text only for profiles and keywords; group rows leave it empty.
    if (index.column() == ExtraInfoColumn) {
        if (role == Qt::DisplayRole && look.showsExtraInfo)
            return node->extraInfo;
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        return node->text;
    case KindTagRole:
        return tagOf(node->kind);
    case Qt::DecorationRole:
        return look.icon ? QIcon(QString::fromLatin1(look.icon)) : QVariant();
    case Qt::BackgroundRole:
        return look.background.isValid() ? QVariant(look.background) : QVariant();
    default:
        return QVariant();
    }
}

QVariant ProfileTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QVariant();
    return QCoreApplication::translate("MainWindow", headerTexts[section]);
}

Qt::ItemFlags ProfileTreeModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// --- Building rows from the session and the store ---

std::unique_ptr<ProfileTreeModel::Node> ProfileTreeModel::newProfileNode(const KeywordProject* profile) const
{
    auto node = std::make_unique<Node>();
    node->kind = Kind::Profile;
    node->text = profile->url();
    // The node's parent stays null here. rebuildAll sets it directly, and other callers rely on
    // renumberFrom.
    node->extraInfo = m_session->store()->extraInfoOfProfile(profile->url());
    appendKeywordNodes(node.get(), profile);
    return node;
}

void ProfileTreeModel::appendKeywordNodes(Node* profileNode, const KeywordProject* profile) const
{
    // A profile without keywords shows no groups either.
    if (profile->keywords().isEmpty())
        return;
    const QString url = profile->url();
    // Extra info is keyed by keyword name, and a name missing from it shows an empty string.
    const QHash<QString, QString> extras = m_session->store()->extraInfoOfKeywords(url);
    QStringList groups = m_groupView ? m_session->groupsOf(url) : QStringList();
    if (groups.isEmpty()) {
        for (const QString& name : profile->keywordList())
            profileNode->append(Kind::Keyword, name, extras.value(name));
        return;
    }
    // Groups are always sorted case-sensitively. Keywords within a group are also sorted, unless
    // the profile-list sort option equals CustomisedOrder; then they keep the order
    // keywordsInGroup returns.
    const bool keepLoadedOrder = m_options && m_options->getSortProfileListBy() == CustomisedOrder;
    groups.sort(Qt::CaseSensitive);
    for (const QString& group : std::as_const(groups)) {
        Node* groupNode = profileNode->append(Kind::Group, group);
        QStringList names = m_session->keywordsInGroup(url, group);
        if (!keepLoadedOrder)
            names.sort(Qt::CaseSensitive);
        for (const QString& name : std::as_const(names))
            groupNode->append(Kind::Keyword, name, extras.value(name));
    }
    // Keywords in no group go directly under the profile, after all the group rows.
    for (const QString& name : m_session->keywordsInGroup(url, QString()))
        profileNode->append(Kind::Keyword, name, extras.value(name));
}

ProfileTreeModel::Node* ProfileTreeModel::profileNodeOf(const KeywordProject* profile) const
{
    if (!profile || !m_session)
        return nullptr;
    const int row = m_session->rowOfProfile(profile->url());
    if (row < 0 || row >= int(m_root->children.size()))
        return nullptr;
    Node* node = m_root->children[row].get();
    // The text check guards against the tree and the session disagreeing about the row; in that
    // case the result is null and callers skip the change.
    return node->text == profile->url() ? node : nullptr;
}

ProfileTreeModel::Node* ProfileTreeModel::groupNodeOf(const Node* profileNode, const QString& group) const
{
    for (const auto& child : profileNode->children) {
        if (child->kind == Kind::Group && child->text == group)
            return child.get();
    }
    return nullptr;
}

ProfileTreeModel::Node* ProfileTreeModel::keywordNodeOf(const Node* profileNode, const QString& name) const
{
    // This searches two levels, the profile's children and the groups' children, and returns the
    // first match.
    for (const auto& child : profileNode->children) {
        if (child->kind == Kind::Keyword && child->text == name)
            return child.get();
        for (const auto& inner : child->children) {
            if (inner->kind == Kind::Keyword && inner->text == name)
                return inner.get();
        }
    }
    return nullptr;
}

// --- Bringing rows in line ---

void ProfileTreeModel::syncChildren(Node* existing, Node* wanted)
{
    // The order of these steps matters. After removal and reordering, the existing rows are the
    // wanted keys in wanted order with gaps, which insertMissing relies on. insertMissing moves
    // nodes out of wanted, so wanted cannot be used afterward.
    removeUnwanted(existing, wanted);
    QStringList wantedKeys;
    for (const auto& child : wanted->children)
        wantedKeys.append(child->key());
    reorderChildren(existing, wantedKeys);
    insertMissing(existing, wanted);
}

void ProfileTreeModel::removeUnwanted(Node* existing, const Node* wanted)
{
    // A name may come twice: each wanted row keeps one existing row of its key.
    QHash<QString, int> wantedCount;
    for (const auto& child : wanted->children)
        ++wantedCount[child->key()];
    std::vector<bool> keep(existing->children.size());
    for (size_t row = 0; row < existing->children.size(); ++row) {
        int& left = wantedCount[existing->children[row]->key()];
        keep[row] = left > 0;
        if (left > 0)
            --left;
    }
    // From the end, a run of neighbours at a time.
    const QModelIndex parent = indexOf(existing);
    // Removing from the end keeps the numbers of rows not yet visited valid.
    for (int last = int(keep.size()) - 1; last >= 0; --last) {
        if (keep[last])
            continue;
        int first = last;
        while (first > 0 && !keep[first - 1])
            --first;
        beginRemoveRows(parent, first, last);
        existing->children.erase(existing->children.begin() + first, existing->children.begin() + last + 1);
        existing->renumberFrom(first);
        endRemoveRows();
        last = first;
    }
}

void ProfileTreeModel::reorderChildren(Node* existing, const QStringList& wantedKeys)
{
    // The place each existing row takes among the wanted ones, the n-th row
    // of a key taking the n-th wanted place of that key.
    QHash<QString, QList<int>> placesOfKey;
    for (int place = 0; place < wantedKeys.size(); ++place)
        placesOfKey[wantedKeys.at(place)].append(place);
    std::vector<int> placeOfRow;
    for (const auto& child : existing->children) {
        QList<int>& places = placesOfKey[child->key()];
        // A row with no wanted place sorts after all the others; stable_sort keeps such rows in
        // their current order.
        placeOfRow.push_back(places.isEmpty() ? int(wantedKeys.size()) : places.takeFirst());
    }
    // Rows already in order emit no layout signals.
    if (std::is_sorted(placeOfRow.begin(), placeOfRow.end()))
        return;
    const QModelIndex parent = indexOf(existing);
    emit layoutAboutToBeChanged({QPersistentModelIndex(parent)}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> order(existing->children.size());
    for (size_t row = 0; row < order.size(); ++row)
        order[row] = int(row);
    std::stable_sort(order.begin(), order.end(), [&placeOfRow](int a, int b) { return placeOfRow[a] < placeOfRow[b]; });
    std::vector<std::unique_ptr<Node>> sorted;
    for (int row : order)
        sorted.push_back(std::move(existing->children[row]));
    existing->children = std::move(sorted);
    existing->renumberFrom(0);
    QModelIndexList from;
    QModelIndexList to;
    // Only persistent indexes under this parent whose row changed are moved, and each keeps its
    // column.
    for (const QModelIndex& old : persistentIndexList()) {
        const Node* node = nodeOf(old);
        if (node->parent != existing || node->row == old.row())
            continue;
        from.append(old);
        to.append(indexOf(node, old.column()));
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({QPersistentModelIndex(parent)}, QAbstractItemModel::VerticalSortHint);
}

void ProfileTreeModel::insertMissing(Node* existing, Node* wanted)
{
    // The existing rows are the wanted ones in order now, with gaps where
    // wanted rows are new.
    const QModelIndex parent = indexOf(existing);
    size_t row = 0;
    size_t place = 0;
    // Example: with existing rows [a, c] and wanted rows [a, b, c, d], a matches, b is inserted at
    // row 1, c matches, and d is inserted at row 3.
    while (place < wanted->children.size()) {
        if (row < existing->children.size() && existing->children[row]->key() == wanted->children[place]->key()) {
            syncTexts(existing->children[row].get(), wanted->children[place].get());
            ++row;
            ++place;
            continue;
        }
        size_t end = place + 1;
        // The run of new rows ends at the first wanted row whose key matches the current existing
        // row, or at the end of wanted.
        while (end < wanted->children.size() &&
               (row >= existing->children.size() || existing->children[row]->key() != wanted->children[end]->key()))
            ++end;
        beginInsertRows(parent, int(row), int(row + end - place - 1));
        for (size_t taken = place; taken < end; ++taken)
            existing->children.insert(existing->children.begin() + row + (taken - place),
                                      std::move(wanted->children[taken]));
        existing->renumberFrom(int(row));
        for (size_t at = row; at < row + (end - place); ++at)
            existing->children[at]->renumberFrom(0);
        endInsertRows();
        row += end - place;
        place = end;
    }
}

void ProfileTreeModel::syncTexts(Node* existing, Node* wanted)
{
    // Keys already match, so only the extra info can differ.
    if (existing->extraInfo != wanted->extraInfo) {
        existing->extraInfo = wanted->extraInfo;
        const QModelIndex cell = indexOf(existing, ExtraInfoColumn);
        emit dataChanged(cell, cell, {Qt::DisplayRole});
    }
    // Group rows bring their keywords in line here. A profile's children are synced by its caller,
    // and keyword rows have none.
    if (existing->kind == Kind::Group)
        syncChildren(existing, wanted);
}

void ProfileTreeModel::moveToEnd(Node* node, Node* target)
{
    Node* from = node->parent;
    const int row = node->row;
    const int end = int(target->children.size());
    // A move within the same parent onto its own end would be rejected by beginMoveRows, because
    // the destination would be row + 1. A row that is already last just stays.
    if (from == target && row == end - 1)
        return;
    // If Qt refuses the move, nothing changes.
    if (!beginMoveRows(indexOf(from), row, row, indexOf(target), end))
        return;
    std::unique_ptr<Node> taken = std::move(from->children[row]);
    from->children.erase(from->children.begin() + row);
    from->renumberFrom(row);
    target->children.push_back(std::move(taken));
    // Example: a keyword appended to a profile with 5 children becomes row 5, with the profile as
    // its parent.
    target->renumberFrom(int(target->children.size()) - 1);
    endMoveRows();
}

void ProfileTreeModel::removeRow(Node* node)
{
    Node* from = node->parent;
    const int row = node->row;
    beginRemoveRows(indexOf(from), row, row);
    // The erase destroys the node, so node must not be used after this.
    from->children.erase(from->children.begin() + row);
    from->renumberFrom(row);
    endRemoveRows();
}

// --- Following the session ---

void ProfileTreeModel::rebuildAll()
{
    const ChangeScope change(this);
    beginResetModel();
    m_root->children.clear();
    if (m_session) {
        for (const KeywordProject* profile : m_session->profiles()) {
            m_root->children.push_back(newProfileNode(profile));
            m_root->children.back()->parent = m_root.get();
        }
    }
    m_root->renumberFrom(0);
    endResetModel();
}

void ProfileTreeModel::followProfileAdded(KeywordProject* profile, int row)
{
    // A row equal to the count appends at the end.
    if (row < 0 || row > int(m_root->children.size()))
        return;
    const ChangeScope change(this);
    beginInsertRows(QModelIndex(), row, row);
    m_root->children.insert(m_root->children.begin() + row, newProfileNode(profile));
    // Renumbering also sets the new node's parent, which newProfileNode left null.
    m_root->renumberFrom(row);
    endInsertRows();
}

void ProfileTreeModel::followProfileAboutToBeRemoved(KeywordProject* profile, int row)
{
    // A row that does not hold this profile's URL means the tree no longer matches the session, so
    // the signal is ignored.
    if (row < 0 || row >= int(m_root->children.size()) || m_root->children[row]->text != profile->url())
        return;
    const ChangeScope change(this);
    removeRow(m_root->children[row].get());
}

void ProfileTreeModel::followProfileRenamed(const QString& oldUrl, const QString& newUrl)
{
    // The session already files the profile under its new URL, while the tree row still shows the
    // old one.
    const int row = m_session->rowOfProfile(newUrl);
    if (row < 0 || row >= int(m_root->children.size()) || m_root->children[row]->text != oldUrl)
        return;
    const ChangeScope change(this);
    m_root->children[row]->text = newUrl;
    const QModelIndex cell = index(row, NameColumn);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void ProfileTreeModel::followProfilesReordered()
{
    QStringList wantedKeys;
    // These keys are built the same way as Node::key, so they match the existing profile rows.
    for (const KeywordProject* profile : m_session->profiles())
        wantedKeys.append(tagOf(Kind::Profile) + QLatin1Char('\n') + profile->url());
    const ChangeScope change(this);
    reorderChildren(m_root.get(), wantedKeys);
}

void ProfileTreeModel::followProfileReloaded(KeywordProject* profile)
{
    Node* node = profileNodeOf(profile);
    if (!node)
        return;
    const ChangeScope change(this);
    const std::unique_ptr<Node> wanted = newProfileNode(profile);
    // syncTexts updates only the profile's own extra info here; syncChildren then brings its
    // groups and keywords in line.
    syncTexts(node, wanted.get());
    syncChildren(node, wanted.get());
}

void ProfileTreeModel::followGroupAdded(KeywordProject* profile, const QString& group)
{
    // The flat view shows no groups.
    Node* node = m_groupView ? profileNodeOf(profile) : nullptr;
    if (!node)
        return;
    const ChangeScope change(this);
    // The new, empty group goes to row 0. A later reload moves it to its sorted place through
    // reorderChildren.
    beginInsertRows(indexOf(node), 0, 0);
    auto groupNode = std::make_unique<Node>();
    groupNode->kind = Kind::Group;
    groupNode->text = group;
    node->children.insert(node->children.begin(), std::move(groupNode));
    node->renumberFrom(0);
    endInsertRows();
}

void ProfileTreeModel::followGroupRemoved(KeywordProject* profile, const QString& group)
{
    Node* node = m_groupView ? profileNodeOf(profile) : nullptr;
    Node* groupNode = node ? groupNodeOf(node, group) : nullptr;
    if (!groupNode)
        return;
    const ChangeScope change(this);
    // Its keywords come after the profile's other ungrouped keywords.
    while (!groupNode->children.empty())
        moveToEnd(groupNode->children.front().get(), node);
    removeRow(groupNode);
}

void ProfileTreeModel::followKeywordsRegrouped(KeywordProject* profile, const QStringList& keywords,
                                               const QString& group)
{
    Node* node = m_groupView ? profileNodeOf(profile) : nullptr;
    if (!node)
        return;
    // An empty group name means the keywords leave their groups and go directly under the profile.
    Node* target = group.isEmpty() ? node : groupNodeOf(node, group);
    if (!target) {
        // A group the tree does not show yet: the profile shows the stored state.
        followProfileReloaded(profile);
        return;
    }
    const ChangeScope change(this);
    for (const QString& name : keywords) {
        // Names the tree does not show are skipped. Each found keyword becomes the target's last
        // row, in the order the names come.
        if (Node* keyword = keywordNodeOf(node, name))
            moveToEnd(keyword, target);
    }
}

void ProfileTreeModel::followExtraInfoChanged(KeywordProject* profile, const QString& keyword, const QString& text)
{
    Node* node = profileNodeOf(profile);
    // An empty keyword means the profile row's own extra info changed.
    Node* changed = node && !keyword.isEmpty() ? keywordNodeOf(node, keyword) : node;
    if (!changed || changed->extraInfo == text)
        return;
    const ChangeScope change(this);
    changed->extraInfo = text;
    const QModelIndex cell = indexOf(changed, ExtraInfoColumn);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}
