#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <QVariant>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcStore)

class EngineItem;
class Keyword;
class KeywordProject;
class ProxyItem;

// The program's only way to its data file: profiles, keywords, result rows,
// notes, categories, keyword groups and proxies, all in one SQLite file.
//
// One store exists, reached through instance(); it works on Qt's default
// connection, which belongs to the GUI thread. Worker threads never touch
// that connection: an operation that must answer on a worker opens a
// connection of its own to dataFilePath() under a name of its own.
//
// Objects the store loads are new at every call and have the store as their
// Qt parent; the store never deletes them.
//
// The implementation is split by concern: SqlDb.cpp (connection, schema),
// SqlDbResults.cpp (storing check results), SqlDbLoading.cpp (loaders),
// SqlDbProfiles.cpp and SqlDbKeywords.cpp (profile and keyword records).
class SqlDb : public QObject
{
    Q_OBJECT

public:
    // Only instance() builds a store. When the data file cannot be opened the
    // user is told and the program ends through the exit handler.
    explicit SqlDb(QObject* parent = nullptr);
    ~SqlDb() override;

    // The store of the run, created on the first call (on the GUI thread,
    // after the options are loaded).
    static SqlDb* instance();

    // How the program ends when the data file cannot be opened; the default
    // is std::exit. Tests install a handler that records the status.
    using ExitHandler = std::function<void(int status)>;
    static void setExitHandler(ExitHandler handler);
    // Drops the store and its connection so that the next instance() opens
    // the data file anew. The program never calls it; tests do.
    static void resetInstance();

    // Opens the data file on the default connection; false (after telling
    // the user) when it cannot be opened or is not an SQLite database.
    bool createConnection();
    // Creates the tables and brings an older layout up to date; runs at
    // every start and is harmless on an up-to-date file.
    void initializeDatabase();
    // A copy of the GUI thread's connection handle.
    QSqlDatabase database() const;
    // Where the data file lives, for connections of other threads.
    QString dataFilePath() const;
    bool isOpen() const;

    // Column names in column order.
    QStringList tableProjectsHeaders() const;
    QStringList tableKeywordsHeaders() const;
    QStringList tableEnginesHeaders() const;

    // Removes every profile, keyword and result row; proxies, notes,
    // categories and keyword groups stay.
    void clearDb();
    bool isDataExist(const QString& url, const QString& keyword, const QString& engineName, const QString& time);

    // --- Storing check results (SqlDbResults.cpp) ---
    // Stores a finished check: the row of the item's day is updated, or a
    // new row is added for a new day. False when a statement failed.
    bool updateEngine(EngineItem* item);
    // Adds a row for the item unless its day already has one. False only
    // when the insert failed.
    bool appendEngine(EngineItem* item);
    bool isEngineExist(const QString& url, const QString& keyword, const QString& engineName, const QString& language,
                       const QString& time);
    int engineYesterdayRank(EngineItem* item);
    // day is "yyyy-MM-dd"; only the rows of that day go.
    void removeEngineItemOfDay(const QString& url, const QString& keyword, const QString& engineName,
                               const QString& day);
    void removeEngineFromProfileByDay(const QString& url, const QString& day);
    // Removes the rows of the item's own profile, keyword and engine variant.
    void removeEngine(EngineItem* item);

    // --- Loading profiles, keywords and results (SqlDbLoading.cpp) ---
    QStringList profilesList();
    QList<KeywordProject*> keyProjectsInDb();
    QStringList keywordsForProfile(const QString& url);
    int keywordsCount();
    QList<Keyword*> keywordsInDb();
    QList<Keyword*> keywordsInDbForProfile(const QString& url);
    QList<Keyword*> keywordsContainsEnginesItemInDbOfProfile(const QString& url, int projectIndex);
    QList<EngineItem*> enginesInKeyword(const QString& url, int projectIndex, const QString& keyword, int keywordIndex);
    int averageEngienCountInAllProfiles();
    QList<EngineItem*> enginesInDb();
    QList<EngineItem*> enginesInProfile(const QString& url);
    KeywordProject* keywordProjectByName(const QString& url);
    int engineCountFromKeyword(Keyword* keyword);

    // --- Profile records (SqlDbProfiles.cpp) ---
    // The profile's stored engine keys joined by ",".
    QString enginesForProfile(const QString& url);
    // The stored keys, or the keys found in the profile's result rows.
    QStringList fullEngineListByProject(const QString& url);

    // --- Keyword records and groups (SqlDbKeywords.cpp) ---
    QString groupNameOfKeyword(const QString& url, const QString& keyword);
    QStringList engineListOfGroup(const QString& url, const QString& group);

