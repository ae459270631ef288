// The windows that list or chart what they read from the data file, each
// opened on a file with damage that its own read meets and the start does
// not: a results page of one day, a page of the index of a profile's ranks
// by day, the one page of the index of the profiles' addresses, of the
// index of the keywords' names. Another read meets the damage first, so
// that the session's one box has told of it before the window opens. The
// window then says, in its line above what it shows, what it could not read
// and that the file is damaged, rather than show an empty list, an empty
// chart or no choice as if there were none; no other box comes, and the
// file keeps every byte. On the sound file the line stays hidden and the
// window shows what it read.

#include "app/MainWindow.h"
#include "app/SummaryBestRanks.h"
#include "app/SummaryTableModel.h"
#include "charts/ChartScene.h"
#include "charts/KeywordLine.h"
#include "core/ProgramClock.h"
#include "core/options/ProgramOptions.h"
#include "core/session/ProfileSession.h"
#include "core/store/DamageWatch.h"
#include "core/store/SqlDb.h"
#include "core/store/StoreRead.h"
#include "dialogs/compare/DialogCompareRank.h"
#include "dialogs/competitors/DialogCompetitorManager.h"
#include "dialogs/history/DialogDetail.h"
#include "dialogs/liveresults/DialogTempResults.h"
#include "dialogs/order/DialogReorderManager.h"
#include "dialogs/overview/DialogProfileManager.h"
#include "dialogs/storereads/BackgroundReads.h"
#include "dialogs/summary/KeywordsSummaryTable.h"
#include "gui/ModalSeam.h"
#include "tests/damage/DamageTestHome.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/DataFilePages.h"
#include "tests/support/LoadedMainWindow.h"
#include "tests/support/ProfileTreeRows.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

const QString kProfile = QStringLiteral("shop.example");
const QString kKey = QStringLiteral("Google_USA_English");
const QString kKeyword = QStringLiteral("keyword 2");
constexpr int kKeywords = 5;
constexpr int kDays = 400;
const QDate kFirstDay(2010, 1, 1);
// The day whose results page is spoiled, within a year of the last day.
constexpr int kDamagedDay = 200;

// outlet.example, listed first: two keywords, their results after those of
// shop.example (the main window shows its first keyword at the start);
// shop.example: five keywords with a result a day for 400 days, day after
// day (the keywords' rows of a day lie together, row ids 1 to 2000), each
// with the rank of its competitor rival.example.
const char* const kHistory =
    "INSERT INTO projects(pro_url, create_time, keyword_count, engines) VALUES('outlet.example', "
    "'2010-01-01(10:00:00)', 2, 'Google_USA_English');\n"
    "INSERT INTO projects(pro_url, create_time, keyword_count, engines, compe) VALUES('shop.example', "
    "'2010-01-01(10:00:00)', 5, 'Google_USA_English', 'rival.example');\n"
    "INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES('outlet.example', '2010-01-01 10:00:00', "
    "'keyword 0'), ('outlet.example', '2010-01-01 10:00:00', 'keyword 2');\n"
    "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 4) INSERT INTO keywords(pro_id, "
    "create_time, keyword_name) SELECT 'shop.example', '2010-01-01 10:00:00', 'keyword ' || i FROM k;\n"
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) INSERT INTO "
    "engines(keyword_id, engine_name, language, lup_rank, nup_rank, nup_url, nup_time, pro_url, compe) SELECT "
    "'keyword ' || (i % 5), 'Google', 'USA_English', 1 + i % 89, 1 + (i + 1) % 89, 'http://shop.example/page-' || "
    "i || '/' || substr(hex(zeroblob(60)), 1, 120), date('2010-01-01', '+' || (i / 5) || ' days') || ' 08:00:00', "
    "'shop.example', 'rival.example( # )' || (1 + i % 50) FROM n;\n"
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 799) INSERT INTO "
    "engines(keyword_id, engine_name, language, lup_rank, nup_rank, nup_url, nup_time, pro_url) SELECT 'keyword ' "
    "|| (2 * (i % 2)), 'Google', 'USA_English', 1 + i % 89, 1 + (i + 1) % 89, 'http://outlet.example/' || i, "
    "date('2010-01-01', '+' || (i / 2) || ' days') || ' 08:00:00', 'outlet.example' FROM n";

// A kind of damage: which pages are spoiled, and a read of the program's
// connection that walks all of them, as any read of the program could meet
// them first.
struct Damage
{
    const char* name;
    const char* wholeRead;
};

