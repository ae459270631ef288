// Rank history: rows in text time windows with inclusive bounds, grouped
// lists, averages and counts, and the earlier-rank windows.
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "tests/store_records/RecordsFixture.h"

#include <QDate>
#include <QSqlQuery>
#include <QtTest>

namespace {

const QString kUrl = QStringLiteral("a.com");
// addResult splits an engine key at its first underscore: this gives engine_name "Google" and
// language "USA_English", which is why the earlier-rank calls below pass the two halves
// separately.
const QString kGoogle = QStringLiteral("Google_USA_English");
// Split at the first underscore this gives engine_name "Bing" and language "United
// Kingdom_English", so a language can contain spaces and further underscores.
const QString kBing = QStringLiteral("Bing_United Kingdom_English");

// Renders each item as "proUrl/keywordId/engineName_language/nupRank" (for example
// "a.com/k/Google_USA_English/5"), so a whole result list can be compared in order as one string
// list.
QStringList describe(const QList<EngineItem*>& items)
{
    QStringList texts;
    for (const EngineItem* item : items)
        texts.append(QStringLiteral("%1/%2/%3_%4/%5")
                         .arg(item->proUrl, item->keywordId, item->engineName, item->language)
                         .arg(item->nupRank));
    return texts;
}

// Keyword names in list order; the comparisons depend on that order, not only on which names are
// present.
QStringList namesOf(const QList<Keyword*>& keywords)
{
    QStringList names;
    for (const Keyword* keyword : keywords)
        names.append(keyword->name());
    return names;
}

} // namespace

// Each test function gets a new RecordsFixture from init(), so rows never carry over, and the
// order options it resets on the ProgramOptions singleton undo any changes an earlier test made.
class TestSqlDbHistory : public QObject
{
    Q_OBJECT

private slots:
    // Building the fixture opens a store on a new temporary file and resets the sort and group
    // options.
    void init() { m_db = std::make_unique<RecordsFixture>(); }
    void cleanup() { m_db.reset(); }

    void profileWithoutRowsGivesNoneValues();
    void windowBoundsAreInclusiveTexts_data();
    void windowBoundsAreInclusiveTexts();
    void keywordRowsComeOldestFirstWithCompetitors();
    void profileRowsAreGroupedInKeywordOrder();
    void allProfilesRowsAreGroupedByKeyword();
    void keywordListsCarryTheirWindow_data();
    void keywordListsCarryTheirWindow();
    void averageRank_data();
    void averageRank();
    void topCountBandsAreInclusive_data();
    void topCountBandsAreInclusive();
    void highestRank_data();
    void highestRank();
    void bestRanksReadAheadFollowWrites_data();
    void bestRanksReadAheadFollowWrites();
    void earlierRankWindows_data();
    void earlierRankWindows();
    void earlierRankNoneValues();
    void dataExistsOnDate();
    void operationsWithoutCallers();

private:
    // The rank is written to both lup_rank and nup_rank, and the time to both nup_time and
    // lup_time; a null QVariant stores NULL.
    void add(const QString& keyword, const QString& key, const QVariant& rank, const QString& time,
             const QString& url = kUrl)
    {
        m_db->addResult(url, keyword, key, rank, time);
    }
    // An INSERT returns no result rows, so an empty list is the only passing answer here.
    void addKeyword(const QString& name, const QString& url = kUrl, const QString& group = QString(),
                    const QString& createTime = QString())
    {
        QVERIFY(m_db->rows(QStringLiteral("INSERT INTO keywords(pro_id, keyword_name, groupname, create_time) "
                                          "VALUES(?, ?, ?, ?)"),
                           {url, name, group, createTime})
                    .isEmpty());
    }

    std::unique_ptr<RecordsFixture> m_db;
};

