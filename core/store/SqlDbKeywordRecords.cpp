// Keyword records: a keyword's row in the keywords table (group, extra text,
// sort position), the ordered name lists, and adding and removing keywords.
#include "core/store/SqlDb.h"

#include "core/ProgramClock.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/options/ProgramOptions.h"
#include "core/store/DataFileDamage.h"
#include "core/store/ResultRowBinding.h"
#include "core/store/StoreRead.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

// isCustomisedOrder compares the sort option with this value alone; any other value sorts keyword
// lists by name.
enum ProfileOrder { CustomisedOrder = 2 };

// Shared by isKeywordExist and findsKeyword. LIMIT 1 is enough, since only whether a row exists
// matters.
const QString kKeywordOfProfile = QStringLiteral("SELECT 1 FROM keywords WHERE pro_id=? AND keyword_name=? LIMIT 1");

// The first column of every row, repeats removed (the first stays).
QStringList distinctNames(StoreRead&& read)
{
    // removeDuplicates keeps the first occurrence, so the query's ORDER BY survives: rows "b, a,
    // b" give "b, a".
    QStringList names = read.texts();
    names.removeDuplicates();
    return names;
}

bool isCustomisedOrder()
{
    return ProgramOptions::instance()->getSortProfileListBy() == CustomisedOrder;
}

} // namespace

// Every row of that name in the profile is updated; a name with no row updates nothing.
bool SqlDb::setGroupForKeyword(const QString& url, const QString& keyword, const QString& group)
{
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("UPDATE keywords SET groupname=? WHERE pro_id=? AND keyword_name=?"));
    bindValues(query, {group, url, keyword});
    return execOrWarn(query, "moving a keyword to a group");
}

// Gives the extra text of the first matching row, or an empty text when there is none.
QString SqlDb::extraInfoOfKeyword(const QString& url, const QString& keyword)
{
    return readRows(QStringLiteral("SELECT extra FROM keywords WHERE pro_id=? AND keyword_name=?"), {url, keyword})
        .firstText();
}

// The rows are grouped by profile and then by name, and kept with the change count taken by the
// caller. extraInfoOfKeywords then serves them only while changeCount() still matches.
void SqlDb::keepKeywordExtrasRead(const QList<KeywordRow>& rows, qint64 changes)
{
    QHash<QString, QHash<QString, QString>> extrasByProfile;
    for (const KeywordRow& row : rows) {
        // The first row of a name wins, as extraInfoOfKeywords reads it.
        QHash<QString, QString>& extras = extrasByProfile[row.url];
        if (!extras.contains(row.name))
            extras.insert(row.name, row.extra);
    }
    m_keywordExtrasRead.keep(std::move(extrasByProfile), changes);
}

QHash<QString, QString> SqlDb::extraInfoOfKeywords(const QString& url)
{
    // A profile's kept extras are handed out by take(). Otherwise, or once they are stale, the
    // statement below reads them.
    if (std::optional<QHash<QString, QString>> read = m_keywordExtrasRead.take(url, [this] { return changeCount(); }))
        return std::move(*read);
    // Read for every profile the tree shows at start: one statement for all.
    QHash<QString, QString> extras;
    NativeStatement& query = m_extrasOfKeywords;
    if (!query.prepare(nativeConnection(), "SELECT keyword_name, extra FROM keywords WHERE pro_id=?1"))
        return extras;
    query.bind(1, url);
    while (query.next()) {
        const QString name = query.text(0);
        // The first row of a name wins, as extraInfoOfKeyword reads it.
        if (!extras.contains(name))
            extras.insert(name, query.text(1));
    }
    // The statement has told of its failure; a part is not all of them.
    return query.lastErrorCode() == 0 ? extras : QHash<QString, QString>();
}

bool SqlDb::setExtraInfoForKeyword(const QString& url, const QString& keyword, const QString& extra)
{
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("UPDATE keywords SET extra=? WHERE pro_id=? AND keyword_name=?"));
    bindValues(query, {extra, url, keyword});
    return execOrWarn(query, "storing a keyword's extra information");
}

// The customised order sorts by sort_id and then id, so keywords given the same position keep the
// order they were stored in.
bool SqlDb::setKeywordId(const QString& url, const QString& keyword, int sortId)
{
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("UPDATE keywords SET sort_id=? WHERE pro_id=? AND keyword_name=?"));
    bindValues(query, {sortId, url, keyword});
    return execOrWarn(query, "storing a keyword's position");
}

