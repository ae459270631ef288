// A user's journeys through the whole program on a real X display, driven
// through its menus, keys and dialogs, with a loopback proxy answering as the
// search engines. Each journey starts from a home of its own and checks what
// a user would: windows, files on disk and the data file.

#include "JourneyHome.h"
#include "JourneyProgram.h"
#include "X11Session.h"

#include "core/catalog/EngineHosts.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/TemporaryHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QString mainWindowTitle = QStringLiteral("^Quorvane [0-9]");
const QString askKey = QStringLiteral("Ask_USA_English");

// Rows of a query on the data file, read through a connection of our own.
QList<QVariantList> rowsOf(const QString& dataFile, const QString& sql)
{
    QList<QVariantList> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("journey"));
        db.setDatabaseName(dataFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=3000"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql)) {
                while (query.next()) {
                    QVariantList row;
                    for (int column = 0; column < query.record().count(); ++column)
                        row.append(query.value(column));
                    rows.append(row);
                }
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("journey"));
    return rows;
}

} // namespace

class TestJourneys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstStartNewProfileAndUpdate();
    void notesHistoryOverviewAndReports();
    void exportRemoveAndImportProfile();
    void scheduleFallsDueAndExportsReports();
    void newProfileFitsTheScreenAndShowsUncheckedRanks();
    void comparisonOfProfilesCheckedToday();
    void legendShowsEveryVariantAndHistoryItsRank();

private:
    // Options and data of a home, written with the program's own store
    // before the program starts.
    void prepareHome(const std::function<void(ProgramOptions&)>& options,
                     const std::function<void(SqlDb&)>& data = {});
    QString dataFile() const { return m_home->path() + QStringLiteral("/.local/share/Quorvane/data.db"); }
    // Starts the program on the prepared home and waits for its loaded window.
    QString startProgram(JourneyProgram& program);
    // The first start on a home without profiles: the program's window, and
    // the New Profile dialog it then opens by itself, focused (empty when it
    // does not show).
    struct FirstStart
    {
        QString mainWindow;
        QString newProfile;
    };
    FirstStart startToNewProfile(JourneyProgram& program);
    static inline const QString newProfileTitle = QStringLiteral("^New Profile$");
    // A menu of the menu bar, then one of its entries, clicked.
    bool chooseMenu(const QString& menu, const QString& entry);
    // A report dialog opened by keys: its folder set, the period chosen,
    // Generate pressed and the finished box closed; the file it wrote.
    QString generateReport(const QString& keys, const QString& period, const QString& folder);
    // Ticks a checkable tree item: a click on its check box, at its left.
    bool tick(const X11Session::Place& item);
    // The New Profile dialog filled in: the site, the keywords "blue
    // widgets" and "red widgets", and Ask's variants of the areas ticked.
    void fillNewProfile(const QString& dialog, const QString& site, const QStringList& areas);
    // Quick-prints the keyword the window shows into folder and reads the
    // page back.
    void quickPrintOfTheKeyword(const QString& folder);
    // Two weeks of ranks for each keyword and variant of a profile.
    static void storeHistory(SqlDb& store, const QString& site, const QStringList& keywords,
                             const QStringList& engines);
    QString artefact(const QString& name) const { return QStringLiteral(QUORVANE_ARTEFACT_DIR "/") + name; }
    // The texts of the cells in the row of the cell showing text, in the
    // table of that cell.
    QStringList cellsInRowOf(const QString& titlePattern, const QString& text) const;

    X11Session m_x11;
    FixtureHttpServer m_engines;
    std::unique_ptr<TemporaryHome> m_home;
};

void TestJourneys::initTestCase()
{
    QString reason;
    if (!X11Session::hasTools(&reason))
        QSKIP(qPrintable(reason));
    QVERIFY2(m_x11.start(&reason), qPrintable(reason));
    QVERIFY(m_engines.start());
    // widgets-shop.com is first on this page, bluewidget.net third.
    m_engines.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                       FixtureResponse::file(QStringLiteral("checking/ask_page0.html")).withDelay(100));
    QDir().mkpath(QStringLiteral(QUORVANE_ARTEFACT_DIR));
}

void TestJourneys::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
}

void TestJourneys::cleanup()
{
    m_home.reset();
    // Every window the journey met had its whole frame, title bar included,
    // inside the work area, as the server saw it.
    const QStringList frames = m_x11.takeFrameFaults();
    QVERIFY2(frames.isEmpty(), qPrintable(frames.join(QLatin1Char('\n'))));
}

void TestJourneys::prepareHome(const std::function<void(ProgramOptions&)>& options,
                               const std::function<void(SqlDb&)>& data)
{
    prepareJourneyHome(options, data);
}

QString TestJourneys::startProgram(JourneyProgram& program)
{
    return program.startAndWaitForLoadedWindow(m_x11, mainWindowTitle);
}

TestJourneys::FirstStart TestJourneys::startToNewProfile(JourneyProgram& program)
{
    FirstStart start;
    start.mainWindow = startProgram(program);
    if (start.mainWindow.isEmpty())
        return start;
    start.newProfile = m_x11.waitForWindow(newProfileTitle);
    if (!start.newProfile.isEmpty())
        m_x11.focus(start.newProfile);
    return start;
}

bool TestJourneys::chooseMenu(const QString& menu, const QString& entry)
{
    if (m_x11.chooseMenu(mainWindowTitle, menu, entry))
        return true;
    m_x11.screenshot(artefact(QStringLiteral("menu-not-found.png")));
    return false;
}

