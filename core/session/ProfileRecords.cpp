/*
 * Builds the store rows behind the profile dialogs' commands. appendEmptyResult turns an engine
 * key into an EngineItem with empty addresses: EngineKeyParts supplies its engine name and
 * language. writeNewProfile refuses an address the store already has, then runs insertNewProfile
 * inside the store's transaction. insertNewProfile and addRowsForNewKeys open no transaction of
 * their own. Every step is folded into one flag with "ok &&", so once a store call fails the
 * remaining writes are skipped and false comes back.
 */
#include "core/session/ProfileRecords.h"

#include "core/ProgramClock.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/store/EngineKeyParts.h"
#include "core/store/SqlDb.h"

namespace {

// How a profile's creation time is shown: the date with the time in parentheses.
const QString kProfileCreateTimeFormat = QStringLiteral("yyyy-MM-dd(hh:mm:ss)");
// Joins the engine keys into the profile's engine list text; keys A and B become "A,B".
const QLatin1Char kKeySeparator(',');

} // namespace

bool ProfileRecords::appendEmptyResult(SqlDb* store, const QString& url, const QString& keyword,
                                       const QString& engineKey, const QString& nupTime, const QString& lupTime)
{
    // The ranks are not set here and stay as EngineItem makes them; only identity, times and the
    // two empty addresses are filled.
    const EngineKeyParts parts = EngineKeyParts::of(engineKey);
    EngineItem item;
    item.proUrl = url;
    item.keywordId = keyword;
    item.engineName = parts.engineName;
    item.language = parts.language;
    item.nupTime = nupTime;
    item.lupTime = lupTime;
    item.nupUrl = QStringLiteral("");
    item.lupUrl = QStringLiteral("");
    // The item is a local; the store gets its address only for the length of this call.
    return store->appendEngine(&item);
}

bool ProfileRecords::writeNewProfile(SqlDb* store, const QString& url, const QStringList& keywords,
                                     const QStringList& engineKeys)
{
    // The duplicate test comes before the transaction, so an existing address returns false
    // without touching the store.
    if (store->isKeyProjectExist(url))
        return false;
    // The lambda's result is what runInTransaction is given to decide the transaction by.
    return store->runInTransaction([&] { return insertNewProfile(store, url, keywords, engineKeys); });
}

bool ProfileRecords::insertNewProfile(SqlDb* store, const QString& url, const QStringList& keywords,
                                      const QStringList& engineKeys)
{
    // After the first failed write, "ok &&" skips every later store call; the Keyword and
    // KeywordProject objects are still built but not written.
    bool ok = true;
    for (const QString& name : keywords) {
        // No time: the profile's ranks show as not checked until its first
        // check stores them, not as "Not in 100".
        for (const QString& key : engineKeys)
            ok = ok && appendEmptyResult(store, url, name, key, QStringLiteral(""), QStringLiteral(""));
        // The keyword row follows its result rows and is stamped with ProgramClock::nowText().
        Keyword keyword;
        keyword.setName(name);
        keyword.setProjectUrl(url);
        keyword.setCreateTime(ProgramClock::nowText());
        ok = ok && store->appendKeyword(&keyword);
    }
    KeywordProject project;
    project.setUrl(url);
    // Unlike the keyword, the profile's creation time uses kProfileCreateTimeFormat.
    project.setCreateTime(ProgramClock::now().toString(kProfileCreateTimeFormat));
    // The profile row and its engine list come last; both are skipped when any earlier row failed.
    return ok && store->appendKeyProject(&project) && store->setEnginesForProfile(url, engineKeys.join(kKeySeparator));
}

bool ProfileRecords::addRowsForNewKeys(SqlDb* store, const QString& url, const QStringList& oldKeys,
                                       const QStringList& newKeys)
{
    // The keywords come from the store, so stored keywords the session has not loaded also get
    // rows.
    const QStringList keywords = store->keywordsForProfile(url);
    bool ok = true;
    for (const QString& keyword : keywords) {
        for (const QString& key : newKeys) {
            // A key already in oldKeys gets no new row. Rows added here carry the current time as
            // both check times, unlike those of a new profile.
            if (!oldKeys.contains(key))
                ok =
                    ok && appendEmptyResult(store, url, keyword, key, ProgramClock::nowText(), ProgramClock::nowText());
        }
    }
    return ok;
}
