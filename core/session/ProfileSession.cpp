/*
 * Keeps the loaded profiles, keywords and engine items in memory, mirrors each change into the
 * SqlDb store and announces it by a signal. Loading has two phases. loadProfiles reads the profile
 * and keyword lists together with a NewestResultPrefetch. loadResultsSlice is then called again
 * and again with a time budget; it attaches each keyword's newest results in profile-then-keyword
 * order, resuming at m_nextProfile/m_nextKeyword. Change methods write to the store first and
 * touch the loaded objects only once the store accepted. Check results pass through recordResults
 * into ResultWriteQueue, and any result the file refuses is rolled back. Items are found through a
 * hash keyed by identityOf, rebuilt lazily whenever m_itemIndexDirty is set.
 */
#include "core/session/ProfileSession.h"

#include "core/ProgramClock.h"
#include "core/UserPrompter.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/CategoryService.h"
#include "core/session/ProfileNoteService.h"
#include "core/session/ProfileRecords.h"
#include "core/session/ProxyService.h"
#include "core/session/ResultWriteQueue.h"
#include "core/store/DataFileDamage.h"
#include "core/store/EngineKeyParts.h"
#include "core/store/NewestResultPrefetch.h"
#include "core/store/ReadTransaction.h"
#include "core/store/SqlDb.h"
#include "core/store/SqliteHandle.h"
#include "core/store/StoreTransaction.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QHash>
#include <QSet>

namespace {

// How long the load waits for the start's reading to list its keywords (it
// lists them within moments of the file's opening) before it reads anew.
constexpr int kReadAheadListWaitMs = 5000;

// With no separator, ("ab","c",…) and ("a","bc",…) would make the same key; the separator keeps
// every four-field identity distinct.
QString identityOf(const QString& url, const QString& keyword, const QString& engineName, const QString& language)
{
    // The unit separator cannot occur in an address, keyword or engine key.
    const QChar separator(0x1f);
    return url + separator + keyword + separator + engineName + separator + language;
}

// What a check result changes in its loaded item, kept to be put back should
// the data file refuse the result.
struct ResultValues
{
    int lupRank = 0;
    int nupRank = 0;
    QString lupUrl;
    QString nupUrl;
    QString lupTime;
    QString nupTime;
    QStringList compe;

    // The braces fill the members in declaration order, so this list must follow the field order
    // above.
    static ResultValues of(const EngineItem& item)
    {
        return {item.lupRank, item.nupRank, item.lupUrl, item.nupUrl, item.lupTime, item.nupTime, item.compe};
    }
    void putInto(EngineItem& item) const
    {
        item.lupRank = lupRank;
        item.nupRank = nupRank;
        item.lupUrl = lupUrl;
        item.nupUrl = nupUrl;
        item.lupTime = lupTime;
        item.nupTime = nupTime;
        item.compe = compe;
    }
};

} // namespace

ProfileSession::ProfileSession(SqlDb* store, QObject* parent)
    : QObject(parent), m_store(store), m_resultWrites(std::make_unique<ResultWriteQueue>(store))
{
    // A kept result shows in its item while it waits; one the file refuses
    // at last must not stay there.
    connect(m_resultWrites.get(), &ResultWriteQueue::keptResultRefused, this, &ProfileSession::showStoredResultOf);
    // A result an earlier run left waiting, stored once the session has
    // loaded its item, shows there as well.
    connect(m_resultWrites.get(), &ResultWriteQueue::earlierResultStored, this, &ProfileSession::showStoredResultOf);
    // A damage report may arrive while results are still loading; tellDamageFound then defers it
    // until loadResultsSlice finishes.
    connect(DataFileDamage::instance(), &DataFileDamage::found, this, &ProfileSession::tellDamageFound);
}

ProfileSession::~ProfileSession()
{
    m_prefetch.reset();
    // Kept results get their last try while the store is still there.
    m_resultWrites.reset();
    // Profiles and all their Qt children go last, after the queue's final writes.
    freeAll();
}

ProxyService* ProfileSession::proxies() const
{
    // The service is looked up by store on every call rather than kept by the session.
    return ProxyService::of(m_store);
}

CategoryService* ProfileSession::categories() const
{
    return CategoryService::of(m_store);
}

ProfileNoteService* ProfileSession::notes() const
{
    return ProfileNoteService::of(m_store);
}

KeywordProject* ProfileSession::profileAt(int row) const
{
    // Rows out of range, including the -1 of rowOfProfile, give nullptr, so profileByUrl needs no
    // check of its own.
    return row >= 0 && row < m_profiles.size() ? m_profiles.at(row) : nullptr;
}

KeywordProject* ProfileSession::profileByUrl(const QString& url) const
{
    return profileAt(rowOfProfile(url));
}

int ProfileSession::rowOfProfile(const QString& url) const
{
    for (int row = 0; row < m_profiles.size(); ++row) {
        if (m_profiles.at(row)->url() == url)
            return row;
    }
    return -1;
}

Keyword* ProfileSession::keyword(const QString& url, const QString& name) const
{
    const KeywordProject* profile = profileByUrl(url);
    if (!profile)
        return nullptr;
    // The first keyword with that exact name wins.
    const QList<Keyword*> keywords = profile->keywords();
    for (Keyword* keyword : keywords) {
        if (keyword->name() == name)
            return keyword;
    }
    return nullptr;
}

QStringList ProfileSession::profileUrls() const
{
    QStringList urls;
    for (const KeywordProject* profile : m_profiles)
        urls.append(profile->url());
    return urls;
}

QStringList ProfileSession::keywordNames(const QString& url) const
{
    const KeywordProject* profile = profileByUrl(url);
    // An address that is not loaded gives an empty list.
    return profile ? profile->keywordList() : QStringList();
}

