// A user's notes, a cancelled check, a failed check's help and the history
// open during a check, through the whole program on a real X display: a note
// full of markup characters added on a chart point, shown, edited and read
// back from data.db as typed; a check of 300 results cancelled after about 20
// of them, which stays cancelled and keeps what it stored, and whose
// remaining items a later command checks to the end; "Click here to see why"
// opening its help; History showing a profile of many pages while a check's
// results arrive, each of which reaches data.db as it comes.

#include "JourneyHome.h"
#include "JourneyProgram.h"
#include "X11Session.h"

#include "core/catalog/EngineHosts.h"
#include "core/model/EngineItem.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/GrowingCount.h"
#include "tests/support/TemporaryHome.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QString mainWindowTitle = QStringLiteral("^Quorvane [0-9]");
const QString site = QStringLiteral("widgets-shop.com");
const QStringList askAreas = {QStringLiteral("USA"), QStringLiteral("United Kingdom"), QStringLiteral("Japan")};

QString todayText()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

// Stores an Ask (USA) rank of a keyword of the site, checked daysAgo days ago.
bool storeAskRank(SqlDb& store, const QString& keyword, int rank, int daysAgo)
{
    EngineItem item;
    item.proUrl = site;
    item.keywordId = keyword;
    item.engineName = QStringLiteral("Ask");
    item.language = QStringLiteral("USA_English");
    item.nupRank = rank;
    item.nupUrl = rank > 0 ? QStringLiteral("http://www.widgets-shop.com/shoes.html") : QString();
    item.nupTime = QDateTime::currentDateTime().addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd 09:00:00"));
    return store.updateEngine(&item);
}

} // namespace

class TestJourneysNotesCancel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noteWithMarkupSurvivesAddShowAndEdit();
    void cancelledCheckStaysCancelled();
    void failedCellOpensItsHelp();
    void resultsReachTheFileWhileHistoryShowsManyPages();

private:
    QString dataFile() const { return m_home->path() + QStringLiteral("/.local/share/Quorvane/data.db"); }
    // Where results the data file cannot take yet are kept.
    QString keptResults() const { return dataFile() + QStringLiteral("-waiting"); }
    QVariant valueOf(const QString& sql, const QVariantList& values = {}) const;
    QString startProgram(JourneyProgram& program);
    // The chart point of the keyword's chart on a day ("MM-dd-yyyy" in its tip).
    X11Session::Place chartPointOn(const QString& day) const;
    // Right-clicks the chart point of the day and chooses an entry of its menu.
    bool choosePointCommand(const QString& day, const QString& entry);
    // The Ask variants of the profile, each answer after delayMs.
    void serveAsk(int delayMs);
    // The cells of the main window's table named table, as its map shows them now.
    QList<X11Session::Place> cellsOf(const QString& table) const;
    // One cell of each text, all in the same table of the main window in
    // one reading of its map, in the order of the texts; waits up to ms
    // for a table that shows them all, and is empty when none did.
    QList<X11Session::Place> cellsInOneTable(const QStringList& texts, int ms = 10000) const;
    // Whether a label of the "finished" notice shows at some time within ms.
    bool finishedNoticeShowsWithin(int ms) const;
    // Waits until the query counts at least count, while the count keeps
    // growing: a run on two busy cores is slow, one that stores nothing
    // for a minute has stopped.
    bool waitForCount(const QString& sql, const QVariantList& values, int count) const;
    QString artefact(const QString& name) const { return QStringLiteral(QUORVANE_ARTEFACT_DIR "/") + name; }

    X11Session m_x11;
    FixtureHttpServer m_engines;
    std::unique_ptr<TemporaryHome> m_home;
};

void TestJourneysNotesCancel::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
    QString reason;
    if (!X11Session::hasTools(&reason))
        QSKIP(qPrintable(reason));
    QVERIFY2(m_x11.start(&reason), qPrintable(reason));
    QVERIFY(m_engines.start());
    QDir().mkpath(QStringLiteral(QUORVANE_ARTEFACT_DIR));
}