// The profile and name are bound both as new values and as the match. Only create_time can change,
// and a keyword whose name differs from its stored one finds no row.
bool SqlDb::updateKeyword(Keyword* keyword)
{
    if (!keyword)
        return false;
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral(
        "UPDATE keywords SET pro_id=?, create_time=?, keyword_name=? WHERE pro_id=? AND keyword_name=?"));
    bindValues(query,
               {keyword->projectUrl(), keyword->createTime(), keyword->name(), keyword->projectUrl(), keyword->name()});
    return execOrWarn(query, "updating a keyword");
}

QStringList SqlDb::keywordsStringListInProfile(const QString& url)
{
    // Repeats kept, in the order the rows were stored.
    return readRows(QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id=? ORDER BY id"), {url}).texts();
}

// Each profile holding this keyword appears once, in the order of its first row.
QStringList SqlDb::profileListForSameKeyword(const QString& keyword)
{
    return distinctNames(
        readRows(QStringLiteral("SELECT pro_id FROM keywords WHERE keyword_name=? ORDER BY id"), {keyword}));
}

// The query comes back already run and before its first row, newest result first.
QSqlQuery SqlDb::queryForProfile(const QString& url, const QString& keyword)
{
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("SELECT nup_time, pro_url, keyword_id, engine_name, language, nup_rank, nup_url FROM "
                                 "engines WHERE pro_url=? AND keyword_id=? ORDER BY nup_time DESC"));
    bindValues(query, {url, keyword});
    // The caller walks the rows, and sees a step that failed in lastError().
    if (!query.exec())
        DataFileDamage::noteFailure(query.lastError());
    return query;
}

// Repeats are removed. The customised order sorts by sort_id and then id; otherwise the names are
// sorted by text.
QStringList SqlDb::keywordsListInProfile(const QString& url)
{
    return distinctNames(readRows(
        isCustomisedOrder() ? QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id=? ORDER BY sort_id, id")
                            : QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id=? ORDER BY keyword_name"),
        {url}));
}

QStringList SqlDb::keywordsListInGroup(const QString& url, const QString& group)
{
    // Without a customised order by name, like the keywords outside groups;
    // it is the order SQLite gave from the keyword index anyway.
    return distinctNames(readRows(
        isCustomisedOrder()
            ? QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id=? AND groupname=? ORDER BY sort_id, id")
            : QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id=? AND groupname=? ORDER BY keyword_name"),
        {url, group}));
}

// A keyword counts as outside every group both when its groupname is NULL and when it is the empty
// text that removeGroupFromProfile writes.
QStringList SqlDb::keywordsListNotInGroup(const QString& url)
{
    return distinctNames(readRows(isCustomisedOrder()
                                      ? QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id=? AND "
                                                       "(groupname IS NULL OR groupname=?) ORDER BY sort_id, id")
                                      : QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id=? AND "
                                                       "(groupname IS NULL OR groupname=?) ORDER BY keyword_name"),
                                  {url, QStringLiteral("")}));
}

bool SqlDb::isKeywordExist(const QString& keyword, const QString& url)
{
    // "=" on text is exact and case-sensitive, like comparing every row.
    return readRows(kKeywordOfProfile, {url, keyword}).next();
}

// Unlike isKeywordExist, this tells a failed read (false returned) apart from an absent keyword
// (*found set to false).
bool SqlDb::findsKeyword(const QString& url, const QString& keyword, bool* found)
{
    return findsRow(kKeywordOfProfile, {url, keyword}, found);
}

namespace {

// Binds by placeholder name; the caller runs the query.
void prepareKeywordRow(QSqlQuery& query, const QString& url, const QString& createTime, const QString& name)
{
    query.prepare(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES(:pro_id, "
                                 ":create_time, :keyword_name)"));
    query.bindValue(QStringLiteral(":pro_id"), url);
    query.bindValue(QStringLiteral(":create_time"), createTime);
    query.bindValue(QStringLiteral(":keyword_name"), name);
}

} // namespace

// An existing keyword counts as success with nothing written. A failed existence check writes
// nothing and returns false.
bool SqlDb::appendKeyword(Keyword* keyword)
{
    if (!keyword)
        return false;
    bool exists = false;
    if (!findsKeyword(keyword->projectUrl(), keyword->name(), &exists))
        return false;
    if (exists)
        return true;
    QSqlQuery query = newWriteQuery();
    prepareKeywordRow(query, keyword->projectUrl(), keyword->createTime(), keyword->name());
    return execOrWarn(query, "adding a keyword");
}

