// Options > Manage Proxy in the main window: the manager opens with the
// window's profiles, and however it is closed the check service gets the
// stored proxies; the lists it had before are freed once no run can use them.

#include "ProxyWindowsFixture.h"
#include "tests/mainwindow_checks/ChecksFixture.h"

#include "core/checking/KeywordCheckService.h"
#include "core/model/ProxyItem.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QTreeWidget>

using namespace checks;
using proxies::fillAndAdd;
using proxies::whenModal;

namespace {

// Wraps each proxy the service directly owns in a QPointer, so a later check sees a deleted proxy
// as null instead of a dangling pointer; proxies owned by deeper children are not counted.
QList<QPointer<ProxyItem>> proxiesOf(KeywordCheckService* service)
{
    QList<QPointer<ProxyItem>> held;
    for (ProxyItem* proxy : service->findChildren<ProxyItem*>(QString(), Qt::FindDirectChildrenOnly))
        held.append(proxy);
    return held;
}

// True when every pointer has gone null, and also for an empty list, since all_of holds trivially
// on no elements.
bool allGone(const QList<QPointer<ProxyItem>>& proxies)
{
    return std::all_of(proxies.begin(), proxies.end(), [](const QPointer<ProxyItem>& p) { return p.isNull(); });
}

// True when no pointer has gone null; like allGone it is also true for an empty list, so callers
// check the size first where that matters.
bool allAlive(const QList<QPointer<ProxyItem>>& proxies)
{
    return std::none_of(proxies.begin(), proxies.end(), [](const QPointer<ProxyItem>& p) { return p.isNull(); });
}

// Opens the manager from the menu and closes it at once, one way or the other.
void openAndClose(MainWindow* window, bool withCloseButton = false)
{
    // The handler is set up before the menu action fires, because the action is what opens the
    // dialog and the handler is what closes it.
    whenModal("DialogProxyManage", [withCloseButton](QDialog* dialog) {
        if (withCloseButton)
            dialog->findChild<QPushButton*>(QStringLiteral("pushButtonClose"))->click();
        else
            dialog->close();
    });
    trigger(window, "actionManage_Proxy");
}

} // namespace

// Drives Options > Manage Proxy in a loaded main window and checks the proxies the
// KeywordCheckService owns afterwards, through QPointers that show when old ones are freed.
class TestManageProxyWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void managerHandsTheStoredListOver_data();
    void managerHandsTheStoredListOver();
    void listsOfEarlierOpeningsAreFreed();
    void replacedListLivesUntilTheRunEnds();

private:
    // Shared by all cases: started once in initTestCase, then bracketed per case by startCase and
    // finishCase.
    checks::WindowBench m_bench;
};

void TestManageProxyWindow::initTestCase()
{
    QVERIFY(m_bench.start());
}

void TestManageProxyWindow::init()
{
    m_bench.startCase();
    // The proxy table is emptied so each case sees only the proxies it stores itself.
    QVERIFY(proxies::runSql(QStringLiteral("DELETE FROM proxy")));
}

void TestManageProxyWindow::cleanup()
{
    // finishCase returns text about message boxes that appeared during the case; any such text
    // fails the case.
    const QString unexpectedBoxes = m_bench.finishCase();
    QVERIFY2(unexpectedBoxes.isEmpty(), qPrintable(unexpectedBoxes));
}

void TestManageProxyWindow::cleanupTestCase()
{
    m_bench.stop();
}

// Both rows run the same steps and differ only in how the manager is closed, so the hand-over must
// happen on either path.
void TestManageProxyWindow::managerHandsTheStoredListOver_data()
{
    QTest::addColumn<bool>("withCloseButton");
    QTest::newRow("Close") << true;
    QTest::newRow("close box") << false;
}