void TestJourneysNotesCancel::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
}

void TestJourneysNotesCancel::cleanup()
{
    m_home.reset();
    // Every window the journey met had its whole frame, title bar included,
    // inside the work area, as the server saw it.
    const QStringList frames = m_x11.takeFrameFaults();
    QVERIFY2(frames.isEmpty(), qPrintable(frames.join(QLatin1Char('\n'))));
}

bool TestJourneysNotesCancel::waitForCount(const QString& sql, const QVariantList& values, int count) const
{
    return waitForGrowingCount([&] { return valueOf(sql, values).toInt(); }, count, 60000) >= count;
}

QVariant TestJourneysNotesCancel::valueOf(const QString& sql, const QVariantList& values) const
{
    const QList<QVariantList> rows = StoreFixture::rows(dataFile(), sql, values);
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

QString TestJourneysNotesCancel::startProgram(JourneyProgram& program)
{
    return program.startAndWaitForLoadedWindow(m_x11, mainWindowTitle);
}

X11Session::Place TestJourneysNotesCancel::chartPointOn(const QString& day) const
{
    return m_x11.waitForMatching(mainWindowTitle, QStringLiteral("QGraphicsItem"),
                                 QStringLiteral("Date: %1").arg(QRegularExpression::escape(day)));
}

bool TestJourneysNotesCancel::choosePointCommand(const QString& day, const QString& entry)
{
    // A menu that closes at once (the chart still settling) is opened anew.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!m_x11.rightClick(chartPointOn(day)))
            return false;
        if (m_x11.click(m_x11.waitForText(QStringLiteral("^$"), QStringLiteral("QAction"), entry, 3000)))
            return true;
        m_x11.key(QStringLiteral("Escape"));
    }
    m_x11.screenshot(artefact(QStringLiteral("point-menu-not-found.png")));
    return false;
}

void TestJourneysNotesCancel::serveAsk(int delayMs)
{
    // widgets-shop.com is first on this page.
    m_engines.clearRoutes();
    m_engines.clearRequests();
    for (const QString& area : askAreas)
        m_engines.addRoute(FixtureRoute::at(domainForAsk(area), QStringLiteral("/web")),
                           FixtureResponse::file(QStringLiteral("checking/ask_page0.html")).withDelay(delayMs));
}

QList<X11Session::Place> TestJourneysNotesCancel::cellsOf(const QString& table) const
{
    QList<X11Session::Place> cells;
    for (const X11Session::Place& cell : m_x11.placesOf(mainWindowTitle, QStringLiteral("QTableCell"))) {
        if (cell.name == table)
            cells.append(cell);
    }
    return cells;
}

QList<X11Session::Place> TestJourneysNotesCancel::cellsInOneTable(const QStringList& texts, int ms) const
{
    QList<X11Session::Place> found;
    const bool shown = QTest::qWaitFor(
        [&] {
            // Each table's first cell of each text.
            QHash<QString, QHash<QString, X11Session::Place>> tables;
            for (const X11Session::Place& cell : m_x11.placesOf(mainWindowTitle, QStringLiteral("QTableCell"))) {
                if (texts.contains(cell.text) && !tables[cell.name].contains(cell.text))
                    tables[cell.name].insert(cell.text, cell);
            }
            for (const QHash<QString, X11Session::Place>& cells : std::as_const(tables)) {
                if (cells.size() < texts.size())
                    continue;
                for (const QString& text : texts)
                    found.append(cells.value(text));
                return true;
            }
            return false;
        },
        ms);
    return shown ? found : QList<X11Session::Place>();
}

bool TestJourneysNotesCancel::finishedNoticeShowsWithin(int ms) const
{
    return m_x11.waitForText(QString(), QStringLiteral("QLabel"), QStringLiteral("Rankings update finished!"), ms)
        .isValid();
}

