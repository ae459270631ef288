// The report commands of the main window: each opens its dialog with its
// title and format for the profile of the tree's current item, and once the
// dialog has written the report the window says where it went and opens the
// folder on request. The quick print writes a page of what the window shows.

#include "tests/mainwindow_checks/ChecksFixture.h"

#include "app/SummaryPictureSize.h"
#include "core/ProgramClock.h"
#include "core/catalog/EngineList.h"
#include "dialogs/summary/KeywordsSummaryTable.h"
#include "tests/reports/PdfProbe.h"
#include "tests/support/DesktopOpenRecorder.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace checks;

namespace {

// Sites of the first two profiles. In initTestCase shop gets blue widgets and red widgets and net
// gets widgets, all on askKey. The tests find shop at top-level row 0 and net at row 1.
const QString shop = QStringLiteral("widgets-shop.com");
const QString net = QStringLiteral("bluewidget.net");

// A profile of two variants whose keywords make file names longer than a
// file system takes: two of 80 CJK characters that differ only in their last
// one (the first with a character of two UTF-16 units where the name is cut),
// and one of 300 Latin characters; and two keywords checked today on one
// variant or on both.
const QString longSite = QStringLiteral("long-keywords.example");
// Second variant key of the long names' profile. Its rows are inserted with the language United
// Kingdom_English.
const QString ukKey = QStringLiteral("Ask_United Kingdom_English");
// Repeats start often enough, then cuts it to exactly length UTF-16 units. Example: a start of 4
// units and a length of 10 give 10/4+1 = 3 copies, 12 units, cut to 10. The +1 covers the
// remainder that integer division drops. start must not be empty, since its size divides.
QString ofLength(const QString& start, int length)
{
    return start.repeated(length / int(start.size()) + 1).left(length);
}
// 68 units of the first run, the character of two UTF-16 units, then 10 units of the second run:
// 79 characters in 80 units.
const QString cjkStart = ofLength(QStringLiteral("防水登山靴女性宽脚款"), 68) + QStringLiteral("\U00020BB7") +
                         ofLength(QStringLiteral("户外徒步"), 10);
// The twins share all but their final character, so a name cut from their start alone would be the
// same for both.
const QString cjkKeyword = cjkStart + QStringLiteral("甲");
const QString cjkTwin = cjkStart + QStringLiteral("乙");
// The start has 45 characters: 300/45+1 = 7 copies, 315 characters, cut to 300.
const QString latinKeyword = ofLength(QStringLiteral("waterproof trail running shoes for wide feet "), 300);
// A profile of twenty variants with a keyword of 500 characters.
const QString manySite = QStringLiteral("many-variants.example");
const QString keyword500 =
    ofLength(QStringLiteral("waterproof hiking boots with wide toe boxes for winter trails "), 500);
// In initTestCase every variant of bothToday gets a row of today. The United Kingdom variant of
// oneToday was last checked on 2010-06-06.
const QString bothToday = QStringLiteral("checked today on both");
const QString oneToday = QStringLiteral("checked today on one");

// Runs trigger, which should open one modal dialog, and hands it to act; a
// dialog act leaves open is closed with Reject. Returns the dialog's class.
QString runDialog(const std::function<void()>& trigger, const std::function<void(QDialog*)>& act)
{
    // Class name of the first modal dialog found; it stays empty when trigger returns without
    // opening one.
    QString seen;
    // A modal dialog's exec runs its own event loop, and timers still fire there. Polling every 5
    // ms is how the open dialog is reached while trigger is still inside exec.
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before act runs, so only the first dialog is handled even if act opens another
        // modal window.
        timer.stop();
        seen = QString::fromLatin1(dialog->metaObject()->className());
        act(dialog);
        // Rejecting a dialog that act left open ends its exec so that trigger returns; otherwise
        // the test would wait inside the dialog.
        if (dialog->isVisible())
            dialog->reject();
    });
    timer.start();
    // Gives up polling after 30 s. With the timer as context, the single shot is dropped when the
    // timer is destroyed at return.
    QTimer::singleShot(30000, &timer, &QTimer::stop);
    trigger();
    // Also covers the case where trigger returned without any dialog appearing, so the timer does
    // not outlive the call.
    timer.stop();
    return seen;
}

