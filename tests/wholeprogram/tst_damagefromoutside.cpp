// Damage in the data file that the start does not meet, met later, seen from
// outside: the program runs as its own process on a prepared home.
//
// Its list of free pages overwritten, the check run the start begins meets
// the damage once a result needs a new page (a loopback proxy answers as the
// engine). One box names the file and what to do; the results wait beside
// the data file; and from the moment the damage is met nothing more reaches
// the data file, not at the close either. (The run's first result reached
// it before: the first write of a session goes into the file at once, so
// that the log of the writes after it begins at that write's mark.)
//
// A leaf of the result rows overwritten after its header (its cells lead
// outside the page), the commands that read a profile's whole history meet
// it, chosen from the menus on a real X display: the profile data export
// and the CSV report. So does the export meet an interior page of the
// result rows whose cells all name one child, which no check of a page sees:
// the rows it read are not the rows it counted. One box names the damage,
// nothing they would have made is there as if complete, and the data file
// keeps every byte. The copy of
// the profile reads none of those pages: it is made whole.
//
// The one page of a small table spoiled (the notes, the categories, the
// proxies), the start tells of the damage in the session's box. The window
// of that table, opened after it, says that what it lists could not be
// read, and an Add in it is refused in a box of its own that names the
// damage; the dialog stays with what was typed, and the data file keeps
// every byte.
//
// Results kept for a file damaged during a run go where the boxes say: the
// Quit's box counts what is kept and says what becomes of it, the next
// start refuses the file, leaves the kept results where they are and names
// them, and a sound copy copied over the file takes them.

#include "core/catalog/EngineHosts.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "tests/journeys/JourneyHome.h"
#include "tests/journeys/JourneyProgram.h"
#include "tests/journeys/X11Session.h"
#include "tests/support/DataFilePages.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/TemporaryHome.h"
#include "tests/wholeprogram/CheckingProgram.h"
#include "tests/wholeprogram/StartupCheckHome.h"

#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QString site = QStringLiteral("widgets-shop.com");
const QString askKey = QStringLiteral("Ask_USA_English");
constexpr int keywordCount = 120;

// Leaves free pages in the file (a table filled and dropped), then writes
// garbage over the first page of their list, as the file's header names it.
bool damageFreePageList(const QString& dataFile)
{
    qint64 pageSize = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outside"));
        db.setDatabaseName(dataFile);
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("CREATE TABLE filler(x BLOB)"));
            query.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39) "
                                      "INSERT INTO filler SELECT zeroblob(3000) FROM n"));
            query.exec(QStringLiteral("DROP TABLE filler"));
            if (query.exec(QStringLiteral("PRAGMA page_size")) && query.next())
                pageSize = query.value(0).toLongLong();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outside"));
    return !QFileInfo::exists(dataFile + QStringLiteral("-wal")) &&
           datafilepages::overwritePages(dataFile, {datafilepages::firstFreeListPage(dataFile)}, pageSize);
}

const QString mainWindowTitle = QStringLiteral("^Quorvane [0-9]");
const QString copySite = QStringLiteral("copy-of-widgets-shop.com");
constexpr int historyKeywords = 40;
constexpr int historyDays = 320;
// The profile's first keyword, which the start shows, has no result row at
// all: its view reads the best rank of each variant from the keyword's
// whole history, and would meet the damage there at the start.
const QString shownKeyword = QStringLiteral("new widget");

// A result a day for each keyword of site but the first on Ask and Google over the last
// historyDays days: 25,600 rows, some 900 pages of them, each day's rows
// together. The profile's own list of variants is left empty, as in files
// of older versions: its variants are then those of its results.
void storeHistory(SqlDb& store)
{
    const QStringList variants = {askKey, QStringLiteral("Google_USA_English")};
    QStringList keywords{shownKeyword};
    for (int i = 0; i < historyKeywords; ++i)
        keywords.append(QStringLiteral("widget %1").arg(i));
    QVERIFY(store.duplicateProfiles({site}, keywords, variants));
    QSqlQuery query(store.database());
    QVERIFY(query.prepare(QStringLiteral("DELETE FROM engines WHERE keyword_id=?")));
    query.addBindValue(shownKeyword);
    QVERIFY(query.exec());
    QVERIFY(query.prepare(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                       "INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, lup_time, nup_rank, "
                       "nup_url, nup_time, pro_url, note, compe) SELECT 'widget ' || (i / 2 % ?), "
                       "CASE i % 2 WHEN 0 THEN 'Ask' ELSE 'Google' END, 'USA_English', 1 + i % 9, '', '', "
                       "1 + (i + 1) % 9, 'http://www.widgets-shop.com/page-' || i || '.html', "
                       "date(?, '+' || (i / (2 * ?)) || ' days') || ' 08:00:00', ?, '', '' FROM n")));
    query.addBindValue(historyKeywords * 2 * historyDays);
    query.addBindValue(historyKeywords);
    query.addBindValue(QDate::currentDate().addDays(-historyDays).toString(Qt::ISODate));
    query.addBindValue(historyKeywords);
    query.addBindValue(site);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    QVERIFY(query.exec(QStringLiteral("UPDATE projects SET engines=''")));
    QVERIFY(store.checkpoint());
}

