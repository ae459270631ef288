/*
 * Checks the host lookups for Yahoo, Bing, AOL and Ask against the catalog tables and the
 * host-areas.tsv and bing-markets.tsv fixtures. The helpers in the anonymous namespace turn
 * fixture rows and table arrays into comparable lists and sets, and isBareHost gives one shape
 * rule that every full host must meet. Each test checks one engine's lookup. It covers known
 * areas, unknown or badly written areas and the fallback each engine gives for them. The last test
 * walks allEngineList, so every Yahoo, Bing, AOL and Ask key shipped in the list must find a row
 * in its table.
 */
#include "CatalogFixtures.h"
#include "core/catalog/CatalogTables.h"
#include "core/catalog/EngineHosts.h"
#include "core/catalog/EngineList.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// Returns column 1 of every host-areas.tsv row whose column 0 equals the engine exactly, case
// included. Areas keep file order and duplicates.
QStringList areasOf(const QString& engine)
{
    QStringList areas;
    for (const QStringList& row : readCatalogFixture(QStringLiteral("host-areas.tsv"))) {
        if (row.at(0) == engine)
            areas.append(row.at(1));
    }
    return areas;
}

// Taking the array by reference lets N be deduced, so any catalog table works as long as its row
// type has a char* area member. Using a set drops areas that hold more than one row.
template <typename Row, std::size_t N> QSet<QString> tableAreas(const Row (&rows)[N])
{
    QSet<QString> areas;
    for (const Row& row : rows)
        areas.insert(QLatin1String(row.area));
    return areas;
}

// Converts to a set, so that comparisons against tableAreas ignore order and repeats.
QSet<QString> toSet(const QStringList& list)
{
    return QSet<QString>(list.begin(), list.end());
}

// Accepts only lower-case letters, digits and hyphens in two or more dot-separated labels. A
// scheme, path, upper case, blank, or leading or trailing dot all fail. The pattern is static, so
// it is compiled once.
bool isBareHost(const QString& host)
{
    static const QRegularExpression bare(QStringLiteral("^[a-z0-9-]+(\\.[a-z0-9-]+)+$"));
    return bare.match(host).hasMatch();
}

} // namespace

class TestEngineHosts : public QObject
{
    Q_OBJECT

private slots:
    void tablesHoldTheirAreas();
    void yahooHosts();
    void yahooUnknownIsEmpty_data();
    void yahooUnknownIsEmpty();
    void bingLabels();
    void bingMarketsMatchReference();
    void bingMarketDefaults_data();
    void bingMarketDefaults();
    void aolAndAskHosts();
    void everyVariantHasItsHost();
};

void TestEngineHosts::tablesHoldTheirAreas()
{
    // Each table has one row more than its engine has fixture areas (36 against 35, 47 against
    // 46). The set comparisons below still pass because one area holds two rows, as Canada does
    // for English and French.
    QCOMPARE(catalog::yahooRowCount, std::size_t(36));
    QCOMPARE(catalog::bingRowCount, std::size_t(47));
    QCOMPARE(tableAreas(catalog::yahooTable), toSet(areasOf(QStringLiteral("Yahoo"))));
    QCOMPARE(tableAreas(catalog::bingTable), toSet(areasOf(QStringLiteral("Bing"))));
    QCOMPARE(tableAreas(catalog::aolTable), toSet(areasOf(QStringLiteral("AOL"))));
    QCOMPARE(tableAreas(catalog::askTable), toSet(areasOf(QStringLiteral("Ask"))));
    QCOMPARE(areasOf(QStringLiteral("Yahoo")).size(), 35);
    QCOMPARE(areasOf(QStringLiteral("Bing")).size(), 46);
    QCOMPARE(areasOf(QStringLiteral("AOL")).size(), 19);
    QCOMPARE(areasOf(QStringLiteral("Ask")).size(), 12);
}