// A failed existence check stops at once and returns false, keeping the keywords already added. A
// failed insert is only recorded in ok, and the loop goes on.
bool SqlDb::addNewKeywords(const QStringList& keywords, const QString& url)
{
    // Texts are stored as given, not trimmed; a text listed twice is added
    // once, since the second test finds the first insertion.
    bool ok = true;
    for (const QString& keyword : keywords) {
        bool exists = false;
        if (!findsKeyword(url, keyword, &exists))
            return false;
        if (exists)
            continue;
        // Each keyword is stamped with the time of its own insertion.
        const QString now = ProgramClock::nowText();
        QSqlQuery query = newWriteQuery();
        prepareKeywordRow(query, url, now, keyword);
        ok = execOrWarn(query, "adding a keyword") && ok;
    }
    return ok;
}

// With INSERT OR IGNORE, a row that would break a constraint of its table is skipped without error
// instead of failing the whole write.
bool SqlDb::appendNewKeywordRows(const QList<Keyword*>& keywords, const QList<EngineItem*>& items)
{
    // Prepared once and bound per row: the database layer's per-call work
    // would cost more than the inserts themselves.
    NativeStatement keywordRow;
    NativeStatement resultRow;
    if (!keywordRow.prepare(nativeConnection(), "INSERT OR IGNORE INTO keywords(pro_id, create_time, keyword_name) "
                                                "VALUES(?1, ?2, ?3)") ||
        !resultRow.prepare(nativeConnection(),
                           "INSERT OR IGNORE INTO engines(nup_time, keyword_id, engine_name, language, lup_rank, "
                           "lup_url, lup_time, nup_rank, nup_url, pro_url) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, "
                           "?10)")) {
        qCWarning(lcStore) << "cannot prepare the rows of new keywords" << keywordRow.lastError()
                           << resultRow.lastError();
        return false;
    }
    // All keyword rows are added before any result row. The first row that fails is noted and
    // stops the write with false.
    return runStampedWrite(
        [&] {
            for (const Keyword* keyword : keywords) {
                keywordRow.bind(1, keyword->projectUrl());
                keywordRow.bind(2, keyword->createTime());
                keywordRow.bind(3, keyword->name());
                if (!keywordRow.run()) {
                    noteWriteFailure(keywordRow, "cannot add a keyword");
                    return false;
                }
            }
            for (const EngineItem* item : items) {
                ResultRowBinding::bindItem(resultRow, *item);
                if (!resultRow.run()) {
                    noteWriteFailure(resultRow, "cannot add a result row");
                    return false;
                }
            }
            return true;
        },
        "cannot add new keywords");
}

// Every profile is handled inside one runInTransaction call, and the first profile that fails
// stops the loop.
bool SqlDb::addKeywordsToProfiles(const QStringList& keywords, const QStringList& profileUrls)
{
    return runInTransaction([&] {
        for (const QString& url : profileUrls) {
            // Each profile's new keywords are added with that profile's own full engine list.
            if (!insertNewKeywords(url, keywords, fullEngineListByProject(url)))
                return false;
        }
        return true;
    });
}

// Null entries are skipped. If none are left, there is nothing to delete and the call succeeds.
bool SqlDb::removeKeywords(QList<Keyword*> keywords)
{
    QVariantList urls;
    QVariantList names;
    for (const Keyword* keyword : std::as_const(keywords)) {
        if (!keyword)
            continue;
        urls.append(keyword->projectUrl());
        names.append(keyword->name());
    }
    if (urls.isEmpty())
        return true;

    // Both statements take the same two lists, pairing entry i of urls with entry i of names.
    // Keyword rows match on pro_id and result rows on pro_url.
    return removeRows({"DELETE FROM keywords WHERE pro_id=? AND keyword_name=?",
                       "DELETE FROM engines WHERE pro_url=? AND keyword_id=?"},
                      [&](QSqlQuery& query) {
                          // execBatch runs the statement once for each pair of bound values.
                          query.addBindValue(urls);
                          query.addBindValue(names);
                          return query.execBatch();
                      });
}

bool SqlDb::removeKeyword(Keyword* keyword)
{
    if (!keyword)
        return false;
    return removeKeywords({keyword});
}

// Adds count to the stored keyword_count, so a negative count lowers it. With no profile row,
// stored stays 0 and the UPDATE matches nothing.
bool SqlDb::addNewKeywordsCount(int count, const QString& url)
{
    int stored = 0;
    {
        // The block ends the read before the write starts.
        StoreRead read = readRows(QStringLiteral("SELECT keyword_count FROM projects WHERE pro_url=?"), {url});
        if (read.next())
            stored = read.value(0).toInt();
        // Checked after reading so that a failed read returns before a count built on 0 is
        // written.
        if (!readServesChange(read))
            return false;
    }
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("UPDATE projects SET keyword_count=? WHERE pro_url=?"));
    bindValues(query, {stored + count, url});
    return execOrWarn(query, "storing a keyword count");
}