// Starts the loopback engine (Ask answers every keyword with the same page)
// and writes into home a profile of keywordCount keywords that the start
// checks there; the data file's path, empty when either failed.
QString prepareCheckingHome(const TemporaryHome& home, FixtureHttpServer& engine)
{
    if (!home.isValid() || !engine.start())
        return QString();
    engine.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                    FixtureResponse::file(QStringLiteral("checking/ask_page0.html")));
    QStringList keywords;
    for (int i = 0; i < keywordCount; ++i)
        keywords.append(QStringLiteral("damage keyword %1").arg(i));
    if (!CheckingProgram::prepareHome(site, keywords, askKey))
        return QString();
    return home.path() + QStringLiteral("/.local/share/Quorvane/data.db");
}

// The number a query on the data file gives, through a connection of our
// own, as a second program would read it.
qint64 numberFrom(const QString& dataFile, const QString& sql)
{
    qint64 number = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outside"));
        db.setDatabaseName(dataFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery query(db);
        if (db.open() && query.exec(sql) && query.next())
            number = query.value(0).toLongLong();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outside"));
    return number;
}

// A profile with a note, a category and a proxy, each table on a page of
// its own, and results of the last days, whose chart the start draws with
// the marks of the notes.
void storeSmallTables(SqlDb& store)
{
    QVERIFY(store.duplicateProfiles({site}, {shownKeyword}, {askKey}));
    const QDateTime now = QDateTime::currentDateTime();
    storeJourneyResults(store, site, {shownKeyword}, {askKey}, {now.addDays(-2), now.addDays(-1)});
    QSqlQuery query(store.database());
    QVERIFY(query.prepare(QStringLiteral("INSERT INTO note(create_date, content, pro_url) VALUES(?, ?, ?)")));
    query.addBindValue(QStringLiteral("2010-01-11"));
    query.addBindValue(QStringLiteral("new landing pages"));
    query.addBindValue(site);
    QVERIFY(query.exec());
    QVERIFY(query.prepare(QStringLiteral("INSERT INTO category(category) VALUES(?)")));
    query.addBindValue(QStringLiteral("Shops"));
    QVERIFY(query.exec());
    QVERIFY(query.prepare(QStringLiteral("INSERT INTO proxy(address, port, country, status, type, method) "
                                         "VALUES(?, ?, ?, '', 'HTTP', 'Customize')")));
    query.addBindValue(QStringLiteral("127.0.0.9"));
    query.addBindValue(3128);
    query.addBindValue(QStringLiteral("USA"));
    QVERIFY(query.exec());
    QVERIFY(store.checkpoint());
}

// A box the program showed: its title and text.
struct ShownBox
{
    QString title;
    QString text;
};

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes bytes over the file at path, which stays the same file on its disk,
// as "cp" does over a file that exists.
bool copyOver(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

// How many results the file of kept results holds (a line each after the
// first).
int keptResultsIn(const QString& keptFile)
{
    return int(std::max<qsizetype>(bytesOf(keptFile).count('\n') - 1, 0));
}

// The program offscreen in home until it has come to rest and quit by
// itself; its standard error (the boxes it showed among it), and its exit
// code through exitCode.
QString runUntilRest(const TemporaryHome& home, quint16 proxyPort, int* exitCode)
{
    QProcess program;
    QProcessEnvironment environment = home.programEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("http_proxy"), QStringLiteral("http://127.0.0.1:%1").arg(proxyPort));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvane.*.debug=false"));
    environment.insert(QStringLiteral("QUORVANE_QUIT_AFTER_MS"), QStringLiteral("1500"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUORVANE_EXECUTABLE), {QStringLiteral("-forcenewinstance")});
    if (!program.waitForStarted(5000) || !program.waitForFinished(240000)) {
        program.kill();
        program.waitForFinished(5000);
        *exitCode = -1;
    } else {
        *exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }
    return QString::fromLocal8Bit(program.readAllStandardError());
}

} // namespace

class TestDamageFromOutside : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resultsOfARunWaitAndTheFileKeepsEveryByte();
    void readsOfTheWholeHistoryTellTheDamageOnce_data();
    void readsOfTheWholeHistoryTellTheDamageOnce();
    void copyOfAProfileIsWholeBesideADamagedResultsPage();
    void addOnADamagedSmallTableIsRefusedInItsOwnBox_data();
    void addOnADamagedSmallTableIsRefusedInItsOwnBox();
    void keptResultsOfADamagedFileGoWhereTheBoxesSay();

