// The live result list: every address of the ten pages the service fetches
// through the (fixture) proxy, the own site's rows, the "Self results"
// filter, fetches that fail or are given up, and opening listed addresses.

#include "core/catalog/EngineLabels.h"
#include "core/checking/CheckTiming.h"
#include "core/checking/KeywordService.h"
#include "dialogs/liveresults/DialogTempResults.h"
#include "dialogs/liveresults/OwnSiteMatcher.h"
#include "core/session/ProfileSession.h"
#include "tests/analysisdialogs/AnalysisFixture.h"
#include "tests/profiledialogs/StrictSeam.h"
#include "tests/support/DesktopOpenRecorder.h"
#include "tests/support/FixtureHttpServer.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QNetworkProxy>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

const QString kSite = QStringLiteral("http://www.example.com");
// Engine keys for the profile. The engine box lists them in this order: this key first, kBing
// second.
const QString kGoogleUk = QStringLiteral("Google_United Kingdom_English");
const QString kBing = QStringLiteral("Bing_USA_English");
// init adds this keyword after "zebra", yet it is listed first because keywords are sorted. It is
// the keyword the fetch asks for.
const QString kKeyword = QStringLiteral("shoes");
// The host the page routes match on. The fixture proxy receives every page request, so routes are
// keyed by host and path.
const QString kGoogleHost = QStringLiteral("www.google.co.uk");

// Reads the saved result page and replaces every %PAGE% placeholder with the page number, so each
// page lists its own addresses. A missing file aborts the whole run through qFatal rather than
// serving an empty page.
QByteArray googlePage(int page)
{
    QFile file(FixtureResponse::resolveDataPath(QStringLiteral("checking_live/google_live.html")));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing saved result page");
    return file.readAll().replace("%PAGE%", QByteArray::number(page));
}

// What the saved page lists, page after page.
QStringList addressesOfPages(int pages)
{
    QStringList addresses;
    // Each page gives three addresses in order: its first result, the own site and its last
    // result. So n pages give 3n entries: 2 pages give 6, 10 pages give 30. Pages count from 0,
    // matching googlePage(0) onwards.
    for (int page = 0; page < pages; ++page) {
        addresses << QStringLiteral("http://www.p%1-first.example/").arg(page)
                  << QStringLiteral("http://www.example.com/")
                  << QStringLiteral("http://www.p%1-last.example/b%C3%BCcher").arg(page);
    }
    return addresses;
}

} // namespace

// The test slots run between init and cleanup, so each gets a fresh fixture store and fixture
// server. Each session comes from openDialog or from the slot itself.
class TestDialogTempResults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void selectorsFollowTheProfile();
    void listsEveryAddressOfTenPages();
    void allPagesFailingLeaveTheTableUnchanged();
    void selectorsAndButtonAreDisabledWhileFetching();
    void closingTheWindowDuringAFetchGivesItUp();
    void deletingTheWindowDuringAFetchIsSafe();
    void selfResultsFilter();
    void ownSiteAddresses_data();
    void ownSiteAddresses();
    void doubleClickOpensOnlyWebAddresses_data();
    void doubleClickOpensOnlyWebAddresses();
    void noStoredProfile();

private:
    // Creates the session here, so it loads whatever profiles and keywords the test added before
    // calling. The returned dialog is already shown.
    std::unique_ptr<DialogTempResults> openDialog();
    // Looks a widget up by object name and type. It returns null when no such child exists.
    template <class T> static T* child(QWidget& dialog, const char* name)
    {
        return dialog.findChild<T*>(QString::fromLatin1(name));
    }
    // Returns the first-column text of each row in table order. With visibleOnly, rows that the
    // "Self results" filter hides are left out.
    static QStringList rows(QWidget& dialog, bool visibleOnly = false);
    // Returns the rows whose first cell has a yellow background, which is how the table marks the
    // own site's addresses.
    static QStringList yellowRows(QWidget& dialog);

    std::unique_ptr<AnalysisFixture> m_fixture;
    std::unique_ptr<ProfileSession> m_session;
    // Serves the saved pages and counts the requests it receives. The application proxy points at
    // it for the length of each test.
    std::unique_ptr<FixtureHttpServer> m_server;
};

