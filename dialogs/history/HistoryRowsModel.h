#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <memory>
#include <optional>

class StoreRead;

// The result rows that match a condition (the seven history columns), newest
// first, read off the GUI thread a page at a time: the first page as soon as
// the model is made, each further one when a view scrolls towards the end, as
// a view asks a model that can fetch more. The values are those the data file
// delivers (a rank is a 64-bit integer, a time a text), shown unchanged.
//
// A profile's whole history can be millions of rows; only what was looked at
// is held. Each page is a read of its own: between pages nothing of the data
// file stays open, so a window left open on a long history never holds the
// program's own writes back. The first page reads the newest rows alone, so
// that the window fills at once; the first read past it lists, in order, the
// row ids of all the rows after the first page (a profile's year is a few
// megabytes of ids), and each page then reads the rows of its part of that
// list. Ordering the rows anew at each page would read the whole index of a
// profile's history again for every page.
class HistoryRowsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The first page; each further one is twice as large as the one before,
    // up to largestPage rows: a long scroll waits for fewer reads.
    static constexpr int pageSize = 256;
    static constexpr int largestPage = 8192;
    // Ids listed by one read (8 MB): a longer history lists the rest when
    // these are shown.
    static constexpr int mostListedIds = 1 << 20;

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
    // The row ids after the first page, in their order, listed by one read.
    using RowIds = std::shared_ptr<const QVector<qint64>>;
    // Where the next page starts: at a place in the listed row ids, or,
    // before they are listed or when they are used up, after the key of the
    // last row read or listed (none before the first page).
    struct PageStart
    {
        std::optional<SortKey> after;
        RowIds ids;
        int position = 0;
        // No row follows the last one listed.
        bool listedAll = false;
    };
    struct Page
    {
        QList<QVariantList> rows;
        PageStart next;
        bool atEnd = true;
        // The read stopped at a failure: what was read before is not the
        // history.
        bool failed = false;
        // Damage in the data file was why.
        bool damaged = false;
    };

    // On the reads thread: the page of up to size rows from start.
    static Page readPage(const QString& condition, const QVariantList& values, const PageStart& start, int size);
    // The newest size rows.
    static Page readFirstPage(const QString& condition, const QVariantList& values, int size);
    static QString firstPageStatement(const QString& condition, int size);
    // The ids of the rows after page->next.after, in order, up to
    // mostListedIds of them, into page->next; false when the read failed
    // (page then tells it).
    static bool listRowIds(const QString& condition, const QVariantList& values, Page* page);
    // The rows of ids, in their order, into page. An id whose row is gone
    // since the list was read is passed over; one the condition's index
    // still lists while the table lacks it is damage.
    static void readRowsOf(const QString& condition, const QVariantList& values, const QVector<qint64>& ids,
                           Page* page);
    // Whether the condition's index still lists one of ids; false also when
    // the read failed (page then tells it).
    static bool stillListed(const QString& condition, const QVariantList& values, const QVector<qint64>& ids,
                            Page* page);
    // The page failed with the read (which made the damage it met known)
    // or with the SQLite code (whose damage becomes known).
    static void fail(const StoreRead& read, Page* page);
    static void failWithCode(int sqliteCode, Page* page);
    // Rows that their index lists and the table lacks.
    static void failAsDamaged(Page* page);
    void requestPage();
    void appendPage(const Page& page);

    const QString m_condition;
    const QVariantList m_values;
    QList<QVariantList> m_rows;
    PageStart m_nextStart;
    int m_nextPageSize = pageSize;
    bool m_atEnd = false;
    bool m_pageRequested = false;
    int m_pagesRead = 0;
    bool m_readFailed = false;
    bool m_metDamage = false;
};