void TestManageProxyWindow::managerHandsTheStoredListOver()
{
    QFETCH(bool, withCloseButton);
    auto window = loadedWindow();
    auto* service = window->findChild<KeywordCheckService*>();
    // With the table emptied in init, the service starts with no proxies.
    QVERIFY(proxiesOf(service).isEmpty());
    QStringList profilesShown;
    // Everything in this handler runs while the manager is open: read the profile list, add one
    // proxy through the nested add dialog, assign it to the first engine, then close.
    whenModal("DialogProxyManage", [&profilesShown, withCloseButton](QDialog* dialog) {
        auto* profiles = dialog->findChild<QComboBox*>(QStringLiteral("comboBoxProfileList"));
        for (int index = 0; index < profiles->count(); ++index)
            profilesShown << profiles->itemText(index);
        // Registered before the Add click, since that click opens the add dialog.
        whenModal("DialogAddProxy", [](QDialog* add) {
            fillAndAdd(add, {QStringLiteral("10.0.0.5"), 3128, QStringLiteral("USA"), QString(), QString()});
        });
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonAddProxy"))->click();
        auto* engines = dialog->findChild<QTreeWidget*>(QStringLiteral("treeWidgetEngines"));
        // Selecting the first engine gives the assign button a target for the new proxy.
        engines->setCurrentItem(engines->topLevelItem(0));
        dialog->findChild<QPushButton*>(QStringLiteral("pushButtonAssignProxy"))->click();
        if (withCloseButton)
            dialog->findChild<QPushButton*>(QStringLiteral("pushButtonClose"))->click();
        else
            dialog->close();
    });
    trigger(window.get(), "actionManage_Proxy");

    QCOMPARE(profilesShown, (QStringList{QStringLiteral("widgets-shop.com"), QStringLiteral("bluewidget.net")}));
    // One stored row and one proxy held by the service, whichever way the dialog was closed.
    QCOMPARE(proxies::storedProxies().size(), 1);
    QCOMPARE(proxiesOf(service).size(), 1);
    QNetworkAccessManager manager;
    // The manager ends up with the host and port entered in the add dialog, so the proxy handed
    // over is the one assigned to the engine.
    QCOMPARE(service->setProxy(askKey, manager), 0);
    QCOMPARE(manager.proxy().hostName(), QStringLiteral("10.0.0.5"));
    QCOMPARE(manager.proxy().port(), quint16(3128));
}

void TestManageProxyWindow::listsOfEarlierOpeningsAreFreed()
{
    QVERIFY(proxies::storeProxy(QStringLiteral("10.0.1.1"), 80, QStringLiteral("USA"), QStringLiteral("Customize")));
    QVERIFY(proxies::storeProxy(QStringLiteral("10.0.1.2"), 80, QStringLiteral("USA"), QStringLiteral("Customize")));
    auto window = loadedWindow();
    auto* service = window->findChild<KeywordCheckService*>();
    const QList<QPointer<ProxyItem>> atStart = proxiesOf(service);
    QCOMPARE(atStart.size(), 2);
    // Three openings alternate the close paths: 0 and 2 use the Close button, 1 the close box.
    for (int opening = 0; opening < 3; ++opening) {
        openAndClose(window.get(), opening % 2 == 0);
        // Each opening replaces the list with a fresh copy of the two stored proxies rather than
        // adding to it.
        QCOMPARE(proxiesOf(service).size(), 2);
    }
    // No run was going, so none of the proxies loaded at start survives the openings.
    QVERIFY(allGone(atStart));
}

void TestManageProxyWindow::replacedListLivesUntilTheRunEnds()
{
    QVERIFY(proxies::storeProxy(QStringLiteral("10.0.2.1"), 80, QStringLiteral("USA"), QStringLiteral("Customize")));
    // The default routes are cleared and the Ask USA search path stalls, so the check request
    // never answers and the run stays open.
    m_bench.engines.clearRoutes();
    m_bench.engines.addRoute(FixtureRoute::at(domainForAsk(QStringLiteral("USA")), QStringLiteral("/web")),
                             FixtureResponse::stall());
    auto window = loadedWindow();
    auto* service = window->findChild<KeywordCheckService*>();
    const QList<QPointer<ProxyItem>> before = proxiesOf(service);
    trigger(window.get(), "actionUpdate_All_Projects");
    // Waiting for the request makes sure a run is under way before the manager opens.
    QVERIFY(m_bench.engines.waitForRequests(1));

    openAndClose(window.get());
    // A worker may still hold a proxy of the old list.
    QVERIFY(allAlive(before));
    // Two direct children: the one proxy of the old list, still kept, plus its replacement.
    QCOMPARE(proxiesOf(service).size(), 2);

    QVERIFY(cancelRunAndWaitForItsEnd(window.get()));
    // Freeing can lag behind the end of the run, so this polls for up to 2000 ms; afterwards only
    // the new proxy remains.
    QVERIFY(QTest::qWaitFor([&] { return allGone(before); }, 2000));
    QCOMPARE(proxiesOf(service).size(), 1);
}

QTEST_MAIN(TestManageProxyWindow)
#include "tst_manageproxywindow.moc"
