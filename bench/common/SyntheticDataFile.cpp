/*
 * Builds a benchmark data file of generated check history once and reuses it until its layout
 * version changes. ensureExists looks for a versioned marker beside the file; when none is there
 * it empties the folder and lets the store create the schema by opening the file. It then resets
 * the store instance and has fillHistory write profiles, keywords and result rows over a separate
 * QSQLITE connection, writing the marker only after that succeeds. Names and times come from
 * helpers that depend only on their arguments and the layout, so benchmarks can compute the same
 * values again when checking what they read. openStore and openOnceThroughStore both point the
 * options singleton at the file before asking for the store instance.
 */
#include "bench/common/SyntheticDataFile.h"

#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace {

const QString kConnection = QStringLiteral("generator");

// Prints the statement and the driver's error when it fails, so callers can chain calls with &&
// and stop at the first failure.
bool run(QSqlQuery& query, const QString& sql)
{
    if (query.exec(sql))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(query.lastError().text()));
    return false;
}

// The result indexes slow the bulk insert down many times; they are taken out
// and built once at the end. Hands back their statements.
QStringList dropResultIndexes(QSqlQuery& query)
{
    // "sql IS NOT NULL" leaves out the automatic indexes SQLite makes for UNIQUE and PRIMARY KEY
    // constraints, which cannot be dropped and have no statement to rebuild them from.
    run(query, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name='engines' "
                              "AND sql IS NOT NULL"));
    // The whole result is read into lists before any DROP, because running another statement on
    // the same query throws away the rows not yet read.
    QStringList names;
    QStringList statements;
    while (query.next()) {
        names.append(query.value(0).toString());
        statements.append(query.value(1).toString());
    }
    for (const QString& name : names)
        run(query, QStringLiteral("DROP INDEX \"%1\"").arg(name));
    return statements;
}

} // namespace

SyntheticDataFile::Layout SyntheticDataFile::historyYearLayout()
{
    Layout layout;
    layout.profiles = 200;
    layout.keywords = 10000;
    layout.keywordsOfFirstProfile = keywordsOfLargeProfile;
    layout.days = 365;
    return layout;
}

const SyntheticDataFile& SyntheticDataFile::yearOfHistory()
{
    // Built on the first call and kept for the process; it uses the default Layout, not
    // historyYearLayout, so all 200 profiles get 10000 / 200 = 50 keywords each.
    static const SyntheticDataFile file(QStringLiteral(QUORVANE_YEAR_OF_HISTORY_DIR "/store-year.db"), Layout());
    return file;
}

SqlDb* SyntheticDataFile::openStore() const
{
    ProgramOptions::instance()->setDataFilePath(m_path);
    return SqlDb::instance();
}

SyntheticDataFile::SyntheticDataFile(const QString& path, const Layout& layout) : m_path(path), m_layout(layout) {}

QString SyntheticDataFile::path() const
{
    return m_path;
}

const SyntheticDataFile::Layout& SyntheticDataFile::layout() const
{
    return m_layout;
}

QString SyntheticDataFile::readyMarker() const
{
    // For example "store-year.db.ready-v1"; raising layoutVersion changes the name, so the old
    // marker no longer counts and ensureExists makes the file again.
    return m_path + QStringLiteral(".ready-v%1").arg(m_layout.layoutVersion);
}

int SyntheticDataFile::keywordsOfProfile(int profile) const
{
    const bool firstIsLarge = m_layout.keywordsOfFirstProfile > 0;
    if (firstIsLarge && profile == 0)
        return m_layout.keywordsOfFirstProfile;
    const int sharing = firstIsLarge ? m_layout.profiles - 1 : m_layout.profiles;
    const int rest = firstIsLarge ? m_layout.keywords - m_layout.keywordsOfFirstProfile : m_layout.keywords;
    const int index = firstIsLarge ? profile - 1 : profile;
    // The remaining keywords are split evenly, and the first rest % sharing profiles get one
    // extra. With historyYearLayout, profile 0 gets 500 and 199 profiles share 9500: 9500 / 199 =
    // 47 remainder 147, so profiles 1 to 147 get 48 and profiles 148 to 199 get 47. The split
    // needs sharing above 0.
    return rest / sharing + (index < rest % sharing ? 1 : 0);
}

