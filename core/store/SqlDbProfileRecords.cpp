// Profile records: a profile's own projects row (extra text, creation time,
// sort position, engine keys, colours) and creating, removing, readdressing
// and copying profiles.
#include "core/store/SqlDb.h"

#include "core/ProgramClock.h"
#include "core/model/KeywordProject.h"
#include "core/store/EngineKeyParts.h"
#include "core/store/StoreRead.h"

#include <QDateTime>

namespace {

const QLatin1Char kListSeparator(',');
const QString kProfileOfAddress = QStringLiteral("SELECT 1 FROM projects WHERE pro_url=? LIMIT 1");

// An empty list joined is a null text, which would be stored as NULL; these
// columns take the empty text for "none".
QString joinedOrEmpty(const QStringList& parts, QLatin1Char separator)
{
    const QString joined = parts.join(separator);
    return joined.isNull() ? QStringLiteral("") : joined;
}

} // namespace

QString SqlDb::extraInfoOfProfile(const QString& url)
{
    return readRows(QStringLiteral("SELECT extra FROM projects WHERE pro_url=?"), {url}).firstText();
}

bool SqlDb::setExtraInfoForProfile(const QString& url, const QString& extra)
{
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("UPDATE projects SET extra=? WHERE pro_url=?"));
    bindValues(query, {extra, url});
    return execOrWarn(query, "storing a profile's extra information");
}

QString SqlDb::createDateForProfile(const QString& url)
{
    return readRows(QStringLiteral("SELECT create_time FROM projects WHERE pro_url=?"), {url}).firstText();
}

bool SqlDb::setProfileId(const QString& url, int sortId)
{
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("UPDATE projects SET sort_id=? WHERE pro_url=?"));
    bindValues(query, {sortId, url});
    return execOrWarn(query, "storing a profile's position");
}

bool SqlDb::updateKeyProject(KeywordProject* project)
{
    if (!project)
        return false;
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("UPDATE projects SET pro_url=?, create_time=?, keyword_count=? WHERE pro_url=?"));
    bindValues(query, {project->url(), project->createTime(), project->keywordCount(), project->url()});
    return execOrWarn(query, "updating a profile");
}

bool SqlDb::setEnginesForProfile(const QString& url, const QString& engines)
{
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("UPDATE projects SET engines=? WHERE pro_url=?"));
    bindValues(query, {engines, url});
    return execOrWarn(query, "storing a profile's engines");
}

bool SqlDb::setEnginesForAllProfiles(const QString& engines)
{
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("UPDATE projects SET engines=?"));
    bindValues(query, {engines});
    return execOrWarn(query, "storing every profile's engines");
}

QStringList SqlDb::distinctEngineListByProject(const QString& url)
{
    return readRowsOnThisThread(
               QStringLiteral("SELECT engine_name FROM engines WHERE pro_url=? GROUP BY engine_name ORDER BY MIN(id)"),
               {url})
        .texts();
}

QStringList SqlDb::distinctEngineListInKeyword(const QString& url, const QString& keyword)
{
    return readRowsOnThisThread(QStringLiteral("SELECT engine_name FROM engines WHERE pro_url=? AND keyword_id=? "
                                               "GROUP BY engine_name ORDER BY MIN(id)"),
                                {url, keyword})
        .texts();
}

QStringList SqlDb::enginesForKeyword(const QString& url, const QString& keyword)
{
    // One name per result row, repeats kept.
    return readRows(QStringLiteral("SELECT engine_name FROM engines WHERE pro_url=? AND keyword_id=? ORDER BY id"),
                    {url, keyword})
        .texts();
}

QString SqlDb::engineColor(const QString& url)
{
    return readRows(QStringLiteral("SELECT color FROM projects WHERE pro_url=?"), {url}).firstText();
}

bool SqlDb::setEngineColor(const QString& url, const QString& color)
{
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("UPDATE projects SET color=? WHERE pro_url=?"));
    bindValues(query, {color, url});
    return execOrWarn(query, "storing a profile's colours");
}