private:
    // The program on a home whose data file holds the history with the
    // middle leaf of its results spoiled after its header (its cells lead
    // outside it), its window shown.
    // How the results are spoiled: a leaf's cells lead outside it, or an
    // interior page's cells all name one child.
    enum class Damage { LeafCells, InteriorPointers };
    struct DamagedRun
    {
        TemporaryHome home;
        // The export folder of the options.
        QTemporaryDir folder;
        QString dataFile;
        // The data file's bytes once spoiled.
        QByteArray damaged;
        std::unique_ptr<JourneyProgram> program;
        QString mainWindow;
    };
    // Prepares the home and starts the program on the X display; the test
    // fails when either cannot be done.
    void startOnDamagedHome(DamagedRun& run, Damage damage = Damage::LeafCells);
    // Runs the command from the menus of the program's window; false when
    // one of its windows did not show.
    bool startCommand(const QString& command, const QString& folder);
    // The texts of the message boxes shown now.
    QList<X11Session::Place> shownBoxLabels() const;
    // Answers each message box as it shows (OK, else Cancel) until one was
    // shown and none is left, for withinMs at the most; the boxes in the
    // order they showed.
    QList<ShownBox> answerBoxes(int withinMs = 120000);
    // Closes the command's window, when it is still open, with its Cancel.
    bool closeCommandWindow(const QString& command);
    // Opens the manager of table from the main window; its title pattern,
    // empty when it did not show.
    QString openManagerOf(const QString& table);
    // Types into the Add dialog of the manager of table and presses its Add
    // (or OK); false when a step could not be done.
    bool typeIntoAddOf(const QString& table, const QString& typed);
    // Whether the Add dialog of table holds typed.
    bool addDialogHolds(const QString& table, const QString& typed) const;
    // Closes the window whose title matches with Escape.
    bool closeWindow(const QString& titlePattern);

    X11Session m_x11;
    bool m_hasX11 = false;
};

void TestDamageFromOutside::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
    QString reason;
    m_hasX11 = m_x11.start(&reason);
    if (!m_hasX11)
        qInfo("%s: the commands are not tried", qPrintable(reason));
}

void TestDamageFromOutside::resultsOfARunWaitAndTheFileKeepsEveryByte()
{
    TemporaryHome home;
    FixtureHttpServer engine;
    const QString dataFile = prepareCheckingHome(home, engine);
    QVERIFY(!dataFile.isEmpty());
    QVERIFY(damageFreePageList(dataFile));

    QProcess program;
    QProcessEnvironment environment = home.programEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("http_proxy"), QStringLiteral("http://127.0.0.1:%1").arg(engine.proxy().port()));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvane.*.debug=false"));
    // The program lists its windows and quits once it has come to rest.
    environment.insert(QStringLiteral("QUORVANE_QUIT_AFTER_MS"), QStringLiteral("1500"));
    program.setProcessEnvironment(environment);
    program.setReadChannel(QProcess::StandardError);
    program.start(QStringLiteral(QUORVANE_EXECUTABLE), {QStringLiteral("-forcenewinstance")});
    QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
    // The box is shown once the damage is known; the file as it lies then.
    QString errors;
    QDeadlineTimer deadline(240000);
    while (!errors.contains(QLatin1String("quorvane: message box text")) && !deadline.hasExpired() &&
           program.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
        errors += QString::fromLocal8Bit(program.readAllStandardError());
    const QByteArray whenMet = datafilepages::sha256Of(dataFile);
    QVERIFY(program.waitForFinished(240000));
    errors += QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(engine.requestCount() > 0, "the program never reached the engine through the proxy");

    // One box, naming the file.
    QVERIFY2(errors.count(QLatin1String("quorvane: visible window QMessageBox ")) == 1, qPrintable(errors));
    QVERIFY2(errors.contains(QStringLiteral("quorvane: message box text \"The data file %1 is damaged").arg(dataFile)),
             qPrintable(errors));
    // The results wait beside the file; the file itself is as it was when
    // the damage was met.
    QVERIFY2(QFileInfo(dataFile + QStringLiteral("-waiting")).size() > 0, qPrintable(errors));
    QVERIFY(datafilepages::sha256Of(dataFile) == whenMet);
}

void TestDamageFromOutside::readsOfTheWholeHistoryTellTheDamageOnce_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("interiorPointers");
    QTest::newRow("profile data export") << QStringLiteral("export") << false;
    QTest::newRow("CSV report") << QStringLiteral("csv") << false;
    QTest::newRow("profile data export, interior page") << QStringLiteral("export") << true;
}

