#include "core/store/DataFileConnection.h"

#include <sqlite3.h>

bool DataFileConnection::setUp(sqlite3* connection)
{
    // The check costs a pass over each page's cells as the page is read in:
    // the profile data export and the CSV report of a year of every profile,
    // and the start on that file, took as long with it as without it, within
    // the spread of their runs.
    return connection && sqlite3_exec(connection, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr) == SQLITE_OK;
}