QString TestJourneys::generateReport(const QString& keys, const QString& period, const QString& folder)
{
    const QString before = QDir(folder).entryList(QDir::Files).join(QLatin1Char('|'));
    m_x11.key(keys);
    const QString dialog = QStringLiteral("Generate Report$");
    // The dialog offers the export folder of the options.
    const X11Session::Place saveTo = m_x11.waitForNamed(dialog, QStringLiteral("lineEditSaveTo"));
    if (saveTo.text != folder) {
        m_x11.screenshot(artefact(QStringLiteral("report-dialog.png")));
        return QString();
    }
    m_x11.click(m_x11.waitForText(dialog, QStringLiteral("QRadioButton"), period));
    m_x11.click(m_x11.waitForNamed(dialog, QStringLiteral("pushButtonExport")));
    const QString finished = m_x11.waitForWindow(QStringLiteral("^Report Generate Finished!$"), 30000);
    if (finished.isEmpty()) {
        m_x11.screenshot(artefact(QStringLiteral("report-not-finished.png")));
        return QString();
    }
    m_x11.click(m_x11.waitForText(QStringLiteral("^Report Generate Finished!$"), QStringLiteral("QPushButton"),
                                  QStringLiteral("OK")));
    if (!m_x11.waitForWindowGone(QStringLiteral("^Report Generate Finished!$")))
        return QString();
    for (const QString& file : QDir(folder).entryList(QDir::Files)) {
        if (!before.split(QLatin1Char('|')).contains(file))
            return QDir(folder).filePath(file);
    }
    return QString();
}

void TestJourneys::quickPrintOfTheKeyword(const QString& folder)
{
    QVERIFY(m_x11.click(m_x11.waitForNamed(mainWindowTitle, QStringLiteral("toolButtonQuickKeywordPrint"))));
    // The keyword's latest results are of yesterday: the window asks first.
    const QString question = QStringLiteral("^Quick Print$");
    QVERIFY(!m_x11.waitForWindow(question).isEmpty());
    QVERIFY(m_x11.click(m_x11.waitForText(question, QStringLiteral("QPushButton"), QStringLiteral("Yes"))));
    const QString generated = QStringLiteral("^Report Generated!$");
    QVERIFY(!m_x11.waitForWindow(generated, 30000).isEmpty());
    m_x11.screenshot(artefact(QStringLiteral("journey2-quickprint.png")));
    QVERIFY(m_x11.click(m_x11.waitForText(generated, QStringLiteral("QPushButton"), QStringLiteral("OK"))));
    QVERIFY(m_x11.waitForWindowGone(generated));
    const QStringList pdfs = QDir(folder).entryList({QStringLiteral("*blue widgets*.pdf")}, QDir::Files);
    QCOMPARE(pdfs.size(), 1);
    const QString pdf = QDir(folder).filePath(pdfs.first());
    QFile::remove(artefact(QStringLiteral("journey2-quickprint.pdf")));
    QFile::copy(pdf, artefact(QStringLiteral("journey2-quickprint.pdf")));

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(20000));
    const QString pageText = QString::fromUtf8(text.readAllStandardOutput());
    const QDate today = QDate::currentDate();
    const QDate lastMonday = today.addDays(1 - today.dayOfWeek());
    QVERIFY2(pageText.contains(lastMonday.toString(QStringLiteral("MM/dd/yyyy"))), qPrintable(pageText));
    QVERIFY(pageText.contains(QLatin1String("Rank")));
}

bool TestJourneys::tick(const X11Session::Place& item)
{
    if (!item.isValid())
        return false;
    X11Session::Place box = item;
    box.rect = QRect(item.rect.left() + 2, item.rect.top(), 16, item.rect.height());
    return m_x11.click(box);
}

void TestJourneys::fillNewProfile(const QString& dialog, const QString& site, const QStringList& areas)
{
    QVERIFY(m_x11.typeInto(dialog, QStringLiteral("lineEditSiteUrl"), site));
    QVERIFY(m_x11.click(m_x11.waitForNamed(dialog, QStringLiteral("textEditKeywords"))));
    m_x11.type(QStringLiteral("blue widgets"));
    m_x11.key(QStringLiteral("Return"));
    m_x11.type(QStringLiteral("red widgets"));
    QVERIFY(m_x11.typeInto(dialog, QStringLiteral("lineEditFilter"), QStringLiteral("ask.")));
    // The filter hides the other engines' variants; the map follows a moment later.
    QTest::qWait(1000);
    for (const QString& area : areas) {
        const QString label = QStringLiteral("^ask\\..* \\(%1\\)$").arg(area);
        const QString key = QStringLiteral("Ask_%1_English").arg(area);
        // A tick shows in the list of chosen variants; a click on a place the
        // map had not caught up with yet is tried again.
        bool ticked = false;
        for (int attempt = 0; attempt < 3 && !ticked; ++attempt) {
            QVERIFY2(tick(m_x11.waitForMatching(dialog, QStringLiteral("QTreeWidgetItem"), label)), qPrintable(area));
            ticked = m_x11.waitForText(dialog, QStringLiteral("QTreeWidgetItem"), key, 2000).isValid();
        }
        QVERIFY2(ticked, qPrintable(key));
    }
}

void TestJourneys::storeHistory(SqlDb& store, const QString& site, const QStringList& keywords,
                                const QStringList& engines)
{
    QSqlQuery row(store.database());
    row.prepare(QStringLiteral(
        "INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, lup_time, nup_rank, "
        "nup_url, nup_time, pro_url, note, compe) VALUES(?, ?, 'USA_English', 0, '', '', ?, ?, ?, ?, "
        "'', '')"));
    for (const QString& keyword : keywords) {
        for (const QString& engine : engines) {
            for (int day = 14; day >= 1; --day) {
                row.addBindValue(keyword);
                row.addBindValue(engine);
                row.addBindValue(3 + day % 5);
                row.addBindValue(QStringLiteral("http://www.%1/blue.html").arg(site));
                row.addBindValue(
                    QDateTime::currentDateTime().addDays(-day).toString(QStringLiteral("yyyy-MM-dd 09:00:00")));
                row.addBindValue(site);
                QVERIFY(row.exec());
            }
        }
    }
}

