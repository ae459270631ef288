#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QSqlQuery;

// The rows of one history statement (the seven history columns), read off
// the GUI thread a page at a time: the first page as soon as the model is
// made, each further one when a view scrolls towards the end, as a view
// asks a model that can fetch more. The values are those the data file
// delivers (a rank is a 64-bit integer, a time a text), shown unchanged.
//
// A profile's whole history can be millions of rows; only what was looked at
// is held. Until its last row is read the statement stays open on the reads
// thread; the model closes it when it goes.
class HistoryRowsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int pageSize = 256;

    // sql selects the history columns in their order; values are bound in
    // order. Starts reading the first page.
    HistoryRowsModel(const QString& sql, const QVariantList& values, QObject* parent = nullptr);
    ~HistoryRowsModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // How many pages have arrived.
    int pagesRead() const { return m_pagesRead; }

signals:
    // A page arrived; its rows (maybe none) are in the model.
    void pageRead();

private:
    struct Page
    {
        QList<QVariantList> rows;
        bool atEnd = true;
        // The read stopped at a failure (damage in the data file): what
        // was read before is not the history.
        bool failed = false;
    };

    // On the reads thread.
    static Page readPage(quint64 statementId, const QString& sql, const QVariantList& values);
    // The page of a statement that failed; damage it met becomes known.
    static Page failedPage(const QSqlQuery& query);
    void requestPage();
    void appendPage(const Page& page);

    const QString m_sql;
    const QVariantList m_values;
    const quint64 m_statementId;
    QList<QVariantList> m_rows;
    bool m_atEnd = false;
    bool m_pageRequested = false;
    int m_pagesRead = 0;
};
