// The profile file commands through the program's own window, on real files
// in a temporary home: a profile data file written by one data file and read
// into an empty one, and profile list files written and read back into
// profiles, keywords and result items. The data files the command refuses
// are tested on the command itself (tests/commands).
#include "app/MainWindow.h"
#include "tests/support/ProfileTreeRows.h"
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "core/session/ProfileSession.h"
#include "dialogs/profilefiles/DialogExportProfileData.h"
#include "dialogs/profilefiles/DialogImportProfileFromFile.h"
#include "gui/ModalSeam.h"
#include "tests/mainwindow_checks/ChecksFixture.h"
#include "tests/profiledialogs/StrictSeam.h"
#include "tests/store/StoreFixture.h"
#include "tests/store_competitors_proxies/ProfileDataFixture.h"
#include "tests/support/DesktopOpenRecorder.h"
#include "tests/support/TemporaryHome.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Drives the main window's profile file actions end to end and checks both the data file and the
// window afterwards. Each case gets a fresh data file from init, opens a window with openWindow,
// queues the answers its message boxes and file dialogs will take through ModalSeam, and uses
// whenOpened to fill in and confirm the command's own dialog. The command's action is then
// triggered and waitUntilIdle lets its progress run out. cleanup must destroy the window before
// the store singleton is reset, and StrictSeam reports any modal call the case did not account
// for.
const QString kKey = QStringLiteral("Google_USA_English");
const QString kOtherKey = QStringLiteral("Bing_USA_English");

// Runs act on the modal dialog of type T once the command has opened it.
template <typename T> void whenOpened(const std::function<void(T*)>& act)
{
    QTimer::singleShot(0, [act] {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog) {
            qWarning("the command opened no dialog");
            return;
        }
        act(dialog);
    });
}

// Checks every item in the dialog's engine tree whose user-role data equals the key, at any depth
// of the tree, and leaves all the other items as they are.
void tick(QWidget* dialog, const QString& key)
{
    auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("treeWidgetEngineList"));
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            (*it)->setCheckState(0, Qt::Checked);
    }
}

// The titles of every modal call recorded so far, in the order they were made, so one comparison
// checks both which boxes appeared and their sequence.
QStringList titles()
{
    QStringList result;
    for (const ModalSeam::Call& call : ModalSeam::calls())
        result.append(call.title);
    return result;
}

} // namespace

class TestMainWindowProfileFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void dataFileRoundTripIntoAnEmptyHome();
    void listFileWritesEveryProfile_data();
    void listFileWritesEveryProfile();
    void listFileImport_data();
    void listFileImport();
    void cancelledListImportStoresNothing();

private:
    // A window on the data file, its start-up load ended.
    MainWindow* openWindow(const QString& dataFile);
    // Returns false if the window is still disabled or a progress dialog is still visible after 30
    // seconds.
    bool waitUntilIdle();
    ProfileTreeView* tree() const;
    // Gives a profile text with quotes, semicolons, CR and LF characters, a keyword text shaped
    // like SQL, an empty group name and a hand-written result row. The round trip then has to
    // carry each of these unchanged.
    void seedHostileProfiles();
    // Returns the full path of the written file, or an empty string if the file could not be
    // opened or was written short.
    QString writeFile(const QString& name, const QByteArray& bytes) const;

    // Every data file, list file and export folder lives under this home, which is removed only at
    // the end of the whole run.
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<MainWindow> m_window;
    // A new path for each case.
    QString m_dataFile;
};

void TestMainWindowProfileFiles::initTestCase()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // Hides debug output from the program's own logging categories so test failures stay readable.
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
}

void TestMainWindowProfileFiles::init()
{
    StrictSeam::begin();
    // The counter counts each call, and init runs once for every data row too, so every case and
    // row starts on a file no earlier one has touched.
    static int caseNumber = 0;
    m_dataFile = m_home->path() + QStringLiteral("/case-%1.db").arg(++caseNumber);
}

