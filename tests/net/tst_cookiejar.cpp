/*
 * Tests how Cookie splits a Set-Cookie value into body, expires, domain and path, and how
 * CookieController accepts cookies against their origin host, picks the ones to send to a URL,
 * lists them with a separator and copies whole jars. Each data-driven slot pairs a row table with
 * a test that reads one row per run. The jar tests build a new CookieController each time, so
 * nothing carries over between rows. Each row records exact results, including the lowercase-only
 * attribute lookup and the first-occurrence matching shown in the parse rows.
 */
#include "net/CookieController.h"

#include <QtTest>

class TestCookieJar : public QObject
{
    Q_OBJECT

private slots:
    void parseValue_data();
    void parseValue();
    void cookieFieldForUrl_data();
    void cookieFieldForUrl();
    void refusesCookiesForAnotherSite();
    void listingJoinsAndDropsLastCharacter();
    void copyingAppendsBehindOwnCookies();
};

void TestCookieJar::parseValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expires");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("path");

    QTest::newRow("body only") << "a=1"
                               << "a=1"
                               << ""
                               << ""
                               << "";
    QTest::newRow("all attributes") << "a=1; expires=Wed, 01 Jan 2031 00:00:00 GMT; domain=.example.com; path=/"
                                    << "a=1"
                                    << "Wed, 01 Jan 2031 00:00:00 GMT"
                                    << ".example.com"
                                    << "/";
    // Attribute names are matched in lowercase only, so Path= and Domain= are not read at all and
    // the three parts stay empty.
    QTest::newRow("capitalised attribute not read") << "c=3; Path=/; Domain=x.com"
                                                    << "c=3"
                                                    << ""
                                                    << ""
                                                    << "";
    // An empty path= value makes the path run on to the end of the text, giving '; domain=d',
    // while domain is still read as 'd'.
    QTest::newRow("empty attribute reads the next one") << "x=1; path=; domain=d"
                                                        << "x=1"
                                                        << ""
                                                        << "d"
                                                        << "; domain=d";
    QTest::newRow("empty attribute at the end") << "x=1; path="
                                                << "x=1"
                                                << ""
                                                << ""
                                                << "";
    // The lookup takes the first place 'path=' occurs, here inside the cookie's own name
    // 'mypath=', so the path comes out as '/z' rather than '/'.
    QTest::newRow("first occurrence wherever it stands") << "mypath=/z; path=/"
                                                         << "mypath=/z"
                                                         << ""
                                                         << ""
                                                         << "/z";
    // The body ends at the first semicolon and nothing is trimmed: ' s = 1 ' keeps its blanks and
    // the path keeps its trailing one.
    QTest::newRow("blanks kept") << " s = 1 ;path=/a "
                                 << " s = 1 "
                                 << ""
                                 << ""
                                 << "/a ";
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << ""
                           << "";
}

void TestCookieJar::parseValue()
{
    QFETCH(QString, value);
    QFETCH(QString, body);
    QFETCH(QString, expires);
    QFETCH(QString, domain);
    QFETCH(QString, path);
    const Cookie cookie(value);
    // getCookieInf hands back the raw Set-Cookie text unchanged, while the other getters return
    // the parsed parts.
    QCOMPARE(cookie.getCookieInf(), value);
    QCOMPARE(cookie.getCookieBoddy(), body);
    QCOMPARE(cookie.getExpires(), expires);
    QCOMPARE(cookie.getDomain(), domain);
    QCOMPARE(cookie.getPath(), path);
    const Cookie copied(cookie);
    QCOMPARE(copied.getPath(), path);
    QCOMPARE(copied.getCookieInf(), value);
}

void TestCookieJar::cookieFieldForUrl_data()
{
    QTest::addColumn<QStringList>("values"); // "origin host|Set-Cookie value"
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("expected");

    // An empty origin before the bar marks a cookie the program added itself, which goes to any
    // host and only needs a matching path.
    const QStringList added{"|a=1; path=/"};
    QTest::newRow("program cookie, any host") << added << QUrl("http://other.org/x") << "a=1;";
    // With no path attribute the cookie goes only to URLs whose path is empty; '/' already fails,
    // as the next row shows.
    QTest::newRow("no path: empty URL path only") << QStringList{"|b=2"} << QUrl("http://example.com") << "b=2;";
    QTest::newRow("no path: not sent to /") << QStringList{"|b=2"} << QUrl("http://example.com/") << "";
    QTest::newRow("capital Path is no path") << QStringList{"|c=3; Path=/"} << QUrl("http://example.com/x") << "";
    // Path comparison is exact: '/shop' matches '/shop' but not '/shop/item'.
    QTest::newRow("path must match exactly") << QStringList{"|d=4; path=/shop"} << QUrl("http://h/shop") << "d=4;";
    QTest::newRow("path prefix not enough") << QStringList{"|d=4; path=/shop"} << QUrl("http://h/shop/item") << "";

    // A cookie from example.com with no domain attribute goes back to exactly that host, not to
    // other hosts and not to its subdomains.
    const QStringList hostOnly{"example.com|s=1; path=/"};
    QTest::newRow("host-only back to its host") << hostOnly << QUrl("http://example.com/a") << "s=1;";
    QTest::newRow("host-only not to other host") << hostOnly << QUrl("http://other.com/a") << "";
    QTest::newRow("host-only not to subdomain") << hostOnly << QUrl("http://www.example.com/a") << "";

    // A domain attribute widens the cookie to that domain, its subdomains and the bare name, but a
    // host that only ends in or contains the text without a dot boundary gets nothing.
    const QStringList dotted{"www.example.com|t=1; domain=.example.com; path=/"};
    QTest::newRow("domain to www") << dotted << QUrl("http://www.example.com/") << "t=1;";
    QTest::newRow("domain to subdomain") << dotted << QUrl("http://shop.example.com/x") << "t=1;";
    QTest::newRow("domain to the bare site") << dotted << QUrl("http://example.com/x") << "t=1;";
    QTest::newRow("domain not to a longer name") << dotted << QUrl("http://notexample.com/") << "";
    QTest::newRow("domain not to a suffix trick") << dotted << QUrl("http://example.com.evil.org/") << "";
    QTest::newRow("bare domain not to a longer name")
        << QStringList{"example.com|u=1; domain=example.com; path=/"} << QUrl("http://notexample.com/") << "";
    QTest::newRow("domain case ignored") << QStringList{"www.example.com|v=1; domain=.Example.COM; path=/"}
                                         << QUrl("http://www.example.com/") << "v=1;";

    // A second cookie with the same name does not replace the first; both are sent, in the order
    // they were added.
    QTest::newRow("same name twice, older first")
        << QStringList{"h|k=1; path=/", "h|k=2; path=/"} << QUrl("http://h/") << "k=1;k=2;";
    // The expires date is not checked when choosing cookies for a URL.
    QTest::newRow("expired still sent") << QStringList{"h|e=1; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/"}
                                        << QUrl("http://h/") << "e=1;";
    QTest::newRow("empty jar") << QStringList{} << QUrl("http://h/") << "";
}