void press(QDialog* dialog, const char* button)
{
    // The button is found by object name. The wait that follows allows reports that finish in
    // later event loop passes. A timeout only warns, leaving the caller's checks to report what is
    // wrong.
    dialog->findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
    // PDF reports finish from the event loop.
    if (!QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 30000))
        qWarning("the dialog did not close");
}

QString checkedFormat(QDialog* dialog)
{
    // Returns the object name of the first checked format button among the three, or an empty
    // string if none is checked.
    for (const char* name : {"radioButtonHtml", "radioButtonPdf", "radioButtonCsv"}) {
        if (dialog->findChild<QRadioButton*>(QString::fromLatin1(name))->isChecked())
            return QString::fromLatin1(name);
    }
    return QString();
}

} // namespace

// Drives a loaded MainWindow through its report and quick-print commands. Message boxes are
// answered from ModalSeam's queue and recorded there. Desktop opens are caught by the recorder.
class TestMainWindowReports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void reportCommands_data();
    void reportCommands();
    void cancelledDialogTellsNothing();
    void pdfCommands_data();
    void pdfCommands();
    void quickPrint_data();
    void quickPrint();
    void quickPrintOfAKeywordIsSharp_data();
    void quickPrintOfAKeywordIsSharp();
    void summaryPictureSize_data();
    void summaryPictureSize();
    void quickPrintOfLongKeywords();
    void quickPrintOfManyVariantsFitsA3();
    void quickPrintAsksAboutTheKeywordShown_data();
    void quickPrintAsksAboutTheKeywordShown();

private:
    // Shortcut to the window's profile tree.
    ProfileTreeView* tree(MainWindow* window) { return profileTreeOf(window); }
    // A keywordRow of -1 makes the profile row current; otherwise the keyword child at that row
    // becomes current. For example (0, 1) is red widgets under widgets-shop.com.
    void selectProfile(MainWindow* window, int row, int keywordRow = -1);
    // Makes the keyword of the long names' profile current and quick-prints it.
    void quickPrintKeyword(MainWindow* window, const QString& keyword);

    // Lives through the whole run and is released last in cleanupTestCase.
    std::unique_ptr<TemporaryHome> m_home;
    // A new empty folder for each test, set as the automatic export folder, so a test sees only
    // the files it wrote.
    std::unique_ptr<QTemporaryDir> m_reports;
    // Records the URLs the window asks the desktop to open; cleared before each test.
    std::unique_ptr<DesktopOpenRecorder> m_opened;
};

void TestMainWindowReports::initTestCase()
{
    // Made before the options or database are touched.
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
    // Fixes the program's now at 2010-06-12 09:30. "Today" in the rows below and in the expected
    // file names is therefore 2010-06-12.
    ProgramClock::startAt(QDateTime(QDate(2010, 6, 12), QTime(9, 30)));
    setQuietOptions();
    SqlDb* store = SqlDb::instance();
    QVERIFY(
        store->duplicateProfiles({shop}, {QStringLiteral("blue widgets"), QStringLiteral("red widgets")}, {askKey}));
    QVERIFY(store->duplicateProfiles({net}, {QStringLiteral("widgets")}, {askKey}));
    // Results of today and of a week ago.
    const QList<QStringList> results = {{shop, "blue widgets"}, {shop, "red widgets"}, {net, "widgets"}};
    // Two results per keyword: 08:00 today and the same hour a week earlier, 2010-06-05. The
    // values bind in order: keyword, time, site.
    for (const QStringList& result : results) {
        for (const char* time : {"2010-06-12 08:00:00", "2010-06-05 08:00:00"}) {
            QVERIFY(runSql(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, nup_rank, "
                                          "nup_url, nup_time, pro_url) VALUES(?, 'Ask', 'USA_English', 5, 3, "
                                          "'http://www.widgets-shop.com/', ?, ?)"),
                           {result.at(1), QString::fromLatin1(time), result.at(0)}));
        }
    }
    // Five keywords on two variants for the long names' profile.
    const QStringList longKeywords = {cjkKeyword, cjkTwin, latinKeyword, bothToday, oneToday};
    QVERIFY(store->duplicateProfiles({longSite}, longKeywords, {askKey, ukKey}));
    for (const QString& keyword : longKeywords) {
        for (const QString& language : {QStringLiteral("USA_English"), QStringLiteral("United Kingdom_English")}) {
            // today is false only for oneToday on the United Kingdom variant. Its newer row falls
            // on 2010-06-06, so that variant has no data of today.
            const bool today = keyword != oneToday || language == QLatin1String("USA_English");
            for (const QString& time :
                 {today ? QStringLiteral("2010-06-12 08:00:00") : QStringLiteral("2010-06-06 08:00:00"),
                  QStringLiteral("2010-06-05 08:00:00")}) {
                QVERIFY(runSql(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, "
                                              "nup_rank, nup_url, nup_time, pro_url) VALUES(?, 'Ask', ?, 5, 3, "
                                              "'http://www.long-keywords.example/', ?, ?)"),
                               {keyword, language, time, longSite}));
            }
        }
    }
    // The first twenty engine keys, each one a variant of manySite.
    const QStringList twenty = allEngineList.mid(0, 20);
    QVERIFY(store->duplicateProfiles({manySite}, {keyword500, QStringLiteral("boots")}, twenty));
    for (const QString& keyword : {keyword500, QStringLiteral("boots")}) {
        for (const QString& key : twenty) {
            // Section 0 is the text before the first underscore and section 1 onward is the rest.
            // Ask_United Kingdom_English, for example, splits into Ask and United Kingdom_English.
            QVERIFY(runSql(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, "
                                          "nup_rank, nup_url, nup_time, pro_url) VALUES(?, ?, ?, 9, 4, "
                                          "'http://www.many-variants.example/', '2010-06-12 08:00:00', ?)"),
                           {keyword, key.section(QLatin1Char('_'), 0, 0), key.section(QLatin1Char('_'), 1), manySite}));
        }
    }
    // Created once and cleared per test in init.
    m_opened = std::make_unique<DesktopOpenRecorder>();
}