// Journey 1: the first start on an empty home opens the new-profile dialog; a
// profile with two keywords over three variants is made and checked at once;
// its ranks show in the summary, the detail table and the chart.
void TestJourneys::firstStartNewProfileAndUpdate()
{
    const QString site = QStringLiteral("widgets-shop.com");
    const QStringList areas = {QStringLiteral("USA"), QStringLiteral("United Kingdom"), QStringLiteral("Japan")};
    for (const QString& area : areas)
        m_engines.addRoute(FixtureRoute::at(domainForAsk(area), QStringLiteral("/web")),
                           FixtureResponse::file(QStringLiteral("checking/ask_page0.html")).withDelay(100));
    prepareHome([](ProgramOptions&) {});
    JourneyProgram program(*m_home, m_x11, m_engines.proxy().port());
    // With no profile yet the program asks for one by itself.
    const FirstStart start = startToNewProfile(program);
    QVERIFY2(!start.newProfile.isEmpty(), qPrintable(program.errors()));
    const QString mainWindow = start.mainWindow;
    const QString main = mainWindowTitle;
    const QString dialog = newProfileTitle;
    fillNewProfile(dialog, site, areas);
    if (QTest::currentTestFailed())
        return;
    m_x11.screenshot(artefact(QStringLiteral("journey1-new-profile.png")));
    QVERIFY(m_x11.click(m_x11.waitForNamed(dialog, QStringLiteral("pushButtonOk"))));
    QVERIFY(m_x11.waitForWindowGone(dialog));

    // The check runs at once: six ranks, each stored as it arrives.
    const QString rankOne =
        QStringLiteral("SELECT keyword_id, engine_name, language FROM engines WHERE nup_rank=1 ORDER BY 1, 3");
    QList<QVariantList> ranks;
    for (int waited = 0; waited < 60000 && ranks.size() < 6; waited += 500) {
        QTest::qWait(500);
        ranks = rowsOf(dataFile(), rankOne);
    }
    if (ranks.size() != 6) {
        m_x11.screenshot(artefact(QStringLiteral("journey1-ranks.png")));
        for (const QVariantList& row : rowsOf(dataFile(), QStringLiteral("SELECT keyword_id, engine_name, language, "
                                                                          "nup_rank, nup_time FROM engines")))
            qWarning() << row;
    }
    QCOMPARE(ranks.size(), 6);
    QCOMPARE(ranks.first(), (QVariantList{QStringLiteral("blue widgets"), QStringLiteral("Ask"),
                                          QStringLiteral("Japan_English")}));
    QCOMPARE(rowsOf(dataFile(), QStringLiteral("SELECT pro_url, engines FROM projects")),
             (QList<QVariantList>{{site, QStringLiteral("Ask_USA_English,Ask_United Kingdom_English,"
                                                        "Ask_Japan_English")}}));

    // The summary of the profile lists both keywords with rank 1.
    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), site)));
    QVERIFY(m_x11.waitForText(main, QStringLiteral("QTableCell"), QStringLiteral("red widgets")).isValid());
    const QStringList summaryRow = cellsInRowOf(main, QStringLiteral("blue widgets"));
    QVERIFY2(summaryRow.filter(QRegularExpression(QStringLiteral("^1\\b"))).size() >= 1,
             qPrintable(summaryRow.join(QLatin1Char('|'))));
    m_x11.screenshot(artefact(QStringLiteral("journey1-summary.png")));

    // The keyword's detail table: rank 1 on each of the three variants; its
    // chart has a point of rank 1 for each.
    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), QStringLiteral("blue widgets"))));
    int detailOnes = 0;
    for (int waited = 0; waited < 10000 && detailOnes < 3; waited += 250) {
        QTest::qWait(250);
        detailOnes = 0;
        for (const X11Session::Place& cell : m_x11.placesOf(main, QStringLiteral("QTableCell"))) {
            if (cell.name == QLatin1String("tableWidgetDetail") && cell.text.startsWith(QLatin1Char('1')) &&
                !cell.text.contains(QLatin1Char('-')))
                ++detailOnes;
        }
    }
    QVERIFY2(detailOnes >= 3, qPrintable(QString::number(detailOnes)));
    QStringList points;
    for (const X11Session::Place& node : m_x11.placesOf(main, QStringLiteral("QGraphicsItem"))) {
        if (node.text.contains(QLatin1String("Rank: 1")))
            points.append(node.text);
    }
    QVERIFY2(points.size() >= 3, qPrintable(points.join(QLatin1Char('|'))));
    m_x11.screenshot(artefact(QStringLiteral("journey1-keyword.png")));
    QVERIFY2(program.quit(m_x11, mainWindow), qPrintable(program.errors()));
}

