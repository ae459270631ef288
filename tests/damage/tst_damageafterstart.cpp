// Damage in the data file that the start does not meet (a results page in
// the middle of the history, whole or after its header, an interior page of
// the results whose cells all name one child, an index page, the list of
// free pages, the page of a small table only a window reads), met later by
// a read of the history window, a chart, a report, the profile data export
// or a window, by a change the user asked for, or by a stored result. The user is told once, through the session, that
// the file is damaged and what to do, and by nothing else; no read shows the rows before the damage as all there is;
// and from then on nothing is written into the file: a result waits beside it, and the file keeps every byte it had
// once the store has closed. A window whose read met the damage says so; a change, a report, a print or an export
// that meets damage the session's box has told already is answered in a box of its own (the automatic reports: in
// the cause of their one notice).

#include "app/AutoReportWriter.h"
#include "charts/ChartScene.h"
#include "core/ProgramClock.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/session/CategoryService.h"
#include "core/session/ProfileNoteService.h"
#include "core/session/ProfileSession.h"
#include "core/session/ProxyService.h"
#include "core/session/ResultWriteQueue.h"
#include "core/store/OwnedObjects.h"
#include "core/store/ProfileDataExport.h"
#include "core/store/SqlDb.h"
#include "dialogs/categories/DialogManageProfileCategory.h"
#include "dialogs/history/DialogDetail.h"
#include "dialogs/history/HistoryRowsModel.h"
#include "dialogs/notes/DialogManageNote.h"
#include "dialogs/profilefiles/DialogExportProfileData.h"
#include "dialogs/profiles/DialogSetSearchEngine.h"
#include "dialogs/profiles/EngineSettingsBinding.h"
#include "dialogs/proxies/DialogProxyManage.h"
#include "dialogs/reports/DialogReportExport.h"
#include "dialogs/storereads/BackgroundReads.h"
#include "gui/ModalSeam.h"
#include "gui/StoreChange.h"
#include "reports/QuickPrintPicture.h"
#include "reports/Report.h"
#include "tests/damage/DamageTestHome.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/DataFilePages.h"
#include "tests/support/RunModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

const QString kProfile = QStringLiteral("shop.example");
const QString kDamagedKeyword = QStringLiteral("keyword 2");
constexpr int kKeywords = 5;
constexpr int kDays = 400;
const QDate kFirstDay(2010, 1, 1);

const QString kGroup = QStringLiteral("brand");
const QString kNoteDay = QStringLiteral("2010-01-11");

// Five keywords with a result a day for 400 days, day after day (the
// keywords' rows of a day lie together), with addresses long enough that
// the history takes many pages; a note, a category, a keyword group with
// engines of its own and a proxy, each table on a page of its own; and free
// pages left by a dropped table.
const char* const kHistory =
    "INSERT INTO projects(pro_url, create_time, keyword_count, engines, category, groupname) VALUES('shop.example', "
    "'2010-01-01(10:00:00)', 5, 'Google_USA_English', 'Shops', 'brand');\n"
    "INSERT INTO note(create_date, content, pro_url) VALUES('2010-01-11', 'new landing pages', 'shop.example');\n"
    "INSERT INTO category(category) VALUES('Shops');\n"
    "INSERT INTO groups(group_name, pro_url, engines) VALUES('brand', 'shop.example', 'Google_USA_English');\n"
    "INSERT INTO proxy(address, port, country, status, type, method) VALUES('127.0.0.9', 3128, 'USA', '', 'HTTP', "
    "'Customize');\n"
    "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 4) INSERT INTO keywords(pro_id, "
    "create_time, keyword_name) SELECT 'shop.example', '2010-01-01 10:00:00', 'keyword ' || i FROM k;\n"
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) INSERT INTO "
    "engines(keyword_id, engine_name, language, lup_rank, nup_rank, nup_url, nup_time, pro_url) SELECT 'keyword ' "
    "|| (i % 5), 'Google', 'USA_English', 1 + i % 89, 1 + (i + 1) % 89, 'http://shop.example/page-' || i || '/' || "
    "substr(hex(zeroblob(60)), 1, 120), date('2010-01-01', '+' || (i / 5) || ' days') || ' 08:00:00', "
    "'shop.example' FROM n;\n"
    "CREATE TABLE filler(x BLOB);\n"
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39) INSERT INTO filler SELECT "
    "zeroblob(3000) FROM n;\n"
    "DROP TABLE filler";

// The middle one of the leaves of a table or index; 0 when it has too few
// (or this SQLite cannot list them).
qint64 middleLeafOf(const QString& path, const char* name)
{
    const QList<qint64> leaves = datafilepages::leafPagesOf(path, QLatin1String(name));
    return leaves.size() > 4 ? leaves.at(leaves.size() / 2) : 0;
}

// An interior page of the result table that the start passes by: one below
// the root where the table has them, else the root, whose last child holds
// the newest rows the start reads; 0 when the table has none.
qint64 interiorPageOfResults(const QString& path)
{
    const QList<qint64> interior = datafilepages::interiorPagesOf(path, QStringLiteral("engines"));
    return interior.size() > 1 ? interior.at(interior.size() / 2) : interior.value(0);
}