void TestMainWindowReports::init()
{
    // Each test starts with no queued answers or recorded calls. Strict is set again because reset
    // comes first.
    ModalSeam::reset();
    ModalSeam::setStrict(true);
    m_opened->clear();
    // Replacing the pointer deletes the previous test's folder together with its reports.
    m_reports = std::make_unique<QTemporaryDir>();
    setQuietOptions();
    // The window reads the options store when it is built.
    ProgramOptions::instance()->setAutoExportLocation(m_reports->path());
    // Saved so that the window loaded later in the test reads this folder.
    ProgramOptions::instance()->save();
}

void TestMainWindowReports::cleanup()
{
    // Errors are read before reset clears them. The test fails only after the seam is already
    // reset for the next one.
    const QString errors = ModalSeam::errors().join(QLatin1Char('\n'));
    ModalSeam::reset();
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
}

void TestMainWindowReports::cleanupTestCase()
{
    // The temporary home is released last, after the options and database singletons are
    // destroyed.
    m_opened.reset();
    ProgramClock::reset();
    ProgramOptions::destroyInstance();
    SqlDb::resetInstance();
    m_home.reset();
}

void TestMainWindowReports::selectProfile(MainWindow* window, int row, int keywordRow)
{
    TreeRow profile = topLevelRow(tree(window), row);
    // A missing row fails the test here; QVERIFY returns from this helper only.
    QVERIFY(profile);
    makeCurrent(tree(window), keywordRow < 0 ? profile : profile->child(keywordRow));
}

void TestMainWindowReports::quickPrintKeyword(MainWindow* window, const QString& keyword)
{
    // Finds the keyword by its path under longSite rather than by row.
    const TreeRow row = rowAtPath(tree(window), {longSite, keyword});
    QVERIFY(row);
    makeCurrent(tree(window), row);
    // The same button prints a profile or a keyword; which one follows the current item, as
    // quickPrint's rows show.
    window->findChild<QAbstractButton*>(QStringLiteral("toolButtonQuickKeywordPrint"))->click();
}

