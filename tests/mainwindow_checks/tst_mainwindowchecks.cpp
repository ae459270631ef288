// The rank-check road through the program's own window: the commands collect
// the in-memory results, the check runs against the loopback fixture engine,
// and every result reaches data.db as it arrives (one row per day); the
// refusals of the commands, results that no longer fit the lists, failed
// store writes and the automatic export after a run.

#include "ChecksFixture.h"

#include "app/AutoReportExporter.h"
#include "app/MessageBoxPrompter.h"
#include "app/PopupMessage.h"
#include "app/RankCells.h"
#include "core/model/KeywordProject.h"
#include "core/session/KeptResultsFile.h"
#include "core/session/ProfileSession.h"
#include "core/session/ResultWriteQueue.h"
#include "core/store/DataFileDamage.h"
#include "dialogs/summary/KeywordsSummaryTable.h"
#include "gui/ModalSeam.h"
#include "tests/support/DesktopOpenRecorder.h"
#include "tests/support/FileTrouble.h"
#include "tests/support/LongTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <QSqlDatabase>
#include <QSqlError>
#include <QStatusBar>
#include <QTextDocument>
#include <cstdio>

#include <sqlite3.h>

using namespace checks;

namespace {

const QString shop = QStringLiteral("widgets-shop.com");
const QString net = QStringLiteral("bluewidget.net");

// Reads data.db through a connection of its own, as a later program start would.
int rowsSeenFromOutside(const QString& site, const QString& keyword)
{
    int rows = -1;
    {
        QSqlDatabase outside = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outside"));
        outside.setDatabaseName(SqlDb::instance()->dataFilePath());
        if (outside.open()) {
            QSqlQuery query(outside);
            query.prepare(QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url=? AND keyword_id=? AND nup_rank "
                                         "<> '' AND substr(nup_time, 1, 10)=?"));
            query.addBindValue(site);
            query.addBindValue(keyword);
            query.addBindValue(today());
            if (query.exec() && query.next())
                rows = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outside"));
    return rows;
}

// Stands for the report generator: records what it was asked and claims one
// report per profile.
class CountingExporter final : public AutoReportExporter
{
public:
    void start(const QList<KeywordProject*>& profiles, const QString& format, const QString& folder, int depth) override
    {
        for (const KeywordProject* profile : profiles)
            urls << profile->url();
        formats << format;
        folders << folder;
        depths << depth;
        QTimer::singleShot(
            0, this, [this, count = int(profiles.size())] { emit finished(count - failures, failures, QString()); });
    }
    bool isRunning() const override { return false; }

    int failures = 0;
    QStringList urls;
    QStringList formats;
    QStringList folders;
    QList<int> depths;
};

} // namespace

class TestMainWindowChecks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void profileOrderShown_data();
    void profileOrderShown();
    void updateAllProfilesStoresOneRowPerDay();
    void resultsAreStoredAsTheyArrive();
    void killedMidRunKeepsReportedResults();
    void singleCommandsTakeTheirScope();
    void remainingKeywordsRecheckTodaysFailures();
    void profileNameInTheStatusShowsAsWritten_data();
    void profileNameInTheStatusShowsAsWritten();
    void treeScopesChooseTheirKeywords();
    void refusals_data();
    void refusals();
    void commandsWaitWhileACheckRuns();
    void cancelledRunIsNotReportedAsFinished();
    void failedStoreIsNotReportedAsUpdated();
    void lockedDataFileKeepsResultsAndSaysWhy_data();
    void lockedDataFileKeepsResultsAndSaysWhy();
    void ownReadKeepsResultsAMomentAndSaysWhose();
    void endOfRunCountsKeptResultsRefusedLater();
    void keptResultsFileNotTakenIsNamed();
    void keptResultsStoredMidRunGiveBackTheRunsProgress();
    void closingWhileResultsWaitAsks();
    void closingWithResultsKeptForADamagedFileKeepsThem();
    void closingBoxFollowsTheKeptResults_data();
    void closingBoxFollowsTheKeptResults();
    void resultsInMemoryOnlySaySo();
    void endOnRequestWhileResultsWaitAsksNothing();
    void endOnRequestTakesTheOptionsBoxOfACloseAway();
    void autoExportWaitsForKeptResults();
    void autoExport_data();
    void autoExport();

private:
    ProfileTreeView* tree(MainWindow* window)
    {
        return profileTreeOf(window);
    }
    // The engine answers every keyword but the second profile's, whose page
    // never comes.
    void stallTheSecondProfile()
    {
        m_engines.clearRoutes();
        m_engines.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web"))
                               .withQueryItem(QStringLiteral("q"), QStringLiteral("widgets")),
                           FixtureResponse::stall());
        serveAsk(m_engines);
    }

    checks::WindowBench m_bench;
    FixtureHttpServer& m_engines = m_bench.engines;
};

void TestMainWindowChecks::initTestCase()
{
    QVERIFY(m_bench.start());
}

void TestMainWindowChecks::init()
{
    m_bench.startCase();
}

void TestMainWindowChecks::cleanup()
{
    const QString unexpectedBoxes = m_bench.finishCase();
    QVERIFY2(unexpectedBoxes.isEmpty(), qPrintable(unexpectedBoxes));
}

void TestMainWindowChecks::cleanupTestCase()
{
    m_bench.stop();
}

void TestMainWindowChecks::updateAllProfilesStoresOneRowPerDay()
{
    auto window = loadedWindow();
    trigger(window.get(), "actionUpdate_All_Projects");
    QVERIFY(progressBar(window.get())->isVisible());
    QCOMPARE(statusLabel(window.get())->text(),
             QStringLiteral("Quorvane is updating <b>all profiles</b> now... please wait..."));
    QVERIFY(waitForRunEnd(window.get()));
    QVERIFY2(statusLabel(window.get())->text().startsWith(QLatin1String("Last updated on ")),
             qPrintable(statusLabel(window.get())->text()));
    QCOMPARE(m_engines.requestCount(), 3);

    QCOMPARE(fieldOfDay("nup_rank", shop, "blue widgets", today()).toInt(), 1);
    QCOMPARE(fieldOfDay("nup_url", shop, "blue widgets", today()).toString(),
             QStringLiteral("http://www.widgets-shop.com/"));
    QCOMPARE(fieldOfDay("nup_rank", shop, "red widgets", today()).toInt(), 0);
    QCOMPARE(fieldOfDay("nup_rank", net, "widgets", today()).toInt(), 3);
    for (const auto& [site, keyword] : {std::pair{shop, "blue widgets"}, {shop, "red widgets"}, {net, "widgets"}})
        QCOMPARE(rowsOfDay(site, keyword, today()), 1);

    // Everything got today's rank: nothing remains for the profile.
    makeCurrent(tree(window.get()), topLevelRow(tree(window.get()), 0));
    ModalSeam::queueAnswer(QMessageBox::Ok);
    trigger(window.get(), "actionUpdate_Remained_Keywords");
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("No Remaining Keywords"));
    QCOMPARE(ModalSeam::lastCall().text,
             QStringLiteral("The current profile does not have any remaining keywords to update!"));

    // Again the same day: the day's rows change, no row is added.
    m_engines.clearRoutes();
    m_engines.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                       FixtureResponse::file(QStringLiteral("checking/ask_page1.html")));
    trigger(window.get(), "actionUpdate_All_Projects");
    QVERIFY(waitForRunEnd(window.get()));
    for (const auto& [site, keyword] : {std::pair{shop, "blue widgets"}, {shop, "red widgets"}, {net, "widgets"}})
        QCOMPARE(rowsOfDay(site, keyword, today()), 1);
    QCOMPARE(fieldOfDay("nup_rank", shop, "blue widgets", today()).toInt(), 0);
    window.reset();

    // The next day, faked by moving every stored check back one day: the
    // load reads yesterday's results, and the run adds a row for today that
    // keeps yesterday's rank as the previous one.
    QVERIFY(runSql(QStringLiteral("UPDATE engines SET nup_time = strftime('%Y-%m-%d %H:%M:%S', nup_time, '-1 day') "
                                  "WHERE nup_time <> ''")));
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    QCOMPARE(fieldOfDay("nup_rank", net, "widgets", yesterday).toInt(), 0);
    m_engines.clearRoutes();
    serveAsk(m_engines);
    window = loadedWindow();
    trigger(window.get(), "actionUpdate_All_Projects");
    QVERIFY(waitForRunEnd(window.get()));
    for (const auto& [site, keyword] : {std::pair{shop, "blue widgets"}, {shop, "red widgets"}, {net, "widgets"}}) {
        QCOMPARE(rowsOfDay(site, keyword, today()), 1);
        QCOMPARE(rowsOfDay(site, keyword, yesterday), 1);
    }
    QCOMPARE(fieldOfDay("nup_rank", net, "widgets", today()).toInt(), 3);
    QCOMPARE(fieldOfDay("lup_rank", net, "widgets", today()).toInt(), 0);
    QCOMPARE(fieldOfDay("substr(lup_time, 1, 10)", net, "widgets", today()).toString(), yesterday);
    QCOMPARE(fieldOfDay("nup_rank", net, "widgets", yesterday).toInt(), 0);
}

