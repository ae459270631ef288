/*
 * Checks allEngineList, the ordered list of "Engine_Area_Language" keys, against the
 * engine-keys.txt fixture. It also checks how the list is laid out: one block per engine, a fixed
 * order of engines, each area's keys kept together, and which languages each engine may use.
 * splitKey breaks each key into its engine, area and language for these checks. The last test
 * fixes the Yahoo key list and the report encoding list.
 */
#include "CatalogFixtures.h"
#include "core/catalog/CatalogTables.h"
#include "core/catalog/EngineList.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

class TestEngineList : public QObject
{
    Q_OBJECT

private slots:
    void listEqualsReferenceInOrder();
    void engineBlocks_data();
    void engineBlocks();
    void everyKeySplitsIntoThreeParts();
    void areasAndLanguages();
    void areaKeysStandTogether();
    void canadaAustriaTunisia();
    void otherListsAreFixed();
};

void TestEngineList::listEqualsReferenceInOrder()
{
    const QStringList expected = readCatalogFixtureColumn(QStringLiteral("engine-keys.txt"));
    QCOMPARE(expected.size(), 431);
    QCOMPARE(allEngineList, expected);
    // The set size equal to the list size means no key appears twice.
    QCOMPARE(QSet<QString>(allEngineList.begin(), allEngineList.end()).size(), 431);
}

void TestEngineList::engineBlocks_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("areas");
    // The blocks follow one another: 0 + 319 = 319, 319 + 35 = 354, 354 + 46 = 400, 400 + 12 =
    // 412, and 412 + 19 = 431, the full list. Yahoo and Bing have one key more than they have
    // areas because Canada is listed twice.
    QTest::newRow("Google") << "Google" << 0 << 319 << 153;
    QTest::newRow("Yahoo") << "Yahoo" << 319 << 35 << 34;
    QTest::newRow("Bing") << "Bing" << 354 << 46 << 45;
    QTest::newRow("Ask") << "Ask" << 400 << 12 << 12;
    QTest::newRow("AOL") << "AOL" << 412 << 19 << 19;
}

void TestEngineList::engineBlocks()
{
    QFETCH(QString, engine);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, areas);

    QCOMPARE(allEngineList.at(first), engine + QStringLiteral("_USA_English"));
    QCOMPARE(allEngineList.at(first + 1), engine + QStringLiteral("_United Kingdom_English"));
    QSet<QString> areaSet;
    for (int i = 0; i < allEngineList.size(); ++i) {
        const SplitKey key = splitKey(allEngineList.at(i));
        // A key's engine must match exactly when its index lies inside the block, so every key of
        // that engine is inside it and none is outside.
        const bool inBlock = i >= first && i < first + count;
        QCOMPARE(key.engine == engine, inBlock);
        if (inBlock)
            areaSet.insert(key.area);
    }
    QCOMPARE(areaSet.size(), areas);
}

void TestEngineList::everyKeySplitsIntoThreeParts()
{
    // Letters, blanks and parentheses are the only characters allowed in each part, so exactly two
    // underscores separate three non-empty parts.
    const QRegularExpression allowed(QStringLiteral("^[A-Za-z ()]+_[A-Za-z ()]+_[A-Za-z ()]+$"));
    for (const QString& key : allEngineList) {
        QVERIFY2(allowed.match(key).hasMatch(), qPrintable(key));
        const QStringList parts = key.split(QLatin1Char('_'));
        QCOMPARE(parts.size(), 3);
        QVERIFY(!parts.at(0).isEmpty() && !parts.at(1).isEmpty() && !parts.at(2).isEmpty());
    }
    QVERIFY(allEngineList.contains(QStringLiteral("Google_Saint Vincent and the Grenadines_English")));
    QVERIFY(allEngineList.contains(QStringLiteral("Google_Hong Kong_Chinese (Traditional)")));
    QCOMPARE(allEngineList.last(), QStringLiteral("AOL_Taiwan_English"));
}