QString SyntheticDataFile::profileUrl(int profile)
{
    return QStringLiteral("www.site-%1.com").arg(profile, 3, 10, QLatin1Char('0'));
}

QString SyntheticDataFile::keywordName(int profile, int keyword)
{
    return QStringLiteral("blue widget %1 model %2").arg(profile).arg(keyword);
}

QString SyntheticDataFile::dayText(int day) const
{
    return m_layout.firstDay.addDays(day).toString(QStringLiteral("yyyy-MM-dd"));
}

QString SyntheticDataFile::checkTime(int day, int keyword) const
{
    // Keywords are checked 7 s apart from 08:00, so keyword 100 gives 08:11:40; QTime::addSecs
    // wraps past midnight without moving the date.
    return QDateTime(m_layout.firstDay.addDays(day), QTime(8, 0).addSecs(keyword * 7))
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

bool SyntheticDataFile::ensureExists() const
{
    if (QFile::exists(readyMarker()))
        return true;
    std::fprintf(stderr, "Generating %s (made once, kept in the build tree)\n", qPrintable(m_path));
    const QString folder = QFileInfo(m_path).absolutePath();
    QDir().mkpath(folder);
    // Every plain file in the folder is removed, including an older data file, its marker and any
    // SQLite side files, so the store starts on an empty file.
    for (const QString& old : QDir(folder).entryList(QDir::Files))
        QFile::remove(folder + QLatin1Char('/') + old);

    // The store makes the schema, exactly as at a first start.
    ProgramOptions::instance()->setDataFilePath(m_path);
    if (!SqlDb::instance()->isOpen())
        return false;
    // The store is opened only to create the schema, then reset before the bulk writer opens its
    // own connection on the same file.
    SqlDb::resetInstance();
    if (!fillHistory())
        return false;
    // The empty marker is written last, so an interrupted or failed fill leaves no marker and the
    // next run starts over.
    QFile marker(readyMarker());
    return marker.open(QIODevice::WriteOnly);
}

bool SyntheticDataFile::openOnceThroughStore() const
{
    QElapsedTimer timer;
    timer.start();
    ProgramOptions::instance()->setDataFilePath(m_path);
    // The measured time covers opening plus whatever schema update the store does on this file.
    const bool open = SqlDb::instance()->isOpen();
    SqlDb::resetInstance();
    std::fprintf(stderr, "first open through the store (schema brought up to date): %.1f s\n",
                 timer.elapsed() / 1000.0);
    return open;
}

// Writes the history straight into a file whose schema the store made, as
// fast as SQLite allows: no journal, no sync, one transaction, the result
// indexes built once at the end. The program itself never writes this way.
bool SyntheticDataFile::fillHistory() const
{
    bool ok = false;
    {
        // The inner block destroys db and query before removeDatabase, which needs the connection
        // to be out of use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(m_path);
        if (db.open()) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            // With journal and sync off, a crash can leave the file damaged, but no marker is
            // written then, so it is remade. A negative cache_size is in KiB, about 1 GB here.
            for (const char* pragma : {"PRAGMA journal_mode=OFF", "PRAGMA synchronous=OFF",
                                       "PRAGMA cache_size=-1000000", "PRAGMA temp_store=MEMORY", "PRAGMA threads=4"})
                run(query, QLatin1String(pragma));
            const QStringList indexStatements = dropResultIndexes(query);

            QElapsedTimer timer;
            timer.start();
            // Short-circuits, so no COMMIT is sent once a write fails.
            ok = run(query, QStringLiteral("BEGIN")) && writeProfilesAndKeywords(db) && writeResultRows(db) &&
                 run(query, QStringLiteral("COMMIT"));
            std::fprintf(stderr, "  rows written in %.0f s; building the indexes\n", timer.elapsed() / 1000.0);
            // Once ok is false the remaining index statements are skipped.
            for (const QString& statement : indexStatements)
                ok = ok && run(query, statement);
            std::fprintf(stderr, "  done in %.0f s\n", timer.elapsed() / 1000.0);
        }
    }
    QSqlDatabase::removeDatabase(kConnection);
    return ok;
}