void TestMainWindowChecks::resultsAreStoredAsTheyArrive()
{
    QVERIFY(runSql(QStringLiteral("DELETE FROM engines WHERE nup_time <> ''")));
    m_engines.clearRoutes();
    // The second profile's page comes late: the first result is reported long before the run ends
    // (seconds before, so that a busy machine storing it slowly still does so first).
    m_engines.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web"))
                           .withQueryItem(QStringLiteral("q"), QStringLiteral("widgets")),
                       FixtureResponse::file(QStringLiteral("checking/ask_page0.html")).withDelay(4000));
    serveAsk(m_engines);
    auto window = loadedWindow();
    // The shop's summary shows through the run: it follows each result in
    // its row and is never built again, not even at the end of the run.
    makeCurrent(tree(window.get()), topLevelRow(tree(window.get()), 0));
    const QAbstractItemModel* summary = window->findChild<KeywordsSummaryTable*>()->model();
    QSignalSpy builds(summary, &QAbstractItemModel::modelReset);
    trigger(window.get(), "actionUpdate_All_Projects");
    QTRY_COMPARE_WITH_TIMEOUT(rowsSeenFromOutside(shop, QStringLiteral("blue widgets")), 1, 30000);
    // Committed while the run still goes on: a killed program keeps it.
    QVERIFY(progressBar(window.get())->isVisible());
    QCOMPARE(rowsSeenFromOutside(net, QStringLiteral("widgets")), 0);
    QTRY_COMPARE_WITH_TIMEOUT(summary->index(0, 1).data().toString(), QStringLiteral("1"), 30000);
    QVERIFY(waitForRunEnd(window.get()));
    QCOMPARE(rowsSeenFromOutside(net, QStringLiteral("widgets")), 1);
    QCOMPARE(summary->index(0, 0).data().toString(), QStringLiteral("blue widgets"));
    QCOMPARE(builds.count(), 0);
}

void TestMainWindowChecks::killedMidRunKeepsReportedResults()
{
    QVERIFY(runSql(QStringLiteral("DELETE FROM engines WHERE nup_time <> ''")));
    // The run is still going when the program dies.
    stallTheSecondProfile();

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUORVANE_CHECKS_CHILD_PROXY_PORT"), QString::number(m_engines.port()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    QByteArray output;
    QVERIFY(QTest::qWaitFor(
        [&] {
            output += child.readAllStandardOutput();
            return output.contains("reported 2");
        },
        15000));
    child.kill(); // SIGKILL
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    QCOMPARE(fieldOfDay("nup_rank", shop, "blue widgets", today()).toInt(), 1);
    QCOMPARE(fieldOfDay("nup_rank", shop, "red widgets", today()).toInt(), 0);
    QCOMPARE(rowsOfDay(net, "widgets", today()), 0);
}

void TestMainWindowChecks::profileOrderShown_data()
{
    QTest::addColumn<int>("sortProfileListBy");
    QTest::addColumn<QStringList>("shown");
    // The shop was stored first; by address the net sorts first.
    QTest::newRow("creation order") << 0 << QStringList{shop, net};
    QTest::newRow("by address") << 1 << QStringList{net, shop};
}

void TestMainWindowChecks::profileOrderShown()
{
    QFETCH(int, sortProfileListBy);
    QFETCH(QStringList, shown);
    ProgramOptions::instance()->setSortProfileListBy(sortProfileListBy);
    ProgramOptions::instance()->save();
    auto window = loadedWindow();
    ProfileTreeView* keywords = tree(window.get());
    QStringList inTree;
    for (int i = 0; i < topLevelRowCount(keywords); ++i)
        inTree << topLevelRow(keywords, i)->text(0);
    QCOMPARE(inTree, shown);
    // The profile lists of the commands and dialogs pair with the tree by position.
    QCOMPARE(SqlDb::instance()->profilesList(), shown);
}

void TestMainWindowChecks::singleCommandsTakeTheirScope()
{
    QVERIFY(runSql(QStringLiteral("DELETE FROM engines WHERE nup_time <> ''")));
    auto window = loadedWindow();
    ProfileTreeView* keywords = tree(window.get());

    // One keyword: only its results; the status names its profile.
    makeCurrent(keywords, topLevelRow(keywords, 0)->child(1));
    trigger(window.get(), "action_Update_Keyword_Rank");
    QCOMPARE(statusLabel(window.get())->text(),
             QStringLiteral("Quorvane is updating <b>%1</b> now... please wait...").arg(shop));
    QVERIFY(waitForRunEnd(window.get()));
    QCOMPARE(m_engines.requestCount(), 1);
    QCOMPARE(m_engines.lastRequest().queryItem(QStringLiteral("q")), QStringLiteral("red widgets"));

    // One profile: both of its keywords and nothing of the other profile.
    m_engines.clearRequests();
    makeCurrent(keywords, topLevelRow(keywords, 0));
    trigger(window.get(), "action_Update_Project");
    QVERIFY(waitForRunEnd(window.get()));
    QCOMPARE(m_engines.requestCount(), 2);
    QCOMPARE(rowsOfDay(net, "widgets", today()), 0);

    // The remaining keywords of the other profile: its unchecked one.
    m_engines.clearRequests();
    makeCurrent(keywords, topLevelRow(keywords, 1));
    trigger(window.get(), "actionUpdate_Remained_Keywords");
    QVERIFY(waitForRunEnd(window.get()));
    QCOMPARE(m_engines.requestCount(), 1);
    QCOMPARE(fieldOfDay("nup_rank", net, "widgets", today()).toInt(), 3);

    // Ask for all profiles: both profiles list Ask.
    m_engines.clearRequests();
    trigger(window.get(), "actionAsk");
    QVERIFY(waitForRunEnd(window.get()));
    QCOMPARE(m_engines.requestCount(), 3);
}

// Update Remaining Keywords takes today's failed checks (-1) again, and never
// a keyword checked today, found or not found.
void TestMainWindowChecks::remainingKeywordsRecheckTodaysFailures()
{
    QVERIFY(runSql(QStringLiteral("DELETE FROM engines WHERE nup_time <> ''")));
    m_engines.clearRoutes();
    m_engines.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web"))
                           .withQueryItem(QStringLiteral("q"), QStringLiteral("blue widgets")),
                       FixtureResponse::file(QStringLiteral("checking/ask_block.html")));
    serveAsk(m_engines);
    auto window = loadedWindow();
    makeCurrent(tree(window.get()), topLevelRow(tree(window.get()), 0));
    trigger(window.get(), "action_Update_Project");
    QVERIFY(waitForRunEnd(window.get()));
    QCOMPARE(fieldOfDay("nup_rank", shop, "blue widgets", today()).toInt(), -1);
    QCOMPARE(fieldOfDay("nup_rank", shop, "red widgets", today()).toInt(), 0);

    // The engine answers again: only the failed keyword is asked for.
    m_engines.clearRoutes();
    serveAsk(m_engines);
    m_engines.clearRequests();
    trigger(window.get(), "actionUpdate_Remained_Keywords");
    QVERIFY(waitForRunEnd(window.get()));
    QCOMPARE(m_engines.requestCount(), 1);
    QCOMPARE(m_engines.lastRequest().queryItem(QStringLiteral("q")), QStringLiteral("blue widgets"));
    QCOMPARE(fieldOfDay("nup_rank", shop, "blue widgets", today()).toInt(), 1);
    QCOMPARE(rowsOfDay(shop, "blue widgets", today()), 1);

    // Nothing failed or unchecked is left.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    trigger(window.get(), "actionUpdate_Remained_Keywords");
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("No Remaining Keywords"));
}