bool SqlDb::isAllEnginesSet()
{
    StoreRead read = readRows(QStringLiteral("SELECT engines FROM projects"));
    while (read.next()) {
        if (read.value(0).toString().isEmpty())
            return false;
    }
    return !read.failed();
}

QString SqlDb::colorForEngine(const QString& url, const QString& engineKey)
{
    // Entries "key:colour"; the colour is everything after the first ":".
    // The walk does not stop at a match: the last entry of the key wins.
    QString colour = QStringLiteral("");
    for (const QString& entry : engineColor(url).split(kListSeparator, Qt::SkipEmptyParts)) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        const QString key = colon < 0 ? entry : entry.left(colon);
        if (key == engineKey)
            colour = colon < 0 ? QStringLiteral("") : entry.mid(colon + 1);
    }
    return colour;
}

bool SqlDb::isKeyProjectExist(const QString& url)
{
    // "=" on text is exact and case-sensitive, like comparing every row.
    return readRows(kProfileOfAddress, {url}).next();
}

bool SqlDb::appendKeyProject(KeywordProject* project)
{
    if (!project)
        return false;
    bool exists = false;
    if (!findsRow(kProfileOfAddress, {project->url()}, &exists))
        return false;
    if (exists)
        return true;
    QSqlQuery query = newWriteQuery();
    query.prepare(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count) VALUES(:pro_url, "
                                 ":create_time, :keyword_count)"));
    query.bindValue(QStringLiteral(":pro_url"), project->url());
    query.bindValue(QStringLiteral(":create_time"), project->createTime());
    query.bindValue(QStringLiteral(":keyword_count"), project->keywordCount());
    return execOrWarn(query, "adding a profile");
}

bool SqlDb::removeKeyProject(KeywordProject* project)
{
    if (!project)
        return false;
    const QString url = project->url();
    const bool ok = runInTransaction([&] {
        bool removed = true;
        {
            QSqlQuery query = newWriteQuery();
            // The profile's keyword-group engine lists and its proxy
            // assignments go with it: a new profile at the same address must
            // not inherit them. Its notes stay.
            for (const char* statement :
                 {"DELETE FROM projects WHERE pro_url =?", "DELETE FROM keywords WHERE pro_id =?",
                  "DELETE FROM engines WHERE pro_url =?", "DELETE FROM groups WHERE pro_url =?"}) {
                query.prepare(QLatin1String(statement));
                bindValues(query, {url});
                removed = removed && execOrWarn(query, statement);
            }
        }
        return removed && removeProxyAssignmentsOf(url);
    });
    if (ok)
        runVacuum();
    return ok;
}

bool SqlDb::removeProxyAssignmentsOf(const QString& url)
{
    // Entries "profile address#engine key" joined by ",".
    QList<QPair<QVariant, QString>> changed;
    {
        StoreRead read = readRows(QStringLiteral("SELECT id, engines FROM proxy"));
        while (read.next()) {
            const QStringList entries = read.value(1).toString().split(kListSeparator, Qt::SkipEmptyParts);
            QStringList kept;
            for (const QString& entry : entries) {
                if (entry.section(QLatin1Char('#'), 0, 0) != url)
                    kept.append(entry);
            }
            if (kept.size() != entries.size())
                changed.append({read.value(0), joinedOrEmpty(kept, kListSeparator)});
        }
        if (!readServesChange(read))
            return false;
    }
    QSqlQuery update = newWriteQuery();
    update.prepare(QStringLiteral("UPDATE proxy SET engines=? WHERE id=?"));
    for (const auto& [id, engines] : changed) {
        bindValues(update, {engines, id});
        if (!execOrWarn(update, "removing a profile's proxy assignments"))
            return false;
    }
    return true;
}

