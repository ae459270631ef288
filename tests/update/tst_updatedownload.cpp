// The update download path: every file is checked against the SHA-256 the
// update file gives before anything may use it, targets stay inside the
// resources folder, and the install script is written fresh by this run.

#include "net/Http.h"
#include "net/Update.h"
#include "net/Updates.h"
#include "platform/PlatformPaths.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/TemporaryHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray kPayload = "[language]\nfile=Lorv_de.qm\nversion=9.0\n";

// Returns the lowercase hex SHA-256 digest, which is what QByteArray::toHex produces. The "hash in
// capitals" row upper-cases this value to check that an upper-case hash is still accepted.
QString sha256Of(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Lists the files in the download folder that match either download name pattern. An empty list
// after a rejection or a cancel means no partial or unchecked file was left behind.
QStringList downloadFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("Quorvane.update.*"), QStringLiteral("Quorvane*.update.*")},
                                  QDir::Files);
}

} // namespace

// Each test slot gets a fresh fixture server, resources folder and download folder, created in
// init and deleted in cleanup. Downloads and install scripts from one data row therefore never
// reach the next row.
class TestUpdateDownload : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void onlyVerifiedDownloadsAreKept_data();
    void onlyVerifiedDownloadsAreKept();
    void cancelRemovesDownloads();
    void nothingCheckedEndsAtOnce();
    void downloadsGoToThePrivateFolder();
    void scriptForUncheckedEntry();
    void scriptCopiesVerifiedFiles();
    void scriptPathsUseSlashesAndKeepEscapedQuotes();

private:
    void parse(Updates& updates, const QString& attributes);

    TemporaryHome m_home;
    // These are owned raw pointers, recreated for every test function by init and freed by
    // cleanup.
    FixtureHttpServer* m_server = nullptr;
    QTemporaryDir* m_resources = nullptr;
    QTemporaryDir* m_downloads = nullptr;
};

void TestUpdateDownload::init()
{
    m_server = new FixtureHttpServer;
    // The server must be running before a route is added. The /de.language route answers with
    // kPayload, which every download row requests except the "not found" row.
    QVERIFY(m_server->start());
    m_server->serveBytes(QString(), QStringLiteral("/de.language"), kPayload, "text/plain");
    m_resources = new QTemporaryDir;
    m_downloads = new QTemporaryDir;
}

void TestUpdateDownload::cleanup()
{
    delete m_server;
    delete m_resources;
    delete m_downloads;
}

// Wraps one entry's attributes in a #COMMON block with index 0 and points downloads at this test's
// temporary folder. A failed QCOMPARE here returns only from this helper; the caller keeps
// running, but the test is already marked as failed.
void TestUpdateDownload::parse(Updates& updates, const QString& attributes)
{
    // The download folder feeds both the downloaded file paths and the update file that the
    // install script deletes. It is set before the entry is read.
    updates.setDownloadFolder(m_downloads->path());
    updates.pareseUpdateFile(QStringLiteral("#COMMON{ #FILE:0 ") + attributes + QStringLiteral(" #END:0 }"));
    QCOMPARE(updates.getUpdatesCount(), 1);
}

void TestUpdateDownload::onlyVerifiedDownloadsAreKept_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("installTo");
    QTest::addColumn<QString>("sha256");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("fetched");
    QTest::addColumn<QString>("reason");
    // The reason column is a substring that the rejection message, the second argument of
    // downloadRejected, must contain.
    QTest::addColumn<int>("declaredShortBy"); // the update file understates the size

    // Each row differs from the "matching hash" baseline in one or two columns, so each case
    // isolates a single rule.
    const QString good = sha256Of(kPayload);
    const QString language = QStringLiteral("/languages/de.language");
    QTest::newRow("matching hash") << "/de.language" << language << good << true << true << QString() << 0;
    QTest::newRow("hash in capitals") << "/de.language" << language << good.toUpper() << true << true << QString() << 0;
    // A hash of other content can only be found out after the body arrives. So fetched is true,
    // yet the file is still rejected with a SHA-256 reason.
    QTest::newRow("wrong hash") << "/de.language" << language << sha256Of("something else") << false << true
                                << "SHA-256" << 0;
    // A missing hash or a 63-character hash is rejected before any request, so fetched is false.
    QTest::newRow("missing hash") << "/de.language" << language << QString() << false << false << "SHA-256" << 0;
    QTest::newRow("hash too short") << "/de.language" << language << good.left(63) << false << false << "SHA-256" << 0;
    // A target that climbs out of the resources folder is also refused before the server is
    // contacted.
    QTest::newRow("target leaves resources") << "/de.language"
                                             << "/../../evil.language" << good << false << false << "resources folder" << 0;
    // A 404-style failure still counts as a request, and its message contains "failed".
    QTest::newRow("not found") << "/missing.language" << language << good << false << true << "failed" << 0;
    // A body beyond the declared size is not the file the update names: it
    // is not read on, and nothing of it stays.
    QTest::newRow("bigger than declared") << "/de.language" << language << good << false << true << "failed" << 10;
}

