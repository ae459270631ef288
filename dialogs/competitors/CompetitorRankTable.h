#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class EngineItem;
class Keyword;
class QStandardItem;

// The competitor manager's table for one profile, competitor and day: which
// engine variants get a pair of columns (the own rank, then the competitor's
// "compe"), the header of every column and the cells of one keyword's row.
class CompetitorRankTable
{
public:
    // engineKeys: the profile's keys in stored order; resultDepth fills
    // "Not in %1"; today decides whether a keyword counts as updated.
    CompetitorRankTable(const QStringList& engineKeys, const QString& competitor, int resultDepth, const QDate& today);

    // The keys of the five engines, grouped Google, Yahoo, Bing, Ask, AOL,
    // the given order kept within one engine; other keys get no columns.
    static QStringList shownKeys(const QStringList& engineKeys);

    // "Keywords", then each shown variant's label and "compe"; new items.
    static QList<QStandardItem*> headerItems(const QStringList& engineKeys);

    int columnCount() const;
    // The row of a keyword, one entry per column: the keyword cell, then the
    // rank cells of each result under the columns of its own engine key.
    // A shown variant without a result that day gets "-" ("Not checked
    // yet") in both of its columns and counts as not updated.
    QList<QStandardItem*> rowFor(const Keyword& keyword) const;

    // A rank as the table shows it: the position, "Not in <depth>" for 0,
    // "Update Failed" for -1.
    static QString rankText(int rank, int resultDepth);
    // The position stored for the competitor in a result's competitor
    // entries ("site( # )position"); "-" (not checked yet) when it has none.
    static QString competitorPosition(const QStringList& entries, const QString& competitor, int resultDepth);

private:
    static QStandardItem* notCheckedCell(Qt::Alignment alignment);
    QStandardItem* ownRankCell(const EngineItem& item) const;
    QStandardItem* competitorCell(const QStringList& entries) const;
    static QStandardItem* keywordCell(const QString& name, int updated, int total);

    QStringList m_keys;
    QHash<QString, int> m_pairOfKey;
    QString m_competitor;
    int m_resultDepth = 0;
    QDate m_today;
};
