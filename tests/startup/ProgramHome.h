#pragma once

// What the tests of the program as a whole share: the lines its verbose log
// shows, where its files lie in a temporary home, and the data and options
// files read or prepared through a connection of their own, the way another
// program would.

#include "tests/startup/ProgramProcess.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/MappedText.h"
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QSize>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <sys/stat.h>
#include <unistd.h>

namespace programhome {

// Warnings that mean an unclean end.
inline const char* const exitWarnings[] = {
    "QThread: Destroyed while thread is still running",
    "QSqlDatabasePrivate::removeDatabase",
    "still in use",
    "QObject::~QObject: Timers cannot be stopped from another thread",
    "check workers still running",
};

inline const char* const mainWindowLine = "quorvane: visible window MainWindow";
// The verbose start's line once the window is up; and once its start-up
// load has ended, with the event loop running.
inline const char* const windowShownLine = "quorvane: main window shown in ";
inline const char* const loadedLine = "quorvane: profiles loaded in ";

inline QString socketPath(const TemporaryHome& home)
{
    return home.path() + QStringLiteral("/runtime/Quorvane_3.5.0-uid") + QString::number(::getuid());
}

// The running instance listens once its socket exists and answers once its
// start-up load has ended in its event loop.
inline bool waitForServer(const TemporaryHome& home, Program& program)
{
    return program.waitForLine(QLatin1String(loadedLine)) && QFileInfo::exists(socketPath(home));
}

inline QString settingsPath(const TemporaryHome& home)
{
    return home.path() + QStringLiteral("/.config/Quorvane/Quorvane.conf");
}

inline QString dataPath(const TemporaryHome& home)
{
    return home.path() + QStringLiteral("/.local/share/Quorvane/data.db");
}

inline QString optionsPath(const TemporaryHome& home)
{
    return home.path() + QStringLiteral("/.config/Quorvane/settings.db");
}

// Runs statements on a connection of its own, closed again at once, so that
// the program's files are read (or prepared) the way another program would.
inline QList<QVariantList> rowsOf(const QString& file, const QStringList& statements)
{
    QList<QVariantList> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            for (const QString& sql : statements) {
                if (!query.exec(sql)) {
                    qWarning() << sql << query.lastError().text();
                    continue;
                }
                while (query.next()) {
                    QVariantList row;
                    for (int i = 0; i < query.record().count(); ++i)
                        row.append(query.value(i));
                    rows.append(row);
                }
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
    return rows;
}

inline int countRows(const QString& file, const QString& sql)
{
    const QList<QVariantList> rows = rowsOf(file, {sql});
    return rows.isEmpty() ? -1 : rows.first().value(0).toInt();
}

inline int unixMode(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// The modification time to the nanosecond, and the bytes.
struct FileState
{
    qint64 seconds = -1;
    qint64 nanoseconds = -1;
    QByteArray bytes;

    static FileState of(const QString& path)
    {
        FileState state;
        struct stat status = {};
        if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
            state.seconds = status.st_mtim.tv_sec;
            state.nanoseconds = status.st_mtim.tv_nsec;
        }
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            state.bytes = file.readAll();
        return state;
    }
    bool operator==(const FileState& other) const
    {
        return seconds == other.seconds && nanoseconds == other.nanoseconds && bytes == other.bytes;
    }
};

// A clean end leaves the data file alone: no write-ahead log, no log index.
inline bool hasLogFiles(const QString& data)
{
    return QFileInfo::exists(data + QStringLiteral("-wal")) || QFileInfo::exists(data + QStringLiteral("-shm"));
}

// The tables of the data file in their full layout, as an earlier run of the
// program leaves them; the program adds what is missing.
inline const char* const projectsTable =
    "CREATE TABLE projects(id INTEGER PRIMARY KEY AUTOINCREMENT, pro_url VARCHAR(100) NOT NULL, create_time "
    "VARCHAR(20), keyword_count INTEGER, groupname TEXT, color TEXT, engines TEXT, category TEXT, extra TEXT, sort_id "
    "INTEGER, compe TEXT)";
inline const char* const keywordsTable =
    "CREATE TABLE keywords(id INTEGER PRIMARY KEY AUTOINCREMENT, pro_id VARCHAR(100) NOT NULL, create_time "
    "VARCHAR(20), keyword_name VARCHAR(50) NOT NULL, groupname VARCHAR(50), extra TEXT, sort_id INTEGER)";
inline const char* const enginesTable =
    "CREATE TABLE engines(id INTEGER PRIMARY KEY AUTOINCREMENT, keyword_id VARCHAR(100) NOT NULL, engine_name "
    "VARCHAR(10), language VARCHAR(20), lup_rank INTEGER, lup_url VARCHAR(100), lup_time VARCHAR(20), nup_rank "
    "INTEGER, nup_url VARCHAR(100), nup_time VARCHAR(20) NOT NULL, pro_url VARCHAR(100), note TEXT, compe TEXT)";

// count results of widgets-shop.com a second apart from day on, for the
// keywords "history keyword 0" to "history keyword 199": years of history
// whose index entries spread over many pages.
inline QString historyRows(int count, const char* day)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) INSERT INTO "
                          "engines(keyword_id, engine_name, language, nup_rank, nup_url, nup_time, pro_url) SELECT "
                          "'history keyword ' || (i * 7 % 200), 'Ask', 'USA_English', 11 + i % 89, "
                          "'http://widgets-shop.com/page-' || i, datetime('%2 08:00:00', '+' || i || ' seconds'), "
                          "'widgets-shop.com' FROM n")
        .arg(count - 1)
        .arg(QLatin1String(day));
}