const Damage kDamages[] = {
    {"results of a day", "SELECT COUNT(nup_url) FROM engines"},
    {"profile ranks index", "SELECT COUNT(*) FROM engines INDEXED BY engines_profile_variant_index WHERE pro_url>=''"},
    {"profile address index", "SELECT COUNT(*) FROM projects INDEXED BY project_index WHERE pro_url>=''"},
    {"keyword name index", "SELECT COUNT(*) FROM keywords INDEXED BY keyword_index WHERE pro_id>=''"},
};

const Damage* damageNamed(const QString& name)
{
    for (const Damage& damage : kDamages) {
        if (name == QLatin1String(damage.name))
            return &damage;
    }
    return nullptr;
}

QDate dayOf(int day)
{
    return kFirstDay.addDays(day);
}

// The leaf page of a table that holds the row rowId, its rows numbered from
// 1 without a gap: the leaves in the order of their keys hold the rows in
// turn. 0 when this SQLite cannot list the pages of a table.
qint64 leafHoldingRow(const QString& path, const QString& table, qint64 rowId)
{
    qint64 page = 0;
    const QString connection = QStringLiteral("leafholdingrow");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() && query.prepare(QStringLiteral("SELECT pageno, ncell FROM dbstat WHERE name=? AND "
                                                      "pagetype='leaf' ORDER BY path"))) {
            query.addBindValue(table);
            qint64 rowsBefore = 0;
            if (query.exec()) {
                while (page == 0 && query.next()) {
                    rowsBefore += query.value(1).toLongLong();
                    if (rowId <= rowsBefore)
                        page = query.value(0).toLongLong();
                }
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return page;
}

// The pages of a kind of damage: the leaf of the result rows of the damaged
// day (keyword 2's row among them), the middle leaf of the index of a
// profile's ranks by day (in the year the charts show), the only leaf of
// the index of the profiles' addresses or of the keywords' names.
QList<qint64> pagesOf(const QString& path, const QString& damage)
{
    if (damage == QLatin1String("results of a day"))
        return {leafHoldingRow(path, QStringLiteral("engines"), qint64(kDamagedDay) * kKeywords + 3)};
    if (damage == QLatin1String("profile ranks index")) {
        const QList<qint64> leaves = datafilepages::leafPagesOf(path, QStringLiteral("engines_profile_variant_index"));
        return {leaves.value(leaves.size() / 2)};
    }
    const QString index = damage == QLatin1String("profile address index") ? QStringLiteral("project_index")
                                                                           : QStringLiteral("keyword_index");
    const QList<qint64> leaves = datafilepages::leafPagesOf(path, index);
    return leaves.size() == 1 ? leaves : QList<qint64>{0};
}

template <class Widget> Widget* child(const QWidget& window, const char* name)
{
    return window.findChild<Widget*>(QString::fromLatin1(name));
}

// The points of every line of the window's chart.
int pointsOfChart(const QWidget& window)
{
    const auto* chart = window.findChild<ChartScene*>();
    int points = 0;
    for (const KeywordLine* line : chart ? chart->getLines() : QList<KeywordLine*>())
        points += int(line->nodes().size());
    return points;
}

int rowsOf(const QAbstractItemView* view)
{
    return view && view->model() ? view->model()->rowCount() : -1;
}

} // namespace

class TestDamagedWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void damagedReadIsToldInItsWindow_data();
    void damagedReadIsToldInItsWindow();
    void soundReadShowsNoLine_data();
    void soundReadShowsNoLine();
    void bestRanksReadAheadOnDamageAreReadAgain();

private:
    // One row per window; History's line told of its rows before its chart
    // had one (withHistory).
    void addWindowRows(bool withHistory);
    // Opens the store and, unless the main window is the window, a session
    // that loads the profiles and their newest results, as the start does.
    void start(const QString& window);
    // The window, opened as its command opens it, once what it reads at
    // first has been read.
    std::unique_ptr<QWidget> open(const QString& window);
    // What the window shows of what it read: its rows, points or entries.
    int shownEntries(const QWidget& window, const QString& name);
    void closeProgram();

    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<ProfileSession> m_session;
    std::unique_ptr<DamageTestHome> m_home;
    QString m_dataFile;
    // The main window of its rows, between the start and open().
    std::unique_ptr<MainWindow> m_mainWindow;
};

void TestDamagedWindows::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
}