void TestDialogTempResults::init()
{
    // StrictSeam::begin pairs with StrictSeam::end in cleanup. Whatever it records in between
    // fails the test there.
    StrictSeam::begin();
    // Timings run at normal scale, so the delays and timers in the tests below are real
    // milliseconds.
    CheckTiming::setScale(1.0);
    m_fixture = std::make_unique<AnalysisFixture>();
    // The service logs every page it asks for.
    QLoggingCategory::setFilterRules(QStringLiteral("quorvane.store.debug=false\nquorvane.checking.debug=false"));
    // One profile with two engines and two keywords. Tests that need more add it before calling
    // openDialog.
    m_fixture->addProfile(kSite, {kGoogleUk, kBing});
    m_fixture->addKeyword(kSite, QStringLiteral("zebra"));
    m_fixture->addKeyword(kSite, kKeyword);
    m_server = std::make_unique<FixtureHttpServer>();
    QVERIFY(m_server->start());
    // The service sets no proxy of its own: the default one reaches the fixture.
    QNetworkProxy::setApplicationProxy(m_server->proxy());
}

void TestDialogTempResults::cleanup()
{
    // Restores "no proxy" first, so requests made after this test do not go to a server that is
    // about to stop. The session is released before the fixture because it was built on the
    // fixture's store.
    QNetworkProxy::setApplicationProxy(QNetworkProxy());
    m_server.reset();
    m_session.reset();
    m_fixture.reset();
    CheckTiming::setScale(1.0);
    // end() returns the problems recorded since begin(). A non-empty text fails the test with that
    // text as the message.
    const QString problems = StrictSeam::end();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

std::unique_ptr<DialogTempResults> TestDialogTempResults::openDialog()
{
    // The window lists what the session has loaded.
    m_session = std::make_unique<ProfileSession>(m_fixture->store());
    m_session->loadProfiles();
    // The dialog has no parent, so the returned unique_ptr is its only owner.
    auto dialog = std::make_unique<DialogTempResults>(m_session.get(), nullptr);
    dialog->show();
    // Keywords are listed alphabetically: "shoes" first.
    return dialog;
}

QStringList TestDialogTempResults::rows(QWidget& dialog, bool visibleOnly)
{
    auto* table = child<QTableWidget>(dialog, "tableWidgetResults");
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (!visibleOnly || !table->isRowHidden(row))
            texts.append(table->item(row, 0)->text());
    }
    return texts;
}

QStringList TestDialogTempResults::yellowRows(QWidget& dialog)
{
    auto* table = child<QTableWidget>(dialog, "tableWidgetResults");
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0)->background().color() == QColor(Qt::yellow))
            texts.append(table->item(row, 0)->text());
    }
    return texts;
}

// The second profile has one engine and one keyword. Choosing it must refill both boxes from that
// profile alone.
void TestDialogTempResults::selectorsFollowTheProfile()
{
    m_fixture->addProfile(QStringLiteral("second.example"), {kBing});
    m_fixture->addKeyword(QStringLiteral("second.example"), QStringLiteral("boots"));
    auto dialog = openDialog();
    auto* engines = child<QComboBox>(*dialog, "comboBoxSearchEngine");
    QCOMPARE(engines->count(), 2);
    QCOMPARE(engines->itemText(0), simpleTextForEngine(kGoogleUk));
    QCOMPARE(engines->itemText(1), simpleTextForEngine(kBing));
    // The first engine entry carries an icon as well as its short label.
    QVERIFY(!engines->itemIcon(0).isNull());
    QCOMPARE(child<QComboBox>(*dialog, "comboBoxKeyword")->itemText(0), kKeyword);
    QCOMPARE(child<QComboBox>(*dialog, "comboBoxKeyword")->itemText(1), QStringLiteral("zebra"));

    child<QComboBox>(*dialog, "comboBoxProfile")->setCurrentIndex(1);
    QCOMPARE(engines->count(), 1);
    QCOMPARE(engines->currentText(), simpleTextForEngine(kBing));
    QCOMPARE(child<QComboBox>(*dialog, "comboBoxKeyword")->currentText(), QStringLiteral("boots"));
}

