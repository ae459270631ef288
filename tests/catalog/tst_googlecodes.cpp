/*
 * Checks the Google code lookups. googleHlForLang maps a language name to an interface code,
 * googleGlForArea maps an area to a country code, and domainForLang maps an area to the domain
 * ending after "google.". The catalog language and area tables are compared with the
 * google-languages.tsv and google-countries.tsv fixtures. The tests also cover exact-match
 * fallbacks to "en", "us" and "com", and confirm that every language and area in allEngineList has
 * a row.
 */
#include "CatalogFixtures.h"
#include "core/catalog/CatalogTables.h"
#include "core/catalog/EngineList.h"
#include "core/catalog/GoogleCodes.h"

#include <QSet>
#include <QtTest>

class TestGoogleCodes : public QObject
{
    Q_OBJECT

private slots:
    void languageTableMatchesReference();
    void countryTableMatchesReference();
    void examples_data();
    void examples();
    void unknownTextGetsDefaults_data();
    void unknownTextGetsDefaults();
    void domainEndingsEndInCountryCode();
    void everyVariantIsCovered();
};

void TestGoogleCodes::languageTableMatchesReference()
{
    const QList<QStringList> rows = readCatalogFixture(QStringLiteral("google-languages.tsv"));
    QCOMPARE(rows.size(), 131);
    QSet<QString> reference;
    for (const QStringList& row : rows) {
        QCOMPARE(googleHlForLang(row.at(0)), row.at(1));
        reference.insert(row.at(0));
    }
    // The table holds exactly these languages plus the engine keys' spelling
    // of Chinese (Traditional).
    QCOMPARE(catalog::languageRowCount, std::size_t(132));
    QSet<QString> keys;
    for (const catalog::LanguageRow& row : catalog::languageTable)
        keys.insert(QLatin1String(row.language));
    QCOMPARE(keys.size(), 132);
    reference.insert(QStringLiteral("Chinese (Traditional)"));
    QCOMPARE(keys, reference);
}

void TestGoogleCodes::countryTableMatchesReference()
{
    const QList<QStringList> rows = readCatalogFixture(QStringLiteral("google-countries.tsv"));
    QCOMPARE(rows.size(), 154);
    QSet<QString> reference;
    for (const QStringList& row : rows) {
        QCOMPARE(googleGlForArea(row.at(0)), row.at(1));
        reference.insert(row.at(0));
    }
    QSet<QString> keys;
    for (const catalog::AreaRow& row : catalog::areaTable)
        keys.insert(QLatin1String(row.area));
    QCOMPARE(keys, reference);
}

void TestGoogleCodes::examples_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("hl");
    QTest::newRow("English") << "English"
                             << "en";
    QTest::newRow("simplified") << "Chinese(Simplified)"
                                << "zh-CN";
    QTest::newRow("traditional") << "Chinese(Traditional)"
                                 << "zh-TW";
    QTest::newRow("traditional as keys write it") << "Chinese (Traditional)"
                                                  << "zh-TW";
    // Codes are returned as stored. Taiwan gives lower-case "zh-tw", while Chinese(Traditional)
    // gives "zh-TW". Bosnian and Bahamas share "bs", so codes need not be unique.
    QTest::newRow("Taiwan lower case") << "Taiwan"
                                       << "zh-tw";
    QTest::newRow("Bosnian") << "Bosnian"
                             << "bs";
    QTest::newRow("Bahamas") << "Bahamas"
                             << "bs";
    QTest::newRow("Hebrew") << "Hebrew"
                            << "iw";
    QTest::newRow("bork") << "Bork, bork, bork!"
                          << "xx-bork";
    QTest::newRow("Nynorsk") << "Norwegian (Nynorsk)"
                             << "nn";
    QTest::newRow("Montenegrin") << "Montenegrin"
                                 << "sr-ME";
}

void TestGoogleCodes::examples()
{
    QFETCH(QString, language);
    QFETCH(QString, hl);
    QCOMPARE(googleHlForLang(language), hl);
}

void TestGoogleCodes::unknownTextGetsDefaults_data()
{
    QTest::addColumn<QString>("text");
    // Null and empty text are treated alike. All three lookups need an exact match, with no case
    // folding, trimming or key splitting.
    QTest::newRow("empty") << "";
    QTest::newRow("null") << QString();
    QTest::newRow("other case") << "united kingdom";
    QTest::newRow("trailing blank") << "Japan ";
    QTest::newRow("leading blank") << " Japan";
    QTest::newRow("whole key") << "Google_Japan_Japanese";
    QTest::newRow("language case") << "japanese";
    QTest::newRow("unknown") << "Atlantis";
}

void TestGoogleCodes::unknownTextGetsDefaults()
{
    QFETCH(QString, text);
    QCOMPARE(googleHlForLang(text), QStringLiteral("en"));
    QCOMPARE(googleGlForArea(text), QStringLiteral("us"));
    QCOMPARE(domainForLang(text), QStringLiteral("com"));
}

void TestGoogleCodes::domainEndingsEndInCountryCode()
{
    QCOMPARE(domainForLang(QStringLiteral("USA")), QStringLiteral("com"));
    QCOMPARE(domainForLang(QStringLiteral("United Kingdom")), QStringLiteral("co.uk"));
    QCOMPARE(domainForLang(QStringLiteral("Japan")), QStringLiteral("co.jp"));
    QCOMPARE(domainForLang(QStringLiteral("Australia")), QStringLiteral("com.au"));
    QCOMPARE(googleGlForArea(QStringLiteral("United Kingdom")), QStringLiteral("uk"));

    QSet<QString> endings;
    for (const catalog::AreaRow& row : catalog::areaTable) {
        const QString area = QLatin1String(row.area);
        const QString ending = domainForLang(area);
        endings.insert(ending);
        QVERIFY(!ending.startsWith(QLatin1Char('.')) && !ending.endsWith(QLatin1Char('.')));
        // USA's ending "com" has no country part, so it is exempt. For the others the last label
        // is the area's country code, for example "co.uk" ends in "uk".
        if (area != QLatin1String("USA"))
            QCOMPARE(ending.section(QLatin1Char('.'), -1), googleGlForArea(area));
    }
    // 154 distinct endings for the 154 areas means no two areas share a Google domain.
    QCOMPARE(endings.size(), 154);
    QVERIFY(domainForLang(QStringLiteral("China")).endsWith(QLatin1String("cn")));
    // The Bosnian domain ending is "ba", while its language code is "bs".
    QCOMPARE(domainForLang(QStringLiteral("Bosnian")), QStringLiteral("ba"));
}

void TestGoogleCodes::everyVariantIsCovered()
{
    // Every area of the list has its own row; every language of the list is a
    // language key (English only by its own row).
    for (const QString& text : allEngineList) {
        const SplitKey key = splitKey(text);
        QVERIFY2(catalog::findByArea(catalog::areaTable, key.area), qPrintable(key.area));
        QVERIFY2(catalog::findLanguage(key.language), qPrintable(key.language));
    }
}

QTEST_GUILESS_MAIN(TestGoogleCodes)
#include "tst_googlecodes.moc"