void TestDamagedWindows::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_home = std::make_unique<DamageTestHome>();
    QVERIFY(m_home->make(*m_fixture, QLatin1String(kHistory)));
    m_dataFile = m_home->dataFile();

    // The last day of the results is today; the charts show a year.
    ProgramClock::startAt(QDateTime(dayOf(kDays - 1), QTime(12, 0)));
    ProgramOptions* options = ProgramOptions::instance();
    options->setDefaultDateRange(ChartScene::OneYear);
    options->setCheckForUpdatesOnStartup(false);
    options->setScheduleEnabled(false);
    options->setAutoUpdateOnStartup(false);
    options->setShowPopupAfterProfilesAutoUpdated(false);
    options->isShowBestColumnInSummaryTable = false;
    // The main window reads them again as it starts.
    options->save();
    ModalSeam::reset();
    ModalSeam::setStrict(true);
}

void TestDamagedWindows::cleanup()
{
    m_mainWindow.reset();
    m_session.reset();
    QTRY_VERIFY(BackgroundReads::isIdle());
    SqlDb::resetInstance();
    ModalSeam::reset();
    ProgramClock::reset();
    m_fixture.reset();
}

void TestDamagedWindows::addWindowRows(bool withHistory)
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("unread");
    const auto row = [](const char* window, const char* damage, const QString& unread) {
        QTest::newRow(window) << QString::fromLatin1(window) << QString::fromLatin1(damage) << unread;
    };
    row("profile manager, average chart", "profile ranks index",
        QStringLiteral("The average ranks of the profile could not be read."));
    row("profile manager, rank bands of a day", "results of a day",
        QStringLiteral("The keywords of the rank bands could not be read."));
    row("compare rank", "results of a day", QStringLiteral("The ranks of the keyword could not be read."));
    row("competitor manager, competitors", "profile address index",
        QStringLiteral("The competitor URLs of the profile could not be read."));
    // The days with competitor ranks are read over the whole history.
    row("competitor manager, ranks of a day", "results of a day",
        QStringLiteral("The days with competitor ranks could not be read. The ranks of the day could not be read."));
    row("temp results", "profile address index",
        QStringLiteral("The search engines of the profile could not be read."));
    row("profiles and keywords order", "keyword name index",
        QStringLiteral("The profiles and their keywords could not be read."));
    // The first page of the keyword's rows reaches back past the day.
    if (withHistory) {
        row("history, chart of a year", "results of a day",
            QStringLiteral("The history could not be read. The ranks of the chart could not be read."));
    }
    row("main window, keyword view", "results of a day",
        QStringLiteral("The ranks of the chart could not be read. The best ranks of the keyword could not be read."));
    row("main window, best ranks of the summary", "results of a day",
        QStringLiteral("The best ranks of the keywords could not be read."));
}

void TestDamagedWindows::damagedReadIsToldInItsWindow_data()
{
    addWindowRows(true);
}

void TestDamagedWindows::damagedReadIsToldInItsWindow()
{
    QFETCH(QString, window);
    QFETCH(QString, damage);
    QFETCH(QString, unread);
    if (datafilepages::leafPagesOf(m_dataFile, QStringLiteral("engines")).isEmpty())
        QSKIP("this SQLite cannot list the pages of a table (dbstat)");
    const QList<qint64> pages = pagesOf(m_dataFile, damage);
    QVERIFY(!pages.contains(0));
    QVERIFY(datafilepages::overwritePages(m_dataFile, pages, datafilepages::pageSizeOf(m_dataFile)));
    const QByteArray damaged = datafilepages::sha256Of(m_dataFile);
    start(window);
    if (QTest::currentTestFailed())
        return;

    // Another read meets the damage first: the session's box tells of it.
    {
        StoreRead first(SqlDb::instance()->database(), QLatin1String(damageNamed(damage)->wholeRead));
        while (first.next()) {
        }
        QVERIFY(first.failed());
    }
    QTRY_COMPARE(m_fixture->criticals.size(), 1);

    const DamageWatch windowReads;
    std::unique_ptr<QWidget> shown = open(window);
    QVERIFY(shown);
    QVERIFY2(windowReads.metDamage(), "the window's own read does not meet the damage");
    const auto* line = child<QLabel>(*shown, "labelReadFailure");
    QVERIFY2(line && !line->isHidden(), "the window shows what it could not read as if there were none");
    QCOMPARE(line->text(),
             unread + QStringLiteral(" The file %1 is damaged.").arg(QDir::toNativeSeparators(m_dataFile)));
    QCOMPARE(shownEntries(*shown, window), 0);

    // Told once, by the session, and by no box of the window's.
    QTest::qWait(0);
    QCOMPARE(m_fixture->criticals.size(), 1);
    QCOMPARE(ModalSeam::calls().size(), 0);
    shown.reset();
    closeProgram();
    QCOMPARE(datafilepages::sha256Of(m_dataFile), damaged);
}