// Journey 2: a keyword group, a note on a profile, the history of a keyword,
// the profile overview, and the profile's CSV, HTML and PDF reports read back
// from disk.
void TestJourneys::notesHistoryOverviewAndReports()
{
    const QString site = QStringLiteral("widgets-shop.com");
    QTemporaryDir reports;
    prepareHome([&](ProgramOptions& o) { o.setAutoExportLocation(reports.path()); },
                [&](SqlDb& store) {
                    const QStringList keywords = {QStringLiteral("blue widgets"), QStringLiteral("red widgets")};
                    QVERIFY(store.duplicateProfiles({site}, keywords, {askKey, QStringLiteral("Google_USA_English")}));
                    storeHistory(store, site, keywords, {QStringLiteral("Ask"), QStringLiteral("Google")});
                });
    JourneyProgram program(*m_home, m_x11, m_engines.proxy().port());
    const QString mainWindow = startProgram(program);
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(program.errors()));
    const QString main = mainWindowTitle;

    // A keyword group, in the group view, with one keyword in it.
    QVERIFY(chooseMenu(QStringLiteral("View"), QStringLiteral("Keywords in Group")));
    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), site)));
    QVERIFY(chooseMenu(QStringLiteral("Group"), QStringLiteral("New Keyword Group")));
    QVERIFY(!m_x11.waitForWindow(QStringLiteral("^Add New Keyword Group$")).isEmpty());
    m_x11.type(QStringLiteral("Colours"));
    QVERIFY(m_x11.click(m_x11.waitForText(QStringLiteral("^Add New Keyword Group$"), QStringLiteral("QPushButton"),
                                          QStringLiteral("OK"))));
    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), QStringLiteral("red widgets"))));
    QVERIFY(chooseMenu(QStringLiteral("Keyword"), QStringLiteral("Add to Keyword Group")));
    QVERIFY(m_x11.click(m_x11.waitForText(QStringLiteral("^Add to Keyword Group$"), QStringLiteral("QPushButton"),
                                          QStringLiteral("OK"))));
    QVERIFY(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), QStringLiteral("Colours")).isValid());
    QCOMPARE(rowsOf(dataFile(), QStringLiteral("SELECT keyword_name, groupname FROM keywords WHERE groupname<>'' "
                                               "ORDER BY keyword_name")),
             (QList<QVariantList>{{QStringLiteral("red widgets"), QStringLiteral("Colours")}}));
    m_x11.screenshot(artefact(QStringLiteral("journey2-group.png")));

    // A note on today, through the note manager.
    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QToolButton"), QStringLiteral("Note"))));
    QVERIFY(m_x11.click(m_x11.waitForNamed(QStringLiteral("^Manage Note$"), QStringLiteral("toolButtonAddProfileNote"))));
    QVERIFY(m_x11.click(m_x11.waitForNamed(QStringLiteral("^Add Note$"), QStringLiteral("textEditContent"))));
    m_x11.type(QStringLiteral("New landing page went live"));
    QVERIFY(m_x11.click(m_x11.waitForNamed(QStringLiteral("^Add Note$"), QStringLiteral("pushButtonAdd"))));
    QVERIFY(m_x11.waitForWindowGone(QStringLiteral("^Add Note$")));
    QVERIFY(m_x11.click(m_x11.waitForNamed(QStringLiteral("^Manage Note$"), QStringLiteral("pushButtonOk"))));
    QVERIFY(m_x11.waitForWindowGone(QStringLiteral("^Manage Note$")));
    QCOMPARE(rowsOf(dataFile(), QStringLiteral("SELECT pro_url, content FROM note")),
             (QList<QVariantList>{{site, QStringLiteral("New landing page went live")}}));

    // The history of a keyword.
    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), QStringLiteral("blue widgets"))));
    m_x11.key(QStringLiteral("ctrl+h"));
    const QString history = m_x11.waitForWindow(QStringLiteral("^History Data$"));
    QVERIFY(!history.isEmpty());
    QTest::qWait(1000);
    m_x11.screenshot(artefact(QStringLiteral("journey2-history.png")));
    m_x11.focus(history);
    m_x11.key(QStringLiteral("Escape"));
    QVERIFY(m_x11.waitForWindowGone(QStringLiteral("^History Data$")));

    // The quick print of the keyword: its chart is on the page as drawing,
    // the month's last Monday labelled in text.
    m_x11.focus(mainWindow);
    quickPrintOfTheKeyword(reports.path());

    // The profile overview.
    m_x11.focus(mainWindow);
    m_x11.key(QStringLiteral("ctrl+p ctrl+m"));
    const QString overview = m_x11.waitForWindow(QStringLiteral("^Profile Manager$"));
    QVERIFY(!overview.isEmpty());
    QTest::qWait(1000);
    m_x11.screenshot(artefact(QStringLiteral("journey2-overview.png")));
    m_x11.focus(overview);
    m_x11.key(QStringLiteral("Escape"));
    QVERIFY(m_x11.waitForWindowGone(QStringLiteral("^Profile Manager$")));

    // The reports of the profile over the last week, read back from disk.
    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), site)));
    m_x11.focus(mainWindow);
    const QString csv = generateReport(QStringLiteral("ctrl+e ctrl+c"), QStringLiteral("Week"), reports.path());
    QVERIFY2(csv.endsWith(QLatin1String(".csv")), qPrintable(csv));
    QFile csvFile(csv);
    QVERIFY(csvFile.open(QIODevice::ReadOnly));
    const QByteArray csvBytes = csvFile.readAll();
    QVERIFY(csvBytes.startsWith("\xff\xfe")); // UTF-16 with its byte-order mark
    const QString csvText = QString::fromUtf16(reinterpret_cast<const char16_t*>(csvBytes.constData() + 2),
                                               (csvBytes.size() - 2) / 2);
    QVERIFY2(csvText.contains(QLatin1String("blue widgets")) && csvText.contains(QLatin1String("red widgets")),
             qPrintable(csvText.left(400)));

    m_x11.focus(mainWindow);
    const QString html = generateReport(QStringLiteral("ctrl+e ctrl+t"), QStringLiteral("Week"), reports.path());
    QVERIFY2(html.endsWith(QLatin1String(".html")), qPrintable(html));
    QFile htmlFile(html);
    QVERIFY(htmlFile.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(htmlFile.readAll());
    QVERIFY(page.contains(QLatin1String("widgets-shop.com")) && page.contains(QLatin1String("red widgets")));

    m_x11.focus(mainWindow);
    const QString pdf = generateReport(QStringLiteral("ctrl+e ctrl+f"), QStringLiteral("Week"), reports.path());
    QVERIFY2(pdf.endsWith(QLatin1String(".pdf")), qPrintable(pdf));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(20000));
    const QString pdfText = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(pdfText.contains(QLatin1String("widgets-shop.com")) && pdfText.contains(QLatin1String("blue widgets")),
             qPrintable(pdfText.left(400)));

    m_x11.screenshot(artefact(QStringLiteral("journey2-reports.png")));
    QVERIFY2(program.quit(m_x11, mainWindow), qPrintable(program.errors()));
}

