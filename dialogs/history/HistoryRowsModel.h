#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

class QSqlQuery;

// The result rows that match a condition (the seven history columns), newest
// first, read off the GUI thread a page at a time: the first page as soon as
// the model is made, each further one when a view scrolls towards the end, as
// a view asks a model that can fetch more. The values are those the data file
// delivers (a rank is a 64-bit integer, a time a text), shown unchanged.
//
// A profile's whole history can be millions of rows; only what was looked at
// is held. Each page is a read of its own that continues after the sort key
// (update time, row id) of the last row read: between pages nothing of the
// data file stays open, so a window left open on a long history never holds
// the program's own writes back.
class HistoryRowsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The first page; each further one is twice as large as the one before,
    // up to largestPage rows: every page reads the index of the rows anew,
    // and a long scroll then reads it fewer times.
    static constexpr int pageSize = 256;
    static constexpr int largestPage = 8192;

    // condition narrows the result rows (an SQL condition on the columns of
    // engines, without ORDER BY); values are bound in order. Starts reading
    // the first page.
    HistoryRowsModel(const QString& condition, const QVariantList& values, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // How many pages have arrived.
    int pagesRead() const { return m_pagesRead; }
    // A page could not be read (the model then holds no rows), and whether
    // damage in the data file was why.
    bool readFailed() const { return m_readFailed; }
    bool metDamage() const { return m_metDamage; }

signals:
    // A page arrived; its rows (maybe none) are in the model.
    void pageRead();

private:
    // Where the rows are ordered: update time, then row id, both descending.
    struct SortKey
    {
        QVariant time;
        qint64 id = 0;
    };
    struct Page
    {
        QList<QVariantList> rows;
        // The key of the page's last row; none when the page is empty.
        std::optional<SortKey> last;
        bool atEnd = true;
        // The read stopped at a failure: what was read before is not the
        // history.
        bool failed = false;
        // Damage in the data file was why.
        bool damaged = false;
    };

    // On the reads thread: the page of up to size rows after the key (the
    // first page without one).
    static Page readPage(const QString& condition, const QVariantList& values, const std::optional<SortKey>& after,
                         int size);
    static QString pageStatement(const QString& condition, bool afterKey, int size);
    // The page of a statement that failed; damage it met becomes known.
    static Page failedPage(const QSqlQuery& query);
    // The page of rows that their index lists and the table lacks.
    static Page damagedPage();
    void requestPage();
    void appendPage(const Page& page);

    const QString m_condition;
    const QVariantList m_values;
    QList<QVariantList> m_rows;
    std::optional<SortKey> m_lastRead;
    int m_nextPageSize = pageSize;
    bool m_atEnd = false;
    bool m_pageRequested = false;
    int m_pagesRead = 0;
    bool m_readFailed = false;
    bool m_metDamage = false;
};
