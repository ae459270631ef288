#pragma once

#include "core/store/NativeStatement.h"
#include "core/store/NewestResultRow.h"

#include <QString>
#include <QStringList>

class SharedTexts;
struct sqlite3;

// Reads the newest row of each engine variant of a keyword: one probe of the
// result index per variant, on one statement prepared once and reused for
// every keyword, and only the columns the loaded items take. Keys that do not
// split the way rows store them (SqlDb::keysHaveNewestRowProbes()) are found
// by a walk over the keyword's history instead. Works on any connection, on
// the thread that uses that connection.
class NewestResultReader
{
public:
    explicit NewestResultReader(sqlite3* connection = nullptr);

    // The rows of keys (complete engine keys, see EngineKeyParts) of the
    // profile's keyword, in the keys' order; texts many rows hold alike come
    // from texts. False (with what was read so far) when a read failed.
    bool read(const QString& url, const QString& keyword, const QStringList& keys, SharedTexts& texts,
              NewestResultRows* rows);
    // The same for keys of any form: the newest row whose engine name and
    // area joined make the key, found by walking the keyword's history.
    bool readByWalkingHistory(const QString& url, const QString& keyword, const QStringList& keys, SharedTexts& texts,
                              NewestResultRows* rows);
    QString lastError() const;
    // The SQLite result code of the last failed read; 0 when none failed.
    int lastErrorCode() const;
    // Drops the statement; needed before the connection closes.
    void finalize();
    // Uses another connection from now on.
    void setConnection(sqlite3* connection);

private:
    bool readRow(const QString& url, const QString& keyword, const QString& key, SharedTexts& texts,
                 NewestResultRow* row);
    // The values of statement's row (its columns in the probe's order) into row.
    static void takeValues(const NativeStatement& statement, SharedTexts& texts, NewestResultRow* row);
    // Remembers why statement failed.
    void noteFailure(const NativeStatement& statement);

    sqlite3* m_connection;
    NativeStatement m_probe;
    NativeStatement m_history;
    QString m_lastError;
    int m_lastErrorCode = 0;
};
