// The update check as the user meets it: the start-up check and the check by
// hand against a loopback update server, its boxes, its sheet and cancel.

#include "config/ProgramVersion.h"
#include "core/options/ProgramOptions.h"
#include "dialogs/updates/CheckUpdatesImpl.h"
#include "dialogs/updates/CheckUpdatesWorker.h"
#include "gui/ModalSeam.h"
#include "net/UpdateAddress.h"
#include "net/Updates.h"
#include "tests/support/DesktopOpenRecorder.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/TemporaryHome.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A server that answers is given time enough on a busy machine; a silent
// one ends the check at the short time-out.
constexpr int kFetchTimeOutMs = 30000;
// Used for the Stall rows, whose server never answers; those rows then require the check to end
// within 5000 ms.
constexpr int kSilentServerTimeOutMs = 400;
// The longest time waitForFinished waits for the finished signal, so a check that never ends fails
// the test instead of hanging it.
constexpr int kFinishWaitMs = 60000;

// The path on the loopback server that init points the update address at, and that the File rows
// serve.
const char* const kUpdatePath = "/updates/test.update";

// Wraps entries in a #COMMON block, the section form these update bodies are built in.
QByteArray commonBlock(const QByteArray& entries)
{
    return "#COMMON{\n" + entries + "}\n";
}

// Builds one program entry with the given version and download page. extra adds attributes such as
// minVersion and minVersionUrl inside the entry.
QByteArray programEntry(const QByteArray& version, const QByteArray& extra = QByteArray())
{
    return " #FILE:0 caption=\"Quorvane\" version=\"" + version +
           "\" installTo=\"this\" url=\"http://downloads.example.invalid/quorvane/\" " + extra + " #END:0\n";
}

// How a row's request is treated: serve the row's body, leave the path without a route, point at a
// port nobody listens on, or accept the request and never answer it.
enum class Serve { File, NotFound, Down, Stall };

} // namespace

// Needed before Serve can be a QTest data column.
Q_DECLARE_METATYPE(Serve)

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void outcomes_data();
    void outcomes();
    void noServerConfiguredSendsNothing_data();
    void noServerConfiguredSendsNothing();
    void addressSetting();
    void everyCheckStoresTheDay();
    void progressDisablesCancel_data();
    void progressDisablesCancel();
    void sheetClosesWhenTheCheckEnds();
    void sheetCancelWhileConnecting_data();
    void sheetCancelWhileConnecting();
    void cancelAtOnceStillEndsTheCheck();

private:
    void configure(CheckUpdatesWorker& worker, int fetchTimeOutMs = kFetchTimeOutMs);
    bool waitForFinished(QSignalSpy& spy);

    TemporaryHome m_home;
    // Made new in init and deleted in cleanup, so each row starts with no routes and a request
    // count of zero.
    FixtureHttpServer* m_server = nullptr;
};

// Each row gets a new server and points the update address at it, so every check goes only to
// loopback. A ModalSeam warning fails the row.
void TestUpdateCheck::init()
{
    ModalSeam::reset();
    ModalSeam::setStrict(true);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^ModalSeam:")));
    m_server = new FixtureHttpServer;
    QVERIFY(m_server->start());
    UpdateAddress::setOverride(m_server->url(QString::fromLatin1(kUpdatePath)).toString());
}

void TestUpdateCheck::cleanup()
{
    // The override is cleared before the server is deleted, so no later test is left with the
    // address of a closed server.
    UpdateAddress::setOverride(QString());
    delete m_server;
    m_server = nullptr;
    ModalSeam::reset();
}

// Shortens the fetch time-out and removes the settle delay so rows finish quickly. Each caller
// applies it before checkUpdates.
void TestUpdateCheck::configure(CheckUpdatesWorker& worker, int fetchTimeOutMs)
{
    worker.updatesThread()->setFetchTimeOut(fetchTimeOutMs);
    worker.updatesThread()->setSettleDelay(0);
}

// Polls in 10 ms steps, handling events, until finished is emitted or 60000 ms have passed. It
// returns true only for exactly one emission whose first argument is false and whose second is
// true.
bool TestUpdateCheck::waitForFinished(QSignalSpy& spy)
{
    QDeadlineTimer deadline(kFinishWaitMs);
    while (spy.count() == 0 && !deadline.hasExpired())
        QTest::qWait(10);
    return spy.count() == 1 && spy.at(0).at(0).toBool() == false && spy.at(0).at(1).toBool() == true;
}

