#pragma once

#include "core/store/ListRowReader.h"
#include "core/store/NewestResultPrefetch.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class EngineItem;
class Keyword;
class KeywordProject;
class CategoryService;
class ProfileNoteService;
class ProxyService;
class ResultWriteQueue;
class SqlDb;

// The one owner of what the program has loaded: the profiles in list order,
// their keywords and each keyword's newest results. Windows are views of it:
// they read its lists, never free what it holds, and refresh from its signals.
// Everything it holds is freed when it is loaded again, removed, or when the
// session goes. GUI thread only; worker threads get copies (CheckRecorder).
class ProfileSession : public QObject
{
    Q_OBJECT

public:
    explicit ProfileSession(SqlDb* store, QObject* parent = nullptr);
    ~ProfileSession() override;

    SqlDb* store() const { return m_store; }
    // The doors beside the session for what it does not load: each writes to
    // the store and announces the change. One of each per store.
    ProxyService* proxies() const;
    CategoryService* categories() const;
    ProfileNoteService* notes() const;

    // --- What is loaded ---
    // The profiles in the order the profile-order option chooses.
    const QList<KeywordProject*>& profiles() const { return m_profiles; }
    int profileCount() const { return int(m_profiles.size()); }
    // Null for a row out of range.
    KeywordProject* profileAt(int row) const;
    KeywordProject* profileByUrl(const QString& url) const;
    // -1 when no profile has the address.
    int rowOfProfile(const QString& url) const;
    Keyword* keyword(const QString& url, const QString& name) const;
    // The loaded item of the keyword and engine variant ("Google",
    // "USA_English"), or null.
    EngineItem* engineItem(const QString& url, const QString& keyword, const QString& engineName,
                           const QString& language) const;
    // The loaded item with the identity of another (profile, keyword, engine
    // name, language), such as a worker's copy; null when none matches.
    EngineItem* storedItemLike(const EngineItem& other) const;

    // What windows list, read from what is loaded, in the session's order.
    // The addresses of the profiles.
    QStringList profileUrls() const;
    // The names of a loaded profile's keywords; none for another address.
    QStringList keywordNames(const QString& url) const;
    // The profile's keywords in the group (names compared exactly); "" for
    // the keywords in no group.
    QList<Keyword*> keywordsOfGroup(const QString& url, const QString& group) const;
    QStringList keywordsInGroup(const QString& url, const QString& group) const;
    // The profile's keyword groups, in the order they were added.
    QStringList groupsOf(const QString& url) const;
    // The addresses of the profiles that have a keyword of this name.
    QStringList profilesWithKeyword(const QString& name) const;

    // The engine keys a profile's stored keywords are checked on; none for a
    // profile without keywords.
    QStringList keysOfStoredKeywords(const QString& url) const;

    // --- Loading ---
    // Reads the profiles and keywords (no results) in one go, replacing and
    // freeing whatever was loaded. Emits profilesReset.
    void loadProfiles();
    // Reads every keyword's newest results, a slice at a time: each call
    // loads results for keywords until about budgetMs have passed and returns
    // how many keywords have their results now; resultsLoaded() says when
    // all have. Emits resultsReady after the last slice.
    int loadResultsSlice(int budgetMs);
    bool resultsLoaded() const;
    // Starts reading every keyword's results anew with the next slice; the
    // items loaded so far are replaced (and freed) keyword by keyword.
    void restartResults();
    int keywordTotal() const { return m_keywordTotal; }
    // How many keywords of the last load took rows read ahead on the reading
    // thread; the others were read one by one on the calling thread.
    int keywordsReadAhead() const { return m_keywordsReadAhead; }
    // Whether the last load took the reading the program began as soon as
    // the data file was open (SqlDb::startResultsReadAhead()).
    bool tookStartReadAhead() const { return m_tookStartReadAhead; }
    // The SQLite result code of a read of the data file that failed while
    // loading (the file damaged, or held by another program); 0 while none
    // did. A load that met one goes no further: what it could not read must
    // not show as never checked. dataFileUnreadable() tells of the first.
    int readFailure() const { return m_readFailure; }
    // Reloads one profile's keywords and results from the store (after a
    // change made behind the session's back). Emits profileReloaded.
    void reloadProfile(const QString& url);

