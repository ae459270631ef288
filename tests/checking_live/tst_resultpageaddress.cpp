/*
 * Checks resultPageForEngine and the ResultPageAddress rank helpers against expected addresses
 * written out in full. The helpers in the anonymous namespace build each engine's address from a
 * host or market and a page value, with the keyword already fully encoded, so each row only states
 * the engine, area, language, rank and the host or market it expects. Ranks run from 1 to 100 in
 * pages of ten, and engine names not matched exactly give an empty address.
 */
#include "core/checking/EngineServiceHosts.h"
#include "core/checking/ResultPageAddress.h"

#include <QUrlQuery>
#include <QtTest>

namespace {

// Holds "+", "&", "#", "%", blanks and a non-ASCII letter: each must reach the
// engine as the keyword, not as query syntax.
const QString keyword = QString::fromUtf8("c++ & b\xc3\xbc"
                                          "cher #1 100%");
// The keyword as every expected address holds it, with "#" as %23 and "%" as %25.
const QString encodedKeyword = QStringLiteral("c%2B%2B%20%26%20b%C3%BCcher%20%231%20100%25");

// start is the zero-based offset of the page's first result.
QString google(const QString& host, const QString& hl, int start)
{
    return QStringLiteral("http://%1/search?hl=%2&sa=N&as_qdr=all&start=%3&q=%4")
        .arg(host, hl, QString::number(start), encodedKeyword);
}

// The same query without as_qdr, on the host ResultPageAddress gives for the area.
QString sandbox(const QString& area, int start)
{
    return QStringLiteral("http://%1/search?hl=en&sa=N&start=%2&q=%3")
        .arg(ResultPageAddress::googleSandboxHost(area), QString::number(start), encodedKeyword);
}

// b is the one-based number of the page's first result.
QString yahoo(const QString& host, int first)
{
    return QStringLiteral("http://%1/search?ei=UTF-8&b=%2&p=%3").arg(host, QString::number(first), encodedKeyword);
}

// Always on the main host; only the market item changes with area and language.
QString bing(const QString& market, int first)
{
    return QStringLiteral("http://%1/search?go=&form=W0FD&mkt=%2&filt=all&first=%3&q=%4")
        .arg(EngineServiceHosts::bingMainHost(), market, QString::number(first), encodedKeyword);
}

// page is one-based here: rank 11 gives page 2.
QString ask(const QString& host, int page)
{
    return QStringLiteral("http://%1/web?qsrc=2417&frstpgo=0&o=0&l=dir&page=%2&q=%3")
        .arg(host, QString::number(page), encodedKeyword);
}

QString aol(const QString& host, int page)
{
    return QStringLiteral("http://%1/aol/search?nt=SG2&page=%2&q=%3").arg(host, QString::number(page), encodedKeyword);
}

} // namespace

class TestResultPageAddress : public QObject
{
    Q_OBJECT

private slots:
    void addressOfRank_data();
    void addressOfRank();
    void everyRankOpensItsOwnPage();
    void keywordComesBackUnchanged_data();
    void keywordComesBackUnchanged();
};

