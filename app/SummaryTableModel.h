#pragma once

#include "app/RankCells.h"
#include "app/SummaryBestRanks.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <vector>

class EngineItem;
class Keyword;
class KeywordProject;
class ProfileSession;
class ProgramOptions;

// The keyword summary of a profile or of one of its keyword groups, as a
// table over the session's loaded keywords: one row per keyword, per engine
// variant its latest rank, its change and optionally its best rank.
//
// It follows the session on its own: a stored result changes its row's cells
// (dataChanged), a change of the shown profile's keywords builds the table
// once (a reset), and changes of other profiles leave it alone. A row's cells
// are worked out when a view first asks for them, so a table of ten thousand
// keywords is ready as soon as its keyword names are.
class SummaryTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum class ColumnKind { Keyword, ExtraInfo, Rank, Change, Best };

    SummaryTableModel(ProfileSession* session, ProgramOptions* options, QObject* parent = nullptr);
    ~SummaryTableModel() override;

    // Shows the profile's summary (group empty) or that of one of its
    // groups. Built only when something else is shown now or the table was
    // marked out of date.
    void show(const QString& url, const QString& group);
    // What is shown must be built again when next shown: "Refresh Table", a
    // column shown or hidden, another compared period, results the data
    // file took late.
    void markOutOfDate();
    // Shows nothing any more.
    void clear();
    // Ranks as plain numbers (true) or coloured by their band.
    void setValueMode(bool plain);

    QString profileUrl() const { return m_url; }
    QString keywordAt(int row) const;
    ColumnKind kindOf(int column) const;
    // Whether a summary was built and every variant of every keyword it
    // shows was checked today (the quick print asks before printing older
    // results, a keyword's too).
    bool allCheckedToday() const;
    // The views catch up with results stored during a check.
    void showStoredResults(const QList<EngineItem*>& items);

    SummaryBestRanks* bestRanks() const { return m_bestRanks; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Column
    {
        ColumnKind kind = ColumnKind::Keyword;
        QString header;
        QIcon icon;
    };
    struct Cell
    {
        bool present = false;
        RankCells::Look look;
        // Best cells: the stored key of the variant whose best rank they show.
        QString engineKey;
    };
    struct Row
    {
        QPointer<Keyword> keyword;
        QString name;
        QString extraInfo;
        // Worked out on the first look, again after a result of the row.
        mutable bool known = false;
        mutable std::vector<Cell> cells;
        mutable QString light;
    };

    void build();
    void buildColumns(const KeywordProject* profile);
    QList<Keyword*> keywordsShown(const KeywordProject* profile) const;
    QStringList engineKeysOf(const QString& keyword) const;
    void workOut(const Row& row) const;
    Cell rankCell(const EngineItem* item) const;
    Cell changeCell(const EngineItem* item) const;
    QVariant cellData(const Row& row, int column, int role) const;
    void queueBestRanks();
    void takeBestRanks(const QList<SummaryBestRanks::Found>& found);
    void indexRows();
    bool lessThan(const Row& left, const Row& right, int column) const;
    bool hasCell(const Row& row, int column) const;
    void emitRowChanged(int row);
    // The groups of the shown profile changed: built again when next shown.
    void markOutOfDateIfShown(const KeywordProject* profile);
    void followProfileReloaded(KeywordProject* profile);
    void followRemoval(KeywordProject* profile);
    void followRename(const QString& oldUrl, const QString& newUrl);
    void followExtraInfo(KeywordProject* profile, const QString& keyword, const QString& text);

    ProfileSession* m_session;
    ProgramOptions* m_options;
    SummaryBestRanks* m_bestRanks;
    QString m_url;
    QString m_group;
    bool m_outOfDate = false;
    bool m_plainRanks = false;
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    // The column of each variant's rank cell, by the header's engine key.
    QHash<QString, int> m_rankColumnOfKey;
    // The first row of each keyword name.
    QHash<QString, int> m_rowOfName;
    QStringList m_profileKeys;
    // Best ranks found so far, by keyword and stored engine key.
    QHash<QString, QString> m_bestRank;
};
