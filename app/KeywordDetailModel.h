#pragma once

#include "app/RankCells.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>

#include <array>
#include <vector>

class EngineItem;
class Keyword;
class KeywordProject;
class ProfileSession;
class ProgramOptions;

// The keyword view's detail table: one row per engine variant of the keyword
// shown, with its latest and previous rank, their change, its best rank ever,
// the time of its latest check and the address it was found at.
//
// A row keeps what it shows until its variant gets a new result, as the
// table always did: a reload of the results frees the items it was read from
// long before the view is refreshed. It follows the session on its own: a
// stored result of the keyword changes that row's cells only, the keyword's
// profile read again shows the keyword again by name (or nothing when it went),
// the profile removed or everything loaded anew shows nothing, and changes of
// other keywords and profiles leave it alone.
class KeywordDetailModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        EngineColumn,
        AreaColumn,
        CurrentRankColumn,
        PreviousRankColumn,
        ChangeColumn,
        BestColumn,
        UpdateTimeColumn,
        UrlColumn,
        ColumnCount
    };
    // The area column gives the shown area and language ("USA_English" for an
    // empty one) under Qt::UserRole and the stored one under this role: the
    // chart's lines and the result pages are keyed by one or the other.
    static constexpr int storedLanguageRole = Qt::UserRole + 1;

    // session may be null for a model that only names its columns.
    KeywordDetailModel(ProfileSession* session, ProgramOptions* options, QObject* parent = nullptr);
    ~KeywordDetailModel() override;

    // Shows the keyword's engine variants read afresh (the view's refresh);
    // null shows no rows.
    void show(Keyword* keyword);
    // Shows nothing any more.
    void clear();
    // The keyword shown; null when none is (or it went).
    Keyword* keyword() const;
    // The views catch up with results stored during a check.
    void showStoredResults(const QList<EngineItem*>& items);
    // Whether every variant shown has its latest result of today; false
    // while no keyword is shown.
    bool allCheckedToday() const;
    // Whether the best rank of a variant shown could not be read: a read
    // of it met damage in the data file, and its cell is empty.
    bool bestRanksUnread() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The rows were read afresh or followed stored results:
    // bestRanksUnread() as it is now.
    void bestRanksRead(bool unread);

private:
    struct Row
    {
        // The variant's identity as stored: the stored result of a check
        // finds its row by it.
        QString engineName;
        QString storedLanguage;
        QString shownLanguage;
        // The day of the latest check; invalid when never checked.
        QDate latestDay;
        // Its best rank could not be read.
        bool bestUnread = false;
        std::array<RankCells::Look, ColumnCount> cells;
    };

    void build(Keyword* keyword);
    Row rowOf(const EngineItem* item) const;
    RankCells::Look areaCell(const QString& shownLanguage) const;
    int rowOfVariant(const EngineItem* item) const;
    void followProfileReloaded(KeywordProject* profile);
    void followRemoval(KeywordProject* profile);
    void followRename(const QString& oldUrl, const QString& newUrl);
    // Every result was read again: the items the rows came from are new.
    void followResultsReady();

    ProfileSession* m_session;
    ProgramOptions* m_options;
    QPointer<Keyword> m_keyword;
    // What is shown, by name, for a keyword whose object goes.
    QString m_url;
    QString m_name;
    std::vector<Row> m_rows;
};