void TestDamageFromOutside::readsOfTheWholeHistoryTellTheDamageOnce()
{
    QFETCH(QString, command);
    QFETCH(bool, interiorPointers);
    if (!m_hasX11)
        QSKIP("no X display for the menus");
    DamagedRun run;
    startOnDamagedHome(run, interiorPointers ? Damage::InteriorPointers : Damage::LeafCells);
    if (QTest::currentTestFailed())
        return;
    JourneyProgram& program = *run.program;
    QVERIFY2(startCommand(command, run.folder.path()), qPrintable(program.errors()));
    const QList<ShownBox> boxes = answerBoxes();
    QStringList shown;
    for (const ShownBox& box : boxes)
        shown.append(box.title + QStringLiteral(": ") + box.text);
    const QString seen = shown.join(QLatin1Char('\n')) + QLatin1Char('\n') + program.errors();
    QVERIFY2(closeCommandWindow(command), qPrintable(seen));
    QVERIFY2(program.quit(m_x11, run.mainWindow), qPrintable(seen));

    QVERIFY2(boxes.size() == 1, qPrintable(seen));
    QCOMPARE(boxes.first().title, QStringLiteral("Damaged Data File"));
    QVERIFY2(boxes.first().text.startsWith(
                 QStringLiteral("The data file %1 is damaged").arg(QDir::toNativeSeparators(run.dataFile))),
             qPrintable(seen));
    QCOMPARE(QDir(run.folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(datafilepages::sha256Of(run.dataFile) == run.damaged);
}

// The copy of a profile reads no page of its results: the variants it
// gives the copy come from the index of profile and variant, which the
// start has read the same way already. Beside a damaged page of results it
// meets no damage, and the copy is whole.
void TestDamageFromOutside::copyOfAProfileIsWholeBesideADamagedResultsPage()
{
    if (!m_hasX11)
        QSKIP("no X display for the menus");
    DamagedRun run;
    startOnDamagedHome(run);
    if (QTest::currentTestFailed())
        return;
    JourneyProgram& program = *run.program;
    QVERIFY2(startCommand(QStringLiteral("duplicate"), run.folder.path()), qPrintable(program.errors()));
    // The window closes once the copy is stored.
    QVERIFY2(m_x11.waitForWindowGone(QStringLiteral("^Duplicate Profiles$"), 30000), qPrintable(program.errors()));
    // Nothing met damage: no box.
    const QList<X11Session::Place> boxes = shownBoxLabels();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
    QVERIFY2(program.quit(m_x11, run.mainWindow), qPrintable(program.errors()));

    // Every keyword, on both variants.
    QCOMPARE(numberFrom(run.dataFile, QStringLiteral("SELECT count(*) FROM keywords WHERE pro_id='%1'").arg(copySite)),
             qint64(historyKeywords + 1));
    QCOMPARE(numberFrom(run.dataFile, QStringLiteral("SELECT count(DISTINCT keyword_id || engine_name || language) "
                                                     "FROM engines WHERE pro_url='%1'")
                                          .arg(copySite)),
             qint64(2 * (historyKeywords + 1)));
}

void TestDamageFromOutside::addOnADamagedSmallTableIsRefusedInItsOwnBox_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("unread");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("typed");
    QTest::newRow("Add Note") << QStringLiteral("note") << QStringLiteral("The notes could not be read.")
                              << QStringLiteral("Add Note") << QStringLiteral("The note could not be stored.")
                              << QStringLiteral("prices cut");
    QTest::newRow("Add Category") << QStringLiteral("category") << QStringLiteral("The categories could not be read.")
                                  << QStringLiteral("Add Category")
                                  << QStringLiteral("The category could not be saved.") << QStringLiteral("Outlets");
    QTest::newRow("Add Proxy") << QStringLiteral("proxy") << QStringLiteral("The proxies could not be read.")
                               << QStringLiteral("Add Proxy") << QStringLiteral("The proxy could not be saved.")
                               << QStringLiteral("127.0.0.10");
}

void TestDamageFromOutside::addOnADamagedSmallTableIsRefusedInItsOwnBox()
{
    QFETCH(QString, table);
    QFETCH(QString, unread);
    QFETCH(QString, title);
    QFETCH(QString, refused);
    QFETCH(QString, typed);
    if (!m_hasX11)
        QSKIP("no X display for the menus");
    TemporaryHome home;
    QVERIFY(home.isValid());
    prepareJourneyHome([](ProgramOptions&) {}, storeSmallTables);
    if (QTest::currentTestFailed())
        return;
    const QString dataFile = home.path() + QStringLiteral("/.local/share/Quorvane/data.db");
    QCOMPARE(QFileInfo(dataFile + QStringLiteral("-wal")).size(), 0);
    const QList<qint64> pages = datafilepages::leafPagesOf(dataFile, table);
    if (pages.isEmpty())
        QSKIP("this SQLite cannot list the pages of a table (dbstat)");
    QCOMPARE(pages.size(), 1);
    QVERIFY(datafilepages::overwritePages(dataFile, pages, datafilepages::pageSizeOf(dataFile)));
    const QByteArray damaged = datafilepages::sha256Of(dataFile);
    const QString cause = QStringLiteral("The file %1 is damaged.").arg(QDir::toNativeSeparators(dataFile));

    JourneyProgram program(home, m_x11, 9);
    const QString mainWindow = program.startAndWaitForLoadedWindow(m_x11, mainWindowTitle);
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(program.errors()));
    // The start reads the table: the session's box tells of the damage.
    const QList<ShownBox> atStart = answerBoxes();
    QVERIFY2(atStart.size() == 1 && atStart.first().title == QLatin1String("Damaged Data File"),
             qPrintable(program.errors()));

    const QString manager = openManagerOf(table);
    QVERIFY2(!manager.isEmpty(), qPrintable(program.errors()));
    QCOMPARE(m_x11.waitForNamed(manager, QStringLiteral("labelReadFailure")).text, unread + QLatin1Char(' ') + cause);
    QVERIFY2(typeIntoAddOf(table, typed), qPrintable(program.errors()));
    // The refusal comes at once: a click that shows nothing is not waited
    // for as long as the start is.
    const QList<ShownBox> boxes = answerBoxes(30000);
    QStringList shown;
    for (const ShownBox& box : boxes)
        shown.append(box.title + QStringLiteral(": ") + box.text);
    const QString seen = shown.join(QLatin1Char('\n')) + QLatin1Char('\n') + program.errors();
    QVERIFY2(boxes.size() == 1, qPrintable(seen));
    QCOMPARE(boxes.first().title, title);
    QCOMPARE(boxes.first().text, refused + QLatin1Char(' ') + cause);
    QVERIFY2(addDialogHolds(table, typed), qPrintable(seen));

    QVERIFY2(closeWindow(table == QLatin1String("proxy") ? QStringLiteral("^Add New Proxy$")
                                                         : QLatin1Char('^') + title + QLatin1Char('$')),
             qPrintable(seen));
    QVERIFY2(closeWindow(manager), qPrintable(seen));
    QVERIFY2(program.quit(m_x11, mainWindow), qPrintable(program.errors()));
    QVERIFY(datafilepages::sha256Of(dataFile) == damaged);
}