// Journey 3: a profile exported as a profile data file, removed, and imported
// back from that file with the same rows.
void TestJourneys::exportRemoveAndImportProfile()
{
    const QString site = QStringLiteral("widgets-shop.com");
    QTemporaryDir exports;
    prepareHome([&](ProgramOptions& o) { o.setAutoExportLocation(exports.path()); },
                [&](SqlDb& store) {
                    const QStringList keywords = {QStringLiteral("blue widgets"), QStringLiteral("red widgets"),
                                                  QStringLiteral("widget's spare parts")};
                    QVERIFY(store.duplicateProfiles({site}, keywords, {askKey, QStringLiteral("Google_USA_English")}));
                    storeHistory(store, site, keywords, {QStringLiteral("Ask"), QStringLiteral("Google")});
                });
    const QString everyRow = QStringLiteral(
        "SELECT 'p', pro_url, engines, '', '', 0 FROM projects UNION ALL "
        "SELECT 'k', pro_id, keyword_name, create_time, '', 0 FROM keywords UNION ALL "
        "SELECT 'e', pro_url, keyword_id, engine_name || '_' || language, nup_time, nup_rank FROM engines "
        "ORDER BY 1, 2, 3, 4, 5");
    const QList<QVariantList> before = rowsOf(dataFile(), everyRow);
    // A first row of each keyword and variant, then two weeks of history.
    QCOMPARE(before.size(), 1 + 3 + 3 * 2 * (1 + 14));

    JourneyProgram program(*m_home, m_x11, m_engines.proxy().port());
    const QString mainWindow = startProgram(program);
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(program.errors()));
    const QString main = mainWindowTitle;

    // Export: the notice, then the dialog with the export folder of the options.
    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), site)));
    QVERIFY(chooseMenu(QStringLiteral("Profile"), QStringLiteral("Export")));
    QVERIFY(m_x11.click(m_x11.waitForText(QStringLiteral("^$"), QStringLiteral("QAction"),
                                          QStringLiteral("Export Profile as PD File (Quorvane format)"))));
    QVERIFY(m_x11.click(m_x11.waitForText(QStringLiteral("^Export Profiles as PD File$"), QStringLiteral("QPushButton"),
                                          QStringLiteral("OK"))));
    const QString exportDialog = QStringLiteral("^Export Profile$");
    QCOMPARE(m_x11.waitForNamed(exportDialog, QStringLiteral("lineEditExportTo")).text, exports.path());
    QVERIFY(m_x11.click(m_x11.waitForNamed(exportDialog, QStringLiteral("pushButtonOk"))));
    QVERIFY(!m_x11.waitForWindow(QStringLiteral("^Exporting Completed$"), 30000).isEmpty());
    QVERIFY(m_x11.click(m_x11.waitForText(QStringLiteral("^Exporting Completed$"), QStringLiteral("QPushButton"),
                                          QStringLiteral("Cancel"))));
    QVERIFY(m_x11.waitForWindowGone(exportDialog));
    const QStringList written = QDir(exports.path()).entryList({QStringLiteral("*.pd")}, QDir::Files);
    QCOMPARE(written.size(), 1);
    const QString file = QDir(exports.path()).filePath(written.first());

    // Remove: the profile and all its rows leave the data file.
    m_x11.focus(mainWindow);
    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), site)));
    m_x11.key(QStringLiteral("ctrl+r"));
    QVERIFY(m_x11.click(m_x11.waitForText(QStringLiteral("^Remove Profile$"), QStringLiteral("QPushButton"),
                                          QStringLiteral("Yes"))));
    QVERIFY(m_x11.waitForWindowGone(QStringLiteral("^Remove Profile$")));
    QList<QVariantList> left = before;
    for (int waited = 0; waited < 10000 && !left.isEmpty(); waited += 250) {
        QTest::qWait(250);
        left = rowsOf(dataFile(), everyRow);
    }
    QCOMPARE(left, QList<QVariantList>());
    m_x11.screenshot(artefact(QStringLiteral("journey3-removed.png")));

    // Import the file back: the same rows as before.
    m_x11.focus(mainWindow);
    QVERIFY(chooseMenu(QStringLiteral("Profile"), QStringLiteral("Import")));
    QVERIFY(m_x11.click(m_x11.waitForText(QStringLiteral("^$"), QStringLiteral("QAction"),
                                          QStringLiteral("Import Profiles From PD File (Quorvane format)"))));
    QVERIFY(m_x11.click(m_x11.waitForText(QStringLiteral("^Import Profiles From PD File$"),
                                          QStringLiteral("QPushButton"), QStringLiteral("OK"))));
    QVERIFY(m_x11.typeInto(QStringLiteral("^Choose Profile Data File$"), QStringLiteral("fileNameEdit"), file));
    m_x11.key(QStringLiteral("Return"));
    const QString finished = m_x11.waitForWindow(QStringLiteral("^Import Finished$"), 60000);
    QVERIFY2(!finished.isEmpty(), qPrintable(program.errors()));
    QCOMPARE(rowsOf(dataFile(), everyRow), before);
    QVERIFY(m_x11.click(m_x11.waitForText(QStringLiteral("^Import Finished$"), QStringLiteral("QPushButton"),
                                          QStringLiteral("OK"))));
    QVERIFY(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), QStringLiteral("widget's spare parts"), 20000)
                .isValid());
    m_x11.screenshot(artefact(QStringLiteral("journey3-imported.png")));
    QVERIFY2(program.quit(m_x11, mainWindow), qPrintable(program.errors()));
}

