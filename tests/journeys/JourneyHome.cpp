/*
 * Prepares a journey's home before the program under test starts. prepareJourneyHome loads the
 * program's options through its own singleton, makes them quiet, applies the journey's changes,
 * saves them, lets an optional callback fill the store, and then releases both singletons.
 * storeJourneyResults is meant for that callback and inserts result rows into the engines table.
 * storeMainWindowPlace writes the window geometry into the settings file. All of these must run
 * before the program is started, because the program reads the same files when it opens.
 */
#include "JourneyHome.h"

#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"

#include <QSettings>
#include <QSqlQuery>
#include <QTest>

void prepareJourneyHome(const std::function<void(ProgramOptions&)>& options, const std::function<void(SqlDb&)>& data)
{
    // Loading before changing keeps every option this function does not touch as it was saved.
    ProgramOptions* set = ProgramOptions::instance();
    set->load();
    set->setCheckForUpdatesOnStartup(false);
    set->setAutoUpdateOnStartup(false);
    set->setScheduleEnabled(false);
    set->setShowPopupAfterProfilesAutoUpdated(false);
    set->setResultDepth(10);
    set->setApplyDelayIndex(0);
    // Runs after the quiet defaults, so a journey can override any of them, e.g. set a different
    // result depth.
    options(*set);
    set->save();
    SqlDb* store = SqlDb::instance();
    // With no data callback, the store has still been opened by instance() above.
    if (data)
        data(*store);
    // The program opens them itself; this process lets go of them first.
    SqlDb::resetInstance();
    // The options singleton is destroyed only after the save, so a later call in this process
    // loads it again from the saved file.
    ProgramOptions::destroyInstance();
}

void storeJourneyResults(SqlDb& store, const QString& site, const QStringList& keywords, const QStringList& engineKeys,
                         const QList<QDateTime>& times)
{
    QSqlQuery row(store.database());
    row.prepare(
        QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, lup_time, nup_rank, "
                       "nup_url, nup_time, pro_url, note, compe) VALUES(?, ?, ?, 0, '', '', ?, ?, ?, ?, '', '')"));
    // The starting rank depends on the site's length, and each row takes the next one through rank
    // % 9 + 1. For "shop.example" (12 characters), the start is 14, so the ranks run 6, 7, 8, 9,
    // 1, 2 and so on.
    int rank = 2 + int(site.size());
    for (const QString& keyword : keywords) {
        for (const QString& key : engineKeys) {
            for (const QDateTime& time : times) {
                row.addBindValue(keyword);
                // The engine is the text before the first '_' and the language the rest. For
                // example, "Google_USA_English" stores "Google" and "USA_English".
                row.addBindValue(key.section(QLatin1Char('_'), 0, 0));
                row.addBindValue(key.section(QLatin1Char('_'), 1));
                row.addBindValue(rank++ % 9 + 1);
                row.addBindValue(QStringLiteral("http://www.%1/blue.html").arg(site));
                row.addBindValue(time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
                row.addBindValue(site);
                // QVERIFY returns from this void function on the first failed insert, so the
                // remaining rows are not written.
                QVERIFY(row.exec());
            }
        }
    }
}

// homePath must be the home the program will run with, since the settings file is named by path,
// not found through QSettings' usual lookup.
void storeMainWindowPlace(const QString& homePath, const QPoint& position, const QSize& size)
{
    // The platform's settings file of organisation and application
    // "Quorvane", group "mainwindow", in the form QSettings writes it.
    QSettings settings(homePath + QStringLiteral("/.config/Quorvane/Quorvane.conf"), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("mainwindow"));
    settings.setValue(QStringLiteral("pos"), position);
    settings.setValue(QStringLiteral("size"), size);
    settings.setValue(QStringLiteral("maximized"), false);
    settings.endGroup();
    // Synced so the file is complete on disk before the program starts and reads it.
    settings.sync();
}