void TestUpdateDownload::onlyVerifiedDownloadsAreKept()
{
    QFETCH(QString, path);
    QFETCH(QString, installTo);
    QFETCH(QString, sha256);
    QFETCH(bool, kept);
    QFETCH(bool, fetched);
    QFETCH(QString, reason);
    QFETCH(int, declaredShortBy);

    Updates updates(m_resources->path());
    // The first arg fills %1 with the declared size. kPayload is 39 bytes, so the "bigger than
    // declared" row declares 39 − 10 = 29. The three-string arg overload fills %2 to %4 in one
    // pass, so a % inside the URL is not substituted again.
    parse(updates, QStringLiteral("caption=\"German\" version=\"9.0\" size=\"%1\" installTo=\"%2\" url=\"%3\" "
                                  "sha256=\"%4\"")
                       .arg(kPayload.size() - declaredShortBy)
                       .arg(installTo, m_server->url(path).toString(), sha256));
    // A short timeout and a capped retry count keep the failing rows ("not found", oversized body)
    // from taking long.
    updates.downloader()->setTimeOutMilliseconds(2000);
    updates.downloader()->setMaxRetries(1);
    // The spies are attached before downloadUpdates, so every signal from the start of the run is
    // counted.
    QSignalSpy finished(&updates, &Updates::downloadUpdateFinished);
    QSignalSpy failed(&updates, &Updates::downloadUpdateError);
    QSignalSpy rejected(&updates, &Updates::downloadRejected);
    QSignalSpy allDone(&updates, &Updates::downloadsFinished);
    QSignalSpy ready(&updates, &Updates::readyToInstallUpdates);
    QSignalSpy notReady(&updates, &Updates::failedToInstallUpdates);

    updates.downloadUpdates();
    // Exactly one of readyToInstallUpdates or failedToInstallUpdates must end the run.
    // Updates::wait must then return true within 30 s before files and counts are inspected.
    QTRY_VERIFY_WITH_TIMEOUT(ready.count() + notReady.count() == 1, 10000);
    QVERIFY(updates.wait(30000));
    QCOMPARE(allDone.count(), 1);
    // Rows rejected on the hash format or the target never reach the server, so the request count
    // alone separates them.
    QCOMPARE(m_server->requestCount() > 0, fetched);

    if (kept) {
        QCOMPARE(finished.count(), 1);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(ready.count(), 1);
        QVERIFY(!updates.getUpdateItem(0)->hasErrors());
        QFile file(updates.downloadedFile(0));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kPayload);
        // The downloaded file must sit directly in the configured download folder, compared by
        // absolute paths.
        QVERIFY(QFileInfo(file.fileName()).absolutePath() == QFileInfo(m_downloads->path()).absoluteFilePath());
        QVERIFY(QFileInfo::exists(updates.installScriptPath()));
    } else {
        QCOMPARE(finished.count(), 0);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(rejected.count(), 1);
        // The rejection message is printed on failure, so a wrong reason shows its actual text.
        QVERIFY2(rejected.at(0).at(1).toString().contains(reason), qPrintable(rejected.at(0).at(1).toString()));
        QCOMPARE(notReady.count(), 1);
        QVERIFY(updates.getUpdateItem(0)->hasErrors());
        QVERIFY(updates.downloadedFile(0).isEmpty());
        QCOMPARE(downloadFiles(m_downloads->path()), QStringList()); // nothing unchecked stays behind
        // A failed run must not leave an install script for a later run to execute.
        QVERIFY(!QFileInfo::exists(updates.installScriptPath()));
    }
}