// A note typed with a tag, markup, "&" and quotes over two lines: stored as
// typed, shown whole in the notes window and the chart's tip, opened whole in
// the editor, and an edit adds to it without losing a character.
void TestJourneysNotesCancel::noteWithMarkupSurvivesAddShowAndEdit()
{
    const QString keyword = QStringLiteral("running shoes");
    prepareJourneyHome([](ProgramOptions&) {},
                       [&](SqlDb& store) {
                           QVERIFY(store.duplicateProfiles({site}, {keyword}, {QStringLiteral("Ask_USA_English")}));
                           // A week of ranks: the keyword's chart has a point a day.
                           for (int day = 7; day >= 1; --day)
                               QVERIFY(storeAskRank(store, keyword, 2 + day, day));
                       });
    JourneyProgram program(*m_home, m_x11, m_engines.proxy().port());
    const QString mainWindow = startProgram(program);
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(program.errors()));

    const QString firstLine = QStringLiteral("Changed <title> on home page to \"Running shoes & trainers\"");
    const QString secondLine = QStringLiteral("<b>markup</b> & 'single' quotes");
    const QString note = firstLine + QLatin1Char('\n') + secondLine;
    const QDate noted = QDate::currentDate().addDays(-3);
    const QString pointDay = noted.toString(QStringLiteral("MM-dd-yyyy"));

    // Add Note on the chart point of that day.
    QVERIFY(m_x11.click(m_x11.waitForText(mainWindowTitle, QStringLiteral("QTreeViewRow"), keyword)));
    QVERIFY2(chartPointOn(pointDay).text.contains(QLatin1String("Right click to add note")),
             qPrintable(chartPointOn(pointDay).text));
    QVERIFY(choosePointCommand(pointDay, QStringLiteral("Add Note")));
    const QString addEditor = QStringLiteral("^Add Note$");
    QVERIFY(!m_x11.waitForWindow(addEditor).isEmpty());
    QVERIFY(m_x11.click(m_x11.waitForNamed(addEditor, QStringLiteral("textEditContent"))));
    m_x11.type(firstLine);
    m_x11.key(QStringLiteral("Return"));
    m_x11.type(secondLine);
    m_x11.screenshot(artefact(QStringLiteral("notes-add.png")));
    QVERIFY(m_x11.click(m_x11.waitForNamed(addEditor, QStringLiteral("pushButtonAdd"))));

    // Stored as typed; the notes window shows it whole.
    const QString manager = QStringLiteral("^Manage Note$");
    QVERIFY(!m_x11.waitForWindow(manager).isEmpty());
    const QString noteOfDay = QStringLiteral("SELECT content FROM note WHERE pro_url=? AND create_date=?");
    const QVariantList day = {site, noted.toString(Qt::ISODate)};
    QCOMPARE(valueOf(noteOfDay, day).toString(), note);
    // The map shows a text's lines on one line.
    const QString shownOnOneLine = firstLine + QLatin1Char(' ') + secondLine;
    const auto whole = [](const QString& text) {
        return QLatin1Char('^') + QRegularExpression::escape(text) + QLatin1Char('$');
    };
    QVERIFY2(m_x11.waitForMatching(manager, QString(), whole(shownOnOneLine)).isValid(),
             qPrintable(m_x11.waitForNamed(manager, QStringLiteral("textEditNoteContent")).text));
    m_x11.screenshot(artefact(QStringLiteral("notes-manager.png")));
    QVERIFY(m_x11.click(m_x11.waitForNamed(manager, QStringLiteral("pushButtonOk"))));
    QVERIFY(m_x11.waitForWindowGone(manager));

    // The chart point's tip names the whole note, its two lines apart.
    const QString tipNote = QStringLiteral("Note: ") + QRegularExpression::escape(firstLine) +
                            QStringLiteral("[\\s\\x{2028}]") + QRegularExpression::escape(secondLine);
    QVERIFY2(
        m_x11.waitForMatching(mainWindowTitle, QStringLiteral("QGraphicsItem"), tipNote + QLatin1Char('$')).isValid(),
        qPrintable(chartPointOn(pointDay).text));

    // Edit Note opens the editor with the whole note; a few words added at its end.
    QVERIFY(choosePointCommand(pointDay, QStringLiteral("Edit Note")));
    const QString editEditor = QStringLiteral("^Edit Note$");
    QVERIFY(!m_x11.waitForWindow(editEditor).isEmpty());
    const X11Session::Place editor = m_x11.waitForNamed(editEditor, QStringLiteral("textEditContent"));
    QCOMPARE(editor.text, shownOnOneLine);
    QVERIFY(m_x11.click(editor));
    m_x11.key(QStringLiteral("ctrl+End"));
    m_x11.type(QStringLiteral(" (edited)"));
    m_x11.screenshot(artefact(QStringLiteral("notes-edit.png")));
    QVERIFY(m_x11.click(m_x11.waitForNamed(editEditor, QStringLiteral("pushButtonEditOk"))));
    QVERIFY(!m_x11.waitForWindow(manager).isEmpty());
    QCOMPARE(valueOf(noteOfDay, day).toString(), note + QStringLiteral(" (edited)"));
    QVERIFY(m_x11.waitForMatching(manager, QString(), whole(shownOnOneLine + QStringLiteral(" (edited)"))).isValid());
    QVERIFY(m_x11.click(m_x11.waitForNamed(manager, QStringLiteral("pushButtonOk"))));
    QVERIFY(m_x11.waitForWindowGone(manager));
    QVERIFY(m_x11
                .waitForMatching(mainWindowTitle, QStringLiteral("QGraphicsItem"),
                                 tipNote + QRegularExpression::escape(QStringLiteral(" (edited)")) + QLatin1Char('$'))
                .isValid());
    m_x11.screenshot(artefact(QStringLiteral("notes-chart.png")));
    QVERIFY2(program.quit(m_x11, mainWindow), qPrintable(program.errors()));
    QCOMPARE(valueOf(noteOfDay, day).toString(), note + QStringLiteral(" (edited)"));
}

