// Reading the keywords meta tag of a site: which address is fetched, how the
// page is decoded, which words a tag gives, and the fetch dialog against a
// loopback site (words listed, redirects, errors, silence, https).

#include "dialogs/profiles/GetMetaKeywordsDialog.h"
#include "dialogs/profiles/MetaKeywordsPage.h"
#include "gui/ModalSeam.h"
#include "tests/profiledialogs/StrictSeam.h"
#include "tests/support/FixtureHttpServer.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QNetworkProxy>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {

// Builds a minimal page with one keywords tag, double-quoted and with name before content. The
// optional head goes before the tag, where the tests put a charset declaration. The content is
// spliced in raw, so its bytes reach the page unchanged.
QByteArray pageWithTag(const QByteArray& content, const QByteArray& head = QByteArray())
{
    return "<html><head>" + head + "<meta name=\"keywords\" content=\"" + content + "\"></head><body></body></html>";
}

// Title and text of the information box the dialog shows when fetching fails.
const QString kErrorTitle = QStringLiteral("Get keywords error");
const QString kErrorText = QStringLiteral("There is an error when getting meta keywords, please make sure the website "
                                          "URL is right and your computer system is online now.");
// Title and text of the box shown when the page has no keywords to offer.
const QString kEmptyTitle = QStringLiteral("Empty meta keywords");
const QString kEmptyText = QStringLiteral("Can not get the meta keywords!");

// Collects the checked rows of keywordListWidget in row order. This lets tests check that the
// words shown to the user match selectedKeywords.
QStringList listed(const GetMetaKeywordsDialog& dialog)
{
    QStringList words;
    const auto* list = dialog.findChild<QListWidget*>(QStringLiteral("keywordListWidget"));
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Checked)
            words.append(list->item(row)->text());
    }
    return words;
}

} // namespace

class MetaKeywordsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addressToFetch_data();
    void addressToFetch();
    void wordsOfTheTag_data();
    void wordsOfTheTag();
    void pageIsDecodedByItsCharsetOrLatin1_data();
    void pageIsDecodedByItsCharsetOrLatin1();

    void dialogIsOpenWhileThePageTravels();
    void fetchOutcome_data();
    void fetchOutcome();
    void silentServerEndsAtTheDeadline();
    void httpsAddressIsFetchedOverHttps();
    void untickedWordsAreLeftOut();
    void abandonedFetchEndsAndGoesAway_data();
    void abandonedFetchEndsAndGoesAway();
};

void MetaKeywordsTest::init()
{
    StrictSeam::begin();
}

void MetaKeywordsTest::cleanup()
{
    // The application proxy is reset first. httpsAddressIsFetchedOverHttps sets one, and it would
    // otherwise route every later test's requests.
    QNetworkProxy::setApplicationProxy(QNetworkProxy());
    const QString seamProblems = StrictSeam::end();
    QVERIFY2(seamProblems.isEmpty(), qPrintable(seamProblems));
}

void MetaKeywordsTest::addressToFetch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fetched"); // empty: nothing is fetched

    QTest::newRow("no scheme") << "www.example.com"
                               << "http://www.example.com";
    // Surrounding blanks are trimmed and http is added when no scheme is given; the port and path
    // stay.
    QTest::newRow("blanks and a port") << "  127.0.0.1:8080/shop "
                                       << "http://127.0.0.1:8080/shop";
    QTest::newRow("host and port only") << "localhost:8080"
                                        << "http://localhost:8080";
    QTest::newRow("http kept") << "http://www.example.com/a?b=1"
                               << "http://www.example.com/a?b=1";
    // A capitalised scheme comes out in lower case.
    QTest::newRow("capitals kept as http") << "HTTP://www.example.com"
                                           << "http://www.example.com";
    QTest::newRow("https kept") << "https://www.example.com/"
                                << "https://www.example.com/";
    QTest::newRow("https in capitals") << "Https://www.example.com"
                                       << "https://www.example.com";
    // Only http and https are fetched. Other schemes, empty or blank input, and a scheme with no
    // host all give an invalid URL.
    QTest::newRow("other scheme") << "ftp://files.example.com/"
                                  << "";
    QTest::newRow("local file") << "file:///etc/passwd"
                                << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blank") << "   "
                           << "";
    QTest::newRow("no host") << "http://"
                             << "";
}