void TestUpdateDownload::cancelRemovesDownloads()
{
    // A 64 KiB body is sent paced, so the transfer is still running when cancel is called. The
    // declared hash is of a single "x" and would never match, but only file cleanup is checked
    // here.
    m_server->addRoute(FixtureRoute::at(QString(), QStringLiteral("/slow.language")),
                       FixtureResponse::bytes(QByteArray(64 * 1024, 'x')).withPacing(1024, 100));
    Updates updates(m_resources->path());
    parse(updates, QStringLiteral("installTo=\"/languages/de.language\" url=\"%1\" sha256=\"%2\"")
                       .arg(m_server->url(QStringLiteral("/slow.language")).toString(), sha256Of("x")));
    QSignalSpy cancelled(&updates, &Updates::updatesCancelled);
    QSignalSpy progress(&updates, &Updates::downloadingUpdate);
    updates.downloadUpdates();
    // Cancel is issued only after the first progress signal, so it interrupts a transfer in
    // progress rather than a run that has not started.
    QTRY_VERIFY_WITH_TIMEOUT(progress.count() > 0, 5000);
    updates.cancel();
    QTRY_COMPARE_WITH_TIMEOUT(cancelled.count(), 1, 5000);
    QVERIFY(updates.wait(30000));
    QCOMPARE(downloadFiles(m_downloads->path()), QStringList());
}

void TestUpdateDownload::nothingCheckedEndsAtOnce()
{
    Updates updates(m_resources->path());
    parse(updates, QStringLiteral("installTo=\"this\" version=\"9.0\""));
    // With the only entry unchecked there is nothing to fetch. The run must end without
    // downloadsFinished, without failedToInstallUpdates and without a request.
    updates.getUpdateItem(0)->setChecked(false);
    QSignalSpy anySignal(&updates, &Updates::downloadsFinished);
    QSignalSpy notReady(&updates, &Updates::failedToInstallUpdates);
    updates.downloadUpdates();
    QVERIFY(updates.wait(30000));
    // Queued signals are delivered before the counts are read, so a late emission would still fail
    // the test.
    QCoreApplication::processEvents();
    QCOMPARE(anySignal.count(), 0);
    QCOMPARE(notReady.count(), 0);
    QCOMPARE(m_server->requestCount(), 0);
}

