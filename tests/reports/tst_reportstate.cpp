// The report generator's shared operations: rank changes, rank colours and
// the word for the length of the period.
#include "core/options/ProgramOptions.h"
#include "reports/Report.h"
#include "tests/support/TemporaryHome.h"

#include <QtTest>

// Each row checks one input against a static Report operation, or against a fresh Report's period
// word, so no row depends on another.
class TestReportState : public QObject
{
    Q_OBJECT

private slots:
    // Runs once after the last test function, so the ProgramOptions instance lasts for every row
    // of every function.
    void cleanupTestCase() { ProgramOptions::destroyInstance(); }

    void changeValue_data();
    void changeValue();
    void rankColour_data();
    void rankColour();
    void periodWord_data();
    void periodWord();

private:
    // Built with the test object and kept until it is destroyed, so it spans all rows of all three
    // functions.
    TemporaryHome m_home;
};

void TestReportState::changeValue_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("change");
    QTest::newRow("moved up") << 5 << 8 << 3;
    QTest::newRow("moved down") << 8 << 5 << -3;
    // A rank of 0 on either side counts as 100, and the change is previous minus current: 100 - 5
    // = 95 when newly found, 8 - 100 = -92 when dropped out.
    QTest::newRow("dropped out counts as 100") << 0 << 8 << -92;
    QTest::newRow("newly found against 100") << 5 << 0 << 95;
    QTest::newRow("not found twice") << 0 << 0 << 0;
    // A rank of -1 on either side gives 0, whatever the other rank is.
    QTest::newRow("previous check failed") << 12 << -1 << 0;
    QTest::newRow("current check failed") << -1 << 12 << 0;
}

void TestReportState::changeValue()
{
    QFETCH(int, current);
    QFETCH(int, previous);
    QFETCH(int, change);
    QCOMPARE(Report::calculateChangeValue(current, previous), change);
}

void TestReportState::rankColour_data()
{
    const QColor green(62, 238, 87);
    const QColor yellow(218, 242, 55);
    const QColor orange(241, 169, 44);
    QTest::addColumn<int>("rank");
    QTest::addColumn<QColor>("colour");
    // The bands are 1–10 green, 11–30 yellow, 31–100 orange, and white above 100 or at 0. Only -1
    // gives red.
    QTest::newRow("1") << 1 << green;
    QTest::newRow("10") << 10 << green;
    QTest::newRow("11") << 11 << yellow;
    QTest::newRow("30") << 30 << yellow;
    QTest::newRow("31") << 31 << orange;
    QTest::newRow("100") << 100 << orange;
    QTest::newRow("101") << 101 << QColor(Qt::white);
    QTest::newRow("not found") << 0 << QColor(Qt::white);
    QTest::newRow("failed") << -1 << QColor(Qt::red);
}

void TestReportState::rankColour()
{
    QFETCH(int, rank);
    QFETCH(QColor, colour);
    QCOMPARE(Report::colorForRank(rank), colour);
}

void TestReportState::periodWord_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("word");
    // The bands are 0–7 days weekly, 8–31 monthly, 32–93 quarterly and 94 or more yearly. A
    // negative span falls into the weekly band.
    QTest::newRow("0") << 0 << "Weekly";
    QTest::newRow("7") << 7 << "Weekly";
    QTest::newRow("8") << 8 << "Monthly";
    QTest::newRow("31") << 31 << "Monthly";
    QTest::newRow("32") << 32 << "Quarterly";
    QTest::newRow("93") << 93 << "Quarterly";
    QTest::newRow("94") << 94 << "Yearly";
    QTest::newRow("365") << 365 << "Yearly";
    // Longer than a year is still no weekly report.
    QTest::newRow("366") << 366 << "Yearly";
    QTest::newRow("1000") << 1000 << "Yearly";
    QTest::newRow("end before start") << -5 << "Weekly";
}

void TestReportState::periodWord()
{
    QFETCH(int, days);
    QFETCH(QString, word);
    Report report;
    // The start is fixed and the end is start plus days, so the range spans exactly the row's
    // days. Each row builds its own Report.
    const QDate start(2010, 6, 12);
    report.setReportDateRange(start, start.addDays(days));
    QCOMPARE(report.reportDateType(), word);
}

QTEST_MAIN(TestReportState)
#include "tst_reportstate.moc"
