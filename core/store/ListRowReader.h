#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

// A profile's row as the loaders take it.
struct ProfileRow
{
    QString url;
    QString createTime;
    int keywordCount = 0;
    // The stored engine keys, comma-separated; empty when none are stored.
    QString engines;
};

// A keyword's row as the loaders take it.
struct KeywordRow
{
    QString url;
    QString createTime;
    QString name;
    QString group;
    // The keyword's extra information, which the profile tree shows.
    QString extra;
};

// How the store's loaders list the profiles and keywords, and choose the
// engine keys of each keyword.
struct KeywordListOrder
{
    // "ORDER BY ..." of the profiles and of the keywords.
    QString profiles;
    QString keywords;
    // Whether a keyword of a group with keys of its own takes those.
    bool groupKeys = false;

    bool operator==(const KeywordListOrder& other) const
    {
        return profiles == other.profiles && keywords == other.keywords && groupKeys == other.groupKeys;
    }
};

// Reads the profiles and keywords tables straight from a SQLite connection,
// without the database layer's per-value copies, on whatever thread uses
// that connection. The store's loaders and the read-ahead of the start-up
// load both take their lists from here, so both list the same profiles and
// keywords in the same order. NULL reads as a null text and '' as an empty
// one, as the database layer reads them.
class ListRowReader
{
public:
    // Every profile in the order orderClause ("ORDER BY ...") gives; an
    // address listed twice counts once, with its first row. False when the
    // read failed (rows then holds what was read).
    static bool readProfiles(sqlite3* connection, const QString& orderClause, QList<ProfileRow>* rows);
    // The keywords of every profile (or of the profile url, when it is not
    // null) in the order orderClause gives; a profile and keyword name listed
    // twice count once, with the first row.
    static bool readKeywords(sqlite3* connection, const QString& url, const QString& orderClause,
                             QList<KeywordRow>* rows);
    // The engine keys the profile's result rows were checked with, in the
    // order of their first rows: the keys of a profile that stores none.
    static bool readKeysOfHistory(sqlite3* connection, const QString& url, QStringList* keys);
};