void TestDamagedWindows::soundReadShowsNoLine_data()
{
    addWindowRows(false);
}

void TestDamagedWindows::soundReadShowsNoLine()
{
    QFETCH(QString, window);
    start(window);
    if (QTest::currentTestFailed())
        return;
    const std::unique_ptr<QWidget> shown = open(window);
    QVERIFY(shown);
    const auto* line = child<QLabel>(*shown, "labelReadFailure");
    QVERIFY2(line, "the window has no line for a read that fails");
    QVERIFY2(line->isHidden(), qPrintable(line->text()));
    QVERIFY(shownEntries(*shown, window) > 0);
    QCOMPARE(m_fixture->criticals.size(), 0);
    QCOMPARE(ModalSeam::calls().size(), 0);
}

// The best ranks that the main window reads ahead for the keyword it shows
// once the start-up load ends (the start's one read of the whole history
// of a keyword) met the damage: the keyword view does not take them for
// ranks, but reads them again and so meets the damage itself, for its line.
void TestDamagedWindows::bestRanksReadAheadOnDamageAreReadAgain()
{
    if (datafilepages::leafPagesOf(m_dataFile, QStringLiteral("engines")).isEmpty())
        QSKIP("this SQLite cannot list the pages of a table (dbstat)");
    QVERIFY(datafilepages::overwritePages(m_dataFile, pagesOf(m_dataFile, QStringLiteral("results of a day")),
                                          datafilepages::pageSizeOf(m_dataFile)));
    start(QStringLiteral("session"));
    SqlDb* store = SqlDb::instance();
    const DamageWatch readAhead;
    store->readBestRanksAhead(kProfile, kKeyword, {kKey});
    QVERIFY(readAhead.metDamage());
    QTRY_COMPARE(m_fixture->criticals.size(), 1);

    const DamageWatch shown;
    QCOMPARE(store->highestRankForEngine(kProfile, kKeyword, kKey), QString());
    QVERIFY2(shown.metDamage(), "a best rank that could not be read is served as none");
}

void TestDamagedWindows::start(const QString& window)
{
    // The start reads only each keyword's newest results: it meets nothing.
    SqlDb* store = m_fixture->openStore(m_dataFile);
    QVERIFY(store->isOpen());
    store->initializeDatabase();
    if (window.startsWith(QLatin1String("main window"))) {
        m_mainWindow = loadedMainWindow(QSize(1200, 800));
        QVERIFY(m_mainWindow->isStartupDone());
    } else {
        m_session = std::make_unique<ProfileSession>(store);
        m_session->loadProfiles();
        while (!m_session->resultsLoaded() && m_session->readFailure() == 0)
            m_session->loadResultsSlice(1000);
        QCOMPARE(m_session->readFailure(), 0);
    }
    QVERIFY(m_fixture->criticals.isEmpty());
}