void TestCookieJar::cookieFieldForUrl()
{
    QFETCH(QStringList, values);
    QFETCH(QUrl, url);
    QFETCH(QString, expected);
    CookieController jar;
    for (const QString& entry : values) {
        // For '|a=1; path=/' bar is 0, so the origin is left(0), an empty string, and the value is
        // mid(1), everything after the bar.
        const int bar = int(entry.indexOf('|'));
        QVERIFY(jar.addCookie(entry.mid(bar + 1), entry.left(bar)));
    }
    // Matching bodies are joined with a ';' after each one and no blanks, as in 'k=1;k=2;'.
    QCOMPARE(jar.getCookies(url), expected);
}

void TestCookieJar::refusesCookiesForAnotherSite()
{
    CookieController jar;
    // A domain attribute that the origin host does not belong to is refused: bank.com set from
    // evil.com, and .com.evil.org set from evil.org.
    QVERIFY(!jar.addCookie("sid=planted; domain=bank.com; path=/", "evil.com"));
    QVERIFY(!jar.addCookie("sid=planted; domain=.com.evil.org; path=/", "evil.org"));
    QVERIFY(jar.addCookie("sid=mine; domain=example.com; path=/", "shop.example.com"));
    QCOMPARE(jar.count(), 1);
    QCOMPARE(jar.getCookies(QUrl("http://bank.com/")), QString());
    QCOMPARE(jar.getCookies(QUrl("http://example.com/")), QString("sid=mine;"));
}

void TestCookieJar::listingJoinsAndDropsLastCharacter()
{
    CookieController jar;
    QCOMPARE(jar.getCookies(true, "\n"), QString());
    jar.addCookie("a=1; path=/");
    jar.addCookie("b=2");
    // getCookies(true, sep) lists the raw values and getCookies(false, sep) the bodies; the
    // separator goes after every entry and then the last character is dropped.
    QCOMPARE(jar.getCookies(true, "\n"), QString("a=1; path=/\nb=2"));
    QCOMPARE(jar.getCookies(false, ";"), QString("a=1;b=2"));
    // With a two-character separator only its last character goes: 'a=1, b=2, ' becomes 'a=1,
    // b=2,'.
    QCOMPARE(jar.getCookies(false, ", "), QString("a=1, b=2,"));
    jar.clear();
    QCOMPARE(jar.count(), 0);
    QCOMPARE(jar.getCookies(QUrl("http://h/")), QString());
}

void TestCookieJar::copyingAppendsBehindOwnCookies()
{
    CookieController mine;
    mine.addCookie("a=1");
    CookieController other;
    other.addCookie("b=2");
    other.addCookie("c=3", "host");
    // copyCookies appends the other jar's cookies after this jar's own and leaves the other jar
    // unchanged.
    mine.copyCookies(other);
    QCOMPARE(mine.getCookies(false, ","), QString("a=1,b=2,c=3"));
    QCOMPARE(other.getCookies(false, ","), QString("b=2,c=3"));

    const CookieController copied(other);
    QCOMPARE(copied.getCookies(false, ","), QString("b=2,c=3"));
    // The origin host travels with the copy.
    QCOMPARE(copied.getCookies(QUrl("http://host")), QString("b=2;c=3;"));
    // c=3 was added with origin 'host', so any other host gets only b=2, which has no origin.
    QCOMPARE(copied.getCookies(QUrl("http://elsewhere")), QString("b=2;"));

    // Copying a jar into itself appends each of its three cookies once, giving six, rather than
    // looping over the cookies it adds.
    mine.copyCookies(mine);
    QCOMPARE(mine.count(), 6);
}

QTEST_GUILESS_MAIN(TestCookieJar)
#include "tst_cookiejar.moc"
