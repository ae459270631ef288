/*
 * Checks the resource paths and icons for area flags and engine logos. iconLocationForArea and
 * iconLocationInRes return paths in the ":country" and ":/engines" resources. iconForAera and
 * iconForEngine return icons that are null for names they do not know. Tests compare the paths
 * with the flag-areas.txt fixture and the area table, check that each file exists with the pixel
 * size it must have, and check that the flag folder holds exactly the expected files. It uses
 * QTEST_MAIN rather than the GUI-less main because QIcon pixmaps need a GUI application.
 */
#include "CatalogFixtures.h"
#include "core/catalog/CatalogTables.h"
#include "core/catalog/EngineImages.h"
#include "core/catalog/EngineList.h"

#include <QDir>
#include <QImage>
#include <QtTest>

namespace {

// A file that fails to load gives a null image, whose size never equals the sizes the tests
// expect.
QSize imageSize(const QString& path)
{
    return QImage(path).size();
}

} // namespace

class TestEngineImages : public QObject
{
    Q_OBJECT

private slots:
    void flagPaths_data();
    void flagPaths();
    void everyAreaHasItsFlag();
    void everyVariantHasImages();
    void flagFolderHoldsExactlyTheFlags();
    void unknownAreas_data();
    void unknownAreas();
    void engineIcons_data();
    void engineIcons();
    void reportFileNames();
};

void TestEngineImages::flagPaths_data()
{
    // File names mostly replace spaces with hyphens, but Saint Vincent and the Grenadines and
    // United Arab Emirates keep their spaces, and USA maps to United-States. Names without spaces,
    // such as CentralAfricanRepublic, are used as written.
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("path");
    QTest::newRow("USA") << "USA"
                         << ":country/United-States.png";
    QTest::newRow("United Kingdom") << "United Kingdom"
                                    << ":country/United-Kingdom.png";
    QTest::newRow("Hong Kong") << "Hong Kong"
                               << ":country/Hong-Kong.png";
    QTest::newRow("Isle of Man") << "Isle of Man"
                                 << ":country/Isle-of-Man.png";
    QTest::newRow("Antigua") << "Antigua and Barbuda"
                             << ":country/Antigua-and-Barbuda.png";
    QTest::newRow("Saint Vincent") << "Saint Vincent and the Grenadines"
                                   << ":country/Saint Vincent and the Grenadines.png";
    QTest::newRow("Emirates") << "United Arab Emirates"
                              << ":country/United Arab Emirates.png";
    QTest::newRow("Central Africa") << "CentralAfricanRepublic"
                                    << ":country/CentralAfricanRepublic.png";
    QTest::newRow("Bosnian") << "Bosnian"
                             << ":country/Bosnian.png";
    QTest::newRow("China") << "China"
                           << ":country/China.png";
    QTest::newRow("Tunisia") << "Tunisia"
                             << ":country/Tunisia.png";
}

void TestEngineImages::flagPaths()
{
    QFETCH(QString, area);
    QFETCH(QString, path);
    QCOMPARE(iconLocationForArea(area), path);
    QVERIFY(!iconForAera(area).isNull());
}

void TestEngineImages::everyAreaHasItsFlag()
{
    const QStringList areas = readCatalogFixtureColumn(QStringLiteral("flag-areas.txt"));
    // 154 fixture areas equal areaRowCount, so the fixture and the table hold the same number of
    // areas.
    QCOMPARE(areas.size(), 154);
    QCOMPARE(int(catalog::areaRowCount), 154);
    for (const QString& area : areas) {
        const QString path = iconLocationForArea(area);
        QVERIFY2(path.startsWith(QLatin1String(":country/")) && path.endsWith(QLatin1String(".png")), qPrintable(area));
        if (area != QLatin1String("USA") && area != QLatin1String("Saint Vincent and the Grenadines") &&
            area != QLatin1String("United Arab Emirates")) {
            // The area is copied first because replace() changes the string in place and the loop
            // variable is const. For example, "Isle of Man" gives ":country/Isle-of-Man.png".
            QCOMPARE(path, QStringLiteral(":country/%1.png").arg(QString(area).replace(QLatin1Char(' '), '-')));
        }
        QVERIFY2(QFile::exists(path), qPrintable(path));
        // Every flag is 16 pixels wide. All are 16 high except Croatia (11) and Montenegro (12).
        const QSize expected = area == QLatin1String("Croatia")      ? QSize(16, 11)
                               : area == QLatin1String("Montenegro") ? QSize(16, 12)
                                                                     : QSize(16, 16);
        QCOMPARE(imageSize(path), expected);
        const QIcon icon = iconForAera(area);
        QVERIFY(!icon.isNull());
        QVERIFY2(!icon.pixmap(16, 16).isNull(), qPrintable(area));
    }
}