    // --- Competitors (SqlDbCompetitors.cpp) ---
    // Competitor lists live in projects.compe (addresses joined by ","),
    // competitor results in engines.compe (entries "address( # )position"
    // joined by ",").
    // Answers on any thread: the checking service reads it on its workers.
    QStringList competitorListOfProfile(const QString& url) const;
    // False for an address that the stored forms cannot carry: one holding
    // "," or "( # )" would turn into other competitors when read back.
    static bool isValidCompetitorName(const QString& competitor);
    // False when the address was refused or could not be written; adding one
    // the list holds already (in any letter case) writes nothing and is true.
    bool appendCompetitorForProfile(const QString& competitor, const QString& url);
    // False only when the update failed.
    bool removeCompetitorForProfile(const QString& competitor, const QString& url);
    // The day of every result row that carries competitor results, repeats kept.
    QStringList compeDateListForProfile(const QString& url);
    bool setCompetitorRankForEngine(const QString& compe, const QString& url, const QString& keyword,
                                    const QString& engineName, const QString& language, const QString& nupTime);
    QStringList competitorRankListOfEngine(const QString& url, const QString& keyword, const QString& engineName,
                                           const QString& language, const QString& nupTime);

    // --- Proxies (SqlDbProxies.cpp) ---
    // Every proxy in id order, new objects with the store as parent. GUI thread only.
    QList<ProxyItem*> loadProxies();
    // Adds the proxy unless its address and port exist; it takes over the
    // assigned areas of its country. False only when the insert failed.
    bool appendProxy(const QString& address, int port, const QString& country, const QString& type,
                     const QString& status, const QString& username, const QString& password, const QString& method);
    bool isProxyExist(const QString& address, int port);
    bool removeProxy(const QString& address, int port);
    bool updateProxyStatus(const QString& address, int port, const QString& status);
    // value: entries "profile address#engine key" joined by ","; set on
    // every proxy of the country.
    bool updateProxyAreaAssigned(const QString& value, const QString& country);
    bool setProxyAreaForAll(const QString& value, const QString& country);
    bool clearAllAssignedArea();
    QString enginesForProxyCountry(const QString& country) const;
    QString sameAreaEnginesValue(const QString& country);
    QStringList allAssignedAreaStringList() const;
    QString allAssignedAreaString() const;
    // Answers on any thread: the checking service asks it on its workers.
    bool isProxyAssigned(const QString& url, const QString& engineKey) const;

    // --- Profile data files (SqlDbImport.cpp) ---
    // Imports the statements of a profile data file (".pd"), given as the
    // pieces of the file split at ";". Only what the export writes is
    // accepted: the transaction markers and "insert or ignore" rows of
    // projects, keywords and engines with known columns and literal values.
    // Every row runs as a bound INSERT OR IGNORE in one transaction. Anything
    // else refuses the whole file and writes nothing. False when the file was
    // refused, a row could not be written (nothing is kept then) or the file
    // holds no row; rows already present count as imported.
    bool importFromSqlFormatData(const QStringList& statements);
    // The same for the whole text of a file, which keeps values holding
    // ";;" intact. error (optional) says why a file was refused.
    bool importFromSqlFormatText(const QString& text, QString* error = nullptr);

private:
    // A query on the GUI connection that walks its rows once.
    QSqlQuery newQuery() const;
    // The statement prepared once for the life of the connection and reused:
    // the start-up load and a check run repeat a few statements tens of
    // thousands of times. GUI thread only. Use it through a StatementScope so
    // that it is reset (and its read lock released) when the caller is done.
    QSqlQuery& preparedStatement(const QString& sql);
    static void bindValues(QSqlQuery& query, std::initializer_list<QVariant> values);
    bool isSqliteDatabase();
    void restrictFilesToOwner();
    void tuneConnection();
    QStringList columnNames(const QString& table) const;
    EngineItem* engineItemFromRow(const QSqlQuery& row, bool withCompetitors);
    QList<Keyword*> keywordsFromRows(QSqlQuery& rows);
    QList<EngineItem*> newestRowsOfKeys(const QString& url, const QString& keyword, const QStringList& keys);
    QList<EngineItem*> newestRowsByWalkingHistory(const QString& url, const QString& keyword, const QStringList& keys);
    bool insertEngineRow(const EngineItem* item);
    void runVacuum();

    // --- Reads from check threads (SqlDbThreadReads.cpp) ---
    // The connection for a read on the calling thread: the store's own on
    // the GUI thread, a read-only connection of the calling thread elsewhere.
    QSqlDatabase readConnectionForCurrentThread() const;
    bool isOnStoreThread() const;

    // Resets a prepared statement when it leaves scope.
    class StatementScope
    {
    public:
        explicit StatementScope(QSqlQuery& query) : m_query(query) {}
        ~StatementScope() { m_query.finish(); }
        StatementScope(const StatementScope&) = delete;
        StatementScope& operator=(const StatementScope&) = delete;
        QSqlQuery& query() { return m_query; }

    private:
        QSqlQuery& m_query;
    };

    QSqlDatabase m_database;
    QString m_dataFilePath;
    std::map<QString, std::unique_ptr<QSqlQuery>> m_preparedStatements;
    // The last statement that could not be prepared; not kept for reuse, so
    // the next call tries again.
    std::unique_ptr<QSqlQuery> m_unpreparedStatement;
};