// Spoils the pages of a kind of damage: the middle leaf of the result table,
// whole or after its header (its cells then lie outside it); an interior page
// of it whose cells all name one child; the middle leaf, the first leaf
// copied over it; the middle leaf of each index of it;
// the first page of the list of free pages, named by the file's header. False
// when the pages cannot be found.
bool spoilPagesOf(const QString& path, const QString& kind)
{
    const qint64 pageSize = datafilepages::pageSizeOf(path);
    if (kind == QLatin1String("results page cells")) {
        const qint64 leaf = middleLeafOf(path, "engines");
        return leaf > 0 && datafilepages::overwriteCellsOfLeaf(path, leaf, pageSize);
    }
    if (kind == QLatin1String("results page copied over")) {
        const QList<qint64> leaves = datafilepages::leafPagesOf(path, QStringLiteral("engines"));
        return leaves.size() > 4 &&
               datafilepages::copyPageOver(path, leaves.first(), leaves.at(leaves.size() / 2), pageSize);
    }
    if (kind == QLatin1String("results interior page")) {
        const qint64 interior = interiorPageOfResults(path);
        return interior > 0 && datafilepages::pointCellsOfInteriorToOne(path, interior, pageSize);
    }
    QList<qint64> pages;
    if (kind == QLatin1String("results page")) {
        pages.append(middleLeafOf(path, "engines"));
    } else if (kind == QLatin1String("index page")) {
        for (const char* index : {"newIndex2", "engines_newest_index", "engines_profile_variant_index"})
            pages.append(middleLeafOf(path, index));
    } else {
        pages.append(datafilepages::firstFreeListPage(path));
    }
    return !pages.contains(0) && datafilepages::overwritePages(path, pages, pageSize);
}

// The first day with a result on the spoiled page of the results (the
// keywords' results of a day lie together, day after day); invalid when none
// is.
QDate firstDayOnSpoiledPage(const QString& path)
{
    QDate found;
    const QString connection = QStringLiteral("spoiledday");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QSqlQuery query(db);
        for (int day = 0; db.open() && day < kDays && !found.isValid(); ++day) {
            // The day's rows themselves, not only their ids.
            query.prepare(QStringLiteral("SELECT sum(length(nup_url)) FROM engines WHERE id BETWEEN ? AND ?"));
            query.addBindValue(day * kKeywords + 1);
            query.addBindValue((day + 1) * kKeywords);
            if (!query.exec() || !query.next())
                found = kFirstDay.addDays(day);
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return found;
}

QString dayText(int day)
{
    return kFirstDay.addDays(day).toString(QStringLiteral("yyyy-MM-dd"));
}

template <class Widget> Widget* child(const QWidget& window, const char* name)
{
    return window.findChild<Widget*>(QString::fromLatin1(name));
}

// The last box of a kind that was shown; a default call when there was none.
ModalSeam::Call lastBoxOf(ModalSeam::Kind kind)
{
    const QList<ModalSeam::Call> calls = ModalSeam::calls();
    for (auto call = calls.crbegin(); call != calls.crend(); ++call) {
        if (call->kind == kind)
            return *call;
    }
    return {};
}

// What a change tried in a window's dialog came to: whether the dialog
// came, whether it stayed open after the refusal, what it held then, and
// the box that refused it.
struct TriedChange
{
    bool dialogCame = false;
    bool keptOpen = false;
    QString kept;
    ModalSeam::Call told;
};

} // namespace

class TestDamageAfterStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void damageIsToldOnceAndTheFileKeptAsItIs_data();
    void damageIsToldOnceAndTheFileKeptAsItIs();
    void damagedSmallTableIsToldByTheWindowThatReadsIt_data();
    void damagedSmallTableIsToldByTheWindowThatReadsIt();
    void reportOrExportOnKnownDamageEndsWithABox_data();
    void reportOrExportOnKnownDamageEndsWithABox();
    void historyWindowSaysWhyItShowsNoRows();

private:
    // Opens the store on the spoiled file and loads the profiles and their
    // newest results, as the start does; it meets no damage.
    void startOnDamagedFile();
    // Opens the window that reads table, as its command does.
    std::unique_ptr<QDialog> openWindowReading(const QString& table);
    // The change the window's user makes next in table, typed into the
    // dialog of the window's command, its refusal answered.
    TriedChange changeIn(QDialog& window, const QString& table);
    // The rows the history window shows for the damaged keyword, or for the
    // whole profile (whose damaged rows lie past its first page), read page
    // by page as a view scrolling to the end would.
    int historyRowsShown(bool wholeProfile = false);
    // Whether the HTML report of the whole history was written.
    bool reportWritten();
    // Whether the profile data export ended on the damage, leaving no file.
    bool exportEndedOnTheDamage();
    // Asks for command (a report in its dialog, the graphic PDF report, the
    // quick print of the damaged keyword's chart, the profile data export)
    // in format, into folder, as its window does, its box answered; whether
    // it ended with no file claimed and its window still open.
    bool endsUnwritten(const QString& command, const QString& format, const QString& folder);
    bool reportDialogEndsUnwritten(const QString& format, const QString& folder);
    bool graphicReportEndsUnwritten(const QString& folder);
    bool quickPrintEndsUnwritten(const QString& folder);
    bool profileDataExportEndsUnwritten(const QString& format, const QString& folder);
    // The cause the automatic export of the profile in format, into folder,
    // on day, gives its window for its one report that failed.
    QString automaticExportCause(const QString& format, const QString& folder, const QDate& day);
    // Whether the damaged keyword was removed, as the window's command
    // removes it.
    bool keywordRemoved();
    // A check result of today for keyword, as a worker hands it over.
    bool recordResult(const QString& keyword, const QString& address);
    void closeProgram();

    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<ProfileSession> m_session;
    std::unique_ptr<DamageTestHome> m_home;
    QString m_dataFile;
    // What the group's engine settings window read, for its OK.
    std::optional<EngineSettingsBinding> m_groupEngines;
};