// Update All Profiles over 300 results with the pop-up and the automatic
// export on, cancelled after about 20: the status says so and keeps saying
// so, no notice, no export, the rows stored so far stay. Update Remaining
// Keywords then checks the rest, and that run does end with the notice.
void TestJourneysNotesCancel::cancelledCheckStaysCancelled()
{
    QStringList keywords;
    for (int i = 1; i <= 100; ++i)
        keywords.append(QStringLiteral("trainers model %1").arg(i, 3, 10, QLatin1Char('0')));
    QStringList engines;
    for (const QString& area : askAreas)
        engines.append(QStringLiteral("Ask_%1_English").arg(area));
    QTemporaryDir reports;
    prepareJourneyHome(
        [&](ProgramOptions& o) {
            o.setShowPopupAfterProfilesAutoUpdated(true);
            o.setPopupMessageDisplayTime(30);
            // Every run over all profiles exports, unless it did not finish.
            o.setScheduleEnabled(true);
            o.setCheckForScheduleEvery(1);
            o.setLastScheduleTime(QDateTime::currentDateTime().addDays(2).toString(Qt::ISODate));
            o.setAutoExportProfilesDataBySchedule(true);
            o.setAutoExportLocation(reports.path());
            o.setAutoExportFormat(QStringLiteral("CSV"));
        },
        [&](SqlDb& store) { QVERIFY(store.duplicateProfiles({site}, keywords, engines)); });
    // Each answer takes a while, so that the run can be cancelled halfway.
    serveAsk(300);
    JourneyProgram program(*m_home, m_x11, m_engines.proxy().port());
    program.shortenWaits(0.1);
    const QString mainWindow = startProgram(program);
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(program.errors()));
    const QString main = mainWindowTitle;

    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), site)));
    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QAction"), QStringLiteral("Profile"))));
    QVERIFY(m_x11.click(m_x11.waitForText(QStringLiteral("^$"), QStringLiteral("QAction"), QStringLiteral("Update"))));
    // With the category "All Profiles" this checks every profile.
    QVERIFY(m_x11.click(m_x11.waitForText(QStringLiteral("^$"), QStringLiteral("QAction"),
                                          QStringLiteral("Update All Profiles in Current Category"))));
    const QString checkedToday =
        QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url=? AND substr(nup_time, 1, 10)=?");
    const QVariantList today = {site, todayText()};
    if (!waitForCount(checkedToday, today, 20)) {
        m_x11.screenshot(artefact(QStringLiteral("cancel-no-results.png")));
        QFAIL("fewer than 20 results stored, and none for a minute");
    }
    QVERIFY(m_x11.click(m_x11.waitForNamed(main, QStringLiteral("pushButtonCancelUpdateProfiles"))));
    const int storedAtCancel = valueOf(checkedToday, today).toInt();

    // The status says the update was cancelled, and keeps saying it after the
    // workers have stopped; no notice comes. (The status line is an
    // ElidingLabel: it cuts a long text with an ellipsis.)
    QVERIFY(m_x11.waitForText(main, QStringLiteral("ElidingLabel"), QStringLiteral("Update task canceled")).isValid());
    QVERIFY(!finishedNoticeShowsWithin(4000));
    m_x11.screenshot(artefact(QStringLiteral("cancel-after.png")));
    const X11Session::Place status = m_x11.waitForNamed(main, QStringLiteral("labelKeyCheckProcess"));
    QCOMPARE(status.text, QStringLiteral("Update task canceled"));
    QVERIFY(!m_x11.waitForNamed(main, QStringLiteral("pushButtonCancelUpdateProfiles"), 500).isValid());

    // The rows stored before the cancel stay, one per item; nothing follows.
    const int stored = valueOf(checkedToday, today).toInt();
    QVERIFY2(stored >= storedAtCancel && stored < 300,
             qPrintable(QStringLiteral("%1 at the cancel, %2 now").arg(storedAtCancel).arg(stored)));
    QTest::qWait(1000);
    QCOMPARE(valueOf(checkedToday, today).toInt(), stored);
    QCOMPARE(valueOf(QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url=? AND substr(nup_time, 1, 10)=? "
                                    "AND nup_rank=1"),
                     today)
                 .toInt(),
             stored);
    QCOMPARE(QDir(reports.path()).entryList(QDir::Files), QStringList());

    // The remaining items, and only they, are checked to the end (the
    // engines answer at once now).
    serveAsk(0);
    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QAction"), QStringLiteral("Keyword"))));
    QVERIFY(m_x11.click(m_x11.waitForText(QStringLiteral("^$"), QStringLiteral("QAction"),
                                          QStringLiteral("Update Remaining Keywords"))));
    QVERIFY2(waitForCount(checkedToday, today, 300), qPrintable(program.errors()));
    QVERIFY2(finishedNoticeShowsWithin(60000), qPrintable(program.errors()));
    QVERIFY(m_x11.waitForMatching(main, QStringLiteral("ElidingLabel"), QStringLiteral("^Last updated on ")).isValid());
    QCOMPARE(valueOf(checkedToday, today).toInt(), 300);
    QCOMPARE(m_engines.requestCount(), 300 - stored);
    QCOMPARE(valueOf(QStringLiteral("SELECT COUNT(DISTINCT keyword_id || '|' || language) FROM engines WHERE "
                                    "pro_url=? AND substr(nup_time, 1, 10)=?"),
                     today)
                 .toInt(),
             300);
    m_x11.screenshot(artefact(QStringLiteral("cancel-remaining-finished.png")));
    QVERIFY2(program.quit(m_x11, mainWindow), qPrintable(program.errors()));
}

