/*
 * Qt Test suite for the result-matching code: `ResultPattern::lazyForm`, the `SiteText` prefix
 * stripping and address checks, and `Regex::getResultsMatch` and `allURLResults` over saved engine
 * pages and small built Ask pages. Each `X_data` slot fills a table whose rows QtTest feeds one at
 * a time to slot `X`, which reads the columns by name with `QFETCH`. `fixture` loads saved pages,
 * `applyFlags` turns a row's bit set into `Regex` setter calls, and `askPage` builds an Ask-style
 * page from a list of links. Each test makes its own `Regex`, sets flags before matching, and
 * reads `lastResultCount` only after `getResultsMatch`, since that count reports the last call.
 */
#include "core/checking/Regex.h"
#include "core/checking/ResultPattern.h"
#include "core/checking/SiteText.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

using ResultList = Regex::ResultList;

namespace {

// Loads a page from the checking folder under the build-time test data directory and decodes it as
// UTF-8; a missing file stops the whole run through `qFatal` instead of failing just one row.
QString fixture(const QString& name)
{
    QFile file(QStringLiteral(QUORVANE_TEST_DATA_DIR "/checking/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

// Distinct bits, so a data row can store several flags in one int; for example YahooApi |
// YahooJapan is 24.
enum Flag { NoFlag = 0, AolPattern2 = 1, BingApi = 2, GoogleApi = 4, YahooJapan = 8, YahooApi = 16 };

// Every setter is called, so a flag the row leaves out is switched off. For flags 24, `flags &
// YahooJapan` is 8 and `flags & YahooApi` is 16, both nonzero and so true, while the other three
// masks give 0 and false.
void applyFlags(Regex& regex, int flags)
{
    regex.setAolPattern2(flags & AolPattern2);
    regex.setBingApiPattern(flags & BingApi);
    regex.setGoogleApiPattern(flags & GoogleApi);
    regex.setYahooJapanPattern(flags & YahooJapan);
    regex.setYahooApiPattern(flags & YahooApi);
}

// Each link becomes a div holding an anchor with id `r<i % 10>_t`, followed by a newline, so every
// id has one digit however many links there are; the twelfth link (i = 11) gets `r1_t`.
QString askPage(const QStringList& links)
{
    QString page = QStringLiteral("<html><body>");
    for (int i = 0; i < links.size(); ++i)
        page += QStringLiteral("<div><a id=\"r%1_t\" href=\"%2\">t</a></div>\n").arg(i % 10).arg(links.at(i));
    return page + QStringLiteral("</body></html>");
}

} // namespace

// Every check is a private slot, and each `X_data` slot is paired with the slot `X` that QtTest
// runs once per row of its table.
class TestRegex : public QObject
{
    Q_OBJECT

private slots:
    void lazyForm_data();
    void lazyForm();
    void bareSite_data();
    void bareSite();
    void prefixesGoAsThePatternRemovesThem_data();
    void prefixesGoAsThePatternRemovesThem();
    void savedPages_data();
    void savedPages();
    void siteTest_data();
    void siteTest();
    void frameAcceptance_data();
    void frameAcceptance();
    void counting_data();
    void counting();
    void unknownEngineAndEmptyPage();
    void allUrlResults_data();
    void allUrlResults();
    void largePagesStayLinear_data();
    void largePagesStayLinear();
};

// Only a dot that is unescaped and outside a bracket class has its following `*` or `+` made lazy.
// An escaped dot, a dot inside a class, a quantifier after a class, and one that is already lazy
// are left alone.
void TestRegex::lazyForm_data()
{
    QTest::addColumn<QString>("minimal");
    QTest::addColumn<QString>("lazy");
    QTest::newRow("dot star and plus") << "a.*b.+c"
                                       << "a.*?b.+?c";
    QTest::newRow("escaped dot and star") << R"(a\.*\*\*x)"
                                          << R"(a\.*\*\*x)";
    QTest::newRow("class keeps its star") << "[^>\"]+.*"
                                          << "[^>\"]+.*?";
    QTest::newRow("dot inside class") << "[.*]x"
                                      << "[.*]x";
    QTest::newRow("already lazy") << ".*?x"
                                  << ".*?x";
    // A `]` right after `[` is literal, so the class runs to the second `]`; only the final `.*`
    // gains a `?`.
    QTest::newRow("bracket first in class") << "[]a.*]+.*"
                                            << "[]a.*]+.*?";
}

void TestRegex::lazyForm()
{
    QFETCH(QString, lazy);
    QFETCH(QString, minimal);
    QCOMPARE(ResultPattern::lazyForm(minimal), lazy);
}

void TestRegex::bareSite_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("bare");
    QTest::addColumn<QString>("siteText");
    QTest::newRow("scheme and www") << "http://www.Example.com/"
                                    << "example.com/"
                                    << "example.com/";
    QTest::newRow("bare host") << "example.com"
                               << "example.com"
                               << "example.com";
    QTest::newRow("https") << "HTTPS://example.com/shop"
                           << "example.com/shop"
                           << "example.com/shop";
    QTest::newRow("www anywhere") << "example-www1.com"
                                  << "example-.com"
                                  << "example-.com";
    QTest::newRow("empty") << "http://www."
                           << ""
                           << "";
}

void TestRegex::bareSite()
{
    QFETCH(QString, siteText);
    QFETCH(QString, bare);
    QFETCH(QString, site);
    QCOMPARE(SiteText::bareSite(site), bare);
    QCOMPARE(SiteText::siteText(site), siteText);
}

// The pattern the prefixes were first removed with; the scan must remove
// exactly what it removes.
QString removedByPattern(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("(?:http://|https://|www.|http://www.|https://www.)?"),
                                            QRegularExpression::CaseInsensitiveOption);
    // `remove` works in place and `text` is const, so the copy takes the change.
    QString stripped = text;
    return stripped.remove(pattern);
}

// The rows give no expected output of their own; each is judged against the pattern. So the long
// s, a line break after `www`, and a surrogate pair after `www` must come out the way
// `QRegularExpression` treats them.
void TestRegex::prefixesGoAsThePatternRemovesThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "example.com/a";
    QTest::newRow("schemes and www") << "http://www.example.com/?u=https://www.other.org";
    QTest::newRow("letter case") << "HtTpS://WwW.Example.com";
    QTest::newRow("www takes any character") << "wwwXwww-www/www";
    QTest::newRow("www at the end") << "example.www";
    QTest::newRow("www before a line break") << "www\nwww.";
    QTest::newRow("long s folds to s") << QString::fromUtf8("http\u017f://example.com");
    QTest::newRow("www before a surrogate pair") << QString::fromUtf8("www\U0001F600.com");
    QTest::newRow("nested prefixes") << "hthttp://tp://wwwwww..";
    QTest::newRow("empty") << "";