// The commands whose scope the tree gives: a group of the group view, the
// selected keywords, the profiles of the category shown, and one engine for
// the current profile only.
void TestMainWindowChecks::profileNameInTheStatusShowsAsWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("markup") << QStringLiteral("<i>odd</i>&amp;<br>name.com");
    QTest::newRow("1,500 characters") << LongTexts::address1500();
}

// The status line names the profile a run checks as it is written; a name
// longer than the line shows cut, whole in the tool tip, and leaves the
// window at its size.
void TestMainWindowChecks::profileNameInTheStatusShowsAsWritten()
{
    QFETCH(QString, name);
    const bool longName = name.size() > 100;
    QVERIFY(SqlDb::instance()->duplicateProfiles({name}, {QStringLiteral("widgets")}, {askKey}));
    auto window = loadedWindow();
    const QSize given = window->size();
    ProfileTreeView* keywords = tree(window.get());
    TreeRow profile;
    for (int i = 0; i < topLevelRowCount(keywords); ++i) {
        if (topLevelRow(keywords, i)->text(0) == name)
            profile = topLevelRow(keywords, i);
    }
    QVERIFY(profile);
    makeCurrent(keywords, profile);
    trigger(window.get(), "action_Update_Project");
    // What the label shows, as its rich text is drawn.
    const auto plain = [](const QString& richText) {
        QTextDocument shown;
        shown.setHtml(richText);
        return shown.toPlainText();
    };
    const QString whole = QStringLiteral("Quorvane is updating %1 now... please wait...").arg(name);
    QLabel* status = statusLabel(window.get());
    if (!longName) {
        QCOMPARE(plain(status->text()), whole);
    } else {
        // The window lays the line out, then the line fits its text to its width.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(status, QEvent::MetaCall);
        QVERIFY2(plain(status->text()).contains(QChar(0x2026)), qPrintable(status->text().left(200)));
        QVERIFY(plain(status->text()).startsWith(QStringLiteral("Quorvane is updating www.the-longest-shop")));
        // A picture of the window for a look, when a folder for pictures is given.
        if (const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR"); !folder.isEmpty())
            QVERIFY(window->grab().save(folder + QStringLiteral("/status-long-profile-name.png")));
        QCOMPARE(plain(status->toolTip()), whole);
    }
    QCOMPARE(window->size(), given);
    QVERIFY2(window->minimumSizeHint().width() <= given.width(),
             qPrintable(QString::number(window->minimumSizeHint().width())));
    QVERIFY(waitForRunEnd(window.get()));
    // The other cases count the fixture's two profiles only.
    window.reset();
    QVERIFY(runSql(QStringLiteral("DELETE FROM engines WHERE pro_url=?"), {name}));
    QVERIFY(runSql(QStringLiteral("DELETE FROM keywords WHERE pro_id=?"), {name}));
    QVERIFY(runSql(QStringLiteral("DELETE FROM projects WHERE pro_url=?"), {name}));
}

void TestMainWindowChecks::treeScopesChooseTheirKeywords()
{
    QVERIFY(runSql(QStringLiteral("DELETE FROM engines WHERE nup_time <> ''")));
    QVERIFY(
        runSql(QStringLiteral("UPDATE projects SET groupname='Colours', category='Shops' WHERE pro_url=?"), {shop}));
    QVERIFY(runSql(QStringLiteral("UPDATE keywords SET groupname='Colours' WHERE pro_id=? AND keyword_name=?"),
                   {shop, QStringLiteral("blue widgets")}));
    QVERIFY(runSql(QStringLiteral("INSERT INTO category(category) VALUES ('Shops')")));
    auto window = loadedWindow();
    ProfileTreeView* keywords = tree(window.get());
    const auto askedFor = [this] {
        QStringList asked;
        for (const FixtureRequest& request : m_engines.requests())
            asked << request.queryItem(QStringLiteral("q"));
        asked.sort();
        m_engines.clearRequests();
        return asked;
    };

    trigger(window.get(), "actionKeywords_In_Group");
    TreeRow group = topLevelRow(keywords, 0)->child(0);
    QCOMPARE(group->text(0), QStringLiteral("Colours"));
    makeCurrent(keywords, group);
    trigger(window.get(), "actionUpdate_Group");
    QVERIFY(waitForRunEnd(window.get()));
    QCOMPARE(askedFor(), QStringList{"blue widgets"});
    trigger(window.get(), "actionKeywords_In_Group");

    makeCurrent(keywords, topLevelRow(keywords, 0)->child(0));
    topLevelRow(keywords, 0)->child(1)->setSelected(true);
    trigger(window.get(), "actionUpdate_Selected_Keywords");
    QVERIFY(waitForRunEnd(window.get()));
    QCOMPARE(askedFor(), (QStringList{"blue widgets", "red widgets"}));

    auto* categories = window->findChild<QComboBox*>(QStringLiteral("comboBoxProfileCategory"));
    categories->setCurrentText(QStringLiteral("Shops"));
    trigger(window.get(), "actionUpdate_All_Profiles_in_Current_Category");
    QCOMPARE(statusLabel(window.get())->text(),
             QStringLiteral("Quorvane is updating <b>profiles in category</b> now... please wait..."));
    QVERIFY(waitForRunEnd(window.get()));
    QCOMPARE(askedFor(), (QStringList{"blue widgets", "red widgets"}));

    categories->setCurrentIndex(0);
    makeCurrent(keywords, topLevelRow(keywords, 1));
    trigger(window.get(), "actionSingle_Profile");
    trigger(window.get(), "actionAsk");
    QVERIFY(waitForRunEnd(window.get()));
    QCOMPARE(askedFor(), QStringList{"widgets"});
    trigger(window.get(), "actionAll_Profiles");

    QVERIFY(runSql(QStringLiteral("UPDATE projects SET groupname=NULL, category=NULL")));
    QVERIFY(runSql(QStringLiteral("UPDATE keywords SET groupname=NULL")));
    QVERIFY(runSql(QStringLiteral("DELETE FROM category")));
}

void TestMainWindowChecks::refusals_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("selection"); // "profile", "keyword", "keyword+keyword", "profile+keyword"
    QTest::addColumn<bool>("proxyMode");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const int information = int(ModalSeam::Kind::Information);
    QTest::newRow("one keyword, two selected")
        << "action_Update_Keyword_Rank"
        << "keyword+keyword" << false << information << "More Than One Keyword"
        << "Please make sure you are selecting a single keyword when using 'Update Single Keyword' menu!";
    QTest::newRow("one keyword on a profile")
        << "action_Update_Keyword_Rank"
        << "profile" << false << information << "Not a Keyword"
        << "You are not selecting a keyword. Please select the keyword you want to update.";
    QTest::newRow("selected keywords with a profile")
        << "actionUpdate_Selected_Keywords"
        << "profile+keyword" << false << information << "Not Keywords"
        << "Please do not select profile item when updating multiple keywords!";
    QTest::newRow("remaining on a keyword")
        << "actionUpdate_Remained_Keywords"
        << "keyword" << false << information << "Not a Profile"
        << "You are not selecting a profile. Please select the profile you want to update.";
    QTest::newRow("profile on a keyword")
        << "action_Update_Project"
        << "keyword" << false << information << "Not a Profile"
        << "You are not selecting a profile. Please select the profile you want to update.";
    QTest::newRow("group in the flat view") << "actionUpdate_Group"
                                            << "profile" << false << information << "Not a Group"
                                            << "This is not a group, please choose a group to update.";
    QTest::newRow("engine no profile lists")
        << "actionGoogle"
        << "profile" << false << information << "Set Engine for Profile First"
        << "<p><b>Google</b> is not selected in profiles, please set the <b>Google</b> Search Engine for profiles "
           "first!</p>";

    const int warning = int(ModalSeam::Kind::Warning);
    const QString guardTitle = QStringLiteral("Proxy Area Assigned Warning");
    const QString guardText = QStringLiteral(
        "<p>Search Engines should be assigned to proxy area value first, if you update profile in proxy mode and do "
        "not assign a proxy area for your current Search Engines, the rank result will be incorrect as your "
        "expect.</p>Goto <b>Tool->Proxy Manage->Set Proxy Area</b>, then set your proxy area for Search Engines, "
        "will be alright!<br><br>Note: Quorvane is in Proxy Mode now, to disable Proxy Mode, you could click the "
        "<b>Proxy Mode</b> button which is on the toolbar once again.");
    QCOMPARE(guardText.size(), 474);
    for (const char* action : {"action_Update_Keyword_Rank", "actionUpdate_Selected_Keywords", "action_Update_Project",
                               "actionUpdate_Remained_Keywords", "actionUpdate_All_Projects",
                               "actionUpdate_All_Profiles_in_Current_Category", "actionAsk"}) {
        const bool onProfile = QByteArray(action) != "action_Update_Keyword_Rank" &&
                               QByteArray(action) != "actionUpdate_Selected_Keywords";
        QTest::addRow("proxy guard: %s", action)
            << action << (onProfile ? "profile" : "keyword") << true << warning << guardTitle << guardText;
    }
}

