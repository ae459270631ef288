#pragma once

struct sqlite3;

// What every connection that reads the data file is given before its first
// read: the store's own, the threads' read-only ones (the windows' reads in
// the background, the start's readers, the profile data export) and the
// start's preparation of an older file. Set up here, they all meet damage in
// the file the same way, whichever way a statement walks a table.
class DataFileConnection
{
public:
    // SQLite then checks the cells of each page of a table or index as it
    // reads the page in, and names a page whose cells lie outside it as
    // damage (SQLITE_CORRUPT). Without the check it walks such a page as it
    // comes: a read of a stretch of row ids that meets a cell whose garbage
    // row id lies past the stretch takes that for the stretch's end and
    // stops there without an error, so every row from that page on was
    // missing from a read that counted as complete. False when the
    // connection is null or refused the setting.
    static bool setUp(sqlite3* connection);
};