void TestUpdateCheck::outcomes_data()
{
    QTest::addColumn<Serve>("serve");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("byHand");
    QTest::addColumn<QString>("boxTitle"); // empty: no box at all
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QUrl>("opened");
    QTest::addColumn<bool>("pressYes");

    const QString updates = QStringLiteral("Updates");
    const QString center = QStringLiteral("Quorvane Update Center");
    const QString newest = QStringLiteral("You are using the newest version of Quorvane.");
    // The failure, update-center and no-server texts come from the worker itself, so the table
    // keeps up with any change of wording.
    const QString failed = CheckUpdatesWorker::checkFailedText();
    const QUrl page(QStringLiteral("http://downloads.example.invalid/quorvane/"));
    QFile newerFile(QStringLiteral(QUORVANE_TEST_DATA_DIR "/update/newer.update"));
    QVERIFY(newerFile.open(QIODevice::ReadOnly));
    const QByteArray newer = newerFile.readAll();
    QFile newestFile(QStringLiteral(QUORVANE_TEST_DATA_DIR "/update/newest.update"));
    QVERIFY(newestFile.open(QIODevice::ReadOnly));
    const QByteArray same = newestFile.readAll();
    QFile malformedFile(QStringLiteral(QUORVANE_TEST_DATA_DIR "/update/malformed.update"));
    QVERIFY(malformedFile.open(QIODevice::ReadOnly));
    const QByteArray malformed = malformedFile.readAll();

    // Columns in order: how the server is treated, the body, by hand or at start-up, the box
    // title, the box text, the URL expected to be opened, and whether Yes is the queued answer for
    // an update-center box.
    QTest::newRow("newest, by hand") << Serve::File << same << true << updates << newest << QUrl() << true;
    // At start-up nothing newer means no box at all.
    QTest::newRow("newest, start-up") << Serve::File << same << false << QString() << QString() << QUrl() << true;
    QTest::newRow("newer, by hand") << Serve::File << newer << true << center
                                    << CheckUpdatesWorker::updateCenterText("3.6.0") << page << true;
    QTest::newRow("newer, start-up") << Serve::File << newer << false << center
                                     << CheckUpdatesWorker::updateCenterText("3.6.0") << page << true;
    // With minVersion equal to the offered version, the URL opened is minVersionUrl rather than
    // the download url.
    QTest::newRow("minimum version sends to its page")
        << Serve::File
        << commonBlock(programEntry("3.6.0", "minVersion=\"3.6.0\" minVersionUrl=\"https://example.invalid/min\""))
        << false << center << CheckUpdatesWorker::updateCenterText("3.6.0")
        << QUrl(QStringLiteral("https://example.invalid/min")) << true;
    // The version goes into rich text, so < and > are expected as &lt; and &gt; in the box.
    QTest::newRow("version is escaped in the box")
        << Serve::File << commonBlock(programEntry("3.6.0<img>")) << true << center
        << QStringLiteral("There is new version <b>(3.6.0&lt;img&gt;)</b> available, Download now?<br><br><b>Note: "
                          "After the downloading process finished, please quit Quorvane first, then run the setup "
                          "file manually.</b>")
        << page << true;
    // With a file: download url and a javascript: minimum-version url, the row expects no box and
    // no URL opened.
    QTest::newRow("download page that is no web page")
        << Serve::File
        << commonBlock(" #FILE:0 installTo=\"this\" version=\"3.6.0\" url=\"file:///bin/sh\" "
                       "minVersion=\"3.6.0\" minVersionUrl=\"javascript:alert(1)\" #END:0\n")
        << true << QString() << QString() << QUrl() << true;
    // By hand, a malformed file gives the newest-version box, not the failure box.
    QTest::newRow("malformed file, by hand") << Serve::File << malformed << true << updates << newest << QUrl() << true;
    QTest::newRow("malformed file, start-up")
        << Serve::File << malformed << false << QString() << QString() << QUrl() << true;
    // No route is added for NotFound: the server's own answer to an unknown path is used.
    QTest::newRow("404, by hand") << Serve::NotFound << QByteArray() << true << updates << failed << QUrl() << true;
    QTest::newRow("404, start-up") << Serve::NotFound << QByteArray() << false << QString() << QString() << QUrl()
                                   << true;
    // A newer entry behind megabytes of padding: no update file is that big,
    // so it is not read on and the check fails.
    QTest::newRow("oversized file, by hand")
        << Serve::File << (QByteArray(2 * 1024 * 1024, ' ') + newer) << true << updates << failed << QUrl() << true;
    // An empty body counts as a failed check, unlike a malformed one.
    QTest::newRow("empty answer, by hand")
        << Serve::File << QByteArray() << true << updates << failed << QUrl() << true;
    // A refused connection shows the failure box only when the check was started by hand.
    QTest::newRow("server down, by hand") << Serve::Down << QByteArray() << true << updates << failed << QUrl() << true;
    QTest::newRow("server down, start-up")
        << Serve::Down << QByteArray() << false << QString() << QString() << QUrl() << true;
    QTest::newRow("server slow, by hand")
        << Serve::Stall << QByteArray() << true << updates << failed << QUrl() << true;
    QTest::newRow("server slow, start-up")
        << Serve::Stall << QByteArray() << false << QString() << QString() << QUrl() << true;
    // Cancel in the update-center box opens no URL.
    QTest::newRow("newer, Cancel pressed")
        << Serve::File << newer << true << center << CheckUpdatesWorker::updateCenterText("3.6.0") << QUrl() << false;
    // A platform block named from the build's OS and compilation-mode macros, placed after the
    // common block in the body below.
    const QByteArray platformBlock = "#" + QByteArray(CURRENT_OS) + "_" + QByteArray(COMPILATION_MODE) + "{\n";
    // Both entries carry a minimum version; the row expects version 3.7.0 and the platform block's
    // URL to be offered.
    QTest::newRow("first entry with a minimum version wins")
        << Serve::File
        << commonBlock(programEntry("3.6.0", "minVersion=\"3.6\" minVersionUrl=\"http://example.invalid/common\"")) +
               platformBlock +
               programEntry("3.7.0", "minVersion=\"3.7\" minVersionUrl=\"http://example.invalid/platform\"") + "}\n"
        << false << center << CheckUpdatesWorker::updateCenterText("3.7.0")
        << QUrl(QStringLiteral("http://example.invalid/platform")) << true;
}

