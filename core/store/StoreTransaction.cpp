#include "core/store/StoreTransaction.h"

#include "core/store/SqlDb.h"

#include <QSqlError>

StoreTransaction::StoreTransaction(QSqlDatabase database) : m_database(std::move(database))
{
    m_active = m_database.transaction();
    qCDebug(lcStore) << "transaction" << m_active;
    if (!m_active) {
        m_error = m_database.lastError();
        qCWarning(lcStore) << "cannot open a transaction" << m_error.text();
    }
}

StoreTransaction::~StoreTransaction()
{
    finish(false);
}

bool StoreTransaction::finish(bool ok)
{
    if (!m_active)
        return false;
    m_active = false;
    if (ok && m_database.commit()) {
        qCDebug(lcStore) << "commit" << true;
        return true;
    }
    if (ok) {
        m_error = m_database.lastError();
        qCWarning(lcStore) << "commit failed" << m_error.text();
    }
    m_database.rollback();
    return false;
}
