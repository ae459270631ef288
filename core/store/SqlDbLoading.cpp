// Loading profiles, keywords and results into the in-memory model.
#include "core/store/SqlDb.h"

#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/store/EngineKeyParts.h"
#include "core/store/ListRowReader.h"
#include "core/store/NewestResultPrefetch.h"
#include "core/store/StoreRead.h"

#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QSet>

#include <algorithm>

namespace {

// Column positions of "SELECT *" rows; the id column is never read.
enum ProjectColumn { ProjectUrl = 1, ProjectCreateTime = 2, ProjectKeywordCount = 3 };
enum EngineColumn {
    EngineKeyword = 1,
    EngineName,
    EngineLanguage,
    EngineLupRank,
    EngineLupUrl,
    EngineLupTime,
    EngineNupRank,
    EngineNupUrl,
    EngineNupTime,
    EngineProfile,
    EngineNote,
    EngineCompetitors
};

enum ProfileOrder { CreationOrder = 0, ByAddress = 1, CustomisedOrder = 2 };

QStringList splitList(const QString& text)
{
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Every order ends with the row key, so that rows of equal sort values (a
// batch of keywords stored in one second, profiles without a customised
// place) come in the order they were stored, and every list of the same
// rows agrees position by position. Without an ORDER BY SQLite answers a
// bare address list from the unique address index, sorted by address.
QString profileOrderClause()
{
    switch (ProgramOptions::instance()->getSortProfileListBy()) {
    case ByAddress:
        return QStringLiteral("ORDER BY pro_url, id");
    case CustomisedOrder:
        return QStringLiteral("ORDER BY sort_id, id");
    default:
        return QStringLiteral("ORDER BY id");
    }
}

// The keyword order of the keyword loaders; the creation-time order wins
// over the customised order.
QString keywordOrderClause()
{
    const ProgramOptions* options = ProgramOptions::instance();
    if (options->sortKeywordsBy == 0)
        return QStringLiteral("ORDER BY create_time, id");
    if (options->getSortProfileListBy() == CustomisedOrder)
        return QStringLiteral("ORDER BY sort_id, id");
    return QStringLiteral("ORDER BY keyword_name, id");
}

// The loader that brings the results does not follow the keyword option.
QString keywordWithResultsOrderClause()
{
    return ProgramOptions::instance()->getSortProfileListBy() == CustomisedOrder
               ? QStringLiteral("ORDER BY sort_id, id")
               : QStringLiteral("ORDER BY keyword_name, id");
}

} // namespace

EngineItem* SqlDb::engineItemFromRow(const QSqlQuery& row, bool withCompetitors)
{
    auto* item = new EngineItem(this);
    item->keywordId = row.value(EngineKeyword).toString();
    item->engineName = row.value(EngineName).toString();
    item->language = row.value(EngineLanguage).toString();
    // NULL and '' read as 0.
    item->lupRank = row.value(EngineLupRank).toInt();
    item->lupUrl = row.value(EngineLupUrl).toString();
    item->lupTime = row.value(EngineLupTime).toString();
    item->nupRank = row.value(EngineNupRank).toInt();
    item->nupUrl = row.value(EngineNupUrl).toString();
    item->nupTime = row.value(EngineNupTime).toString();
    item->proUrl = row.value(EngineProfile).toString();
    item->note = row.value(EngineNote).toString();
    if (withCompetitors)
        item->compe = splitList(row.value(EngineCompetitors).toString());
    return item;
}

QList<EngineItem*> SqlDb::itemsOfRows(StoreRead& read, bool withCompetitors)
{
    QList<EngineItem*> items;
    while (read.next())
        items.append(engineItemFromRow(read.row(), withCompetitors));
    // The rows before a failure are not all the rows.
    return read.wholeOrNone(items);
}

QStringList SqlDb::profilesList()
{
    return readRows(QStringLiteral("SELECT pro_url FROM projects ") + profileOrderClause()).texts();
}

QList<KeywordProject*> SqlDb::keyProjectsInDb()
{
    QList<ProfileRow> rows;
    ListRowReader::readProfiles(nativeConnection(), profileOrderClause(), &rows);
    return profilesFromRows(rows);
}

QList<KeywordProject*> SqlDb::profilesFromRows(const QList<ProfileRow>& rows)
{
    QList<KeywordProject*> projects;
    projects.reserve(rows.size());
    for (const ProfileRow& row : rows) {
        auto* project = new KeywordProject(this);
        project->setUrl(row.url);
        project->setCreateTime(row.createTime);
        project->setKeywordCount(row.keywordCount);
        projects.append(project);
    }
    return projects;
}

QStringList SqlDb::keywordsForProfile(const QString& url)
{
    // The order the keywords were stored in: without ORDER BY SQLite answers
    // from the keyword index, sorted by name.
    QStringList names =
        readRows(QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id=? ORDER BY id"), {url}).texts();
    names.removeDuplicates();
    return names;
}

int SqlDb::keywordsCount()
{
    StoreRead read =
        readRows(QStringLiteral("SELECT COUNT(keyword_name) FROM keywords WHERE keyword_name IS NOT NULL"));
    return read.next() ? read.value(0).toInt() : 0;
}

QList<Keyword*> SqlDb::keywordsOf(const QString& url, const QString& orderClause)
{
    QList<KeywordRow> rows;
    ListRowReader::readKeywords(nativeConnection(), url, orderClause, &rows);
    return keywordsFromRows(rows);
}

QList<Keyword*> SqlDb::keywordsFromRows(const QList<KeywordRow>& rows)
{
    QList<Keyword*> keywords;
    keywords.reserve(rows.size());
    for (const KeywordRow& row : rows) {
        auto* keyword = new Keyword(this);
        keyword->setProjectUrl(m_sharedTexts.shared(row.url));
        keyword->setCreateTime(m_sharedTexts.shared(row.createTime));
        keyword->setName(row.name);
        keyword->setGroup(row.group);
        keywords.append(keyword);
    }
    return keywords;
}

QList<Keyword*> SqlDb::keywordsInDb()
{
    return keywordsOf(QString(), keywordOrderClause());
}

QList<QPair<QString, QString>> SqlDb::keywordKeysInOrder()
{
    StoreRead read = readRows(QStringLiteral("SELECT pro_id, keyword_name FROM keywords ") + keywordOrderClause());
    return keywordKeysFromRows(read);
}

QList<QPair<QString, QString>> SqlDb::keywordKeysInOrder(const QString& url)
{
    StoreRead read = readRows(
        QStringLiteral("SELECT pro_id, keyword_name FROM keywords WHERE pro_id = ? ") + keywordOrderClause(), {url});
    return keywordKeysFromRows(read);
}

QList<QPair<QString, QString>> SqlDb::keywordKeysFromRows(StoreRead& read)
{
    QList<QPair<QString, QString>> keys;
    // As keywordsOf(): a pair listed twice counts once.
    QSet<QPair<QString, QString>> seen;
    while (read.next()) {
        QPair<QString, QString> key(read.value(0).toString(), read.value(1).toString());
        if (!seen.contains(key)) {
            seen.insert(key);
            keys.append(std::move(key));
        }
    }
    return read.failed() ? QList<QPair<QString, QString>>() : keys;
}

QList<Keyword*> SqlDb::keywordsInDbForProfile(const QString& url)
{
    // A null address matches no row (and would read every profile's keywords).
    return url.isNull() ? QList<Keyword*>() : keywordsOf(url, keywordOrderClause());
}

QList<Keyword*> SqlDb::keywordsContainsEnginesItemInDbOfProfile(const QString& url, int projectIndex)
{
    if (url.isNull())
        return {};
    const QList<Keyword*> keywords = keywordsOf(url, keywordWithResultsOrderClause());
    for (int position = 0; position < keywords.size(); ++position) {
        Keyword* keyword = keywords.at(position);
        keyword->setEngines(enginesInKeyword(url, projectIndex, keyword->name(), position));
    }
    return keywords;
}

QStringList SqlDb::engineKeysOfProfile(const QString& url)
{
    const QString storedKeys = enginesForProfile(url);
    return storedKeys.isEmpty() ? fullEngineListByProject(url) : splitList(storedKeys);
}

QStringList SqlDb::engineKeysOfKeyword(const QString& url, const QString& keyword, const QStringList& profileKeys)
{
    if (ProgramOptions::instance()->isEnableGroupEngineMode) {
        const QString group = groupNameOfKeyword(url, keyword);
        if (!group.isEmpty()) {
            const QStringList groupKeys = engineListOfGroup(url, group);
            if (!groupKeys.isEmpty())
                return groupKeys;
        }
    }
    return profileKeys;
}

QList<QStringList> SqlDb::engineKeysOfKeywords(const QString& url, const QStringList& keywords,
                                               const QStringList& profileKeys)
{
    QList<QStringList> keys(keywords.size(), profileKeys);
    if (!ProgramOptions::instance()->isEnableGroupEngineMode)
        return keys;
    // What engineKeysOfKeyword() reads for one keyword, read for all of
    // them at once. A profile and keyword name have one row (the keyword
    // index is unique); of a group listed twice the first row counts.
    QHash<QString, QString> groupOfKeyword;
    {
        StoreRead read = readRows(QStringLiteral("SELECT keyword_name, groupname FROM keywords WHERE pro_id=?"), {url});
        while (read.next())
            groupOfKeyword.insert(read.value(0).toString(), read.value(1).toString());
    }
    // A read that failed has told of it; the keywords keep the profile's keys.
    QHash<QString, QStringList> keysOfGroup;
    {
        StoreRead read =
            readRows(QStringLiteral("SELECT group_name, engines FROM groups WHERE pro_url=? ORDER BY id"), {url});
        while (read.next()) {
            const QString group = read.value(0).toString();
            if (!keysOfGroup.contains(group))
                keysOfGroup.insert(group, splitList(read.value(1).toString()));
        }
    }
    for (qsizetype position = 0; position < keywords.size(); ++position) {
        const QString group = groupOfKeyword.value(keywords.at(position));
        const QStringList groupKeys = group.isEmpty() ? QStringList() : keysOfGroup.value(group);
        if (!groupKeys.isEmpty())
            keys[position] = groupKeys;
    }
    return keys;
}

QList<EngineItem*> SqlDb::enginesInKeyword(const QString& url, int projectIndex, const QString& keyword,
                                           int keywordIndex)
{
    return enginesInKeyword(url, projectIndex, keyword, keywordIndex,
                            engineKeysOfKeyword(url, keyword, engineKeysOfProfile(url)));
}

KeywordListOrder SqlDb::keywordListOrder() const
{
    return {profileOrderClause(), keywordOrderClause(), ProgramOptions::instance()->isEnableGroupEngineMode};
}

NewestResultPrefetch* SqlDb::startResultsReadAhead()
{
    if (!m_database.isOpen())
        return nullptr;
    m_readAheadChangeCount = changeCount();
    m_readAheadOrder = keywordListOrder();
    m_resultsReadAhead = std::make_unique<NewestResultPrefetch>(m_dataFilePath, m_readAheadOrder);
    return m_resultsReadAhead.get();
}

std::unique_ptr<NewestResultPrefetch> SqlDb::takeResultsReadAhead()
{
    std::unique_ptr<NewestResultPrefetch> readAhead = std::move(m_resultsReadAhead);
    if (!readAhead || changeCount() != m_readAheadChangeCount || !(keywordListOrder() == m_readAheadOrder))
        return nullptr;
    return readAhead;
}

bool SqlDb::keysHaveNewestRowProbes(const QStringList& keys)
{
    return std::all_of(keys.cbegin(), keys.cend(),
                       [](const QString& key) { return EngineKeyParts::of(key).isComplete(); });
}

QList<EngineItem*> SqlDb::enginesInKeyword(const QString& url, int projectIndex, const QString& keyword,
                                           int keywordIndex, const QStringList& keys)
{
    if (keys.isEmpty())
        return {};
    // Each key gets its newest row; the walk over the whole history is kept
    // for keys that do not split the way rows store them.
    NewestResultRows rows;
    m_newestRows.setConnection(nativeConnection());
    const bool read = keysHaveNewestRowProbes(keys)
                          ? m_newestRows.read(url, keyword, keys, m_sharedTexts, &rows)
                          : m_newestRows.readByWalkingHistory(url, keyword, keys, m_sharedTexts, &rows);
    if (!read) {
        m_lastReadFailure = m_newestRows.lastErrorCode();
        qCInfo(lcStore) << "cannot read the newest results:" << m_newestRows.lastError();
    }
    return enginesFromNewestRows(url, projectIndex, keyword, keywordIndex, keys, rows);
}

QList<EngineItem*> SqlDb::enginesFromNewestRows(const QString& url, int projectIndex, const QString& keyword,
                                                int keywordIndex, const QStringList& keys, const NewestResultRows& rows,
                                                QObject* parent)
{
    QObject* const itemParent = parent ? parent : this;
    return placeItems(
        url, projectIndex, keyword, keywordIndex, keys,
        [&](qsizetype position) -> EngineItem* {
            if (position >= rows.size() || !rows.at(position).found)
                return nullptr;
            return itemFromNewestRow(url, keyword, keys.at(position), rows.at(position), itemParent);
        },
        itemParent);
}

EngineItem* SqlDb::itemFromNewestRow(const QString& url, const QString& keyword, const QString& key,
                                     const NewestResultRow& row, QObject* parent)
{
    // The row's key columns equal what it was looked up by, or, found by a
    // walk over the history, are the row's own.
    EngineItem* item = newItemOfKey(url, keyword, key, parent);
    if (row.ownKeyColumns) {
        item->engineName = row.engineName;
        item->language = row.language;
    }
    item->lupRank = row.lupRank;
    item->lupUrl = row.lupUrl;
    item->lupTime = row.lupTime;
    item->nupRank = row.nupRank;
    item->nupUrl = row.nupUrl;
    item->nupTime = row.nupTime;
    item->note = row.note;
    item->compe = row.competitors;
    return item;
}

EngineItem* SqlDb::newItemOfKey(const QString& url, const QString& keyword, const QString& key, QObject* parent)
{
    // A keyword's items hold the keyword's own copies of its address and
    // text, and one copy of each engine name and area for all items: each
    // text apart costs some 50 to 100 bytes.
    auto* item = new EngineItem(parent);
    item->keywordId = keyword;
    item->proUrl = url;
    const EngineKeyParts parts = EngineKeyParts::of(key);
    item->engineName = m_sharedTexts.shared(parts.engineName);
    item->language = m_sharedTexts.shared(parts.language);
    return item;
}

QList<EngineItem*> SqlDb::placeItems(const QString& url, int projectIndex, const QString& keyword, int keywordIndex,
                                     const QStringList& keys,
                                     const std::function<EngineItem*(qsizetype position)>& storedItem, QObject* parent)
{
    QList<EngineItem*> items;
    items.reserve(keys.size());
    for (qsizetype position = 0; position < keys.size(); ++position) {
        // A key listed twice shares the item of its first place.
        const qsizetype first = keys.indexOf(keys.at(position));
        EngineItem* item = first < position ? items.at(first) : storedItem(position);
        if (!item) {
            // Not checked yet: an item for the first check to store, with
            // no time, as no check has stored a result for it.
            item = newItemOfKey(url, keyword, keys.at(position), parent);
            item->lupUrl = QStringLiteral("");
            item->nupUrl = QStringLiteral("");
        }
        item->projectIndex = projectIndex;
        item->keywordIndex = keywordIndex;
        item->engineIndex = int(position);
        items.append(item);
    }
    return items;
}

int SqlDb::averageEngienCountInAllProfiles()
{
    const QStringList urls = profilesList();
    if (urls.isEmpty())
        return 1;
    int keyCount = 1;
    for (const QString& url : urls)
        keyCount += splitList(enginesForProfile(url)).size();
    return std::max(1, keyCount / static_cast<int>(urls.size()));
}

QList<EngineItem*> SqlDb::enginesInDb()
{
    StoreRead read = readRows(QStringLiteral("SELECT * FROM engines ORDER BY id DESC"));
    return itemsOfRows(read, false);
}

QList<EngineItem*> SqlDb::enginesInProfile(const QString& url)
{
    const QString storedKeys = enginesForProfile(url);
    const QStringList keys = storedKeys.isEmpty() ? fullEngineListByProject(url) : splitList(storedKeys);
    const qsizetype rowLimit = keys.size() * keywordsForProfile(url).size();
    const QSet<QString> wanted(keys.cbegin(), keys.cend());

    QList<EngineItem*> items;
    StoreRead read = readRows(QStringLiteral("SELECT * FROM engines WHERE pro_url=? ORDER BY nup_time DESC"), {url});
    for (qsizetype rows = 0; rows < rowLimit && read.next(); ++rows) {
        if (wanted.contains(
                EngineKeyParts::keyOf(read.value(EngineName).toString(), read.value(EngineLanguage).toString())))
            items.append(engineItemFromRow(read.row(), false));
    }
    return read.wholeOrNone(items);
}

KeywordProject* SqlDb::keywordProjectByName(const QString& url)
{
    auto* project = new KeywordProject(this);
    StoreRead read = readRows(QStringLiteral("SELECT * FROM projects WHERE pro_url=?"), {url});
    // With several rows the last one wins.
    while (read.next()) {
        project->setUrl(read.value(ProjectUrl).toString());
        project->setCreateTime(read.value(ProjectCreateTime).toString());
        project->setKeywordCount(read.value(ProjectKeywordCount).toInt());
    }
    return project;
}

int SqlDb::engineCountFromKeyword(Keyword* keyword)
{
    if (!keyword)
        return 0;
    QSet<QString> keys;
    StoreRead read = readRows(QStringLiteral("SELECT engine_name, language FROM engines WHERE pro_url=? AND "
                                             "keyword_id=?"),
                              {keyword->projectUrl(), keyword->name()});
    while (read.next()) {
        const QString engineName = read.value(0).toString();
        if (engineName != QLatin1String("Caffeine"))
            keys.insert(EngineKeyParts::keyOf(engineName, read.value(1).toString()));
    }
    return read.failed() ? 0 : static_cast<int>(keys.size());
}
