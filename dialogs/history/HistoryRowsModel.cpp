#include "dialogs/history/HistoryRowsModel.h"

#include "core/store/DataFileDamage.h"
#include "dialogs/history/HistoryColumns.h"
#include "dialogs/storereads/BackgroundReads.h"

#include <QSqlError>
#include <QSqlQuery>

HistoryRowsModel::HistoryRowsModel(const QString& sql, const QVariantList& values, QObject* parent)
    : QAbstractTableModel(parent), m_sql(sql), m_values(values), m_statementId(BackgroundReads::newStatementId())
{
    requestPage();
}

HistoryRowsModel::~HistoryRowsModel()
{
    if (m_atEnd)
        return;
    // A read of this model still queued is skipped; one running now keeps
    // the statement, which this closes after it.
    const quint64 id = m_statementId;
    BackgroundReads::postDetached([id] { BackgroundReads::closeStatement(id); });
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
        this, [id = m_statementId, sql = m_sql, values = m_values] { return readPage(id, sql, values); },
        [this](const Page& page) { appendPage(page); });
}

HistoryRowsModel::Page HistoryRowsModel::readPage(quint64 statementId, const QString& sql, const QVariantList& values)
{
    QSqlQuery* statement = BackgroundReads::keptStatement(statementId);
    if (!statement) {
        QSqlQuery query(BackgroundReads::connection());
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            return {};
        for (const QVariant& value : values)
            query.addBindValue(value);
        // A statement that fails leaves the table empty, as one that
        // matches nothing does.
        if (!query.exec())
            return failedPage(query);
        statement = BackgroundReads::keepStatement(statementId, std::move(query));
    }
    Page page;
    while (page.rows.size() < pageSize && statement->next()) {
        QVariantList row;
        row.reserve(HistoryColumns::Count);
        for (int column = 0; column < HistoryColumns::Count; ++column)
            row.append(statement->value(column));
        page.rows.append(row);
    }
    if (statement->lastError().isValid()) {
        const Page failed = failedPage(*statement);
        BackgroundReads::closeStatement(statementId);
        return failed;
    }
    page.atEnd = page.rows.size() < pageSize;
    if (page.atEnd)
        BackgroundReads::closeStatement(statementId);
    return page;
}

HistoryRowsModel::Page HistoryRowsModel::failedPage(const QSqlQuery& query)
{
    DataFileDamage::noteFailure(query.lastError());
    Page page;
    page.failed = true;
    return page;
}

void HistoryRowsModel::appendPage(const Page& page)
{
    m_pageRequested = false;
    m_atEnd = page.atEnd;
    ++m_pagesRead;
    // The rows before the damage are not the history: none are shown, and
    // the session tells the user what happened.
    if (page.failed) {
        beginResetModel();
        m_rows.clear();
        endResetModel();
        emit pageRead();
        return;
    }
    if (!page.rows.isEmpty()) {
        const int first = int(m_rows.size());
        beginInsertRows(QModelIndex(), first, first + int(page.rows.size()) - 1);
        m_rows.append(page.rows);
        endInsertRows();
    }
    emit pageRead();
}