QList<Keyword*> ProfileSession::keywordsOfGroup(const QString& url, const QString& group) const
{
    QList<Keyword*> inGroup;
    if (const KeywordProject* profile = profileByUrl(url)) {
        const QList<Keyword*> keywords = profile->keywords();
        for (Keyword* keyword : keywords) {
            // Exact comparison; an empty group matches the keywords that removeGroup left without
            // one.
            if (keyword->group() == group)
                inGroup.append(keyword);
        }
    }
    return inGroup;
}

QStringList ProfileSession::keywordsInGroup(const QString& url, const QString& group) const
{
    QStringList names;
    for (const Keyword* keyword : keywordsOfGroup(url, group))
        names.append(keyword->name());
    return names;
}

QStringList ProfileSession::groupsOf(const QString& url) const
{
    // The session changes the list (addGroup, removeGroup); the store keeps it.
    return m_store->groupListFromProfile(url).split(QLatin1Char('#'), Qt::SkipEmptyParts);
}

QStringList ProfileSession::profilesWithKeyword(const QString& name) const
{
    QStringList urls;
    for (const KeywordProject* profile : m_profiles) {
        // Addresses come back in the session's profile order.
        if (profile->keywordList().contains(name))
            urls.append(profile->url());
    }
    return urls;
}

EngineItem* ProfileSession::engineItem(const QString& url, const QString& keyword, const QString& engineName,
                                       const QString& language) const
{
    // The lookup is const but may rebuild the index, so the index and its flag have to be mutable
    // members.
    if (m_itemIndexDirty)
        rebuildItemIndex();
    // QHash::value gives nullptr for an identity that is not loaded.
    return m_itemIndex.value(identityOf(url, keyword, engineName, language));
}

EngineItem* ProfileSession::storedItemLike(const EngineItem& other) const
{
    // Matches by the four identity fields, so a reported copy finds its loaded twin.
    return engineItem(other.proUrl, other.keywordId, other.engineName, other.language);
}

void ProfileSession::rebuildItemIndex() const
{
    m_itemIndex.clear();
    for (const KeywordProject* profile : m_profiles) {
        const QList<Keyword*> keywords = profile->keywords();
        for (const Keyword* keyword : keywords) {
            // Items are found among the keyword's QObject children, so only items it owns are
            // indexed. Of two items with one identity, the later insert replaces the earlier.
            for (QObject* child : keyword->children()) {
                auto* item = qobject_cast<EngineItem*>(child);
                if (item)
                    m_itemIndex.insert(identityOf(item->proUrl, item->keywordId, item->engineName, item->language),
                                       item);
            }
        }
    }
    m_itemIndexDirty = false;
}

// --- Loading ---

void ProfileSession::loadProfiles()
{
    // The previous reading and every loaded object go before anything new is read.
    m_prefetch.reset();
    freeAll();
    // Clearing the failure matters: noteReadFailure ignores new codes while one is set.
    m_readFailure = 0;
    m_readAgain = false;
    QList<ProfileRow> profileRows;
    QList<KeywordRow> keywordRows;
    // Fills both row lists. It gives nullptr when both attempts failed, and then m_readFailure is
    // already set.
    std::unique_ptr<NewestResultPrefetch> reading = readListsAndResults(&profileRows, &keywordRows);
    const QList<KeywordProject*> profiles = m_store->profilesFromRows(profileRows);
    QHash<QString, KeywordProject*> byUrl;
    for (KeywordProject* profile : profiles) {
        // Parenting to the session lets freeAll and the destructor delete everything through the
        // profiles.
        profile->setParent(this);
        // With two rows of one address, the later profile takes the hash slot and so gets the
        // keywords.
        byUrl.insert(profile->url(), profile);
    }
    m_profiles = profiles;
    const QList<Keyword*> keywords = m_store->keywordsFromRows(keywordRows);
    for (Keyword* keyword : keywords) {
        KeywordProject* profile = byUrl.value(keyword->projectUrl());
        if (profile) {
            keyword->setParent(profile);
            profile->appendNewKeyword(keyword);
        } else {
            // A keyword row of a profile that does not exist: nothing shows it.
            delete keyword;
        }
    }
    // The total counts only keywords attached to a loaded profile.
    m_keywordTotal = 0;
    for (const KeywordProject* profile : std::as_const(m_profiles))
        m_keywordTotal += int(profile->keywords().size());
    m_nextProfile = 0;
    m_nextKeyword = 0;
    m_keywordsWithResults = 0;
    m_profileKeysRow = -1;
    m_keywordsReadAhead = 0;
    // Results count as loaded at once only when there are no keywords and nothing failed; an empty
    // file then gets resultsReady right after profilesReset.
    m_resultsLoaded = m_keywordTotal == 0 && m_readFailure == 0;
    m_itemIndexDirty = true;
    // The results are read from here on, while the window is being built;
    // loadResultsSlice() takes them.
    if (m_keywordTotal > 0)
        m_prefetch = std::move(reading);
    emit profilesReset();
    if (m_resultsLoaded)
        emit resultsReady();
}

std::unique_ptr<NewestResultPrefetch> ProfileSession::readListsAndResults(QList<ProfileRow>* profiles,
                                                                          QList<KeywordRow>* keywords)
{
    // The lists, every keyword's keys and the results come from one reading,
    // so that all of them are the data file at one moment, whatever another
    // program commits meanwhile. The program began such a reading as soon
    // as the file was open; it serves while nothing changed since.
    const KeywordListOrder order = m_store->keywordListOrder();
    // Whatever is read below is the file as it is now or later: a write
    // after this count makes what the store keeps of it count as older.
    const qint64 changesBeforeReading = m_store->changeCount();
    // Remembered so that hasCurrentPrefetch can tell whether the program itself wrote since this
    // reading.
    m_prefetchChangeCount = m_store->ownChangeCount();
    m_prefetchGroupMode = order.groupKeys;
    // Gives nullptr when the start-up reading is missing or was already taken, and then a fresh
    // reading is started on the data file.
    std::unique_ptr<NewestResultPrefetch> reading = m_store->takeResultsReadAhead();
    m_tookStartReadAhead = reading != nullptr;
    if (!reading)
        reading = std::make_unique<NewestResultPrefetch>(m_store->dataFilePath(), order);
    // Waits at most kReadAheadListWaitMs for the reading to hand over its list rows.
    if (reading->takeListRows(QDeadlineTimer(kReadAheadListWaitMs), profiles, keywords)) {
        m_store->keepKeywordExtrasRead(*keywords, changesBeforeReading);
        return reading;
    }
    // No thread could read the file (or not in time): the store's own
    // connection reads the same at once.
    qCInfo(lcStore) << "the start-up reading could not list the keywords; the store reads them itself";
    m_tookStartReadAhead = false;
    // A zero deadline: the rows are taken without waiting.
    reading = NewestResultPrefetch::readNow(SqliteHandle::of(m_store->database()), order);
    if (reading->takeListRows(QDeadlineTimer(0), profiles, keywords)) {
        m_store->keepKeywordExtrasRead(*keywords, changesBeforeReading);
        return reading;
    }
    // Both attempts failed. loadResultsSlice will then return at once, because m_readFailure is
    // set.
    noteReadFailure(reading->failureCode());
    return nullptr;
}