void TestUpdateDownload::downloadsGoToThePrivateFolder()
{
    Updates updates(m_resources->path());
    // By default the download folder is PlatformPaths::privateTempFolder under the home folder.
    QCOMPARE(updates.downloadFolder(), PlatformPaths::privateTempFolder());
    QVERIFY(updates.downloadFolder().startsWith(QDir::homePath())); // never the shared temporary folder
    // The mask keeps only the group and other read bits; an empty Permissions value means neither
    // bit is set.
    QCOMPARE(QFileInfo(updates.downloadFolder()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFileDevice::Permissions());
}

// An unchecked entry still gets its label but only jumps to finish_update. The script always ends
// by deleting Quorvane.update in the download folder.
void TestUpdateDownload::scriptForUncheckedEntry()
{
    // A resources folder that does not exist is enough, because buildInstallScriptLines only
    // builds text.
    Updates updates(QStringLiteral("/res"));
    parse(updates, QStringLiteral("installTo=\"/languages/de.language\""));
    updates.getUpdateItem(0)->setChecked(false);
    const QStringList expected{
        QStringLiteral("#MAIN_APP=/Applications/Quorvane.app/Contents/MacOS/Quorvane"),
        QStringLiteral("#PARAMETERS=forceCheckUpdates"),
        QStringLiteral("#RESTART=true"),
        QStringLiteral(":install_file_0"),
        QStringLiteral("goto finish_update"),
        QStringLiteral(":finish_update"),
        QStringLiteral("del \"%1/Quorvane.update\"").arg(m_downloads->path()),
    };
    QCOMPARE(updates.buildInstallScriptLines(QStringLiteral("/Applications/Quorvane.app/Contents/MacOS/Quorvane")),
             expected);
}

// Entry 0 produces mkdirs plus a conditional copy. On success the script deletes the download and
// jumps to the next entry's label; on failure it jumps back to its own label and copies again.
void TestUpdateDownload::scriptCopiesVerifiedFiles()
{
    Updates updates(QStringLiteral("/res"));
    updates.setDownloadFolder(m_downloads->path());
    // Two entries are read directly rather than through parse, whose helper requires exactly one
    // entry.
    updates.pareseUpdateFile(QStringLiteral("#COMMON{ #FILE:0 installTo=\"/languages/de.language\" #END:0 "
                                            "#FILE:1 installTo=\"/languages/../../etc/evil.language\" #END:1 }"));
    // The expected lines are built from downloadFilePath(0) instead of a fixed name, since the
    // script copies from that path.
    const QString download = updates.downloadFilePath(0);
    const QStringList lines = updates.buildInstallScriptLines(QStringLiteral("/usr/bin/quorvane"));
    const QStringList expected{
        QStringLiteral("#MAIN_APP=/usr/bin/quorvane"),
        QStringLiteral("#PARAMETERS=forceCheckUpdates"),
        QStringLiteral("#RESTART=true"),
        QStringLiteral(":install_file_0"),
        QStringLiteral("mkdirs \"/res/languages\""),
        QStringLiteral("if copy \"%1\" \"/res/languages/de.language\"").arg(download),
        QStringLiteral("del \"%1\"").arg(download),
        QStringLiteral("goto install_file_1"),
        QStringLiteral("else"),
        QStringLiteral("goto install_file_0"),
        QStringLiteral("end"),
        // A target outside the resources folder is skipped like a failed entry.
        QStringLiteral(":install_file_1"),
        QStringLiteral("goto finish_update"),
        QStringLiteral(":finish_update"),
        QStringLiteral("del \"%1/Quorvane.update\"").arg(m_downloads->path()),
    };
    QCOMPARE(lines, expected);
}

// Backslashes in the executable path become slashes, so C:\Quorvane\q.exe is written as
// C:/Quorvane/q.exe.
void TestUpdateDownload::scriptPathsUseSlashesAndKeepEscapedQuotes()
{
    Updates updates(QStringLiteral("/res"));
    parse(updates, QStringLiteral("installTo=\"this\" packed=\"true\""));
    const QString image = updates.downloadFilePath(0);
    QCOMPARE(updates.buildInstallScriptLines(QStringLiteral("C:\\Quorvane\\q.exe")).at(0),
             QStringLiteral("#MAIN_APP=C:/Quorvane/q.exe"));
    const QStringList lines =
        updates.buildInstallScriptLines(QStringLiteral("/Applications/Quorvane.app/Contents/MacOS/Quorvane"));
    // A packed entry is mounted, copied and unmounted through exec. Quotes nested in the exec
    // command appear as \" in the script; the C++ literal \\\" yields exactly that backslash and
    // quote.
    QCOMPARE(lines.at(3), QStringLiteral("exec \"hdiutil mount \\\"%1\\\" -mountpoint \\\"%1.mount\\\" -noverify "
                                         "-noautoopen\" wait")
                              .arg(image));
    // The bundle folder /Applications/Quorvane.app/ comes from the executable path with
    // Contents/MacOS/Quorvane removed.
    QCOMPARE(lines.at(4), QStringLiteral("exec \"cp -R \\\"%1.mount/Quorvane.app/\\\" \\\"/Applications/Quorvane.app/"
                                         "\\\"\" wait")
                              .arg(image));
    QCOMPARE(lines.at(5), QStringLiteral("exec \"hdiutil unmount \\\"%1.mount\\\" -force\" wait").arg(image));
    QCOMPARE(lines.at(6), QStringLiteral("del \"%1\"").arg(image));
    QCOMPARE(lines.at(7), QStringLiteral("goto finish_update"));
}

// QTEST_GUILESS_MAIN runs the tests on a QCoreApplication. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestUpdateDownload)
#include "tst_updatedownload.moc"