// A profile that names a variant and has one keyword but no engines rows: each query gives its own
// "none" value, and the keyword lists still list "k" with an empty engine list.
void TestSqlDbHistory::profileWithoutRowsGivesNoneValues()
{
    SqlDb* store = m_db->store();
    // The projects row gives the profile an engine list, so the empty answers below come from
    // missing engines rows and not from a missing profile.
    QVERIFY(m_db->execute(QStringLiteral("INSERT INTO projects(pro_url, engines) VALUES('a.com', "
                                         "'Google_USA_English')")));
    addKeyword(QStringLiteral("k"));
    const QString from = QStringLiteral("2024-01-01");
    const QString to = QStringLiteral("2025-01-01");
    QVERIFY(store->enginesInDateRange(kUrl, QStringLiteral("k"), from, to).isEmpty());
    QVERIFY(store->enginesInDateRange(kUrl, from, to).isEmpty());
    QVERIFY(store->enginesInDateRange(from, to).isEmpty());
    QVERIFY(store->enginesInProfileBySearchEngine(kUrl, from, to, kGoogle).isEmpty());
    const QList<Keyword*> keywords = store->keywordsInProfile(kUrl, from, to);
    QCOMPARE(namesOf(keywords), QStringList{QStringLiteral("k")});
    QVERIFY(keywords.at(0)->enginesList().isEmpty());
    QCOMPARE(namesOf(store->keywordsInDateRange(kUrl, from, to)), QStringList{QStringLiteral("k")});
    QCOMPARE(store->averageRankForProfile(kUrl, kGoogle, from, to), 0);
    QCOMPARE(store->topCountByRange(kUrl, kGoogle, from, to, 1, 100), 0);
    QCOMPARE(store->highestRankForEngine(kUrl, QStringLiteral("k"), kGoogle), QStringLiteral(""));
    const QString time = QStringLiteral("2024-05-10 10:00:00");
    // With no row, the day-based lookup answers -2, while the week and month lookups below answer
    // -1.
    QCOMPARE(store->daysAgoRankValue(kUrl, QStringLiteral("k"), QStringLiteral("Google"), QStringLiteral("USA_English"),
                                     time, 1),
             -2);
    QCOMPARE(store->weekAgoRankValue(kUrl, QStringLiteral("k"), QStringLiteral("Google"), QStringLiteral("USA_English"),
                                     time),
             -1);
    QCOMPARE(store->monthAgoRankValue(kUrl, QStringLiteral("k"), QStringLiteral("Google"),
                                      QStringLiteral("USA_English"), time),
             -1);
    // The call answers true only when the profile has rows on that date (see dataExistsOnDate), so
    // with no rows it is false.
    QVERIFY(!store->isNoKeywordsDataExistOnDate(QDate(2024, 5, 10), kUrl));
}

// Bounds are compared as text against nup_time, with both ends inclusive; a bare date sorts before
// any time on that same day. For example, to "2024-05-02" keeps "2024-05-01 23:59:59" but drops
// "2024-05-02 00:00:00", because the shorter text is a prefix of it and so sorts first.
void TestSqlDbHistory::windowBoundsAreInclusiveTexts_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QList<int>>("ranks");
    // Rows: 1 on 05-01 00:00:00, 2 on 05-01 23:59:59, 3 on 05-02 00:00:00,
    // 4 on 05-03 12:00:00, 5 a placeholder (nup_time '').
    QTest::newRow("a day and the next") << "2024-05-01"
                                        << "2024-05-02" << QList<int>{1, 2};
    // "2024-05-01 00:00:00" sorts after "2024-05-01", so no row is at or below the upper bound and
    // the window is empty.
    QTest::newRow("a day and the same day") << "2024-05-01"
                                            << "2024-05-01" << QList<int>{};
    // Ending on the day after the last row keeps "2024-05-03 12:00:00", because it sorts before
    // "2024-05-04".
    QTest::newRow("first day to the day after the last") << "2024-05-01"
                                                         << "2024-05-04" << QList<int>{1, 2, 3, 4};
    // Both full times match the stored texts exactly, so the rows at the two bounds are the only
    // ones kept.
    QTest::newRow("times as bounds, both included") << "2024-05-01 23:59:59"
                                                    << "2024-05-02 00:00:00" << QList<int>{2, 3};
}

void TestSqlDbHistory::windowBoundsAreInclusiveTexts()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QList<int>, ranks);
    add(QStringLiteral("k"), kGoogle, 1, QStringLiteral("2024-05-01 00:00:00"));
    add(QStringLiteral("k"), kGoogle, 2, QStringLiteral("2024-05-01 23:59:59"));
    add(QStringLiteral("k"), kGoogle, 3, QStringLiteral("2024-05-02 00:00:00"));
    add(QStringLiteral("k"), kGoogle, 4, QStringLiteral("2024-05-03 12:00:00"));
    // A row with an empty nup_time sorts before every bound, so rank 5 must never appear in any of
    // the windows.
    add(QStringLiteral("k"), kGoogle, 5, QStringLiteral(""));

    QList<int> found;
    for (const EngineItem* item : m_db->store()->enginesInDateRange(kUrl, QStringLiteral("k"), from, to))
        found.append(item->nupRank);
    QCOMPARE(found, ranks);
    // Ranks 1 to 4 all fall in the band 1..100, so the count must equal the number of rows in the
    // list.
    QCOMPARE(m_db->store()->topCountByRange(kUrl, kGoogle, from, to, 1, 100), ranks.size());
    QCOMPARE(m_db->store()->enginesInProfileBySearchEngine(kUrl, from, to, kGoogle).size(), ranks.size());
}

