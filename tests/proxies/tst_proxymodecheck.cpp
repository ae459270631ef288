// A proxy-mode check through proxies kept in the windows: two loopback
// proxies are added (one by hand with a password, one from a list file), an
// engine variant of a profile is bound to one proxy area, and the check
// service, given the stored list as the main window gives it, sends the
// variant's requests through that proxy only, with its credentials.

#include "ProxyWindowsFixture.h"

#include "core/catalog/EngineHosts.h"
#include "core/checking/CheckTiming.h"
#include "core/checking/KeywordCheckService.h"
#include "core/checking/SqlDbCheckDataSource.h"
#include "core/model/ProxyItem.h"
#include "core/options/ProgramOptions.h"
#include "core/store/OwnedObjects.h"
#include "dialogs/proxies/DialogProxyManage.h"
#include "gui/ModalSeam.h"
#include "tests/support/FixtureHttpServer.h"

#include <QFile>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace proxies;

namespace {

// The profile's domain and engine key serve twice: to duplicate the profile in the store, and
// later to build the "domain#key" area entry the test expects on the bound proxy's row.
const QString shop = QStringLiteral("widgets-shop.com");
const QString askKey = QStringLiteral("Ask_USA_English");
// The credentials the USA fixture proxy demands. The test types them into the add-proxy dialog and
// expects them in the stored row and in the Proxy-Authorization header, but never in any log line.
const QString user = QStringLiteral("alice");
const QString secret = QStringLiteral("Zq7-s3cret-pw");

// Each server, proxy or not, gets the same route for the engine's search host. Whichever server a
// request reaches can answer it, so the request counts, not the answers, show which path it took.
void serveAsk(FixtureHttpServer& server)
{
    server.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                    FixtureResponse::file(QStringLiteral("checking/ask_page0.html")));
}

} // namespace

// There are three fixture servers. One is the application-wide proxy that catches traffic
// bypassing the user's proxies, and there is one per area proxy.
class TestProxyModeCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void checkGoesThroughTheAssignedProxy_data();
    void checkGoesThroughTheAssignedProxy();

private:
    void keepProxiesThroughTheWindows(const QString& area);
    // Any area other than "USA" maps to the German server, so the data rows may only use those two
    // names.
    FixtureHttpServer& proxyOf(const QString& area) { return area == QLatin1String("USA") ? m_usa : m_germany; }

    StoreHome m_store;
    QTemporaryDir m_files;
    LoadedProfiles m_profiles;
    FixtureHttpServer m_internet;
    FixtureHttpServer m_usa;
    FixtureHttpServer m_germany;
};

void TestProxyModeCheck::initTestCase()
{
    // The store is opened and the profile is duplicated with one keyword and one engine. Then the
    // profiles are loaded so the proxy dialogs can list the profile's engine variant.
    QVERIFY(m_store.open());
    QVERIFY(SqlDb::instance()->duplicateProfiles({shop}, {QStringLiteral("blue widgets")}, {askKey}));
    m_profiles.load();
    for (FixtureHttpServer* server : {&m_internet, &m_usa, &m_germany})
        QVERIFY(server->start());
    // Whatever leaves without a proxy of the user's reaches this one.
    QNetworkProxy::setApplicationProxy(m_internet.proxy());
    // Only the USA proxy asks for authentication. The German one stays open, so the two data rows
    // cover a proxy with credentials and one without.
    m_usa.requireProxyAuthentication(user, secret);
    // The check's waits are scaled down to keep the test fast; cleanupTestCase restores 1.0.
    CheckTiming::setScale(0.01);
}

void TestProxyModeCheck::init()
{
    // A strict seam, plus failing on its warnings, turns any unexpected or unanswered modal dialog
    // into a test failure instead of a hang.
    ModalSeam::reset();
    ModalSeam::setStrict(true);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^ModalSeam:|No matching signal")));
    // The proxy table is emptied before each row, so the stored list holds only the two proxies
    // this row adds, in the order it adds them.
    QVERIFY(runSql(QStringLiteral("DELETE FROM proxy")));
    // Routes and request logs are reset for each row, so the counts checked later reflect only
    // this row's check.
    for (FixtureHttpServer* server : {&m_internet, &m_usa, &m_germany}) {
        server->clearRoutes();
        server->clearRequests();
        serveAsk(*server);
    }
}

void TestProxyModeCheck::cleanupTestCase()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy());
    CheckTiming::setScale(1.0);
    m_profiles.reset();
    m_store.close();
}

// The USA proxy is added by hand, the German one comes from a list file;
// the Ask variant of the profile is bound to area.
void TestProxyModeCheck::keepProxiesThroughTheWindows(const QString& area)
{
    // The nested whenModal handlers run once each dialog opens modally. The manager is driven
    // entirely from inside its own exec, including the click that closes it.
    DialogProxyManage manager(m_profiles.session(), nullptr);
    whenModal("DialogProxyManage", [this, area](QDialog* dialog) {
        whenModal("DialogAddProxy", [this](QDialog* add) {
            // The fields are host, the USA server's port, area, user and password.
            fillAndAdd(add, {QStringLiteral("127.0.0.1"), m_usa.port(), QStringLiteral("USA"), user, secret});
        });
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonAddProxy"))->click();

        const QString list = m_files.filePath(QStringLiteral("proxies.csv"));
        QFile file(list);
        if (file.open(QIODevice::WriteOnly))
            file.write("127.0.0.1, " + QByteArray::number(m_germany.port()) + ", Germany\r\n");
        file.close();
        // Two answers are queued for the import: a message box answered OK, then the list file's
        // path for the file chooser.
        ModalSeam::queueAnswer(QMessageBox::Ok);
        ModalSeam::queueAnswer(list);
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonImportProxyFromFile"))->click();

        auto* engines = dialog->findChild<QTreeWidget*>(QStringLiteral("treeWidgetEngines"));
        // The first engine row is the profile's only engine variant. Assigning the chosen area
        // binds that variant to the proxy of that area.
        engines->setCurrentItem(engines->topLevelItem(0));
        dialog->findChild<QComboBox*>(QStringLiteral("comboBoxProxyAreaList"))->setCurrentText(area);
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonAssignProxy"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonClose"))->click();
    });
    QCOMPARE(manager.exec(), int(QDialog::Accepted));
}