void TestMainWindowProfileFiles::cleanup()
{
    // The window goes first: it may still hold the store open, which must happen before the
    // singleton is reset.
    m_window.reset();
    SqlDb::resetInstance();
    // A non-empty text lists what the seam found wrong during the case, and it fails the case.
    const QString problems = StrictSeam::end();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestMainWindowProfileFiles::cleanupTestCase()
{
    // The options singleton is torn down while the temporary home that holds its saved file still
    // exists.
    ProgramOptions::destroyInstance();
    m_home.reset();
}

MainWindow* TestMainWindowProfileFiles::openWindow(const QString& dataFile)
{
    // Drops any earlier window and store connection, so the store is opened on the path saved
    // below and not on the previous case's file.
    m_window.reset();
    SqlDb::resetInstance();
    // No update check, schedule or start-up update; the given data file.
    checks::setQuietOptions();
    ProgramOptions::instance()->setDataFilePath(dataFile);
    ProgramOptions::instance()->save();
    // The store is opened on the newly saved path before the window is built.
    SqlDb::instance();
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    // The start-up load begins a moment after the window: a command started
    // before would run beside it.
    if (!QTest::qWaitFor([this] { return m_window->isStartupDone(); }, 30000) || !waitUntilIdle())
        qWarning("the start-up load did not end");
    return m_window.get();
}

bool TestMainWindowProfileFiles::waitUntilIdle()
{
    // Loads and imports run behind window-modal progress dialogs.
    return QTest::qWaitFor(
        [this] {
            // A window-modal progress dialog disables the window, so a disabled window counts as
            // busy even when no visible progress dialog is found.
            if (!m_window->isEnabled())
                return false;
            for (const QProgressDialog* progress : m_window->findChildren<QProgressDialog*>()) {
                if (progress->isVisible())
                    return false;
            }
            return true;
        },
        30000);
}

ProfileTreeView* TestMainWindowProfileFiles::tree() const
{
    return profileTreeOf(m_window.get());
}

QString TestMainWindowProfileFiles::writeFile(const QString& name, const QByteArray& bytes) const
{
    const QString path = m_home->path() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void TestMainWindowProfileFiles::seedHostileProfiles()
{
    // The shop address carries an apostrophe, a slash and a semicolon. It is used both as a
    // profile address and as the pro_url key of the row updates below.
    const QString shop = QStringLiteral("www.o'brien.example/a;b");
    // Through the window's session: the export lists the profiles it holds.
    QVERIFY(m_window->session()->duplicateProfiles({shop, QStringLiteral("plain.example")},
                                                   {QStringLiteral("a;;b"), QStringLiteral("k")}, {kKey, kOtherKey}));
    // Gives the profile an extra text with CRLF, lone CR and LF breaks, and sets category to NULL
    // and compe to an empty string. The export and import must keep NULL and empty apart and must
    // not treat the breaks as row ends.
    QVERIFY(checks::runSql(QStringLiteral("UPDATE projects SET extra=?, category=NULL, compe='' WHERE pro_url=?"),
                           {QStringLiteral("line one\r\nline two;\rthree\n"), shop}));
    QVERIFY(checks::runSql(QStringLiteral("UPDATE keywords SET extra=?, groupname=? WHERE keyword_name='k'"),
                           {QStringLiteral("'); DROP TABLE projects; --"), QStringLiteral("")}));
    // A result row added by hand: an empty lup_rank, a NULL lup_url, a -1 rank and a URL, note and
    // competitor text full of separators.
    QVERIFY(checks::runSql(QStringLiteral("INSERT INTO engines (keyword_id, engine_name, language, lup_rank, lup_url, "
                                          "nup_rank, nup_url, nup_time, pro_url, note, compe) VALUES (?, 'Google', "
                                          "'USA_English', ?, NULL, -1, ?, '2024-05-02 10:00:00', ?, ?, ?)"),
                           {QStringLiteral("a;;b"), QStringLiteral(""), QStringLiteral("http://x.example/?q=';--"),
                            shop, QStringLiteral("note; with ';' and\nbreaks"), QStringLiteral("rival( # )3")}));
}

void TestMainWindowProfileFiles::dataFileRoundTripIntoAnEmptyHome()
{
    const QString first = m_dataFile;
    openWindow(first);
    seedHostileProfiles();
    const QStringList stored = ProfileDataFixture::storedRows(first);
    // Two profiles, two keywords each, two result rows per keyword (eight), plus the one row
    // inserted by hand.
    QCOMPARE(stored.size(), 2 + 4 + 9);

    const QString folder = m_home->path() + QStringLiteral("/exports");
    QVERIFY(QDir().mkpath(folder));
    // The first Ok answers the export's opening notice and Cancel answers the completion box, so
    // nothing is opened afterwards.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    ModalSeam::queueAnswer(QMessageBox::Cancel);
    whenOpened<DialogExportProfileData>([folder](DialogExportProfileData* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("lineEditExportTo"))->setText(folder);
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonOk"))->click();
    });
    m_window->findChild<QAction*>(QStringLiteral("action_Export_Profile"))->trigger();
    QCOMPARE(titles(), QStringList({"Export Profiles as PD File", "Exporting Completed"}));
    // Exactly one file is written into the chosen folder, and its name is read back here for the
    // import.
    const QStringList written = QDir(folder).entryList(QDir::Files);
    QCOMPARE(written.size(), 1);

    // Another home with an empty data file reads the file.
    ModalSeam::reset();
    ModalSeam::setStrict(true);
    openWindow(m_home->path() + QStringLiteral("/empty.db"));
    QCOMPARE(topLevelRowCount(tree()), 0);
    // Ok for the opening notice, the path of the written file for the file dialog, and Ok for the
    // finish box.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    ModalSeam::queueAnswer(folder + u'/' + written.first());
    ModalSeam::queueAnswer(QMessageBox::Ok);
    m_window->findChild<QAction*>(QStringLiteral("action_Import_Profile"))->trigger();
    // The import finishes asynchronously, so the test waits for the third box before it checks
    // whether the window is idle.
    QTRY_COMPARE_WITH_TIMEOUT(titles().size(), 3, 30000);
    QVERIFY(waitUntilIdle());
    QCOMPARE(titles(), QStringList({"Import Profiles From PD File", "Choose Profile Data File", "Import Finished"}));
    // The file dialog starts in the home folder, which here is the temporary home.
    QCOMPARE(ModalSeam::calls().at(1).directory, QDir::homePath());
    QCOMPARE(ModalSeam::calls().at(1).filter, QStringLiteral("Profile Data(*.pd)"));
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("Import data successfully!"));

    // Every stored text came back as it was, profile by profile.
    QStringList imported = ProfileDataFixture::storedRows(m_home->path() + QStringLiteral("/empty.db"));
    QStringList expected = stored;
    std::sort(imported.begin(), imported.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(imported, expected);
    // The window shows them, with their newest results loaded.
    QCOMPARE(topLevelRowCount(tree()), 2);
    QCOMPARE(m_window->keywordProjects().size(), 2);
    // value(0) gives null when the profile has no keywords, so the check below fails instead of
    // crashing.
    const Keyword* keyword = m_window->keywordProjects().at(0)->keywords().value(0);
    QVERIFY(keyword);
    QCOMPARE(keyword->engines().size(), 2);
}

void TestMainWindowProfileFiles::listFileWritesEveryProfile_data()
{
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("written") << false;
    // The preloaded stand-in of tests/fulldisk fails every write there.
    QTest::newRow("disk full") << true;
}

void TestMainWindowProfileFiles::listFileWritesEveryProfile()
{
    QFETCH(bool, diskFull);
    openWindow(m_dataFile);
    // Through the window's session: the export lists the profiles it holds.
    ProfileSession* session = m_window->session();
    // Three profiles whose names differ only by case, one with no keywords, and keywords given out
    // of order. These test how the list file sorts its rows.
    QVERIFY(session->duplicateProfiles({QStringLiteral("beta")}, {QStringLiteral("x")}, {kKey}));
    QVERIFY(session->duplicateProfiles({QStringLiteral("Alpha")}, {QStringLiteral("k2"), QStringLiteral("K1")}, {kKey}));
    QVERIFY(session->duplicateProfiles({QStringLiteral("alpha")}, {}, {kKey}));
    const QString folder = m_home->path() + QStringLiteral("/lists");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/profiles");
    // A file of the same name already exists. The written case replaces it, and the disk-full case
    // must leave it as it was.
    writeFile(QStringLiteral("lists/profiles"), "an older list that is replaced");

    // Records the URLs the command asks the desktop to open, so no file browser is actually
    // launched.
    DesktopOpenRecorder desktop;
    ModalSeam::queueAnswer(QMessageBox::Ok);
    ModalSeam::queueAnswer(path);
    if (diskFull) {
        ModalSeam::queueAnswer(QMessageBox::Ok);
        // The folder is named only for the duration of the trigger, so later writes elsewhere are
        // not made to fail.
        qputenv("QUORVANE_TEST_FULL_FOLDER", folder.toLocal8Bit());
        m_window->findChild<QAction*>(QStringLiteral("actionExport_Profile_To_File"))->trigger();
        qunsetenv("QUORVANE_TEST_FULL_FOLDER");
        QCOMPARE(titles(), QStringList({"Export Profiles as CSV File", "Export Profiles to File", "Disk Full"}));
        const QString text = ModalSeam::lastCall().text;
        QVERIFY2(text.startsWith(QStringLiteral("The disk of the folder <b>%1</b> is full.").arg(folder)),
                 qPrintable(text));
        QVERIFY2(text.endsWith(QLatin1String("The earlier file of that name was kept.")), qPrintable(text));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("an older list that is replaced"));
        // No partly written or temporary file is left next to the kept one.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"profiles"}));
        QVERIFY(desktop.urls().isEmpty());
        return;
    }
    // Answering Open on the finish box makes the command open the folder, which is checked through
    // the desktop recorder.
    ModalSeam::queueAnswer(QMessageBox::Open);
    m_window->findChild<QAction*>(QStringLiteral("actionExport_Profile_To_File"))->trigger();
    QCOMPARE(titles(), QStringList({"Export Profiles as CSV File", "Export Profiles to File", "Export Finished"}));
    QCOMPARE(ModalSeam::calls().at(1).filter, QStringLiteral("CSV File (*.csv)"));
    QCOMPARE(ModalSeam::lastCall().defaultButton, QMessageBox::Open);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Rows and keywords come out in byte order, so "Alpha" sorts before "alpha" and "K1" before
    // "k2". A profile without keywords keeps its trailing comma, and every line ends in LF.
    QCOMPARE(file.readAll(), QByteArray("Alpha,K1,k2\nalpha,\nbeta,x\n"));
    QCOMPARE(desktop.urls(), QList<QUrl>({QUrl::fromLocalFile(folder)}));
    // The chosen name has no extension, and it is kept as given without ".csv" being added.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"profiles"}));
}

