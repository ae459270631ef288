#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class SqlDb;

// Finds the best ranks of the keyword summary's "Best" cells after the table
// shows: one stored-history lookup per keyword and engine variant is too slow
// to make a large profile's table wait (2,000 keywords of 5 variants read
// millions of rows), so they are read a slice at a time on a timer while the
// window stays usable, and handed over slice by slice.
class SummaryBestRanks : public QObject
{
    Q_OBJECT

public:
    struct Found
    {
        QString keyword;
        QString engineKey;
        QString best;
    };

    explicit SummaryBestRanks(SqlDb* store, QObject* parent = nullptr);

    // The best rank of the keyword's engine variant is read once its turn comes.
    void add(const QString& url, const QString& keyword, const QString& engineKey);
    // Starts (or goes on) reading the ranks added.
    void start();
    // Forgets every rank not read yet, and whether a lookup met damage.
    void clear();
    bool isFilling() const { return !m_pending.isEmpty(); }
    // Whether a lookup of the ranks added since clear() met damage in the
    // data file: the lookups then stop, and the ranks not read show none.
    bool metDamage() const { return m_metDamage; }

    // The best rank as the cell shows it: "" when the variant never ranked.
    QString bestRank(const QString& url, const QString& keyword, const QString& engineKey) const;

signals:
    // The ranks read in one slice.
    void found(const QList<SummaryBestRanks::Found>& ranks);
    // Every rank added has been read.
    void filled();
    // A lookup met damage in the data file (metDamage()): the ranks not
    // read yet will not be.
    void damageMet();

private slots:
    void fillSlice();

private:
    // Forgets every rank not read yet.
    void stop();

    struct Pending
    {
        QString url;
        QString keyword;
        QString engineKey;
    };

    SqlDb* m_store;
    QList<Pending> m_pending;
    qsizetype m_next = 0;
    QTimer m_timer;
    bool m_metDamage = false;
};