// "Click here to see why" on a failed check's cell of the summary: the
// desktop is asked to open the help on failed updates, and for nothing else.
void TestJourneysNotesCancel::failedCellOpensItsHelp()
{
    prepareJourneyHome([](ProgramOptions&) {},
                       [](SqlDb& store) {
                           const QStringList keywords = {QStringLiteral("blue widgets"), QStringLiteral("red widgets")};
                           QVERIFY(store.duplicateProfiles({site}, keywords, {QStringLiteral("Ask_USA_English")}));
                           QVERIFY(storeAskRank(store, keywords.at(0), -1, 0));
                           QVERIFY(storeAskRank(store, keywords.at(1), 3, 0));
                       });
    // The desktop's opener, standing in for the browser: it notes each address.
    QTemporaryDir desktop;
    const QString opened = desktop.filePath(QStringLiteral("opened.txt"));
    QFile opener(desktop.filePath(QStringLiteral("xdg-open")));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    opener.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(opened).toUtf8());
    opener.close();
    QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    JourneyProgram program(*m_home, m_x11, m_engines.proxy().port());
    program.putFirstOnPath(desktop.path());
    const QString mainWindow = startProgram(program);
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(program.errors()));
    const QString main = mainWindowTitle;
    // The load ends on a keyword of the program's own choice, the first,
    // whose detail table has a failed cell too (its Current Rank); while
    // it loads, the window takes no clicks.
    QVERIFY(QTest::qWaitFor([&] { return !cellsOf(QStringLiteral("tableWidgetDetail")).isEmpty(); }, 15000));
    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), site)));
    // The summary is the table that shows both keywords' ranks. Until the
    // program has drawn it, the map still shows the keyword view, whose
    // failed cell lies where the summary has none.
    const QList<X11Session::Place> cells = cellsInOneTable({QStringLiteral("Update Failed"), QStringLiteral("3")});
    QCOMPARE(cells.size(), 2);
    // A rank's cell asks the desktop for nothing, the failed one for its help.
    QVERIFY(m_x11.click(cells.at(1)));
    QVERIFY(m_x11.click(cells.at(0)));
    QFile record(opened);
    QVERIFY(QTest::qWaitFor([&] { return record.exists() && record.size() > 0; }, 10000));
    QVERIFY(record.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(record.readAll()), QStringLiteral("https://www.quorvane.example/help/update-failed/\n"));
    m_x11.screenshot(artefact(QStringLiteral("failed-cell.png")));
    QVERIFY2(program.quit(m_x11, mainWindow), qPrintable(program.errors()));
}

