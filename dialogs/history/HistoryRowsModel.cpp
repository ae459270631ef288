#include "dialogs/history/HistoryRowsModel.h"

#include "core/store/DataFileDamage.h"
#include "core/store/NativeStatement.h"
#include "core/store/SqlDb.h"
#include "core/store/SqliteHandle.h"
#include "core/store/StoreRead.h"
#include "dialogs/history/HistoryColumns.h"
#include "dialogs/storereads/BackgroundReads.h"

#include <QHash>

#include <sqlite3.h>

namespace {

// After the seven history columns: the row id the index listed, and the id
// of the row found for it (none where the table lacks it).
constexpr int kListedIdColumn = HistoryColumns::Count;
constexpr int kFoundIdColumn = HistoryColumns::Count + 1;

// The seven history columns of the row the read stands on.
QVariantList historyRowOf(const StoreRead& read)
{
    QVariantList row;
    row.reserve(HistoryColumns::Count);
    for (int column = 0; column < HistoryColumns::Count; ++column)
        row.append(read.value(column));
    return row;
}

QVariantList valuesOf(const QVector<qint64>& ids)
{
    QVariantList values;
    values.reserve(ids.size());
    for (qint64 id : ids)
        values.append(id);
    return values;
}

// "?, ?, …": count marks to bind.
QString placeholders(qsizetype count)
{
    QString marks;
    marks.reserve(count * 3);
    for (qsizetype i = 0; i < count; ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return marks;
}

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
        [condition = m_condition, values = m_values, start = m_nextStart, size = m_nextPageSize] {
            return readPage(condition, values, start, size);
        },
        [this](const Page& page) { appendPage(page); });
}

HistoryRowsModel::Page HistoryRowsModel::readPage(const QString& condition, const QVariantList& values,
                                                  const PageStart& start, int size)
{
    if (!start.after)
        return readFirstPage(condition, values, size);
    Page page;
    page.next = start;
    const bool listUsedUp = page.next.ids && page.next.position >= page.next.ids->size();
    if ((!page.next.ids || listUsedUp) && !listRowIds(condition, values, &page))
        return page;
    const QVector<qint64> ids = page.next.ids->mid(page.next.position, size);
    page.next.position += int(ids.size());
    readRowsOf(condition, values, ids, &page);
    page.atEnd = page.next.listedAll && page.next.position >= page.next.ids->size();
    return page;
}

QString HistoryRowsModel::firstPageStatement(const QString& condition, int size)
{
    // The page's row ids first, from an index alone (each holds the time and
    // the id): sorting whole rows would read every row of a profile's
    // history, only to keep a page of them. Each id then finds its row; one
    // the table lacks although its index lists it shows damage, which a
    // plain lookup of ids would pass by.
    return QStringLiteral("SELECT ") + HistoryColumns::selectList() +
           QStringLiteral(", page_id, id FROM (SELECT id AS page_id, nup_time AS page_time FROM engines WHERE (") +
           condition + QStringLiteral(") ORDER BY nup_time DESC, id DESC LIMIT %1)").arg(size) +
           QStringLiteral(" LEFT JOIN engines ON id=page_id ORDER BY page_time DESC, page_id DESC");
}

HistoryRowsModel::Page HistoryRowsModel::readFirstPage(const QString& condition, const QVariantList& values, int size)
{
    Page page;
    // The statement ends with this function, as every read of the model's.
    StoreRead read(BackgroundReads::connection(), firstPageStatement(condition, size), values);
    while (page.rows.size() < size && read.next()) {
        if (read.value(kFoundIdColumn).isNull()) {
            failAsDamaged(&page);
            return page;
        }
        page.rows.append(historyRowOf(read));
        page.next.after = SortKey{read.value(HistoryColumns::UpdateDate), read.value(kListedIdColumn).toLongLong()};
    }
    if (read.failed())
        fail(read, &page);
    page.atEnd = page.rows.size() < size;
    return page;
}

