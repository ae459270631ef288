#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Keyword;
class KeywordProject;
class ProfileSession;
class ProgramOptions;

// The profile tree of the main window as a model of the session: one
// top-level row per loaded profile in the session's order, under it the
// profile's keywords (flat view) or its keyword groups with their keywords
// (group view). Column 0 shows the name, column 1 the extra information.
//
// It follows the session's signals one change at a time: rows are inserted,
// removed, moved or changed where the change is, so that the view's current
// row, selection and expanded rows stay on the rows they were on. The rows
// keep their texts, not pointers into the session: a row never reads an
// object the session has freed.
//
// Changes made in place keep the order the user has just made (a new group
// comes first under its profile, regrouped keywords come last under their
// new parent); a reload of a profile shows the loaded order (groups sorted,
// keywords in the profile's order or, with the customised order off, sorted
// within their group).
class ProfileTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum class Kind { Profile, Group, Keyword };
    enum Column { NameColumn = 0, ExtraInfoColumn = 1, ColumnCount = 2 };
    // Column 0 carries the kind's tag ("profile", "group", "keyword") under this role.
    static constexpr int KindTagRole = Qt::UserRole;

    ProfileTreeModel(ProfileSession* session, const ProgramOptions* options, QObject* parent = nullptr);
    ~ProfileTreeModel() override;

    // The group view shows groups under the profiles; switching builds every row anew.
    void setGroupView(bool on);
    bool isGroupView() const { return m_groupView; }

    // True between changeStarted() and changeFinished(): the rows are being
    // brought in line with the session.
    bool isChanging() const { return m_changing > 0; }
    // The header texts in the language now installed.
    void retranslate();

    static QString tagOf(Kind kind);
    // The kind of the row, or of a profile for an invalid index.
    static Kind kindOf(const QModelIndex& index);
    static bool isKind(const QModelIndex& index, Kind kind);
    static QString textOf(const QModelIndex& index);
    // The top-level row the index sits under (the index itself for a profile).
    static QModelIndex profileIndexOf(const QModelIndex& index);
    // The column-0 texts from the profile down to the row, and the row such
    // a path names now (invalid when none does).
    static QStringList pathOf(const QModelIndex& index);
    QModelIndex indexAtPath(const QStringList& path) const;
    QModelIndex profileIndex(int row) const { return index(row, NameColumn); }
    // The loaded profile the row sits under, or null.
    KeywordProject* profileOf(const QModelIndex& index) const;
    // The loaded keyword a keyword row stands for (found by name in the
    // group view, by row in the flat view), or null for any other row.
    Keyword* keywordOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // Around every change that follows the session; a view may keep its
    // own signals quiet in between.
    void changeStarted();
    void changeFinished();

private:
    struct Node;
    class ChangeScope;

    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(const Node* node, int column = NameColumn) const;
    // The profile's row with its children as the session holds them now.
    std::unique_ptr<Node> newProfileNode(const KeywordProject* profile) const;
    void appendKeywordNodes(Node* profileNode, const KeywordProject* profile) const;
    Node* profileNodeOf(const KeywordProject* profile) const;
    Node* groupNodeOf(const Node* profileNode, const QString& group) const;
    Node* keywordNodeOf(const Node* profileNode, const QString& name) const;

    // Brings the children of existing in line with those of wanted (taken
    // apart on the way): rows that went are removed, rows that stay keep
    // their place (moved together when the order changed), new rows are
    // inserted, changed texts announced; groups the same one level down.
    void syncChildren(Node* existing, Node* wanted);
    void removeUnwanted(Node* existing, const Node* wanted);
    void reorderChildren(Node* existing, const QStringList& wantedKeys);
    void insertMissing(Node* existing, Node* wanted);
    void syncTexts(Node* existing, Node* wanted);
    // Moves the node to the end of target's children.
    void moveToEnd(Node* node, Node* target);
    void removeRow(Node* node);

    void rebuildAll();
    void followProfileAdded(KeywordProject* profile, int row);
    void followProfileAboutToBeRemoved(KeywordProject* profile, int row);
    void followProfileRenamed(const QString& oldUrl, const QString& newUrl);
    void followProfilesReordered();
    void followProfileReloaded(KeywordProject* profile);
    void followGroupAdded(KeywordProject* profile, const QString& group);
    void followGroupRemoved(KeywordProject* profile, const QString& group);
    void followKeywordsRegrouped(KeywordProject* profile, const QStringList& keywords, const QString& group);
    void followExtraInfoChanged(KeywordProject* profile, const QString& keyword, const QString& text);

    ProfileSession* m_session = nullptr;
    const ProgramOptions* m_options = nullptr;
    std::unique_ptr<Node> m_root;
    bool m_groupView = false;
    int m_changing = 0;
};
