// The HTML report in a real browser: headless Chromium opens it inside a
// small checking page and reports whether every image loaded and whether
// anything in the report could run as script. Skipped where Debian's
// chromium is not installed.
#include "reports/Report.h"
#include "tests/reports/ReportFixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Every test function is skipped, not failed, when no file exists at this fixed path.
const QString kBrowser = QStringLiteral("/usr/bin/chromium");

// Opens the report in a frame once everything has loaded, then writes what it
// found into the element "result", which --dump-dom prints.
const char kCheckingPage[] = R"page(<!DOCTYPE html><html><body><pre id="result">not loaded</pre>
<script>
var errors = 0;
window.addEventListener('error', function () { errors++; });
function check() {
  var d = document.getElementById('report').contentDocument;
  if (!d) { document.getElementById('result').textContent = 'no access'; return; }
  var broken = [].slice.call(d.images).filter(function (i) { return !(i.complete && i.naturalWidth > 0); })
      .map(function (i) { return i.getAttribute('src'); });
  var handlers = [].slice.call(d.querySelectorAll('*')).filter(function (e) {
    return [].slice.call(e.attributes).some(function (a) { return /^on/i.test(a.name); }); }).length;
  var scriptLinks = [].slice.call(d.querySelectorAll('a[href]')).filter(function (a) {
    return !/^https?:/i.test(a.getAttribute('href')) && !/^mailto:/i.test(a.getAttribute('href')); }).length;
  document.getElementById('result').textContent = 'images=' + d.images.length + ' broken=' + JSON.stringify(broken)
      + ' scripts=' + d.scripts.length + ' handlers=' + handlers + ' scriptLinks=' + scriptLinks
      + ' injected=' + (typeof window.injected !== 'undefined') + ' errors=' + errors;
}
</script>
<iframe id="report" src="%1" onload="check()"></iframe></body></html>)page";

} // namespace

// Each data row builds a report whose keywords and stored URLs hold markup and script addresses.
// It then has the browser confirm that none of it took effect and that every image in the page
// loaded.
class TestReportBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reportOpensWithEveryImage_data();
    void reportOpensWithEveryImage();

private:
    // The text of the checking page's result element, or what went wrong.
    static QString openInBrowser(const QString& checkingPage, const QString& profileFolder);
};

void TestReportBrowser::initTestCase()
{
    // QSKIP in initTestCase skips the whole test case, so reportOpensWithEveryImage never runs
    // without the browser.
    if (!QFileInfo::exists(kBrowser))
        QSKIP("Chromium is not installed at /usr/bin/chromium, so the HTML report is not opened in a browser; "
              "QUORVANE_WITH_TEST_TOOLS=1 scripts/setup installs it.");
}

void TestReportBrowser::reportOpensWithEveryImage_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("http") << QStringLiteral("http://shop.example/");
    // Besides a bare host, the report is made for a profile address with a path, a query and a
    // fragment.
    QTest::newRow("https") << QStringLiteral("https://secure.example/shop/?a=1#top");
}