void TestDamageAfterStart::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
}

void TestDamageAfterStart::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_home = std::make_unique<DamageTestHome>();
    QVERIFY(m_home->make(*m_fixture, QLatin1String(kHistory)));
    m_dataFile = m_home->dataFile();
}

void TestDamageAfterStart::cleanup()
{
    m_groupEngines.reset();
    ModalSeam::reset();
    m_session.reset();
    SqlDb::resetInstance();
    m_fixture.reset();
    QTRY_VERIFY(BackgroundReads::isIdle());
}

void TestDamageAfterStart::damageIsToldOnceAndTheFileKeptAsItIs_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reader");
    // Results page cells: the page keeps its header, so a read walks its
    // cells, whose row ids are garbage.
    // Results interior page: every cell of the page names the same child, so
    // a walk over the row ids reads that child again and again and never the
    // others, and no check of a page sees it.
    for (const char* damage : {"results page", "results page cells", "results interior page", "index page"}) {
        for (const char* reader : {"history", "profile history", "chart", "report", "export", "change"})
            QTest::addRow("%s, %s", damage, reader) << QString::fromLatin1(damage) << QString::fromLatin1(reader);
    }
    // Results page copied over: the middle leaf holds the first leaf's rows,
    // and a search for one of its own rows finds none. Where the history's
    // rows are read by the ids their index lists, the rows of the whole
    // profile come to that leaf after their first page.
    for (const char* reader : {"history", "profile history"}) {
        QTest::addRow("results page copied over, %s", reader)
            << QStringLiteral("results page copied over") << QString::fromLatin1(reader);
    }
    // No read meets the list of free pages: a result that needs a new page does.
    QTest::addRow("free-page list, stored result") << QStringLiteral("free-page list") << QStringLiteral("result");
}

void TestDamageAfterStart::damageIsToldOnceAndTheFileKeptAsItIs()
{
    QFETCH(QString, damage);
    QFETCH(QString, reader);
    if (datafilepages::leafPagesOf(m_dataFile, QStringLiteral("engines")).isEmpty())
        QSKIP("this SQLite cannot list the pages of a table (dbstat)");
    QVERIFY(spoilPagesOf(m_dataFile, damage));
    const QByteArray damaged = datafilepages::sha256Of(m_dataFile);

    startOnDamagedFile();
    if (QTest::currentTestFailed())
        return;
    SqlDb* store = SqlDb::instance();

    if (reader.endsWith(QLatin1String("history"))) {
        QCOMPARE(historyRowsShown(reader == QLatin1String("profile history")), 0);
    } else if (reader == QLatin1String("chart")) {
        const OwnedObjects<EngineItem> rows(
            store->enginesInDateRange(kProfile, kDamagedKeyword, dayText(0), dayText(kDays + 1)));
        QCOMPARE(rows.size(), 0);
    } else if (reader == QLatin1String("report")) {
        QVERIFY(!reportWritten());
    } else if (reader == QLatin1String("export")) {
        QVERIFY(exportEndedOnTheDamage());
    } else if (reader == QLatin1String("change")) {
        // Its rows lie all over the history, the damaged page's among them.
        QVERIFY(!keywordRemoved());
    } else {
        // Long enough to need pages of its own, taken from the free list.
        QVERIFY(recordResult(QStringLiteral("keyword 0"),
                             QStringLiteral("http://shop.example/") + QString(20000, QLatin1Char('x'))));
        QCOMPARE(m_session->resultWrites()->pendingCount(), 1);
    }

    // Told once, naming the file and what to do, and by no box of its own.
    QTRY_COMPARE(m_fixture->criticals.size(), 1);
    QCOMPARE(ModalSeam::calls().size(), 0);
    const QString text = m_fixture->criticals.first().second;
    QVERIFY2(text.startsWith(QStringLiteral("The data file %1 is damaged").arg(QDir::toNativeSeparators(m_dataFile))),
             qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("put back a copy of your data file")), qPrintable(text));

    // Nothing more goes into the file: a result waits beside it, and a
    // second read that meets the damage tells nothing again.
    QVERIFY(recordResult(QStringLiteral("keyword 1"), QStringLiteral("http://shop.example/new")));
    QVERIFY(m_session->resultWrites()->pendingCount() >= 1);
    const QString cause = StoreProblem::describe(m_session->resultWrites()->problem(), m_dataFile);
    QVERIFY2(cause.endsWith(QLatin1String(" is damaged.")), qPrintable(cause));
    if (reader != QLatin1String("result"))
        QCOMPARE(historyRowsShown(), 0);
    QTest::qWait(0);
    QCOMPARE(m_fixture->criticals.size(), 1);

    closeProgram();
    QCOMPARE(datafilepages::sha256Of(m_dataFile), damaged);
}

