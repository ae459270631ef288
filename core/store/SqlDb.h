#pragma once

#include "core/store/SharedTexts.h"
#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <QVariant>

#include "core/StoreProblem.h"
#include "core/store/DataFileMark.h"
#include "core/store/ListRowReader.h"
#include "core/store/NativeStatement.h"
#include "core/store/NewestResultReader.h"
#include "core/store/ReadAheadValues.h"
#include "core/store/SessionMark.h"
#include "core/store/StoreWrite.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcStore)

class CheckpointResult;
class EngineItem;
class Keyword;
class LogCheckpointer;
class NewestResultPrefetch;
class KeywordProject;
class ProxyItem;
class QDate;
class ResultHistoryRow;
class StoreRead;
struct sqlite3;

// The program's only way to its data file: profiles, keywords, result rows,
// notes, categories, keyword groups and proxies, all in one SQLite file.
//
// One store exists, reached through instance(); it works on Qt's default
// connection, which belongs to the GUI thread. Worker threads never touch
// that connection: an operation that must answer on a worker opens a
// connection of its own to dataFilePath() under a name of its own. The file
// is kept in write-ahead-log mode, so such readers see committed data and
// neither block nor are blocked by the GUI thread's writes.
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
    // What the refusal of the data file at the start names besides (what
    // lies beside the file that the refusal leaves as it is, which the store
    // does not know of itself): a paragraph for the file at dataFilePath,
    // empty for none. None by default.
    using RefusalNote = std::function<QString(const QString& dataFilePath)>;
    static void setRefusalNote(RefusalNote note);
    // Drops the store and its connection so that the next instance() opens
    // the data file anew. The program never calls it; tests do.
    static void resetInstance();

    // Long work an older or interrupted data file needs before it can be
    // used (building the result indexes over years of rows, checking and
    // folding in a log left by a crash), as the message that tells the user
    // what goes on;
    // empty when there is none. Cheap; called before the store opens the file.
    static QString longPreparationMessage(const QString& path);
    // Does that work on the calling thread with a connection of its own, so
    // that the program's window can go on painting meanwhile. Nothing else
    // may have the file open.
    static void prepareDataFile(const QString& path);

    // Copies what the write-ahead log holds into the data file itself, so
    // that data.db alone holds all data (for a copy or a backup); the log
    // starts over at the next write. Meant for the end of every check run: it waits only briefly
    // for a reader of another connection and leaves the rest of the log for
    // the next checkpoint when one holds it. False when the log could not be
    // folded in completely.
    QUORVANE_STORE_WRITE bool checkpoint();
    // The end of the program: folds the log into the data file and closes
    // the connection, which removes the log and its index ("-wal", "-shm")
    // from the disk. Runs by itself when the application object goes away;
    // nothing may use the store afterwards.
    void closeAtExit();
    // A read of the data file failed with sqliteCode (the file damaged, or
    // held by another program): the user is told what is wrong and what to
    // do, as for a file refused at start, and the store closes the file
    // without writing to it again. The caller ends the program.
    void refuseUnreadableFile(int sqliteCode);
    // What the user is told once damage is met after the start
    // (DataFileDamage): the file named, that nothing more is written into
    // it, and what to do.
    QString damageFoundMessage() const;
    // Switches the data file between its write-ahead log (on, the normal
    // mode) and a rollback journal (off). A bulk import of gigabytes turns
    // the log off for its one transaction, which would otherwise pass every
    // page through the log and then into the file, needing twice the disk
    // space and twice the writing. Turning it off succeeds only while no
    // other connection has the file open; it never waits for one. True when
    // the file is now in the mode asked for.
    QUORVANE_STORE_WRITE bool setWriteAheadLog(bool on);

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
    // categories and keyword groups stay. One transaction: false, with
    // nothing removed, when a statement failed.
    QUORVANE_STORE_WRITE bool clearDb();
    bool isDataExist(const QString& url, const QString& keyword, const QString& engineName, const QString& time);

    // --- Storing check results (SqlDbResults.cpp) ---
    // Stores a finished check: the row of the item's day is updated, or a
    // new row is added for a new day. False when a statement failed; it
    // waits only a moment for another program's lock.
    QUORVANE_STORE_WRITE bool updateEngine(EngineItem* item);
    // Stores finished checks that came together in one transaction, each as
    // updateEngine() would. False, with none of them stored, when a
    // statement or the commit failed.
    QUORVANE_STORE_WRITE bool updateEngines(const QList<EngineItem*>& items);
    // What became of a result an earlier run of the program kept.
    enum class EarlierResult {
        Stored,
        // The file holds a later result of its day: that one stays.
        Superseded,
        // The file has no such keyword of such a profile (any more).
        NoSuchKeyword,
    };
    // Stores a result an earlier run kept because the file could not take
    // it before that run ended: as updateEngine() does, but never over a
    // later result of its day, and never as a row of a keyword the file
    // lacks. False when a statement failed (lastWriteProblem()); it waits
    // only a moment for another program's lock.
    QUORVANE_STORE_WRITE bool storeEarlierResult(EngineItem* item, EarlierResult* outcome);
    // Why the last write failed: a result (updateEngine(), updateEngines())
    // or a change of the user's (a note, a new address, removed rows); None
    // after one that succeeded.
    StoreProblem::Kind lastWriteProblem() const;
    // A box's sentence about a write that failed, followed by its cause
    // (StoreProblem::withCause()).
    QString withLastWriteProblem(const QString& sentence) const;
    // Before a change whose refusal will be told with its cause: a refusal
    // that never reached the file then names none rather than an earlier one.
    void forgetLastWriteProblem();
    // How long the store's statements wait for another connection's lock.
    static int busyTimeoutMs();
    // From now on the store's own statements wait at most ms for another
    // connection's lock (BriefLockWait); busyTimeoutMs() is the usual wait.
    void setLockWaitMs(int ms);
    // Opens the write transaction of a write of the program's on the
    // store's connection that lasts beyond a call (an import in steps),
    // taking the file's write lock at once. Before the first write of
    // content of a session, and the first after another program committed
    // to the file, a new mark goes into the file alone (SessionMark). False,
    // with no transaction open and the cause in lastWriteProblem(), when the
    // file cannot take the write now: another program's lock, a reader that
    // keeps the mark in the log, a full disk.
    bool beginWrite(const char* what);
    // Ends that transaction: when ok, committed with the file's new mark
    // (without one when it changed no row); rolled back otherwise. False,
    // with nothing written and the cause in lastWriteProblem(), when it was
    // not committed.
    bool endWrite(bool ok, const char* what);
    // Runs work in one transaction: committed when work is true, rolled back
    // otherwise. False when the transaction could not start or was not
    // committed; lastWriteProblem() then says why, as far as the file told
    // (the writers of this class name the cause of a statement that failed).
    // Queries made inside work must end with it. work writes only into the
    // file and may run twice: the first write of content of a session is
    // done again once the session's new mark is in the file (SessionMark).
    QUORVANE_STORE_WRITE bool runInTransaction(const std::function<bool()>& work);
    // Adds a row for the item unless its day already has one. False only
    // when the insert failed.
    QUORVANE_STORE_WRITE bool appendEngine(EngineItem* item);
    bool isEngineExist(const QString& url, const QString& keyword, const QString& engineName, const QString& language,
                       const QString& time);
    int engineYesterdayRank(EngineItem* item);
    // day is "yyyy-MM-dd"; only the rows of that day go.
    QUORVANE_STORE_WRITE void removeEngineItemOfDay(const QString& url, const QString& keyword,
                                                    const QString& engineName, const QString& day);
    QUORVANE_STORE_WRITE void removeEngineFromProfileByDay(const QString& url, const QString& day);
    // Removes the rows of the item's own profile, keyword and engine variant.
    QUORVANE_STORE_WRITE void removeEngine(EngineItem* item);

    // --- Loading profiles, keywords and results (SqlDbLoading.cpp) ---
    QStringList profilesList();
    QList<KeywordProject*> keyProjectsInDb();
    // The loaded objects of rows read beforehand (ListRowReader), as
    // keyProjectsInDb() and keywordsInDb() make them.
    QList<KeywordProject*> profilesFromRows(const QList<ProfileRow>& rows);
    QList<Keyword*> keywordsFromRows(const QList<KeywordRow>& rows);
    QStringList keywordsForProfile(const QString& url);
    int keywordsCount();
    QList<Keyword*> keywordsInDb();
    QList<Keyword*> keywordsInDbForProfile(const QString& url);
    // (profile address, keyword text) of every keyword (of the profile's
    // keywords) in the order keywordsInDb() gives them, without making an
    // object per keyword.
    QList<QPair<QString, QString>> keywordKeysInOrder();
    QList<QPair<QString, QString>> keywordKeysInOrder(const QString& url);
    QList<Keyword*> keywordsContainsEnginesItemInDbOfProfile(const QString& url, int projectIndex);
    QList<EngineItem*> enginesInKeyword(const QString& url, int projectIndex, const QString& keyword, int keywordIndex);
    // The same for the keyword's engine keys given, so that a loader of many
    // keywords reads the profile's keys once.
    QList<EngineItem*> enginesInKeyword(const QString& url, int projectIndex, const QString& keyword, int keywordIndex,
                                        const QStringList& keys);
    // The items of a keyword for keys from rows read beforehand (by a
    // NewestResultReader, perhaps on another thread), as enginesInKeyword()
    // makes them; made as children of parent (of the store when null), so
    // that a loader which keeps them need not move each.
    QList<EngineItem*> enginesFromNewestRows(const QString& url, int projectIndex, const QString& keyword,
                                             int keywordIndex, const QStringList& keys, const NewestResultRows& rows,
                                             QObject* parent = nullptr);
    // Whether the newest rows of keys are read by index probes (every key
    // splits as rows store it); else only a walk over the history finds them.
    static bool keysHaveNewestRowProbes(const QStringList& keys);
    // The SQLite result code of the last read of enginesInKeyword() that
    // failed (its keyword then shows what was read before), taken once; 0
    // when none failed since.
    int takeReadFailure() { return std::exchange(m_lastReadFailure, 0); }
    // A count that moves with every row this connection changes and every
    // commit of another connection: while it stays the same, so does the
    // data a reader of another connection read meanwhile.
    qint64 changeCount() const;
    // A count that moves with every row this connection (the program)
    // changes: while it stays the same, a reading of one moment of the file
    // lacks nothing the program stored since.
    qint64 ownChangeCount() const;
    // Starts reading the newest results of every stored keyword, as the
    // start-up load will ask for them, on a thread of its own: the program
    // calls it as soon as the file is open, so that the reading goes on
    // while the window is being built. Gives that reading (the store keeps
    // it until it is taken), null when the file is not open.
    NewestResultPrefetch* startResultsReadAhead();
    // That reading, once, while nothing changed in the file since it began
    // and the options list the profiles and keywords as they did then; null
    // otherwise. Its list rows are then what keyProjectsInDb() and
    // keywordsInDb() would read, and its keys what the loaders give each
    // keyword, all of the moment its rows are.
    std::unique_ptr<NewestResultPrefetch> takeResultsReadAhead();
    // How the loaders list the profiles and keywords with the options now.
    KeywordListOrder keywordListOrder() const;
    // The profile's stored engine keys, or those found in its result rows.
    QStringList engineKeysOfProfile(const QString& url);
    // The keys a keyword's items follow: its group's own keys in group-engine
    // mode, else the profile's keys given.
    QStringList engineKeysOfKeyword(const QString& url, const QString& keyword, const QStringList& profileKeys);
    // The same for many keywords of the profile, in their order, with two
    // reads in all instead of two per keyword.
    QList<QStringList> engineKeysOfKeywords(const QString& url, const QStringList& keywords,
                                            const QStringList& profileKeys);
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

    // --- Profile records, engine lists and colours (SqlDbProfileRecords.cpp) ---
    // Writers return false when their statement failed.
    QString extraInfoOfProfile(const QString& url);
    QUORVANE_STORE_WRITE bool setExtraInfoForProfile(const QString& url, const QString& extra);
    QString createDateForProfile(const QString& url);
    QUORVANE_STORE_WRITE bool setProfileId(const QString& url, int sortId);
    QUORVANE_STORE_WRITE bool updateKeyProject(KeywordProject* project);
    QUORVANE_STORE_WRITE bool setEnginesForProfile(const QString& url, const QString& engines);
    QUORVANE_STORE_WRITE bool setEnginesForAllProfiles(const QString& engines);
    // Both answer on any thread: the history window reads them off the GUI
    // thread (a large profile's rows take a while).
    QStringList distinctEngineListByProject(const QString& url);
    QStringList distinctEngineListInKeyword(const QString& url, const QString& keyword);
    QStringList enginesForKeyword(const QString& url, const QString& keyword);
    // The whole colour text: entries "engine key:#rrggbb" joined by ",".
    QString engineColor(const QString& url);
    QUORVANE_STORE_WRITE bool setEngineColor(const QString& url, const QString& color);
    bool isAllEnginesSet();
    // The colour of one key, the empty text when it has none.
    QString colorForEngine(const QString& url, const QString& engineKey);
    bool isKeyProjectExist(const QString& url);
    // Adding an address that is already a profile writes nothing and is true.
    QUORVANE_STORE_WRITE bool appendKeyProject(KeywordProject* project);
    // Removes the profile with its keywords, results, keyword-group engine
    // lists and proxy assignments; its notes stay.
    QUORVANE_STORE_WRITE bool removeKeyProject(KeywordProject* project);
    // Moves the profile to newUrl in every table that names it, as one
    // transaction, and empties every proxy's assigned areas. Refuses (false,
    // nothing written) an empty newUrl or one that is already a profile.
    QUORVANE_STORE_WRITE bool renameProfile(const QString& oldUrl, const QString& newUrl);
    // New profiles with the given keywords and engine keys, each keyword with
    // an empty result row per key, as one transaction; false (nothing
    // written) when a statement failed.
    QUORVANE_STORE_WRITE bool duplicateProfiles(const QStringList& newUrls, const QStringList& keywords,
                                                const QStringList& engineKeys);

    // --- Categories (SqlDbCategories.cpp) ---
    bool isCategoryExist(const QString& name);
    QUORVANE_STORE_WRITE bool addCategory(const QString& name);
    QUORVANE_STORE_WRITE bool removeCategory(const QString& name);
    QString categoryOfProfile(const QString& url);
    // The category is stored trimmed; the empty text takes the profile out.
    QUORVANE_STORE_WRITE bool setCategoryForProfile(const QString& url, const QString& category);
    QStringList profileListInCategory(const QString& category);
    QStringList categoryList();
    QUORVANE_STORE_WRITE bool clearCategoryForAllProfiles(const QString& category);
    int profileCountInCategory(const QString& category);

    // --- Keyword records (SqlDbKeywordRecords.cpp) ---
    QUORVANE_STORE_WRITE bool setGroupForKeyword(const QString& url, const QString& keyword, const QString& group);
    QString extraInfoOfKeyword(const QString& url, const QString& keyword);
    // The extra information of every keyword of the profile by name, read in
    // one go for views that show all of them; a keyword without one is "".
    QHash<QString, QString> extraInfoOfKeywords(const QString& url);
    // The keywords' extra information as a listing of the keywords read it,
    // when nothing was written to the file since changeCount() gave
    // changes: extraInfoOfKeywords() gives it once per profile while
    // nothing is written, sparing the tree a second reading at start.
    void keepKeywordExtrasRead(const QList<KeywordRow>& rows, qint64 changes);
    QUORVANE_STORE_WRITE bool setExtraInfoForKeyword(const QString& url, const QString& keyword, const QString& extra);
    QUORVANE_STORE_WRITE bool setKeywordId(const QString& url, const QString& keyword, int sortId);
    QUORVANE_STORE_WRITE bool updateKeyword(Keyword* keyword);
    QStringList keywordsStringListInProfile(const QString& url);
    QStringList profileListForSameKeyword(const QString& keyword);
    QSqlQuery queryForProfile(const QString& url, const QString& keyword);
    // Name lists in the order the profile-order option chooses.
    QStringList keywordsListInProfile(const QString& url);
    QStringList keywordsListInGroup(const QString& url, const QString& group);
    QStringList keywordsListNotInGroup(const QString& url);
    // Note the order: the keyword comes first.
    bool isKeywordExist(const QString& keyword, const QString& url);
    QUORVANE_STORE_WRITE bool appendKeyword(Keyword* keyword);
    QUORVANE_STORE_WRITE bool addNewKeywords(const QStringList& keywords, const QString& url);
    // The rows of keywords made in memory and of their result items, written
    // as they stand; rows that exist already are left as they are. Made for
    // thousands at once: the caller holds the transaction.
    QUORVANE_STORE_WRITE bool appendNewKeywordRows(const QList<Keyword*>& keywords, const QList<EngineItem*>& items);
    // Adds the keywords, each with an empty result row per engine key of its
    // profile, as one transaction; false (nothing written) when a statement
    // failed.
    QUORVANE_STORE_WRITE bool addKeywordsToProfiles(const QStringList& keywords, const QStringList& profileUrls);
    // Removes the keywords with all their result rows.
    QUORVANE_STORE_WRITE bool removeKeywords(QList<Keyword*> keywords);
    QUORVANE_STORE_WRITE bool removeKeyword(Keyword* keyword);
    QUORVANE_STORE_WRITE bool addNewKeywordsCount(int count, const QString& url);

    // --- Keyword groups (SqlDbGroups.cpp) ---
    // The group list text: names joined by "#".
    QString groupListFromProfile(const QString& url);
    int groupCountInProfile(const QString& url);
    bool isGroupExist(const QString& url, const QString& group);
    // False for a name the group list cannot carry: an empty one, or one
    // holding "#", would turn into other names when read back.
    static bool isValidGroupName(const QString& group);
    // False when the name was refused or could not be written; a group the
    // list holds already writes nothing and is true.
    QUORVANE_STORE_WRITE bool appendGroupForProfile(const QString& url, const QString& group);
    QUORVANE_STORE_WRITE bool removeGroupFromProfile(const QString& url, const QString& group);
    bool isGroupEngineExist(const QString& url, const QString& group);
    QUORVANE_STORE_WRITE bool setEngineForGroup(const QString& url, const QString& group,
                                                const QStringList& engineKeys);

    // --- Rank history (SqlDbHistory.cpp) ---
    // Time bounds are compared with nup_time as texts, both ends inclusive;
    // a bare "yyyy-MM-dd" sorts before every time of its day.
    QList<EngineItem*> enginesInDateRange(const QString& url, const QString& keyword, const QString& from,
                                          const QString& to);
    QList<EngineItem*> enginesInDateRange(const QString& url, const QString& from, const QString& to);
    QList<EngineItem*> enginesInDateRange(const QString& from, const QString& to);
    // The rows of one keyword of a profile in the window, oldest first (in
    // stored order within a time), each handed to visit in turn; the row
    // lives only during the call and holds the engine, area, both ranks and
    // check times, and the found address. Memory stays the same however many
    // rows the window holds. False when the rows could not be read.
    bool visitEnginesOfKeyword(const QString& url, const QString& keyword, const QString& from, const QString& to,
                               const std::function<void(const ResultHistoryRow&)>& visit);
    QList<EngineItem*> enginesInProfileBySearchEngine(const QString& url, const QString& from, const QString& to,
                                                      const QString& engineKey);
    QList<Keyword*> keywordsInProfile(const QString& url, const QString& from, const QString& to);
    QList<Keyword*> keywordsInDateRange(const QString& url, const QString& from, const QString& to);
    // Ranks 0 and -1 count as 100; 0 when the window holds no row.
    int averageRankForProfile(const QString& url, const QString& engineKey, const QString& from, const QString& to);
    int topCountByRange(const QString& url, const QString& engineKey, const QString& from, const QString& to,
                        int lowRank, int highRank);
    // True when the profile has a result row dated day (despite the name).
    bool isNoKeywordsDataExistOnDate(const QDate& day, const QString& url);
    int daysAgoRankValue(const QString& url, const QString& keyword, const QString& engineName, const QString& language,
                         const QString& time, int days) const;
    int weekAgoRankValue(const QString& url, const QString& keyword, const QString& engineName, const QString& language,
                         const QString& time) const;
    int monthAgoRankValue(const QString& url, const QString& keyword, const QString& engineName,
                          const QString& language, const QString& time) const;
    QString highestRankForEngine(const QString& url, const QString& keyword, const QString& engineKey);
    // Reads the best ranks of the keyword's keys now, while the thread has
    // time, for the view that shows them soon after (the keyword view once
    // the start-up load ends: a walk over the keyword's whole history).
    // highestRankForEngine() then serves each once, as long as the file did
    // not change since.
    void readBestRanksAhead(const QString& url, const QString& keyword, const QStringList& keys);
    QList<QPair<QString, QString>> highestRankForKeyword(const QString& url, const QString& keyword);
    int oldRankForEngineItem(const QString& url, const QString& keyword, const QString& engineKey);
    int newRankForEngineItem(const QString& url, const QString& keyword, const QString& engineKey);
    int top10KeywordsCountInProfile(const QString& url) const;
    QStringList headerLabelsForProfile(const QString& url);

    // --- Notes (SqlDbNotes.cpp) ---
    // Profile notes: one per profile and day ("yyyy-MM-dd"), in the note table.
    bool isProfileNoteExist(const QString& url, const QString& date);
    // Writes nothing (and is true) for an empty text or a day that has a note.
    QUORVANE_STORE_WRITE bool appendProfileNote(const QString& url, const QString& date, const QString& content);
    QUORVANE_STORE_WRITE bool updateProfileNote(const QString& url, const QString& date, const QString& content);
    QUORVANE_STORE_WRITE bool removeProfileNote(const QString& url, const QString& date);
    QString noteForProfile(const QString& url, const QString& date);
    QString profileNoteValue(const QString& url, const QString& date);
    QStringList noteDateListForProfile(const QString& url);
    // Result notes: engines.note of one result row.
    QUORVANE_STORE_WRITE bool updateNoteForItem(const QString& note, const QString& url, const QString& keyword,
                                                const QString& engineName, const QString& language,
                                                const QString& nupTime);
    QString noteForKeyword(const QString& url, const QString& keyword, const QDate& day);
    QStringList noteDateListForKeyword(const QString& url, const QString& keyword);
    // Both answer on any thread: the notes manager reads them off the GUI
    // thread (they walk a profile's result rows).
    QString oldNoteContentForProfile(const QString& url, const QString& date);
    QStringList oldNoteDateListForProfile(const QString& url);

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
    QUORVANE_STORE_WRITE bool appendCompetitorForProfile(const QString& competitor, const QString& url);
    // False only when the update failed.
    QUORVANE_STORE_WRITE bool removeCompetitorForProfile(const QString& competitor, const QString& url);
    // The day of every result row that carries competitor results, repeats kept.
    QStringList compeDateListForProfile(const QString& url);
    QUORVANE_STORE_WRITE bool setCompetitorRankForEngine(const QString& compe, const QString& url,
                                                         const QString& keyword, const QString& engineName,
                                                         const QString& language, const QString& nupTime);
    QStringList competitorRankListOfEngine(const QString& url, const QString& keyword, const QString& engineName,
                                           const QString& language, const QString& nupTime);

    // --- Proxies (SqlDbProxies.cpp) ---
    // Every proxy in id order, new objects with the store as parent. GUI thread only.
    QList<ProxyItem*> loadProxies();
    // Adds the proxy unless its address and port exist; it takes over the
    // assigned areas of its country. False only when the insert failed.
    QUORVANE_STORE_WRITE bool appendProxy(const QString& address, int port, const QString& country, const QString& type,
                                          const QString& status, const QString& username, const QString& password,
                                          const QString& method);
    bool isProxyExist(const QString& address, int port);
    QUORVANE_STORE_WRITE bool removeProxy(const QString& address, int port);
    QUORVANE_STORE_WRITE bool updateProxyStatus(const QString& address, int port, const QString& status);
    // value: entries "profile address#engine key" joined by ","; set on
    // every proxy of the country.
    QUORVANE_STORE_WRITE bool updateProxyAreaAssigned(const QString& value, const QString& country);
    QUORVANE_STORE_WRITE bool setProxyAreaForAll(const QString& value, const QString& country);
    QUORVANE_STORE_WRITE bool clearAllAssignedArea();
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
    QUORVANE_STORE_WRITE bool importFromSqlFormatData(const QStringList& statements);
    // The same for the whole text of a file, which keeps values holding
    // ";;" intact. error (optional) says why a file was refused. A file too
    // large to hold is imported in steps with ProfileDataImport.
    QUORVANE_STORE_WRITE bool importFromSqlFormatText(const QString& text, QString* error = nullptr);