void TestDialogTempResults::listsEveryAddressOfTenPages()
{
    // One route per page, told apart by the start query item: 0, 10, … 90 for the ten pages.
    for (int page = 0; page < KeywordService::pageCount; ++page)
        m_server->addRoute(FixtureRoute::at(kGoogleHost, "/search").withQueryItem("start", QString::number(10 * page)),
                           FixtureResponse::bytes(googlePage(page), "text/html"));
    auto dialog = openDialog();
    // The checks that follow rely on click() returning only after every page has been fetched and
    // listed.
    child<QPushButton>(*dialog, "pushButtonGetResults")->click();

    QCOMPARE(m_server->requestCount(), KeywordService::pageCount);
    // The last request asks for "shoes", the keyword selected first because of the sorted order.
    QCOMPARE(m_server->lastRequest().queryItem("q"), kKeyword);
    QCOMPARE(rows(*dialog), addressesOfPages(10));
    auto* table = child<QTableWidget>(*dialog, "tableWidgetResults");
    QCOMPARE(table->columnCount(), 1);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("URL"));
    // Ten copies of the own address, one per page, are marked yellow. No other row is marked.
    QCOMPARE(yellowRows(*dialog), QStringList(10, QStringLiteral("http://www.example.com/")));
    QVERIFY(!child<QProgressBar>(*dialog, "progressBar")->isVisible());
    QVERIFY(child<QPushButton>(*dialog, "pushButtonGetResults")->isEnabled());
    QVERIFY(child<QComboBox>(*dialog, "comboBoxProfile")->isEnabled());
}

void TestDialogTempResults::allPagesFailingLeaveTheTableUnchanged()
{
    auto dialog = openDialog();
    // Lists two pages' rows, six addresses, before the fetch, so the test can see they survive it.
    dialog->handleKeywordServiceFinished(addressesOfPages(2));
    // Every request is answered with status 500. All ten pages are still asked for, and none of
    // them replaces the listed rows.
    m_server->setDefaultResponse(FixtureResponse::answer(500, googlePage(7)));
    child<QPushButton>(*dialog, "pushButtonGetResults")->click();

    QCOMPARE(m_server->requestCount(), KeywordService::pageCount);
    QCOMPARE(rows(*dialog), addressesOfPages(2));
    QVERIFY(!child<QProgressBar>(*dialog, "progressBar")->isVisible());
    QVERIFY(child<QPushButton>(*dialog, "pushButtonGetResults")->isEnabled());
    QVERIFY(child<QComboBox>(*dialog, "comboBoxKeyword")->isEnabled());
}

void TestDialogTempResults::selectorsAndButtonAreDisabledWhileFetching()
{
    // Each answer is held back 30 ms, so ten pages take at least 300 ms. The timer at 100 ms
    // therefore fires mid-fetch.
    m_server->setDefaultResponse(FixtureResponse::bytes(googlePage(0), "text/html").withDelay(30));
    auto dialog = openDialog();
    QStringList seen;
    // The dialog is the context object, so the lambda only runs while the dialog exists.
    QTimer::singleShot(100, dialog.get(), [&] {
        auto* bar = child<QProgressBar>(*dialog, "progressBar");
        seen << QString::number(bar->isVisible()) << QString::number(bar->maximum())
             << QString::number(child<QPushButton>(*dialog, "pushButtonGetResults")->isEnabled());
        for (const char* name : {"comboBoxProfile", "comboBoxKeyword", "comboBoxSearchEngine"})
            seen << QString::number(child<QComboBox>(*dialog, name)->isEnabled());
        // A second press does nothing while the first fetch runs.
        child<QPushButton>(*dialog, "pushButtonGetResults")->click();
    });
    child<QPushButton>(*dialog, "pushButtonGetResults")->click();
    // In order: the bar is visible, its maximum is 0 (Qt's busy indicator), the button is
    // disabled, and the three boxes are disabled.
    QCOMPARE(seen, (QStringList{"1", "0", "0", "0", "0", "0"}));
    // Still ten requests: the second press during the fetch started nothing.
    QCOMPARE(m_server->requestCount(), KeywordService::pageCount);
    QCOMPARE(rows(*dialog).size(), 30);
    QVERIFY(child<QPushButton>(*dialog, "pushButtonGetResults")->isEnabled());
}