void MetaKeywordsTest::addressToFetch()
{
    QFETCH(QString, typed);
    QFETCH(QString, fetched);
    const QUrl url = MetaKeywordsPage::addressToFetch(typed);
    // An empty expected string means the URL must be invalid. Its text is printed if it is not.
    if (fetched.isEmpty()) {
        QVERIFY2(!url.isValid(), qPrintable(url.toString()));
        return;
    }
    QCOMPARE(url.toString(), fetched);
}

void MetaKeywordsTest::wordsOfTheTag_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("tagFound");
    QTest::addColumn<QStringList>("words");

    // Commas and runs of white space, including the no-break space, separate words. Pieces are
    // trimmed and empty pieces dropped. Entities stay undecoded and repeats are kept.
    QTest::newRow("commas, blanks and an empty piece") << QString::fromLatin1(pageWithTag("seo, rank tracker , ,tools"))
                                                       << true << QStringList{"seo", "rank tracker", "tools"};
    QTest::newRow("runs of white space") << QString::fromLatin1(pageWithTag("seo  rank \t\n tools")) << true
                                         << QStringList{"seo", "rank", "tools"};
    QTest::newRow("no-break space") << QStringLiteral("<meta name=\"keywords\" content=\"seo\u00a0rank\">") << true
                                    << QStringList{"seo", "rank"};
    QTest::newRow("one word") << QString::fromLatin1(pageWithTag("seo")) << true << QStringList{"seo"};
    QTest::newRow("repeats and entities kept")
        << QString::fromLatin1(pageWithTag("caf&eacute;,tea,tea")) << true << QStringList{"caf&eacute;", "tea", "tea"};
    QTest::newRow("only blank pieces") << QString::fromLatin1(pageWithTag(" , , ")) << true << QStringList();
    // Two keywords tags on one page: only the second one's words are returned.
    QTest::newRow("the last tag wins") << QString::fromLatin1(pageWithTag("first") +
                                                              "<meta name=\"keywords\" content=\"second, third\">")
                                       << true << QStringList{"second", "third"};
    // Attributes spread over lines and a self-closing tag are still recognised.
    QTest::newRow("attributes over lines")
        << QStringLiteral("<meta\n  name=\"keywords\"\n  content=\"a,b\"/>") << true << QStringList{"a", "b"};
    // Each of these four rows breaks the tag's expected shape: lower-case names, double quotes,
    // name before content, and no backslash inside the content.
    QTest::newRow("upper case") << QStringLiteral("<META NAME=\"keywords\" CONTENT=\"seo\">") << false << QStringList();
    QTest::newRow("single quotes") << QStringLiteral("<meta name='keywords' content='seo'>") << false << QStringList();
    QTest::newRow("content first") << QStringLiteral("<meta content=\"seo\" name=\"keywords\">") << false
                                   << QStringList();
    QTest::newRow("backslash in content")
        << QStringLiteral("<meta name=\"keywords\" content=\"a\\b\">") << false << QStringList();
    // Builds 1500 comma-separated words. Only the first MaxWords survive, so the expected list is
    // cut with the same bound: w0 up to w(MaxWords-1).
    QString manyWords;
    QStringList firstThousand;
    for (int i = 0; i < 1500; ++i) {
        manyWords += QStringLiteral("w%1,").arg(i);
        if (i < MetaKeywordsPage::MaxWords)
            firstThousand.append(QStringLiteral("w%1").arg(i));
    }
    QTest::newRow("too many words") << QStringLiteral("<meta name=\"keywords\" content=\"%1\">").arg(manyWords) << true
                                    << firstThousand;
    QTest::newRow("description only") << QStringLiteral("<meta name=\"description\" content=\"seo\">") << false
                                      << QStringList();
}

void MetaKeywordsTest::wordsOfTheTag()
{
    QFETCH(QString, page);
    QFETCH(bool, tagFound);
    QFETCH(QStringList, words);
    // tagFound is reported separately from words. A tag holding only blank pieces therefore reads
    // as found with no words, unlike a page with no tag.
    const MetaKeywordsPage::Words found = MetaKeywordsPage::keywords(page);
    QCOMPARE(found.tagFound, tagFound);
    QCOMPARE(found.words, words);
}