    // Random texts over the characters that make or break a prefix.
    const QStringList pieces = {"h",
                                "t",
                                "p",
                                "s",
                                "S",
                                ":",
                                "/",
                                "w",
                                "W",
                                ".",
                                "\n",
                                "x",
                                QString::fromUtf8("\u017f"),
                                QString::fromUtf8("\U0001F600"),
                                QString::fromUtf8("\u00e9"),
                                "http://",
                                "www."};
    // The fixed seed makes the 300 random rows the same on every run, so a failing row name can be
    // rerun. Each text has 1 to 23 pieces, since the upper bound is exclusive, and some pieces are
    // whole prefixes.
    QRandomGenerator random(45);
    for (int row = 0; row < 300; ++row) {
        QString text;
        const int length = random.bounded(1, 24);
        for (int i = 0; i < length; ++i)
            text += pieces.at(random.bounded(int(pieces.size())));
        QTest::addRow("random %d", row) << text;
    }
}

void TestRegex::prefixesGoAsThePatternRemovesThem()
{
    QFETCH(QString, text);
    // `removePrefix` must keep letter case as the pattern does, and `bareSite` must equal the
    // pattern applied to the lowercased text.
    QCOMPARE(SiteText::removePrefix(text), removedByPattern(text));
    QCOMPARE(SiteText::bareSite(text), removedByPattern(text.toLower()));
}

