// Damage in the data file that the start does not meet, met by the check run
// the start begins, seen from outside: the program runs as its own process
// on a prepared home whose list of free pages is overwritten, and a loopback
// proxy answers as the engine. The first result that needs a new page meets
// the damage. One box names the file and what to do; the results wait
// beside the data file; and from the moment the damage is met nothing more
// reaches the data file, not at the close either. (The run's first result
// reached it before: the first write of a session goes into the file at
// once, so that the log of the writes after it begins at that write's mark.)

#include "core/catalog/EngineHosts.h"
#include "tests/support/DataFilePages.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/TemporaryHome.h"
#include "tests/wholeprogram/CheckingProgram.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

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

} // namespace

class TestDamageFromOutside : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resultsOfARunWaitAndTheFileKeepsEveryByte();
};

void TestDamageFromOutside::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.*.debug=false"));
}

void TestDamageFromOutside::resultsOfARunWaitAndTheFileKeepsEveryByte()
{
    TemporaryHome home;
    QVERIFY(home.isValid());
    FixtureHttpServer engine;
    QVERIFY(engine.start());
    engine.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                    FixtureResponse::file(QStringLiteral("checking/ask_page0.html")));
    QStringList keywords;
    for (int i = 0; i < keywordCount; ++i)
        keywords.append(QStringLiteral("damage keyword %1").arg(i));
    QVERIFY(CheckingProgram::prepareHome(site, keywords, askKey));
    const QString dataFile = home.path() + QStringLiteral("/.local/share/Quorvane/data.db");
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

QTEST_GUILESS_MAIN(TestDamageFromOutside)
#include "tst_damagefromoutside.moc"