private:
    // A statement of a write on the GUI connection. Reads go through
    // readRows() and its kin, never through one of these.
    QSqlQuery newWriteQuery() const;
    // Every read of the store is one of these (StoreRead): sql with its
    // values bound in order, run at once, its failure told and never taken
    // for "no rows". On the GUI thread's connection; on the calling thread's
    // read connection (readConnectionForCurrentThread()); on the statement
    // prepared once for sql (preparedStatement()), GUI thread only.
    StoreRead readRows(const QString& sql, std::initializer_list<QVariant> values = {}) const;
    StoreRead readRowsOnThisThread(const QString& sql, std::initializer_list<QVariant> values = {}) const;
    StoreRead readPreparedRows(const QString& sql, std::initializer_list<QVariant> values);
    // Whether a read that a change goes by gave all its rows. When it
    // failed, the change must write nothing (it would write over what it
    // could not see): lastWriteProblem() then names the cause.
    bool readServesChange(const StoreRead& read);
    // The statement prepared once for the life of the connection and reused:
    // the start-up load and a check run repeat a few statements tens of
    // thousands of times. GUI thread only; readPreparedRows() resets it (and
    // releases its read lock) when the read is done.
    QSqlQuery& preparedStatement(const QString& sql);
    static void bindValues(QSqlQuery& query, std::initializer_list<QVariant> values);
    // Runs the prepared query; a failure goes to the debug output with what
    // was being done, and its cause to lastWriteProblem().
    bool execOrWarn(QSqlQuery& query, const char* what);
    // Runs work as one write of the program: in a transaction of its own
    // that leaves the file's new mark (DataFileMark), or inside the write
    // transaction already open, which leaves it when it commits. False,
    // with nothing written, when the work or the commit failed.
    bool runStampedWrite(const std::function<bool()>& work, const char* what);
    // Leaves the file's new mark in the open write transaction; false, with
    // the reason remembered, when it could not.
    bool stampTransaction(const char* what);
    // Runs work as one write of the program's in a transaction of its own,
    // as runInTransaction() describes.
    bool runWrite(const std::function<bool()>& work, const char* what);
    // Opens a write transaction and runs attempt in it: its outcome ends
    // the write (the transaction committed, rolled back or left open as
    // attempt chose), none sends the write back to wait for a new mark in
    // the file (bringNewMarkFirst()), after which attempt runs again in a
    // new transaction.
    bool writeWithMarkInFile(const char* what, const std::function<std::optional<bool>()>& attempt);
    // BEGIN IMMEDIATE; false, with the reason remembered, when it failed.
    bool openWrite(const char* what);
    // Outside a transaction: commits the session's new mark alone, unless
    // one waits in the log already or the file carries one, and brings it
    // into the file. False, with the reason remembered, while it waits
    // there (or could not be committed): the write waits with it.
    bool bringNewMarkFirst(const char* what);
    // Inside a write transaction that has written nothing yet: commits the
    // file's new mark alone; false, with the reason remembered, when it
    // could not.
    bool commitMarkAlone(const char* what);
    // The session's new mark was just committed alone: a checkpoint brings
    // it into the file and empties the log, waiting waitMs at most for a
    // reader. Should one hold it longer, the mark waits in the log (with
    // the cause in lastWriteProblem()) and is tried again every few moments
    // (retryMarkIntoFile()). True once the file itself carries it.
    bool bringSessionMarkIntoFile(int waitMs = kCheckpointWaitMs);
    void retryMarkIntoFile();
    // Rolls back the write transaction, if one is still open, keeping what
    // lastWriteProblem() says.
    void rollBackKeepingProblem(const char* what);
    // How long the checkpoint after a check run waits for another
    // connection's reader.
    static constexpr int kCheckpointWaitMs = 200;
    // Runs a checkpoint in mode that waits for another connection's reader
    // waitMs at most (or less where the store waits less for locks now):
    // true when every page of the log reached the file. outcome (optional)
    // takes what it did.
    bool checkpointWithinAMoment(int mode, CheckpointResult* outcome = nullptr, int waitMs = kCheckpointWaitMs);
    // Removes rows: the statements in order in one transaction, each
    // prepared and then run by run(); a failing one undoes them all. VACUUM
    // follows a commit, since removed rows leave free pages behind.
    bool removeRows(std::initializer_list<const char*> statements, const std::function<bool(QSqlQuery&)>& run);
    // rankColumn ("lup_rank" or "nup_rank") of the newest row of the
    // profile, keyword and engine variant; 0 when there is none.
    int rankOfNewestRow(const char* rankColumn, const QString& url, const QString& keyword, const QString& engineKey);
    bool isSqliteDatabase();
    // A folder stands where the data file belongs; nothing is opened then.
    bool isFolderInPlace() const;
    // Every table the program needs exists after the schema step.
    bool hasUsableSchema();
    // Tells the user the data file cannot be used, with text, and ends the
    // program through the exit handler.
    void refuseDataFile(const QString& text);
    // Closes the refused file and removes the log files its opening made.
    void closeRefusedFile();
    // Closes the connection without copying the log into the file.
    void closeWithoutFolding();
    void restrictFilesToOwner();
    void tuneConnection();
    // A log left behind by a program that did not end cleanly is folded
    // into the data file before anything else is read. False when SQLite
    // found that it does not fit the file: nothing may read through it then.
    bool foldLeftoverLog();
    // The result-row indexes the schema step still has to build on a table
    // large enough for that to take a while.
    static bool schemaStepBuildsLargeIndexes(const QSqlDatabase& database);
    // The connection's settings for building large indexes.
    static void prepareForLargeIndexBuilds(const QSqlDatabase& database);
    // What the schema step did to the file's layout.
    enum class LayoutChange {
        None,
        Committed,
        // It would have changed it, but mayCommitChange said no: nothing
        // was written.
        HeldBack,
    };
    // The error of the first statement that failed for a cause that passes
    // (a lock, a full disk); no error when there was none. change
    // (optional) tells what it did to the layout; mayCommitChange
    // (optional) is asked before a change is committed.
    static QSqlError runSchemaStatements(const QSqlDatabase& database, LayoutChange* change = nullptr,
                                         const std::function<bool()>& mayCommitChange = {});
    void finishLargeIndexBuilds();
    // Runs a checkpoint in mode (SQLITE_CHECKPOINT_PASSIVE ... TRUNCATE);
    // true when every page of the log reached the data file. outcome
    // (optional) takes what it did; why it did not complete goes to the
    // program's log.
    bool runCheckpoint(int mode, CheckpointResult* outcome = nullptr);
    QStringList columnNames(const QString& table) const;
    EngineItem* engineItemFromRow(const QSqlQuery& row, bool withCompetitors);
    // The keywords of the profile url (of every profile when url is null) in
    // the order orderClause gives, one per profile and name. They hold one
    // copy of the texts many keywords hold alike.
    QList<Keyword*> keywordsOf(const QString& url, const QString& orderClause);
    static QList<QPair<QString, QString>> keywordKeysFromRows(StoreRead& read);
    // An item of every row left, each with its competitors when asked; none
    // when the read failed, also after some of them.
    QList<EngineItem*> itemsOfRows(StoreRead& read, bool withCompetitors);
    // The rank of the first row of a keyword's variant in a time window
    // (values: address, keyword, engine, area, from, to), or noneValue.
    int rankInWindow(std::initializer_list<QVariant> values, int noneValue) const;
    EngineItem* itemFromNewestRow(const QString& url, const QString& keyword, const QString& key,
                                  const NewestResultRow& row, QObject* parent);
    // A new item of the keyword for key, holding no result, child of parent.
    EngineItem* newItemOfKey(const QString& url, const QString& keyword, const QString& key, QObject* parent);
    // The items of keys in their order: storedItem(position) gives the item
    // read for a key (null when none was); others get an unchecked item, a
    // child of parent.
    QList<EngineItem*> placeItems(const QString& url, int projectIndex, const QString& keyword, int keywordIndex,
                                  const QStringList& keys,
                                  const std::function<EngineItem*(qsizetype position)>& storedItem, QObject* parent);
    // updateEngine() without its short wait for a lock.
    bool storeResult(EngineItem* item);
    // updateEngines() without its short wait for a lock.
    bool storeResultsTogether(const QList<EngineItem*>& items);
    // storeEarlierResult() without its short wait for a lock.
    bool storeUnlessSuperseded(EngineItem* item, EarlierResult* outcome);
    // Whether the statement finds a row, for a change that goes by it;
    // false when it failed (readServesChange()).
    bool findsRow(const QString& sql, std::initializer_list<QVariant> values, bool* found);
    // findsRow() for the keyword of a profile.
    bool findsKeyword(const QString& url, const QString& keyword, bool* found);
    // The profile's competitors, or its keyword groups, for a change of
    // them; false when they could not be read (readServesChange()).
    bool readCompetitorsForChange(const QString& url, QStringList* competitors);
    bool readGroupsForChange(const QString& url, QStringList* groups);
    // Runs a statement without values on the native connection; false, with
    // the reason remembered, when it failed.
    bool runNative(const char* sql, const char* what);
    // The same with the statement prepared once.
    bool runPrepared(NativeStatement& statement, const char* sql, const char* what);
    // Remembers why a result statement failed and logs it.
    void noteWriteFailure(const NativeStatement& statement, const char* what);
    // Remembers why a statement, or the start or commit of a transaction,
    // failed (lastWriteProblem()).
    void noteWriteFailure(const QSqlError& error);
    // The message for a data file that cannot be opened: what is wrong when
    // that is known (another program holds it, the disk is full).
    QString cannotOpenMessage() const;
    // Remembers the first failure of the opening that names a cause.
    void noteOpenFailure(const QSqlError& error);
    // Why the data file must be left as it lies before SQLite opens it (not
    // a whole SQLite file, a leftover log that is not its own), as the
    // message for the user; empty when it may be opened. Costs nothing
    // beyond a look at its first bytes unless a log was left beside it.
    QString refusalOfFileAsItLies(qint64 leftoverLogBytes, bool* logMaySetAside);
    enum class Opening {
        Opened,
        // The user was told why not; the program ends.
        Refused,
        // The user had the log beside the file set aside: open it again.
        LogSetAside,
    };
    // Opens the data file as it lies, with the log beside it when that log
    // fits it.
    Opening openAsItLies();
    // The file cannot be opened with its log, for the reason text says. The
    // user is told; where logMaySetAside, the box also offers to open the
    // file without it (setLogAside()).
    Opening refuseAsItLies(const QString& text, bool logMaySetAside);
    // Moves the log and its index into the new folder; nothing is deleted.
    // Empty when done, else what the user is told.
    QString setLogAside(const QString& folder);
    // Updates the row of the item's day; updated tells whether there was one.
    // False when the statement failed.
    bool updateRowOfDay(const EngineItem* item, bool* updated);
    // Adds a row for the item unless its day has one; inserted tells whether
    // it did. False when the statement failed.
    bool insertUnlessDayHasRow(const EngineItem* item, bool* inserted);
    // The SQLite connection under m_database, for the native statements.
    sqlite3* nativeConnection() const;
    // Finalizes every statement of the connection, before it closes.
    void finishStatements();
    // Counts a stored result; every few hundred the log checkpoint runs.
    void noteStoredResult();
    void startLogCheckpoints();
    void runVacuum();

    // --- Helpers of the profile and keyword records ---
    // Drops the profile's entries from every proxy's assigned areas.
    bool removeProxyAssignmentsOf(const QString& url);
    // Inserts each new, trimmed, non-empty keyword of the profile with an
    // empty result row per engine key; the caller holds a transaction.
    bool insertNewKeywords(const QString& url, const QStringList& keywords, const QStringList& engineKeys);

    // --- Reads from check threads (SqlDbThreadReads.cpp) ---
    // The connection for a read on the calling thread: the store's own on
    // the GUI thread, a read-only connection of the calling thread elsewhere.
    QSqlDatabase readConnectionForCurrentThread() const;
    bool isOnStoreThread() const;

    QSqlDatabase m_database;
    QString m_dataFilePath;
    // The log files ("-wal", "-shm") that existed before the file was opened;
    // a file refused at start is left with no more files beside it.
    QStringList m_companionsBeforeOpen;
    // Another program had the file open with its log when this one opened
    // it: the log is theirs to share, not one to fold in.
    bool m_logInUseAtOpen = false;
    // A log left by an unexpected end was met at the opening and is not
    // folded in yet: a file that reads as damaged through it is not said
    // to be damaged on its own.
    bool m_leftoverLogUnfolded = false;
    std::map<QString, std::unique_ptr<QSqlQuery>> m_preparedStatements;
    // The two statements of storing a result, run for every result of a
    // check run.
    // The start and end of a write of the program's, and its mark.
    NativeStatement m_beginWrite;
    NativeStatement m_commitWrite;
    DataFileMark m_fileMark;
    SessionMark m_sessionMark;
    // Tries the session's mark again while it waits in the log.
    QTimer m_markRetry;
    bool m_toldMarkWaits = false;
    // The rows the connection had changed when the open write began.
    qint64 m_changesAtWriteBegin = 0;
    NativeStatement m_updateRowOfDay;
    NativeStatement m_insertUnlessDayHasRow;
    // The newest-row probes of the loaders.
    NewestResultReader m_newestRows;
    // The keywords' extra texts, read for every profile the tree shows.
    NativeStatement m_extrasOfKeywords;
    // Why the last write failed (lastWriteProblem()).
    StoreProblem::Kind m_lastWriteProblem = StoreProblem::None;
    // Why opening the data file failed, when a failure named a cause.
    StoreProblem::Kind m_openProblem = StoreProblem::None;
    // SQLite found the file no database, or a damaged one.
    bool m_openDamaged = false;
    // The schema step could not bring the layout up to date: the session's
    // mark could not go into the file first.
    bool m_layoutHeldBack = false;
    // See takeReadFailure().
    int m_lastReadFailure = 0;
    // Whether the last stored result added a row rather than updating one.
    bool m_lastResultAddedRow = false;
    // The connection sums profile-wide ranks with RankSumFunction.
    bool m_hasRankSumFunction = false;
    // The rows of a keyword's history that the CSV reports read, run once
    // per keyword.
    NativeStatement m_keywordHistory;
    SharedTexts m_sharedTexts;
    // See readBestRanksAhead(): best ranks by keyword and key, and the
    // file's change count they were read at.
    ReadAheadValues<QString> m_bestRanksAhead;
    // See keepKeywordExtrasRead(): extra information by profile and keyword.
    ReadAheadValues<QHash<QString, QString>> m_keywordExtrasRead;
    // Folds the log into the data file beside the writes; see LogCheckpointer.
    std::unique_ptr<LogCheckpointer> m_logCheckpointer;
    std::unique_ptr<NewestResultPrefetch> m_resultsReadAhead;
    qint64 m_readAheadChangeCount = 0;
    KeywordListOrder m_readAheadOrder;
    int m_resultsSinceCheckpointRequest = 0;
    // The last statement that could not be prepared; not kept for reuse, so
    // the next call tries again.
    std::unique_ptr<QSqlQuery> m_unpreparedStatement;
};
