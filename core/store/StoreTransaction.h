#pragma once

#include <QSqlDatabase>
#include <QSqlError>

class SqlDb;

// A transaction on the store's connection that rolls back unless it was
// committed: an operation that writes several rows either writes them all
// or leaves the data file as it was.
class StoreTransaction
{
public:
    explicit StoreTransaction(SqlDb* store);
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    // False when the transaction could not be opened; write nothing then.
    bool isActive() const { return m_active; }
    // Commits when ok, rolls back otherwise; true only when committed.
    bool finish(bool ok);
    // Why the transaction could not be opened or committed; no error
    // otherwise.
    QSqlError lastError() const { return m_error; }

private:
    SqlDb* m_store;
    QSqlDatabase m_database;
    bool m_active = false;
    QSqlError m_error;
};