void TestDialogTempResults::closingTheWindowDuringAFetchGivesItUp()
{
    // With 100 ms per page, rejecting at 250 ms falls during about the third page. That is why
    // fewer than five requests are expected.
    m_server->setDefaultResponse(FixtureResponse::bytes(googlePage(0), "text/html").withDelay(100));
    auto dialog = openDialog();
    // A one-page list of three rows is in place before the fetch, and it must still be there after
    // the fetch is given up.
    dialog->handleKeywordServiceFinished(addressesOfPages(1));
    QTimer::singleShot(250, dialog.get(), [&dialog] { dialog->reject(); });
    child<QPushButton>(*dialog, "pushButtonGetResults")->click();

    QVERIFY(!dialog->isVisible());
    // The page being loaded ends the fetch; nothing more is asked or listed.
    QVERIFY2(m_server->requestCount() < 5, qPrintable(QString::number(m_server->requestCount())));
    QCOMPARE(rows(*dialog), addressesOfPages(1));
    QVERIFY(child<QPushButton>(*dialog, "pushButtonGetResults")->isEnabled());

    // Opened again, the window fetches as before.
    m_server->setDefaultResponse(FixtureResponse::bytes(googlePage(0), "text/html"));
    dialog->show();
    child<QPushButton>(*dialog, "pushButtonGetResults")->click();
    QCOMPARE(rows(*dialog).size(), 30);
}

void TestDialogTempResults::deletingTheWindowDuringAFetchIsSafe()
{
    m_server->setDefaultResponse(FixtureResponse::bytes(googlePage(0), "text/html").withDelay(100));
    m_session = std::make_unique<ProfileSession>(m_fixture->store());
    m_session->loadProfiles();
    // QPointer turns null when the dialog is deleted, which lets the test confirm that the
    // deletion happened while click() was still running.
    QPointer<DialogTempResults> dialog = new DialogTempResults(m_session.get(), nullptr);
    dialog->show();
    // This timer has no context object, so it fires regardless and deletes the dialog during the
    // fetch.
    QTimer::singleShot(250, [&dialog] { delete dialog.data(); });
    // The child is looked up before the click, while the dialog still exists. Nothing touches
    // *dialog after click() returns.
    child<QPushButton>(*dialog, "pushButtonGetResults")->click();
    QVERIFY(dialog.isNull());
    QVERIFY(m_server->requestCount() < 5);
}

void TestDialogTempResults::selfResultsFilter()
{
    auto dialog = openDialog();
    auto* self = child<QRadioButton>(*dialog, "radioButtonSelfResults");
    // Toggling on an empty table does nothing.
    self->setChecked(true);
    child<QRadioButton>(*dialog, "radioButtonAllResults")->setChecked(true);
    // Two pages give six rows. With "Self results" chosen, only the two own-site rows stay
    // visible.
    dialog->handleKeywordServiceFinished(addressesOfPages(2));
    QCOMPARE(rows(*dialog, true).size(), 6);
    self->setChecked(true);
    QCOMPARE(rows(*dialog, true), QStringList(2, QStringLiteral("http://www.example.com/")));

    // A new list arrives while "Self results" is chosen: its rows are filtered
    // too, whatever the rows in their places showed before.
    const QStringList next{QStringLiteral("http://www.example.com/a"), QStringLiteral("http://other.example/"),
                           QStringLiteral("www.example.com/b")};
    // Of the three new rows, the first and third are on the own site. The third has no scheme.
    dialog->handleKeywordServiceFinished(next);
    QCOMPARE(rows(*dialog, true), (QStringList{next.at(0), next.at(2)}));
    child<QRadioButton>(*dialog, "radioButtonAllResults")->setChecked(true);
    QCOMPARE(rows(*dialog, true), next);

    // An empty list keeps the rows.
    dialog->handleKeywordServiceFinished({});
    // An empty list leaves the table as it was: all three rows of next, with none removed.
    QCOMPARE(rows(*dialog), next);
}