// A small table that the start does not read, its only page spoiled, is
// read first by a window the user opens: the notes manager (also the chart's
// note marks), the category manager, the proxy manager, the engine settings
// of a keyword group. The session names the damage once, with its box; the
// window says that what it lists could not be read, rather than show an
// empty list as all there is. The change the user tries next in that
// window, after the session's box, is refused in a box of its own that
// names the damage, its dialog keeps what was typed, and nothing is written.
void TestDamageAfterStart::damagedSmallTableIsToldByTheWindowThatReadsIt_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("unread");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("typed");
    QTest::newRow("notes") << QStringLiteral("note") << QStringLiteral("The notes could not be read.")
                           << QStringLiteral("Add Note") << QStringLiteral("The note could not be stored.")
                           << QStringLiteral("prices cut");
    QTest::newRow("categories") << QStringLiteral("category") << QStringLiteral("The categories could not be read.")
                                << QStringLiteral("Add Category") << QStringLiteral("The category could not be saved.")
                                << QStringLiteral("Outlets");
    QTest::newRow("proxies") << QStringLiteral("proxy") << QStringLiteral("The proxies could not be read.")
                             << QStringLiteral("Add Proxy") << QStringLiteral("The proxy could not be saved.")
                             << QStringLiteral("127.0.0.10:3128");
    QTest::newRow("keyword groups' engines")
        << QStringLiteral("groups") << QStringLiteral("The search engines of the group could not be read.")
        << QStringLiteral("Set Search Engine") << QStringLiteral("The search engines of the group could not be saved.")
        << QStringLiteral("Google_USA_English,Bing_USA_English");
}

void TestDamageAfterStart::damagedSmallTableIsToldByTheWindowThatReadsIt()
{
    QFETCH(QString, table);
    QFETCH(QString, unread);
    QFETCH(QString, title);
    QFETCH(QString, refused);
    QFETCH(QString, typed);
    const QList<qint64> pages = datafilepages::leafPagesOf(m_dataFile, table);
    if (pages.isEmpty())
        QSKIP("this SQLite cannot list the pages of a table (dbstat)");
    QCOMPARE(pages.size(), 1);
    QVERIFY(datafilepages::overwritePages(m_dataFile, pages, datafilepages::pageSizeOf(m_dataFile)));
    const QByteArray damaged = datafilepages::sha256Of(m_dataFile);
    startOnDamagedFile();
    if (QTest::currentTestFailed())
        return;
    const QString cause = QStringLiteral("The file %1 is damaged.").arg(QDir::toNativeSeparators(m_dataFile));

    std::unique_ptr<QDialog> window = openWindowReading(table);
    QTRY_COMPARE(m_fixture->criticals.size(), 1);
    const QString text = m_fixture->criticals.first().second;
    QVERIFY2(text.startsWith(QStringLiteral("The data file %1 is damaged").arg(QDir::toNativeSeparators(m_dataFile))),
             qPrintable(text));
    const QLabel* line = child<QLabel>(*window, "labelReadFailure");
    QVERIFY2(line && !line->isHidden(), "the window shows what it could not read as an empty list");
    QCOMPARE(line->text(), unread + QLatin1Char(' ') + cause);

    // The boxes the change shows are recorded and answered.
    ModalSeam::setStrict(true);
    const TriedChange tried = changeIn(*window, table);
    QVERIFY(tried.dialogCame);
    QCOMPARE(tried.told.kind, ModalSeam::Kind::Warning);
    QCOMPARE(tried.told.title, title);
    QCOMPARE(tried.told.text, refused + QLatin1Char(' ') + cause);
    QVERIFY(tried.keptOpen);
    QCOMPARE(tried.kept, typed);
    QTest::qWait(0);
    QCOMPARE(m_fixture->criticals.size(), 1);

    window.reset();
    closeProgram();
    QCOMPARE(datafilepages::sha256Of(m_dataFile), damaged);
}