bool SqlDb::renameProfile(const QString& oldUrl, const QString& newUrl)
{
    // Renaming onto an existing profile would merge two profiles' keywords,
    // history and notes; an empty address would lose the profile.
    bool taken = false;
    if (!newUrl.trimmed().isEmpty() && !findsRow(kProfileOfAddress, {newUrl}, &taken))
        return false;
    if (newUrl.trimmed().isEmpty() || taken) {
        qCWarning(lcStore) << "rename refused: the new address is empty or already a profile";
        m_lastWriteProblem = StoreProblem::None;
        return false;
    }
    return runInTransaction([&] {
        QSqlQuery query = newWriteQuery();
        int step = 0;
        for (const char* statement :
             {"UPDATE projects SET pro_url=? WHERE pro_url=?", "UPDATE keywords SET pro_id=? WHERE pro_id=?",
              "UPDATE engines SET pro_url=? WHERE pro_url=?", "UPDATE note SET pro_url=? WHERE pro_url=?",
              "UPDATE groups SET pro_url=? WHERE pro_url=?"}) {
            query.prepare(QLatin1String(statement));
            bindValues(query, {newUrl, oldUrl});
            const bool done = execOrWarn(query, statement);
            if (++step <= 2)
                qCDebug(lcStore).noquote() << QStringLiteral("%1:: ").arg(step) << done;
            if (!done)
                return false;
        }
        // The assignment entries carry profile addresses: every proxy's
        // assigned areas are emptied, other profiles' too (the command warns
        // about it).
        query.prepare(QStringLiteral("UPDATE proxy SET engines=''"));
        return execOrWarn(query, "clearing the proxy assignments");
    });
}

bool SqlDb::duplicateProfiles(const QStringList& newUrls, const QStringList& keywords, const QStringList& engineKeys)
{
    return runInTransaction([&] {
        for (const QString& newUrl : newUrls) {
            const QString url = newUrl.trimmed();
            bool exists = false;
            if (!url.isEmpty() && !findsRow(kProfileOfAddress, {url}, &exists))
                return false;
            if (url.isEmpty() || exists)
                continue;
            QSqlQuery profile = newWriteQuery();
            profile.prepare(QStringLiteral("INSERT INTO projects(pro_url, create_time, engines) VALUES(?, ?, ?)"));
            bindValues(profile, {url, ProgramClock::now().toString(QStringLiteral("yyyy-MM-dd(hh:mm:ss)")),
                                 joinedOrEmpty(engineKeys, kListSeparator)});
            const bool stored = execOrWarn(profile, "adding a profile");
            qCDebug(lcStore) << profile.lastQuery() << url << stored;
            if (!stored || !insertNewKeywords(url, keywords, engineKeys))
                return false;
        }
        return true;
    });
}

bool SqlDb::insertNewKeywords(const QString& url, const QStringList& keywords, const QStringList& engineKeys)
{
    // The caller holds a transaction, so a keyword listed twice is written
    // once: the second test sees the first insertion.
    QSqlQuery keywordRow = newWriteQuery();
    keywordRow.prepare(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES(?, ?, ?)"));
    // An empty result row per engine key stands for the variant until its
    // first check. A key listed twice, or a row that is already there, hits
    // the unique index and is left out, as a plain insert of it would be;
    // any other failure undoes the whole operation.
    QSqlQuery resultRow = newWriteQuery();
    resultRow.prepare(QStringLiteral(
        "INSERT OR IGNORE INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, lup_time, nup_rank, "
        "nup_url, nup_time, pro_url) VALUES(?, ?, ?, '', '', '', '', '', '', ?)"));
    for (const QString& text : keywords) {
        const QString keyword = text.trimmed();
        bool exists = false;
        if (!keyword.isEmpty() && !findsKeyword(url, keyword, &exists))
            return false;
        if (keyword.isEmpty() || exists)
            continue;
        bindValues(keywordRow, {url, ProgramClock::nowText(), keyword});
        const bool keywordStored = execOrWarn(keywordRow, "adding a keyword");
        qCDebug(lcStore).noquote() << "k insert: " << keywordStored;
        if (!keywordStored)
            return false;
        for (const QString& key : engineKeys) {
            const EngineKeyParts parts = EngineKeyParts::of(key);
            bindValues(resultRow, {keyword, parts.engineName, parts.language, url});
            const bool rowStored = execOrWarn(resultRow, "adding a result row");
            qCDebug(lcStore).noquote() << "e insert: " << rowStored;
            if (!rowStored)
                return false;
        }
    }
    return true;
}