// A run meets damage in its data file (the list of free pages), and its
// results wait beside the file; meanwhile the pages of the keyword list are
// spoiled too, which the next start reads. The user quits from the menu:
// the box counts the results kept and says what becomes of them. The next
// start refuses the file; it leaves the file of kept results where it is,
// byte for byte, names it and says what the user can do, and does not speak
// of an unexpected end, since there was none. The user copies a sound copy
// over the data file, as the boxes say: the start after stores into it every
// result the Quit's box counted.
void TestDamageFromOutside::keptResultsOfADamagedFileGoWhereTheBoxesSay()
{
    if (!m_hasX11)
        QSKIP("no X display for the Quit key");
    TemporaryHome home;
    FixtureHttpServer engine;
    const QString dataFile = prepareCheckingHome(home, engine);
    QVERIFY(!dataFile.isEmpty());
    const QString keptFile = dataFile + QStringLiteral("-waiting");
    // The user's backup, taken before.
    const QByteArray soundCopy = bytesOf(dataFile);
    QList<qint64> keywordPages;
    for (const QString& name : {QStringLiteral("keywords"), QStringLiteral("keyword_index")}) {
        for (const QString& type : {QStringLiteral("internal"), QStringLiteral("leaf")})
            keywordPages += datafilepages::pagesOf(dataFile, name, type);
    }
    QVERIFY(!keywordPages.isEmpty());
    const qint64 pageSize = datafilepages::pageSizeOf(dataFile);
    QVERIFY(damageFreePageList(dataFile));

    // The start's run meets the damage once a result needs a new page.
    JourneyProgram program(home, m_x11, engine.proxy().port());
    const QString mainWindow = program.startAndWaitForLoadedWindow(m_x11, mainWindowTitle);
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(program.errors()));
    const X11Session::Place damageBox = m_x11.waitForText(QStringLiteral("^Damaged Data File$"),
                                                          QStringLiteral("QPushButton"), QStringLiteral("OK"), 120000);
    QVERIFY2(damageBox.isValid(), qPrintable(program.errors()));
    // From now on the program writes nothing into the file.
    QVERIFY(datafilepages::overwritePages(dataFile, keywordPages, pageSize));
    QVERIFY(m_x11.click(damageBox));
    QVERIFY(m_x11.waitForWindowGone(QStringLiteral("^Damaged Data File$")));
    m_x11.focus(mainWindow);
    m_x11.key(QStringLiteral("ctrl+q"));
    const QString quitTitle = QStringLiteral("^Results Not Stored Yet$");
    const X11Session::Place quitBox = m_x11.waitForNamed(quitTitle, QStringLiteral("qt_msgbox_label"), 30000);
    QVERIFY2(quitBox.isValid(), qPrintable(program.errors()));
    QVERIFY(m_x11.click(m_x11.waitForText(quitTitle, QStringLiteral("QPushButton"), QStringLiteral("OK"))));
    QVERIFY2(m_x11.waitForWindowGone(mainWindowTitle, 30000), qPrintable(program.errors()));
    QVERIFY2(program.quit(m_x11, mainWindow), qPrintable(program.errors()));

    // The box counted what is kept, and said what becomes of it.
    const QString keptShown = QDir::toNativeSeparators(keptFile);
    const QString copyOverText = QStringLiteral(
        "To have them stored into a sound copy of your data file, copy the copy over the data file (for example with "
        "\"cp\"): it stays the same file, and the next start stores them into it. A file put in its place any other "
        "way (moved there, or a new empty one) is another file: Quorvane stores none of them into it, and moves them "
        "aside.");
    const int kept = keptResultsIn(keptFile);
    QVERIFY(kept > 0);
    QCOMPARE(quitBox.text, QStringLiteral("%1 checked result(s) are not in the data file: it is damaged. They are "
                                          "kept in %2 beside it, and Quorvane stores them at a later start that can "
                                          "write into the data file. ")
                                   .arg(kept)
                                   .arg(keptShown) +
                               copyOverText);
    const QByteArray keptBytes = bytesOf(keptFile);

    // The next start refuses the file, and leaves the kept results as they are.
    ProgramOptions* options = startupcheck::prepareOptions();
    options->setAutoUpdateOnStartup(false);
    options->save();
    ProgramOptions::destroyInstance();
    int exitCode = 0;
    const QString refused = runUntilRest(home, engine.proxy().port(), &exitCode);
    QVERIFY2(exitCode == 1, qPrintable(QString::number(exitCode) + QLatin1Char(' ') + refused));
    QVERIFY2(refused.contains(QStringLiteral("quorvane: message box text \"The data file %1 is damaged").arg(dataFile)),
             qPrintable(refused));
    QVERIFY2(refused.contains(QStringLiteral("The %1 check result(s) that Quorvane kept when it last ended are in %2 "
                                             "beside the data file. Quorvane has left that file as it is, and stores "
                                             "them at a later start that can write into the data file. ")
                                  .arg(kept)
                                  .arg(keptShown) +
                              copyOverText),
             qPrintable(refused));
    QVERIFY2(!refused.contains(QLatin1String("unexpected end")), qPrintable(refused));
    QVERIFY(bytesOf(keptFile) == keptBytes);
    QCOMPARE(QDir(QFileInfo(dataFile).absolutePath()).entryList({QStringLiteral("*set-aside*")}, QDir::AllEntries),
             QStringList());

    // A sound copy copied over the file, its log and the log's index removed
    // as the damage box says: every kept result is stored into it.
    QVERIFY(copyOver(dataFile, soundCopy));
    QFile::remove(dataFile + QStringLiteral("-wal"));
    QFile::remove(dataFile + QStringLiteral("-shm"));
    const QString stored = runUntilRest(home, engine.proxy().port(), &exitCode);
    QVERIFY2(exitCode == 0, qPrintable(QString::number(exitCode) + QLatin1Char(' ') + stored));
    QVERIFY2(!stored.contains(QLatin1String("message box text")), qPrintable(stored));
    QCOMPARE(startupcheck::keywordsRankedToday(dataFile, site, 1).size(), qsizetype(kept));
    QVERIFY(!QFileInfo::exists(keptFile));
}