bool HistoryRowsModel::listRowIds(const QString& condition, const QVariantList& values, Page* page)
{
    // Millions of ids: read past the database layer, whose value of each
    // row would cost more than the sorting. Without a limit SQLite sorts
    // them all at once, several times faster than keeping the first of
    // them; the rows of the key's own moment up to its id come first and
    // are passed over.
    const QByteArray statement = (QStringLiteral("SELECT id, nup_time FROM engines WHERE (") + condition +
                                  QStringLiteral(") AND nup_time<=? ORDER BY nup_time DESC, id DESC"))
                                     .toUtf8();
    NativeStatement query;
    if (!query.prepare(SqliteHandle::of(BackgroundReads::connection()), statement.constData())) {
        failWithCode(query.lastErrorCode(), page);
        return false;
    }
    const SortKey after = *page->next.after;
    // The statement binds texts without copying them: they live as long as it.
    QStringList texts;
    for (const QVariant& value : values)
        texts.append(value.toString());
    texts.append(after.time.toString());
    for (int i = 0; i < texts.size(); ++i)
        query.bind(i + 1, texts.at(i));
    const QByteArray afterTime = texts.last().toUtf8();
    auto ids = std::make_shared<QVector<qint64>>();
    bool pastKey = false;
    bool more = false;
    while ((more = query.next())) {
        const qint64 id = query.rowId(0);
        if (!pastKey && query.utf8(1) == afterTime && id >= after.id)
            continue;
        pastKey = true;
        ids->append(id);
        if (ids->size() == mostListedIds) {
            page->next.after = SortKey{query.text(1), id};
            query.reset();
            break;
        }
    }
    if (!more && query.lastErrorCode() != 0) {
        failWithCode(query.lastErrorCode(), page);
        return false;
    }
    page->next.listedAll = !more;
    page->next.ids = ids;
    page->next.position = 0;
    return true;
}

void HistoryRowsModel::readRowsOf(const QString& condition, const QVariantList& values, const QVector<qint64>& ids,
                                  Page* page)
{
    if (ids.isEmpty())
        return;
    const QString statement = QStringLiteral("SELECT ") + HistoryColumns::selectList() +
                              QStringLiteral(", id FROM engines WHERE id IN (") + placeholders(ids.size()) +
                              QLatin1Char(')');
    StoreRead read(BackgroundReads::connection(), statement, valuesOf(ids));
    QHash<qint64, QVariantList> found;
    found.reserve(ids.size());
    while (read.next())
        found.insert(read.value(HistoryColumns::Count).toLongLong(), historyRowOf(read));
    if (read.failed()) {
        fail(read, page);
        return;
    }
    QVector<qint64> missing;
    for (qint64 id : ids) {
        const auto row = found.constFind(id);
        if (row == found.constEnd())
            missing.append(id);
        else
            page->rows.append(*row);
    }
    if (missing.isEmpty())
        return;
    if (stillListed(condition, values, missing, page))
        failAsDamaged(page);
    else if (!page->failed)
        qCInfo(lcStore) << missing.size() << "rows of the history were deleted after it was listed";
}

bool HistoryRowsModel::stillListed(const QString& condition, const QVariantList& values, const QVector<qint64>& ids,
                                   Page* page)
{
    // "+id" keeps the table's own ids out of the search: the rows are looked
    // for in what the condition's index lists.
    const QString statement = QStringLiteral("SELECT count(*) FROM engines WHERE (") + condition +
                              QStringLiteral(") AND +id IN (") + placeholders(ids.size()) + QLatin1Char(')');
    StoreRead read(BackgroundReads::connection(), statement, values + valuesOf(ids));
    if (!read.next()) {
        fail(read, page);
        return false;
    }
    return read.value(0).toLongLong() > 0;
}

void HistoryRowsModel::failAsDamaged(Page* page)
{
    qCInfo(lcStore) << "the result rows of a page of the history are not the rows its index lists";
    page->failed = true;
    page->damaged = DataFileDamage::noteFailure(SQLITE_CORRUPT);
}

void HistoryRowsModel::failWithCode(int sqliteCode, Page* page)
{
    page->failed = true;
    page->damaged = DataFileDamage::noteFailure(sqliteCode);
}

void HistoryRowsModel::fail(const StoreRead& read, Page* page)
{
    page->failed = true;
    page->damaged = read.metDamage();
}

void HistoryRowsModel::appendPage(const Page& page)
{
    m_pageRequested = false;
    // Nothing is read after a failure.
    m_atEnd = page.atEnd || page.failed;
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
    m_nextStart = page.next;
    if (!page.rows.isEmpty()) {
        m_nextPageSize = qMin(m_nextPageSize * 2, largestPage);
        const int first = int(m_rows.size());
        beginInsertRows(QModelIndex(), first, first + int(page.rows.size()) - 1);
        m_rows.append(page.rows);
        endInsertRows();
    }
    emit pageRead();
    // A page whose rows were all deleted since they were listed adds none
    // for a view to scroll on from.
    if (page.rows.isEmpty() && !m_atEnd)
        requestPage();
}