// The last column is `lastResultCount`, the number of positions the engine's pattern counted on
// the page, not the number of matches. The Google row has three matches but a count of 7.
void TestRegex::savedPages_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("site");
    QTest::addColumn<ResultList>("expected");
    QTest::addColumn<int>("count");

    // Places and video blocks add their entries at the search link's position;
    // maps, absolute image and news links take none; a relative image link does.
    QTest::newRow("google page") << "Google" << int(NoFlag) << "google_page.html"
                                 << "example.com"
                                 << ResultList{{2, "http://www.example.com/store-locator"},
                                               {3, "http://www.Example.com/blue-widgets"},
                                               {4, "http://video.example.com/watch?v=1"}}
                                 << 7;
    // An address holding a backslash escape is not matched at all.
    QTest::newRow("google interface") << "Google" << int(GoogleApi) << "google_api.json"
                                      << "www.example.com"
                                      << ResultList{{2, "http://www.example.com/a%3Fb%3Dc"}, {3, "http://example.com/"}}
                                      << 3;
    // The Bing file holds a page and an interface reply, and the flag picks which pattern runs.
    // The next two rows show the same interface text giving different results with the flag on and
    // off.
    QTest::newRow("bing page") << "Bing" << int(NoFlag) << "bing_page.html"
                               << "example.com" << ResultList{{2, "http://www.example.com/widgets"}} << 3;
    QTest::newRow("bing interface only") << "Bing" << int(BingApi) << "bing_api.xml"
                                         << "example.com" << ResultList{{2, "http://www.example.com/widgets"}} << 2;
    QTest::newRow("bing page pattern on interface text")
        << "Bing" << int(NoFlag) << "bing_api.xml"
        << "example.com" << ResultList{{1, "http://www.example.com/not-from-the-interface"}} << 1;
    QTest::newRow("yahoo page") << "Yahoo" << int(NoFlag) << "yahoo_page.html"
                                << "http://www.example.com" << ResultList{{2, "www.example.com/blue"}} << 3;
    QTest::newRow("yahoo japan") << "Yahoo" << int(YahooJapan) << "yahoo_japan.html"
                                 << "example.com" << ResultList{{2, "www.example.com/jp/"}} << 2;
    // Without its flag the page gets the default Yahoo pattern, which finds nothing and counts no
    // positions.
    QTest::newRow("yahoo japan without its flag") << "Yahoo" << int(NoFlag) << "yahoo_japan.html"
                                                  << "example.com" << ResultList{} << 0;
    QTest::newRow("yahoo interface, blanks trimmed")
        << "Yahoo" << int(YahooApi | YahooJapan) << "yahoo_api.xml"
        << "example.com" << ResultList{{2, "http://www.example.com/widgets"}} << 3;
    QTest::newRow("aol page") << "AOL" << int(NoFlag) << "aol_page.html"
                              << "example.com" << ResultList{{2, "http://www.example.com/widgets"}} << 3;
    QTest::newRow("aol japan") << "AOL" << int(AolPattern2) << "aol_japan.html"
                               << "example.com" << ResultList{{2, "http://www.example.com/jp"}} << 2;
    QTest::newRow("aol japan without its flag") << "AOL" << int(NoFlag) << "aol_japan.html"
                                                << "example.com" << ResultList{} << 0;
    // A longer domain (".au") and another first letter ("blog.") do not pass;
    // the two-digit id of the paging link is no result.
    QTest::newRow("ask page") << "Ask" << int(NoFlag) << "ask_page0.html"
                              << "example.com" << ResultList{} << 10;
    // The site matches `RIVAL.org` regardless of case, and the link comes back in the page's own
    // case.
    QTest::newRow("ask competitor") << "Ask" << int(NoFlag) << "ask_page0.html"
                                    << "http://www.rival.org" << ResultList{{7, "http://www.RIVAL.org/blue-widgets"}}
                                    << 10;
    QTest::newRow("ask two entries") << "Ask" << int(NoFlag) << "ask_page2.html"
                                     << "www.example.com"
                                     << ResultList{{3, "http://www.Example.com/blue-widgets.html"},
                                                   {4, "http://www.example.com/second-entry"}}
                                     << 10;
    QTest::newRow("ask block page") << "Ask" << int(NoFlag) << "ask_block.html"
                                    << "example.com" << ResultList{} << 0;
}

// A fresh `Regex` per row keeps flags and the last count from leaking between rows.
void TestRegex::savedPages()
{
    QFETCH(int, count);
    QFETCH(ResultList, expected);
    QFETCH(QString, engine);
    QFETCH(int, flags);
    QFETCH(QString, file);
    QFETCH(QString, site);
    Regex regex;
    applyFlags(regex, flags);
    QCOMPARE(regex.getResultsMatch(engine, fixture(file), site), expected);
    QCOMPARE(regex.lastResultCount(), count);
}

// The rows set the site test's rules. A site may appear in a query string and may be followed by
// more letters, but `example.com.au` and `blog.` fail. A trailing slash in the site must be
// present in the link, and a site that strips to empty matches nothing.
void TestRegex::siteTest_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("passes");
    QTest::newRow("scheme and www in the link") << "example.com"
                                                << "http://www.example.com/about" << true;
    QTest::newRow("capitals") << "example.com"
                              << "HTTP://WWW.EXAMPLE.COM/X" << true;
    QTest::newRow("longer domain") << "example.com"
                                   << "http://example.com.au/" << false;
    QTest::newRow("other first letter") << "example.com"
                                        << "http://blog.example.com/" << false;
    QTest::newRow("same first letter") << "example.com"
                                       << "http://en.example.com/" << true;
    QTest::newRow("site continued by a letter") << "example.co"
                                                << "http://example.com/" << true;
    QTest::newRow("trailing slash needed") << "example.com/"
                                           << "http://example.com" << false;
    QTest::newRow("site in the query") << "example.com"
                                       << "http://exchange.example.org/?u=example.com" << true;
    QTest::newRow("www inside the site") << "example-www1.com"
                                         << "http://example-www1.com/" << false;
    QTest::newRow("empty site matches nothing") << "http://"
                                                << "http://example.com/" << false;
}