    // --- Changes, each written to the store first; false (nothing changed
    //     in memory) when the store refused ---
    // Adds a stored profile (already in the store) to the lists, at the end.
    KeywordProject* adoptStoredProfile(const QString& url);
    // Stores a profile another part built whole (its keywords and their
    // items), in one transaction, then adds it as adoptStoredProfile does;
    // the objects given stay their creator's. Null, with nothing stored, when
    // the address is empty or a profile already, or the store refused.
    KeywordProject* addBuiltProfile(KeywordProject* built);
    bool removeProfile(const QString& url);
    // Every profile with its keywords and results; proxies, notes,
    // categories and keyword groups stay. Emits profilesReset.
    bool removeAllProfiles();
    bool renameProfile(const QString& oldUrl, const QString& newUrl);
    // New order of the loaded profiles, as addresses; unknown ones ignored.
    void reorderProfiles(const QStringList& urls);
    // Puts the loaded profiles, and each profile's keywords, in the order a
    // new load would give them now (after a change of the profile-order
    // option's key: new profiles, a new address, stored places). Only the
    // two orders are read from the store; the loaded objects stay.
    // profilesReordered when the profiles moved, profileReloaded for each
    // profile whose keywords moved.
    void followStoredOrder();

    // Keyword groups of a loaded profile. The store refuses a name that is
    // empty or holds "#" (SqlDb::isValidGroupName).
    bool addGroup(const QString& url, const QString& group);
    // The group's keywords stay in the profile without a group; its own
    // engine list goes.
    bool removeGroup(const QString& url, const QString& group);
    // Puts the profile's keywords of these names into the group ("" for no
    // group), all or none.
    bool moveKeywordsToGroup(const QString& url, const QStringList& keywords, const QString& group);
    // Keywords for a loaded profile, at the end of its keyword list, each
    // with one result row per engine key (ranks 0, checked now), all in one
    // transaction; names the profile has already, or that come twice, are
    // passed over. extraInfo gives keywords of the profile (new or not)
    // their free text in the same transaction. added (optional) receives the
    // new keywords in order. Emits profileReloaded when something changed.
    bool addKeywords(const QString& url, const QStringList& names, const QStringList& engineKeys,
                     const QHash<QString, QString>& extraInfo = {}, QList<Keyword*>* added = nullptr);
    // Removes the profile's keywords of these names (exact comparison) with
    // their results; names it lacks are passed over. The other keywords keep
    // their objects, renumbered. Emits profileReloaded when something went.
    bool removeKeywords(const QString& url, const QStringList& names);
    // The free text of a profile (keyword empty) or of one of its keywords.
    bool setExtraInfo(const QString& url, const QString& keyword, const QString& text);
    // The customised order: each profile's place, and for the profiles
    // given keyword lists each keyword's place, counted from 0, all or none.
    // The loaded lists keep their order: they follow it from the next load
    // or followStoredOrder() when the profile-order option asks for the
    // customised order.
    bool storeCustomOrder(const QStringList& urls, const QHash<QString, QStringList>& keywordOrders);

    // A new profile: for each keyword one empty result row per engine key,
    // the keyword rows, the profile row and its engine list, in one
    // transaction, then added to the lists as adoptStoredProfile does. Null,
    // with nothing stored, when the address is a profile already or the store
    // refused.
    KeywordProject* addNewProfile(const QString& url, const QStringList& keywords, const QStringList& engineKeys);
    // New profiles with the same keywords and engine keys, in one
    // transaction; addresses are trimmed, empty ones and profiles passed
    // over. Each new one joins the lists (profileAdded each, at the end),
    // then takes its place in the profile order (followStoredOrder()).
    bool duplicateProfiles(const QStringList& newUrls, const QStringList& keywords, const QStringList& engineKeys);
    // The keywords for every profile given, each with an empty result row
    // per engine key of its profile, in one transaction; names a profile has
    // already are passed over. Each loaded profile given is read again
    // (profileReloaded).
    bool addKeywordsToProfiles(const QStringList& keywords, const QStringList& urls);
    // Data files of older versions may lack a profile's engine list: it is
    // taken from the keys of the profile's first loaded keyword.
    void storeMissingEngineLists();