// The engine answers the keywords of answered at once (rank 1 for the
// profile) and keeps every other request waiting.
inline void answerOnly(FixtureHttpServer& engines, const QStringList& answered)
{
    for (const QString& keyword : answered)
        engines.addRoute(FixtureRoute::at(QStringLiteral("www.ask.com"), QStringLiteral("/web"))
                             .withQueryItem(QStringLiteral("q"), keyword),
                         FixtureResponse::file(QStringLiteral("checking/ask_page0.html")));
    engines.setDefaultResponse(FixtureResponse::stall());
}

inline bool makeDataFolder(const TemporaryHome& home)
{
    return QDir().mkpath(QFileInfo(dataPath(home)).path());
}

// Options stored before the start, as the Options dialog would leave them.
inline void storeOptions(const TemporaryHome& home, const QList<QPair<QString, QVariant>>& options)
{
    QDir().mkpath(QFileInfo(optionsPath(home)).path());
    QStringList statements{QStringLiteral("CREATE TABLE IF NOT EXISTS settings (key PRIMARY KEY ON CONFLICT "
                                          "REPLACE, value)")};
    for (const auto& [key, value] : options)
        statements << QStringLiteral("INSERT INTO settings VALUES ('configuration/%1', %2)").arg(key, value.toString());
    rowsOf(optionsPath(home), statements);
}

using ::mappedText;

// English), and its keywords in this order.
inline QStringList shopProfile(const QStringList& keywords)
{
    QStringList statements{QLatin1String(projectsTable), QLatin1String(keywordsTable), QLatin1String(enginesTable),
                           QStringLiteral("INSERT INTO projects(pro_url, create_time, engines) VALUES "
                                          "('widgets-shop.com', '2024-05-01(10:00:00)', 'Ask_USA_English')")};
    for (const QString& keyword : keywords)
        statements << QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES "
                                     "('widgets-shop.com', '2024-05-01 10:00:00', '%1')")
                          .arg(keyword);
    return statements;
}