void TestRegex::siteTest()
{
    QFETCH(bool, passes);
    QFETCH(QString, site);
    QFETCH(QString, link);
    Regex regex;
    // With a one-link page, any result must be that link at position 1.
    const ResultList results = regex.getResultsMatch(QStringLiteral("Ask"), askPage({link}), site);
    QCOMPARE(!results.isEmpty(), passes);
    // `first()` on an empty list is not allowed, so it is called only when something was found.
    if (!results.isEmpty())
        QCOMPARE(results.first(), qMakePair(1, link));
}

// `accepts` is stricter than the page site test: `example.com` found only in a query, or after a
// subdomain, is refused here although the site test passes the query case.
void TestRegex::frameAcceptance_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("same site") << "http://www.example.com"
                               << "http://www.Example.com/x" << true;
    QTest::newRow("bare site stored") << "example.com"
                                      << "https://example.com/" << true;
    QTest::newRow("site only after the start") << "example.com"
                                               << "http://exchange.example.org/?u=example.com" << false;
    QTest::newRow("subdomain") << "example.com"
                               << "http://en.example.com/" << false;
    QTest::newRow("empty site") << "www."
                                << "http://example.com/" << false;
}

void TestRegex::frameAcceptance()
{
    QFETCH(bool, accepted);
    QFETCH(QString, address);
    QFETCH(QString, site);
    // The site goes through `siteText` first, so `accepts` gets the stripped, lowercased form.
    QCOMPARE(SiteText::accepts(address, SiteText::siteText(site)), accepted);
}

// Each row puts a lead-in link or links ahead of the site to show which ones take a position. In
// `site twice`, the two foreign links fill positions 1 and 2, the site comes at 3, and then at 5
// after `b.com`, so both are reported and the count is 5.
void TestRegex::counting_data()
{
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<ResultList>("expected");
    QTest::addColumn<int>("count");
    const QString site = QStringLiteral("http://www.example.com/");
    QTest::newRow("excluded first link") << QStringList{"http://maps.google.com/x", site} << ResultList{{1, site}} << 1;
    QTest::newRow("https image link counts")
        << QStringList{"https://images.google.com/images?q=a", site} << ResultList{{2, site}} << 2;
    QTest::newRow("absolute image link is no position")
        << QStringList{"http://www.google.co.uk/images?hl=en&q=a", site} << ResultList{{1, site}} << 1;
    QTest::newRow("plain search link takes a position")
        << QStringList{"/search?q=a", site} << ResultList{{2, site}} << 2;
    QTest::newRow("news link is no position") << QStringList{"/search?q=a&TBS=nws", site} << ResultList{{1, site}} << 1;
    QTest::newRow("site twice") << QStringList{"http://a.com/", "http://a.com/", site, "http://b.com/", site}
                                << ResultList{{3, site}, {5, site}} << 5;
}

void TestRegex::counting()
{
    QFETCH(int, count);
    QFETCH(QStringList, links);
    QFETCH(ResultList, expected);
    Regex regex;
    QCOMPARE(regex.getResultsMatch(QStringLiteral("Ask"), askPage(links), QStringLiteral("example.com")), expected);
    QCOMPARE(regex.lastResultCount(), count);
}

// Engine names are matched exactly: `ask` and `Aol` give nothing, and the count after an unknown
// engine is 0. Empty pages and empty engine or label arguments also give empty lists.
void TestRegex::unknownEngineAndEmptyPage()
{
    Regex regex;
    const QString page = fixture(QStringLiteral("ask_page2.html"));
    QVERIFY(regex.getResultsMatch(QStringLiteral("ask"), page, QStringLiteral("example.com")).isEmpty());
    QVERIFY(regex.getResultsMatch(QStringLiteral("Aol"), page, QStringLiteral("example.com")).isEmpty());
    QCOMPARE(regex.lastResultCount(), 0);
    QVERIFY(regex.getResultsMatch(QStringLiteral("Ask"), QString(), QStringLiteral("example.com")).isEmpty());
    QVERIFY(regex.allURLResults(QStringLiteral("ask.com"), QString()).isEmpty());
    QVERIFY(regex.getMatches(QString(), QString(), QStringLiteral("example.com")).isEmpty());
}