// Journey 4: the schedule falls due on the program's clock, checks every
// profile through the engines and writes the automatic reports.
void TestJourneys::scheduleFallsDueAndExportsReports()
{
    QTemporaryDir reports;
    prepareHome(
        [&](ProgramOptions& o) {
            o.setScheduleEnabled(true);
            o.setCheckForScheduleEvery(1);
            o.setLastScheduleTime(QStringLiteral("2027-03-01T10:00:00"));
            o.setAutoExportProfilesDataBySchedule(true);
            o.setAutoExportLocation(reports.path());
            o.setAutoExportFormat(QStringLiteral("CSV"));
        },
        [](SqlDb& store) {
            QVERIFY(store.duplicateProfiles({QStringLiteral("widgets-shop.com")},
                                            {QStringLiteral("blue widgets"), QStringLiteral("red widgets")}, {askKey}));
            QVERIFY(store.duplicateProfiles({QStringLiteral("bluewidget.net")}, {QStringLiteral("widgets")}, {askKey}));
        });

    JourneyProgram program(*m_home, m_x11, m_engines.proxy().port());
    // A few seconds before the schedule's time.
    program.setClockStart(QStringLiteral("2027-03-01T09:59:55"));
    const QString mainWindow = startProgram(program);
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(program.errors()));

    // The run ends with the automatic reports and their box.
    const QString box = m_x11.waitForWindow(QStringLiteral("^Auto Export$"), 60000);
    QVERIFY2(!box.isEmpty(), qPrintable(program.errors()));
    m_x11.screenshot(artefact(QStringLiteral("journey4-schedule.png")));
    const QStringList files = QDir(reports.path()).entryList({QStringLiteral("*.csv")}, QDir::Files);
    QCOMPARE(files.size(), 2);
    QVERIFY2(files.filter(QStringLiteral("widgets-shop.com")).size() == 1, qPrintable(files.join(QLatin1Char(' '))));
    QVERIFY2(files.filter(QStringLiteral("bluewidget.net")).size() == 1, qPrintable(files.join(QLatin1Char(' '))));

    // The ranks are stored on the schedule's day, the program's today.
    const QList<QVariantList> ranks = rowsOf(
        dataFile(), QStringLiteral("SELECT pro_url, keyword_id, nup_rank FROM engines WHERE substr(nup_time,1,10)="
                                   "'2027-03-01' ORDER BY pro_url, keyword_id"));
    QCOMPARE(ranks, (QList<QVariantList>{{QStringLiteral("bluewidget.net"), QStringLiteral("widgets"), 3},
                                         {QStringLiteral("widgets-shop.com"), QStringLiteral("blue widgets"), 1},
                                         {QStringLiteral("widgets-shop.com"), QStringLiteral("red widgets"), 1}}));

    // "No": the folder is not opened. Then the user quits.
    m_x11.focus(box);
    m_x11.key(QStringLiteral("Escape"));
    QVERIFY(m_x11.waitForWindowGone(QStringLiteral("^Auto Export$")));
    QVERIFY2(program.quit(m_x11, mainWindow), qPrintable(program.errors()));
    const QList<QVariantList> next = rowsOf(m_home->path() + QStringLiteral("/.config/Quorvane/settings.db"),
                                            QStringLiteral("SELECT value FROM settings WHERE "
                                                           "key='configuration/lastScheduleTime'"));
    QCOMPARE(next, (QList<QVariantList>{{QStringLiteral("2027-03-02T10:00:00")}}));
}

QStringList TestJourneys::cellsInRowOf(const QString& titlePattern, const QString& text) const
{
    const X11Session::Place first = m_x11.waitForText(titlePattern, QStringLiteral("QTableCell"), text);
    QStringList row;
    for (const X11Session::Place& cell : m_x11.placesOf(titlePattern, QStringLiteral("QTableCell"))) {
        if (cell.name == first.name && cell.rect.center().y() == first.rect.center().y())
            row.append(cell.text);
    }
    return row;
}