void ProfileSession::startResultsPrefetch()
{
    m_prefetch.reset();
    m_tookStartReadAhead = false;
    if (m_keywordTotal == 0)
        return;
    m_prefetchChangeCount = m_store->ownChangeCount();
    // This reading follows the current option and the keys held in memory, not the store's list
    // order.
    m_prefetchGroupMode = ProgramOptions::instance()->isEnableGroupEngineMode;
    m_prefetch = std::make_unique<NewestResultPrefetch>(m_store->dataFilePath(), loadedKeywordKeys());
}

QList<NewestResultPrefetch::KeywordKeys> ProfileSession::loadedKeywordKeys() const
{
    // The keys as the file held them at one moment.
    const ReadTransaction read(SqliteHandle::of(m_store->database()));
    QList<NewestResultPrefetch::KeywordKeys> keywords;
    keywords.reserve(m_keywordTotal);
    for (const KeywordProject* profile : std::as_const(m_profiles)) {
        const QString& url = profile->url();
        QStringList names;
        const QList<Keyword*> profileKeywords = profile->keywords();
        for (const Keyword* keyword : profileKeywords)
            names.append(keyword->name());
        // One key list per name, matched by position; keys.at(position) relies on that count.
        const QList<QStringList> keys = m_store->engineKeysOfKeywords(url, names, m_store->engineKeysOfProfile(url));
        for (qsizetype position = 0; position < names.size(); ++position)
            keywords.append({url, names.at(position), keys.at(position)});
    }
    return keywords;
}

bool ProfileSession::hasCurrentPrefetch() const
{
    // A change the program stored since the reading's moment is not in its
    // rows, and the group-engine option chose the keys it reads. What other
    // programs commit meanwhile is left for the next load: the rows show
    // the file as it was at one moment.
    return m_prefetch && m_store->ownChangeCount() == m_prefetchChangeCount &&
           ProgramOptions::instance()->isEnableGroupEngineMode == m_prefetchGroupMode;
}

int ProfileSession::loadResultsSlice(int budgetMs)
{
    // A finished or failed load answers its count unchanged, so callers may keep calling.
    if (m_resultsLoaded || m_readFailure != 0)
        return m_keywordsWithResults;
    // Rows of an earlier moment than a change of the program's own must not
    // mix with later ones: every keyword is read again, from one reading.
    if (m_prefetch && !hasCurrentPrefetch())
        restartResults();
    // The deadline is checked after each keyword, and take waits no longer than it, so a slice may
    // overrun by at most one keyword's work.
    const QDeadlineTimer deadline(budgetMs);
    while (m_nextProfile < m_profiles.size()) {
        KeywordProject* profile = m_profiles.at(m_nextProfile);
        const QList<Keyword*> keywords = profile->keywords();
        while (m_nextKeyword < keywords.size()) {
            // On false, m_nextKeyword is not advanced and the next call retries the same keyword.
            if (!takePrefetchedResults(keywords.at(m_nextKeyword), deadline))
                return m_keywordsWithResults;
            ++m_nextKeyword;
            ++m_keywordsWithResults;
            if (deadline.hasExpired())
                return m_keywordsWithResults;
        }
        ++m_nextProfile;
        m_nextKeyword = 0;
    }
    // All keywords are done: the reading is released and any damage report held back during
    // loading is shown now.
    m_prefetch.reset();
    m_resultsLoaded = true;
    m_itemIndexDirty = true;
    emit resultsReady();
    // std::exchange reads the flag and clears it in one step.
    if (std::exchange(m_damageWaitsForLoad, false))
        tellDamageFound();
    return m_keywordsWithResults;
}

bool ProfileSession::takePrefetchedResults(Keyword* keyword, QDeadlineTimer deadline)
{
    // The prefetch lists the keywords in the order they are loaded; one it
    // does not know is read here.
    const qsizetype index = m_keywordsWithResults;
    NewestResultRows rows;
    NewestResultPrefetch::Outcome outcome = NewestResultPrefetch::Outcome::NotRead;
    const bool known = m_prefetch && index < m_prefetch->size() &&
                       m_prefetch->keywordAt(index).url == keyword->projectUrl() &&
                       m_prefetch->keywordAt(index).keyword == keyword->name();
    if (known)
        outcome = m_prefetch->take(index, deadline, &rows);
    // NotYet: the slice ends and the same keyword is asked for again next time.
    if (outcome == NewestResultPrefetch::Outcome::NotYet)
        return false;
    if (outcome == NewestResultPrefetch::Outcome::Taken) {
        const NewestResultPrefetch::KeywordKeys& read = m_prefetch->keywordAt(index);
        // Items are built from the rows the reading already holds, with the keys it read them
        // under.
        adoptItems(keyword, m_store->enginesFromNewestRows(read.url, m_nextProfile, read.keyword, m_nextKeyword,
                                                           read.keys, rows, keyword));
        ++m_keywordsReadAhead;
        return true;
    }
    // A known keyword whose reading failed ends the slice. A retry restarts from the first
    // keyword; otherwise the failure ends the load.
    if (known && m_prefetch->failureCode() != 0) {
        readAgainAfterFailure();
        return false;
    }
    // The profile's keys are cached per profile row, so a run of keywords the reading lacks reads
    // them once.
    if (m_profileKeysRow != m_nextProfile) {
        m_profileKeys = m_store->engineKeysOfProfile(keyword->projectUrl());
        m_profileKeysRow = m_nextProfile;
    }
    loadResultsOf(keyword, m_nextProfile, m_nextKeyword, m_profileKeys);
    // A keyword whose rows could not be read ends the load.
    return m_readFailure == 0;
}