// The session's first result comes while History holds the first of many
// pages of the profile's history: the engines' answers are held back until
// then. Each result is in the file as it comes (the count grows while History
// stays open), nothing is kept in data.db-waiting, and neither a window nor
// the program's warnings say that another program holds the file.
void TestJourneysNotesCancel::resultsReachTheFileWhileHistoryShowsManyPages()
{
    const QString askKey = QStringLiteral("Ask_USA_English");
    QStringList keywords;
    for (int i = 1; i <= 60; ++i)
        keywords.append(QStringLiteral("garden tools model %1").arg(i, 3, 10, QLatin1Char('0')));
    // Eight days of history: 480 rows, some pages of History.
    QList<QDateTime> days;
    for (int day = 8; day >= 1; --day)
        days.append(QDateTime(QDate::currentDate().addDays(-day), QTime(9, 0)));
    prepareJourneyHome([](ProgramOptions&) {},
                       [&](SqlDb& store) {
                           QVERIFY(store.duplicateProfiles({site}, keywords, {askKey}));
                           storeJourneyResults(store, site, keywords, {askKey}, days);
                       });
    const FixtureRoute ask = FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web"));
    m_engines.clearRoutes();
    m_engines.clearRequests();
    m_engines.addRoute(ask, FixtureResponse::stall());

    JourneyProgram program(*m_home, m_x11, m_engines.proxy().port());
    program.shortenWaits(0.1);
    const QString mainWindow = startProgram(program);
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(program.errors()));
    const QString main = mainWindowTitle;

    // Update Profile: the first questions reach the engines, which hold them.
    // While it loads, the window takes no clicks; the load ends on the first
    // keyword's view.
    QVERIFY(QTest::qWaitFor([&] { return !cellsOf(QStringLiteral("tableWidgetDetail")).isEmpty(); }, 15000));
    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), site)));
    m_x11.key(QStringLiteral("ctrl+u"));
    QVERIFY2(m_engines.waitForRequests(1, 30000), qPrintable(program.errors()));
    const QString checkedToday =
        QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url=? AND substr(nup_time, 1, 10)=?");
    const QVariantList today = {site, todayText()};
    QCOMPARE(valueOf(checkedToday, today).toInt(), 0);

    // History, on the profile: its newest rows show, and more pages wait.
    m_x11.focus(mainWindow);
    m_x11.key(QStringLiteral("ctrl+h"));
    const QString historyTitle = QStringLiteral("^History Data$");
    const QString history = m_x11.waitForWindow(historyTitle);
    QVERIFY(!history.isEmpty());
    QVERIFY(m_x11.click(m_x11.waitForText(historyTitle, QStringLiteral("QTreeWidgetItem"), site)));
    // The window opens on the first keyword; the profile shows the others too.
    QVERIFY(m_x11
                .waitForMatching(historyTitle, QStringLiteral("QTableCell"),
                                 QStringLiteral("^garden tools model 0([1-6][0-9]|0[2-9])$"), 20000)
                .isValid());

    // The engines answer now, and go on answering at once.
    m_engines.clearRoutes();
    const FixtureResponse page = FixtureResponse::file(QStringLiteral("checking/ask_page0.html"));
    m_engines.addRoute(ask, page);
    m_engines.answerStalled(ask, page);

    // Every result reaches the file while History stays open; a count that
    // stands still for 15 s means results wait. No window says that another
    // program holds the file meanwhile.
    const QString otherProgram = QStringLiteral("another program");
    QString blame;
    const auto lookForBlame = [&] {
        if (blame.isEmpty())
            blame = m_x11.waitForMatching(QString(), QString(), otherProgram, 0).text;
        return false;
    };
    const int stored = waitForGrowingCount([&] { return valueOf(checkedToday, today).toInt(); }, int(keywords.size()),
                                           15000, lookForBlame);
    m_x11.screenshot(artefact(QStringLiteral("history-during-run.png")));
    QVERIFY2(stored == keywords.size(), qPrintable(QStringLiteral("%1 of %2 results stored with History open; %3")
                                                       .arg(stored)
                                                       .arg(keywords.size())
                                                       .arg(program.errors())));
    QVERIFY2(blame.isEmpty(), qPrintable(blame));
    QVERIFY(!m_x11.waitForWindow(historyTitle, 0).isEmpty());
    QVERIFY(!QFile::exists(keptResults()));

    // The run ends as usual.
    QVERIFY(m_x11.waitForMatching(main, QStringLiteral("ElidingLabel"), QStringLiteral("^Last updated on "), 60000)
                .isValid());
    m_x11.focus(history);
    m_x11.key(QStringLiteral("Escape"));
    QVERIFY(m_x11.waitForWindowGone(historyTitle));
    QVERIFY2(program.quit(m_x11, mainWindow), qPrintable(program.errors()));
    QVERIFY2(!program.errors().contains(otherProgram) && !program.errors().contains(QLatin1String("kept")),
             qPrintable(program.errors()));
    QVERIFY(!QFile::exists(keptResults()));
    QCOMPARE(valueOf(checkedToday, today).toInt(), int(keywords.size()));
}

QTEST_GUILESS_MAIN(TestJourneysNotesCancel)
#include "tst_journeys_notes_cancel.moc"