// Journey 5: on a laptop screen the first dialog a new user meets, New
// Profile, shows OK, Cancel and "Update keyword rankings immediately after
// profile is created" inside the screen. During the profile's first run the
// summary shows the ranks no check has reached yet as not checked ("-"),
// never as "Not in 10"; then the ranks as they arrive. Afterwards the
// detail table's "Previous Rank" and Change say that there was no check
// before.
void TestJourneys::newProfileFitsTheScreenAndShowsUncheckedRanks()
{
    const QString site = QStringLiteral("widgets-shop.com");
    // Germany's engine answers slowly: its ranks are still to come while
    // the summary shows.
    m_engines.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("Germany")), QStringLiteral("/web")),
                       FixtureResponse::file(QStringLiteral("checking/ask_page0.html")).withDelay(8000));
    QTemporaryDir reports;
    prepareHome([&](ProgramOptions& o) { o.setAutoExportLocation(reports.path()); });
    JourneyProgram program(*m_home, m_x11, m_engines.proxy().port());
    const FirstStart start = startToNewProfile(program);
    QVERIFY2(!start.newProfile.isEmpty(), qPrintable(program.errors()));
    const QString mainWindow = start.mainWindow;
    const QString main = mainWindowTitle;
    const QString dialog = newProfileTitle;
    m_x11.screenshot(artefact(QStringLiteral("journey5-new-profile.png")));
    const QRect screen = m_x11.screen();
    for (const char* name : {"DialogNewProject", "pushButtonOk", "pushButtonCancel", "checkBoxUpdateImmediately",
                             "textEditKeywords", "lineEditFilter"}) {
        const X11Session::Place place = m_x11.waitForNamed(dialog, QString::fromLatin1(name));
        QVERIFY2(place.isValid(), name);
        QVERIFY2(screen.contains(place.rect), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                                             .arg(QLatin1String(name))
                                                             .arg(place.rect.x())
                                                             .arg(place.rect.y())
                                                             .arg(place.rect.width())
                                                             .arg(place.rect.height())));
    }
    // The keywords' box stays usable in the smaller dialog.
    QVERIFY(m_x11.waitForNamed(dialog, QStringLiteral("textEditKeywords")).rect.height() >= 40);

    fillNewProfile(dialog, site, {QStringLiteral("USA"), QStringLiteral("Germany")});
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_x11.click(m_x11.waitForNamed(dialog, QStringLiteral("pushButtonOk"))));
    QVERIFY(m_x11.waitForWindowGone(dialog));

    // The first run goes on: Germany's cells are not checked yet.
    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), site)));
    QVERIFY(m_x11.waitForText(main, QStringLiteral("QTableCell"), QStringLiteral("red widgets")).isValid());
    QStringList during;
    for (int waited = 0; waited < 5000 && !during.contains(QStringLiteral("-")); waited += 250) {
        QTest::qWait(250);
        during = cellsInRowOf(main, QStringLiteral("blue widgets"));
    }
    m_x11.screenshot(artefact(QStringLiteral("journey5-first-run.png")));
    QVERIFY2(during.contains(QStringLiteral("-")), qPrintable(during.join(QLatin1Char('|'))));
    QVERIFY2(during.filter(QStringLiteral("Not in")).isEmpty(), qPrintable(during.join(QLatin1Char('|'))));
    // Nothing of Germany is stored yet: the "-" is no result.
    QCOMPARE(rowsOf(dataFile(), QStringLiteral("SELECT count(*) FROM engines WHERE language='Germany_English' "
                                               "AND nup_url<>''")),
             (QList<QVariantList>{{0}}));

    // The run ends: both variants show rank 1 in the summary.
    const QString rankOne = QStringLiteral("SELECT count(*) FROM engines WHERE nup_rank=1");
    QList<QVariantList> ranks;
    for (int waited = 0; waited < 60000 && ranks != QList<QVariantList>{{4}}; waited += 500) {
        QTest::qWait(500);
        ranks = rowsOf(dataFile(), rankOne);
    }
    QCOMPARE(ranks, (QList<QVariantList>{{4}}));
    QStringList after;
    for (int waited = 0; waited < 10000 && after.filter(QRegularExpression(QStringLiteral("^1$"))).size() < 2;
         waited += 250) {
        QTest::qWait(250);
        after = cellsInRowOf(main, QStringLiteral("blue widgets"));
    }
    m_x11.screenshot(artefact(QStringLiteral("journey5-checked.png")));
    QVERIFY2(after.filter(QRegularExpression(QStringLiteral("^1$"))).size() == 2,
             qPrintable(after.join(QLatin1Char('|'))));
    QVERIFY2(after.filter(QStringLiteral("Not in")).isEmpty(), qPrintable(after.join(QLatin1Char('|'))));

    // The keyword's detail table: current rank 1, no previous check.
    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), QStringLiteral("blue widgets"))));
    QStringList detail;
    for (int waited = 0; waited < 10000 && detail.size() < 2 * 8; waited += 250) {
        QTest::qWait(250);
        detail.clear();
        for (const X11Session::Place& cell : m_x11.placesOf(main, QStringLiteral("QTableCell"))) {
            if (cell.name == QLatin1String("tableWidgetDetail"))
                detail.append(cell.text);
        }
    }
    m_x11.screenshot(artefact(QStringLiteral("journey5-detail.png")));
    // Each variant's row: engine, area, "Current Rank" 1, "Previous Rank" and
    // Change not checked, then best, time and address.
    QCOMPARE(detail.size(), 2 * 8);
    for (int row = 0; row < 2; ++row)
        QVERIFY2(detail.mid(row * 8 + 2, 3) ==
                     (QStringList{QStringLiteral("1"), QStringLiteral("-"), QStringLiteral("-")}),
                 qPrintable(detail.join(QLatin1Char('|'))));
    QVERIFY2(detail.filter(QStringLiteral("Not in")).isEmpty() && !detail.contains(QStringLiteral("X")),
             qPrintable(detail.join(QLatin1Char('|'))));

    // The profile's reports say the same: no previous rank and no change.
    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), site)));
    m_x11.focus(mainWindow);
    const QString html = generateReport(QStringLiteral("ctrl+e ctrl+t"), QStringLiteral("Week"), reports.path());
    QVERIFY2(html.endsWith(QLatin1String(".html")), qPrintable(html));
    QFile htmlFile(html);
    QVERIFY(htmlFile.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(htmlFile.readAll());
    const QString rankRow = page.mid(page.indexOf(QLatin1String("<td>blue widgets</td>")), 600);
    QVERIFY2(rankRow.contains(QLatin1String("<td>1</td><td>-</td><td>-</td>")), qPrintable(rankRow));
    m_x11.focus(mainWindow);
    const QString pdf = generateReport(QStringLiteral("ctrl+e ctrl+f"), QStringLiteral("Week"), reports.path());
    QVERIFY2(pdf.endsWith(QLatin1String(".pdf")), qPrintable(pdf));
    // Kept as a picture to look at.
    QProcess picture;
    picture.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                               QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                               QStringLiteral("2"), pdf, artefact(QStringLiteral("journey5-report"))});
    QVERIFY(picture.waitForFinished(30000));
    QVERIFY2(program.quit(m_x11, mainWindow), qPrintable(program.errors()));
}

// Journey 6: two profiles made and checked today, compared on their common
// keyword: the chart draws a line of each.
void TestJourneys::comparisonOfProfilesCheckedToday()
{
    const QString keyword = QStringLiteral("blue widgets");
    const QStringList sites = {QStringLiteral("widgets-shop.com"), QStringLiteral("bluewidget.net")};
    prepareHome([](ProgramOptions&) {},
                [&](SqlDb& store) {
                    for (const QString& site : sites) {
                        QVERIFY(store.duplicateProfiles({site}, {keyword}, {askKey}));
                        storeJourneyResults(store, site, {keyword}, {askKey},
                                            {QDateTime::currentDateTime().addSecs(-60)});
                    }
                });
    JourneyProgram program(*m_home, m_x11, m_engines.proxy().port());
    const QString mainWindow = startProgram(program);
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(program.errors()));
    const QString main = mainWindowTitle;

    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), sites.first())));
    QVERIFY(chooseMenu(QStringLiteral("Tools"), QStringLiteral("Compare Rank")));
    const QString compare = QStringLiteral("^Compare Rank$");
    QVERIFY(!m_x11.waitForWindow(compare).isEmpty());
    QTest::qWait(1000);
    QStringList points;
    for (int waited = 0; waited < 10000 && points.size() < 2; waited += 250) {
        QTest::qWait(250);
        points.clear();
        for (const X11Session::Place& node : m_x11.placesOf(compare, QStringLiteral("QGraphicsItem")))
            points.append(node.text);
    }
    m_x11.screenshot(artefact(QStringLiteral("journey6-compare.png")));
    for (const QString& site : sites)
        QVERIFY2(points.filter(site + QStringLiteral(": Ask(USA_English)")).size() == 1,
                 qPrintable(points.join(QLatin1Char('|'))));
    QCOMPARE(m_x11.placesOf(compare, QStringLiteral("QLegendEntry")).size(), 2);
    m_x11.key(QStringLiteral("Escape"));
    QVERIFY(m_x11.waitForWindowGone(compare));
    QVERIFY2(program.quit(m_x11, mainWindow), qPrintable(program.errors()));
}