void TestEngineHosts::yahooHosts()
{
    const QString english = QStringLiteral("English");
    QCOMPARE(domainForYahoo(QStringLiteral("USA"), english), QStringLiteral("search.yahoo.com"));
    QCOMPARE(domainForYahoo(QStringLiteral("United Kingdom"), english), QStringLiteral("uk.search.yahoo.com"));
    QCOMPARE(domainForYahoo(QStringLiteral("Ireland"), english),
             domainForYahoo(QStringLiteral("United Kingdom"), english));
    const QString canadaEnglish = domainForYahoo(QStringLiteral("Canada"), english);
    const QString canadaFrench = domainForYahoo(QStringLiteral("Canada"), QStringLiteral("French"));
    QVERIFY(!canadaEnglish.isEmpty() && !canadaFrench.isEmpty());
    QVERIFY(canadaEnglish != canadaFrench);
    QVERIFY(!domainForYahoo(QStringLiteral("Vietnam"), english).isEmpty());
    QVERIFY(!domainForYahoo(QStringLiteral("China"), english).isEmpty());

    // Apart from Ireland and the United Kingdom, every area has its own host.
    // The label before the first dot is the region the search interface is
    // asked for (USA and Japan have fixed regions), so it differs too.
    QSet<QString> regions;
    // Rows are checked one by one, so a table row with no fixture area still needs a well-formed
    // host.
    for (const catalog::HostRow& row : catalog::yahooTable) {
        const QString host = QLatin1String(row.host);
        QVERIFY2(isBareHost(host), row.host);
        QVERIFY(host.contains(QLatin1String("yahoo.")));
        const QLatin1String area(row.area);
        if (area != QLatin1String("Ireland") && area != QLatin1String("USA") && area != QLatin1String("Japan"))
            regions.insert(host.section(QLatin1Char('.'), 0, 0));
    }
    // 36 rows minus the 3 excluded areas leaves 33 rows, so 33 distinct labels means no two of
    // those rows share a label. This includes the two Canada rows.
    QCOMPARE(regions.size(), 33);
    QVERIFY(!regions.contains(QStringLiteral("search")));
    // Another language for an area other than Canada changes nothing.
    QCOMPARE(domainForYahoo(QStringLiteral("Japan"), QStringLiteral("German")),
             domainForYahoo(QStringLiteral("Japan"), english));
}

void TestEngineHosts::yahooUnknownIsEmpty_data()
{
    // Each row must give an empty host. The lookup does no case folding and no trimming, and it
    // never splits a whole engine key. Canada accepts only its listed languages, spelled exactly.
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("language");
    QTest::newRow("Austria") << "Austria"
                             << "English";
    QTest::newRow("lower case") << "usa"
                                << "English";
    QTest::newRow("padded") << "USA "
                            << "English";
    QTest::newRow("Canada German") << "Canada"
                                   << "German";
    QTest::newRow("Canada empty") << "Canada"
                                  << "";
    QTest::newRow("Canada lower case") << "Canada"
                                       << "french";
    QTest::newRow("whole key") << "Yahoo_USA_English"
                               << "English";
}

void TestEngineHosts::yahooUnknownIsEmpty()
{
    QFETCH(QString, area);
    QFETCH(QString, language);
    const QString host = domainForYahoo(area, language);
    QVERIFY(host.isEmpty());
}

void TestEngineHosts::bingLabels()
{
    // domainForBing returns only the subdomain label. Unknown, lower-case or whole-key input falls
    // back to USA's "www". bingDomain supplies the rest of the host.
    QCOMPARE(domainForBing(QStringLiteral("USA")), QStringLiteral("www"));
    QCOMPARE(domainForBing(QStringLiteral("United Kingdom")), QStringLiteral("uk"));
    QCOMPARE(domainForBing(QStringLiteral("Atlantis")), QStringLiteral("www"));
    QCOMPARE(domainForBing(QStringLiteral("usa")), QStringLiteral("www"));
    QCOMPARE(domainForBing(QStringLiteral("Bing_USA_English")), QStringLiteral("www"));
    QCOMPARE(bingDomain(), QStringLiteral("bing.com"));

    QSet<QString> labels;
    const QRegularExpression twoLetters(QStringLiteral("^[a-z]{2}$"));
    for (const QString& area : areasOf(QStringLiteral("Bing"))) {
        const QString label = domainForBing(area);
        labels.insert(label);
        QVERIFY(!label.contains(QLatin1Char('.')));
        if (area != QLatin1String("USA"))
            QVERIFY2(twoLetters.match(label).hasMatch(), qPrintable(area));
    }
    // The fixture holds 46 Bing areas, so 46 distinct labels means each area has its own label.
    // Only USA may use "www".
    QCOMPARE(labels.size(), 46);
}