bool SyntheticDataFile::writeProfilesAndKeywords(QSqlDatabase& db) const
{
    QSqlQuery project(db);
    project.prepare(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count, engines, sort_id) "
                                   "VALUES(?, ?, ?, ?, ?)"));
    QSqlQuery keyword(db);
    keyword.prepare(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name, sort_id) "
                                   "VALUES(?, ?, ?, ?)"));
    for (int p = 0; p < m_layout.profiles; ++p) {
        project.addBindValue(profileUrl(p));
        project.addBindValue(QStringLiteral("2025-01-01(08:00:00)"));
        project.addBindValue(keywordsOfProfile(p));
        project.addBindValue(m_layout.engineKeys.join(QLatin1Char(',')));
        // The first profile gets the highest sort_id: with 200 profiles, profile 0 gets 200 and
        // profile 199 gets 1.
        project.addBindValue(m_layout.profiles - p);
        if (!project.exec())
            return false;
        for (int k = 0; k < keywordsOfProfile(p); ++k) {
            // pro_id receives the profile's URL text, the same value the result rows carry in
            // pro_url.
            keyword.addBindValue(profileUrl(p));
            keyword.addBindValue(checkTime(0, k));
            keyword.addBindValue(keywordName(p, k));
            keyword.addBindValue(k);
            if (!keyword.exec())
                return false;
        }
    }
    return true;
}

bool SyntheticDataFile::writeResultRows(QSqlDatabase& db) const
{
    // One statement per keyword and day: all its variants.
    QString insertSql = QStringLiteral("INSERT INTO engines(nup_time, keyword_id, engine_name, language, lup_rank, "
                                       "lup_url, lup_time, nup_rank, nup_url, pro_url) VALUES");
    // One row tuple per engine key; five keys give five tuples and 50 placeholders, so each exec
    // writes all variants of a keyword and day.
    for (int e = 0; e < m_layout.engineKeys.size(); ++e)
        insertSql += (e ? QStringLiteral(",") : QString()) + QStringLiteral("(?,?,?,?,?,?,?,?,?,?)");
    QSqlQuery rows(db);
    rows.prepare(insertSql);
    // A fixed seed: every run makes the same file.
    QRandomGenerator random(4711);
    QElapsedTimer timer;
    timer.start();
    for (int day = 0; day < m_layout.days; ++day) {
        for (int p = 0; p < m_layout.profiles; ++p) {
            const QString url = profileUrl(p);
            for (int k = 0; k < keywordsOfProfile(p); ++k) {
                const QString name = keywordName(p, k);
                const QString time = checkTime(day, k);
                // The previous day's time becomes lup_time; on day 0 there is no earlier check, so
                // it repeats the current time.
                const QString earlier = day ? checkTime(day - 1, k) : time;
                int position = 0;
                for (const QString& key : m_layout.engineKeys) {
                    const int rank = static_cast<int>(random.bounded(-1, 101));
                    const QString found =
                        rank > 0 ? QStringLiteral("http://%1/page-%2.html").arg(url).arg(rank) : QString();
                    // The key is split at its first '_': "Google_United Kingdom_English" gives
                    // engine "Google" and language "United Kingdom_English".
                    const int separator = key.indexOf(QLatin1Char('_'));
                    // position restarts at 0 for each keyword and day, so each pass overwrites the
                    // same placeholders; keyword_id gets the keyword's name. The last and new rank
                    // and URL are the same values.
                    rows.bindValue(position++, time);
                    rows.bindValue(position++, name);
                    rows.bindValue(position++, key.left(separator));
                    rows.bindValue(position++, key.mid(separator + 1));
                    rows.bindValue(position++, rank);
                    rows.bindValue(position++, found);
                    rows.bindValue(position++, earlier);
                    rows.bindValue(position++, rank);
                    rows.bindValue(position++, found);
                    rows.bindValue(position++, url);
                }
                if (!rows.exec()) {
                    std::fprintf(stderr, "%s\n", qPrintable(rows.lastError().text()));
                    return false;
                }
            }
        }
        // Reports progress on days 0, 30, ... 360.
        if (day % 30 == 0)
            std::fprintf(stderr, "  day %d of %d (%.0f s)\n", day, m_layout.days, timer.elapsed() / 1000.0);
    }
    return true;
}
