#pragma once

#include <QString>

struct sqlite3;

// A second read-only connection to the data file that reads the file as it
// was when another connection began its read, so that two threads can share
// one long read and their rows together still are the file at one moment.
// SQLite here offers no way to hand a read's view to another connection, so
// the twin proves it instead: its data version, read before the other
// connection began and again once its own read began, stays the same only
// when nothing was committed in between.
//
// It may be opened on one thread and then used by another, one at a time.
class TwinReadConnection
{
public:
    explicit TwinReadConnection(const QString& dataFilePath);
    // Ends the read and closes the connection.
    ~TwinReadConnection();
    TwinReadConnection(const TwinReadConnection&) = delete;
    TwinReadConnection& operator=(const TwinReadConnection&) = delete;

    // Called before the other connection begins its read; false when the
    // file cannot be read here.
    bool markBeforeOther();
    // Called once the other connection's read began (beginRead()): begins
    // this one's, true when both see the same file.
    bool beginSameAsOther();
    sqlite3* handle() const { return m_connection; }

    // Begins a read transaction on connection whose view is fixed at once
    // (a plain BEGIN fixes it only at the first read).
    static bool beginRead(sqlite3* connection);

private:
    sqlite3* m_connection = nullptr;
    qint64 m_versionBefore = -1;
    bool m_reading = false;
};
