#pragma once

// What the whole-program tests share: a prepared home whose start checks
// every profile (one result page each, no delay, no update check, no
// schedule, no popup), and today's found results read from outside, through
// a connection of their own, as a backup tool or a second program would.

#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"

#include <QDate>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace startupcheck {

// The options of such a home, loaded and set; the caller may set more, then
// writes the profiles and calls finishHome().
inline ProgramOptions* prepareOptions()
{
    ProgramOptions* options = ProgramOptions::instance();
    options->load();
    options->setCheckForUpdatesOnStartup(false);
    options->setScheduleEnabled(false);
    options->setAutoUpdateOnStartup(true);
    options->setShowPopupAfterProfilesAutoUpdated(false);
    options->setResultDepth(10);
    options->setApplyDelayIndex(0);
    options->setIsProxyMode(false);
    return options;
}

// Saves the options and leaves the data file complete and closed for the
// program to open.
inline void finishHome()
{
    ProgramOptions::instance()->save();
    SqlDb::instance()->checkpoint();
    SqlDb::resetInstance();
    ProgramOptions::destroyInstance();
}

// The keywords of site whose result row of today holds the given rank.
inline QSet<QString> keywordsRankedToday(const QString& dataFile, const QString& site, int rank)
{
    QSet<QString> keywords;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outside"));
        db.setDatabaseName(dataFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral(
                "SELECT keyword_id FROM engines WHERE pro_url=? AND nup_rank=? AND substr(nup_time,1,10)=?"));
            query.addBindValue(site);
            query.addBindValue(rank);
            query.addBindValue(QDate::currentDate().toString(Qt::ISODate));
            if (query.exec()) {
                while (query.next())
                    keywords.insert(query.value(0).toString());
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outside"));
    return keywords;
}

} // namespace startupcheck