void TestMainWindowReports::reportCommands_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("boxText"); // %1: the folder

    const QString finished = QStringLiteral("Report Generate Finished!");
    // %1 is the folder and %2 the file.
    const QString savedText = QStringLiteral("Report <b>%2</b> was saved in folder <b>%1</b>!<br><p>Click "
                                             "<b>open</b> to view the folder!</p>");
    // arg with two strings fills %1 and %2 in a single pass, so the inserted %1 is not replaced
    // again. It is left for reportCommands to fill with the folder:
    // "...(Basic)widgets-shop.com(2010-06-12).html</b> was saved in folder <b>%1</b>...".
    QTest::newRow("basic HTML") << "actionBasicHTML"
                                << "widgets-shop.com - Generate Basic HTML Report"
                                << "radioButtonHtml"
                                << "(Basic)widgets-shop.com(2010-06-12).html" << finished
                                << savedText.arg(QStringLiteral("%1"), "(Basic)widgets-shop.com(2010-06-12).html");
    QTest::newRow("HTML") << "action_Export_HTML"
                          << "widgets-shop.com - Generate Report"
                          << "radioButtonHtml"
                          << "widgets-shop.com(2010-06-12).html" << finished
                          << savedText.arg(QStringLiteral("%1"), "widgets-shop.com(2010-06-12).html");
    QTest::newRow("PDF") << "action_PDF"
                         << "widgets-shop.com - Generate Report"
                         << "radioButtonPdf"
                         << "widgets-shop.com(2010-06-12).pdf" << finished
                         << savedText.arg(QStringLiteral("%1"), "widgets-shop.com(2010-06-12).pdf");
    // The CSV text has no "was" and names the file directly, leaving only %1.
    QTest::newRow("CSV") << "action_Csv"
                         << "widgets-shop.com - Generate Report"
                         << "radioButtonCsv"
                         << "widgets-shop.com(2010-06-12).csv" << finished
                         << "Report <b>widgets-shop.com(2010-06-12).csv</b> saved in folder <b>%1</b>!<br><p>Click "
                            "<b>open</b> to view the folder!</p>";
    // The basic CSV file has no (Basic) prefix and shares the CSV command's name; only its box
    // title and text differ.
    QTest::newRow("basic CSV") << "action_BasicCSV"
                               << "widgets-shop.com - Generate Basic CSV Report"
                               << "radioButtonCsv"
                               << "widgets-shop.com(2010-06-12).csv"
                               << "Basic CSV Report Generate Finished!"
                               << "Basic CSV Report <b>widgets-shop.com(2010-06-12).csv</b> saved in folder "
                                  "<b>%1</b>!<br><p>Click <b>open</b> to view the folder!</p>";
}

void TestMainWindowReports::reportCommands()
{
    QFETCH(QString, action);
    QFETCH(QString, title);
    QFETCH(QString, format);
    QFETCH(QString, file);
    QFETCH(QString, boxTitle);
    QFETCH(QString, boxText);
    auto window = loadedWindow();
    // The keyword's profile is the one reported on.
    selectProfile(window.get(), 0, 1);

    // The finished box is answered Open, which should open the report folder on the desktop.
    ModalSeam::queueAnswer(QMessageBox::Open);
    QString shownTitle;
    QString shownFormat;
    // Exports with the dialog's defaults untouched, so the checks see the title and format the
    // command chose.
    const QString opened = runDialog([&] { trigger(window.get(), qPrintable(action)); },
                                     [&](QDialog* dialog) {
                                         shownTitle = dialog->windowTitle();
                                         shownFormat = checkedFormat(dialog);
                                         press(dialog, "pushButtonExport");
                                     });
    QCOMPARE(opened, QStringLiteral("DialogReportExport"));
    QCOMPARE(shownTitle, title);
    QCOMPARE(shownFormat, format);
    QVERIFY(QFileInfo::exists(QDir(m_reports->path()).filePath(file)));
    // Exactly one box: the finished message, with no question before it.
    QCOMPARE(ModalSeam::calls().size(), 1);
    QCOMPARE(ModalSeam::lastCall().title, boxTitle);
    QCOMPARE(ModalSeam::lastCall().text, boxText.arg(m_reports->path()));
    QCOMPARE(ModalSeam::lastCall().defaultButton, QMessageBox::Open);
    // Answering Open led to exactly one desktop open, of the report folder.
    QCOMPARE(m_opened->urls(), QList<QUrl>{QUrl::fromLocalFile(m_reports->path())});
}

void TestMainWindowReports::cancelledDialogTellsNothing()
{
    auto window = loadedWindow();
    selectProfile(window.get(), 1);
    QString title;
    // act only reads the title, so runDialog rejects the dialog; no box or file may follow.
    runDialog([&] { trigger(window.get(), "action_Csv"); }, [&](QDialog* dialog) { title = dialog->windowTitle(); });
    QCOMPARE(title, QStringLiteral("bluewidget.net - Generate Report"));
    QVERIFY(ModalSeam::calls().isEmpty());
    QVERIFY(QDir(m_reports->path()).isEmpty());

    // Without a current item nothing opens.
    makeCurrent(tree(window.get()), TreeRow());
    trigger(window.get(), "action_Export_HTML");
    // No dialog is left open and nothing went through the seam.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(ModalSeam::calls().isEmpty());
}