void ProfileSession::readAgainAfterFailure()
{
    // Taken before m_prefetch is replaced below.
    const int failure = m_prefetch->failureCode();
    // Damage stays where it is, and a second failure is one too many: the
    // load ends, and the failure is told rather than shown as keywords that
    // were never checked.
    if (m_prefetch->metDamage() || m_readAgain) {
        m_prefetch.reset();
        noteReadFailure(failure);
        return;
    }
    // A failure that may pass (the reading thread's connection could not
    // read the file just then): the store's own connection reads every
    // keyword again at once, all of one later moment.
    qCInfo(lcStore) << "the reading of the newest results failed; the store reads them itself";
    // The single retry is marked here; a second failure takes the branch above.
    m_readAgain = true;
    // The keyword list comes from the old reading; the right side is evaluated before the
    // assignment frees that reading.
    m_prefetch = NewestResultPrefetch::readNow(SqliteHandle::of(m_store->database()), m_prefetch->keywords());
    // The new reading starts a new moment, so hasCurrentPrefetch must compare against it.
    m_prefetchChangeCount = m_store->ownChangeCount();
    if (m_prefetch->failureCode() != 0) {
        noteReadFailure(m_prefetch->failureCode());
        m_prefetch.reset();
        return;
    }
    // Keywords already given items get new ones; adoptItems frees the earlier items.
    restartFromFirstKeyword();
}

void ProfileSession::noteReadFailure(int sqliteCode)
{
    // Zero means no failure. Only the first code of a load is kept and announced.
    if (sqliteCode == 0 || m_readFailure != 0)
        return;
    m_readFailure = sqliteCode;
    emit dataFileUnreadable();
}

void ProfileSession::tellDamageFound()
{
    // A load that met the damage ends the program with the start's own box;
    // damage of a file opened before this one is no news.
    if (!DataFileDamage::isKnown() || m_readFailure != 0 || m_damageTold || !m_store || !m_store->isOpen())
        return;
    // The box waits until the results are loaded; loadResultsSlice calls back here then.
    if (!m_resultsLoaded) {
        m_damageWaitsForLoad = true;
        return;
    }
    // The damage box is shown once per session.
    m_damageTold = true;
    qCWarning(lcStore) << "the data file is damaged; nothing more is written into it" << m_store->dataFilePath();
    UserPrompter::instance()->critical(tr("Damaged Data File"), m_store->damageFoundMessage());
    emit dataFileDamaged();
}

void ProfileSession::loadResultsOf(Keyword* keyword, int profileRow, int keywordRow, const QStringList& profileKeys)
{
    const QString& url = keyword->projectUrl();
    const QStringList keys = m_store->engineKeysOfKeyword(url, keyword->name(), profileKeys);
    adoptItems(keyword, m_store->enginesInKeyword(url, profileRow, keyword->name(), keywordRow, keys));
    // Passes on any failure of the store reads above.
    noteReadFailure(m_store->takeReadFailure());
}

void ProfileSession::adoptItems(Keyword* keyword, const QList<EngineItem*>& items)
{
    // A keyword loaded again lets go of its earlier items; the new ones may
    // be its children already.
    QList<EngineItem*> earlier = ownedItemsOf(keyword);
    earlier.removeIf([&items](EngineItem* item) { return items.contains(item); });
    // The engine list is emptied before the deletions at the end, so it never holds a freed item.
    keyword->clearEngines();
    for (EngineItem* item : items) {
        // Parenting makes the keyword own each item, so ownedItemsOf finds it later.
        item->setParent(keyword);
        keyword->appendEngine(item);
    }
    qDeleteAll(earlier);
    m_itemIndexDirty = true;
}

QList<EngineItem*> ProfileSession::ownedItemsOf(const Keyword* keyword)
{
    QList<EngineItem*> items;
    for (QObject* child : keyword->children()) {
        if (auto* item = qobject_cast<EngineItem*>(child))
            items.append(item);
    }
    return items;
}

void ProfileSession::restartResults()
{
    // A reading that is still current is kept; otherwise a new one starts from the keys in memory.
    if (!hasCurrentPrefetch())
        startResultsPrefetch();
    restartFromFirstKeyword();
    // No keywords means nothing to load, so resultsReady is emitted at once.
    m_resultsLoaded = m_keywordTotal == 0;
    if (m_resultsLoaded)
        emit resultsReady();
}

void ProfileSession::restartFromFirstKeyword()
{
    m_profileKeysRow = -1;
    m_keywordsReadAhead = 0;
    m_nextProfile = 0;
    m_nextKeyword = 0;
    m_keywordsWithResults = 0;
}

bool ProfileSession::resultsLoaded() const
{
    return m_resultsLoaded;
}

void ProfileSession::reloadProfile(const QString& url)
{
    const int row = rowOfProfile(url);
    KeywordProject* profile = profileAt(row);
    if (!profile)
        return;
    // The keywords and their results as the file held them at one moment.
    const ReadTransaction read(SqliteHandle::of(m_store->database()));
    const QList<Keyword*> old = profile->keywords();
    const QList<Keyword*> keywords = m_store->keywordsInDbForProfile(url);
    // The old keywords leave the list but stay alive until the new ones are loaded; then they are
    // deleted with their items.
    profile->setKeywordsForNewProject({});
    const QStringList keys = m_store->engineKeysOfProfile(url);
    for (int position = 0; position < keywords.size(); ++position) {
        Keyword* keyword = keywords.at(position);
        keyword->setParent(profile);
        profile->appendNewKeyword(keyword);
        loadResultsOf(keyword, row, position, keys);
    }
    // Adjusted by the difference: 3 old and 5 new keywords add 2.
    m_keywordTotal += int(keywords.size() - old.size());
    qDeleteAll(old);
    m_itemIndexDirty = true;
    emit profileReloaded(profile);
}

