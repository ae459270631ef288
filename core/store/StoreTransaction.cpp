/*
 * Begins a store write when made and ends it only once, by finish() or else by a rollback in the
 * destructor.
 */
#include "core/store/StoreTransaction.h"

#include "core/store/SqlDb.h"

StoreTransaction::StoreTransaction(SqlDb* store) : m_store(store)
{
    m_active = store->beginWrite("a transaction");
    qCDebug(lcStore) << "transaction" << m_active;
}

StoreTransaction::~StoreTransaction()
{
    finish(false);
}

bool StoreTransaction::finish(bool ok)
{
    if (!m_active)
        return false;
    // Cleared first, so later calls return false.
    m_active = false;
    const bool committed = m_store->endWrite(ok, "a transaction");
    qCDebug(lcStore) << "commit" << committed;
    return committed;
}
