// The automatic export after the start-up update, seen from outside: the
// program runs as its own process on a prepared home whose options ask for
// an update of all profiles at start and an export afterwards, a loopback
// proxy answers as the engine, and the report folder is looked at once the
// program has ended. Reports written: one per profile, and the window says
// "Auto export report finished!". A folder that cannot be made, or a disk
// that is full (a preloaded stand-in fails every write into the folder with
// ENOSPC): no new file, an earlier report kept, and one notice for the three
// profiles that names the folder and the cause.

#include "StartupCheckHome.h"
#include "core/catalog/EngineHosts.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/TemporaryHome.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QStringDecoder>
#include <QTest>

#include <memory>

namespace {

const QString askKey = QStringLiteral("Ask_USA_English");
// The program lists its windows and quits this long after it has come to
// rest (here: the export's box waits for the user).
constexpr int quitAfterMs = 1000;

} // namespace

class TestAutoExportFromOutside : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exportAfterTheStartupUpdate_data();
    void exportAfterTheStartupUpdate();

private:
    // The options and the data file of the current home, written as the program would.
    static void prepareHome(const QString& folder);
    // fullFolder: where the disk is full for the program (none when empty).
    QString runProgram(const TemporaryHome& home, const QString& fullFolder);

    FixtureHttpServer m_engine;
};

void TestAutoExportFromOutside::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
    QVERIFY(m_engine.start());
    m_engine.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                      FixtureResponse::file(QStringLiteral("checking/ask_page0.html")));
}

void TestAutoExportFromOutside::prepareHome(const QString& folder)
{
    ProgramOptions* options = startupcheck::prepareOptions();
    options->setAutoExportProfilesData(true);
    options->setAutoExportLocation(folder);
    options->setAutoExportFormat(QStringLiteral("CSV"));
    SqlDb* store = SqlDb::instance();
    QVERIFY(store->duplicateProfiles({QStringLiteral("widgets-shop.com")},
                                     {QStringLiteral("blue widgets"), QStringLiteral("red widgets")}, {askKey}));
    QVERIFY(store->duplicateProfiles({QStringLiteral("bluewidget.net")}, {QStringLiteral("widgets")}, {askKey}));
    QVERIFY(store->duplicateProfiles({QStringLiteral("gadgets.example")}, {QStringLiteral("gadgets")}, {askKey}));
    startupcheck::finishHome();
}

// Runs the program until it quits by itself; what it wrote on stderr.
QString TestAutoExportFromOutside::runProgram(const TemporaryHome& home, const QString& fullFolder)
{
    QProcess program;
    QProcessEnvironment environment = home.programEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QUORVANE_QUIT_AFTER_MS"), QString::number(quitAfterMs));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvane.*.debug=false"));
    // The user's proxy setting is how the engine is reached.
    environment.insert(QStringLiteral("http_proxy"),
                       QStringLiteral("http://127.0.0.1:%1").arg(m_engine.proxy().port()));
    if (!fullFolder.isEmpty()) {
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUORVANE_NOSPACE_SHIM));
        environment.insert(QStringLiteral("QUORVANE_TEST_FULL_FOLDER"), fullFolder);
    }
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUORVANE_EXECUTABLE), {QStringLiteral("-forcenewinstance")});
    if (!program.waitForStarted(5000) || !program.waitForFinished(quitAfterMs + 60000)) {
        program.kill();
        program.waitForFinished(5000);
        return QStringLiteral("the program did not run to its end");
    }
    return QString::fromLocal8Bit(program.readAllStandardError());
}

void TestAutoExportFromOutside::exportAfterTheStartupUpdate_data()
{
    QTest::addColumn<QString>("folderState"); // "writable", "cannot be made", "disk full"
    QTest::addColumn<QString>("boxLine");
    QTest::addColumn<QString>("textLine"); // %1: the folder

    const QString nothingWritten = QStringLiteral(
        "quorvane: message box text \"No report was exported: no report could be written into the folder "
        "<b>%1</b>.<p>%2</p>\"");
    QTest::newRow("reports written")
        << "writable"
        << "quorvane: visible window QMessageBox \"Auto Export\" [Yes,*No]"
        << "quorvane: message box text \"Auto export report finished! Do you want to open the report folder? "
           "<p>Click 'Yes' to open the folder, click 'No' to close this dialog.\"";
    QTest::newRow("folder cannot be made")
        << "cannot be made"
        << "quorvane: visible window QMessageBox \"Auto Export\" [*OK]"
        << nothingWritten.arg(QStringLiteral("%1"),
                              QStringLiteral("The folder <b>%1</b> does not exist and could not be created."));
    QTest::newRow("disk full") << "disk full"
                               << "quorvane: visible window QMessageBox \"Auto Export\" [*OK]"
                               << nothingWritten.arg(QStringLiteral("%1"),
                                                     QStringLiteral("The disk of the folder <b>%1</b> is full."));
}

void TestAutoExportFromOutside::exportAfterTheStartupUpdate()
{
    QFETCH(QString, folderState);
    QFETCH(QString, boxLine);
    QFETCH(QString, textLine);
    TemporaryHome home;
    QVERIFY(home.isValid());
    QString folder = home.path() + QStringLiteral("/reports");
    const bool writable = folderState == QLatin1String("writable");
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    const QString earlierReport = QStringLiteral("bluewidget.net(%1).csv").arg(day);
    if (folderState == QLatin1String("cannot be made")) {
        // A file where the folder's parent should be: nobody can write there.
        QFile blocker(home.path() + QStringLiteral("/blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        folder = blocker.fileName() + QStringLiteral("/reports");
    } else if (folderState == QLatin1String("disk full")) {
        // An earlier report of today, which a full disk must not empty.
        QVERIFY(QDir().mkpath(folder));
        QFile earlier(QDir(folder).filePath(earlierReport));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        QVERIFY(earlier.write("earlier") == 7);
    }
    prepareHome(folder);
    m_engine.clearRequests();

    const QString errors = runProgram(home, folderState == QLatin1String("disk full") ? folder : QString());
    QVERIFY2(m_engine.requestCount() == 4, qPrintable(errors));
    QVERIFY2(errors.contains(boxLine + QLatin1Char('\n')), qPrintable(errors));
    const QString boxText = textLine.contains(QLatin1String("%1")) ? textLine.arg(folder) : textLine;
    QVERIFY2(errors.contains(boxText + QLatin1Char('\n')), qPrintable(errors));
    // One notice for the three profiles: no other box came before or after.
    QCOMPARE(errors.count(QStringLiteral("visible window QMessageBox")), 1);

    const QStringList reports = QDir(folder).entryList(QDir::Files, QDir::Name);
    if (folderState == QLatin1String("disk full")) {
        QCOMPARE(reports, QStringList{earlierReport});
        QFile earlier(QDir(folder).filePath(earlierReport));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        return;
    }
    if (!writable) {
        QVERIFY(reports.isEmpty());
        return;
    }
    QCOMPARE(reports, QStringList({earlierReport, QStringLiteral("gadgets.example(%1).csv").arg(day),
                                   QStringLiteral("widgets-shop.com(%1).csv").arg(day)}));
    QFile report(QDir(folder).filePath(reports.last()));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QString text = QStringDecoder(QStringConverter::Utf16)(report.readAll());
    QVERIFY2(text.contains(QLatin1String("blue widgets")) && text.contains(QLatin1String("red widgets")),
             qPrintable(text));
}

QTEST_GUILESS_MAIN(TestAutoExportFromOutside)
#include "tst_autoexportfromoutside.moc"