    // What the engine settings of a profile change: its engine keys (only
    // when keysChanged; result rows come for the keys new to each keyword,
    // rows of dropped keys keep their history) and its chart colours, each
    // for the profile alone or for every profile.
    struct EngineSettings
    {
        bool keysChanged = false;
        QStringList keys;
        bool keysForEveryProfile = false;
        QString colors;
        bool colorsForEveryProfile = false;
    };
    // Writes them in one transaction, keys first; false (nothing written)
    // when the store refused. New keys for the profile alone read it again
    // (profileReloaded); new keys for every profile emit engineListsChanged,
    // and each keyword's items follow them when the results are read again.
    bool storeEngineSettings(const QString& url, const EngineSettings& settings);
    // A keyword group's own engine keys; the profile is read again
    // (profileReloaded).
    bool setGroupEngines(const QString& url, const QString& group, const QStringList& keys);

    // The note of one stored result row (its check time nupTime); the loaded
    // item of that check takes it too. Emits resultNoteChanged.
    bool setResultNote(const QString& url, const QString& keyword, const QString& engineName, const QString& language,
                       const QString& nupTime, const QString& note);

    // A profile's competitor addresses. The store refuses one holding "," or
    // "( # )"; adding one the list holds (in any letter case) writes nothing
    // and is true. Each emits competitorsChanged when it is true.
    bool addCompetitor(const QString& url, const QString& competitor);
    bool removeCompetitor(const QString& url, const QString& competitor);