void TestDialogTempResults::ownSiteAddresses_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("own");

    // Matching compares hosts while ignoring the scheme, a leading www and letter case. The
    // profile itself may carry a scheme. A subdomain, a longer domain ending elsewhere, or the
    // site named in the query does not count. An empty profile matches nothing.
    QTest::newRow("with www") << "example.com"
                              << "http://www.example.com/page" << true;
    QTest::newRow("https") << "example.com"
                           << "https://example.com/" << true;
    QTest::newRow("without scheme") << "http://www.example.com"
                                    << "example.com/x" << true;
    QTest::newRow("letter case") << "Example.COM"
                                 << "HTTP://WWW.EXAMPLE.COM/" << true;
    QTest::newRow("host inside a longer domain") << "example.com"
                                                 << "http://www.example.com.other.net/" << false;
    QTest::newRow("subdomain") << "example.com"
                               << "http://shop.example.com/" << false;
    QTest::newRow("named in the query") << "example.com"
                                        << "http://other.net/?u=example.com" << false;
    QTest::newRow("other site") << "example.com"
                                << "http://www.example.org/" << false;
    QTest::newRow("no profile") << ""
                                << "http://www.example.com/" << false;
}

void TestDialogTempResults::ownSiteAddresses()
{
    QFETCH(QString, profile);
    QFETCH(QString, address);
    QFETCH(bool, own);
    // The matcher is tested directly, without a dialog.
    QCOMPARE(OwnSiteMatcher(profile).isOwnAddress(address), own);
}

void TestDialogTempResults::doubleClickOpensOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened");
    QTest::newRow("http") << "http://www.p1-first.example/a"
                          << "http://www.p1-first.example/a";
    QTest::newRow("https") << "https://secure.example/"
                           << "https://secure.example/";
    QTest::newRow("listed without scheme") << "www.example.com/b"
                                           << "http://www.example.com/b";
    QTest::newRow("script") << "javascript:alert(1)" << QString();
    QTest::newRow("local file") << "file:///etc/passwd" << QString();
    QTest::newRow("local path") << "/etc/passwd" << QString();
}

void TestDialogTempResults::doubleClickOpensOnlyWebAddresses()
{
    QFETCH(QString, address);
    QFETCH(QString, opened);
    // Records the addresses the dialog asks the desktop to open, instead of opening them.
    DesktopOpenRecorder recorder;
    auto dialog = openDialog();
    // Row 0 is filler, so the address under test sits in row 1, away from the table's first row.
    dialog->handleKeywordServiceFinished({QStringLiteral("http://first.example/"), address});
    // The window must be exposed before visualItemRect gives a usable position to click at.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* table = child<QTableWidget>(*dialog, "tableWidgetResults");
    const QPoint centre = table->visualItemRect(table->item(1, 0)).center();
    // A double click is a press and a release, then a second press that
    // arrives as the double click.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    // An empty "opened" value means nothing may be recorded. Otherwise exactly that one URL is
    // expected.
    QCOMPARE(recorder.urls(), opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
}

void TestDialogTempResults::noStoredProfile()
{
    // The session goes before the fixture it was built on. The new fixture's store holds no
    // profile.
    m_session.reset();
    m_fixture.reset();
    m_fixture = std::make_unique<AnalysisFixture>();
    auto dialog = openDialog();
    for (const char* name : {"comboBoxProfile", "comboBoxKeyword", "comboBoxSearchEngine"})
        QCOMPARE(child<QComboBox>(*dialog, name)->count(), 0);
    // A fetch without an engine asks nothing and lists nothing.
    child<QPushButton>(*dialog, "pushButtonGetResults")->click();
    // With no engine to ask, no request reaches the server and no row is listed.
    QCOMPARE(m_server->requestCount(), 0);
    QCOMPARE(child<QTableWidget>(*dialog, "tableWidgetResults")->rowCount(), 0);
}

QTEST_MAIN(TestDialogTempResults)
#include "tst_dialogtempresults.moc"