void TestDamageFromOutside::startOnDamagedHome(DamagedRun& run, Damage damage)
{
    QVERIFY(run.home.isValid() && run.folder.isValid());
    prepareJourneyHome([&](ProgramOptions& options) { options.setAutoExportLocation(run.folder.path()); },
                       storeHistory);
    if (QTest::currentTestFailed())
        return;
    run.dataFile = run.home.path() + QStringLiteral("/.local/share/Quorvane/data.db");
    // Everything is in the file itself, where the page is spoiled; SQLite
    // lists the pages of a table (dbstat).
    QCOMPARE(QFileInfo(run.dataFile + QStringLiteral("-wal")).size(), 0);
    const qint64 pageSize = datafilepages::pageSizeOf(run.dataFile);
    if (damage == Damage::LeafCells) {
        const QList<qint64> leaves = datafilepages::leafPagesOf(run.dataFile, QStringLiteral("engines"));
        QVERIFY(leaves.size() > 100);
        QVERIFY(datafilepages::overwriteCellsOfLeaf(run.dataFile, leaves.at(leaves.size() / 2), pageSize));
    } else {
        // One below the root: the root's last child leads to the newest rows,
        // which the start reads.
        const QList<qint64> interior = datafilepages::interiorPagesOf(run.dataFile, QStringLiteral("engines"));
        QVERIFY(interior.size() > 2);
        QVERIFY(datafilepages::pointCellsOfInteriorToOne(run.dataFile, interior.at(1), pageSize));
    }
    run.damaged = datafilepages::sha256Of(run.dataFile);

    // No engine is asked: the proxy's port is never used.
    run.program = std::make_unique<JourneyProgram>(run.home, m_x11, 9);
    run.mainWindow = run.program->startAndWaitForLoadedWindow(m_x11, mainWindowTitle);
    QVERIFY2(!run.mainWindow.isEmpty(), qPrintable(run.program->errors()));
}

