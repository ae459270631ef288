// Proxy records and the areas assigned to them.
#include "core/model/ProxyItem.h"
#include "core/store/SqlDb.h"
#include "tests/store/StoreFixture.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Tests SqlDb's proxy records and the engines column holding each proxy's assigned areas, using a
// newly opened store file for each test. Proxies go in through appendProxy and come back through
// loadProxies or straight from the file. Assignments are written per country with
// updateProxyAreaAssigned or setProxyAreaForAll, then queried with isProxyAssigned and the
// allAssignedArea methods. The final test sends all log output to recordMessage and checks that
// the store's debug logging never contains the password kSecret.
const QString kSecret = QStringLiteral("s3cr3t-Pa55");

// The handler can be called from any thread that logs, so appends to the list take this lock.
QMutex s_messagesMutex;
QStringList s_messages;

// While installed it replaces the default handler: every message of every type is kept, and none
// is printed.
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker lock(&s_messagesMutex);
    s_messages.append(message);
}

} // namespace

class TestSqlDbProxies : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void noProxies();
    void loadReadsEveryColumnInIdOrder();
    void nullColumnsReadAsNoText();
    void sameAddressAndPortIsAddedOnce();
    void newProxyTakesItsCountrysAssignments();
    void assignmentMatchesExactly_data();
    void assignmentMatchesExactly();
    void removingACountrysLastProxyDropsItsAssignments();
    void clearAndSetForAll();
    void statusUpdate();
    void passwordsNeverReachDebugOutput();

private:
    // Fixed type HTTP, status Unknown, user name user and method GET. A QVERIFY inside a helper
    // only returns from the helper, so a failed add is reported but the calling test carries on.
    void addProxy(const QString& address, int port, const QString& country,
                  const QString& password = QStringLiteral("pw"));
    // Passed as the address so that the insert fails; see passwordsNeverReachDebugOutput.
    static QString nullText() { return QString(); }

    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    SqlDb* m_store = nullptr;
};

// Runs before every test function, so each test starts with its own data.db in a new temporary
// directory.
void TestSqlDbProxies::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("data.db"));
    m_store = m_fixture->openStore(m_path);
    QVERIFY(m_store->isOpen());
}

// The store lets go of its file before the directory holding it is deleted.
void TestSqlDbProxies::cleanup()
{
    m_fixture.reset();
    m_dir.reset();
}

void TestSqlDbProxies::addProxy(const QString& address, int port, const QString& country, const QString& password)
{
    QVERIFY(m_store->appendProxy(address, port, country, QStringLiteral("HTTP"), QStringLiteral("Unknown"),
                                 QStringLiteral("user"), password, QStringLiteral("GET")));
}

// With no proxies, every query answers with empty text, an empty list or false rather than
// failing.
void TestSqlDbProxies::noProxies()
{
    QVERIFY(m_store->loadProxies().isEmpty());
    QCOMPARE(m_store->allAssignedAreaString(), QStringLiteral(""));
    QVERIFY(m_store->allAssignedAreaStringList().isEmpty());
    QVERIFY(!m_store->isProxyAssigned(QStringLiteral("site.example"), QStringLiteral("Google_USA_English")));
    QCOMPARE(m_store->enginesForProxyCountry(QStringLiteral("Germany")), QStringLiteral(""));
    QCOMPARE(m_store->sameAreaEnginesValue(QStringLiteral("Germany")), QStringLiteral(""));
}

// Items come back in insertion order, with each column in its own field.
void TestSqlDbProxies::loadReadsEveryColumnInIdOrder()
{
    QVERIFY(m_store->appendProxy(QStringLiteral("proxy-b.test"), 3128, QStringLiteral("Germany"),
                                 QStringLiteral("SOCKS5"), QStringLiteral("Good"), QStringLiteral("bob"),
                                 QStringLiteral("pw-b"), QStringLiteral("CONNECT")));
    addProxy(QStringLiteral("proxy-a.test"), 8080, QStringLiteral("France"));
    const QList<ProxyItem*> proxies = m_store->loadProxies();
    QCOMPARE(proxies.size(), 2);
    const ProxyItem* first = proxies.at(0);
    // The store is each item's QObject parent, so the items are deleted along with the store and
    // the test never frees them.
    QCOMPARE(first->parent(), m_store);
    QCOMPARE(first->address, QStringLiteral("proxy-b.test"));
    QCOMPARE(first->port, 3128);
    QCOMPARE(first->country, QStringLiteral("Germany"));
    QCOMPARE(first->type, QStringLiteral("SOCKS5"));
    QCOMPARE(first->status, QStringLiteral("Good"));
    QCOMPARE(first->username, QStringLiteral("bob"));
    QCOMPARE(first->password, QStringLiteral("pw-b"));
    QCOMPARE(first->method, QStringLiteral("CONNECT"));
    // A proxy added without assignments reads back with empty, non-null engines text.
    QCOMPARE(first->engines, QStringLiteral(""));
    QVERIFY(!first->engines.isNull());
    QVERIFY(!first->isFailed);
    QCOMPARE(proxies.at(1)->address, QStringLiteral("proxy-a.test"));
    // Each call hands out new objects.
    QVERIFY(m_store->loadProxies().at(0) != first);
}