// Rows are written out of time order and across two variants; the keyword query must return them
// sorted by nup_time, and it reads the competitor column and an empty old rank.
void TestSqlDbHistory::keywordRowsComeOldestFirstWithCompetitors()
{
    add(QStringLiteral("k"), kGoogle, 3, QStringLiteral("2024-05-02 10:00:00"));
    add(QStringLiteral("k"), kBing, 7, QStringLiteral("2024-05-01 09:00:00"));
    add(QStringLiteral("k"), kGoogle, 5, QStringLiteral("2024-05-01 10:00:00"));
    // Only the rank-3 row gets competitors; its entries are separated by ",,", and lup_rank ''
    // checks how an empty old rank is read.
    QVERIFY(m_db->execute(QStringLiteral("UPDATE engines SET compe='r.com( # )2,,s.com( # )0', lup_rank='' WHERE "
                                         "nup_rank=3")));
    const QList<EngineItem*> items = m_db->store()->enginesInDateRange(
        kUrl, QStringLiteral("k"), QStringLiteral("2024-05-01"), QStringLiteral("2024-05-03"));
    // Oldest first, whatever the variant: Bing at 05-01 09:00, then Google at 05-01 10:00, then
    // Google on 05-02.
    QCOMPARE(describe(items), (QStringList{QStringLiteral("a.com/k/Bing_United Kingdom_English/7"),
                                           QStringLiteral("a.com/k/Google_USA_English/5"),
                                           QStringLiteral("a.com/k/Google_USA_English/3")}));
    const EngineItem* newest = items.at(2);
    // The stored text is split at ",," and each entry, including its "( # )" part, is kept whole.
    QCOMPARE(newest->compe, (QStringList{QStringLiteral("r.com( # )2"), QStringLiteral("s.com( # )0")}));
    // An empty lup_rank text is read as 0.
    QCOMPARE(newest->lupRank, 0);
    // Items are children of the store object, so under QObject ownership they are deleted with it
    // and the test does not delete them.
    QCOMPARE(newest->parent(), m_db->store());
    QCOMPARE(newest->engineIndex, 0);
    // The profile-wide list of one variant leaves competitor results out.
    const QList<EngineItem*> byEngine = m_db->store()->enginesInProfileBySearchEngine(
        kUrl, QStringLiteral("2024-05-01"), QStringLiteral("2024-05-03"), kGoogle);
    // Only the two Google rows of "k" fall in the window; the Bing row is left out.
    QCOMPARE(byEngine.size(), 2);
    QVERIFY(byEngine.at(0)->compe.isEmpty() && byEngine.at(1)->compe.isEmpty());
}

void TestSqlDbHistory::profileRowsAreGroupedInKeywordOrder()
{
    // Keyword order by creation time; rows of a keyword the profile does not
    // list are left out.
    ProgramOptions::instance()->sortKeywordsBy = 0;
    // sortKeywordsBy 0 orders keywords by create_time, so "zebra" (January) comes before "apple"
    // (February) even though it is later by name.
    addKeyword(QStringLiteral("zebra"), kUrl, QString(), QStringLiteral("2024-01-01 00:00:00"));
    addKeyword(QStringLiteral("apple"), kUrl, QString(), QStringLiteral("2024-02-01 00:00:00"));
    add(QStringLiteral("apple"), kGoogle, 1, QStringLiteral("2024-05-01 10:00:00"));
    add(QStringLiteral("zebra"), kGoogle, 2, QStringLiteral("2024-05-01 11:00:00"));
    add(QStringLiteral("apple"), kBing, 3, QStringLiteral("2024-05-01 12:00:00"));
    // "gone" has no keywords row, and the next row belongs to b.com; neither may appear in a.com's
    // list.
    add(QStringLiteral("gone"), kGoogle, 4, QStringLiteral("2024-05-01 12:00:00"));
    add(QStringLiteral("zebra"), kGoogle, 5, QStringLiteral("2024-05-01 13:00:00"), QStringLiteral("b.com"));

    const QList<EngineItem*> items =
        m_db->store()->enginesInDateRange(kUrl, QStringLiteral("2024-05-01"), QStringLiteral("2024-05-02"));
    QStringList ranks;
    for (const EngineItem* item : items)
        ranks.append(item->keywordId + QLatin1Char('/') + QString::number(item->nupRank));
    // Only one zebra row is expected: rank 5 is on b.com, so zebra/5 must be missing.
    QCOMPARE(ranks.mid(0, 1), QStringList{QStringLiteral("zebra/2")});
    QStringList apples = ranks.mid(1);
    apples.sort(); // rows of one keyword come in the statement's order
    QCOMPARE(apples, (QStringList{QStringLiteral("apple/1"), QStringLiteral("apple/3")}));
}