void TestEngineHosts::bingMarketsMatchReference()
{
    const QList<QStringList> rows = readCatalogFixture(QStringLiteral("bing-markets.tsv"));
    // 47 rows match bingRowCount. An empty language column stands for English, which gives the
    // Canada English and French markets one row each.
    QCOMPARE(rows.size(), 47);
    for (const QStringList& row : rows) {
        const QString language = row.at(1).isEmpty() ? QStringLiteral("English") : row.at(1);
        QCOMPARE(areaForBing(row.at(0), language), row.at(2));
    }
    QCOMPARE(areaForBing(QStringLiteral("Norway"), QStringLiteral("Norwegian")), QStringLiteral("nb-NO"));
}

void TestEngineHosts::bingMarketDefaults_data()
{
    // Each pair must fall back to "en-US". An unknown language for a known area counts as unknown,
    // and so do wrong case and padding.
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("language");
    QTest::newRow("Canada German") << "Canada"
                                   << "German";
    QTest::newRow("Canada empty") << "Canada"
                                  << "";
    QTest::newRow("unknown area") << "Austria"
                                  << "English";
    QTest::newRow("lower case") << "united kingdom"
                                << "English";
    QTest::newRow("padded") << " Japan"
                            << "English";
}

void TestEngineHosts::bingMarketDefaults()
{
    QFETCH(QString, area);
    QFETCH(QString, language);
    QCOMPARE(areaForBing(area, language), QStringLiteral("en-US"));
}

void TestEngineHosts::aolAndAskHosts()
{
    // Areas missing from the AOL or Ask table, wrong case, and a whole key all fall back to the
    // USA host, which the test takes as its reference.
    const QString aolUsa = domainForAol(QStringLiteral("USA"));
    const QString askUsa = domainForAsk(QStringLiteral("USA"));
    QCOMPARE(domainForAol(QStringLiteral("Brazil")), aolUsa);
    QCOMPARE(domainForAol(QStringLiteral("usa")), aolUsa);
    QCOMPARE(domainForAsk(QStringLiteral("Canada")), askUsa);
    QCOMPARE(domainForAsk(QStringLiteral("Ask_Japan_English")), askUsa);

    QSet<QString> aolHosts;
    for (const QString& area : areasOf(QStringLiteral("AOL"))) {
        const QString host = domainForAol(area);
        QVERIFY2(isBareHost(host), qPrintable(host));
        // The live result list shows the host without "search." and puts it back.
        QVERIFY(host.startsWith(QLatin1String("search.")));
        aolHosts.insert(host);
    }
    // 19 fixture areas giving 19 distinct hosts means no two AOL areas share a host.
    QCOMPARE(aolHosts.size(), 19);

    // section(1) drops the first label of the USA host. Each other Ask host must then be exactly
    // two lower-case letters plus that domain, with the dots escaped so they match only literal
    // dots.
    const QString askDomain = askUsa.section(QLatin1Char('.'), 1);
    QSet<QString> askHosts;
    const QRegularExpression countryHost(QStringLiteral("^[a-z]{2}\\.") + QRegularExpression::escape(askDomain) +
                                         QStringLiteral("$"));
    for (const QString& area : areasOf(QStringLiteral("Ask"))) {
        const QString host = domainForAsk(area);
        QVERIFY2(isBareHost(host), qPrintable(host));
        if (area != QLatin1String("USA"))
            QVERIFY2(countryHost.match(host).hasMatch(), qPrintable(host));
        askHosts.insert(host);
    }
    QCOMPARE(askHosts.size(), 12);
}

void TestEngineHosts::everyVariantHasItsHost()
{
    // Google keys match no branch and are not checked here. Each other key must find its row by
    // the same area, and for Bing by the same language, that the key carries.
    for (const QString& text : allEngineList) {
        const SplitKey key = splitKey(text);
        if (key.engine == QLatin1String("Yahoo"))
            QVERIFY2(!domainForYahoo(key.area, key.language).isEmpty(), qPrintable(text));
        else if (key.engine == QLatin1String("Bing"))
            QVERIFY2(catalog::findByAreaAndLanguage(catalog::bingTable, key.area, key.language), qPrintable(text));
        else if (key.engine == QLatin1String("AOL"))
            QVERIFY2(catalog::findByArea(catalog::aolTable, key.area), qPrintable(text));
        else if (key.engine == QLatin1String("Ask"))
            QVERIFY2(catalog::findByArea(catalog::askTable, key.area), qPrintable(text));
    }
}

QTEST_GUILESS_MAIN(TestEngineHosts)
#include "tst_enginehosts.moc"