void TestSqlDbProxies::nullColumnsReadAsNoText()
{
    // A row of an older layout: only the address and port.
    QVERIFY(StoreFixture::execute(m_path, QStringLiteral("INSERT INTO proxy(address) VALUES('old.test')")));
    const QList<ProxyItem*> proxies = m_store->loadProxies();
    QCOMPARE(proxies.size(), 1);
    // Missing columns read as port 0 and as null, not empty, strings.
    QCOMPARE(proxies.at(0)->port, 0);
    QVERIFY(proxies.at(0)->password.isNull());
    QVERIFY(proxies.at(0)->engines.isNull());
    // As an assigned-areas value, NULL is no assignment.
    QCOMPARE(m_store->allAssignedAreaStringList(), QStringList({QStringLiteral("")}));
}

// A second add with the same address and port is ignored rather than updating the row, so the
// first row keeps Germany; the add still reports success, since addProxy verifies it. A different
// port makes a separate proxy.
void TestSqlDbProxies::sameAddressAndPortIsAddedOnce()
{
    addProxy(QStringLiteral("proxy.test"), 8080, QStringLiteral("Germany"));
    addProxy(QStringLiteral("proxy.test"), 8080, QStringLiteral("France"));
    QVERIFY(m_store->isProxyExist(QStringLiteral("proxy.test"), 8080));
    QVERIFY(!m_store->isProxyExist(QStringLiteral("proxy.test"), 8081));
    addProxy(QStringLiteral("proxy.test"), 8081, QStringLiteral("France"));
    const QList<ProxyItem*> proxies = m_store->loadProxies();
    QCOMPARE(proxies.size(), 2);
    QCOMPARE(proxies.at(0)->country, QStringLiteral("Germany"));
}

// An assignment made for Germany is copied into de2.test, a Germany proxy added afterwards;
// fr1.test, in France, starts with empty text. rows.at(1) is de2.test and rows.at(2) is fr1.test.
void TestSqlDbProxies::newProxyTakesItsCountrysAssignments()
{
    const QString entry = QStringLiteral("site.example#Google_USA_English");
    addProxy(QStringLiteral("de1.test"), 80, QStringLiteral("Germany"));
    QVERIFY(m_store->updateProxyAreaAssigned(entry, QStringLiteral("Germany")));
    addProxy(QStringLiteral("de2.test"), 80, QStringLiteral("Germany"));
    addProxy(QStringLiteral("fr1.test"), 80, QStringLiteral("France"));
    const QList<QVariantList> rows =
        StoreFixture::rows(m_path, QStringLiteral("SELECT address, engines, typeof(engines) FROM proxy ORDER BY id"));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(1).at(1).toString(), entry);
    QCOMPARE(rows.at(2).at(1).toString(), QStringLiteral(""));
    // typeof text confirms that an empty string was stored, not NULL.
    QCOMPARE(rows.at(2).at(2).toString(), QStringLiteral("text"));
    QCOMPARE(m_store->enginesForProxyCountry(QStringLiteral("Germany")), entry);
    QCOMPARE(m_store->sameAreaEnginesValue(QStringLiteral("Germany")), entry);
    // The entry appears once, although both Germany proxies hold it.
    QCOMPARE(m_store->allAssignedAreaString(), entry);
}

// A value holds url#key entries separated by commas, and an empty entry between two commas is
// allowed. Url and key must match whole and with the same letter case, while text after a second
// '#' does not stop a match.
void TestSqlDbProxies::assignmentMatchesExactly_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("assigned");
    const QString value = QStringLiteral("site.example#Google_USA_English,,other.example#Bing_Canada_French");
    QTest::newRow("first entry") << value << "site.example"
                                 << "Google_USA_English" << true;
    QTest::newRow("second entry") << value << "other.example"
                                  << "Bing_Canada_French" << true;
    QTest::newRow("url in another letter case") << value << "Site.example"
                                                << "Google_USA_English" << false;
    QTest::newRow("key of another profile") << value << "other.example"
                                            << "Google_USA_English" << false;
    QTest::newRow("key in another letter case") << value << "site.example"
                                                << "google_USA_English" << false;
    QTest::newRow("text after a second #") << QStringLiteral("site.example#Google_USA_English#extra") << "site.example"
                                           << "Google_USA_English" << true;
    QTest::newRow("url prefix only") << value << "site"
                                     << "Google_USA_English" << false;
}

void TestSqlDbProxies::assignmentMatchesExactly()
{
    QFETCH(QString, value);
    QFETCH(QString, url);
    QFETCH(QString, key);
    QFETCH(bool, assigned);
    // fr1.test stays unassigned, so only the value stored for Germany decides the answer.
    addProxy(QStringLiteral("de1.test"), 80, QStringLiteral("Germany"));
    addProxy(QStringLiteral("fr1.test"), 80, QStringLiteral("France"));
    QVERIFY(m_store->updateProxyAreaAssigned(value, QStringLiteral("Germany")));
    QCOMPARE(m_store->isProxyAssigned(url, key), assigned);
}