// The list is compared group by group against keywordsInDb(); the test does not fix that order
// itself, it only requires each profile and keyword pair to appear as one unbroken run.
void TestSqlDbHistory::allProfilesRowsAreGroupedByKeyword()
{
    // Two profiles share a keyword text: each keyword's rows stay together,
    // in the order of the all-profile keyword list (by name, then profile
    // rows in table order).
    addKeyword(QStringLiteral("shared"), QStringLiteral("b.com"));
    addKeyword(QStringLiteral("shared"), kUrl);
    addKeyword(QStringLiteral("alpha"), kUrl);
    add(QStringLiteral("shared"), kGoogle, 1, QStringLiteral("2024-05-01 10:00:00"));
    add(QStringLiteral("shared"), kGoogle, 2, QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("b.com"));
    add(QStringLiteral("alpha"), kGoogle, 3, QStringLiteral("2024-05-01 11:00:00"));
    add(QStringLiteral("shared"), kBing, 4, QStringLiteral("2024-05-01 12:00:00"), QStringLiteral("b.com"));
    add(QStringLiteral("shared"), kBing, 5, QStringLiteral("2024-05-01 13:00:00"));
    // Every row now has competitors, so an empty compe list below shows that the all-profile list
    // leaves them out.
    QVERIFY(m_db->execute(QStringLiteral("UPDATE engines SET compe='r.com( # )1'")));

    const QList<Keyword*> keywordOrder = m_db->store()->keywordsInDb();
    QStringList expectedProfiles;
    for (const Keyword* keyword : keywordOrder)
        expectedProfiles.append(keyword->projectUrl() + QLatin1Char('/') + keyword->name());

    const QList<EngineItem*> items =
        m_db->store()->enginesInDateRange(QStringLiteral("2024-05-01"), QStringLiteral("2024-05-02"));
    // All five rows fall in the window, across both profiles; only the keywordless row set of
    // "gone" is absent because none was added.
    QCOMPARE(items.size(), 5);
    QStringList groups;
    for (const EngineItem* item : items) {
        QVERIFY(item->compe.isEmpty());
        const QString owner = item->proUrl + QLatin1Char('/') + item->keywordId;
        // Adjacent rows of the same owner merge into one entry; an owner whose rows are split
        // apart would add a second entry and break the comparison.
        if (groups.isEmpty() || groups.last() != owner)
            groups.append(owner);
    }
    QCOMPARE(groups, expectedProfiles);
}

// Rows: profileOrder goes to setSortProfileListBy and keywordOrder to sortKeywordsBy. By name
// gives a, b#c, c; order 2 follows sort_id (b#c 0, c 1, a 2); keyword order 0 follows create_time
// (a January, c February, b#c March) and wins over order 2.
void TestSqlDbHistory::keywordListsCarryTheirWindow_data()
{
    QTest::addColumn<int>("profileOrder");
    QTest::addColumn<int>("keywordOrder");
    QTest::addColumn<QStringList>("names");
    // Keywords: "b#c" (created 3rd, sort 0), "a" (created 1st, sort 2),
    // "c" (created 2nd, sort 1), and "a" once more in a later row.
    QTest::newRow("by name") << 0 << 99 << QStringList{"a", "b#c", "c"};
    QTest::newRow("customised") << 2 << 99 << QStringList{"b#c", "c", "a"};
    QTest::newRow("creation time wins over customised") << 2 << 0 << QStringList{"a", "c", "b#c"};
}

