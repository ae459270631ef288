#pragma once

// Shared set-up of the tests of the commands that organise profiles and
// keywords: every case gets a fresh copy of the view tests' data file (its
// commands change it) and reads what they stored.

#include "tests/mainwindow_views/ViewsFixture.h"
#include "tests/support/RunModal.h"

#include "core/checking/CheckTiming.h"
#include "core/model/KeywordProject.h"
#include "tests/support/FixtureHttpServer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QNetworkProxy>
#include <QProgressBar>
#include <QTimer>

#include <functional>

namespace groups {

using namespace views;

// A fresh data file and a strict modal seam for every case.
struct CommandBench
{
    ViewsBench views;

    bool start()
    {
        if (!views.start())
            return false;
        views.startCase();
        QTest::failOnWarning(QRegularExpression(QStringLiteral("No matching signal")));
        return true;
    }

    // The boxes that came unexpectedly and the answers left over.
    QString finish()
    {
        QStringList problems = ModalSeam::errors();
        if (ModalSeam::pendingAnswers() > 0)
            problems.append(QStringLiteral("%1 queued answers were not used").arg(ModalSeam::pendingAnswers()));
        views.finishCase();
        views.stop();
        return problems.join(QLatin1Char('\n'));
    }
};

// Every engine answers late, through the loopback proxy, while it lives: a
// check started meanwhile runs for a while.
struct LateEngines
{
    FixtureHttpServer server;

    bool start()
    {
        if (!server.start())
            return false;
        server.setDefaultResponse(FixtureResponse::answer(404, "late").withDelay(1500));
        QNetworkProxy::setApplicationProxy(server.proxy());
        CheckTiming::setScale(0.01);
        return true;
    }

    ~LateEngines()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy());
        CheckTiming::setScale(1.0);
    }
};

// Starts a check of the lonely profile; true when it runs.
inline bool startLonelyCheck(MainWindow* window)
{
    ProfileTreeView* tree = treeOf(window);
    makeCurrent(tree, itemAt(tree, {lonely}));
    trigger(window, "action_Update_Project");
    return window->findChild<QProgressBar*>(QStringLiteral("progressBarKeyCheck"))->isVisible();
}

inline bool waitForCheckEnd(MainWindow* window)
{
    const auto* progress = window->findChild<QProgressBar*>(QStringLiteral("progressBarKeyCheck"));
    return QTest::qWaitFor([progress] { return progress->isHidden(); }, 20000);
}

inline const QString checkRunningText =
    QStringLiteral("Quorvane is updating rankings now. Please wait until the update finishes or cancel it first.");

// Runs each command on the item its path names while a check runs: each
// must refuse with the one box. The commands that did not, and a note when
// any other box came.
inline QStringList commandsNotRefusedWhileChecking(MainWindow* window,
                                                   const QList<std::pair<QStringList, const char*>>& commands)
{
    QStringList failed;
    ProfileTreeView* tree = treeOf(window);
    const auto before = ModalSeam::calls().size();
    for (const auto& [path, action] : commands) {
        tree->clearSelection();
        makeCurrent(tree, itemAt(tree, path));
        ModalSeam::queueAnswer(QMessageBox::Ok);
        trigger(window, action);
        const ModalSeam::Call call = ModalSeam::lastCall();
        if (call.title != QLatin1String("Update Running") || call.text != checkRunningText)
            failed.append(QLatin1String(action));
    }
    if (ModalSeam::calls().size() - before != commands.size())
        failed.append(QStringLiteral("%1 boxes").arg(ModalSeam::calls().size() - before));
    return failed;
}

inline QStringList column(const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(SqlDb::instance()->database());
    query.prepare(sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    QStringList texts;
    if (query.exec()) {
        while (query.next())
            texts.append(query.value(0).toString());
    }
    return texts;
}

// Everything the group commands may change, as one text per row: the
// profiles' group lists and extra information, the keywords' groups and the
// groups' engine lists.
inline QStringList storedGroupState()
{
    return column(QStringLiteral("SELECT pro_url || '|' || IFNULL(groupname, '') || '|' || IFNULL(extra, '') FROM "
                                 "projects ORDER BY pro_url")) +
           column(QStringLiteral("SELECT pro_id || '|' || keyword_name || '|' || IFNULL(groupname, '') FROM keywords "
                                 "ORDER BY pro_id, keyword_name")) +
           column(QStringLiteral("SELECT pro_url || '|' || group_name || '|' || engines FROM groups ORDER BY 1"));
}

inline QStringList storedGroupsOf(const QString& url)
{
    return SqlDb::instance()->groupListFromProfile(url).split(QLatin1Char('#'), Qt::SkipEmptyParts);
}

inline QString groupOf(const QString& url, const QString& keyword)
{
    return column(QStringLiteral("SELECT IFNULL(groupname, '') FROM keywords WHERE pro_id=? AND keyword_name=?"),
                  {url, keyword})
        .value(0);
}

// Makes the item at the first path current and selects the items of all paths.
inline void selectItems(ProfileTreeView* tree, const QList<QStringList>& paths)
{
    tree->clearSelection();
    makeCurrent(tree, itemAt(tree, paths.constFirst()));
    for (const QStringList& path : paths)
        itemAt(tree, path)->setSelected(true);
}

using support::runModal;

} // namespace groups
