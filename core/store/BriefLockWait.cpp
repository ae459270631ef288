/*
 * Lowers the store's lock wait to waitMs while the object lives; destruction restores SqlDb's busy
 * time-out. A null store is skipped.
 */
#include "core/store/BriefLockWait.h"

#include "core/store/SqlDb.h"

BriefLockWait::BriefLockWait(SqlDb* store) : m_store(store)
{
    if (m_store)
        m_store->setLockWaitMs(waitMs);
}

BriefLockWait::~BriefLockWait()
{
    if (m_store)
        m_store->setLockWaitMs(SqlDb::busyTimeoutMs());
}