void TestSqlDbHistory::keywordListsCarryTheirWindow()
{
    QFETCH(int, profileOrder);
    QFETCH(int, keywordOrder);
    QFETCH(QStringList, names);
    // A second "a" row with group "second" and sort_id 3 is added after keyword_index is dropped;
    // each list must still hold "a" once, and its group shows which row was used.
    QVERIFY(m_db->execute(QStringLiteral("INSERT INTO keywords(pro_id, keyword_name, groupname, create_time, sort_id) "
                                         "VALUES('a.com', 'b#c', 'G#1', '2024-03-01 00:00:00', 0);\n"
                                         "INSERT INTO keywords(pro_id, keyword_name, groupname, create_time, sort_id) "
                                         "VALUES('a.com', 'a', 'first', '2024-01-01 00:00:00', 2);\n"
                                         "INSERT INTO keywords(pro_id, keyword_name, groupname, create_time, sort_id) "
                                         "VALUES('a.com', 'c', '', '2024-02-01 00:00:00', 1);\n"
                                         "DROP INDEX keyword_index;\n"
                                         "INSERT INTO keywords(pro_id, keyword_name, groupname, create_time, sort_id) "
                                         "VALUES('a.com', 'a', 'second', '2024-01-01 00:00:00', 3)")));
    add(QStringLiteral("b#c"), kGoogle, 1, QStringLiteral("2024-05-01 10:00:00"));
    // "2024-05-02 10:00:00" sorts after the bound "2024-05-02", so b#c keeps one row in the window
    // and not two.
    add(QStringLiteral("b#c"), kGoogle, 2, QStringLiteral("2024-05-02 10:00:00"));
    add(QStringLiteral("a"), kGoogle, 3, QStringLiteral("2024-05-01 10:00:00"));
    // The options are set after the rows are written and before the queries run.
    ProgramOptions::instance()->setSortProfileListBy(profileOrder);
    ProgramOptions::instance()->sortKeywordsBy = keywordOrder;

    const QString from = QStringLiteral("2024-05-01");
    const QString to = QStringLiteral("2024-05-02");
    const QList<Keyword*> plain = m_db->store()->keywordsInProfile(kUrl, from, to);
    const QList<Keyword*> grouped = m_db->store()->keywordsInDateRange(kUrl, from, to);
    QCOMPARE(namesOf(plain), names);
    QCOMPARE(namesOf(grouped), names);
    for (int i = 0; i < names.size(); ++i) {
        // The plain list carries no group even though every keywords row has a group name; only
        // the grouped list does.
        QVERIFY(plain.at(i)->group().isEmpty());
        QCOMPARE(plain.at(i)->projectUrl(), kUrl);
        const int expectedRows = names.at(i) == QLatin1String("c") ? 0 : 1;
        QCOMPARE(plain.at(i)->enginesList().size(), expectedRows);
        QCOMPARE(grouped.at(i)->enginesList().size(), expectedRows);
    }
    // The name and the group both contain "#", and the group must come back whole as "G#1".
    const int hashed = static_cast<int>(names.indexOf(QStringLiteral("b#c")));
    QCOMPARE(grouped.at(hashed)->group(), QStringLiteral("G#1"));
    // The first row of a name wins (the customised order puts it first).
    if (profileOrder == 2 && keywordOrder != 0)
        QCOMPARE(grouped.at(names.indexOf(QStringLiteral("a")))->group(), QStringLiteral("first"));
}

// Worked examples: {5, 0, -1} gives (5+100+100)/3 = 68.3, so 68; {10, ""} gives (10+100)/2 = 55;
// {1, 2} gives 1.5, so 1.
void TestSqlDbHistory::averageRank_data()
{
    QTest::addColumn<QVariantList>("ranks");
    QTest::addColumn<int>("average");
    QTest::newRow("0 and -1 count as 100") << QVariantList{5, 0, -1} << 68;
    QTest::newRow("no number counts as 100") << QVariantList{4, QStringLiteral("abc"), QVariant()} << 68;
    QTest::newRow("placeholder text counts as 100") << QVariantList{10, QStringLiteral("")} << 55;
    QTest::newRow("fraction dropped") << QVariantList{1, 2} << 1;
    // Read as the row reader reads them: a real rounded, other numbers as they are.
    QTest::newRow("real rounded") << QVariantList{2.6, 0.4, -0.6} << 67;
    // -5 is not replaced: (-5+7)/2 = 1.
    QTest::newRow("other negative kept") << QVariantList{-5, 7} << 1;
}