// Journey 7: a keyword on seven variants, some with the longest area names
// of the catalog, at 1366 wide: the chart's legend shows every variant the
// chart draws, each whole inside the window; Set Search Engine opens with
// its title bar and buttons on the screen and its Cancel hit where the map
// says; the keyword's history shows its Rank column without scrolling
// sideways.
void TestJourneys::legendShowsEveryVariantAndHistoryItsRank()
{
    const QString site = QStringLiteral("widgets-shop.com");
    const QString keyword = QStringLiteral("blue widgets");
    const QStringList keys = {askKey,
                              QStringLiteral("Ask_United Kingdom_English"),
                              QStringLiteral("Google_Hong Kong_Chinese (Traditional)"),
                              QStringLiteral("Google_Sao Tome and Principe_Portuguese (Portugal)"),
                              QStringLiteral("Bing_Hong Kong_English"),
                              QStringLiteral("Yahoo_United Kingdom_English"),
                              QStringLiteral("AOL_USA_English")};
    prepareHome([](ProgramOptions&) {},
                [&](SqlDb& store) {
                    QVERIFY(store.duplicateProfiles({site}, {keyword}, keys));
                    QList<QDateTime> days;
                    for (int day = 6; day >= 1; --day)
                        days.append(QDateTime::currentDateTime().addDays(-day));
                    storeJourneyResults(store, site, {keyword}, keys, days);
                });
    JourneyProgram program(*m_home, m_x11, m_engines.proxy().port());
    const QString mainWindow = startProgram(program);
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(program.errors()));
    const QString main = mainWindowTitle;

    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), keyword)));
    QList<X11Session::Place> entries;
    for (int waited = 0; waited < 10000 && entries.size() < keys.size(); waited += 250) {
        QTest::qWait(250);
        entries = m_x11.placesOf(main, QStringLiteral("QLegendEntry"));
    }
    m_x11.screenshot(artefact(QStringLiteral("journey7-legend.png")));
    QCOMPARE(entries.size(), keys.size());
    QRect window;
    for (const X11Session::Place& place : m_x11.placesOf(main, QStringLiteral("MainWindow")))
        window = place.rect;
    const QRect visible = window.isValid() ? window.intersected(m_x11.screen()) : m_x11.screen();
    for (int i = 0; i < entries.size(); ++i) {
        const X11Session::Place& entry = entries.at(i);
        QVERIFY2(visible.contains(entry.rect), qPrintable(entry.text));
        // No entry covers another (a pixel of rounding aside).
        for (int j = 0; j < i; ++j)
            QVERIFY2(!entries.at(j).rect.adjusted(1, 1, -1, -1).intersects(entry.rect.adjusted(1, 1, -1, -1)),
                     qPrintable(entry.text));
    }

    // Set Search Engine over the profile: the whole dialog inside the work
    // area (its frame is checked as every window's), Cancel where the map
    // says it is.
    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), site)));
    QVERIFY(chooseMenu(QStringLiteral("Profile"), QStringLiteral("Set Search Engine")));
    const QString engines = QStringLiteral("^Set Search Engine$");
    QVERIFY(!m_x11.waitForWindow(engines).isEmpty());
    const QRect workArea = m_x11.workArea();
    for (const char* name : {"labelTitle", "pushButtonOk", "pushButtonCancel"}) {
        const X11Session::Place place = m_x11.waitForNamed(engines, QString::fromLatin1(name));
        QVERIFY2(workArea.contains(place.rect), name);
    }
    m_x11.screenshot(artefact(QStringLiteral("journey7-set-search-engine.png")));
    QVERIFY(m_x11.click(m_x11.waitForNamed(engines, QStringLiteral("pushButtonCancel"))));
    QVERIFY(m_x11.waitForWindowGone(engines));

    // The history: every rank cell is inside the table and the screen.
    QVERIFY(m_x11.click(m_x11.waitForText(main, QStringLiteral("QTreeViewRow"), keyword)));
    m_x11.focus(mainWindow);
    m_x11.key(QStringLiteral("ctrl+h"));
    const QString historyTitle = QStringLiteral("^History Data$");
    const QString history = m_x11.waitForWindow(historyTitle);
    QVERIFY(!history.isEmpty());
    QList<X11Session::Place> rankCells;
    QTest::qWait(1000);
    for (int waited = 0; waited < 10000 && rankCells.isEmpty(); waited += 250) {
        QTest::qWait(250);
        for (const X11Session::Place& cell : m_x11.placesOf(historyTitle, QStringLiteral("QTableCell"))) {
            if (cell.name == QLatin1String("tableViewDetail") &&
                QRegularExpression(QStringLiteral("^[0-9]+$")).match(cell.text).hasMatch())
                rankCells.append(cell);
        }
    }
    m_x11.screenshot(artefact(QStringLiteral("journey7-history.png")));
    QVERIFY(!rankCells.isEmpty());
    // The table as the window shows it now, sized and placed.
    X11Session::Place table;
    for (const X11Session::Place& view : m_x11.placesOf(historyTitle, QStringLiteral("QTableView"))) {
        if (view.name == QLatin1String("tableViewDetail"))
            table = view;
    }
    QVERIFY(table.isValid());
    for (const X11Session::Place& cell : rankCells) {
        QVERIFY2(
            table.rect.contains(cell.rect) && m_x11.screen().contains(cell.rect),
            qPrintable(
                QStringLiteral("rank cell at x %1, table to x %2").arg(cell.rect.right()).arg(table.rect.right())));
    }
    m_x11.focus(history);
    m_x11.key(QStringLiteral("Escape"));
    QVERIFY(m_x11.waitForWindowGone(historyTitle));
    QVERIFY2(program.quit(m_x11, mainWindow), qPrintable(program.errors()));
}

QTEST_GUILESS_MAIN(TestJourneys)
#include "tst_journeys.moc"