    // --- Check results ---
    // Applies a finished check result (a worker's copy) to the loaded item of
    // the same identity: on the first result of a later day the newest result
    // becomes the previous one (once), then the row is stored. False when no
    // loaded item matches or the store refused; the user is told by the caller.
    // A result the data file cannot take now (locked, full disk) counts as
    // recorded: resultWrites() keeps it and writes it once the file frees.
    // The loaded item shows a result the file refused for good no longer: it
    // is put back to what the file holds.
    bool recordResult(const EngineItem& reported);
    // What became of a result handed to recordResults().
    struct RecordedResult
    {
        // The loaded item the result was applied to; null when none matched.
        EngineItem* item = nullptr;
        // Stored, or kept until the data file can take it.
        bool recorded = false;
    };
    // recordResult() for results that came together: they are applied, then
    // stored in one commit, then announced. One answer for each, in their order.
    QList<RecordedResult> recordResults(const QList<const EngineItem*>& reported);
    // Where check results go on their way into the data file.
    ResultWriteQueue* resultWrites() const { return m_resultWrites.get(); }

signals:
    // Everything was loaded anew: views rebuild.
    void profilesReset();
    // The newest results of every keyword are loaded.
    void resultsReady();
    void profileAdded(KeywordProject* profile, int row);
    // Emitted before the profile's objects are freed: drop every pointer into it.
    void profileAboutToBeRemoved(KeywordProject* profile, int row);
    void profileRemoved(const QString& url);
    void profileRenamed(const QString& oldUrl, const QString& newUrl);
    void profilesReordered();
    // Keywords were added, removed, moved between groups or put in another
    // order; the profile's keyword objects may be new ones (emitted after the
    // old were freed).
    void profileReloaded(KeywordProject* profile);
    // A check result was stored into this loaded item (or kept until the
    // data file takes it), or one the file refused was taken back out.
    void resultStored(EngineItem* item);
    void groupAdded(KeywordProject* profile, const QString& group);
    // Emitted after the group's keywords left it.
    void groupRemoved(KeywordProject* profile, const QString& group);
    // The keywords, in the order given, are now in the group ("" for none).
    void keywordsRegrouped(KeywordProject* profile, const QStringList& keywords, const QString& group);
    // keyword is empty for the profile's own extra information.
    void extraInfoChanged(KeywordProject* profile, const QString& keyword, const QString& text);
    // Every profile was given new engine keys; the loaded items follow them
    // when the results are read again.
    void engineListsChanged();
    void resultNoteChanged(const QString& url, const QString& keyword, const QString& engineName,
                           const QString& language, const QString& nupTime, const QString& note);
    void competitorsChanged(const QString& url);
    // A read of the data file failed (readFailure()); emitted once a load.
    void dataFileUnreadable();
    // Damage in the data file was met after the start (DataFileDamage); the
    // user has been told, once. Nothing more is written into the file.
    void dataFileDamaged();

private:
    // A worker's result copied into its loaded item.
    static void applyResult(EngineItem& stored, const EngineItem& reported);
    // The loaded item takes its newest result from the data file again.
    void showStoredResultOf(const QString& url, const QString& keyword, const QString& engineName,
                            const QString& language);
    void freeAll();
    void freeProfile(KeywordProject* profile);
    // The reading the profiles and keywords are loaded from, with their
    // rows put into profiles and keywords: the one begun at start when it
    // serves, else a new one. Null when the file could not be read.
    std::unique_ptr<NewestResultPrefetch> readListsAndResults(QList<ProfileRow>* profiles, QList<KeywordRow>* keywords);
    // Starts reading every loaded keyword's results on a thread of its own.
    void startResultsPrefetch();
    // The loaded keywords with the keys the file gives them now.
    QList<NewestResultPrefetch::KeywordKeys> loadedKeywordKeys() const;
    // Whether the prefetch still reads what the store holds.
    bool hasCurrentPrefetch() const;
    // The prefetch failed: reads every keyword again on the store's own
    // connection, or ends the load with the failure.
    void readAgainAfterFailure();
    // The next slice starts with the first keyword.
    void restartFromFirstKeyword();
    // Remembers the first failed read (sqliteCode 0: none).
    void noteReadFailure(int sqliteCode);
    // Tells the user once of damage met after the start; a load under way
    // tells of damage it meets itself, so the telling waits for its end.
    void tellDamageFound();
    // Gives the next keyword of the load its results, from the prefetch when
    // it has them; false when they did not come before deadline, or the load
    // is to start over or end (a failed read).
    bool takePrefetchedResults(Keyword* keyword, QDeadlineTimer deadline);
    void loadResultsOf(Keyword* keyword, int profileRow, int keywordRow, const QStringList& profileKeys);
    // The keyword's items from now on; its earlier ones are freed.
    void adoptItems(Keyword* keyword, const QList<EngineItem*>& items);
    // The items the keyword owns (its Qt children), whatever its list shows.
    static QList<EngineItem*> ownedItemsOf(const Keyword* keyword);
    void rebuildItemIndex() const;
    // The items' profile positions after a removal or a new order.
    void refreshPositions();
    // The items' keyword positions after keywords of the profile went or moved.
    static void refreshKeywordPositions(const KeywordProject* profile);
    // Puts the profile's keywords in the order of the names; keywords the
    // names leave out keep their order at the end. False when none moved.
    static bool reorderKeywords(KeywordProject* profile, const QStringList& names);
    // A keyword made here, with an empty result per key (not yet stored).
    static Keyword* newKeyword(const QString& url, const QString& name, const QStringList& engineKeys, int profileRow,
                               int keywordRow);

    SqlDb* m_store = nullptr;
    std::unique_ptr<ResultWriteQueue> m_resultWrites;
    QList<KeywordProject*> m_profiles;
    int m_keywordTotal = 0;
    // Loading position: the next profile and keyword whose results are read.
    int m_nextProfile = 0;
    int m_nextKeyword = 0;
    int m_keywordsWithResults = 0;
    bool m_resultsLoaded = false;
    // Engine keys of the profile being loaded (the row m_profileKeysRow),
    // read once per profile when the prefetch does not have its keywords.
    QStringList m_profileKeys;
    int m_profileKeysRow = -1;
    std::unique_ptr<NewestResultPrefetch> m_prefetch;
    int m_keywordsReadAhead = 0;
    bool m_tookStartReadAhead = false;
    // The store's count of its own changes when the prefetch's reading began.
    qint64 m_prefetchChangeCount = 0;
    bool m_prefetchGroupMode = false;
    int m_readFailure = 0;
    bool m_damageTold = false;
    bool m_damageWaitsForLoad = false;
    // The load read everything again on the store's connection once.
    bool m_readAgain = false;
    // Loaded items by identity, for the results of a run; rebuilt when stale.
    mutable QHash<QString, EngineItem*> m_itemIndex;
    mutable bool m_itemIndexDirty = true;
};