void TestSqlDbHistory::averageRank()
{
    QFETCH(QVariantList, ranks);
    QFETCH(int, average);
    int keyword = 0;
    // Each rank goes on its own keyword (k0, k1, ...), so all of them are separate rows of one
    // profile, variant and day.
    for (const QVariant& rank : ranks)
        add(QStringLiteral("k%1").arg(keyword++), kGoogle, rank, QStringLiteral("2024-05-01 10:00:00"));
    // Rows of another variant, another day and another profile stay out.
    add(QStringLiteral("k"), kBing, 1, QStringLiteral("2024-05-01 10:00:00"));
    add(QStringLiteral("k"), kGoogle, 1, QStringLiteral("2024-05-02 10:00:00"));
    add(QStringLiteral("k"), kGoogle, 1, QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("b.com"));
    QCOMPARE(
        m_db->store()->averageRankForProfile(kUrl, kGoogle, QStringLiteral("2024-05-01"), QStringLiteral("2024-05-02")),
        average);
}

void TestSqlDbHistory::topCountBandsAreInclusive_data()
{
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("count");
    // Ranks 10, 11, 30, 31, 0, -1, and 11 again on another keyword.
    QTest::newRow("1-10") << 1 << 10 << 1;
    QTest::newRow("11-30") << 11 << 30 << 3;
    QTest::newRow("31-100") << 31 << 100 << 1;
    QTest::newRow("0 and -1 in no band from 1") << 1 << 100 << 5;
}

void TestSqlDbHistory::topCountBandsAreInclusive()
{
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, count);
    int keyword = 0;
    // The second 11 is on a different keyword, so it is counted as a separate row.
    for (int rank : {10, 11, 30, 31, 0, -1, 11})
        add(QStringLiteral("k%1").arg(keyword++), kGoogle, rank, QStringLiteral("2024-05-01 10:00:00"));
    QCOMPARE(m_db->store()->topCountByRange(kUrl, kGoogle, QStringLiteral("2024-05-01"), QStringLiteral("2024-05-02"),
                                            low, high),
             count);
}

void TestSqlDbHistory::highestRank_data()
{
    QTest::addColumn<QList<int>>("ranks");
    QTest::addColumn<QString>("best");
    // The best rank is the smallest positive one, returned as text; 0 and -1 are never chosen, so
    // with only those the answer is an empty text.
    QTest::newRow("0 and -1 left out") << QList<int>{7, 0, 3, -1} << QStringLiteral("3");
    QTest::newRow("only 0 and -1") << QList<int>{0, -1} << QStringLiteral("");
}

void TestSqlDbHistory::highestRank()
{
    QFETCH(QList<int>, ranks);
    QFETCH(QString, best);
    int day = 1;
    for (int rank : ranks)
        add(QStringLiteral("k"), kGoogle, rank,
            QStringLiteral("2024-05-%1 10:00:00").arg(day++, 2, 10, QLatin1Char('0')));
    // A Bing row with rank 1 would be the best overall, so the answer must come from Google rows
    // only.
    add(QStringLiteral("k"), kBing, 1, QStringLiteral("2024-05-01 10:00:00"));
    QCOMPARE(m_db->store()->highestRankForEngine(kUrl, QStringLiteral("k"), kGoogle), best);
}

void TestSqlDbHistory::bestRanksReadAheadFollowWrites_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("best");
    QTest::newRow("nothing written") << QString() << QStringLiteral("5");
    QTest::newRow("the store's own write") << QStringLiteral("store") << QStringLiteral("2");
    QTest::newRow("another program's write") << QStringLiteral("other") << QStringLiteral("2");
}

void TestSqlDbHistory::bestRanksReadAheadFollowWrites()
{
    QFETCH(QString, writer);
    QFETCH(QString, best);
    SqlDb* store = m_db->store();
    add(QStringLiteral("k"), kGoogle, 5, QStringLiteral("2024-05-01 10:00:00"));
    add(QStringLiteral("k"), kBing, 9, QStringLiteral("2024-05-01 10:00:00"));
    // The best ranks are read before the better Google row exists, so the later answers show
    // whether a write after this read is taken into account.
    store->readBestRanksAhead(kUrl, QStringLiteral("k"), {kGoogle, kBing});
    const QString betterRow =
        QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_time, "
                       "pro_url) VALUES('k', 'Google', 'USA_English', 2, '2024-05-02 10:00:00', "
                       "'a.com')");
    // "store" writes through the store's own connection; "other" writes through a separate
    // connection made by the fixture, so both paths must show rank 2.
    if (writer == QLatin1String("store"))
        QVERIFY(QSqlQuery(store->database()).exec(betterRow));
    else if (writer == QLatin1String("other"))
        QVERIFY(m_db->execute(betterRow));
    QCOMPARE(store->highestRankForEngine(kUrl, QStringLiteral("k"), kGoogle), best);
    // Bing has no new row yet, so it stays at 9.
    QCOMPARE(store->highestRankForEngine(kUrl, QStringLiteral("k"), kBing), QStringLiteral("9"));
    // A later write counts as well.
    add(QStringLiteral("k"), kBing, 4, QStringLiteral("2024-05-03 10:00:00"));
    QCOMPARE(store->highestRankForEngine(kUrl, QStringLiteral("k"), kBing), QStringLiteral("4"));
}

