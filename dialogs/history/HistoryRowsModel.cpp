#include "dialogs/history/HistoryRowsModel.h"

#include "core/store/DataFileDamage.h"
#include "core/store/SqlDb.h"
#include "dialogs/history/HistoryColumns.h"
#include "dialogs/storereads/BackgroundReads.h"

#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {

// After the seven history columns: the row id the index listed, and the id
// of the row found for it (none where the table lacks it).
constexpr int kListedIdColumn = HistoryColumns::Count;
constexpr int kFoundIdColumn = HistoryColumns::Count + 1;

} // namespace

HistoryRowsModel::HistoryRowsModel(const QString& condition, const QVariantList& values, QObject* parent)
    : QAbstractTableModel(parent), m_condition(condition), m_values(values)
{
    requestPage();
}

int HistoryRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int HistoryRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(HistoryColumns::Count);
}

QVariant HistoryRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return m_rows.at(index.row()).value(index.column());
}

QVariant HistoryRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return HistoryColumns::header(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool HistoryRowsModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_atEnd && !m_pageRequested;
}

void HistoryRowsModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        requestPage();
}

void HistoryRowsModel::requestPage()
{
    m_pageRequested = true;
    BackgroundReads::post(
        this,
        [condition = m_condition, values = m_values, after = m_lastRead, size = m_nextPageSize] {
            return readPage(condition, values, after, size);
        },
        [this](const Page& page) { appendPage(page); });
}

QString HistoryRowsModel::pageStatement(const QString& condition, bool afterKey, int size)
{
    QString narrowed = QLatin1Char('(') + condition + QLatin1Char(')');
    // The first term alone bounds a range of an index on the time.
    if (afterKey)
        narrowed += QStringLiteral(" AND nup_time<=? AND (nup_time<? OR id<?)");
    // The page's row ids first, from an index alone (each holds the time and
    // the id): sorting whole rows would read every row of a profile's
    // history at each page, only to keep a page of them. Each id then finds
    // its row; one the table lacks although its index lists it shows damage,
    // which a plain lookup of ids would pass by.
    return QStringLiteral("SELECT ") + HistoryColumns::selectList() +
           QStringLiteral(", page_id, id FROM (SELECT id AS page_id, nup_time AS page_time FROM engines WHERE ") +
           narrowed + QStringLiteral(" ORDER BY nup_time DESC, id DESC LIMIT %1)").arg(size) +
           QStringLiteral(" LEFT JOIN engines ON id=page_id ORDER BY page_time DESC, page_id DESC");
}

HistoryRowsModel::Page HistoryRowsModel::readPage(const QString& condition, const QVariantList& values,
                                                  const std::optional<SortKey>& after, int size)
{
    // The statement ends with this function: no read stays open between pages.
    QSqlQuery query(BackgroundReads::connection());
    query.setForwardOnly(true);
    if (!query.prepare(pageStatement(condition, after.has_value(), size)))
        return failedPage(query);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (after) {
        query.addBindValue(after->time);
        query.addBindValue(after->time);
        query.addBindValue(after->id);
    }
    if (!query.exec())
        return failedPage(query);
    Page page;
    while (page.rows.size() < size && query.next()) {
        if (query.value(kFoundIdColumn).isNull())
            return damagedPage();
        QVariantList row;
        row.reserve(HistoryColumns::Count);
        for (int column = 0; column < HistoryColumns::Count; ++column)
            row.append(query.value(column));
        page.rows.append(row);
        page.last = SortKey{query.value(HistoryColumns::UpdateDate), query.value(kListedIdColumn).toLongLong()};
    }
    if (query.lastError().isValid())
        return failedPage(query);
    page.atEnd = page.rows.size() < size;
    return page;
}

HistoryRowsModel::Page HistoryRowsModel::damagedPage()
{
    qCInfo(lcStore) << "the result rows of a page of the history are not the rows its index lists";
    Page page;
    page.failed = true;
    page.damaged = DataFileDamage::noteFailure(SQLITE_CORRUPT);
    return page;
}

HistoryRowsModel::Page HistoryRowsModel::failedPage(const QSqlQuery& query)
{
    Page page;
    page.failed = true;
    page.damaged = DataFileDamage::noteFailure(query.lastError());
    return page;
}

void HistoryRowsModel::appendPage(const Page& page)
{
    m_pageRequested = false;
    m_atEnd = page.atEnd;
    ++m_pagesRead;
    // The rows before the failure are not the history: none are shown, and
    // the window says why.
    if (page.failed) {
        m_readFailed = true;
        m_metDamage = page.damaged;
        beginResetModel();
        m_rows.clear();
        endResetModel();
        emit pageRead();
        return;
    }
    if (!page.rows.isEmpty()) {
        m_lastRead = page.last;
        m_nextPageSize = qMin(m_nextPageSize * 2, largestPage);
        const int first = int(m_rows.size());
        beginInsertRows(QModelIndex(), first, first + int(page.rows.size()) - 1);
        m_rows.append(page.rows);
        endInsertRows();
    }
    emit pageRead();
}
