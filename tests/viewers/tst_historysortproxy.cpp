// How the history tables sort: by what a value stands for.
#include "dialogs/history/HistoryColumns.h"
#include "dialogs/history/HistorySortProxyModel.h"

#include <QDateTime>
#include <QStandardItemModel>
#include <QTest>

Q_DECLARE_METATYPE(QVariantList)

class TestHistorySortProxy : public QObject
{
    Q_OBJECT

private slots:
    void sortsByValue_data();
    void sortsByValue();
    void dateBoundsNarrowByUpdateDay();
};

void TestHistorySortProxy::sortsByValue_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QStringList>("ascending");

    // Numbers sort numerically: -1 and 0 come before 1, and 10 after 2.
    const auto ranks = QVariantList{qlonglong(10), qlonglong(2), qlonglong(-1), qlonglong(0), qlonglong(1)};
    QTest::newRow("ranks as numbers") << int(HistoryColumns::Rank) << ranks << QStringList{"-1", "0", "1", "2", "10"};
    // Ranks held as text also sort as numbers: "10" after "9", unlike plain string order.
    QTest::newRow("ranks held as text") << int(HistoryColumns::Rank) << QVariantList{"10", "9", "-1"}
                                        << QStringList{"-1", "9", "10"};
    // Stored text times sort in time order, across a change of year as well.
    QTest::newRow("stored times") << int(HistoryColumns::UpdateDate)
                                  << QVariantList{"2024-01-10 08:00:00", "2023-12-31 23:59:59", "2024-01-09 09:00:00"}
                                  << QStringList{"2023-12-31 23:59:59", "2024-01-09 09:00:00", "2024-01-10 08:00:00"};
    // QDateTime values sort in time order and show as ISO text with milliseconds.
    QTest::newRow("date-times") << int(HistoryColumns::UpdateDate)
                                << QVariantList{QDateTime(QDate(2024, 2, 1), QTime(1, 0)),
                                                QDateTime(QDate(2023, 2, 1), QTime(1, 0))}
                                << QStringList{"2023-02-01T01:00:00.000", "2024-02-01T01:00:00.000"};
    // An address holding an e-mail address sorts by the e-mail address.
    QTest::newRow("profiles") << int(HistoryColumns::Profile)
                              << QVariantList{"aa me@zeta.org", "zz me@alpha.org", "b.com"}
                              << QStringList{"b.com", "zz me@alpha.org", "aa me@zeta.org"};
    // Plain keywords sort as text.
    QTest::newRow("keywords") << int(HistoryColumns::Keyword) << QVariantList{"pear", "apple", "fig"}
                              << QStringList{"apple", "fig", "pear"};
}

void TestHistorySortProxy::sortsByValue()
{
    QFETCH(int, column);
    QFETCH(QVariantList, values);
    QFETCH(QStringList, ascending);
    // Only the tested column is filled; every other cell stays empty.
    QStandardItemModel rows(int(values.size()), HistoryColumns::Count);
    for (int row = 0; row < values.size(); ++row)
        rows.setData(rows.index(row, column), values.at(row));
    HistorySortProxyModel sorted;
    sorted.setSourceModel(&rows);
    sorted.sort(column, Qt::AscendingOrder);
    QStringList shown;
    for (int row = 0; row < sorted.rowCount(); ++row)
        shown.append(sorted.index(row, column).data().toString());
    QCOMPARE(shown, ascending);
}

void TestHistorySortProxy::dateBoundsNarrowByUpdateDay()
{
    QStandardItemModel rows(3, HistoryColumns::Count);
    const QStringList times = {"2024-01-09 10:00:00", "2024-01-10 10:00:00", "2024-01-11 10:00:00"};
    for (int row = 0; row < 3; ++row) {
        rows.setData(rows.index(row, HistoryColumns::UpdateDate), times.at(row));
        rows.setData(rows.index(row, HistoryColumns::Keyword), QStringLiteral("keyword"));
    }
    HistorySortProxyModel sorted;
    sorted.setSourceModel(&rows);
    // With no bounds set, all three rows pass.
    QCOMPARE(sorted.rowCount(), 3);
    // Both bounds leave their own day out.
    sorted.setFilterMinimumDate(QDate(2024, 1, 9));
    // Both bounds leave out their own day, so only the middle day's row remains.
    sorted.setFilterMaximumDate(QDate(2024, 1, 11));
    QCOMPARE(sorted.rowCount(), 1);
    QCOMPARE(sorted.index(0, HistoryColumns::UpdateDate).data().toString(), times.at(1));
}

QTEST_MAIN(TestHistorySortProxy)
#include "tst_historysortproxy.moc"