void TestSqlDbHistory::earlierRankWindows_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("rowTime");
    QTest::addColumn<int>("expected");
    // From t = 2011-03-10 18:30:00: one day back covers 03-09 00:00:00 to 03-10 00:00:00
    // inclusive; the week window runs from t minus seven days to t minus six days; the month
    // window runs from t minus one month to one day after that.
    const QString t = QStringLiteral("2011-03-10 18:30:00");
    QTest::newRow("day before, start") << "days" << t << "2011-03-09 00:00:00" << 4;
    QTest::newRow("day before, next midnight included") << "days" << t << "2011-03-10 00:00:00" << 4;
    QTest::newRow("day before, next day outside") << "days" << t << "2011-03-10 00:00:01" << -2;
    QTest::newRow("two days before") << "days" << t << "2011-03-08 12:00:00" << -2;
    QTest::newRow("week, start") << "week" << t << "2011-03-03 18:30:00" << 4;
    QTest::newRow("week, end") << "week" << t << "2011-03-04 18:30:00" << 4;
    QTest::newRow("week, just before") << "week" << t << "2011-03-03 18:29:59" << -1;
    QTest::newRow("week, just after") << "week" << t << "2011-03-04 18:30:01" << -1;
    QTest::newRow("month, start") << "month" << t << "2011-02-10 18:30:00" << 4;
    QTest::newRow("month, end") << "month" << t << "2011-02-11 18:30:00" << 4;
    QTest::newRow("month, a day early") << "month" << t << "2011-02-09 18:30:00" << -1;
    // From 03-31 08:00:00 the expected results fit a month start of 02-28 08:00:00, a window
    // ending a day later at 03-01 08:00:00, so both rows lie inside.
    QTest::newRow("month from the 31st: end of February") << "month"
                                                          << "2011-03-31 08:00:00"
                                                          << "2011-02-28 09:00:00" << 4;
    QTest::newRow("month from the 31st: 1st of March") << "month"
                                                       << "2011-03-31 08:00:00"
                                                       << "2011-03-01 07:00:00" << 4;
    // A time with no clock part makes the day lookup answer -2 even though the row lies on the day
    // before.
    QTest::newRow("unreadable time") << "days"
                                     << "2011-03-10"
                                     << "2011-03-09 10:00:00" << -2;
}

void TestSqlDbHistory::earlierRankWindows()
{
    QFETCH(QString, operation);
    QFETCH(QString, time);
    QFETCH(QString, rowTime);
    QFETCH(int, expected);
    // Bing gets rank 4 and Google rank 9 at the same time, so an answer of 4 shows the engine and
    // language filters picked Bing.
    add(QStringLiteral("k"), kBing, 4, rowTime);
    add(QStringLiteral("k"), kGoogle, 9, rowTime);
    const SqlDb* store = m_db->store();
    const QString engine = QStringLiteral("Bing");
    const QString language = QStringLiteral("United Kingdom_English");
    int rank = 0;
    if (operation == QLatin1String("days"))
        rank = store->daysAgoRankValue(kUrl, QStringLiteral("k"), engine, language, time, 1);
    else if (operation == QLatin1String("week"))
        rank = store->weekAgoRankValue(kUrl, QStringLiteral("k"), engine, language, time);
    else
        rank = store->monthAgoRankValue(kUrl, QStringLiteral("k"), engine, language, time);
    QCOMPARE(rank, expected);
}

