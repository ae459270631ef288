#pragma once

// Shared set-up of the main-window view tests: a temporary home with a data
// file of three profiles, a clock fixed at noon of 2026-03-20, and helpers
// to drive the window and read its tree, summary and detail table.
//
// shop.com   engines Google_USA_English, Bing_United Kingdom_English,
//            Yahoo_USA_English (stored in this order, not engine order);
//            groups "#Colours##Empty#Alpha": Colours {blue, red}, Alpha {zeta},
//            Empty {}; apple and cheap ungrouped; category "Shops".
// empty.net  no keywords, a stored group "Old".
// lonely.org one keyword without any result row.

#include "app/MainWindow.h"
#include "core/ProgramClock.h"
#include "core/model/EngineItem.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"
#include "tests/support/LoadedMainWindow.h"
#include "tests/support/ProfileTreeRows.h"
#include "tests/support/TemporaryHome.h"

#include <QAction>
#include <QDate>
#include <QLoggingCategory>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace views {

inline const QString shop = QStringLiteral("shop.com");
inline const QString emptyProfile = QStringLiteral("empty.net");
inline const QString lonely = QStringLiteral("lonely.org");
inline const QDate today(2026, 3, 20);

inline QString dayText(int daysAgo)
{
    return today.addDays(-daysAgo).toString(Qt::ISODate);
}

inline bool runSql(const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(SqlDb::instance()->database());
    if (!query.prepare(sql))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}

// One stored check of a keyword's engine variant, daysAgo days before today,
// with the previous check a day earlier.
inline bool addResult(const QString& url, const QString& keyword, const QString& engine, const QString& language,
                      int daysAgo, int rank, int previousRank, const QString& foundUrl = QString())
{
    return runSql(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, lup_time, "
                                 "nup_rank, nup_url, nup_time, pro_url) VALUES (?, ?, ?, ?, '', ?, ?, ?, ?, ?)"),
                  {keyword, engine, language, previousRank, dayText(daysAgo + 1) + QStringLiteral(" 09:00:00"), rank,
                   foundUrl, dayText(daysAgo) + QStringLiteral(" 09:00:00"), url});
}

inline bool addKeyword(const QString& url, const QString& name, const QString& group = QString(),
                       const QString& extra = QString(), int sortId = 0)
{
    return runSql(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name, groupname, extra, sort_id) "
                                 "VALUES (?, '2026-01-01 10:00:00', ?, ?, ?, ?)"),
                  {url, name, group, extra, sortId});
}

inline bool seed()
{
    bool ok = runSql(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count, groupname, engines, "
                                    "category, extra) VALUES (?, ?, 5, ?, ?, 'Shops', 'Main shop')"),
                     {shop, QStringLiteral("2026-01-01(10:00:00)"), QStringLiteral("#Colours##Empty#Alpha"),
                      QStringLiteral("Google_USA_English,Bing_United Kingdom_English,Yahoo_USA_English")});
    ok &= runSql(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count, groupname, engines) "
                                "VALUES (?, '2026-01-02(10:00:00)', 0, 'Old', 'Google_USA_English')"),
                 {emptyProfile});
    ok &= runSql(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count, engines) "
                                "VALUES (?, '2026-01-03(10:00:00)', 1, 'Google_USA_English')"),
                 {lonely});
    ok &= runSql(QStringLiteral("INSERT INTO category(category) VALUES ('Shops'), ('Nothing')"));
    // Customised order: red before blue.
    ok &= addKeyword(shop, QStringLiteral("apple"), QString(), QString(), 5);
    ok &= addKeyword(shop, QStringLiteral("blue"), QStringLiteral("Colours"), QStringLiteral("top seller"), 2);
    ok &= addKeyword(shop, QStringLiteral("cheap"), QString(), QString(), 3);
    ok &= addKeyword(shop, QStringLiteral("red"), QStringLiteral("Colours"), QString(), 1);
    ok &= addKeyword(shop, QStringLiteral("zeta"), QStringLiteral("Alpha"), QString(), 4);
    ok &= addKeyword(lonely, QStringLiteral("lonely keyword"));

    const QString google = QStringLiteral("Google");
    const QString bing = QStringLiteral("Bing");
    const QString yahoo = QStringLiteral("Yahoo");
    const QString usa = QStringLiteral("USA_English");
    const QString uk = QStringLiteral("United Kingdom_English");
    // blue: 7 after 9, 25 after 20, 45 after 45; its best Google rank was 4.
    ok &= addResult(shop, "blue", google, usa, 3, 4, 6, QStringLiteral("http://shop.com/blue-old"));
    ok &= addResult(shop, "blue", google, usa, 0, 7, 9, QStringLiteral("http://shop.com/blue"));
    ok &= addResult(shop, "blue", bing, uk, 0, 25, 20, QStringLiteral("file:///etc/passwd"));
    ok &= addResult(shop, "blue", yahoo, usa, 0, 45, 45);
    // red: dropped out (0 after 7), failed (-1 after 8), first found (3 after 0).
    ok &= addResult(shop, "red", google, usa, 0, 0, 7);
    ok &= addResult(shop, "red", bing, uk, 0, -1, 8);
    ok &= addResult(shop, "red", yahoo, usa, 0, 3, 0, QStringLiteral("https://shop.com/red"));
    // cheap: better (9 after 12) today, the rest checked yesterday.
    ok &= addResult(shop, "cheap", google, usa, 0, 9, 12);
    ok &= addResult(shop, "cheap", bing, uk, 1, 12, 9);
    ok &= addResult(shop, "cheap", yahoo, usa, 1, 60, 61);
    // apple: nothing checked for two days.
    for (const auto& [engine, language] : {std::pair{google, usa}, {bing, uk}, {yahoo, usa}})
        ok &= addResult(shop, "apple", engine, language, 2, 30, 31);
    // zeta: a rank 10 a week ago, 13 today (Google only).
    ok &= addResult(shop, "zeta", google, usa, 7, 10, 11);
    ok &= addResult(shop, "zeta", google, usa, 0, 13, 10);
    return ok;
}

