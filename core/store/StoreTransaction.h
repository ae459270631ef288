#pragma once

class SqlDb;

// A transaction on the store's connection that rolls back unless it was
// committed: an operation that writes several rows either writes them all
// or leaves the data file as it was. Every write of it is a write of the
// program's (SqlDb::beginWrite()), committed with the file's new mark.
class StoreTransaction
{
public:
    explicit StoreTransaction(SqlDb* store);
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    // False when the transaction could not be opened (the store's
    // lastWriteProblem() says why); write nothing then.
    bool isActive() const { return m_active; }
    // Commits when ok, rolls back otherwise; true only when committed.
    bool finish(bool ok);

private:
    SqlDb* m_store;
    bool m_active = false;
};