void TestReportBrowser::reportOpensWithEveryImage()
{
    QFETCH(QString, url);
    ReportFixture fixture;
    // The last two keywords set parent.injected if they are written into the page as live markup;
    // the checking page then reports injected=true.
    const QStringList keywords{QStringLiteral("blue shoes"), QStringLiteral("<script>parent.injected=1</script>"),
                               QStringLiteral("<img src=x onerror=\"parent.injected=1\"> & more")};
    const QStringList engines{QStringLiteral("Google_USA_English"), QStringLiteral("Bing_United Kingdom_English"),
                              QStringLiteral("Yahoo_Germany_German"), QStringLiteral("Ask_USA_English"),
                              QStringLiteral("AOL_Saint Vincent and the Grenadines_English")};
    // second counts every result added over all keywords, giving each its own check second and
    // rank. For example, keyword 2 with engine 4 has second 14 and rank (4*13+14)%60 = 6, with
    // previous rank 9.
    int second = 0;
    for (const QString& keyword : keywords) {
        fixture.addKeyword(url, keyword);
        for (int e = 0; e < engines.size(); ++e) {
            const int rank = (e * 13 + second) % 60;
            // Odd engines store a javascript: address and even engines one that closes an
            // attribute and opens a script. Either one, written as markup, raises scriptLinks or
            // scripts.
            fixture.addResult(url, keyword, engines.at(e), rank, rank + 3,
                              QStringLiteral("2010-06-12 08:00:%1").arg(second, 2, 10, QLatin1Char('0')),
                              e % 2 ? QStringLiteral("javascript:parent.injected=1")
                                    : QStringLiteral("http://shop.example/\"><script>parent.injected=1</script>"));
            ++second;
        }
    }

    Report report;
    report.setProfile(fixture.profile(url));
    report.setInsertLogo(true);
    // Logo insertion is on with an empty company logo name; every image the page names must still
    // load.
    report.setCompanyLogoName(QString());
    report.setInsertTop10(true);
    report.setInsertTop30(true);
    report.setInsertTop50(true);
    report.setReportDateRange(QDate(2010, 6, 12), QDate(2010, 6, 12));
    report.setReportRankRange(0, 100);
    report.setReportFormat(QStringLiteral("html"));
    report.setReportExportDir(fixture.exportDir());
    QVERIFY(report.exportProfileToHtml());

    const QString page = QString::fromUtf8(ReportFixture::readBytes(report.reportExportFileName()));
    // The count of "<img " in the written file must equal the images the browser finds, so a tag
    // gained or lost in parsing shows as a mismatch.
    const int imagesInPage = page.count(QStringLiteral("<img "));
    // Guards against a page with hardly any images, where broken=[] would pass without proving
    // much.
    QVERIFY(imagesInPage > 20);

    // The checking page sits beside the report, so both are local files, and
    // --allow-file-access-from-files lets it read the frame's contentDocument.
    const QString checkingPage = fixture.exportDir() + QStringLiteral("/checking.html");
    QFile checking(checkingPage);
    QVERIFY(checking.open(QIODevice::WriteOnly));
    // The file URL is fully encoded and then HTML-escaped, because it goes inside the quoted src
    // attribute through arg().
    const QString reportAddress = QUrl::fromLocalFile(report.reportExportFileName()).toString(QUrl::FullyEncoded);
    checking.write(QString::fromUtf8(kCheckingPage).arg(reportAddress.toHtmlEscaped()).toUtf8());
    checking.close();

    // Every figure the page writes is compared at once. errors counts error events of the checking
    // page's own window.
    QCOMPARE(openInBrowser(checkingPage, fixture.exportDir()),
             QStringLiteral("images=%1 broken=[] scripts=0 handlers=0 scriptLinks=0 injected=false errors=0")
                 .arg(imagesInPage));
}

QString TestReportBrowser::openInBrowser(const QString& checkingPage, const QString& profileFolder)
{
    // Each call gets its own browser profile under the report folder, removed when userData goes
    // out of scope, so runs share no browser state.
    QTemporaryDir userData(profileFolder + QStringLiteral("/browser-XXXXXX"));
    QProcess browser;
    // Standard error stays apart from the dumped DOM on standard output; it is only read when no
    // result element is found.
    browser.setProcessChannelMode(QProcess::SeparateChannels);
    // The page reads its frame: both are local files.
    browser.start(kBrowser,
                  {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                   QStringLiteral("--disable-quic"), QStringLiteral("--no-first-run"),
                   QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
                   QStringLiteral("--disable-sync"), QStringLiteral("--user-data-dir=") + userData.path(),
                   QStringLiteral("--allow-file-access-from-files"), QStringLiteral("--virtual-time-budget=10000"),
                   QStringLiteral("--dump-dom"), QUrl::fromLocalFile(checkingPage).toString(QUrl::FullyEncoded)});
    // --virtual-time-budget lets the frame load and check() run before --dump-dom prints, so a
    // minute of real time is a generous limit.
    if (!browser.waitForFinished(60000)) {
        // The browser is killed and awaited so that no process outlives the QProcess.
        browser.kill();
        browser.waitForFinished(5000);
        return QStringLiteral("the browser did not finish within a minute");
    }
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    // The non-greedy match takes the text of the first result element. It is still "not loaded" or
    // "no access" when check() did not finish its work.
    const QRegularExpressionMatch result =
        QRegularExpression(QStringLiteral("<pre id=\"result\">(.*?)</pre>")).match(dom);
    // Without a result element, the exit code and the last 2000 characters of standard error
    // become the returned text, so the QCOMPARE failure shows them.
    if (!result.hasMatch())
        return QStringLiteral("no result (exit %1): %2")
            .arg(browser.exitCode())
            .arg(QString::fromUtf8(browser.readAllStandardError()).right(2000));
    // Any &quot; in the dumped text is turned back into a quote, so the broken list compares as
    // the page wrote it.
    return result.captured(1).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
}

QTEST_MAIN(TestReportBrowser)
#include "tst_reportbrowser.moc"
