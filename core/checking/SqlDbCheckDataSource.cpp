/*
 * Forwards both queries to the store; without a store, a profile has no competitors and no proxy
 * is assigned.
 */
#include "core/checking/SqlDbCheckDataSource.h"

#include "core/store/SqlDb.h"

SqlDbCheckDataSource::SqlDbCheckDataSource(SqlDb* store) : m_store(store) {}

QStringList SqlDbCheckDataSource::competitorListOfProfile(const QString& profileUrl) const
{
    return m_store ? m_store->competitorListOfProfile(profileUrl) : QStringList();
}

bool SqlDbCheckDataSource::isProxyAssigned(const QString& profileUrl, const QString& engineKey) const
{
    return m_store && m_store->isProxyAssigned(profileUrl, engineKey);
}
