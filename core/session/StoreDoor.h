#pragma once

#include "core/store/SqlDb.h"

// The one door of its kind per store: made on first use as the store's Qt
// child, so that every window that asks for it follows the same signals and
// it goes with the store.
template <typename Door> Door* storeDoorOf(SqlDb* store)
{
    if (!store)
        return nullptr;
    if (auto* door = store->findChild<Door*>(QString(), Qt::FindDirectChildrenOnly))
        return door;
    return new Door(store);
}