void TestEngineImages::everyVariantHasImages()
{
    for (const QString& key : allEngineList) {
        const SplitKey parts = splitKey(key);
        QVERIFY2(QFile::exists(iconLocationForArea(parts.area)), qPrintable(key));
        QVERIFY2(QFile::exists(iconLocationInRes(parts.engine)), qPrintable(key));
        QVERIFY2(!iconForAera(parts.area).isNull(), qPrintable(key));
        QVERIFY2(!iconForEngine(parts.engine).isNull(), qPrintable(key));
    }
}

void TestEngineImages::flagFolderHoldsExactlyTheFlags()
{
    QStringList expected;
    // section(1) keeps the text after the first slash, so ":country/Isle-of-Man.png" gives
    // "Isle-of-Man.png". If two areas mapped to one file, the list would hold it twice, and the
    // sorted comparison with the folder listing would fail.
    for (const catalog::AreaRow& row : catalog::areaTable)
        expected.append(iconLocationForArea(QLatin1String(row.area)).section(QLatin1Char('/'), 1));
    // One more flag ships that no area names.
    expected.append(QStringLiteral("Guinea-Bissau.png"));
    expected.sort();
    QStringList present = QDir(QStringLiteral(":/country")).entryList(QDir::Files);
    present.sort();
    QCOMPARE(present, expected);
    // 154 area flags plus Guinea-Bissau make 155.
    QCOMPARE(present.size(), 155);
    QCOMPARE(imageSize(QStringLiteral(":country/Guinea-Bissau.png")), QSize(16, 16));
}

void TestEngineImages::unknownAreas_data()
{
    QTest::addColumn<QString>("area");
    QTest::newRow("other case") << "usa";
    QTest::newRow("leading blank") << " Japan";
    QTest::newRow("trailing blank") << "Japan ";
    QTest::newRow("empty") << "";
    QTest::newRow("whole key") << "Google_USA_English";
    QTest::newRow("unnamed flag") << "Guinea-Bissau";
    QTest::newRow("file name form") << "United-Kingdom";
}

void TestEngineImages::unknownAreas()
{
    QFETCH(QString, area);
    // The icon is null even though the path falls back to the USA flag, so the icon is not just
    // loaded from iconLocationForArea. Guinea-Bissau and the hyphenated file-name form are not
    // accepted as area names, even though such files exist.
    QVERIFY(iconForAera(area).isNull());
    QCOMPARE(iconLocationForArea(area), QStringLiteral(":country/United-States.png"));
}

void TestEngineImages::engineIcons_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("path");
    // Caffeine shares the Google logo. Unknown engine names, wrong case, whole keys and empty text
    // give no path.
    QTest::newRow("Google") << "Google"
                            << ":/engines/google.png";
    QTest::newRow("Caffeine") << "Caffeine"
                              << ":/engines/google.png";
    QTest::newRow("Bing") << "Bing"
                          << ":/engines/bing.png";
    QTest::newRow("Yahoo") << "Yahoo"
                           << ":/engines/yahoo.png";
    QTest::newRow("Ask") << "Ask"
                         << ":/engines/ask.png";
    QTest::newRow("AOL") << "AOL"
                         << ":/engines/aol.png";
    QTest::newRow("lower case") << "google"
                                << "";
    QTest::newRow("whole key") << "Google_USA_English"
                               << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestEngineImages::engineIcons()
{
    QFETCH(QString, engine);
    QFETCH(QString, path);
    // QCOMPARE treats a null string and an empty string as equal, so the isNull check below is
    // what requires a null path for unknown engines.
    QCOMPARE(iconLocationInRes(engine), path);
    QCOMPARE(iconForEngine(engine).isNull(), path.isEmpty());
    if (path.isEmpty()) {
        QVERIFY(iconLocationInRes(engine).isNull());
        return;
    }
    QCOMPARE(imageSize(path), QSize(16, 16));
    QVERIFY(!iconForEngine(engine).pixmap(16, 16).isNull());
}

void TestEngineImages::reportFileNames()
{
    // The reports copy the images under the name after the first "/" (flags)
    // or the second "/" (engine icons).
    QCOMPARE(iconLocationForArea(QStringLiteral("Saint Vincent and the Grenadines")).section(QLatin1Char('/'), 1),
             QStringLiteral("Saint Vincent and the Grenadines.png"));
    QCOMPARE(iconLocationForArea(QStringLiteral("Isle of Man")).section(QLatin1Char('/'), 1),
             QStringLiteral("Isle-of-Man.png"));
    // Engine paths start with ":/", so their file name comes after the second slash, while flag
    // paths have only one.
    QCOMPARE(iconLocationInRes(QStringLiteral("AOL")).section(QLatin1Char('/'), 2), QStringLiteral("aol.png"));
}

QTEST_MAIN(TestEngineImages)
#include "tst_engineimages.moc"