void TestResultPageAddress::addressOfRank_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("expected");

    const QString uk = QStringLiteral("United Kingdom");
    const QString english = QStringLiteral("English");
    // The expected host comes from EngineServiceHosts, so these rows check the query rather than
    // the host catalog.
    const QString ukGoogle = EngineServiceHosts::googleWebHost(uk);

    QTest::newRow("Google 1") << "Google" << uk << english << 1 << google(ukGoogle, "en", 0);
    // Ranks 1 to 10 share start=0; rank 11 opens start=10 and rank 100 gives 90.
    QTest::newRow("Google 10") << "Google" << uk << english << 10 << google(ukGoogle, "en", 0);
    QTest::newRow("Google 11") << "Google" << uk << english << 11 << google(ukGoogle, "en", 10);
    QTest::newRow("Google 100") << "Google" << uk << english << 100 << google(ukGoogle, "en", 90);
    // German maps to hl=de, and rank 55 to start=50.
    QTest::newRow("Google language code")
        << "Google"
        << "Germany"
        << "German" << 55 << google(EngineServiceHosts::googleWebHost("Germany"), "de", 50);
    // An unknown language falls back to hl=en.
    QTest::newRow("Google unknown area and language")
        << "Google"
        << "Atlantis"
        << "Elvish" << 1 << google(EngineServiceHosts::googleWebHost("Atlantis"), "en", 0);

    QTest::newRow("Caffeine 1") << "Caffeine" << uk << english << 1 << sandbox(uk, 0);
    QTest::newRow("Caffeine 10") << "Caffeine" << uk << english << 10 << sandbox(uk, 0);
    QTest::newRow("Caffeine 11") << "Caffeine" << uk << english << 11 << sandbox(uk, 10);
    // Rank 15 still sits on the page starting at 10.
    QTest::newRow("Caffeine 15") << "Caffeine" << uk << english << 15 << sandbox(uk, 10);
    QTest::newRow("Caffeine 100") << "Caffeine" << uk << english << 100 << sandbox(uk, 90);

    const QString ukYahoo = QStringLiteral("uk.search.yahoo.com");
    QTest::newRow("Yahoo 1") << "Yahoo" << uk << english << 1 << yahoo(ukYahoo, 1);
    QTest::newRow("Yahoo 10") << "Yahoo" << uk << english << 10 << yahoo(ukYahoo, 1);
    QTest::newRow("Yahoo 11") << "Yahoo" << uk << english << 11 << yahoo(ukYahoo, 11);
    QTest::newRow("Yahoo 20") << "Yahoo" << uk << english << 20 << yahoo(ukYahoo, 11);
    QTest::newRow("Yahoo 21") << "Yahoo" << uk << english << 21 << yahoo(ukYahoo, 21);
    // Rank 100 gives b=91, the first result of its page.
    QTest::newRow("Yahoo 100") << "Yahoo" << uk << english << 100 << yahoo(ukYahoo, 91);
    // Canada with French uses the qc host.
    QTest::newRow("Yahoo French Canada") << "Yahoo"
                                         << "Canada"
                                         << "French" << 1 << yahoo("qc.search.yahoo.com", 1);
    // The catalog has no host for it; the address says so rather than guess.
    QTest::newRow("Yahoo unknown area") << "Yahoo"
                                        << "Atlantis" << english << 1 << yahoo(QString(), 1);

    // The UK market is written en-UK.
    QTest::newRow("Bing 1") << "Bing" << uk << english << 1 << bing("en-UK", 1);
    QTest::newRow("Bing 10") << "Bing" << uk << english << 10 << bing("en-UK", 1);
    QTest::newRow("Bing 11") << "Bing" << uk << english << 11 << bing("en-UK", 11);
    QTest::newRow("Bing 20") << "Bing" << uk << english << 20 << bing("en-UK", 11);
    QTest::newRow("Bing 21") << "Bing" << uk << english << 21 << bing("en-UK", 21);
    QTest::newRow("Bing 100") << "Bing" << uk << english << 100 << bing("en-UK", 91);
    QTest::newRow("Bing Canada French") << "Bing"
                                        << "Canada"
                                        << "French" << 1 << bing("fr-CA", 1);
    QTest::newRow("Bing Canada English") << "Bing"
                                         << "Canada" << english << 1 << bing("en-CA", 1);
    // Canada with a language other than English or French, and an unknown area, both fall back to
    // en-US.
    QTest::newRow("Bing Canada other") << "Bing"
                                       << "Canada"
                                       << "German" << 1 << bing("en-US", 1);
    QTest::newRow("Bing unknown area") << "Bing"
                                       << "Atlantis" << english << 1 << bing("en-US", 1);

    QTest::newRow("Ask 1") << "Ask" << uk << english << 1 << ask("uk.ask.com", 1);
    QTest::newRow("Ask 10") << "Ask" << uk << english << 10 << ask("uk.ask.com", 1);
    QTest::newRow("Ask 11") << "Ask" << uk << english << 11 << ask("uk.ask.com", 2);
    // Rank 100 is page 10: (100 - 1) / 10 + 1.
    QTest::newRow("Ask 100") << "Ask" << uk << english << 100 << ask("uk.ask.com", 10);
    QTest::newRow("Ask unknown area") << "Ask"
                                      << "Atlantis" << english << 1 << ask("www.ask.com", 1);

    // The UK area maps to search.aol.co.uk, with the same one-based page as the Ask rows.
    QTest::newRow("AOL 1") << "AOL" << uk << english << 1 << aol("search.aol.co.uk", 1);
    QTest::newRow("AOL 10") << "AOL" << uk << english << 10 << aol("search.aol.co.uk", 1);
    QTest::newRow("AOL 11") << "AOL" << uk << english << 11 << aol("search.aol.co.uk", 2);
    QTest::newRow("AOL 100") << "AOL" << uk << english << 100 << aol("search.aol.co.uk", 10);
    // An unknown area uses search.aol.com.
    QTest::newRow("AOL unknown area") << "AOL"
                                      << "Atlantis" << english << 1 << aol("search.aol.com", 1);

    // Names must match exactly: other letter case or a trailing blank gives an empty address, like
    // an unknown or empty name.
    QTest::newRow("unknown engine") << "Altavista" << uk << english << 1 << QString();
    QTest::newRow("lower-case engine") << "google" << uk << english << 1 << QString();
    QTest::newRow("engine with a blank") << "Google " << uk << english << 1 << QString();
    QTest::newRow("no engine") << "" << uk << english << 1 << QString();
}