// --- Changes ---

KeywordProject* ProfileSession::adoptStoredProfile(const QString& url)
{
    // An already loaded profile is returned without reading the store.
    if (KeywordProject* existing = profileByUrl(url))
        return existing;
    if (!m_store->isKeyProjectExist(url))
        return nullptr;
    // The profile, its keywords and their results as the file held them at
    // one moment.
    const ReadTransaction read(SqliteHandle::of(m_store->database()));
    KeywordProject* profile = m_store->keywordProjectByName(url);
    profile->setParent(this);
    m_profiles.append(profile);
    // The new profile takes the last row, which loadResultsOf stamps into its items.
    const int row = int(m_profiles.size()) - 1;
    const QList<Keyword*> keywords = m_store->keywordsInDbForProfile(url);
    const QStringList keys = m_store->engineKeysOfProfile(url);
    for (int position = 0; position < keywords.size(); ++position) {
        Keyword* keyword = keywords.at(position);
        keyword->setParent(profile);
        profile->appendNewKeyword(keyword);
        loadResultsOf(keyword, row, position, keys);
    }
    m_keywordTotal += int(keywords.size());
    m_itemIndexDirty = true;
    emit profileAdded(profile, row);
    return profile;
}

KeywordProject* ProfileSession::addBuiltProfile(KeywordProject* built)
{
    // Nothing is written for null, an empty address or an address the store already has.
    if (!built || built->url().isEmpty() || m_store->isKeyProjectExist(built->url()))
        return nullptr;
    const QList<Keyword*> keywords = built->keywords();
    QList<EngineItem*> items;
    // Each keyword's items are taken in the order of its full engine list.
    for (const Keyword* keyword : keywords)
        items.append(keyword->enginesInKeyOrder(keyword->fullEnginesList()));
    if (!m_store->runInTransaction(
            [&] { return m_store->appendKeyProject(built) && m_store->appendNewKeywordRows(keywords, items); }))
        return nullptr;
    // The profile is read back from the store, so the session holds new objects rather than built.
    return adoptStoredProfile(built->url());
}

bool ProfileSession::removeProfile(const QString& url)
{
    const int row = rowOfProfile(url);
    KeywordProject* profile = profileAt(row);
    // Store first: when it refuses, the session is unchanged.
    if (!profile || !m_store->removeKeyProject(profile))
        return false;
    // Results still waiting for this profile are dropped so they are not written after it is gone.
    m_resultWrites->discardProfile(url);
    // Sent while the profile is still in the list and alive.
    emit profileAboutToBeRemoved(profile, row);
    m_profiles.removeAt(row);
    m_keywordTotal -= int(profile->keywords().size());
    freeProfile(profile);
    // Later profiles move up one row, e.g. after removing row 1 of 3, the old row 2 becomes row 1
    // in its items.
    refreshPositions();
    emit profileRemoved(url);
    return true;
}

bool ProfileSession::removeAllProfiles()
{
    if (!m_store->clearDb())
        return false;
    for (const KeywordProject* profile : std::as_const(m_profiles))
        m_resultWrites->discardProfile(profile->url());
    m_prefetch.reset();
    freeAll();
    m_keywordTotal = 0;
    m_nextProfile = 0;
    m_nextKeyword = 0;
    m_keywordsWithResults = 0;
    m_resultsLoaded = true;
    emit profilesReset();
    return true;
}

bool ProfileSession::renameProfile(const QString& oldUrl, const QString& newUrl)
{
    KeywordProject* profile = profileByUrl(oldUrl);
    if (!profile || !m_store->renameProfile(oldUrl, newUrl))
        return false;
    // Results still waiting move to the new address along with the profile.
    m_resultWrites->renameProfile(oldUrl, newUrl);
    profile->setUrl(newUrl);
    const QList<Keyword*> keywords = profile->keywords();
    for (Keyword* keyword : keywords) {
        keyword->setProjectUrl(newUrl);
        // proUrl is part of each item's identity, so the index must be rebuilt.
        for (EngineItem* item : ownedItemsOf(keyword))
            item->proUrl = newUrl;
    }
    m_itemIndexDirty = true;
    emit profileRenamed(oldUrl, newUrl);
    return true;
}

void ProfileSession::reorderProfiles(const QStringList& urls)
{
    QList<KeywordProject*> ordered;
    for (const QString& url : urls) {
        KeywordProject* profile = profileByUrl(url);
        // Unknown and repeated addresses are ignored: {B, X, B} over [A,B,C] gives [B,A,C].
        if (profile && !ordered.contains(profile))
            ordered.append(profile);
    }
    // Profiles the new order does not name keep their relative order at the end.
    for (KeywordProject* profile : std::as_const(m_profiles)) {
        if (!ordered.contains(profile))
            ordered.append(profile);
    }
    m_profiles = ordered;
    refreshPositions();
    emit profilesReordered();
}

void ProfileSession::followStoredOrder()
{
    QStringList urls = m_store->profilesList();
    // A profile listed twice is loaded once, at its first place.
    urls.removeDuplicates();
    if (urls != profileUrls())
        reorderProfiles(urls);
    // One read of every keyword's name in the loaders' order.
    QHash<QString, QStringList> keywordOrders;
    const QList<QPair<QString, QString>> keys = m_store->keywordKeysInOrder();
    for (const QPair<QString, QString>& key : keys)
        keywordOrders[key.first].append(key.second);
    for (KeywordProject* profile : std::as_const(m_profiles)) {
        // Only profiles whose keyword order changed are announced.
        if (reorderKeywords(profile, keywordOrders.value(profile->url())))
            emit profileReloaded(profile);
    }
}