std::unique_ptr<QWidget> TestDamagedWindows::open(const QString& window)
{
    const QDate damagedDay = dayOf(kDamagedDay);
    if (window.startsWith(QLatin1String("profile manager"))) {
        auto manager = std::make_unique<DialogProfileManager>(m_session.get());
        auto* profiles = child<QTreeWidget>(*manager, "treeWidgetProfiles");
        const QList<QTreeWidgetItem*> shop = profiles->findItems(kProfile, Qt::MatchExactly | Qt::MatchRecursive);
        if (shop.size() != 1)
            return nullptr;
        profiles->setCurrentItem(shop.first());
        // A click on the chart's point of a day lists its keywords by band.
        if (window.endsWith(QLatin1String("of a day")))
            manager->showKeywordsByRankRange(kProfile, kKey, damagedDay);
        return manager;
    }
    if (window == QLatin1String("compare rank")) {
        auto compare = std::make_unique<DialogCompareRank>(m_session.get(), nullptr);
        compare->chooseKeyword(kProfile, kKeyword);
        return compare;
    }
    if (window.startsWith(QLatin1String("competitor manager"))) {
        auto manager = std::make_unique<DialogCompetitorManager>(m_session.get(), nullptr);
        child<QComboBox>(*manager, "comboBoxProfile")->setCurrentText(kProfile);
        if (window.endsWith(QLatin1String("of a day")))
            child<QCalendarWidget>(*manager, "calendarWidget")->setSelectedDate(damagedDay);
        // The table is filled a few keywords at a time.
        if (!QTest::qWaitFor([&] { return !manager->isRefreshing(); }, 30000))
            return nullptr;
        return manager;
    }
    if (window == QLatin1String("temp results")) {
        auto results = std::make_unique<DialogTempResults>(m_session.get(), nullptr);
        child<QComboBox>(*results, "comboBoxProfile")->setCurrentText(kProfile);
        return results;
    }
    if (window == QLatin1String("profiles and keywords order")) {
        auto order = std::make_unique<DialogReorderManager>();
        auto* profiles = child<QListWidget>(*order, "listWidgetProfilesList");
        const QList<QListWidgetItem*> shop = profiles->findItems(kProfile, Qt::MatchExactly);
        if (!shop.isEmpty())
            profiles->setCurrentItem(shop.first());
        return order;
    }
    if (window.startsWith(QLatin1String("history"))) {
        auto history = std::make_unique<DialogDetail>();
        history->setKeywordProjects(m_session->profiles());
        history->setProfiles(m_session->profileUrls());
        history->setResultDepth(100);
        auto* tree = child<QTreeWidget>(*history, "treeWidget");
        QTreeWidgetItem* keyword = nullptr;
        for (QTreeWidgetItem* item : tree->findItems(kKeyword, Qt::MatchExactly | Qt::MatchRecursive)) {
            if (item->parent() && item->parent()->text(0) == kProfile)
                keyword = item;
        }
        if (!keyword)
            return nullptr;
        tree->setCurrentItem(keyword);
        // The first page of its rows has come back before the year's chart.
        if (!QTest::qWaitFor([] { return BackgroundReads::isIdle(); }, 30000))
            return nullptr;
        child<QToolButton>(*history, "toolButtonOneYear")->click();
        return history;
    }
    // The main window shows the keyword, or the summary of its profile with
    // the best ranks, as the menu's command shows them.
    std::unique_ptr<QWidget> main = std::move(m_mainWindow);
    if (!main)
        return nullptr;
    ProfileTreeView* tree = profileTreeOf(main.get());
    if (window.endsWith(QLatin1String("keyword view"))) {
        makeCurrent(tree, rowAtPath(tree, {kProfile, kKeyword}));
    } else {
        makeCurrent(tree, rowAtPath(tree, {kProfile}));
        main->findChild<QAction*>(QStringLiteral("actionShow_Hide_best_column"))->trigger();
        const auto* summary = main->findChild<SummaryTableModel*>();
        if (!summary || !QTest::qWaitFor([&] { return !summary->bestRanks()->isFilling(); }, 30000))
            return nullptr;
    }
    return main;
}

int TestDamagedWindows::shownEntries(const QWidget& window, const QString& name)
{
    if (name == QLatin1String("profile manager, rank bands of a day")) {
        int rows = 0;
        for (const QTableView* band : window.findChildren<QTableView*>())
            rows += qMax(0, rowsOf(band));
        return rows;
    }
    if (name == QLatin1String("competitor manager, competitors"))
        return child<QComboBox>(window, "comboBoxCompetitorUrl")->count();
    if (name == QLatin1String("competitor manager, ranks of a day"))
        return rowsOf(window.findChild<KeywordsSummaryTable*>());
    if (name == QLatin1String("temp results"))
        return child<QComboBox>(window, "comboBoxSearchEngine")->count();
    if (name == QLatin1String("profiles and keywords order")) {
        return child<QListWidget>(window, "listWidgetProfilesList")->count() +
               child<QListWidget>(window, "listWidgetKeywordsList")->count();
    }
    if (name == QLatin1String("main window, best ranks of the summary")) {
        const auto* summary = window.findChild<SummaryTableModel*>();
        int ranks = 0;
        for (int column = 0; column < summary->columnCount(); ++column) {
            if (summary->kindOf(column) != SummaryTableModel::ColumnKind::Best)
                continue;
            for (int row = 0; row < summary->rowCount(); ++row)
                ranks += summary->index(row, column).data().toString().isEmpty() ? 0 : 1;
        }
        return ranks;
    }
    return pointsOfChart(window);
}

void TestDamagedWindows::closeProgram()
{
    DamageTestHome::closeProgram(m_session);
}

QTEST_MAIN(TestDamagedWindows)
#include "tst_damagedwindows.moc"