// Removing de1.test, Germany's only proxy, removes its assignment along with it, while France's
// assignment stays.
void TestSqlDbProxies::removingACountrysLastProxyDropsItsAssignments()
{
    addProxy(QStringLiteral("de1.test"), 80, QStringLiteral("Germany"));
    addProxy(QStringLiteral("fr1.test"), 80, QStringLiteral("France"));
    // The return values are not checked; the isProxyAssigned check below shows the first write
    // took effect.
    m_store->updateProxyAreaAssigned(QStringLiteral("a.example#Google_USA_English"), QStringLiteral("Germany"));
    m_store->updateProxyAreaAssigned(QStringLiteral("b.example#Bing_USA_English"), QStringLiteral("France"));
    QVERIFY(m_store->isProxyAssigned(QStringLiteral("a.example"), QStringLiteral("Google_USA_English")));
    QVERIFY(m_store->removeProxy(QStringLiteral("de1.test"), 80));
    QVERIFY(!m_store->isProxyAssigned(QStringLiteral("a.example"), QStringLiteral("Google_USA_English")));
    QVERIFY(m_store->isProxyAssigned(QStringLiteral("b.example"), QStringLiteral("Bing_USA_English")));
    QCOMPARE(m_store->loadProxies().size(), 1);
}

// setProxyAreaForAll gives both Germany proxies the same value and leaves France empty. The list
// has one entry per distinct value: the Germany value and the empty one.
void TestSqlDbProxies::clearAndSetForAll()
{
    addProxy(QStringLiteral("de1.test"), 80, QStringLiteral("Germany"));
    addProxy(QStringLiteral("de2.test"), 81, QStringLiteral("Germany"));
    addProxy(QStringLiteral("fr1.test"), 80, QStringLiteral("France"));
    const QString all = QStringLiteral("a.example#Google_USA_English,a.example#Bing_USA_English");
    QVERIFY(m_store->setProxyAreaForAll(all, QStringLiteral("Germany")));
    QCOMPARE(m_store->allAssignedAreaStringList(), QStringList({all, QStringLiteral("")}));
    QVERIFY(m_store->isProxyAssigned(QStringLiteral("a.example"), QStringLiteral("Bing_USA_English")));

    // Every row ends up with empty text, not NULL, as the count of engines='' being 3 shows.
    QVERIFY(m_store->clearAllAssignedArea());
    QCOMPARE(m_store->allAssignedAreaString(), QStringLiteral(""));
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT count(*) FROM proxy WHERE engines=''"))
                 .value(0)
                 .value(0)
                 .toInt(),
             3);
}

// Only the row matching both address and port changes, so de1.test port 80 keeps Unknown.
void TestSqlDbProxies::statusUpdate()
{
    addProxy(QStringLiteral("de1.test"), 80, QStringLiteral("Germany"));
    addProxy(QStringLiteral("de1.test"), 81, QStringLiteral("Germany"));
    QVERIFY(m_store->updateProxyStatus(QStringLiteral("de1.test"), 81, QStringLiteral("Bad")));
    const QList<ProxyItem*> proxies = m_store->loadProxies();
    QCOMPARE(proxies.at(0)->status, QStringLiteral("Unknown"));
    QCOMPARE(proxies.at(1)->status, QStringLiteral("Bad"));
}

// Turns on the quorvane.store.debug category and records every message while proxies using kSecret
// as their password are added, loaded and matched, plus one failing add. The positive checks show
// the log really was captured, so the final loop, which rejects any message containing kSecret, is
// not passing over an empty log.
void TestSqlDbProxies::passwordsNeverReachDebugOutput()
{
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.store.debug=true"));
    s_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);

    addProxy(QStringLiteral("de1.test"), 80, QStringLiteral("Germany"), kSecret);
    m_store->updateProxyAreaAssigned(QStringLiteral("a.example#Google_USA_English"), QStringLiteral("Germany"));
    addProxy(QStringLiteral("de2.test"), 80, QStringLiteral("Germany"), kSecret);
    m_store->loadProxies();
    m_store->isProxyAssigned(QStringLiteral("a.example"), QStringLiteral("Google_USA_English"));
    // A failing insert (the address may not be NULL) is reported, still
    // without the password.
    QVERIFY(!m_store->appendProxy(nullText(), 80, QStringLiteral("Germany"), QStringLiteral("HTTP"),
                                  QStringLiteral("Unknown"), QStringLiteral("user"), kSecret, QStringLiteral("GET")));

    // The previous handler and the category's off state are restored before any check below can
    // return early.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.store.debug=false"));
    // The debug output was on: the assignment test did log its entries.
    QVERIFY(s_messages.join(QLatin1Char('\n')).contains(QStringLiteral("a.example#Google_USA_English")));
    QVERIFY(s_messages.join(QLatin1Char('\n')).contains(QStringLiteral("adding a proxy failed")));
    for (const QString& message : std::as_const(s_messages))
        QVERIFY2(!message.contains(kSecret), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestSqlDbProxies)
#include "tst_sqldbproxies.moc"