void TestEngineList::areasAndLanguages()
{
    QStringList engines;
    QSet<QString> areas;
    QSet<QString> googleAreas;
    QSet<QString> googleLanguages;
    for (const QString& text : allEngineList) {
        const SplitKey key = splitKey(text);
        // A list rather than a set keeps the engines in the order they first appear, which is then
        // compared with the block order.
        if (!engines.contains(key.engine))
            engines.append(key.engine);
        areas.insert(key.area);
        if (key.engine == QLatin1String("Google")) {
            googleAreas.insert(key.area);
            googleLanguages.insert(key.language);
        } else if (key.engine == QLatin1String("Ask") || key.engine == QLatin1String("AOL")) {
            QCOMPARE(key.language, QStringLiteral("English"));
        } else if (key.language != QLatin1String("English")) {
            // Joining area and language in one comparison lets Canada French be the only
            // non-English Yahoo or Bing key.
            QCOMPARE(key.area + key.language, QStringLiteral("CanadaFrench"));
        }
    }
    const QStringList expectedEngines{"Google", "Yahoo", "Bing", "Ask", "AOL"};
    QCOMPARE(engines, expectedEngines);
    // Every one of the 153 areas has at least one Google key.
    QCOMPARE(areas.size(), 153);
    QCOMPARE(googleAreas, areas);
    QCOMPARE(googleLanguages.size(), 81);
    for (const char* name : catalog::engineNames)
        QVERIFY(engines.contains(QLatin1String(name)));
}

void TestEngineList::areaKeysStandTogether()
{
    // Within one engine an area never comes back after another area began.
    QSet<QString> finished;
    QString current;
    for (const QString& text : allEngineList) {
        const SplitKey key = splitKey(text);
        const QString engineArea = key.engine + QLatin1Char('_') + key.area;
        if (engineArea == current)
            continue;
        QVERIFY2(!finished.contains(engineArea), qPrintable(engineArea));
        // On the first key this inserts the empty string, which no engine_area value can equal
        // because each contains "_".
        finished.insert(current);
        current = engineArea;
    }
}

void TestEngineList::canadaAustriaTunisia()
{
    auto keysOf = [](const QString& area) {
        QStringList keys;
        for (const QString& key : allEngineList) {
            if (splitKey(key).area == area)
                keys.append(key);
        }
        return keys;
    };
    // Ask has no Canada key. Within an area, keys keep list order, so Emirates languages are not
    // sorted.
    const QStringList canada{"Google_Canada_English", "Google_Canada_French", "Yahoo_Canada_English",
                             "Yahoo_Canada_French",   "Bing_Canada_English",  "Bing_Canada_French",
                             "AOL_Canada_English"};
    QCOMPARE(keysOf(QStringLiteral("Canada")), canada);
    QCOMPARE(keysOf(QStringLiteral("Austria")), QStringList{"Google_Austria_German"});
    const QStringList tunisia{"Google_Tunisia_French", "Google_Tunisia_Arabic"};
    QCOMPARE(keysOf(QStringLiteral("Tunisia")), tunisia);
    const QStringList emirates{"Google_United Arab Emirates_Persian", "Google_United Arab Emirates_Arabic",
                               "Google_United Arab Emirates_English", "Google_United Arab Emirates_Hindi",
                               "Google_United Arab Emirates_Urdu"};
    QCOMPARE(keysOf(QStringLiteral("United Arab Emirates")), emirates);
}

void TestEngineList::otherListsAreFixed()
{
    // No Yahoo id ships with the program.
    QVERIFY(yahooApiKeys.isEmpty());
    // The list is compared in order as well as by content.
    const QStringList encodings{"StandardEncoding", "ISO8859-2",  "ISO8859-3",      "ISO8859-4",  "ISO8859-5",
                                "ISO8859-9",        "ISO8859-10", "ISO8859-11",     "ISO8859-13", "ISO8859-14",
                                "ISO8859-15",       "ISO8859-16", "WinAnsiEncoding"};
    QCOMPARE(reportEncodingList, encodings);
}

QTEST_GUILESS_MAIN(TestEngineList)
#include "tst_enginelist.moc"