void TestMainWindowChecks::refusals()
{
    QFETCH(QString, action);
    QFETCH(QString, selection);
    QFETCH(bool, proxyMode);
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, text);

    auto window = loadedWindow();
    ProgramOptions::instance()->setIsProxyMode(proxyMode);
    ProfileTreeView* keywords = tree(window.get());
    TreeRow profile = topLevelRow(keywords, 0);
    keywords->clearSelection();
    const QStringList parts = selection.split(QLatin1Char('+'));
    for (int i = 0; i < parts.size(); ++i) {
        TreeRow item = parts.at(i) == QLatin1String("profile") ? profile : profile->child(i);
        if (i == 0)
            makeCurrent(keywords, item);
        item->setSelected(true);
    }
    ModalSeam::queueAnswer(QMessageBox::Ok);
    trigger(window.get(), action.toLatin1().constData());

    QCOMPARE(ModalSeam::calls().size(), 1);
    const ModalSeam::Call box = ModalSeam::lastCall();
    QCOMPARE(int(box.kind), kind);
    QCOMPARE(box.title, title);
    QCOMPARE(box.text, text);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // No check started.
    QVERIFY(progressBar(window.get())->isHidden());
    QTest::qWait(100);
    QCOMPARE(m_engines.requestCount(), 0);
    ProgramOptions::instance()->setIsProxyMode(false);
}

void TestMainWindowChecks::commandsWaitWhileACheckRuns()
{
    m_engines.clearRoutes();
    m_engines.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                       FixtureResponse::file(QStringLiteral("checking/ask_page0.html")).withDelay(400));
    auto window = loadedWindow();
    trigger(window.get(), "actionUpdate_All_Projects");
    QVERIFY(m_engines.waitForRequests(1));
    // A second command (a scheduled one, or one the progress slot let through)
    // neither cancels the running check nor starts another.
    trigger(window.get(), "actionUpdate_All_Projects");
    // A data load would replace the results being checked: it waits for the end.
    QPointer<QProgressDialog> firstLoad = window->findChild<QProgressDialog*>();
    QVERIFY(QMetaObject::invokeMethod(window.get(), "slotLoadData"));
    QVERIFY(window->isEnabled());
    QVERIFY(!firstLoad.isNull());
    QVERIFY(waitForRunEnd(window.get()));
    QTRY_VERIFY(firstLoad.isNull());
    QTest::qWait(200);
    QCOMPARE(m_engines.requestCount(), 3);
    QCOMPARE(progressBar(window.get())->maximum(), 3);
}

// Cancel during a run over all profiles with every end-of-run option on: the
// status says it was cancelled, no "finished" notice, no automatic export,
// the result stored before the cancel stays, and each keyword's light shows
// what is stored.
void TestMainWindowChecks::cancelledRunIsNotReportedAsFinished()
{
    QVERIFY(runSql(QStringLiteral("DELETE FROM engines WHERE nup_time <> ''")));
    m_engines.clearRoutes();
    m_engines.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web"))
                           .withQueryItem(QStringLiteral("q"), QStringLiteral("blue widgets")),
                       FixtureResponse::file(QStringLiteral("checking/ask_page0.html")));
    m_engines.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                       FixtureResponse::stall());
    CountingExporter exports;
    AutoReportExporter::setInstance(&exports);
    auto window = loadedWindow();
    QTemporaryDir reports;
    ProgramOptions* options = ProgramOptions::instance();
    options->setShowPopupAfterProfilesAutoUpdated(true);
    options->setAutoUpdateOnStartup(true);
    options->setAutoExportProfilesData(true);
    options->setAutoExportLocation(reports.path());
    auto* popup = window->findChild<PopupMessage*>();
    auto* recorder = window->findChild<CheckRecorder*>();
    QVERIFY(recorder);
    QSignalSpy ended(recorder, &CheckRecorder::cancelledRunEnded);
    makeCurrent(tree(window.get()), topLevelRow(tree(window.get()), 0));
    trigger(window.get(), "actionUpdate_All_Projects");
    QTRY_COMPARE_WITH_TIMEOUT(rowsOfDay(shop, "blue widgets", today()), 1, 30000);
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("pushButtonCancelUpdateProfiles"));
    QVERIFY(cancel->isVisible());
    cancel->click();
    QVERIFY(cancel->isHidden());
    QVERIFY(progressBar(window.get())->isHidden());
    // Said once the checks under way have stopped.
    QCOMPARE(statusLabel(window.get())->text(), QStringLiteral("Canceling the update... please wait..."));

    // The stalled checks end at once; the run ends still cancelled.
    QVERIFY(ended.wait(30000));
    QTest::qWait(200);
    AutoReportExporter::setInstance(nullptr);
    QCOMPARE(statusLabel(window.get())->text(), QStringLiteral("Update task canceled"));
    QCOMPARE(popup->state(), 0);
    QVERIFY(exports.urls.isEmpty());
    QVERIFY(ModalSeam::calls().isEmpty());
    QCOMPARE(rowsOfDay(shop, "blue widgets", today()), 1);
    QCOMPARE(rowsOfDay(shop, "red widgets", today()), 0);
    QCOMPARE(rowsOfDay(net, "widgets", today()), 0);
    const QAbstractItemModel* summary = window->findChild<KeywordsSummaryTable*>()->model();
    QHash<QString, qint64> lights;
    for (int row = 0; row < summary->rowCount(); ++row) {
        const QModelIndex keyword = summary->index(row, 0);
        lights.insert(keyword.data().toString(), keyword.data(Qt::DecorationRole).value<QIcon>().cacheKey());
    }
    QCOMPARE(lights.value(QStringLiteral("blue widgets")),
             RankCells::icon(QStringLiteral(":allUpdated.png")).cacheKey());
    QCOMPARE(lights.value(QStringLiteral("red widgets")), RankCells::icon(QStringLiteral(":noUpdated.png")).cacheKey());

    // The next command is accepted again, and its end is a finished run.
    serveAsk(m_engines);
    options->setShowPopupAfterProfilesAutoUpdated(false);
    options->setAutoUpdateOnStartup(false);
    trigger(window.get(), "actionUpdate_All_Projects");
    QVERIFY(progressBar(window.get())->isVisible());
    QVERIFY(waitForRunEnd(window.get()));
    QCOMPARE(rowsOfDay(net, "widgets", today()), 1);
}