void TestMainWindowProfileFiles::listFileImport_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // What the review dialog does: "OK" ticks a variant and confirms.
    QTest::addColumn<QStringList>("boxes");
    // Profile address: its keywords joined by "+".
    QTest::addColumn<QStringList>("profiles");
    // A trailing slash and the spaces around fields are dropped, and the doubled space inside
    // "blue  widgets" becomes one. CRLF endings and blank or whitespace-only lines are skipped. A
    // second line for new.example adds nothing, and second.example, with an empty field, becomes a
    // profile with no keywords.
    QTest::newRow("CRLF, blank lines, a profile twice")
        << QByteArray("new.example/ ,blue  widgets, red widgets\r\n\r\n   \r\nsecond.example,\r\nnew.example,other\r\n")
        << QStringList()
        << QStringList({"stored.example:k", "new.example:blue widgets+red widgets", "second.example:"});
    QTest::newRow("CR only") << QByteArray("a.example,k1\rb.example,k2\r") << QStringList()
                             << QStringList({"stored.example:k", "a.example:k1", "b.example:k2"});
    const QString utf16Text = QStringLiteral("a.example,k\u00fc\n");
    // The raw UTF-16 code units of the text, in the host's byte order. Prefixing FF FE marks them
    // as little-endian.
    const QByteArray utf16(reinterpret_cast<const char*>(utf16Text.utf16()), utf16Text.size() * 2);
    QTest::newRow("UTF-16 with its mark")
        << QByteArray("\xFF\xFE") + utf16 << QStringList() << QStringList({"stored.example:k", "a.example:k\u00fc"});
    QTest::newRow("UTF-16 without a mark: no text")
        << utf16 << QStringList({"Invalid File"}) << QStringList({"stored.example:k"});
    // One address in the list matches a stored profile once its trailing slash is dropped, so a
    // single box appears and even fresh.example is not stored.
    QTest::newRow("stored address") << QByteArray("fresh.example,k\nstored.example/,k\n")
                                    << QStringList({"Profile Exist"}) << QStringList({"stored.example:k"});
}