bool ProfileSession::reorderKeywords(KeywordProject* profile, const QStringList& names)
{
    const QList<Keyword*> keywords = profile->keywords();
    QHash<QString, Keyword*> byName;
    for (Keyword* keyword : keywords)
        byName.insert(keyword->name(), keyword);
    QList<Keyword*> ordered;
    ordered.reserve(keywords.size());
    for (const QString& name : names) {
        // take removes the name, so repeats and unknown names add nothing. Loaded [a,b,c] with
        // names [c,x,a] gives [c,a,b].
        if (Keyword* keyword = byName.take(name))
            ordered.append(keyword);
    }
    for (Keyword* keyword : keywords) {
        if (byName.contains(keyword->name()))
            ordered.append(keyword);
    }
    // The same order needs no change and no signal.
    if (ordered == keywords)
        return false;
    profile->setKeywordsForNewProject(ordered);
    refreshKeywordPositions(profile);
    return true;
}

bool ProfileSession::addGroup(const QString& url, const QString& group)
{
    KeywordProject* profile = profileByUrl(url);
    if (!profile || !m_store->appendGroupForProfile(url, group))
        return false;
    emit groupAdded(profile, group);
    return true;
}

bool ProfileSession::removeGroup(const QString& url, const QString& group)
{
    KeywordProject* profile = profileByUrl(url);
    if (!profile || !m_store->removeGroupFromProfile(url, group))
        return false;
    const QList<Keyword*> keywords = profile->keywords();
    for (Keyword* keyword : keywords) {
        // Keywords of the removed group become ungrouped in memory.
        if (keyword->group() == group)
            keyword->setGroup(QStringLiteral(""));
    }
    emit groupRemoved(profile, group);
    return true;
}

bool ProfileSession::moveKeywordsToGroup(const QString& url, const QStringList& keywords, const QString& group)
{
    KeywordProject* profile = profileByUrl(url);
    if (!profile)
        return false;
    // One transaction; the first refused keyword ends it with false.
    const bool stored = m_store->runInTransaction([&] {
        for (const QString& name : keywords) {
            if (!m_store->setGroupForKeyword(url, name, group))
                return false;
        }
        return true;
    });
    if (!stored)
        return false;
    const QList<Keyword*> loaded = profile->keywords();
    for (Keyword* keyword : loaded) {
        // Names that are not loaded are ignored in memory.
        if (keywords.contains(keyword->name()))
            keyword->setGroup(group);
    }
    emit keywordsRegrouped(profile, keywords, group);
    return true;
}

Keyword* ProfileSession::newKeyword(const QString& url, const QString& name, const QStringList& engineKeys,
                                    int profileRow, int keywordRow)
{
    // One timestamp is shared by the keyword and all its items.
    const QString now = ProgramClock::nowText();
    auto* keyword = new Keyword;
    keyword->setName(name);
    keyword->setProjectUrl(url);
    keyword->setCreateTime(now);
    keyword->setEngineList(engineKeys);
    for (int position = 0; position < engineKeys.size(); ++position) {
        const EngineKeyParts parts = EngineKeyParts::of(engineKeys.at(position));
        // Created as the keyword's child, so it is deleted with it and found by ownedItemsOf.
        auto* item = new EngineItem(keyword);
        item->proUrl = url;
        item->keywordId = name;
        item->engineName = parts.engineName;
        item->language = parts.language;
        // No time until a check stores one: the new keyword's ranks show
        // as not checked yet, not as "Not in 100".
        item->nupTime = QStringLiteral("");
        item->lupTime = QStringLiteral("");
        item->nupUrl = QStringLiteral("");
        item->lupUrl = QStringLiteral("");
        // The caller supplies the rows; engineIndex is the key's place in engineKeys.
        item->projectIndex = profileRow;
        item->keywordIndex = keywordRow;
        item->engineIndex = position;
        keyword->appendEngine(item);
    }
    return keyword;
}

bool ProfileSession::addKeywords(const QString& url, const QStringList& names, const QStringList& engineKeys,
                                 const QHash<QString, QString>& extraInfo, QList<Keyword*>* added)
{
    const int row = rowOfProfile(url);
    KeywordProject* profile = profileAt(row);
    if (!profile)
        return false;
    // Names already present and repeats within names are skipped: had [a] and names [a,b,b] make
    // only b, at row 1.
    const QStringList had = profile->keywordList();
    QSet<QString> known(had.cbegin(), had.cend());
    QList<Keyword*> made;
    QList<EngineItem*> items;
    for (const QString& name : names) {
        if (known.contains(name))
            continue;
        known.insert(name);
        made.append(newKeyword(url, name, engineKeys, row, int(had.size() + made.size())));
        items.append(ownedItemsOf(made.constLast()));
    }
    // Keyword rows and extra info are written in one transaction; the first failed extra info ends
    // it.
    const bool stored = m_store->runInTransaction([&] {
        bool ok = m_store->appendNewKeywordRows(made, items);
        for (auto it = extraInfo.cbegin(); ok && it != extraInfo.cend(); ++it)
            ok = m_store->setExtraInfoForKeyword(url, it.key(), it.value());
        return ok;
    });
    if (!stored) {
        // The store refused, so the new keywords and their child items are deleted and the profile
        // stays as it was.
        qDeleteAll(made);
        return false;
    }
    for (Keyword* keyword : std::as_const(made)) {
        keyword->setParent(profile);
        profile->appendNewKeyword(keyword);
    }
    m_keywordTotal += int(made.size());
    m_itemIndexDirty = true;
    // All names known and no extra info: true with no signal.
    if (!made.isEmpty() || !extraInfo.isEmpty())
        emit profileReloaded(profile);
    if (added)
        *added = made;
    return true;
}