void MetaKeywordsTest::pageIsDecodedByItsCharsetOrLatin1_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // With no charset declared, each byte maps to one Latin-1 character.
    QTest::newRow("nothing declared: Latin-1") << QByteArray("<p>caf\xe9</p>") << QStringLiteral("<p>caf\u00e9</p>");
    QTest::newRow("utf-8 declared") << QByteArray("<meta charset=\"utf-8\"><p>caf\xc3\xa9</p>")
                                    << QStringLiteral("<meta charset=\"utf-8\"><p>caf\u00e9</p>");
    QTest::newRow("windows-1251 declared")
        << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\xf1\xe5\xee")
        << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
                          "\u0441\u0435\u043e");
    // A UTF-8 byte-order mark selects UTF-8 without any declaration and is dropped from the
    // decoded text.
    QTest::newRow("utf-8 byte-order mark")
        << QByteArray("\xef\xbb\xbf<p>caf\xc3\xa9</p>") << QStringLiteral("<p>caf\u00e9</p>");
}

void MetaKeywordsTest::pageIsDecodedByItsCharsetOrLatin1()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(MetaKeywordsPage::decode(bytes), text);
}

void MetaKeywordsTest::dialogIsOpenWhileThePageTravels()
{
    FixtureHttpServer site;
    QVERIFY(site.start());
    // The 400 ms delay keeps the page in flight long enough to check the dialog's busy state.
    site.addRoute(FixtureRoute::any(), FixtureResponse::bytes(pageWithTag("seo,tools")).withDelay(400));

    GetMetaKeywordsDialog dialog(nullptr, site.url(QStringLiteral("/")).toString());
    // The constructor has returned before the page came: the window is there
    // to be shown, busy, and OK waits for the words.
    QVERIFY(dialog.isFetching());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.findChild<QProgressBar*>(QStringLiteral("progressBarFetching"))->isVisible());
    QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->isEnabled());

    // The spy is created after show. The delay keeps fetchEnded from firing before the spy exists.
    QSignalSpy ended(&dialog, &GetMetaKeywordsDialog::fetchEnded);
    QVERIFY(ended.wait(5000));
    QVERIFY(!dialog.findChild<QProgressBar*>(QStringLiteral("progressBarFetching"))->isVisible());
    QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->isEnabled());
    QCOMPARE(dialog.selectedKeywords(), (QStringList{"seo", "tools"}));
}

void MetaKeywordsTest::fetchOutcome_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title"); // of the message box; empty: none
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("pathsAsked");

    const QStringList words{"seo", "rank tracker", "tools"};
    QTest::newRow("words listed") << "/" << QString() << words << QStringList{"/"};
    // The redirect target "shop" is relative, so it resolves against /moved to /shop.
    QTest::newRow("relative redirect") << "/moved" << QString() << words << QStringList{"/moved", "/shop"};
    // An absolute 301 to /moved, then the relative 302 to /shop: three requests in all.
    QTest::newRow("redirect chain") << "/old" << QString() << words << QStringList{"/old", "/moved", "/shop"};
    QTest::newRow("page in its own charset")
        << "/cyrillic" << QString() << QStringList{QStringLiteral("\u0441\u0435\u043e"), "rank"}
        << QStringList{"/cyrillic"};
    // A page with no tag and an empty body both end in the empty-keywords box, not the error box.
    QTest::newRow("no tag") << "/plain" << kEmptyTitle << QStringList() << QStringList{"/plain"};
    QTest::newRow("empty page") << "/empty" << kEmptyTitle << QStringList() << QStringList{"/empty"};
    // No route is added for /missing. The row expects the error box after a single request.
    QTest::newRow("not found") << "/missing" << kErrorTitle << QStringList() << QStringList{"/missing"};
    QTest::newRow("server error") << "/broken" << kErrorTitle << QStringList() << QStringList{"/broken"};
    // A redirect to a file address is not followed: only the first request reaches the server.
    QTest::newRow("redirect to another scheme")
        << "/to-file" << kErrorTitle << QStringList() << QStringList{"/to-file"};
    QStringList loop;
    for (int i = 0; i < 11; ++i)
        loop.append(QStringLiteral("/loop"));
    // The first request and ten redirects, then the fetch gives up.
    QTest::newRow("redirect loop") << "/loop" << kErrorTitle << QStringList() << loop;
}