// The engine is chosen from a word in the label, and links come back raw in page order, keeping
// `&amp;` and relative paths. `aol.in` uses the AOL Japan page, and a label with no engine word
// returns nothing.
void TestRegex::allUrlResults_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("google keeps every link") << "google.com"
                                             << "google_page.html"
                                             << QStringList{"http://www.widgets-shop.com/",
                                                            "http://maps.google.com/maps?q=blue+widgets",
                                                            "/search?q=blue+widgets&amp;tbs=plcs",
                                                            "http://www.Example.com/blue-widgets",
                                                            "http://images.google.com/images?hl=en&amp;q=blue+widgets",
                                                            "/search?q=blue+widgets&amp;tbs=nws",
                                                            "/search?q=blue+widgets&amp;tbs=vid",
                                                            "http://www.example.com.au/",
                                                            "/images?q=blue+widgets",
                                                            "http://www.rival.org/widgets"};
    QTest::newRow("yahoo japan label") << "yahoo.co.jp"
                                       << "yahoo_japan.html" << QStringList{"www.widgets.jp/", "www.example.com/jp/"};
    QTest::newRow("aol india label") << "aol.in"
                                     << "aol_japan.html"
                                     << QStringList{"http://www.widgets.jp/", "http://www.example.com/jp"};
    QTest::newRow("aol label") << "aol.com"
                               << "aol_page.html"
                               << QStringList{"http://www.widgets-shop.com/", "http://www.example.com/widgets",
                                              "http://www.rival.org/"};
    QTest::newRow("no engine word") << "example.org"
                                    << "aol_page.html" << QStringList{};
}

void TestRegex::allUrlResults()
{
    QFETCH(QStringList, expected);
    QFETCH(QString, file);
    QFETCH(QString, label);
    Regex regex;
    QCOMPARE(regex.allURLResults(label, fixture(file)), expected);
}

// Each block opens a result that never closes, so a pattern that searches past it for a close
// would scan the rest of the page.
void TestRegex::largePagesStayLinear_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("unclosedBlock");
    QTest::newRow("google") << "Google" << int(NoFlag) << "google_page.html"
                            << R"(<h3 class=r><a href="http://x.com/">x</a> )";
    QTest::newRow("aol") << "AOL" << int(NoFlag) << "aol_page.html"
                         << R"(<h3 class="hac"><a rel="x" href="http://x.com/">)";
    QTest::newRow("aol japan") << "AOL" << int(AolPattern2) << "aol_japan.html"
                               << R"(<p class="deleted" property="f:url">http://x.com/ )";
    QTest::newRow("yahoo interface") << "Yahoo" << int(YahooApi) << "yahoo_api.xml"
                                     << "<result><url> x </url>";
    QTest::newRow("ask") << "Ask" << int(NoFlag) << "ask_page2.html"
                         << R"(<a id="r1_t" href="http://x.com/)";
}

// A 5 MB page of real results followed by thousands of result blocks that
// never close: every block must not search on to the end of the page.
void TestRegex::largePagesStayLinear()
{
    QFETCH(QString, unclosedBlock);
    QFETCH(QString, file);
    QFETCH(QString, engine);
    QFETCH(int, flags);
    const QString results = fixture(file);
    const QString unclosed = unclosedBlock;
    QString page;
    // The page is the fixture repeated until it is at least 2,500,000 UTF-16 units long, so real
    // results come first. The unclosed block is then repeated up to 5,000,000 units.
    while (page.size() < 2'500'000)
        page += results;
    while (page.size() < 5'000'000)
        page += unclosed;

    Regex regex;
    applyFlags(regex, flags);
    QElapsedTimer timer;
    timer.start();
    const ResultList found = regex.getResultsMatch(engine, page, QStringLiteral("example.com"));
    const qint64 elapsed = timer.elapsed();
    // Results must still be found, so the first part of the page really was matched and the call
    // did not just give up early.
    QVERIFY(!found.isEmpty());
    // A fraction of a second on an idle machine; a search from every block to
    // the end of the page would take minutes. The bound leaves room for a busy one.
    QVERIFY2(elapsed < 60000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
}

// `QTEST_GUILESS_MAIN` builds a main with a `QCoreApplication`. The moc file is included because
// `TestRegex` is declared with `Q_OBJECT` inside this source file.
QTEST_GUILESS_MAIN(TestRegex)
#include "tst_regex.moc"