void TestMainWindowProfileFiles::listFileImport()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, profiles);
    openWindow(m_dataFile);
    // Written straight into the store and not through the window, so the window is reopened to
    // load stored.example as row 0.
    QVERIFY(SqlDb::instance()->duplicateProfiles({QStringLiteral("stored.example")}, {QStringLiteral("k")}, {kKey}));
    openWindow(m_dataFile);
    const QString path = writeFile(QStringLiteral("list.csv"), bytes);

    ModalSeam::queueAnswer(QMessageBox::Ok);
    ModalSeam::queueAnswer(path);
    // One Ok for each box this row expects after the file dialog.
    for (qsizetype i = 0; i < boxes.size(); ++i)
        ModalSeam::queueAnswer(QMessageBox::Ok);
    whenOpened<DialogImportProfileFromFile>([](DialogImportProfileFromFile* dialog) {
        // Bing is ticked before Google, yet the items must come out with Google first. That shows
        // the result order follows the dialog's engine tree, not the order of ticking.
        tick(dialog, kOtherKey);
        tick(dialog, kKey);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    m_window->findChild<QAction*>(QStringLiteral("actionImport_Profile_From_File"))->trigger();
    QVERIFY(waitUntilIdle());
    QCOMPARE(titles(), QStringList({"Import Profiles From CSV/TXT File", "Select File"}) + boxes);
    QCOMPARE(ModalSeam::calls().at(1).filter, QStringLiteral("CSV Files (*.csv);;Text Files (*.txt)"));

    // In the data file: the profiles, their keywords, a result row per
    // keyword and chosen variant.
    QStringList stored;
    // Each profile in insertion order, written as "address:keywords joined by +", in the same form
    // as the profiles column.
    for (const QVariantList& row :
         StoreFixture::rows(m_dataFile, QStringLiteral("SELECT pro_url, (SELECT group_concat(keyword_name, '+') FROM "
                                                       "(SELECT keyword_name FROM keywords WHERE pro_id=pro_url ORDER "
                                                       "BY id)) FROM projects ORDER BY id")))
        stored.append(row.at(0).toString() + u':' + row.at(1).toString());
    QCOMPARE(stored, profiles);
    for (qsizetype i = 1; i < profiles.size(); ++i) {
        const QString url = profiles.at(i).section(u':', 0, 0);
        const QStringList keywords = profiles.at(i).section(u':', 1).split(u'+', Qt::SkipEmptyParts);
        // For each imported profile: two result rows per keyword, none with a rank yet, covering
        // two engine-language variants. For example, new.example's two keywords give 4 rows, a
        // rank sum of 0 and 2 variants, while second.example gives 0, 0 and 0.
        QCOMPARE(StoreFixture::rows(
                     m_dataFile,
                     QStringLiteral("SELECT count(*), ifnull(sum(nup_rank), 0), count(DISTINCT engine_name || "
                                    "language) FROM engines WHERE pro_url=?"),
                     {url})
                     .value(0),
                 QVariantList({int(keywords.size()) * 2, 0, keywords.isEmpty() ? 0 : 2}));
    }

    // In the window: the new profiles at the end of the tree and of the
    // loaded list, the last one current, every result item knowing where
    // it sits (the check stores its results through these positions).
    QCOMPARE(topLevelRowCount(tree()), profiles.size());
    QCOMPARE(m_window->keywordProjects().size(), profiles.size());
    // When only the stored profile is left, nothing was imported, so there is no new current row
    // to check.
    if (profiles.size() > 1)
        QCOMPARE(currentRowOf(tree()), topLevelRow(tree(), topLevelRowCount(tree()) - 1));
    for (int row = 0; row < m_window->keywordProjects().size(); ++row) {
        const KeywordProject* profile = m_window->keywordProjects().at(row);
        QCOMPARE(profile->url(), profiles.at(row).section(u':', 0, 0));
        QCOMPARE(topLevelRow(tree(), row)->text(0), profile->url());
        // The stored profile was loaded at start-up and not built by the import, so its items are
        // not checked here.
        if (row == 0)
            continue;
        const QList<Keyword*> keywords = profile->keywords();
        for (int position = 0; position < keywords.size(); ++position) {
            const QList<EngineItem*> items = keywords.at(position)->engines();
            QCOMPARE(items.size(), 2);
            // In the order of the dialog's engine tree.
            QCOMPARE(items.at(0)->engineName, QStringLiteral("Google"));
            for (int index = 0; index < items.size(); ++index) {
                QCOMPARE(items.at(index)->projectIndex, row);
                QCOMPARE(items.at(index)->keywordIndex, position);
                QCOMPARE(items.at(index)->engineIndex, index);
            }
        }
    }
}

void TestMainWindowProfileFiles::cancelledListImportStoresNothing()
{
    openWindow(m_dataFile);
    QByteArray bytes;
    // 3000 profiles with 10 keywords each give the import enough work that its progress dialog can
    // be caught partway through.
    for (int profile = 0; profile < 3000; ++profile) {
        bytes += "site-" + QByteArray::number(profile) + ".example";
        for (int keyword = 0; keyword < 10; ++keyword)
            bytes += ",keyword " + QByteArray::number(keyword);
        bytes += '\n';
    }
    const QString path = writeFile(QStringLiteral("many.csv"), bytes);
    ModalSeam::queueAnswer(QMessageBox::Ok);
    ModalSeam::queueAnswer(path);
    whenOpened<DialogImportProfileFromFile>([](DialogImportProfileFromFile* dialog) {
        tick(dialog, kKey);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    m_window->findChild<QAction*>(QStringLiteral("actionImport_Profile_From_File"))->trigger();
    // The import's own dialog, not the one the start-up load keeps.
    const auto importProgress = [this]() -> QProgressDialog* {
        for (QProgressDialog* dialog : m_window->findChildren<QProgressDialog*>()) {
            if (dialog->windowTitle() == QLatin1String("Importing New Profiles"))
                return dialog;
        }
        return nullptr;
    };
    QProgressDialog* progress = nullptr;
    // Waits until the dialog is found, is visible and has advanced past zero, so the Cancel click
    // lands while rows are being written.
    QTRY_VERIFY_WITH_TIMEOUT((progress = importProgress()) && progress->isVisible() && progress->value() > 0, 30000);
    QCOMPARE(progress->labelText(), QStringLiteral("Quorvane is importing new profiles now... please wait..."));
    // Part of the list is written, in the transaction Cancel rolls back.
    QVERIFY(progress->value() < progress->maximum());
    // The progress dialog's only push button is its Cancel button.
    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    QVERIFY(waitUntilIdle());
    // Nothing from the import stays in the store: no profiles and no result rows.
    QCOMPARE(StoreFixture::rows(m_dataFile, QStringLiteral("SELECT count(*) FROM projects")).value(0).value(0), 0);
    QCOMPARE(StoreFixture::rows(m_dataFile, QStringLiteral("SELECT count(*) FROM engines")).value(0).value(0), 0);
    QCOMPARE(topLevelRowCount(tree()), 0);
    // A cancelled import shows no finish box after the file dialog.
    QCOMPARE(titles(), QStringList({"Import Profiles From CSV/TXT File", "Select File"}));
}

QTEST_MAIN(TestMainWindowProfileFiles)
#include "tst_mainwindowprofilefiles.moc"