void MetaKeywordsTest::fetchOutcome()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QFETCH(QStringList, words);
    QFETCH(QStringList, pathsAsked);
    FixtureHttpServer site;
    QVERIFY(site.start());
    const auto route = [&](const char* at) { return FixtureRoute::at(QString(), QLatin1String(at)); };
    site.addRoute(route("/"), FixtureResponse::bytes(pageWithTag("seo, rank tracker , ,tools")));
    site.addRoute(route("/shop"), FixtureResponse::bytes(pageWithTag("seo, rank tracker , ,tools")));
    site.addRoute(route("/moved"), FixtureResponse::redirect("shop", 302));
    site.addRoute(route("/old"), FixtureResponse::redirect(site.url(QStringLiteral("/moved")).toEncoded(), 301));
    site.addRoute(route("/cyrillic"),
                  FixtureResponse::bytes(pageWithTag("\xf1\xe5\xee rank", "<meta charset=\"windows-1251\">")));
    site.addRoute(route("/plain"), FixtureResponse::bytes("<html><body>no tag</body></html>"));
    site.addRoute(route("/empty"), FixtureResponse::bytes(QByteArray()));
    site.addRoute(route("/broken"), FixtureResponse::answer(500, "oops"));
    site.addRoute(route("/to-file"), FixtureResponse::redirect("file:///etc/passwd"));
    site.addRoute(route("/loop"), FixtureResponse::redirect("/loop"));
    // An OK answer is queued only when the row expects a box. Rows with no box queue nothing.
    if (!title.isEmpty())
        ModalSeam::queueAnswer(QMessageBox::Ok);

    GetMetaKeywordsDialog dialog(nullptr, site.url(path).toString());
    QSignalSpy ended(&dialog, &GetMetaKeywordsDialog::fetchEnded);
    // The 10 s wait leaves room for the eleven-request redirect loop.
    QVERIFY(ended.wait(10000));

    QCOMPARE(dialog.selectedKeywords(), words);
    QCOMPARE(listed(dialog), words);
    QStringList asked;
    // Requests are read in arrival order, which traces the redirect path.
    for (const FixtureRequest& request : site.requests())
        asked.append(request.path);
    QCOMPARE(asked, pathsAsked);
    if (title.isEmpty()) {
        QVERIFY(ModalSeam::calls().isEmpty());
        return;
    }
    QCOMPARE(ModalSeam::calls().size(), 1);
    const ModalSeam::Call call = ModalSeam::lastCall();
    QCOMPARE(call.kind, ModalSeam::Kind::Information);
    QCOMPARE(call.title, title);
    // The expected text is chosen by the title, so every error row gets kErrorText and every empty
    // row gets kEmptyText.
    QCOMPARE(call.text, title == kErrorTitle ? kErrorText : kEmptyText);
}

void MetaKeywordsTest::silentServerEndsAtTheDeadline()
{
    FixtureHttpServer site;
    QVERIFY(site.start());
    site.addRoute(FixtureRoute::any(), FixtureResponse::stall());
    ModalSeam::queueAnswer(QMessageBox::Ok);
    QElapsedTimer clock;
    clock.start();
    // Limits takes the deadline in milliseconds first, as the 60000 in
    // abandonedFetchEndsAndGoesAway shows. Here the deadline is 300 ms against a server that never
    // answers.
    GetMetaKeywordsDialog dialog(nullptr, site.url(QStringLiteral("/")).toString(), MetaKeywordFetch::Limits{300, 10});
    QSignalSpy ended(&dialog, &GetMetaKeywordsDialog::fetchEnded);
    QVERIFY(ended.wait(10000));
    // Finishing under 5 s shows the deadline ended the fetch, not the spy's 10 s wait.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(ModalSeam::lastCall().title, kErrorTitle);

    // Nobody answers on a closed port either.
    ModalSeam::queueAnswer(QMessageBox::Ok);
    // The address is typed without a scheme, so addressToFetch adds http before the closed port is
    // tried.
    GetMetaKeywordsDialog refused(nullptr, QStringLiteral("127.0.0.1:%1").arg(FixtureHttpServer::unusedPort()));
    QSignalSpy refusedEnded(&refused, &GetMetaKeywordsDialog::fetchEnded);
    QVERIFY(refusedEnded.wait(10000));
    QCOMPARE(ModalSeam::lastCall().title, kErrorTitle);
    QVERIFY(refused.selectedKeywords().isEmpty());
}

