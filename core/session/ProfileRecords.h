#pragma once

#include <QString>
#include <QStringList>

class SqlDb;

// The store writes of the profile dialogs' commands: a new profile with its
// keywords and engine variants, and the result rows a profile's keywords need
// when it is given more variants. Values are bound, so addresses and keywords
// are stored exactly as given, quotes included. GUI thread, like the store.
class ProfileRecords
{
public:
    // Writes a new profile: for each keyword one result row per engine key
    // (engine name before the first "_", area and language after it, ranks
    // 0, checked now), the keyword row, then the profile row and its engine
    // list (the keys joined by ","). One transaction: false, with nothing
    // written, when a statement failed or the address is a profile already.
    static bool writeNewProfile(SqlDb* store, const QString& url, const QStringList& keywords,
                                const QStringList& engineKeys);
    // The same inside a transaction the caller holds, which several new
    // profiles can share; the caller has made sure the address is new.
    static bool insertNewProfile(SqlDb* store, const QString& url, const QStringList& keywords,
                                 const QStringList& engineKeys);

    // Gives every keyword of the profile a result row for each key of
    // newKeys that oldKeys lacks (exact comparison); rows of dropped keys
    // stay with their history. The caller holds the transaction.
    static bool addRowsForNewKeys(SqlDb* store, const QString& url, const QStringList& oldKeys,
                                  const QStringList& newKeys);

private:
    // An empty result row of the keyword and key, at the given times (of
    // the latest and previous check).
    static bool appendEmptyResult(SqlDb* store, const QString& url, const QString& keyword, const QString& engineKey,
                                  const QString& nupTime, const QString& lupTime);
};
