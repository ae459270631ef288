#pragma once

// Shared set-up of the main-window check tests: a temporary home with a data
// file of Ask profiles, the loopback fixture server as the engines' proxy,
// and helpers to drive a window and read the stored rows.

#include "app/MainWindow.h"
#include "tests/support/ProfileTreeRows.h"
#include "core/catalog/EngineHosts.h"
#include "core/checking/CheckTiming.h"
#include "core/options/ProgramOptions.h"
#include "core/session/CheckRecorder.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/LoadedMainWindow.h"
#include "tests/support/TemporaryHome.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLoggingCategory>
#include <QNetworkProxy>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace checks {

inline const QString askKey = QStringLiteral("Ask_USA_English");

inline bool runSql(const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(SqlDb::instance()->database());
    if (!query.prepare(sql))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}

inline QVariant sqlValue(const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(SqlDb::instance()->database());
    query.prepare(sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

inline QString today()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

// Rows of a keyword's Ask result on a day ("yyyy-MM-dd").
inline int rowsOfDay(const QString& site, const QString& keyword, const QString& day)
{
    return sqlValue(
               QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url=? AND keyword_id=? AND engine_name='Ask' "
                              "AND substr(nup_time, 1, 10)=?"),
               {site, keyword, day})
        .toInt();
}

inline QVariant fieldOfDay(const QString& field, const QString& site, const QString& keyword, const QString& day)
{
    return sqlValue(QStringLiteral("SELECT %1 FROM engines WHERE pro_url=? AND keyword_id=? AND engine_name='Ask' AND "
                                   "substr(nup_time, 1, 10)=?")
                        .arg(field),
                    {site, keyword, day});
}

// The options of a quiet window: no update check, no schedule, no pop-up,
// one Ask result page per keyword, profiles in the order they were made.
inline void setQuietOptions()
{
    ProgramOptions* options = ProgramOptions::instance();
    options->load();
    options->setCheckForUpdatesOnStartup(false);
    options->setScheduleEnabled(false);
    options->setAutoUpdateOnStartup(false);
    options->setShowPopupAfterProfilesAutoUpdated(false);
    options->setResultDepth(10);
    options->setApplyDelayIndex(0);
    options->setIsProxyMode(false);
    options->setSortProfileListBy(0);
    options->save();
}

// Profiles of Ask results: widgets-shop.com is first on ask_page0.html,
// bluewidget.net third; "red widgets" finds neither.
inline bool addProfiles()
{
    SqlDb* store = SqlDb::instance();
    return store->duplicateProfiles({QStringLiteral("widgets-shop.com")},
                                    {QStringLiteral("blue widgets"), QStringLiteral("red widgets")}, {askKey}) &&
           store->duplicateProfiles({QStringLiteral("bluewidget.net")}, {QStringLiteral("widgets")}, {askKey});
}

inline void serveAsk(FixtureHttpServer& server)
{
    server.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web"))
                        .withQueryItem(QStringLiteral("q"), QStringLiteral("red widgets")),
                    FixtureResponse::file(QStringLiteral("checking/ask_page1.html")));
    server.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                    FixtureResponse::file(QStringLiteral("checking/ask_page0.html")));
}

// What both window test programs share: a private home, the Ask engine served
// through the loopback proxy, fast checks and a store with the test profiles.
struct WindowBench
{
    std::unique_ptr<TemporaryHome> home;
    FixtureHttpServer engines;

    bool start()
    {
        home = std::make_unique<TemporaryHome>();
        if (!home->isValid())
            return false;
        QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
        CheckTiming::setScale(0.01);
        if (!engines.start())
            return false;
        QNetworkProxy::setApplicationProxy(engines.proxy());
        setQuietOptions();
        return SqlDb::instance()->isOpen() && addProfiles();
    }

    void startCase()
    {
        ModalSeam::reset();
        ModalSeam::setStrict(true);
        engines.clearRoutes();
        engines.clearRequests();
        serveAsk(engines);
        setQuietOptions();
    }

    // The boxes that came unexpectedly during the case, one a line.
    QString finishCase()
    {
        const QString errors = ModalSeam::errors().join(QLatin1Char('\n'));
        ModalSeam::reset();
        return errors;
    }

    void stop()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy());
        CheckTiming::setScale(1.0);
        ProgramOptions::destroyInstance();
        SqlDb::resetInstance();
        home.reset();
    }
};

// A window whose start-up load has ended.
inline std::unique_ptr<MainWindow> loadedWindow()
{
    return loadedMainWindow();
}

inline QLabel* statusLabel(MainWindow* window)
{
    return window->findChild<QLabel*>(QStringLiteral("labelKeyCheckProcess"));
}

inline QProgressBar* progressBar(MainWindow* window)
{
    return window->findChild<QProgressBar*>(QStringLiteral("progressBarKeyCheck"));
}

inline void trigger(MainWindow* window, const char* action)
{
    window->findChild<QAction*>(QString::fromLatin1(action))->trigger();
}

// Waits until the run has ended (the status names the end).
inline bool waitForRunEnd(MainWindow* window, int timeoutMs = 30000)
{
    return QTest::qWaitFor(
        [&] {
            const QString text = statusLabel(window)->text();
            return progressBar(window)->isHidden() && (text.startsWith(QLatin1String("Last updated on")) ||
                                                       text.startsWith(QLatin1String("Update ended")));
        },
        timeoutMs);
}

// Presses Cancel during a run and waits until its workers have stopped: the
// run then ends still cancelled, with no "Last updated on".
inline bool cancelRunAndWaitForItsEnd(MainWindow* window, int timeoutMs = 30000)
{
    QSignalSpy ended(window->findChild<CheckRecorder*>(), &CheckRecorder::cancelledRunEnded);
    window->findChild<QPushButton*>(QStringLiteral("pushButtonCancelUpdateProfiles"))->click();
    return ended.wait(timeoutMs);
}

} // namespace checks