void TestMainWindowReports::pdfCommands_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("file");

    QTest::newRow("basic") << "action_PDF_Basic"
                           << "bluewidget.net - Basic"
                           << "(Basic)bluewidget.net(2010-06-12).pdf";
    QTest::newRow("graphic") << "action_PDF_Graphic"
                             << "bluewidget.net - Graphic"
                             << "(Graphic)bluewidget.net(2010-06-06 To 2010-06-12).pdf";
}

void TestMainWindowReports::pdfCommands()
{
    QFETCH(QString, action);
    QFETCH(QString, title);
    QFETCH(QString, file);
    auto window = loadedWindow();
    selectProfile(window.get(), 1);

    // Ok rather than Open, so the folder must not be opened.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    QString shownTitle;
    const QString opened = runDialog([&] { trigger(window.get(), qPrintable(action)); },
                                     [&](QDialog* dialog) {
                                         shownTitle = dialog->windowTitle();
                                         press(dialog, "pushButtonOK");
                                     });
    // Both PDF commands use one dialog class, told apart by the title.
    QCOMPARE(opened, QStringLiteral("DialogGraphicPdf"));
    QCOMPARE(shownTitle, title);
    // Exactly one file. The graphic name holds a range, 2010-06-06 To 2010-06-12: seven days
    // ending today.
    QCOMPARE(QDir(m_reports->path()).entryList(QDir::Files), QStringList{file});
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Report Generate Finished!"));
    // Only the start is compared; the file is named alone, as in reportCommands.
    QVERIFY(ModalSeam::lastCall().text.startsWith(QStringLiteral("Report <b>%1</b> was saved").arg(file)));
    QVERIFY(m_opened->urls().isEmpty());
}

void TestMainWindowReports::quickPrint_data()
{
    QTest::addColumn<int>("keywordRow"); // -1: the profile itself
    QTest::addColumn<bool>("folderSet");
    QTest::addColumn<bool>("dayLater"); // the results are of an earlier day: the window asks first
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("file"); // empty: none written

    // On the 12th the data is of today, and the profile prints under that date.
    QTest::newRow("profile checked today") << -1 << true << false << true << "widgets-shop.com_2010-06-12.pdf";
    // On the 13th the newest data is a day old. After Yes the name takes the clock's date,
    // 2010-06-13.
    QTest::newRow("profile checked earlier") << -1 << true << true << true << "widgets-shop.com_2010-06-13.pdf";
    // A keyword's name carries the start of its chart's month: clock 2010-06-13 gives 2010-05-13.
    QTest::newRow("keyword over the chart's month")
        << 1 << true << true << true << "widgets-shop.com_red widgets_2010-05-13.pdf";
    QTest::newRow("declined") << -1 << true << true << false << "";
    QTest::newRow("no export folder") << -1 << false << true << true << "";
}

