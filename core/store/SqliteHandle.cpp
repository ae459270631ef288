#include "core/store/SqliteHandle.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

sqlite3* SqliteHandle::of(const QSqlDatabase& database)
{
    if (!database.isOpen() || !database.driver())
        return nullptr;
    // Qt's SQLite driver hands out the connection as "sqlite3*"; the program
    // links the same SQLite library that the driver plug-in uses.
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}
