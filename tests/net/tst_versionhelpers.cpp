/*
 * Table-driven QtTest cases for three free functions from net/VersionHelpers.h: version
 * comparison, expansion of one-letter suffixes into words, and ranking of a suffix. Each `_data`
 * slot declares columns and adds rows. QtTest then runs the slot of the same name once per row,
 * and that slot reads the row back with QFETCH. The rows themselves are the specification,
 * including the odd cases such as unreadable, empty or out-of-range pieces.
 */
#include "net/VersionHelpers.h"

#include <QtTest>

class TestVersionHelpers : public QObject
{
    Q_OBJECT

private slots:
    void compareVersions_data();
    void compareVersions();
    void convertEmbeddedSubVersion_data();
    void convertEmbeddedSubVersion();
    void subVersionToInt_data();
    void subVersionToInt();
};

void TestVersionHelpers::compareVersions_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("expected");

    // Sign convention the rows expect: 1 when the second version is newer, -1 when it is older, 0
    // when the two rank the same.
    QTest::newRow("newer patch") << "3.5.0"
                                 << "3.5.1" << 1;
    QTest::newRow("older patch") << "3.5.0"
                                 << "3.4.9" << -1;
    QTest::newRow("commas") << "3.5.0"
                            << "3,5,1" << 1;
    QTest::newRow("missing piece is 0") << "3.5"
                                        << "3.5.0" << 0;
    QTest::newRow("extra piece") << "3.5"
                                 << "3.5.0.1" << 1;
    // Pieces compare as numbers, not text: 10 > 9, so "3.9" counts as older and the result is -1.
    QTest::newRow("pieces as numbers") << "3.10"
                                       << "3.9" << -1;
    // Suffix order follows the ranks in subVersionToInt_data: a=1, b=2, f=3, no suffix=4. So b
    // after a gives 1, and f after a bare release gives -1.
    QTest::newRow("alpha to beta") << "3.5.0a"
                                   << "3.5.0b" << 1;
    QTest::newRow("beta to release") << "3.5.0b"
                                     << "3.5.0" << 1;
    QTest::newRow("release to final") << "3.5.0"
                                      << "3.5.0f" << -1;
    QTest::newRow("release to BETA") << "3.5.0"
                                     << "3.5.0 BETA" << -1;
    // Expected 0, like the "padded" row below where " beta" with its leading space ranks 4, the
    // same as no suffix. Only the upper-case word in the row above ranks as a beta.
    QTest::newRow("lower-case word ranks as release") << "3.5.0"
                                                      << "3.5.0 beta" << 0;
    QTest::newRow("equal non-versions") << "abc"
                                        << "abc" << 0;
    QTest::newRow("empty against 1") << ""
                                     << "1" << 1;
    QTest::newRow("1 against empty") << "1"
                                     << "" << -1;
    QTest::newRow("unreadable pieces") << "3.5rc"
                                       << "3.0" << 0;
    QTest::newRow("hex-looking piece") << "0x.1"
                                       << "0.1" << 0;
    QTest::newRow("letter against word") << "3.5.0a"
                                         << "3.5.0 ALPHA" << 0;
    QTest::newRow("FINAL to release") << "3.5.0 FINAL"
                                      << "3.5.0" << 1;
    QTest::newRow("out of int range") << "99999999999.1"
                                      << "0.2" << 1;
    QTest::newRow("negative piece") << "-1.0"
                                    << "0.0" << 1;
    QTest::newRow("empty against empty-ish") << ""
                                             << "." << 0;
}

void TestVersionHelpers::compareVersions()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, expected);
    // The leading :: is needed because this slot's own name hides the free function of the same
    // name inside the class.
    QCOMPARE(::compareVersions(first, second), expected);
}

void TestVersionHelpers::convertEmbeddedSubVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("expected");

    QTest::newRow("two letters") << "1.0ab"
                                 << "1.0 Alpha Beta";
    QTest::newRow("final") << "2.1f"
                           << "2.1 Final";
    QTest::newRow("upper case untouched") << "1.0 BETA"
                                          << "1.0 BETA";
    // Each lower-case letter becomes a space and a word. The letters of the inserted words are not
    // scanned again, otherwise "Alpha" itself would be expanded.
    QTest::newRow("inserted text not re-read") << "af"
                                               << " Alpha Final";
    QTest::newRow("empty") << ""
                           << "";
}

void TestVersionHelpers::convertEmbeddedSubVersion()
{
    QFETCH(QString, version);
    QFETCH(QString, expected);
    QCOMPARE(convertEmbededSubVersionToStandardSubVersion(version), expected);
}

void TestVersionHelpers::subVersionToInt_data()
{
    QTest::addColumn<QString>("subVersion");
    QTest::addColumn<int>("rank");

    QTest::newRow("Alpha") << "Alpha" << 1;
    QTest::newRow("a") << "a" << 1;
    QTest::newRow("Beta") << "Beta" << 2;
    QTest::newRow("B") << "B" << 2;
    QTest::newRow("beta") << "beta" << 2;
    QTest::newRow("b") << "b" << 2;
    QTest::newRow("FINAL") << "FINAL" << 3;
    QTest::newRow("f") << "f" << 3;
    QTest::newRow("empty") << "" << 4;
    QTest::newRow("rc") << "rc" << 4;
    QTest::newRow("padded") << " beta" << 4;
}

void TestVersionHelpers::subVersionToInt()
{
    QFETCH(QString, subVersion);
    QFETCH(int, rank);
    // The :: again picks the free function over this slot of the same name.
    QCOMPARE(::subVersionToInt(subVersion), rank);
}

// Builds main() around a QCoreApplication with no GUI. The .moc include is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestVersionHelpers)
#include "tst_versionhelpers.moc"