// A report, a print or an export the user asks for meets a damaged page of
// the results after the session's box has told of the damage (another read
// met it first): each ends with a box of its own that names the damage, and
// leaves no file. The automatic export shows no box of its reports: the
// cause it gives its window's one notice names the damage.
void TestDamageAfterStart::reportOrExportOnKnownDamageEndsWithABox_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sentence");
    const QString page = QStringLiteral("results page");
    const QString report = QStringLiteral("report");
    const QString notWritten = QStringLiteral("Report Not Written");
    const QString unread = QStringLiteral("The report was not written: the history it shows could not be read.");
    for (const char* format : {"HTML", "PDF", "CSV"})
        QTest::addRow("%s report", format) << page << report << QString::fromLatin1(format) << notWritten << unread;
    QTest::newRow("CSV report of all profiles")
        << page << report << QStringLiteral("CSV of all profiles") << notWritten << unread;
    // The dialog's look for a result on the day reads the index of the
    // profile's results up to that day, through its damaged page.
    QTest::newRow("PDF report of the last day, index page")
        << QStringLiteral("index page") << report << QStringLiteral("PDF of the last day") << notWritten << unread;
    QTest::newRow("graphic PDF report") << page << QStringLiteral("graphic") << QString() << notWritten << unread;
    QTest::newRow("quick print of a keyword")
        << page << QStringLiteral("quick print") << QString() << notWritten << unread;
    for (const char* format : {"HTML", "PDF", "CSV"}) {
        QTest::addRow("automatic %s reports", format)
            << page << QStringLiteral("automatic") << QString::fromLatin1(format) << QString()
            << QStringLiteral("1 report(s) were not written: the history they show could not be read.");
    }
    for (const char* profiles : {"one profile", "all profiles"}) {
        QTest::addRow("profile data export of %s", profiles)
            << page << QStringLiteral("export") << QString::fromLatin1(profiles) << QStringLiteral("Export Failed")
            << QStringLiteral("The profile data could not be exported.");
    }
}

void TestDamageAfterStart::reportOrExportOnKnownDamageEndsWithABox()
{
    QFETCH(QString, damage);
    QFETCH(QString, command);
    QFETCH(QString, format);
    QFETCH(QString, title);
    QFETCH(QString, sentence);
    if (datafilepages::leafPagesOf(m_dataFile, QStringLiteral("engines")).isEmpty())
        QSKIP("this SQLite cannot list the pages of a table (dbstat)");
    QVERIFY(spoilPagesOf(m_dataFile, damage));
    const QDate damagedDay = firstDayOnSpoiledPage(m_dataFile);
    const QByteArray damaged = datafilepages::sha256Of(m_dataFile);
    startOnDamagedFile();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(historyRowsShown(), 0);
    QTRY_COMPARE(m_fixture->criticals.size(), 1);

    const QString folder = m_home->filePath(QStringLiteral("reports"));
    QVERIFY(QDir().mkpath(folder));
    const QString told =
        sentence + QStringLiteral(" The file %1 is damaged.").arg(QDir::toNativeSeparators(m_dataFile));
    ModalSeam::setStrict(true);
    if (command == QLatin1String("automatic")) {
        QVERIFY(damagedDay.isValid());
        QCOMPARE(automaticExportCause(format, folder, damagedDay), told.toHtmlEscaped());
        QCOMPARE(ModalSeam::calls().size(), 0);
    } else {
        ModalSeam::queueAnswer(QMessageBox::Ok);
        QVERIFY(endsUnwritten(command, format, folder));
        QCOMPARE(ModalSeam::calls().size(), 1);
        const ModalSeam::Call box = ModalSeam::calls().first();
        QCOMPARE(box.kind, command == QLatin1String("export") ? ModalSeam::Kind::Critical : ModalSeam::Kind::Warning);
        QCOMPARE(box.title, title);
        QCOMPARE(box.text, told);
    }
    QCOMPARE(ModalSeam::errors(), QStringList());
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QTest::qWait(0);
    QCOMPARE(m_fixture->criticals.size(), 1);

    closeProgram();
    QCOMPARE(datafilepages::sha256Of(m_dataFile), damaged);
}