// The options of a home whose start checks every profile, one result page
// each, with no update check and no pop-up; more options beside them.
inline void storeCheckAtStartOptions(const TemporaryHome& home, const QList<QPair<QString, QVariant>>& more = {})
{
    storeOptions(home, QList<QPair<QString, QVariant>>{{QStringLiteral("autoUpdateOnStartup"), 1},
                                                       {QStringLiteral("checkForUpdatesOnStartup"), 0},
                                                       {QStringLiteral("showPopupAfterProfilesAutoUpdated"), 0},
                                                       {QStringLiteral("resultDepth"), 10}} +
                           more);
}

// The results of the profile the engine answered (rank 1).
inline const QString storedAnswers = QStringLiteral(
    "SELECT count(*) FROM engines WHERE pro_url='widgets-shop.com' AND engine_name='Ask' AND nup_rank=1");


// keywords keywords of widgets-shop.com with days results each (rank 1 to 89),
// keyword after keyword: the rows of each keyword, its newest ones too, lie
// together in the result table's pages.
inline QStringList profileWithHistoryByKeyword(int keywords, int days)
{
    return {QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count, engines) VALUES "
                           "('widgets-shop.com', '2024-01-01(10:00:00)', %1, 'Ask_USA_English')")
                .arg(keywords),
            QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < %1) INSERT INTO "
                           "keywords(pro_id, create_time, keyword_name) SELECT 'widgets-shop.com', "
                           "'2024-01-01 10:00:00', 'history keyword ' || i FROM k")
                .arg(keywords - 1),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) INSERT INTO "
                           "engines(keyword_id, engine_name, language, lup_rank, nup_rank, nup_url, nup_time, "
                           "pro_url) SELECT 'history keyword ' || (i / %2), 'Ask', 'USA_English', 1 + i % 89, "
                           "1 + (i + 1) % 89, 'http://widgets-shop.com/page-' || i, date('2024-01-01', '+' || "
                           "(i % %2) || ' days') || ' 08:00:00', 'widgets-shop.com' FROM n")
                .arg(keywords * days - 1)
                .arg(days)};
}

// Writes garbage over count leaf pages of the result table, from the middle
// of the table on, as a failing disk or a stray write would leave them.
// False when the pages cannot be found (SQLite without its page statistics).
inline bool damageResultPages(const QString& file, int count)
{
    const QList<QVariantList> pageSize = rowsOf(file, {QStringLiteral("PRAGMA page_size")});
    const QList<QVariantList> leaves = rowsOf(
        file, {QStringLiteral("SELECT pageno FROM dbstat WHERE name='engines' AND pagetype='leaf' ORDER BY path")});
    if (pageSize.isEmpty() || leaves.size() < 2 * count)
        return false;
    const qint64 size = pageSize.first().value(0).toLongLong();
    QFile data(file);
    if (!data.open(QIODevice::ReadWrite))
        return false;
    const qsizetype first = leaves.size() / 2 - count / 2;
    for (qsizetype leaf = first; leaf < first + count; ++leaf) {
        if (!data.seek((leaves.at(leaf).value(0).toLongLong() - 1) * size) ||
            data.write(QByteArray(int(size), char(0xa5))) != size)
            return false;
    }
    return true;
}

// The program's one box of a damaged data file, as its quit timer lists it:
// one Cancel button, as the text asks, and no default; the file named, for
// what is wrong with it.
inline bool saysFileIsDamaged(const QString& errors, const QString& data)
{
    return errors.contains(QLatin1String("quorvane: visible window QMessageBox \"Cannot open database\" [Cancel]\n")) &&
           errors.count(QLatin1String("quorvane: visible window QMessageBox ")) == 1 &&
           errors.contains(
               QStringLiteral(
                   "quorvane: message box text \"The data file %1 is damaged or is not a Quorvane data file.")
                   .arg(data));
}

// The first start's window of 800 x 600 on the offscreen screen, 800 wide:
// as wide as the screen leaves beside the window's frame.
inline bool fitsOffscreenWidth(const QSize& size)
{
    return size.height() == 600 && size.width() <= 800 && size.width() >= 790;
}

} // namespace programhome
