#pragma once

#include "core/store/NativeStatement.h"

#include <QByteArray>
#include <QtGlobal>

struct sqlite3;

// The marks every write of the program leaves in the data file's header, so
// that a later start can tell from the file and its log alone whether the
// log continues the file. Each write transaction moves the file's user
// version (its mark) to a new random number and keeps the mark it replaces
// in the application id: every image of the first page that a transaction
// commits to the log names the state it came from and the one it makes.
// VACUUM keeps both fields as they were.
//
// The program's marks are negative: files and logs of earlier versions hold
// a positive user version or none, and an application id of 0.
class DataFileMark
{
public:
    struct Marks
    {
        // The mark of the state the page came from (application id).
        qint32 from = 0;
        // The mark of the state the page belongs to (user version).
        qint32 mark = 0;
    };

    // The marks a first page (or the file's first 100 bytes) holds; none
    // for a page too short to hold a header.
    static Marks of(const QByteArray& firstPage);
    static bool isProgramMark(qint32 mark) { return mark < 0; }
    // The first page (or header) with both marks cleared, for comparing
    // states of it apart from their marks.
    static QByteArray withoutMarks(QByteArray firstPage);

    // Stamps the write transaction open on connection with a new mark.
    // False when it could not (the transaction must then not commit).
    static bool stamp(sqlite3* connection);
    // The same for a connection that writes often: the read of the current
    // mark is prepared once. finalize() before the connection closes.
    bool stampOn(sqlite3* connection);
    void finalize();

private:
    static bool stampAfter(sqlite3* connection, qint32 previous);

    NativeStatement m_readMark;
};