void TestUpdateCheck::outcomes()
{
    QFETCH(Serve, serve);
    QFETCH(QByteArray, body);
    QFETCH(bool, byHand);
    QFETCH(QString, boxTitle);
    QFETCH(QString, boxText);
    QFETCH(QUrl, opened);
    QFETCH(bool, pressYes);

    switch (serve) {
    case Serve::File:
        m_server->addRoute(FixtureRoute::at(QString(), QString::fromLatin1(kUpdatePath)),
                           FixtureResponse::bytes(body, "text/plain"));
        break;
    case Serve::NotFound:
        break; // the server's default answer
    case Serve::Down:
        // A port the server reports as unused, so the connection is refused and no request reaches
        // m_server. For this reason the request count is not checked for Down.
        UpdateAddress::setOverride(QStringLiteral("http://127.0.0.1:%1%2")
                                       .arg(FixtureHttpServer::unusedPort())
                                       .arg(QLatin1String(kUpdatePath)));
        break;
    case Serve::Stall:
        // Every path stalls: the request is accepted and never answered.
        m_server->addRoute(FixtureRoute::any(), FixtureResponse::stall());
        break;
    }
    // Queues exactly the one answer the row's box needs: Yes or Cancel for the update center, Ok
    // for any other box, and nothing when no box is expected. pendingAnswers must be 0 at the end.
    if (boxTitle == QLatin1String("Quorvane Update Center"))
        ModalSeam::queueAnswer(pressYes ? QMessageBox::Yes : QMessageBox::Cancel);
    else if (!boxTitle.isEmpty())
        ModalSeam::queueAnswer(QMessageBox::Ok);

    // Records each URL the check asks to open, which the row's opened column is compared with.
    DesktopOpenRecorder recorder;
    QWidget mainWindow;
    mainWindow.show();
    QLabel status;
    QPushButton cancel;
    CheckUpdatesWorker worker(nullptr, &mainWindow, &status, &cancel, byHand);
    // Stalling rows get the 400 ms time-out so they end soon; all other rows get the 30000 ms one.
    configure(worker, serve == Serve::Stall ? kSilentServerTimeOutMs : kFetchTimeOutMs);
    QSignalSpy finished(&worker, &CheckUpdatesWorker::finished);
    QElapsedTimer clock;
    clock.start();
    worker.checkUpdates();
    QVERIFY(waitForFinished(finished));
    // 5000 ms leaves room above the 400 ms time-out on a slow machine, yet catches a check that
    // waits for the long time-out.
    if (serve == Serve::Stall)
        QVERIFY2(clock.elapsed() < 5000, "the check must end within its time-out");

    if (serve != Serve::Down)
        QVERIFY(m_server->requestCount() >= 1);
    QVERIFY(ModalSeam::errors().isEmpty());
    QCOMPARE(ModalSeam::pendingAnswers(), 0);
    if (boxTitle.isEmpty()) {
        // Rows without a box must show no prompt of any kind.
        QVERIFY(ModalSeam::calls().isEmpty());
    } else {
        QCOMPARE(ModalSeam::calls().size(), 1);
        QCOMPARE(ModalSeam::lastCall().title, boxTitle);
        QCOMPARE(ModalSeam::lastCall().text, boxText);
        if (boxTitle == QLatin1String("Quorvane Update Center"))
            QCOMPARE(ModalSeam::lastCall().buttons, QMessageBox::Yes | QMessageBox::Cancel);
    }
    QCOMPARE(recorder.count(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty())
        QCOMPARE(recorder.last(), opened);
    // The program goes on: nothing was closed on the server's word.
    QVERIFY(mainWindow.isVisible());
    // The update thread must have stopped by the time finished has arrived.
    QVERIFY(!worker.updatesThread()->isRunning());
}

void TestUpdateCheck::noServerConfiguredSendsNothing_data()
{
    QTest::addColumn<bool>("byHand");
    QTest::newRow("by hand") << true;
    QTest::newRow("start-up") << false;
}

// Runs only when neither the override, the environment variable nor the build gives an update
// address.
void TestUpdateCheck::noServerConfiguredSendsNothing()
{
    QFETCH(bool, byHand);
    UpdateAddress::setOverride(QString());
    qunsetenv("QUORVANE_UPDATE_URL");
    // Checked after clearing both the override and the variable, so a build with a host of its own
    // skips the test.
    if (!UpdateAddress::updateFileUrl().isEmpty())
        QSKIP("this build names an update host");
    if (byHand)
        ModalSeam::queueAnswer(QMessageBox::Ok);

    QTemporaryDir folder;
    ProgramOptions options(folder.path());
    options.load();
    // An old day that a completed check would replace with today.
    options.setLastUpdate(QDate(2007, 1, 1));
    CheckUpdatesWorker worker(&options, nullptr, nullptr, nullptr, byHand);
    QSignalSpy finished(&worker, &CheckUpdatesWorker::finished);
    worker.checkUpdates();
    QCOMPARE(finished.count(), 0); // answered from the event loop, never inside checkUpdates()
    QVERIFY(waitForFinished(finished));
    // Not even one request reached the loopback server.
    QCOMPARE(m_server->requestCount(), 0);
    // No check took place: the day of the last one stays.
    QCOMPARE(options.getLastUpdate(), QDate(2007, 1, 1));
    QCOMPARE(ModalSeam::calls().size(), byHand ? 1 : 0);
    if (byHand) {
        QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Updates"));
        QCOMPARE(ModalSeam::lastCall().text, CheckUpdatesWorker::noUpdateServerText());
    }
}

void TestUpdateCheck::addressSetting()
{
    // Without an override the environment value is used. An override replaces it, and an ftp
    // override gives an empty URL.
    UpdateAddress::setOverride(QString());
    qputenv("QUORVANE_UPDATE_URL", "http://127.0.0.1:1/from-environment.update");
    QCOMPARE(UpdateAddress::updateFileUrl(), QUrl(QStringLiteral("http://127.0.0.1:1/from-environment.update")));
    UpdateAddress::setOverride(QStringLiteral("https://updates.example.invalid/x.update"));
    QCOMPARE(UpdateAddress::updateFileUrl(), QUrl(QStringLiteral("https://updates.example.invalid/x.update")));
    UpdateAddress::setOverride(QStringLiteral("ftp://updates.example.invalid/x.update"));
    QVERIFY(UpdateAddress::updateFileUrl().isEmpty());
    qunsetenv("QUORVANE_UPDATE_URL");

    // The file path depends only on the platform.
    const QString path = UpdateAddress::updateFilePath();
#ifdef Q_OS_MACOS
    QCOMPARE(path, QStringLiteral("/updates/Quorvane-mac.update"));
#else
    QCOMPARE(path, QStringLiteral("/updates/Quorvane-linux.update"));
#endif
    QCOMPARE(UpdateAddress::addressFromHost(QStringLiteral("updates.example.invalid")),
             QStringLiteral("https://updates.example.invalid") + path);
    QCOMPARE(UpdateAddress::addressFromHost(QStringLiteral("http://127.0.0.1:8080/")),
             QStringLiteral("http://127.0.0.1:8080") + path);
    QVERIFY(UpdateAddress::addressFromHost(QString()).isEmpty());
}

void TestUpdateCheck::everyCheckStoresTheDay()
{
    // Also a check whose fetch fails counts as a check.
    QTemporaryDir folder;
    {
        // Scoped so that the options and the worker are destroyed before the folder is read again.
        ProgramOptions options(folder.path());
        options.load();
        options.setLastUpdate(QDate(2007, 1, 1));
        CheckUpdatesWorker worker(&options, nullptr, nullptr, nullptr, false);
        configure(worker);
        QSignalSpy finished(&worker, &CheckUpdatesWorker::finished);
        // Counts saves; exactly one must have happened by the time checkUpdates returns.
        QSignalSpy saved(&options, &ProgramOptions::optionsSaveAfter);
        worker.checkUpdates();
        // The day is stored inside checkUpdates itself, before any answer from the fetch.
        QCOMPARE(options.getLastUpdate(), QDate::currentDate());
        QCOMPARE(saved.count(), 1); // saved as the check starts
        QVERIFY(waitForFinished(finished));
    }
    // A new ProgramOptions on the same folder proves the day was written to disk and not only kept
    // in memory.
    ProgramOptions reread(folder.path());
    reread.load();
    QCOMPARE(reread.getLastUpdate(), QDate::currentDate());
}

void TestUpdateCheck::progressDisablesCancel_data()
{
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<bool>("cancelEnabled");
    QTest::newRow("length announced") << false << false;
    // Without a length the progress stays at 0: the check stays cancellable.
    QTest::newRow("no length") << true << true;
}

void TestUpdateCheck::progressDisablesCancel()
{
    QFETCH(bool, chunked);
    QFETCH(bool, cancelEnabled);
    QFile file(QStringLiteral(QUORVANE_TEST_DATA_DIR "/update/newest.update"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // withChunked sends the body in chunks, with no Content-Length.
    FixtureResponse response = FixtureResponse::bytes(file.readAll(), "text/plain");
    if (chunked)
        response = response.withChunked();
    m_server->addRoute(FixtureRoute::any(), response);
    QLabel status(QStringLiteral("Connecting..."));
    QPushButton cancel;
    CheckUpdatesWorker worker(nullptr, nullptr, &status, &cancel, false);
    configure(worker);
    QSignalSpy finished(&worker, &CheckUpdatesWorker::finished);
    worker.checkUpdates();
    QVERIFY(waitForFinished(finished));
    // The status leaves Connecting... once the check is under way.
    QCOMPARE(status.text(), QStringLiteral("Checking for updates..."));
    // With a known length the progress moves and cancel becomes disabled; in the chunked row it
    // stays enabled.
    QCOMPARE(cancel.isEnabled(), cancelEnabled);
}

void TestUpdateCheck::sheetClosesWhenTheCheckEnds()
{
    QFile file(QStringLiteral(QUORVANE_TEST_DATA_DIR "/update/newest.update"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The 200 ms delay keeps the sheet open long enough for exec to run its own event loop.
    m_server->addRoute(FixtureRoute::any(), FixtureResponse::bytes(file.readAll(), "text/plain").withDelay(200));
    // Ok for the newest-version box shown when the check ends.
    ModalSeam::queueAnswer(QMessageBox::Ok);

    QWidget mainWindow;
    CheckUpdatesImpl sheet(nullptr, &mainWindow, Qt::Sheet);
    QCOMPARE(sheet.objectName(), QStringLiteral("CheckUpdates"));
    QCOMPARE(sheet.windowTitle(), QStringLiteral("Check updates..."));
    // The fixed height, the busy progress bar (maximum 0) and the Cancel button's texts are all
    // checked as part of the sheet's layout.
    QCOMPARE(sheet.height(), 132);
    QCOMPARE(sheet.statusLabel()->text(), QStringLiteral("Connecting..."));
    QCOMPARE(sheet.progressBar()->maximum(), 0);
    QCOMPARE(sheet.cancelButton()->text(), QStringLiteral("Cancel"));
    QCOMPARE(sheet.cancelButton()->accessibleName(), QStringLiteral("Cancel button"));
    // Configured before exec, so the short time-out and zero settle delay apply to the sheet's
    // check.
    configure(*sheet.worker());

    QTimer::singleShot(kFinishWaitMs, &sheet, [&sheet] { sheet.done(42); }); // never hang the suite
    // A sheet closed by the ending check returns 0; a result of 42 would mean the guard timer
    // closed it.
    const int result = sheet.exec();
    QCOMPARE(result, 0);
    QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("You are using the newest version of Quorvane."));
    QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Updates"));
}

void TestUpdateCheck::sheetCancelWhileConnecting_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Escape") << true;
}

void TestUpdateCheck::sheetCancelWhileConnecting()
{
    QFETCH(bool, byEscape);
    m_server->addRoute(FixtureRoute::any(), FixtureResponse::stall());

    QWidget mainWindow;
    CheckUpdatesImpl sheet(nullptr, &mainWindow, Qt::Sheet);
    sheet.worker()->updatesThread()->setFetchTimeOut(2 * kFinishWaitMs); // only the cancel may end it
    QSignalSpy finished(sheet.worker(), &CheckUpdatesWorker::finished);
    sheet.show();
    // Cancel comes only after the server has the request, so it interrupts a connection in
    // progress.
    QVERIFY(m_server->waitForRequests(1));
    if (byEscape)
        QTest::keyClick(&sheet, Qt::Key_Escape);
    else
        sheet.cancelButton()->click();
    QVERIFY(sheet.isVisible() || finished.count() == 1); // Escape alone never drops a running check
    // The cancel button is disabled at once, whichever way the cancel came.
    QVERIFY(!sheet.cancelButton()->isEnabled());
    QVERIFY(waitForFinished(finished));
    // The status keeps the cancelling text until the sheet closes.
    QCOMPARE(sheet.statusLabel()->text(), QStringLiteral("Cancelling... please wait..."));
    QVERIFY(!sheet.isVisible());
    // A cancelled check shows no box at all.
    QVERIFY(ModalSeam::calls().isEmpty());
}

void TestUpdateCheck::cancelAtOnceStillEndsTheCheck()
{
    // Cancel pressed as the check starts, before its thread has begun: the
    // check must still end, or the sheet would stay open for good.
    m_server->addRoute(FixtureRoute::any(), FixtureResponse::stall());
    // Twenty rounds, each cancelling right after checkUpdates, because the order of the cancel and
    // the thread start can differ from run to run.
    for (int round = 0; round < 20; ++round) {
        QLabel status;
        QPushButton cancel;
        CheckUpdatesWorker worker(nullptr, nullptr, &status, &cancel, true);
        worker.updatesThread()->setFetchTimeOut(2 * kFinishWaitMs); // only the cancel may end it
        QSignalSpy finished(&worker, &CheckUpdatesWorker::finished);
        worker.checkUpdates();
        cancel.click();
        // The round number in the message shows which round failed to finish.
        QVERIFY2(waitForFinished(finished), qPrintable(QStringLiteral("round %1").arg(round)));
        // Even a cancel that comes this early sets the cancelling text.
        QCOMPARE(status.text(), QStringLiteral("Cancelling... please wait..."));
    }
    // None of the twenty cancelled checks showed a box.
    QVERIFY(ModalSeam::calls().isEmpty());
}

QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