void TestMainWindowReports::quickPrint()
{
    QFETCH(int, keywordRow);
    QFETCH(bool, folderSet);
    QFETCH(bool, dayLater);
    QFETCH(bool, confirm);
    QFETCH(QString, file);
    // Cleared before loadedWindow, so the window is built with no folder.
    if (!folderSet) {
        ProgramOptions::instance()->setAutoExportLocation(QString());
        ProgramOptions::instance()->save();
    }
    // dayLater puts the clock one day past the newest results.
    ProgramClock::startAt(QDateTime(QDate(2010, 6, dayLater ? 13 : 12), QTime(9, 30)));
    auto window = loadedWindow();
    selectProfile(window.get(), 0, keywordRow);

    // Results of an earlier day: the window asks first.
    if (dayLater)
        ModalSeam::queueAnswer(confirm ? QMessageBox::Yes : QMessageBox::No);
    // The next answer goes to the box that follows: Open for the report message, Ok for the
    // set-folder notice.
    if (confirm)
        ModalSeam::queueAnswer(folderSet ? QMessageBox::Open : QMessageBox::Ok);
    window->findChild<QAbstractButton*>(QStringLiteral("toolButtonQuickKeywordPrint"))->click();

    // A copy, so dropping the question below leaves the seam's record untouched.
    QList<ModalSeam::Call> calls = ModalSeam::calls();
    if (dayLater) {
        QCOMPARE(calls.first().title, QStringLiteral("Quick Print"));
        QVERIFY(calls.first().text.contains(QLatin1String("they do not have data on date: 2010-06-13.")));
        QCOMPARE(calls.first().defaultButton, QMessageBox::No);
        if (!confirm) {
            QCOMPARE(calls.size(), 1);
            QVERIFY(QDir(m_reports->path()).isEmpty());
            return;
        }
        calls.removeFirst();
    }
    // Without a folder only the notice follows, and the row's empty file name returns below.
    if (!folderSet) {
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.last().title, QStringLiteral("Set Default Export Folder"));
        QCOMPARE(calls.last().text, QStringLiteral("Please set the automatically export folder(Options->Automatic) "
                                                   "first"));
    }
    if (file.isEmpty()) {
        QVERIFY(QDir(m_reports->path()).isEmpty());
        QVERIFY(m_opened->urls().isEmpty());
        return;
    }
    const QString path = QDir(m_reports->path()).filePath(file);
    QCOMPARE(QDir(m_reports->path()).entryList(QDir::Files), QStringList{file});
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.last().title, QStringLiteral("Report Generated!"));
    // The full path, where the report commands name the file alone.
    QCOMPARE(calls.last().text, QStringLiteral("Report <b>%1</b> was saved in folder <b>%2</b>!<br><p>Click "
                                               "<b>open</b> to view the folder!</p>")
                                    .arg(path, m_reports->path()));
    // The Open answer opened the folder, not the file.
    QCOMPARE(m_opened->urls(), QList<QUrl>{QUrl::fromLocalFile(m_reports->path())});
}

void TestMainWindowReports::quickPrintOfAKeywordIsSharp_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("laptop") << QSize(1366, 768);
    QTest::newRow("large screen") << QSize(1920, 1080);
}

void TestMainWindowReports::quickPrintOfAKeywordIsSharp()
{
    QFETCH(QSize, screen);
    // PdfProbe needs poppler's tools; without them the test is skipped rather than failed.
    const QString missingTools = PdfProbe::missingTools();
    if (!missingTools.isEmpty())
        QSKIP(qPrintable(QStringLiteral("poppler-utils is missing (%1)").arg(missingTools)));
    ProgramClock::startAt(QDateTime(QDate(2010, 6, 12), QTime(9, 30)));
    auto window = loadedWindow();
    window->resize(screen);
    // Shown and exposed, so the print comes from a laid-out window of that size.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    selectProfile(window.get(), 0, 1);
    // The keyword's results are of today: the window asks nothing first.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    window->findChild<QAbstractButton*>(QStringLiteral("toolButtonQuickKeywordPrint"))->click();
    // A keyword print on 2010-06-12 is named for 2010-05-12, a month earlier.
    const PdfProbe probe(
        QDir(m_reports->path()).filePath(QStringLiteral("widgets-shop.com_red widgets_2010-05-12.pdf")));
    // Keeps the rendered pages under a name for each data row.
    probe.keepPages(QStringLiteral("window-quick-keyword-") + QTest::currentDataTag());
    QCOMPARE(probe.pageCount(), 1);
    const QSizeF paper = probe.pageSize(1);

    // The month's chart to today: its labels are text on the page, the last
    // Monday's too, inside the window's picture, at least as tall as on
    // screen; and the picture is the window's at its size (the chart is not
    // in it as pixels: the text would not be found).
    const PdfProbe::Word lastLabel = probe.word(1, QStringLiteral("06/07/2010"));
    // A null box means the label was not found as text; the page's text is printed to show what
    // was found.
    QVERIFY2(!lastLabel.box.isNull(), qPrintable(probe.text(1)));
    QVERIFY(probe.text(1).contains(QStringLiteral("05/17/2010")));
    // Fixed offsets from the paper's size. On a page 595 points wide it spans x = 50 to 546.
    const QRectF picture(50, 180, paper.width() - 99, paper.height() - 220);
    QVERIFY(picture.contains(lastLabel.box));
    // With a 13-pixel window font, for example, the label's box must be at least 11.7 high.
    QVERIFY2(lastLabel.box.height() >= QFontInfo(window->font()).pixelSize() * 0.9,
             qPrintable(QString::number(lastLabel.box.height())));
    // Nothing beyond the rules' ends at either side.
    const QImage page = probe.picture(1);
    // Four columns, 10 and 47 pixels in from each side, must be white on every row of the rendered
    // page.
    for (int y = 0; y < page.height(); ++y) {
        for (const int x : {10, 47, page.width() - 47, page.width() - 10})
            QCOMPARE(page.pixelColor(x, y), QColor(Qt::white));
    }
}