// A check's finished result for a loaded engine variant, recorded now as a
// run records it.
inline bool recordCheck(ProfileSession* session, const QString& url, const QString& keyword, const QString& engine,
                        const QString& language, int rank, const QString& foundUrl = QString())
{
    EngineItem result;
    result.proUrl = url;
    result.keywordId = keyword;
    result.engineName = engine;
    result.language = language;
    result.nupRank = rank;
    result.nupUrl = foundUrl;
    result.nupTime = ProgramClock::nowText();
    return session->recordResult(result);
}

// The options of a quiet window: no update check, no schedule, no pop-up.
inline void setQuietOptions()
{
    ProgramOptions* options = ProgramOptions::instance();
    options->setDefault();
    options->setCheckForUpdatesOnStartup(false);
    options->setScheduleEnabled(false);
    options->setAutoUpdateOnStartup(false);
    options->setShowPopupAfterProfilesAutoUpdated(false);
    options->save();
}

struct ViewsBench
{
    std::unique_ptr<TemporaryHome> home;

    bool start()
    {
        home = std::make_unique<TemporaryHome>();
        if (!home->isValid())
            return false;
        QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
        ProgramClock::startAt(QDateTime(today, QTime(12, 0)));
        setQuietOptions();
        return SqlDb::instance()->isOpen() && seed();
    }

    void startCase()
    {
        ModalSeam::reset();
        ModalSeam::setStrict(true);
        setQuietOptions();
    }

    QString finishCase()
    {
        const QString errors = ModalSeam::errors().join(QLatin1Char('\n'));
        ModalSeam::reset();
        return errors;
    }

    void stop()
    {
        ProgramOptions::destroyInstance();
        SqlDb::resetInstance();
        ProgramClock::reset();
        home.reset();
    }
};

// A window whose start-up load has ended.
inline std::unique_ptr<MainWindow> loadedWindow()
{
    return loadedMainWindow(QSize(1200, 800));
}

// Keeps a picture of the window for a look when a folder for pictures is given.
inline bool keepPicture(MainWindow* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return true;
    // The splitter lays its frames out again once the event loop turns.
    QTest::qWait(50);
    return window->grab().save(folder + QLatin1Char('/') + name);
}

inline ProfileTreeView* treeOf(MainWindow* window)
{
    return profileTreeOf(window);
}

inline void trigger(MainWindow* window, const char* action)
{
    window->findChild<QAction*>(QString::fromLatin1(action))->trigger();
}

// The row the column-0 texts name from the top level down; invalid when none.
inline TreeRow itemAt(const ProfileTreeView* tree, const QStringList& path)
{
    return rowAtPath(tree, path);
}

// Switches to the group view (or back) as the menu does.
inline void setGroupView(MainWindow* window, bool on)
{
    auto* action = window->findChild<QAction*>(QStringLiteral("actionKeywords_In_Group"));
    if (action->isChecked() != on)
        action->trigger();
}

// Rows of profiles, keywords and tree agree (what the commands rely on).
inline bool treeMatchesTheSession(MainWindow* window, QString* why)
{
    const ProfileTreeView* tree = treeOf(window);
    const QList<KeywordProject*>& profiles = window->keywordProjects();
    if (topLevelRowCount(tree) != profiles.size()) {
        *why = QStringLiteral("%1 profile items for %2 profiles").arg(topLevelRowCount(tree)).arg(profiles.size());
        return false;
    }
    for (int row = 0; row < profiles.size(); ++row) {
        if (topLevelRow(tree, row)->text(0) != profiles.at(row)->url()) {
            *why = QStringLiteral("row %1 shows %2").arg(row).arg(topLevelRow(tree, row)->text(0));
            return false;
        }
    }
    return true;
}

} // namespace views
