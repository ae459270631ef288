#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class SqlDb;
class SummaryTableItem;

// Fills the "Best" cells of the keyword summary after the table shows: one
// stored-history lookup per keyword and engine variant is too slow to make a
// large profile's table wait (2,000 keywords of 5 variants read millions of
// rows), so the cells get their values a slice at a time on a timer while
// the window stays usable. The cells belong to the summary's model; whoever
// clears that model calls clear() first.
class SummaryBestRanks : public QObject
{
    Q_OBJECT

public:
    explicit SummaryBestRanks(SqlDb* store, QObject* parent = nullptr);

    // The cell shows the best rank of the keyword's engine variant once its
    // turn comes.
    void add(SummaryTableItem* cell, const QString& url, const QString& keyword, const QString& engineKey);
    // Starts (or goes on) filling the cells added.
    void start();
    // Forgets every cell not filled yet.
    void clear();
    bool isFilling() const { return !m_pending.isEmpty(); }

    // The best rank as the cell shows it: "" when the variant never ranked.
    QString bestRank(const QString& url, const QString& keyword, const QString& engineKey) const;

signals:
    // Every cell added has its value.
    void filled();

private slots:
    void fillSlice();

private:
    struct Pending
    {
        SummaryTableItem* cell;
        QString url;
        QString keyword;
        QString engineKey;
    };

    SqlDb* m_store;
    QList<Pending> m_pending;
    qsizetype m_next = 0;
    QTimer m_timer;
};
