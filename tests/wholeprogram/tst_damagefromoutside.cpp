// Damage in the data file that the start does not meet, met by the check run
// the start begins, seen from outside: the program runs as its own process
// on a prepared home whose list of free pages is overwritten, and a loopback
// proxy answers as the engine. The first result that needs a new page meets
// the damage. One box names the file and what to do; the results wait
// beside the data file; and after the close the data file holds every byte
// it had, the start's own mark included.

#include "core/catalog/EngineHosts.h"
#include "tests/support/DataFilePages.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/TemporaryHome.h"
#include "tests/wholeprogram/CheckingProgram.h"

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
    const QByteArray before = datafilepages::sha256Of(dataFile);

    QProcess program;
    QProcessEnvironment environment = home.programEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("http_proxy"), QStringLiteral("http://127.0.0.1:%1").arg(engine.proxy().port()));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvane.*.debug=false"));
    // The program lists its windows and quits once it has come to rest.
    environment.insert(QStringLiteral("QUORVANE_QUIT_AFTER_MS"), QStringLiteral("1500"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUORVANE_EXECUTABLE), {QStringLiteral("-forcenewinstance")});
    QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
    QVERIFY(program.waitForFinished(240000));
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(engine.requestCount() > 0, "the program never reached the engine through the proxy");

    // One box, naming the file.
    QVERIFY2(errors.count(QLatin1String("quorvane: visible window QMessageBox ")) == 1, qPrintable(errors));
    QVERIFY2(errors.contains(QStringLiteral("quorvane: message box text \"The data file %1 is damaged").arg(dataFile)),
             qPrintable(errors));
    // The results wait beside the file; the file itself is as it was.
    QVERIFY2(QFileInfo(dataFile + QStringLiteral("-waiting")).size() > 0, qPrintable(errors));
    QVERIFY(datafilepages::sha256Of(dataFile) == before);
}

QTEST_GUILESS_MAIN(TestDamageFromOutside)
#include "tst_damagefromoutside.moc"