void TestMainWindowChecks::failedStoreIsNotReportedAsUpdated()
{
    QVERIFY(runSql(QStringLiteral("DELETE FROM engines WHERE nup_time <> ''")));
    auto window = loadedWindow();
    // The data file refuses every result write.
    QVERIFY(runSql(QStringLiteral("CREATE TEMP TRIGGER refuseInsert BEFORE INSERT ON main.engines BEGIN SELECT "
                                  "RAISE(ABORT, 'refused'); END")));
    trigger(window.get(), "actionUpdate_All_Projects");
    QVERIFY(waitForRunEnd(window.get()));
    QVERIFY(runSql(QStringLiteral("DROP TRIGGER refuseInsert")));
    const QString status = statusLabel(window.get())->text();
    QVERIFY2(!status.startsWith(QLatin1String("Last updated on")), qPrintable(status));
    QVERIFY2(status.contains(QLatin1String("3 result(s) could not be stored")), qPrintable(status));

    // The next run that stores everything says so again.
    trigger(window.get(), "actionUpdate_All_Projects");
    QVERIFY(waitForRunEnd(window.get()));
    QVERIFY(statusLabel(window.get())->text().startsWith(QLatin1String("Last updated on")));
}

// After another program's commit the first result waits for a new mark in
// the file, and a read of the program's own (a window reading off the GUI
// thread) keeps that mark in the log: the results wait for it, and the
// window names that read, not another program.
void TestMainWindowChecks::ownReadKeepsResultsAMomentAndSaysWhose()
{
    QVERIFY(runSql(QStringLiteral("DELETE FROM engines WHERE nup_time <> ''")));
    auto window = loadedWindow();
    const QString connection = QStringLiteral("own read");
    {
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        reader.setDatabaseName(SqlDb::instance()->dataFilePath());
        QVERIFY(reader.open());
        QSqlQuery commit(reader);
        // Another program's change, as the read's connection stands for both.
        QVERIFY(commit.exec(QStringLiteral("INSERT INTO category(category) VALUES('Outlets')")));
        QVERIFY(reader.transaction());
        QSqlQuery read(reader);
        QVERIFY(read.exec(QStringLiteral("SELECT COUNT(*) FROM engines")) && read.next());

        trigger(window.get(), "actionUpdate_All_Projects");
        QVERIFY(waitForRunEnd(window.get()));
        const QString status = statusLabel(window.get())->text();
        QVERIFY2(status.contains(QLatin1String("3 result(s) wait for the data file: Quorvane itself is reading it")),
                 qPrintable(status));
        QVERIFY2(!window->statusBar()->currentMessage().contains(QLatin1String("another program")),
                 qPrintable(window->statusBar()->currentMessage()));
        read.finish();
        QVERIFY(reader.commit());
        reader.close();
    }
    QSqlDatabase::removeDatabase(connection);
    QTRY_COMPARE_WITH_TIMEOUT(statusLabel(window.get())->text(),
                              QStringLiteral("The data file took the 3 kept result(s): every checked result is stored."),
                              30000);
    QCOMPARE(rowsSeenFromOutside(shop, QStringLiteral("blue widgets")), 1);
}

void TestMainWindowChecks::lockedDataFileKeepsResultsAndSaysWhy_data()
{
    QTest::addColumn<QString>("refusedOnceFree");
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("blueRows");
    QTest::newRow("all taken") << QString()
                               << "The data file took the 3 kept result(s): every checked result is stored." << 1;
    QTest::newRow("one refused once the file frees")
        << "blue widgets"
        << "The data file took 2 of the 3 kept result(s), but 1 result(s) could not be stored in the data file!" << 0;
}