bool TestDamageFromOutside::startCommand(const QString& command, const QString& folder)
{
    const QString main = mainWindowTitle;
    if (!m_x11.click(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), site)))
        return false;
    if (command == QLatin1String("export")) {
        // All profile data, into the export folder of the options.
        if (!m_x11.chooseMenu(main, QStringLiteral("Profile"), QStringLiteral("Export")) ||
            !m_x11.click(m_x11.waitForText(QStringLiteral("^$"), QStringLiteral("QAction"),
                                           QStringLiteral("Export Profile as PD File (Quorvane format)"))) ||
            !m_x11.click(m_x11.waitForText(QStringLiteral("^Export Profiles as PD File$"),
                                           QStringLiteral("QPushButton"), QStringLiteral("OK"))))
            return false;
        const QString dialog = QStringLiteral("^Export Profile$");
        return m_x11.waitForNamed(dialog, QStringLiteral("lineEditExportTo")).text == folder &&
               m_x11.waitForText(dialog, QStringLiteral("QCheckBox"), QStringLiteral("Export all the profile data"))
                   .isValid() &&
               m_x11.click(m_x11.waitForNamed(dialog, QStringLiteral("pushButtonOk")));
    }
    if (command == QLatin1String("csv")) {
        // The rank history of the last year.
        m_x11.key(QStringLiteral("ctrl+e ctrl+c"));
        const QString dialog = QStringLiteral("Generate Report$");
        return m_x11.waitForNamed(dialog, QStringLiteral("lineEditSaveTo")).text == folder &&
               m_x11.click(m_x11.waitForText(dialog, QStringLiteral("QRadioButton"), QStringLiteral("Year"))) &&
               m_x11.click(m_x11.waitForNamed(dialog, QStringLiteral("pushButtonExport")));
    }
    // Every keyword of the profile, with the profile's variants, into a new one.
    const QString dialog = QStringLiteral("^Duplicate Profiles$");
    return m_x11.chooseMenu(main, QStringLiteral("Profile"), QStringLiteral("Duplicate Profiles")) &&
           m_x11.typeInto(dialog, QStringLiteral("textEditNewProfilesUrl"), copySite) &&
           m_x11.click(m_x11.waitForNamed(dialog, QStringLiteral("pushButtonOK")));
}

QList<X11Session::Place> TestDamageFromOutside::shownBoxLabels() const
{
    QList<X11Session::Place> labels = m_x11.placesOf(QStringLiteral(".*"), QStringLiteral("QLabel"));
    labels.removeIf([](const X11Session::Place& label) { return label.name != QLatin1String("qt_msgbox_label"); });
    return labels;
}

QList<ShownBox> TestDamageFromOutside::answerBoxes(int withinMs)
{
    QList<ShownBox> boxes;
    const QDeadlineTimer deadline(withinMs);
    while (!deadline.hasExpired()) {
        const QList<X11Session::Place> labels = shownBoxLabels();
        if (labels.isEmpty()) {
            if (!boxes.isEmpty())
                break;
            QTest::qWait(100);
            continue;
        }
        const X11Session::Place& label = labels.first();
        boxes.append({label.windowTitle, label.text});
        const QString title = QLatin1Char('^') + QRegularExpression::escape(label.windowTitle) + QLatin1Char('$');
        X11Session::Place button = m_x11.waitForText(title, QStringLiteral("QPushButton"), QStringLiteral("OK"), 0);
        if (!button.isValid())
            button = m_x11.waitForText(title, QStringLiteral("QPushButton"), QStringLiteral("Cancel"), 0);
        m_x11.click(button);
        const ShownBox answered = boxes.last();
        const bool gone = QTest::qWaitFor(
            [&] {
                const QList<X11Session::Place> left = shownBoxLabels();
                return std::none_of(left.cbegin(), left.cend(), [&](const X11Session::Place& shown) {
                    return shown.windowTitle == answered.title && shown.text == answered.text;
                });
            },
            10000);
        if (!gone)
            break;
    }
    return boxes;
}