bool ProfileSession::removeKeywords(const QString& url, const QStringList& names)
{
    KeywordProject* profile = profileByUrl(url);
    if (!profile)
        return false;
    // Duplicate names collapse. When nothing matches, the answer is true without any store call.
    const QSet<QString> doomedNames(names.cbegin(), names.cend());
    QList<Keyword*> doomed;
    const QList<Keyword*> keywords = profile->keywords();
    for (Keyword* keyword : keywords) {
        if (doomedNames.contains(keyword->name()))
            doomed.append(keyword);
    }
    if (doomed.isEmpty())
        return true;
    if (!m_store->removeKeywords(doomed))
        return false;
    m_resultWrites->discardKeywords(url, QStringList(doomedNames.cbegin(), doomedNames.cend()));
    // Removed from the profile before deletion, so it never lists a freed keyword.
    profile->removeKeywords(doomed);
    m_keywordTotal -= int(doomed.size());
    qDeleteAll(doomed);
    // Later keywords move up, and their items' keywordIndex follows.
    refreshKeywordPositions(profile);
    m_itemIndexDirty = true;
    emit profileReloaded(profile);
    return true;
}

void ProfileSession::refreshKeywordPositions(const KeywordProject* profile)
{
    const QList<Keyword*> keywords = profile->keywords();
    for (int position = 0; position < keywords.size(); ++position) {
        for (EngineItem* item : ownedItemsOf(keywords.at(position)))
            item->keywordIndex = position;
    }
}

bool ProfileSession::setExtraInfo(const QString& url, const QString& keyword, const QString& text)
{
    KeywordProject* profile = profileByUrl(url);
    if (!profile)
        return false;
    // An empty keyword name sets the profile's own extra info.
    const bool stored = keyword.isEmpty() ? m_store->setExtraInfoForProfile(url, text)
                                          : m_store->setExtraInfoForKeyword(url, keyword, text);
    if (!stored)
        return false;
    emit extraInfoChanged(profile, keyword, text);
    return true;
}

bool ProfileSession::storeCustomOrder(const QStringList& urls, const QHash<QString, QStringList>& keywordOrders)
{
    return m_store->runInTransaction([&] {
        bool ok = true;
        // Profile i gets id i and its j-th keyword id j. A profile without an entry in
        // keywordOrders gets no keyword ids, and the first failure stops everything.
        for (int position = 0; ok && position < urls.size(); ++position) {
            const QString& url = urls.at(position);
            ok = m_store->setProfileId(url, position);
            const QStringList keywords = keywordOrders.value(url);
            for (int place = 0; ok && place < keywords.size(); ++place)
                ok = m_store->setKeywordId(url, keywords.at(place), place);
        }
        return ok;
    });
}

KeywordProject* ProfileSession::addNewProfile(const QString& url, const QStringList& keywords,
                                              const QStringList& engineKeys)
{
    // Already existing or failed: nullptr, with nothing loaded.
    if (!ProfileRecords::writeNewProfile(m_store, url, keywords, engineKeys))
        return nullptr;
    return adoptStoredProfile(url);
}

bool ProfileSession::duplicateProfiles(const QStringList& newUrls, const QStringList& keywords,
                                       const QStringList& engineKeys)
{
    // The store passes over the same addresses; these are the ones it adds.
    QStringList added;
    for (const QString& newUrl : newUrls) {
        // The new addresses are found before the store call, because afterwards every one of them
        // exists. Repeats and empty ones are dropped after trimming.
        const QString url = newUrl.trimmed();
        if (!url.isEmpty() && !added.contains(url) && !m_store->isKeyProjectExist(url))
            added.append(url);
    }
    if (!m_store->duplicateProfiles(newUrls, keywords, engineKeys))
        return false;
    for (const QString& url : std::as_const(added))
        adoptStoredProfile(url);
    // The store chose where the copies go; the session takes over its order.
    followStoredOrder();
    return true;
}

bool ProfileSession::addKeywordsToProfiles(const QStringList& keywords, const QStringList& urls)
{
    if (!m_store->addKeywordsToProfiles(keywords, urls))
        return false;
    for (const QString& url : urls)
        reloadProfile(url);
    return true;
}

void ProfileSession::storeMissingEngineLists()
{
    for (const KeywordProject* profile : std::as_const(m_profiles)) {
        // Only profiles with an empty stored list and at least one keyword are filled. The first
        // keyword's full list is used; keys K1 and K2 become "K1,K2".
        if (!m_store->enginesForProfile(profile->url()).isEmpty())
            continue;
        const QList<Keyword*> keywords = profile->keywords();
        if (keywords.isEmpty())
            continue;
        m_store->setEnginesForProfile(profile->url(), keywords.first()->fullEnginesList().join(QLatin1Char(',')));
    }
}

QStringList ProfileSession::keysOfStoredKeywords(const QString& url) const
{
    // A profile without keywords has no rows to follow its keys.
    if (m_store->keywordsForProfile(url).isEmpty())
        return {};
    return m_store->fullEngineListByProject(url);
}

bool ProfileSession::storeEngineSettings(const QString& url, const EngineSettings& settings)
{
    const QStringList everyProfile = m_store->profilesList();
    // Either every stored profile or just url, chosen separately for keys and colours.
    const QStringList keyTargets = settings.keysForEveryProfile ? everyProfile : QStringList{url};
    const QStringList colorTargets = settings.colorsForEveryProfile ? everyProfile : QStringList{url};
    const bool stored = m_store->runInTransaction([&] {
        bool ok = true;
        if (settings.keysChanged) {
            for (const QString& target : keyTargets)
                ok = ok &&
                     ProfileRecords::addRowsForNewKeys(m_store, target, keysOfStoredKeywords(target), settings.keys);
            const QString text = settings.keys.join(QLatin1Char(','));
            ok = ok && (settings.keysForEveryProfile ? m_store->setEnginesForAllProfiles(text)
                                                     : m_store->setEnginesForProfile(url, text));
        }
        // Colours are written whether or not the keys changed.
        for (const QString& target : colorTargets)
            ok = ok && m_store->setEngineColor(target, settings.colors);
        return ok;
    });
    if (!stored)
        return false;
    // Colours alone need no reload.
    if (!settings.keysChanged)
        return true;
    if (settings.keysForEveryProfile)
        emit engineListsChanged();
    else
        reloadProfile(url);
    return true;
}