void TestProxyModeCheck::checkGoesThroughTheAssignedProxy_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("unused");
    // Each row gives the area to bind and the other area, whose server must see no request.
    QTest::newRow("USA, with a password") << "USA"
                                          << "Germany";
    QTest::newRow("Germany, open") << "Germany"
                                   << "USA";
}

void TestProxyModeCheck::checkGoesThroughTheAssignedProxy()
{
    QFETCH(QString, area);
    QFETCH(QString, unused);
    // The recorder lives from before the windows run until after the check, so a password written
    // to the log at any step shows up in leaks.
    auto log = std::make_unique<LogRecorder>();

    keepProxiesThroughTheWindows(area);
    const QStringList stored = storedProxies();
    // Stored rows are pipe-separated: host, port, area, type, check state, user, password, then a
    // customize marker. The hand-added USA row carries credentials; the imported German row leaves
    // both empty.
    QCOMPARE(stored.size(), 2);
    QVERIFY(stored.at(0).startsWith(
        QStringLiteral("127.0.0.1|%1|USA|HTTP|Not Check|%2|%3|Customize|").arg(m_usa.port()).arg(user, secret)));
    QVERIFY(stored.at(1).startsWith(
        QStringLiteral("127.0.0.1|%1|Germany|HTTP|Not Check|||Customize|").arg(m_germany.port())));
    const QString entry = shop + QLatin1Char('#') + askKey;
    // Area values follow the stored proxy order. The profile#engine entry sits on the chosen
    // area's row and the other row stays empty.
    QCOMPARE(storedAreaValues(),
             area == QLatin1String("USA") ? (QStringList{entry, QString()}) : (QStringList{QString(), entry}));

    // Proxy mode is on only for this check and is switched off again after it, so other tests are
    // unaffected.
    ProgramOptions::instance()->setIsProxyMode(true);
    ProgramOptions::instance()->setResultDepth(10);
    ProgramOptions::instance()->setApplyDelayIndex(0);
    // The proxies are loaded from the store, which is the same list the main window gives the
    // check service.
    const OwnedObjects<ProxyItem> proxies(SqlDb::instance()->loadProxies());
    EngineItem item;
    item.engineName = QStringLiteral("Ask");
    item.language = QStringLiteral("USA_English");
    item.keywordId = QStringLiteral("blue widgets");
    item.proUrl = shop;
    {
        KeywordCheckService service;
        service.setProxyItems(proxies.list());
        service.setDataSource(std::make_shared<SqlDbCheckDataSource>(SqlDb::instance()));
        bool finished = false;
        connect(&service, &KeywordCheckService::checkServiceFinished, this, [&finished] { finished = true; });
        // The check runs from the event loop; the test waits up to ten seconds for the finished
        // signal.
        service.checkEngineItems({&item});
        QVERIFY(QTest::qWaitFor([&finished] { return finished; }, 10000));
        service.setProxyItems({});
    }
    ProgramOptions::instance()->setIsProxyMode(false);
    const QStringList leaks = log->containing(secret);
    log.reset();
    QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(QLatin1Char('\n'))));

    // Rank 1 shows that the served page was fetched and parsed.
    QCOMPARE(item.nupRank, 1);
    // No request reached the application proxy or the unused area's proxy, so the check went only
    // through the bound proxy.
    QCOMPARE(m_internet.requestCount(), 0);
    QCOMPARE(proxyOf(unused).requestCount(), 0);
    const QList<FixtureRequest> received = proxyOf(area).requests();
    QVERIFY(!received.isEmpty());
    const FixtureRequest& last = received.last();
    QVERIFY(last.viaProxy);
    QCOMPARE(last.host, domainForAsk(QStringLiteral("USA")));
    // The expected header is Basic authentication: the UTF-8 bytes of "user:password",
    // base64-encoded.
    const QByteArray credentials = "Basic " + (user + QLatin1Char(':') + secret).toUtf8().toBase64();
    if (area == QLatin1String("USA")) {
        // Asked for credentials first, then given the stored ones.
        QCOMPARE(received.size(), 2);
        QVERIFY(received.first().header("Proxy-Authorization").isEmpty());
        QCOMPARE(last.header("Proxy-Authorization"), credentials);
    } else {
        // The open German proxy answers the first request, so only one arrives and it carries no
        // credentials.
        QCOMPARE(received.size(), 1);
        QVERIFY(last.header("Proxy-Authorization").isEmpty());
    }
}

QTEST_MAIN(TestProxyModeCheck)
#include "tst_proxymodecheck.moc"