bool TestDamageFromOutside::closeCommandWindow(const QString& command)
{
    const QString dialog =
        command == QLatin1String("export") ? QStringLiteral("^Export Profile$") : QStringLiteral("Generate Report$");
    const X11Session::Place cancel = m_x11.waitForNamed(dialog, QStringLiteral("pushButtonCancel"), 0);
    return !cancel.isValid() || (m_x11.click(cancel) && m_x11.waitForWindowGone(dialog));
}

QString TestDamageFromOutside::openManagerOf(const QString& table)
{
    const QString main = mainWindowTitle;
    QString manager;
    bool opened = false;
    if (table == QLatin1String("note")) {
        manager = QStringLiteral("^Manage Note$");
        opened = m_x11.chooseMenu(main, QStringLiteral("Tools"), QStringLiteral("Manage Note"));
    } else if (table == QLatin1String("category")) {
        manager = QStringLiteral("^Manage Profile Category$");
        opened = m_x11.click(m_x11.waitForNamed(main, QStringLiteral("pushButtonManageProfileCategory")));
    } else {
        manager = QStringLiteral("^Manage Proxy$");
        opened = m_x11.chooseMenu(main, QStringLiteral("Tools"), QStringLiteral("Manage Proxy"));
    }
    return opened && !m_x11.waitForWindow(manager).isEmpty() ? manager : QString();
}

bool TestDamageFromOutside::typeIntoAddOf(const QString& table, const QString& typed)
{
    if (table == QLatin1String("note")) {
        const QString editor = QStringLiteral("^Add Note$");
        return m_x11.click(
                   m_x11.waitForNamed(QStringLiteral("^Manage Note$"), QStringLiteral("toolButtonAddProfileNote"))) &&
               m_x11.typeInto(editor, QStringLiteral("textEditContent"), typed) &&
               m_x11.click(m_x11.waitForNamed(editor, QStringLiteral("pushButtonAdd")));
    }
    if (table == QLatin1String("category")) {
        // The prompt's line has the keyboard as it opens.
        const QString prompt = QStringLiteral("^Add Category$");
        if (!m_x11.click(m_x11.waitForNamed(QStringLiteral("^Manage Profile Category$"),
                                            QStringLiteral("toolButtonAddCategory"))) ||
            m_x11.waitForWindow(prompt).isEmpty())
            return false;
        m_x11.type(typed);
        return m_x11.waitForMatching(prompt, QStringLiteral("QLineEdit"), QRegularExpression::escape(typed))
                   .isValid() &&
               m_x11.click(m_x11.waitForText(prompt, QStringLiteral("QPushButton"), QStringLiteral("OK")));
    }
    const QString dialog = QStringLiteral("^Add New Proxy$");
    return m_x11.click(m_x11.waitForNamed(QStringLiteral("^Manage Proxy$"), QStringLiteral("pushButtonAddProxy"))) &&
           m_x11.typeInto(dialog, QStringLiteral("lineEditAddress"), typed) &&
           m_x11.click(m_x11.waitForNamed(dialog, QStringLiteral("pushButtonAdd")));
}

bool TestDamageFromOutside::addDialogHolds(const QString& table, const QString& typed) const
{
    const QString text = QLatin1Char('^') + QRegularExpression::escape(typed) + QLatin1Char('$');
    if (table == QLatin1String("note"))
        return m_x11.waitForMatching(QStringLiteral("^Add Note$"), QStringLiteral("QTextEdit"), text).isValid();
    if (table == QLatin1String("category"))
        return m_x11.waitForMatching(QStringLiteral("^Add Category$"), QStringLiteral("QLineEdit"), text).isValid();
    return m_x11.waitForNamed(QStringLiteral("^Add New Proxy$"), QStringLiteral("lineEditAddress")).text == typed;
}

bool TestDamageFromOutside::closeWindow(const QString& titlePattern)
{
    const QString window = m_x11.waitForWindow(titlePattern);
    if (window.isEmpty())
        return false;
    m_x11.focus(window);
    m_x11.key(QStringLiteral("Escape"));
    return m_x11.waitForWindowGone(titlePattern);
}

QTEST_GUILESS_MAIN(TestDamageFromOutside)
#include "tst_damagefromoutside.moc"