// Another program holds the data file through a whole run: no box stops the
// run, the window says why the results wait and, once the file frees, how
// many it took and how many it refused.
void TestMainWindowChecks::lockedDataFileKeepsResultsAndSaysWhy()
{
    QFETCH(QString, refusedOnceFree);
    QFETCH(QString, told);
    QFETCH(int, blueRows);
    QVERIFY(runSql(QStringLiteral("DELETE FROM engines WHERE nup_time <> ''")));
    auto window = loadedWindow();
    const auto triggerGoes = qScopeGuard([] { runSql(QStringLiteral("DROP TRIGGER IF EXISTS refuseKeyword")); });
    {
        FileTrouble lock(SqlDb::instance()->dataFilePath(), nullptr);
        QVERIFY(lock.isOn());
        trigger(window.get(), "actionUpdate_All_Projects");
        QVERIFY(waitForRunEnd(window.get()));
        const QString status = statusLabel(window.get())->text();
        QVERIFY2(status.contains(QLatin1String("3 result(s) wait for the data file: it is in use by another program")),
                 qPrintable(status));
        QVERIFY2(window->statusBar()->currentMessage().contains(QLatin1String("is in use by another program")),
                 qPrintable(window->statusBar()->currentMessage()));
        QCOMPARE(rowsSeenFromOutside(shop, QStringLiteral("blue widgets")), 0);
        if (!refusedOnceFree.isEmpty())
            QVERIFY(runSql(QStringLiteral("CREATE TEMP TRIGGER refuseKeyword BEFORE INSERT ON main.engines WHEN "
                                          "new.keyword_id='%1' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                               .arg(refusedOnceFree)));
    }
    QTRY_COMPARE_WITH_TIMEOUT(statusLabel(window.get())->text(), told, 30000);
    QCOMPARE(rowsSeenFromOutside(shop, QStringLiteral("blue widgets")), blueRows);
    QCOMPARE(rowsSeenFromOutside(net, QStringLiteral("widgets")), 1);
}

// A result kept under a lock and refused for good once the file frees is
// not stored either: the end of the run counts it with the one refused at
// once.
void TestMainWindowChecks::endOfRunCountsKeptResultsRefusedLater()
{
    QVERIFY(runSql(QStringLiteral("DELETE FROM engines WHERE nup_time <> ''")));
    // "red widgets" and "widgets" wait for the engine until the test lets them go on.
    const auto waitingFor = [](const char* keyword) {
        return FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web"))
            .withQueryItem(QStringLiteral("q"), QLatin1String(keyword));
    };
    m_engines.clearRoutes();
    m_engines.addRoute(waitingFor("red widgets"), FixtureResponse::stall());
    m_engines.addRoute(waitingFor("widgets"), FixtureResponse::stall());
    serveAsk(m_engines);
    // The waiting checks' time-out as long as the program's.
    CheckTiming::setScale(1.0);
    CheckTiming::setWaitScale(0.01);
    const auto shortTimesAgain = qScopeGuard([] { CheckTiming::setScale(0.01); });
    auto window = loadedWindow();
    // The file refuses the rows of widgets-shop.com for good.
    QVERIFY(runSql(QStringLiteral("CREATE TEMP TRIGGER refuseShop BEFORE INSERT ON main.engines WHEN "
                                  "new.pro_url='widgets-shop.com' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    const auto triggerGoes = qScopeGuard([] { runSql(QStringLiteral("DROP TRIGGER IF EXISTS refuseShop")); });
    const CheckRecorder* recorder = window->findChild<CheckRecorder*>();
    const ResultWriteQueue* writes = window->session()->resultWrites();
    trigger(window.get(), "actionUpdate_All_Projects");
    // "blue widgets" is refused at once.
    QTRY_COMPARE(recorder->handled(), 1);
    {
        FileTrouble lock(SqlDb::instance()->dataFilePath(), nullptr);
        QVERIFY(lock.isOn());
        m_engines.answerStalled(waitingFor("red widgets"),
                                FixtureResponse::file(QStringLiteral("checking/ask_page1.html")));
        QTRY_COMPARE(recorder->handled(), 2);
        QCOMPARE(writes->pendingCount(), 1);
    }
    // Tried again once the file frees, and refused.
    QTRY_COMPARE_WITH_TIMEOUT(writes->pendingCount(), 0, 30000);
    m_engines.answerStalled(waitingFor("widgets"), FixtureResponse::file(QStringLiteral("checking/ask_page0.html")));
    QVERIFY(waitForRunEnd(window.get()));
    const QString status = statusLabel(window.get())->text();
    QVERIFY2(status.endsWith(QLatin1String(", but 2 result(s) could not be stored in the data file!")),
             qPrintable(status));
    QCOMPARE(rowsSeenFromOutside(net, QStringLiteral("widgets")), 1);
}

// A file of results kept at the last end that is not as the program writes
// it is stored nowhere: the start says so once, naming the file and where it
// went.
void TestMainWindowChecks::keptResultsFileNotTakenIsNamed()
{
    const KeptResultsFile kept(SqlDb::instance()->dataFilePath());
    {
        QFile file(kept.path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("R\tnot as the program writes it\n");
    }
    const QString setAside = kept.path() + QStringLiteral(".set-aside");
    const auto removed = qScopeGuard([&] { QFile::remove(setAside); });
    ModalSeam::queueAnswer(QMessageBox::Ok);
    auto window = loadedWindow();
    QCOMPARE(ModalSeam::calls().size(), 1);
    const ModalSeam::Call told = ModalSeam::lastCall();
    QCOMPARE(told.title, QStringLiteral("Kept Results Not Stored"));
    QCOMPARE(told.text, QStringLiteral("The file %1, which holds check results that Quorvane kept when it last ended, "
                                       "is damaged. None of them were stored.\nQuorvane has moved it to %2.")
                            .arg(QDir::toNativeSeparators(kept.path()), QDir::toNativeSeparators(setAside)));
    QVERIFY(!kept.exists());
    QVERIFY(QFileInfo::exists(setAside));
}

// The kept results reach the data file while the run goes on: the status
// line tells the run's progress again, not that results wait.
void TestMainWindowChecks::keptResultsStoredMidRunGiveBackTheRunsProgress()
{
    QVERIFY(runSql(QStringLiteral("DELETE FROM engines WHERE nup_time <> ''")));
    // The run goes on until cancelled, its check's time-out as long as the
    // program's.
    stallTheSecondProfile();
    CheckTiming::setScale(1.0);
    CheckTiming::setWaitScale(0.01);
    const auto shortTimesAgain = qScopeGuard([] { CheckTiming::setScale(0.01); });
    auto window = loadedWindow();
    QLabel* status = statusLabel(window.get());
    {
        FileTrouble lock(SqlDb::instance()->dataFilePath(), nullptr);
        QVERIFY(lock.isOn());
        trigger(window.get(), "actionUpdate_All_Projects");
        QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(QLatin1String("Results wait for the data file")), 10000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(rowsSeenFromOutside(shop, QStringLiteral("blue widgets")), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(status->text(),
                              QStringLiteral("Quorvane is updating <b>all profiles</b> now... please wait..."), 5000);
    QVERIFY(progressBar(window.get())->isVisible());
    window->findChild<QPushButton*>(QStringLiteral("pushButtonCancelUpdateProfiles"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Update task canceled"), 30000);
}

// Closing while results still wait for a locked data file asks the user,
// naming the cause and how many wait. Cancel keeps the window open and the
// results reach the file once it frees; Discard closes all the same.
void TestMainWindowChecks::closingWhileResultsWaitAsks()
{
    QVERIFY(runSql(QStringLiteral("DELETE FROM engines WHERE nup_time <> ''")));
    auto window = loadedWindow();
    const QString expectedText =
        QStringLiteral("3 checked result(s) are not in the data file yet. The file %1 is in use by another program.")
            .arg(QDir::toNativeSeparators(SqlDb::instance()->dataFilePath()));
    {
        FileTrouble lock(SqlDb::instance()->dataFilePath(), nullptr);
        QVERIFY(lock.isOn());
        trigger(window.get(), "actionUpdate_All_Projects");
        QVERIFY(waitForRunEnd(window.get()));

        ModalSeam::queueAnswer(QMessageBox::Cancel);
        QVERIFY(!window->close());
        QCOMPARE(ModalSeam::calls().size(), 1);
        const ModalSeam::Call asked = ModalSeam::lastCall();
        QCOMPARE(asked.title, QStringLiteral("Results Not Stored Yet"));
        QVERIFY2(asked.text.startsWith(expectedText), qPrintable(asked.text));
        QCOMPARE(asked.buttons, QMessageBox::Cancel | QMessageBox::Discard);
        QCOMPARE(asked.defaultButton, QMessageBox::Cancel);
        QVERIFY(window->isVisible());
        QCOMPARE(rowsSeenFromOutside(shop, QStringLiteral("blue widgets")), 0);
    }
    // Still open, the window keeps trying: the file takes them once it frees.
    QTRY_COMPARE_WITH_TIMEOUT(rowsSeenFromOutside(shop, QStringLiteral("blue widgets")), 1, 30000);
    QCOMPARE(rowsSeenFromOutside(net, QStringLiteral("widgets")), 1);

    // Kept again, and the user quits anyway.
    QVERIFY(runSql(QStringLiteral("DELETE FROM engines WHERE nup_time <> ''")));
    FileTrouble lock(SqlDb::instance()->dataFilePath(), nullptr);
    QVERIFY(lock.isOn());
    trigger(window.get(), "actionUpdate_All_Projects");
    QVERIFY(waitForRunEnd(window.get()));
    ModalSeam::queueAnswer(QMessageBox::Discard);
    QVERIFY(window->close());
    QCOMPARE(ModalSeam::calls().size(), 2);
    QVERIFY2(ModalSeam::lastCall().text.startsWith(expectedText), qPrintable(ModalSeam::lastCall().text));
    QVERIFY(!window->isVisible());
    // Let go, as the box says: nothing is left for a later start to store.
    QVERIFY(!KeptResultsFile(SqlDb::instance()->dataFilePath()).exists());
    lock.end();
}

// Results kept because the data file is damaged wait for a sound copy of
// it: the close asks nothing, lets none go, and says where they wait.
void TestMainWindowChecks::closingWithResultsKeptForADamagedFileKeepsThem()
{
    QVERIFY(runSql(QStringLiteral("DELETE FROM engines WHERE nup_time <> ''")));
    auto window = loadedWindow();
    // As a read that met damage makes it known.
    QVERIFY(DataFileDamage::noteFailure(SQLITE_CORRUPT));
    const auto sound = qScopeGuard([] { DataFileDamage::forget(); });
    trigger(window.get(), "actionUpdate_All_Projects");
    QVERIFY(waitForRunEnd(window.get()));
    QCOMPARE(window->session()->resultWrites()->pendingCount(), 3);
    // Not "as soon as it can take them": a damaged file takes nothing more.
    const QString status = statusLabel(window.get())->text();
    QVERIFY2(status.endsWith(QLatin1String("3 result(s) wait beside the data file: it is damaged. They are kept "
                                           "there for a later start that can write into the data file.")),
             qPrintable(status));

    ModalSeam::queueAnswer(QMessageBox::Ok);
    QVERIFY(window->close());
    QCOMPARE(ModalSeam::calls().size(), 1);
    const QString kept = SqlDb::instance()->dataFilePath() + QStringLiteral("-waiting");
    QCOMPARE(ModalSeam::lastCall().text,
             QStringLiteral("3 checked result(s) are not in the data file: it is damaged. They are kept in %1 beside "
                            "it, and Quorvane stores them at a later start that can write into the data file. To have "
                            "them stored into a sound copy of your data file, copy the copy over the data file (for "
                            "example with \"cp\"): it stays the same file, and the next start stores them into it. "
                            "A file put in its place any other way (moved there, or a new empty one) is another file: "
                            "Quorvane stores none of them into it, and moves them aside.")
                 .arg(QDir::toNativeSeparators(kept)));
    QCOMPARE(ModalSeam::lastCall().buttons, QMessageBox::Ok);
    QCOMPARE(rowsSeenFromOutside(shop, QStringLiteral("blue widgets")), 0);
    QVERIFY(KeptResultsFile(SqlDb::instance()->dataFilePath()).exists());
}

void TestMainWindowChecks::closingBoxFollowsTheKeptResults_data()
{
    QTest::addColumn<bool>("readerLetsGo");
    QTest::newRow("the reader lets go") << true;
    QTest::newRow("discarded after an answer came") << false;
}

// Results wait for another program's reader (the sqlite3 shell holds a read
// transaction: the session's new mark cannot come into the file past it)
// while a run goes on, and the user quits. The run stops there, and the box
// stays true while it is open. The reader lets go: the file takes every
// result, the box closes by itself and the window closes as if nothing had
// waited. Or an answer of the engine comes while the box is open: it joins
// nothing the box did not count, and Discard lets go of what the box names
// at the click, no more.
void TestMainWindowChecks::closingBoxFollowsTheKeptResults()
{
    QFETCH(bool, readerLetsGo);
    QVERIFY(runSql(QStringLiteral("DELETE FROM engines WHERE nup_time <> ''")));
    // The two results of widgets-shop.com come; the one of bluewidget.net
    // waits for the engine.
    stallTheSecondProfile();
    const auto stalled = FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web"))
                             .withQueryItem(QStringLiteral("q"), QStringLiteral("widgets"));
    CheckTiming::setScale(1.0);
    CheckTiming::setWaitScale(0.01);
    const auto shortTimesAgain = qScopeGuard([] { CheckTiming::setScale(0.01); });
    auto window = loadedWindow();
    const ResultWriteQueue* writes = window->session()->resultWrites();

    // It commits (a note added and taken away again), so that the session's
    // next write needs a new mark, then reads and holds what it read.
    QProcess reader;
    reader.start(QStringLiteral("sqlite3"), {SqlDb::instance()->dataFilePath()});
    QVERIFY2(reader.waitForStarted(), "no sqlite3 shell");
    const auto readerGoes = qScopeGuard([&] {
        reader.closeWriteChannel();
        if (!reader.waitForFinished(10000))
            reader.kill();
        reader.waitForFinished(5000);
    });
    reader.write(".timeout 5000\nINSERT INTO note(create_date, content, pro_url) VALUES('2000-01-01', 'outside', "
                 "'outside.example');\nDELETE FROM note WHERE pro_url='outside.example';\nBEGIN;\nSELECT 'held', "
                 "count(*) FROM engines;\n");
    QByteArray read;
    QVERIFY(QTest::qWaitFor(
        [&] {
            read += reader.readAllStandardOutput();
            return read.contains("held|");
        },
        10000));

    trigger(window.get(), "actionUpdate_All_Projects");
    QTRY_COMPARE_WITH_TIMEOUT(writes->pendingCount(), 2, 10000);
    QCOMPARE(rowsSeenFromOutside(shop, QStringLiteral("blue widgets")), 0);

    // The real box, answered as a user would.
    ModalSeam::setStrict(false);
    QString failure;
    QString named;
    int keptAtTheClick = -1;
    bool closedByItself = false;
    QTimer::singleShot(0, window.get(), [&] {
        QMessageBox* box = nullptr;
        if (!QTest::qWaitFor([&] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); },
                             10000)) {
            failure = QStringLiteral("no box");
            return;
        }
        const QPointer<QMessageBox> shown(box);
        if (readerLetsGo) {
            reader.closeWriteChannel();
            closedByItself = QTest::qWaitFor([&] { return !shown || !shown->isVisible(); }, 30000);
            if (!closedByItself) {
                failure = QStringLiteral("the box stayed open, saying: ") + shown->text();
                shown->button(QMessageBox::Cancel)->click();
            }
            return;
        }
        m_engines.answerStalled(stalled, FixtureResponse::file(QStringLiteral("checking/ask_page0.html")));
        // Over: stopped by the quit, or ended with that answer.
        if (!QTest::qWaitFor([&] { return !window->findChild<CheckRecorder*>()->isRunning(); }, 30000) ||
            !QTest::qWaitFor([&] { return progressBar(window.get())->isHidden(); }, 30000))
            failure = QStringLiteral("the run did not end");
        named = shown->text();
        keptAtTheClick = writes->pendingCount();
        shown->button(QMessageBox::Discard)->click();
    });
    const bool closed = window->close();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(closed);
    QVERIFY(!window->isVisible());
    if (readerLetsGo) {
        QVERIFY(closedByItself);
        QCOMPARE(writes->pendingCount(), 0);
        QCOMPARE(rowsSeenFromOutside(shop, QStringLiteral("blue widgets")), 1);
        QCOMPARE(rowsSeenFromOutside(shop, QStringLiteral("red widgets")), 1);
        return;
    }
    const QString expected =
        QStringLiteral("%1 checked result(s) are not in the data file yet. The file %2 is in use by another program.")
            .arg(keptAtTheClick)
            .arg(QDir::toNativeSeparators(SqlDb::instance()->dataFilePath()));
    QVERIFY2(named.startsWith(expected), qPrintable(named + QStringLiteral("\nnot:\n") + expected));
    QCOMPARE(keptAtTheClick, 2);
    QCOMPARE(writes->pendingCount(), 0);
    QVERIFY(!KeptResultsFile(SqlDb::instance()->dataFilePath()).exists());
}

// Another program holds the data file, and its folder takes no new file
// either (the file beside it cannot be made): the results are in memory
// only, and the status line and the close's box say so plainly.
void TestMainWindowChecks::resultsInMemoryOnlySaySo()
{
    QVERIFY(runSql(QStringLiteral("DELETE FROM engines WHERE nup_time <> ''")));
    auto window = loadedWindow();
    const QString folder = QFileInfo(SqlDb::instance()->dataFilePath()).absolutePath();
    const auto attributes = [&](const QString& change) {
        return QProcess::execute(QStringLiteral("chattr"), {change, folder}) == 0;
    };
    const QString inMemoryOnly = QStringLiteral("they are in memory only and will be lost if Quorvane ends.");
    {
        FileTrouble lock(SqlDb::instance()->dataFilePath(), nullptr);
        QVERIFY(lock.isOn());
        if (!attributes(QStringLiteral("+i")))
            QSKIP("no right to make a folder take no new file here");
        const auto folderFrees = qScopeGuard([&] { attributes(QStringLiteral("-i")); });
        trigger(window.get(), "actionUpdate_All_Projects");
        QVERIFY(waitForRunEnd(window.get()));
        const QString status = statusLabel(window.get())->text();
        QVERIFY2(status.contains(QLatin1String("3 result(s) wait for the data file")) && status.endsWith(inMemoryOnly),
                 qPrintable(status));

        ModalSeam::queueAnswer(QMessageBox::Cancel);
        QVERIFY(!window->close());
        const ModalSeam::Call asked = ModalSeam::lastCall();
        QCOMPARE(asked.title, QStringLiteral("Results Not Stored Yet"));
        QVERIFY2(asked.text.contains(inMemoryOnly), qPrintable(asked.text));
    }
    // The file frees: what was in memory only is stored.
    QTRY_COMPARE_WITH_TIMEOUT(rowsSeenFromOutside(shop, QStringLiteral("blue widgets")), 1, 30000);
}

// An end the system asks for (SIGTERM) has nobody to answer: it asks
// nothing, and a question already shown goes without an answer.
void TestMainWindowChecks::endOnRequestWhileResultsWaitAsksNothing()
{
    auto window = loadedWindow();
    FileTrouble lock(SqlDb::instance()->dataFilePath(), nullptr);
    QVERIFY(lock.isOn());
    trigger(window.get(), "actionUpdate_All_Projects");
    QVERIFY(waitForRunEnd(window.get()));
    QVERIFY(window->session()->resultWrites()->pendingCount() > 0);

    // The user's close shows the real box; the end request takes it away.
    ModalSeam::setStrict(false);
    QString shownQuestion;
    QTimer::singleShot(200, window.get(), [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            shownQuestion = box->windowTitle();
        window->closeWithoutQuestions();
    });
    QVERIFY(window->close());
    QCOMPARE(shownQuestion, QStringLiteral("Results Not Stored Yet"));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!window->isVisible());

    // Once the end is asked for, no close asks again.
    ModalSeam::reset();
    ModalSeam::setStrict(true);
    window->show();
    QVERIFY(window->session()->resultWrites()->pendingCount() > 0);
    window->closeWithoutQuestions();
    QVERIFY(!window->isVisible());
    QVERIFY(ModalSeam::calls().isEmpty());
    lock.end();
}

// The user's close shows that the options could not be saved (another
// program holds their file); an end the system asks for meanwhile takes the
// box away and the close goes on.
void TestMainWindowChecks::endOnRequestTakesTheOptionsBoxOfACloseAway()
{
    auto window = loadedWindow();
    MessageBoxPrompter prompter(window.get());
    UserPrompter::setInstance(&prompter);
    const auto noPrompter = qScopeGuard([] { UserPrompter::setInstance(nullptr); });
    FileTrouble lock(m_bench.home->path() + QStringLiteral("/.config/Quorvane/settings.db"), nullptr);
    QVERIFY(lock.isOn());

    ModalSeam::setStrict(false);
    QString shownBox;
    bool boxTakenAway = false;
    // Runs in the first event loop the close enters: the box's.
    QTimer::singleShot(0, window.get(), [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shownBox = box->windowTitle();
        window->closeWithoutQuestions();
        boxTakenAway = !box->isVisible();
        box->close();
    });
    QVERIFY(window->close());
    QCOMPARE(shownBox, QStringLiteral("Options Not Saved"));
    QVERIFY(boxTakenAway);
    QVERIFY(!window->isVisible());
}

// The automatic reports of a run whose results wait for the data file are
// written once the file has them all, never without them.
void TestMainWindowChecks::autoExportWaitsForKeptResults()
{
    CountingExporter counting;
    AutoReportExporter::setInstance(&counting);
    auto window = loadedWindow();
    ProgramOptions* options = ProgramOptions::instance();
    QTemporaryDir reports;
    options->setAutoUpdateOnStartup(true);
    options->setAutoExportProfilesData(true);
    options->setAutoExportLocation(reports.path());
    options->setAutoExportFormat(QStringLiteral("CSV"));
    {
        FileTrouble lock(SqlDb::instance()->dataFilePath(), nullptr);
        QVERIFY(lock.isOn());
        trigger(window.get(), "actionUpdate_All_Projects");
        QVERIFY(waitForRunEnd(window.get()));
        QTest::qWait(100);
        QVERIFY(counting.urls.isEmpty());
    }
    ModalSeam::queueAnswer(QMessageBox::No);
    QTRY_COMPARE_WITH_TIMEOUT(counting.urls.size(), 2, 30000);
    QCOMPARE(rowsSeenFromOutside(net, QStringLiteral("widgets")), 1);
    AutoReportExporter::setInstance(nullptr);
}

void TestMainWindowChecks::autoExport_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("fakeExporter"); // -1: the program's; else the reports it fails
    QTest::addColumn<bool>("unwritableFolder");
    QTest::addColumn<QString>("reportKind");   // before the site in the file names
    QTest::addColumn<QString>("reportSuffix"); // of the files written; empty: none
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<bool>("offersFolder");

    const QString finished = QStringLiteral("Auto export report finished! Do you want to open the report folder? "
                                            "<p>Click 'Yes' to open the folder, click 'No' to close this dialog.");
    QTest::newRow("exporter gets the options") << "CSV" << 0 << false << ""
                                               << "" << finished << true;
    QTest::newRow("some reports not written")
        << "CSV" << 1 << false << ""
        << ""
        << "Auto export wrote 1 report(s), but 1 report(s) could not be written into the folder <b>%1</b>. Do you "
           "want to open the report folder?"
        << true;
    QTest::newRow("CSV reports") << "CSV" << -1 << false << ""
                                 << ".csv" << finished << true;
    QTest::newRow("PDF reports") << "PDF" << -1 << false << "(Basic)"
                                 << ".pdf" << finished << true;
    QTest::newRow("HTML reports") << "HTML" << -1 << false << ""
                                  << ".html" << finished << true;
    QTest::newRow("unwritable folder") << "CSV" << -1 << true << ""
                                       << ""
                                       << "No report was exported: no report could be written into the folder "
                                          "<b>%1</b>.<p>The folder <b>%1</b> does not exist and could not be "
                                          "created.</p>"
                                       << false;
    QTest::newRow("unknown format") << "csv" << -1 << false << ""
                                    << ""
                                    << "No report was exported: the export format <b>csv</b> is not CSV, PDF or "
                                       "HTML."
                                    << false;
}

void TestMainWindowChecks::autoExport()
{
    QFETCH(QString, format);
    QFETCH(int, fakeExporter);
    QFETCH(bool, unwritableFolder);
    QFETCH(QString, reportKind);
    QFETCH(QString, reportSuffix);
    QFETCH(QString, boxText);
    QFETCH(bool, offersFolder);

    CountingExporter counting;
    if (fakeExporter >= 0) {
        counting.failures = fakeExporter;
        AutoReportExporter::setInstance(&counting);
    }
    DesktopOpenRecorder opened;
    auto window = loadedWindow();
    ProgramOptions* options = ProgramOptions::instance();
    QTemporaryDir reports;
    QString folder = reports.filePath(QStringLiteral("reports #1"));
    if (unwritableFolder) {
        // A file where a folder of the path should be: no one can write there.
        QFile blocker(reports.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        folder = blocker.fileName() + QStringLiteral("/reports");
    }
    options->setAutoUpdateOnStartup(true);
    options->setAutoExportProfilesData(true);
    options->setAutoExportLocation(folder);
    options->setAutoExportFormat(format);

    // A run over one profile never exports.
    makeCurrent(tree(window.get()), topLevelRow(tree(window.get()), 1));
    trigger(window.get(), "action_Update_Project");
    QVERIFY(waitForRunEnd(window.get()));
    QTest::qWait(50);
    QVERIFY(ModalSeam::calls().isEmpty());

    const bool finishedBox = boxText.startsWith(QLatin1String("Auto export report finished!"));
    ModalSeam::queueAnswer(offersFolder ? QMessageBox::Yes : QMessageBox::Ok);
    trigger(window.get(), "actionUpdate_All_Projects");
    QVERIFY(waitForRunEnd(window.get()));
    QVERIFY(QTest::qWaitFor([] { return !ModalSeam::calls().isEmpty(); }, 20000));
    AutoReportExporter::setInstance(nullptr);

    QCOMPARE(ModalSeam::calls().size(), 1);
    const ModalSeam::Call box = ModalSeam::lastCall();
    QCOMPARE(box.title, QStringLiteral("Auto Export"));
    QCOMPARE(box.text, boxText.contains(QLatin1String("%1")) ? boxText.arg(folder.toHtmlEscaped()) : boxText);
    QCOMPARE(box.kind, finishedBox ? ModalSeam::Kind::Information : ModalSeam::Kind::Warning);
    if (offersFolder) {
        QCOMPARE(box.defaultButton, QMessageBox::No);
        QCOMPARE(opened.urls(), QList<QUrl>{QUrl::fromLocalFile(folder)});
    } else {
        QVERIFY(opened.urls().isEmpty());
    }
    if (fakeExporter >= 0) {
        QCOMPARE(counting.urls, QStringList({shop, net}));
        QCOMPARE(counting.formats, QStringList({"CSV"}));
        QCOMPARE(counting.folders, QStringList({folder}));
        QCOMPARE(counting.depths, QList<int>({10}));
        return;
    }
    // One report per profile, named after it and today, and nothing else.
    QStringList reportFiles = QDir(folder).entryList(QDir::Files, QDir::Name);
    if (reportSuffix.isEmpty()) {
        QVERIFY2(reportFiles.isEmpty(), qPrintable(reportFiles.join(QLatin1Char(' '))));
        return;
    }
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    QCOMPARE(reportFiles, QStringList({QStringLiteral("%1bluewidget.net(%2)%3").arg(reportKind, day, reportSuffix),
                                       QStringLiteral("%1widgets-shop.com(%2)%3").arg(reportKind, day, reportSuffix)}));
    for (const QString& file : reportFiles)
        QVERIFY2(QFileInfo(QDir(folder).filePath(file)).size() > 0, qPrintable(file));
}

// The program as the SIGKILL test runs it: "update all profiles" with the
// fixture server as the engines, telling how many results it has handled.
static int childRun()
{
    CheckTiming::setWaitScale(0.01);
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"),
                      quint16(qEnvironmentVariableIntValue("QUORVANE_CHECKS_CHILD_PROXY_PORT"))));
    auto window = loadedWindow();
    trigger(window.get(), "actionUpdate_All_Projects");
    QProgressBar* bar = progressBar(window.get());
    int told = 0;
    // Back in the event loop after a report, its result has been handled.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (bar->value() > told) {
            told = bar->value();
            printf("reported %d\n", told);
            fflush(stdout);
        }
    });
    poll.start(20);
    return QApplication::exec();
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("QUORVANE_CHECKS_CHILD_PROXY_PORT"))
        return childRun();
    TestMainWindowChecks test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindowchecks.moc"
