#include "core/store/StoreTransaction.h"

#include "core/store/DataFileMark.h"
#include "core/store/SqlDb.h"
#include "core/store/SqliteHandle.h"

#include <QSqlError>

StoreTransaction::StoreTransaction(SqlDb* store) : m_store(store), m_database(store->database())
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
    // Every write of the program leaves the file's new mark.
    const bool stamped = ok && DataFileMark::stamp(SqliteHandle::of(m_database));
    if (ok && !stamped)
        qCWarning(lcStore) << "cannot mark the data file";
    if (stamped && m_store->commitMarkedWrite([this] { return m_database.commit(); })) {
        qCDebug(lcStore) << "commit" << true;
        return true;
    }
    if (stamped) {
        m_error = m_database.lastError();
        qCWarning(lcStore) << "commit failed" << m_error.text();
    }
    m_database.rollback();
    return false;
}
