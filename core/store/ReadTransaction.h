#pragma once

struct sqlite3;

// A read of the data file that sees it as it was at one moment: every
// statement run on the connection while it lives reads the file as it was
// when the read began, whatever other programs commit meanwhile. Inside a
// transaction the connection holds already it begins nothing: that one sees
// one moment of the file as well.
//
// Used on the thread that uses the connection; nothing may be written on
// the connection while it lives.
class ReadTransaction
{
public:
    explicit ReadTransaction(sqlite3* connection);
    // Ends the read it began.
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

    // False when the read could not begin; errorCode() tells why.
    bool isActive() const { return m_errorCode == 0; }
    // The SQLite result code of the failed beginning; 0 when it began.
    int errorCode() const { return m_errorCode; }

private:
    sqlite3* m_connection = nullptr;
    // Whether this read began the connection's transaction.
    bool m_began = false;
    int m_errorCode = 0;
};