void MetaKeywordsTest::httpsAddressIsFetchedOverHttps()
{
    // Through a proxy the fetch shows where it goes: an https address opens a
    // tunnel to port 443 instead of asking for "http://https://...".
    FixtureHttpServer proxy;
    QVERIFY(proxy.start());
    // The fixture server stands in as the application proxy, so every request the fetch makes is
    // recorded there.
    QNetworkProxy::setApplicationProxy(proxy.proxy());
    ModalSeam::queueAnswer(QMessageBox::Ok);

    GetMetaKeywordsDialog dialog(nullptr, QStringLiteral("https://www.example.com/"));
    QSignalSpy ended(&dialog, &GetMetaKeywordsDialog::fetchEnded);
    QVERIFY(ended.wait(10000));
    QVERIFY(proxy.requestCount() >= 1);
    const FixtureRequest request = proxy.requests().constFirst();
    // An https fetch through a proxy begins with CONNECT to the bare host on port 443. This shows
    // the scheme was kept rather than prefixed with http.
    QCOMPARE(request.method, QByteArray("CONNECT"));
    QCOMPARE(request.host, QStringLiteral("www.example.com"));
    QCOMPARE(request.port, 443);
    // The fetch still ends in the error box.
    QCOMPARE(ModalSeam::lastCall().title, kErrorTitle);
}

void MetaKeywordsTest::untickedWordsAreLeftOut()
{
    FixtureHttpServer site;
    QVERIFY(site.start());
    site.addRoute(FixtureRoute::any(), FixtureResponse::bytes(pageWithTag("a,b,c")));
    GetMetaKeywordsDialog dialog(nullptr, site.url(QStringLiteral("/")).toString());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy ended(&dialog, &GetMetaKeywordsDialog::fetchEnded);
    QVERIFY(ended.wait(5000));

    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("keywordListWidget"));
    list->setFocus();
    // Space toggles the check of the current row. Row 1 holds "b", so it drops out and then
    // returns in its place.
    list->setCurrentRow(1);
    QTest::keyClick(list->viewport(), Qt::Key_Space);
    QCOMPARE(dialog.selectedKeywords(), (QStringList{"a", "c"}));
    QTest::keyClick(list->viewport(), Qt::Key_Space);
    QCOMPARE(dialog.selectedKeywords(), (QStringList{"a", "b", "c"}));
}

void MetaKeywordsTest::abandonedFetchEndsAndGoesAway_data()
{
    QTest::addColumn<QString>("address"); // null: never started
    QTest::newRow("never started") << QString();
    QTest::newRow("bad address") << "ftp://files.example.com/";
    QTest::newRow("silent server") << "/silent";
}

void MetaKeywordsTest::abandonedFetchEndsAndGoesAway()
{
    QFETCH(QString, address);
    FixtureHttpServer site;
    QVERIFY(site.start());
    site.addRoute(FixtureRoute::any(), FixtureResponse::stall());
    // The deadline is far off: only giving up can end the fetch this soon.
    QPointer<MetaKeywordFetch> fetch = new MetaKeywordFetch(MetaKeywordFetch::Limits{60000, 10});
    QSignalSpy finished(fetch.data(), &MetaKeywordFetch::finished);
    // A path is fetched from the stalling site, and the test waits until the request has arrived,
    // so abandon hits a request still in flight. A null address never calls start.
    if (address.startsWith(QLatin1Char('/'))) {
        fetch->start(site.url(address).toString());
        QVERIFY(site.waitForRequests(1));
    } else if (!address.isNull()) {
        fetch->start(address);
    }
    QElapsedTimer clock;
    clock.start();
    fetch->abandon();
    QTRY_VERIFY_WITH_TIMEOUT(fetch.isNull(), 5000);
    QVERIFY(clock.elapsed() < 5000);
    // In none of the three states does abandoning emit finished.
    QCOMPARE(finished.count(), 0);
}

QTEST_MAIN(MetaKeywordsTest)
#include "tst_metakeywords.moc"
