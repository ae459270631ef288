#pragma once

#include "core/store/NativeStatement.h"
#include "core/store/NewestResultRow.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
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

    // A text as the probe binds it: UTF-8, the form the file keeps, which
    // SQLite compares without converting it at every probe.
    struct Utf8Text
    {
        bool isNull = true;
        QByteArray utf8;

        static Utf8Text of(const QString& text);
        QByteArrayView view() const;
    };
    // The same text converted again only when it changes: a keyword's
    // address and name stay for all its keys.
    struct LastUtf8Text
    {
        QString text;
        Utf8Text bound;

        QByteArrayView of(const QString& newText);
    };
    struct KeyUtf8
    {
        Utf8Text engineName;
        Utf8Text language;
    };
    // A few keys serve every keyword: each is split and converted once.
    const KeyUtf8& utf8OfKey(const QString& key);

    sqlite3* m_connection;
    NativeStatement m_probe;
    NativeStatement m_history;
    LastUtf8Text m_url;
    LastUtf8Text m_keyword;
    QHash<QString, KeyUtf8> m_keys;
    QString m_lastError;
    int m_lastErrorCode = 0;
};