// History opened on the damaged keyword once the session's box has told of
// the damage: the window says that its rows could not be read, rather than
// show an empty table as a history with no rows.
void TestDamageAfterStart::historyWindowSaysWhyItShowsNoRows()
{
    if (datafilepages::leafPagesOf(m_dataFile, QStringLiteral("engines")).isEmpty())
        QSKIP("this SQLite cannot list the pages of a table (dbstat)");
    QVERIFY(spoilPagesOf(m_dataFile, QStringLiteral("results page")));
    const QByteArray damaged = datafilepages::sha256Of(m_dataFile);
    startOnDamagedFile();
    if (QTest::currentTestFailed())
        return;
    // The chart's read meets the damage first: the session's box tells of it.
    QCOMPARE(OwnedObjects<EngineItem>(
                 SqlDb::instance()->enginesInDateRange(kProfile, kDamagedKeyword, dayText(0), dayText(kDays + 1)))
                 .size(),
             0);
    QTRY_COMPARE(m_fixture->criticals.size(), 1);

    {
        DialogDetail window;
        window.setProfiles(SqlDb::instance()->profilesList());
        window.setResultDepth(100);
        auto* tree = child<QTreeWidget>(window, "treeWidget");
        const QList<QTreeWidgetItem*> keyword = tree->findItems(kDamagedKeyword, Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(keyword.size(), 1);
        tree->setCurrentItem(keyword.first());
        // The rows a view scrolling to the end would ask for.
        QTRY_VERIFY(BackgroundReads::isIdle());
        QAbstractItemModel* rows = child<QTableView>(window, "tableViewDetail")->model();
        QVERIFY(rows);
        while (rows->canFetchMore(QModelIndex())) {
            rows->fetchMore(QModelIndex());
            QTRY_VERIFY(BackgroundReads::isIdle());
        }
        auto* line = child<QLabel>(window, "labelReadFailure");
        QVERIFY(line && !line->isHidden());
        QCOMPARE(line->text(), QStringLiteral("The history could not be read. The file %1 is damaged.")
                                   .arg(QDir::toNativeSeparators(m_dataFile)));
        QCOMPARE(rows->rowCount(), 0);
    }
    QCOMPARE(m_fixture->criticals.size(), 1);
    QCOMPARE(ModalSeam::calls().size(), 0);
    closeProgram();
    QCOMPARE(datafilepages::sha256Of(m_dataFile), damaged);
}

void TestDamageAfterStart::startOnDamagedFile()
{
    // The start reads only each keyword's newest results: it meets nothing.
    SqlDb* store = m_fixture->openStore(m_dataFile);
    QVERIFY(store->isOpen());
    store->initializeDatabase();
    m_session = std::make_unique<ProfileSession>(store);
    m_session->loadProfiles();
    while (!m_session->resultsLoaded() && m_session->readFailure() == 0)
        m_session->loadResultsSlice(1000);
    QCOMPARE(m_session->readFailure(), 0);
    QVERIFY(m_fixture->criticals.isEmpty());
}

std::unique_ptr<QDialog> TestDamageAfterStart::openWindowReading(const QString& table)
{
    if (table == QLatin1String("note")) {
        auto manager = std::make_unique<DialogManageNote>(m_session.get());
        manager->setNoteMode(QStringLiteral("Profile"));
        manager->setCurrentProfile(kProfile);
        manager->setNoteDate(QDate::fromString(kNoteDay, Qt::ISODate));
        // The days read on a thread of the window's reads have come back.
        [] { QTRY_VERIFY(BackgroundReads::isIdle()); }();
        return manager;
    }
    if (table == QLatin1String("category"))
        return std::make_unique<DialogManageProfileCategory>(m_session.get());
    if (table == QLatin1String("proxy"))
        return std::make_unique<DialogProxyManage>(m_session.get(), nullptr);
    auto dialog = std::make_unique<DialogSetSearchEngine>();
    m_groupEngines = EngineSettingsBinding::forGroup(m_session.get(), kProfile, kGroup);
    m_groupEngines->load(*dialog);
    return dialog;
}

TriedChange TestDamageAfterStart::changeIn(QDialog& window, const QString& table)
{
    TriedChange tried;
    window.show();
    if (table == QLatin1String("note")) {
        // A day without a note, as far as the file could tell.
        static_cast<DialogManageNote&>(window).setNoteDate(QDate::fromString(dayText(20), Qt::ISODate));
        ModalSeam::queueAnswer(QMessageBox::Ok);
        tried.dialogCame = support::runModal(
            "DialogAddNodeNote", [&] { child<QToolButton>(window, "toolButtonAddProfileNote")->click(); },
            [&](QDialog* editor) {
                child<QTextEdit>(*editor, "textEditContent")->setPlainText(QStringLiteral("prices cut"));
                child<QPushButton>(*editor, "pushButtonAdd")->click();
                tried.keptOpen = editor->isVisible();
                tried.kept = child<QTextEdit>(*editor, "textEditContent")->toPlainText();
            });
    } else if (table == QLatin1String("category")) {
        // The prompt that comes back with what was typed is the real one.
        ModalSeam::queueAnswer(QStringLiteral("Outlets"));
        ModalSeam::queueAnswer(QMessageBox::Ok);
        ModalSeam::setStrict(false);
        tried.dialogCame = support::runModal(
            "QInputDialog", [&] { child<QToolButton>(window, "toolButtonAddCategory")->click(); },
            [&](QDialog* prompt) {
                tried.keptOpen = prompt->isVisible();
                tried.kept = static_cast<QInputDialog*>(prompt)->textValue();
            });
        ModalSeam::setStrict(true);
    } else if (table == QLatin1String("proxy")) {
        ModalSeam::queueAnswer(QMessageBox::Ok);
        tried.dialogCame = support::runModal(
            "DialogAddProxy", [&] { child<QPushButton>(window, "pushButtonAddProxy")->click(); },
            [&](QDialog* dialog) {
                child<QLineEdit>(*dialog, "lineEditAddress")->setText(QStringLiteral("127.0.0.10"));
                child<QSpinBox>(*dialog, "spinBoxPort")->setValue(3128);
                child<QPushButton>(*dialog, "pushButtonAdd")->click();
                tried.keptOpen = dialog->isVisible();
                tried.kept = child<QLineEdit>(*dialog, "lineEditAddress")->text() + QLatin1Char(':') +
                             child<QSpinBox>(*dialog, "spinBoxPort")->text();
            });
    } else {
        // OK stores through the store step the window's command gives it.
        auto& dialog = static_cast<DialogSetSearchEngine&>(window);
        dialog.setStoreStep([&] {
            return StoreChange::runOrWarn(SqlDb::instance(), &dialog, QStringLiteral("Set Search Engine"),
                                          QStringLiteral("The search engines of the group could not be saved."),
                                          [&] { return m_groupEngines->store(dialog); });
        });
        dialog.setEngineList({QStringLiteral("Google_USA_English"), QStringLiteral("Bing_USA_English")});
        ModalSeam::queueAnswer(QMessageBox::Ok);
        dialog.accept();
        tried.dialogCame = true;
        tried.keptOpen = dialog.isVisible();
        tried.kept = dialog.newEngineList().join(QLatin1Char(','));
    }
    tried.told = lastBoxOf(ModalSeam::Kind::Warning);
    return tried;
}

int TestDamageAfterStart::historyRowsShown(bool wholeProfile)
{
    HistoryRowsModel model(wholeProfile ? QStringLiteral("pro_url=? AND nup_time>=? AND nup_time<=?")
                                        : QStringLiteral("pro_url=? AND keyword_id=? AND nup_time>=? AND nup_time<=?"),
                           wholeProfile ? QVariantList{kProfile, dayText(0), dayText(kDays + 1)}
                                        : QVariantList{kProfile, kDamagedKeyword, dayText(0), dayText(kDays + 1)});
    QSignalSpy pages(&model, &HistoryRowsModel::pageRead);
    int asked = 1;
    for (;;) {
        if (!QTest::qWaitFor([&] { return pages.size() == asked; }, 30000))
            return -1;
        if (!model.canFetchMore(QModelIndex()))
            break;
        model.fetchMore(QModelIndex());
        ++asked;
    }
    return model.rowCount();
}

bool TestDamageAfterStart::reportWritten()
{
    KeywordProject profile;
    profile.setUrl(kProfile);
    for (int i = 0; i < kKeywords; ++i) {
        auto* keyword = new Keyword(&profile);
        keyword->setName(QStringLiteral("keyword %1").arg(i));
        keyword->setProjectUrl(kProfile);
        profile.appendNewKeyword(keyword);
    }
    Report report;
    report.setWarnsOnFailure(false);
    report.setProfile(&profile);
    report.setReportDateRange(kFirstDay, kFirstDay.addDays(kDays));
    report.setReportRankRange(0, 100);
    report.setReportFormat(QStringLiteral("html"));
    report.setReportExportDir(m_home->folder());
    const bool written = report.exportProfileToHtml();
    const QStringList pages = QDir(m_home->folder()).entryList({QStringLiteral("*.html")}, QDir::Files);
    return written || !pages.isEmpty();
}

bool TestDamageAfterStart::exportEndedOnTheDamage()
{
    ProfileDataExport run;
    QSignalSpy finished(&run, &ProfileDataExport::finished);
    const QString file = m_home->filePath(QStringLiteral("shop.pd"));
    run.start({m_dataFile, file, {kProfile}, QString(), QString()});
    return finished.wait(30000) && run.outcome() == ProfileDataExport::Outcome::DataFileDamaged && !QFile::exists(file);
}

bool TestDamageAfterStart::endsUnwritten(const QString& command, const QString& format, const QString& folder)
{
    if (command == QLatin1String("report"))
        return reportDialogEndsUnwritten(format, folder);
    if (command == QLatin1String("graphic"))
        return graphicReportEndsUnwritten(folder);
    if (command == QLatin1String("quick print"))
        return quickPrintEndsUnwritten(folder);
    return profileDataExportEndsUnwritten(format, folder);
}

bool TestDamageAfterStart::reportDialogEndsUnwritten(const QString& format, const QString& folder)
{
    // The whole history, or its last day, as Tools > Report offers it.
    DialogReportExport dialog(nullptr);
    dialog.setProfile(m_session->profileByUrl(kProfile));
    dialog.setExportDir(folder);
    dialog.setFormatSelection(format.section(QLatin1Char(' '), 0, 0));
    dialog.setRankDepth(100);
    if (format.endsWith(QLatin1String("last day"))) {
        child<QRadioButton>(dialog, "radioButtonDaily")->click();
        child<QDateEdit>(dialog, "dateEditEndDate")->setDate(kFirstDay.addDays(kDays - 1));
    } else {
        child<QRadioButton>(dialog, "radioButtonCustomize")->click();
        child<QDateEdit>(dialog, "dateEditEndDate")->setDate(kFirstDay.addDays(kDays));
        child<QDateEdit>(dialog, "dateEditStartDate")->setDate(kFirstDay);
    }
    child<QCheckBox>(dialog, "checkBoxExportAllToCsv")->setChecked(format.endsWith(QLatin1String("all profiles")));
    dialog.show();
    QTest::mouseClick(child<QPushButton>(dialog, "pushButtonExport"), Qt::LeftButton);
    // A report painted from the event loop has ended once its progress has gone.
    const bool ended = QTest::qWaitFor([&] { return !dialog.findChild<QProgressDialog*>(); }, 30000);
    return ended && dialog.isVisible() && dialog.result() != QDialog::Accepted &&
           dialog.currentReportFileName().isEmpty();
}

bool TestDamageAfterStart::graphicReportEndsUnwritten(const QString& folder)
{
    KeywordProject* profile = m_session->profileByUrl(kProfile);
    Report report;
    report.setProfile(profile);
    report.setRankDepth(100);
    report.setReportDateRange(kFirstDay, kFirstDay.addDays(kDays));
    report.setReportRankRange(0, 100);
    report.setExportKeywords(profile->keywordList());
    report.setReportFormat(QStringLiteral("pdf"));
    report.setReportExportDir(folder);
    QSignalSpy finished(&report, &Report::pdfReportFinished);
    return report.startPdfReport(Report::PdfReport::Graphic) && finished.wait(30000) &&
           !finished.first().at(0).toBool() && report.reportExportFileName().isEmpty();
}

bool TestDamageAfterStart::quickPrintEndsUnwritten(const QString& folder)
{
    KeywordProject* profile = m_session->profileByUrl(kProfile);
    const QList<Keyword*> keywords = profile->keywords();
    const auto damagedKeyword = std::find_if(keywords.cbegin(), keywords.cend(),
                                             [](const Keyword* keyword) { return keyword->name() == kDamagedKeyword; });
    if (damagedKeyword == keywords.cend())
        return false;
    // The keyword's chart of its whole history, as the window shows it: its
    // read meets the damage the session has told of.
    ChartScene chart;
    chart.resize(QSize(700, 300));
    chart.generateKeywordData(*damagedKeyword, kFirstDay, kFirstDay.addDays(kDays), 0, 100);
    QImage picture(chart.getChartSize(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    if (!QuickPrintPicture::save(picture, QuickPrintPicture::Kind::Keyword))
        return false;
    Report report;
    report.setProfile(profile);
    report.setReportDateRange(kFirstDay, kFirstDay.addDays(kDays));
    report.setReportRankRange(0, 100);
    report.setReportFormat(QStringLiteral("pdf"));
    report.setIsQuickPrint(true);
    report.setReportExportDir(folder);
    report.setQuickKeywordName(kDamagedKeyword);
    report.setQuickChart(&chart, picture.rect());
    return !report.doQuickPrintForKeyword(kDamagedKeyword) && report.reportFileName().isEmpty();
}

bool TestDamageAfterStart::profileDataExportEndsUnwritten(const QString& format, const QString& folder)
{
    DialogExportProfileData dialog(m_session.get());
    dialog.show();
    child<QLineEdit>(dialog, "lineEditExportTo")->setText(folder);
    child<QComboBox>(dialog, "comboBoxProfile")->setCurrentText(kProfile);
    if (format == QLatin1String("one profile")) {
        child<QCheckBox>(dialog, "checkBoxExportAllProfileData")->setChecked(false);
        child<QRadioButton>(dialog, "radioButtonCustomize")->click();
        child<QDateEdit>(dialog, "dateEditStartDate")->setDate(kFirstDay);
        child<QDateEdit>(dialog, "dateEditEndDate")->setDate(kFirstDay.addDays(kDays));
    }
    QTest::mouseClick(child<QPushButton>(dialog, "pushButtonOk"), Qt::LeftButton);
    // The export has ended once its progress has gone.
    const bool ended = QTest::qWaitFor([&] { return !dialog.findChild<QProgressDialog*>(); }, 30000);
    return ended && dialog.isVisible();
}

QString TestDamageAfterStart::automaticExportCause(const QString& format, const QString& folder, const QDate& day)
{
    // Today's reports, on a day whose results lie on the spoiled page.
    ProgramClock::startAt(QDateTime(day, QTime(12, 0)));
    const auto wallClock = qScopeGuard([] { ProgramClock::reset(); });
    AutoReportWriter writer;
    QSignalSpy finished(&writer, &AutoReportExporter::finished);
    writer.start({m_session->profileByUrl(kProfile)}, format, folder, 100);
    if (!finished.wait(30000))
        return QStringLiteral("(the export did not end)");
    const QVariantList counts{finished.first().at(0), finished.first().at(1)};
    if (counts != QVariantList{0, 1})
        return QStringLiteral("(written, failed: %1, %2)").arg(counts.at(0).toInt()).arg(counts.at(1).toInt());
    return finished.first().at(2).toString();
}

bool TestDamageAfterStart::keywordRemoved()
{
    // A box the change would show is recorded and answered at once.
    ModalSeam::setStrict(true);
    return StoreChange::runOrWarn(SqlDb::instance(), nullptr, QStringLiteral("Remove Keywords"),
                                  QStringLiteral("The keywords could not be removed."),
                                  [this] { return m_session->removeKeywords(kProfile, {kDamagedKeyword}); });
}

bool TestDamageAfterStart::recordResult(const QString& keyword, const QString& address)
{
    const EngineItem* loaded =
        m_session->engineItem(kProfile, keyword, QStringLiteral("Google"), QStringLiteral("USA_English"));
    if (!loaded)
        return false;
    const std::unique_ptr<EngineItem> result(loaded->detachedCopy());
    result->nupRank = 7;
    result->nupUrl = address;
    result->nupTime = dayText(kDays + 5) + QStringLiteral(" 09:00:00");
    return m_session->recordResult(*result);
}

void TestDamageAfterStart::closeProgram()
{
    DamageTestHome::closeProgram(m_session);
}

QTEST_MAIN(TestDamageAfterStart)
#include "tst_damageafterstart.moc"