bool ProfileSession::setGroupEngines(const QString& url, const QString& group, const QStringList& keys)
{
    if (!m_store->setEngineForGroup(url, group, keys))
        return false;
    reloadProfile(url);
    return true;
}

bool ProfileSession::setResultNote(const QString& url, const QString& keyword, const QString& engineName,
                                   const QString& language, const QString& nupTime, const QString& note)
{
    if (!m_store->updateNoteForItem(note, url, keyword, engineName, language, nupTime))
        return false;
    EngineItem* item = engineItem(url, keyword, engineName, language);
    // The loaded item takes the note only when its newest result is the one noted.
    if (item && item->nupTime == nupTime)
        item->note = note;
    emit resultNoteChanged(url, keyword, engineName, language, nupTime, note);
    return true;
}

bool ProfileSession::addCompetitor(const QString& url, const QString& competitor)
{
    if (!m_store->appendCompetitorForProfile(competitor, url))
        return false;
    emit competitorsChanged(url);
    return true;
}

bool ProfileSession::removeCompetitor(const QString& url, const QString& competitor)
{
    if (!m_store->removeCompetitorForProfile(competitor, url))
        return false;
    emit competitorsChanged(url);
    return true;
}

void ProfileSession::refreshPositions()
{
    for (int row = 0; row < m_profiles.size(); ++row) {
        const QList<Keyword*> keywords = m_profiles.at(row)->keywords();
        for (const Keyword* keyword : keywords) {
            for (EngineItem* item : ownedItemsOf(keyword))
                item->projectIndex = row;
        }
    }
}

// --- Check results ---

bool ProfileSession::recordResult(const EngineItem& reported)
{
    // One reported item in, and its single entry's recorded flag out.
    return recordResults({&reported}).constFirst().recorded;
}

QList<ProfileSession::RecordedResult> ProfileSession::recordResults(const QList<const EngineItem*>& reported)
{
    // One entry per reported item, in order. Null or unknown items keep a default entry.
    QList<RecordedResult> results(reported.size());
    QList<EngineItem*> stored;
    QList<qsizetype> storedAt;
    QList<ResultValues> before;
    for (qsizetype i = 0; i < reported.size(); ++i) {
        EngineItem* item = reported.at(i) ? storedItemLike(*reported.at(i)) : nullptr;
        if (!item)
            continue;
        // The store writes what the item holds: the result is applied first.
        before.append(ResultValues::of(*item));
        applyResult(*item, *reported.at(i));
        results[i].item = item;
        stored.append(item);
        storedAt.append(i);
    }
    // Outcomes line up with stored, one per item.
    const QList<ResultWriteQueue::Outcome> outcomes = m_resultWrites->writeAll(stored);
    // A result the file refused for good leaves its item as the file has it
    // (the last one first, should an item have come twice).
    for (qsizetype i = stored.size() - 1; i >= 0; --i) {
        if (outcomes.at(i) == ResultWriteQueue::Outcome::Failed)
            before.at(i).putInto(*stored.at(i));
    }
    for (qsizetype i = 0; i < stored.size(); ++i) {
        results[storedAt.at(i)].recorded = outcomes.at(i) != ResultWriteQueue::Outcome::Failed;
        // Sent for refused results too, so views show the restored values.
        emit resultStored(stored.at(i));
    }
    return results;
}

void ProfileSession::showStoredResultOf(const QString& url, const QString& keyword, const QString& engineName,
                                        const QString& language)
{
    EngineItem* item = engineItem(url, keyword, engineName, language);
    if (!item)
        return;
    // Only this item's key is read again. Its values are copied when exactly one item comes back,
    // and the read objects are freed.
    const QList<EngineItem*> read = m_store->enginesInKeyword(url, item->projectIndex, keyword, item->keywordIndex,
                                                              {EngineKeyParts::keyOf(engineName, language)});
    if (read.size() == 1)
        ResultValues::of(*read.constFirst()).putInto(*item);
    qDeleteAll(read);
    noteReadFailure(m_store->takeReadFailure());
    emit resultStored(item);
}

void ProfileSession::applyResult(EngineItem& stored, const EngineItem& reported)
{
    // An item applied to itself would lose its previous result in the roll-over.
    if (&stored == &reported)
        return;
    // The newest result becomes the previous one on the first result of a
    // later day, so a run across midnight rolls over exactly once.
    const QDate storedDay = ProgramClock::dayOfTimeText(stored.nupTime);
    const QDate reportedDay = ProgramClock::dayOfTimeText(reported.nupTime);
    // Stored on day D and reported on D+1: the newest becomes the previous. Reported on D: only
    // the newest is overwritten. An invalid stored day (never checked) always rolls over.
    if (!storedDay.isValid() || (reportedDay.isValid() && storedDay < reportedDay)) {
        stored.lupRank = stored.nupRank;
        stored.lupTime = stored.nupTime;
        stored.lupUrl = stored.nupUrl;
    }
    stored.nupRank = reported.nupRank;
    stored.nupTime = reported.nupTime;
    stored.nupUrl = reported.nupUrl;
    stored.compe = reported.compe;
}

// --- Freeing ---

void ProfileSession::freeProfile(KeywordProject* profile)
{
    // Keywords and items are the profile's Qt children.
    delete profile;
    // Deleting the profile freed items the index points to.
    m_itemIndexDirty = true;
}

void ProfileSession::freeAll()
{
    // m_profiles is emptied before the deletions, and the index, which holds raw pointers, is
    // cleared with it.
    const QList<KeywordProject*> profiles = std::exchange(m_profiles, {});
    qDeleteAll(profiles);
    m_itemIndex.clear();
    m_itemIndexDirty = true;
}