void TestMainWindowReports::summaryPictureSize_data()
{
    QTest::addColumn<bool>("extraInfo");
    QTest::addColumn<bool>("best");
    QTest::addColumn<QSize>("size");

    // Height is 330 in every row. Width grows by 150 with extra information, by 120 with best, and
    // by 310 with both, more than the 270 the two add apart.
    QTest::newRow("plain") << false << false << QSize(620, 330);
    QTest::newRow("extra information") << true << false << QSize(770, 330);
    QTest::newRow("extra information and best") << true << true << QSize(930, 330);
    QTest::newRow("best") << false << true << QSize(740, 330);
}

void TestMainWindowReports::summaryPictureSize()
{
    QFETCH(bool, extraInfo);
    QFETCH(bool, best);
    QFETCH(QSize, size);
    // Three engine variants, a keyword column of 120 and ten rows; the extra
    // column's width not yet reported.
    SummaryPictureSize::Columns columns;
    columns.keywordWidth = 120;
    columns.engineCount = 3;
    columns.extraInfoWidth = 150;
    columns.rows = 10;
    columns.showExtraInfo = extraInfo;
    columns.showBest = best;
    // of works from the columns alone; no window is built.
    QCOMPARE(SummaryPictureSize::of(columns), size);
}

// A keyword whose file name would pass the 255 bytes a file name may have
// is printed under a shorter name that keeps the site, the keyword's start
// in whole characters, the day and the extension, and differs from the name
// of a keyword with the same start. Every result being of today, the window
// asks nothing and tells where the print went.
void TestMainWindowReports::quickPrintOfLongKeywords()
{
    ProgramClock::startAt(QDateTime(QDate(2010, 6, 12), QTime(9, 30)));
    auto window = loadedWindow();
    const QDir folder(m_reports->path());
    QStringList names;
    for (const QString& keyword : {cjkKeyword, cjkTwin, latinKeyword}) {
        // Reset per keyword so each pass sees only its own box.
        ModalSeam::reset();
        ModalSeam::setStrict(true);
        ModalSeam::queueAnswer(QMessageBox::Ok);
        quickPrintKeyword(window.get(), keyword);
        const QList<ModalSeam::Call> calls = ModalSeam::calls();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().title, QStringLiteral("Report Generated!"));

        // Exactly one file more than before. The new name is the one that is not yet in names.
        const QStringList written = folder.entryList(QDir::Files);
        QCOMPARE(written.size(), names.size() + 1);
        QString name;
        for (const QString& file : written) {
            if (!names.contains(file))
                name = file;
        }
        names.append(name);
        // encodeName gives the bytes the file system stores. In UTF-8 these CJK characters take
        // three or four bytes each, so the uncut name would pass 255.
        const QByteArray bytes = QFile::encodeName(name);
        QVERIFY2(bytes.size() <= 255, qPrintable(QString::number(bytes.size())));
        // Whole characters: the name read back is the name the file has.
        QVERIFY(!name.contains(QChar::ReplacementCharacter));
        QVERIFY(QFileInfo::exists(folder.filePath(name)));
        // The box text is HTML, so the path is compared in escaped form.
        QVERIFY(calls.first().text.contains(folder.filePath(name).toHtmlEscaped()));
        // left(20) takes 20 UTF-16 units. For the CJK keywords these are all whole characters,
        // because the two-unit character comes later.
        QVERIFY2(name.startsWith(longSite + QLatin1Char('_') + keyword.left(20)), qPrintable(name));
        QVERIFY2(name.endsWith(QStringLiteral("_2010-05-12.pdf")), qPrintable(name));
    }
    // The twins keep apart, and printing one again replaces its own file.
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), 3);
    ModalSeam::reset();
    ModalSeam::setStrict(true);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    quickPrintKeyword(window.get(), cjkTwin);
    // Printing cjkTwin again leaves three files: its name is the same as before and the file is
    // replaced.
    QCOMPARE(folder.entryList(QDir::Files).size(), 3);
}

