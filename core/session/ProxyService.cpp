/*
 * Every change method passes its arguments to the matching write on the store and returns the
 * store's answer through announced(). announced() emits changed() only when that answer is true.
 * of() gives the one service per store, made on first use.
 */
#include "core/session/ProxyService.h"

#include "core/session/StoreDoor.h"
#include "core/store/SqlDb.h"

ProxyService* ProxyService::of(SqlDb* store)
{
    // A null store gives null. Otherwise this returns the store's existing direct child of this
    // type, or makes one.
    return storeDoorOf<ProxyService>(store);
}

// With the store as its Qt parent, the service is deleted along with the store.
ProxyService::ProxyService(SqlDb* store) : QObject(store), m_store(store) {}

bool ProxyService::announced(bool written)
{
    // A false answer emits nothing. A duplicate add still answers true, so it still emits
    // changed().
    if (written)
        emit changed();
    return written;
}

bool ProxyService::add(const QString& address, int port, const QString& country, const QString& type,
                       const QString& status, const QString& username, const QString& password, const QString& method)
{
    return announced(m_store->appendProxy(address, port, country, type, status, username, password, method));
}

bool ProxyService::remove(const QString& address, int port)
{
    return announced(m_store->removeProxy(address, port));
}

bool ProxyService::setStatus(const QString& address, int port, const QString& status)
{
    return announced(m_store->updateProxyStatus(address, port, status));
}

bool ProxyService::setAreaEntries(const QString& value, const QString& country)
{
    return announced(m_store->updateProxyAreaAssigned(value, country));
}

bool ProxyService::setAreaForAll(const QString& value, const QString& country)
{
    return announced(m_store->setProxyAreaForAll(value, country));
}

bool ProxyService::clearAllAreas()
{
    return announced(m_store->clearAllAssignedArea());
}