void TestResultPageAddress::addressOfRank()
{
    QFETCH(QString, engine);
    QFETCH(QString, area);
    QFETCH(QString, language);
    QFETCH(int, rank);
    QFETCH(QString, expected);

    const QUrl address = resultPageForEngine(engine, keyword, area, language, rank);
    QCOMPARE(address.toString(QUrl::FullyEncoded), expected);
    // Checking isEmpty as well tells a truly empty address from one whose text only happens to
    // match.
    QCOMPARE(address.isEmpty(), expected.isEmpty());
}

void TestResultPageAddress::everyRankOpensItsOwnPage()
{
    // Every rank of the depth lands on the page of ten that holds it.
    for (int rank = 1; rank <= 100; ++rank) {
        // Integer division puts rank 10 on page 0 and rank 11 on page 1.
        const int page = (rank - 1) / 10;
        QCOMPARE(ResultPageAddress::startValue(rank), 10 * page);
        QCOMPARE(ResultPageAddress::sandboxStartValue(rank), 10 * page);
        // One-based first result: rank 35 gives 31.
        QCOMPARE(ResultPageAddress::firstResultValue(rank), 10 * page + 1);
        // Page numbers count from 1: rank 1 gives 1.
        QCOMPARE(ResultPageAddress::pageNumber(rank), page + 1);
    }
}

void TestResultPageAddress::keywordComesBackUnchanged_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("key");
    QTest::newRow("Google") << "Google"
                            << "q";
    QTest::newRow("Caffeine") << "Caffeine"
                              << "q";
    QTest::newRow("Yahoo") << "Yahoo"
                           << "p";
    QTest::newRow("Bing") << "Bing"
                          << "q";
    QTest::newRow("Ask") << "Ask"
                         << "q";
    QTest::newRow("AOL") << "AOL"
                         << "q";
}

void TestResultPageAddress::keywordComesBackUnchanged()
{
    QFETCH(QString, engine);
    QFETCH(QString, key);
    // Rank 42 lies on the page holding ranks 41 to 50; the keyword item must not depend on it.
    const QUrl address = resultPageForEngine(engine, keyword, QStringLiteral("USA"), QStringLiteral("English"), 42);
    const QUrlQuery query(address);
    // A raw "&" or "#" in the keyword would have added items or cut the query.
    QCOMPARE(query.queryItemValue(key, QUrl::FullyDecoded), keyword);
    // An unencoded "#" would have started a fragment.
    QVERIFY(!address.hasFragment());
    // Blanks must be percent-encoded, never left as spaces.
    QVERIFY(!address.toString(QUrl::FullyEncoded).contains(QLatin1Char(' ')));
}

QTEST_GUILESS_MAIN(TestResultPageAddress)
#include "tst_resultpageaddress.moc"
