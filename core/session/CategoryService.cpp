#include "core/session/CategoryService.h"

#include "core/session/StoreDoor.h"
#include "core/store/SqlDb.h"

CategoryService* CategoryService::of(SqlDb* store)
{
    return storeDoorOf<CategoryService>(store);
}

CategoryService::CategoryService(SqlDb* store) : QObject(store), m_store(store) {}

bool CategoryService::add(const QString& name)
{
    if (!m_store->addCategory(name))
        return false;
    emit changed();
    return true;
}

bool CategoryService::remove(const QString& name)
{
    // Both steps run even when the first fails, so that no profile is left
    // in a category the list no longer shows.
    const bool removed = m_store->removeCategory(name);
    const bool cleared = m_store->clearCategoryForAllProfiles(name);
    emit changed();
    return removed && cleared;
}

bool CategoryService::setForProfiles(const QStringList& urls, const QString& category)
{
    bool ok = true;
    for (const QString& url : urls)
        ok = m_store->setCategoryForProfile(url, category) && ok;
    if (!urls.isEmpty())
        emit changed();
    return ok;
}