// The quick print of a profile of twenty variants and a keyword of 500
// characters shows the keyword column as the window does, the keyword cut
// with "…", and fits an A3 sheet across.
void TestMainWindowReports::quickPrintOfManyVariantsFitsA3()
{
    const QString missingTools = PdfProbe::missingTools();
    if (!missingTools.isEmpty())
        QSKIP(qPrintable(QStringLiteral("poppler-utils is missing (%1)").arg(missingTools)));
    ProgramClock::startAt(QDateTime(QDate(2010, 6, 12), QTime(9, 30)));
    auto window = loadedWindow();
    window->resize(1366, 768);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The profile row itself is made current, so the print covers the profile.
    makeCurrent(tree(window.get()), rowAtPath(tree(window.get()), {manySite}));
    auto* summary = window->findChild<KeywordsSummaryTable*>();
    // Runs the event loop until the summary lists both keywords, so the print sees the filled
    // table.
    QTRY_COMPARE(summary->model()->rowCount(), 2);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    window->findChild<QAbstractButton*>(QStringLiteral("toolButtonQuickKeywordPrint"))->click();
    const QStringList written = QDir(m_reports->path()).entryList(QDir::Files);
    QCOMPARE(written.size(), 1);
    const PdfProbe probe(QDir(m_reports->path()).filePath(written.first()));
    probe.keepPages(QStringLiteral("window-quick-profile-20-variants"));
    QCOMPARE(probe.pageCount(), 1);
    const QSizeF paper = probe.pageSize(1);
    // 1191 points is the long side of A3 (420 mm); the page may be no wider.
    QVERIFY2(paper.width() <= 1191, qPrintable(QStringLiteral("%1 pt wide").arg(paper.width())));
    // The table's picture: twenty variants of 150 pixels and the keyword
    // column no wider than the window shows it.
    QList<QSize> pictures = probe.images(1);
    // Widest first; the widest image is taken as the table's picture.
    std::sort(pictures.begin(), pictures.end(), [](const QSize& a, const QSize& b) { return a.width() > b.width(); });
    QVERIFY(!pictures.isEmpty());
    // With a 300-pixel keyword column, for example, the bound is 3000 + 50 + 300 = 3350.
    const int widest = 20 * 150 + 50 + summary->columnWidth(0);
    QVERIFY2(pictures.first().width() <= widest,
             qPrintable(QStringLiteral("%1 against %2").arg(pictures.first().width()).arg(widest)));
    // The keyword column may take at most half the viewport, with one pixel allowed for rounding.
    QVERIFY(summary->columnWidth(0) <= summary->viewport()->width() / 2 + 1);
}

void TestMainWindowReports::quickPrintAsksAboutTheKeywordShown_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("asks");
    QTest::newRow("every variant checked today") << bothToday << false;
    QTest::newRow("one variant last checked earlier") << oneToday << true;
}

// The keyword quick print asks about results older than today from the
// keyword's own variants, not from the summary of its profile.
void TestMainWindowReports::quickPrintAsksAboutTheKeywordShown()
{
    QFETCH(QString, keyword);
    QFETCH(bool, asks);
    ProgramClock::startAt(QDateTime(QDate(2010, 6, 12), QTime(9, 30)));
    auto window = loadedWindow();
    // No declines the question, so nothing is written. Ok answers the report message when no
    // question comes.
    if (asks)
        ModalSeam::queueAnswer(QMessageBox::No);
    else
        ModalSeam::queueAnswer(QMessageBox::Ok);
    quickPrintKeyword(window.get(), keyword);
    const QList<ModalSeam::Call> calls = ModalSeam::calls();
    // One box either way: the question alone, or the report message alone.
    QCOMPARE(calls.size(), 1);
    if (asks) {
        QCOMPARE(calls.first().title, QStringLiteral("Quick Print"));
        // The date in the question is the clock's today.
        QVERIFY(calls.first().text.contains(QLatin1String("they do not have data on date: 2010-06-12.")));
        QVERIFY(QDir(m_reports->path()).isEmpty());
    } else {
        QCOMPARE(calls.first().title, QStringLiteral("Report Generated!"));
        QCOMPARE(QDir(m_reports->path()).entryList(QDir::Files).size(), 1);
    }
}

// QTEST_MAIN builds the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestMainWindowReports)
#include "tst_mainwindowreports.moc"
