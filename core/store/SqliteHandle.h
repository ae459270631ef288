#pragma once

class QSqlDatabase;
struct sqlite3;

// The SQLite connection under a Qt connection, for the bulk reads and writes
// of the profile data files: through Qt's driver every value of every row
// costs a QVariant and a conversion to and from UTF-16, which is most of the
// time of an export or import of millions of rows.
class SqliteHandle
{
public:
    // Null when the connection is not open or not SQLite.
    static sqlite3* of(const QSqlDatabase& database);
};