// A day later than the stored -1 row the lookup returns that -1; with 0 days back the 03-09 row is
// outside the window, so the answer is -2.
void TestSqlDbHistory::earlierRankNoneValues()
{
    // A failed check a day earlier answers -1, distinct from "no row" (-2).
    add(QStringLiteral("k"), kGoogle, -1, QStringLiteral("2011-03-09 10:00:00"));
    const SqlDb* store = m_db->store();
    const QString time = QStringLiteral("2011-03-10 18:30:00");
    QCOMPARE(store->daysAgoRankValue(kUrl, QStringLiteral("k"), QStringLiteral("Google"), QStringLiteral("USA_English"),
                                     time, 1),
             -1);
    QCOMPARE(store->daysAgoRankValue(kUrl, QStringLiteral("k"), QStringLiteral("Google"), QStringLiteral("USA_English"),
                                     time, 0),
             -2);
}

void TestSqlDbHistory::dataExistsOnDate()
{
    // The a.com row at 23:59:59 still counts for May 1; the May 3 row belongs to b.com, so a.com
    // has no data on May 2 or May 3.
    add(QStringLiteral("k"), kGoogle, 3, QStringLiteral("2024-05-01 23:59:59"));
    add(QStringLiteral("k"), kGoogle, 3, QStringLiteral("2024-05-03 00:00:00"), QStringLiteral("b.com"));
    SqlDb* store = m_db->store();
    QVERIFY(store->isNoKeywordsDataExistOnDate(QDate(2024, 5, 1), kUrl));
    QVERIFY(!store->isNoKeywordsDataExistOnDate(QDate(2024, 5, 2), kUrl));
    QVERIFY(!store->isNoKeywordsDataExistOnDate(QDate(2024, 5, 3), kUrl));
    // An invalid QDate gives false.
    QVERIFY(!store->isNoKeywordsDataExistOnDate(QDate(), kUrl));
}

void TestSqlDbHistory::operationsWithoutCallers()
{
    SqlDb* store = m_db->store();
    // The profile lists three variants; AOL gets no engines row at all.
    QVERIFY(m_db->execute(QStringLiteral("INSERT INTO projects(pro_url, engines) VALUES('a.com', "
                                         "'Google_USA_English,Bing_United Kingdom_English,AOL_USA_English')")));
    add(QStringLiteral("k"), kGoogle, 6, QStringLiteral("2024-05-01 10:00:00"));
    add(QStringLiteral("k"), kGoogle, 2, QStringLiteral("2024-05-03 10:00:00"));
    add(QStringLiteral("k"), kGoogle, 9, QStringLiteral("2024-05-02 10:00:00"));
    // A NULL rank on another keyword and variant.
    add(QStringLiteral("other"), kBing, QVariant(), QStringLiteral("2024-05-02 10:00:00"));
    // NULL plus 100 stays NULL in SQL, so only the k rows get old ranks of 106, 102 and 109.
    QVERIFY(m_db->execute(QStringLiteral("UPDATE engines SET lup_rank=nup_rank+100")));

    // The newest k row (05-03) has rank 2, and its old rank is 102, so both calls read that newest
    // row.
    QCOMPARE(store->newRankForEngineItem(kUrl, QStringLiteral("k"), kGoogle), 2);
    QCOMPARE(store->oldRankForEngineItem(kUrl, QStringLiteral("k"), kGoogle), 102);
    // Bing's only row has a NULL rank and answers 0.
    QCOMPARE(store->newRankForEngineItem(kUrl, QStringLiteral("k"), kBing), 0);
    QCOMPARE(store->top10KeywordsCountInProfile(kUrl), 3);
    // The first label is empty; the rest are sorted before comparing because their order is not
    // checked.
    QCOMPARE(store->headerLabelsForProfile(kUrl).value(0), QStringLiteral(""));
    QStringList labels = store->headerLabelsForProfile(kUrl).mid(1);
    labels.sort();
    // AOL is named in the projects row but has no engines row, and it is not among the labels.
    QCOMPARE(labels, (QStringList{kBing, kGoogle}));
    const QList<QPair<QString, QString>> best = store->highestRankForKeyword(kUrl, QStringLiteral("k"));
    // Pairs follow the order of the projects engine list; Bing's NULL rank and AOL's missing rows
    // both give an empty text.
    QCOMPARE(best, (QList<QPair<QString, QString>>{{kGoogle, QStringLiteral("2")},
                                                   {kBing, QStringLiteral("")},
                                                   {QStringLiteral("AOL_USA_English"), QStringLiteral("")}}));
}

// The tests run without a GUI application object.
QTEST_GUILESS_MAIN(TestSqlDbHistory)
#include "tst_sqldbhistory.moc"
