// Storing check results: one row per profile, keyword, engine variant and day.
#include "core/model/EngineItem.h"
#include "core/store/SqlDb.h"
#include "tests/store/StoreFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Qt test cases for how SqlDb stores check results. Each slot gets a fresh fixture and a fresh
// data.db in its own temporary folder, so no test sees rows another one left.
class TestSqlDbResults : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function. It builds the fixture and the folder, then opens the store
    // on data.db inside it. The QVERIFY ends the test function at once if the open fails, so no
    // later step runs against a closed store.
    void init();
    // Resets the fixture first and the temporary folder second. The folder's destructor then
    // removes data.db together with any -wal or -shm file beside it.
    void cleanup();
    void sameDayUpdatesNextDayInserts_data();
    void sameDayUpdatesNextDayInserts();
    void storedTextsKeepNullAndEmptyApart();
    void dayNoteSurvivesLaterCheck();
    void newestRowOfTheDayIsUpdated();
    void otherLanguageIsNeverUpdatedInstead();
    void placeholderRowIsNoDay();
    void appendEngineAddsOnlyForNewDay();
    void failedWriteIsReported();
    void yesterdayRank();
    void removalsStayNarrow();
    void dayLookupUsesTheNewestRowIndex();
    void checkpointLeavesEverythingInTheDataFile();
    void resultsReachTheDataFileDuringALongRun();

private:
    EngineItem* item(const QString& time, int rank = 3, const QString& language = QStringLiteral("USA_English"));
    // Counts the engines rows that match where. where is pasted into the SQL text as written, and
    // the default "1" counts every row.
    int rowCount(const QString& where = QStringLiteral("1"));

    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Path of data.db in the temporary folder. The StoreFixture helpers take it to read or change
    // the file directly, beside the store.
    QString m_path;
    // Set in init from the fixture's openStore. The test never deletes it.
    SqlDb* m_store = nullptr;
};

void TestSqlDbResults::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("data.db"));
    m_store = m_fixture->openStore(m_path);
    QVERIFY(m_store->isOpen());
}

void TestSqlDbResults::cleanup()
{
    m_fixture.reset();
    m_dir.reset();
}

EngineItem* TestSqlDbResults::item(const QString& time, int rank, const QString& language)
{
    auto* result = new EngineItem(m_store);
    result->proUrl = QStringLiteral("example.com");
    result->keywordId = QStringLiteral("red shoes");
    result->engineName = QStringLiteral("Google");
    result->language = language;
    result->nupTime = time;
    result->nupRank = rank;
    result->nupUrl = QStringLiteral("http://example.com/%1").arg(rank);
    return result;
}

int TestSqlDbResults::rowCount(const QString& where)
{
    // Takes the first column of the first row. If the query returns no row, value(0) gives an
    // invalid QVariant, and toInt turns that into 0.
    return StoreFixture::rows(m_path, QStringLiteral("SELECT count(*) FROM engines WHERE ") + where)
        .value(0)
        .value(0)
        .toInt();
}

// Each row holds two check times and the number of rows expected after storing both. Times on the
// same yyyy-MM-dd day share one row, even 00:00:00 and 23:59:59. 23:59:59 followed by the next
// day's 00:00:00 makes two rows, so the day boundary is exact to the second, and a month change
// counts as a new day.
void TestSqlDbResults::sameDayUpdatesNextDayInserts_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("rows");
    QTest::newRow("same day") << "2024-05-01 09:00:00"
                              << "2024-05-01 17:30:00" << 1;
    QTest::newRow("midnight and last second") << "2024-05-01 00:00:00"
                                              << "2024-05-01 23:59:59" << 1;
    QTest::newRow("late, then early next day") << "2024-05-01 23:59:59"
                                               << "2024-05-02 00:00:00" << 2;
    QTest::newRow("across a month") << "2024-01-31 12:00:00"
                                    << "2024-02-01 12:00:00" << 2;
}

void TestSqlDbResults::sameDayUpdatesNextDayInserts()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, rows);
    // The first store, at rank 5, must insert exactly one row.
    QVERIFY(m_store->updateEngine(item(first, 5)));
    QCOMPARE(rowCount(), 1);
    // The later check carries the first check as its last rank and last time, the way a caller
    // would pass the earlier result on.
    EngineItem* later = item(second, 2);
    later->lupRank = 5;
    later->lupTime = first;
    QVERIFY(m_store->updateEngine(later));
    // With one row, the first check's row was updated in place. With two rows, a new row was added
    // for the new day. Either way, the newest row must hold the values checked next.
    QCOMPARE(rowCount(), rows);
    // The newest row holds the latest check.
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT nup_time, nup_rank, lup_rank, lup_time FROM engines "
                                                       "ORDER BY id DESC LIMIT 1")),
             (QList<QVariantList>{{second, 2, 5, first}}));
}

void TestSqlDbResults::storedTextsKeepNullAndEmptyApart()
{
    // Starts from one stored row. The null lup_url and the empty nup_url must reach the file in
    // different forms.
    EngineItem* result = item(QStringLiteral("2024-05-01 10:00:00"));
    result->lupUrl = QString();
    result->nupUrl = QStringLiteral("");
    // A null QString is stored as SQL NULL and an empty one as the text ''. Fields the item never
    // set, compe and note, stay NULL, and nup_rank is stored as an integer.
    QVERIFY(m_store->updateEngine(result));
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT typeof(lup_url), typeof(nup_url), nup_url, "
                                                       "typeof(compe), typeof(note), typeof(nup_rank) FROM engines")),
             (QList<QVariantList>{{"null", "text", "", "null", "null", "integer"}}));

    // The second store of the same item on the same day updates the same row. The compe list is
    // joined with commas, so these two entries read back as one string.
    result->compe = QStringList{QStringLiteral("rival.com( # )7"), QStringLiteral("other.com( # )0")};
    QVERIFY(m_store->updateEngine(result));
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT compe FROM engines")).value(0).value(0),
             QStringLiteral("rival.com( # )7,other.com( # )0"));

    // A quote in a value is stored, not lost.
    EngineItem* quoted = item(QStringLiteral("2024-05-01 10:00:00"));
    // The keyword holds single and double quotes, a semicolon and SQL text. It must be stored as
    // plain data. The LIKE pattern doubles the quote, which is how SQL writes a quote inside text,
    // and it finds exactly the one row. It can only do that if the engines table still exists.
    quoted->keywordId = QStringLiteral("o'reilly \"books\"; DROP TABLE engines");
    QVERIFY(m_store->updateEngine(quoted));
    QCOMPARE(rowCount(QStringLiteral("keyword_id LIKE 'o''reilly%'")), 1);
}

// A note written straight into the file must survive a later check on the same day. The update
// rewrites the check columns, here rank 1, and leaves note as it was.
void TestSqlDbResults::dayNoteSurvivesLaterCheck()
{
    QVERIFY(m_store->updateEngine(item(QStringLiteral("2024-05-01 10:00:00"))));
    QVERIFY(StoreFixture::execute(m_path, QStringLiteral("UPDATE engines SET note='moved up'")));
    QVERIFY(m_store->updateEngine(item(QStringLiteral("2024-05-01 18:00:00"), 1)));
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT note, nup_rank FROM engines")),
             (QList<QVariantList>{{"moved up", 1}}));
}

// Two rows share 2024-05-01. The second one, id 2, has the earlier time, 07:00.
void TestSqlDbResults::newestRowOfTheDayIsUpdated()
{
    // Two rows on one day, as an import can leave them: the higher id wins.
    QVERIFY(StoreFixture::execute(
        m_path,
        QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_time, pro_url) "
                       "VALUES('red shoes', 'Google', 'USA_English', 8, '2024-05-01 08:00:00', 'example.com');\n"
                       "INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_time, pro_url) "
                       "VALUES('red shoes', 'Google', 'USA_English', 9, '2024-05-01 07:00:00', 'example.com')")));
    // The check updates id 2 and leaves the 08:00 row alone. So the row of the day is chosen by
    // the highest id, not by the latest nup_time.
    QVERIFY(m_store->updateEngine(item(QStringLiteral("2024-05-01 12:00:00"), 1)));
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT nup_rank, nup_time FROM engines ORDER BY id")),
             (QList<QVariantList>{{8, "2024-05-01 08:00:00"}, {1, "2024-05-01 12:00:00"}}));
}

// Same profile, keyword, engine and day, but a different language. That is another variant, so a
// second row is inserted, and the first row keeps rank 4.
void TestSqlDbResults::otherLanguageIsNeverUpdatedInstead()
{
    QVERIFY(m_store->updateEngine(item(QStringLiteral("2024-05-01 10:00:00"), 4, QStringLiteral("USA_English"))));
    QVERIFY(m_store->updateEngine(
        item(QStringLiteral("2024-05-01 11:00:00"), 6, QStringLiteral("United Kingdom_English"))));
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT language, nup_rank FROM engines ORDER BY id")),
             (QList<QVariantList>{{"USA_English", 4}, {"United Kingdom_English", 6}}));
}

void TestSqlDbResults::placeholderRowIsNoDay()
{
    // Rows written for keywords that were never checked carry '' times.
    QVERIFY(StoreFixture::execute(
        m_path,
        QStringLiteral(
            "INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, lup_time, nup_rank, nup_url, "
            "nup_time, pro_url) VALUES('red shoes', 'Google', 'USA_English', '', '', '', '', '', '', 'example.com')")));
    // A row whose times are '' belongs to no day. The first real check adds its own row, and the
    // placeholder keeps its '' values.
    QVERIFY(m_store->updateEngine(item(QStringLiteral("2024-05-01 10:00:00"), 2)));
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT nup_time, nup_rank FROM engines ORDER BY id")),
             (QList<QVariantList>{{"", ""}, {"2024-05-01 10:00:00", 2}}));
}

// appendEngine adds a row only when the day has none yet. The second call on the same day still
// returns true, but it leaves rank 4 in place.
void TestSqlDbResults::appendEngineAddsOnlyForNewDay()
{
    QVERIFY(m_store->appendEngine(item(QStringLiteral("2024-05-01 10:00:00"), 4)));
    QVERIFY(m_store->appendEngine(item(QStringLiteral("2024-05-01 11:00:00"), 7)));
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT nup_rank FROM engines")), (QList<QVariantList>{{4}}));
    // isEngineExist looks at the day of the time it is given. 23:00 on the stored day finds the
    // row, but the next day's 00:00:00 does not.
    QVERIFY(m_store->isEngineExist(QStringLiteral("example.com"), QStringLiteral("red shoes"), QStringLiteral("Google"),
                                   QStringLiteral("USA_English"), QStringLiteral("2024-05-01 23:00:00")));
    QVERIFY(!m_store->isEngineExist(QStringLiteral("example.com"), QStringLiteral("red shoes"),
                                    QStringLiteral("Google"), QStringLiteral("USA_English"),
                                    QStringLiteral("2024-05-02 00:00:00")));
    QVERIFY(m_store->appendEngine(item(QStringLiteral("2024-05-02 09:00:00"), 7)));
    QCOMPARE(rowCount(), 2);
}

// Triggers make first inserts, then updates, abort inside SQLite. The store methods must report
// each refusal as false.
void TestSqlDbResults::failedWriteIsReported()
{
    QVERIFY(StoreFixture::execute(
        m_path,
        QStringLiteral(
            "CREATE TRIGGER refuse_insert BEFORE INSERT ON engines BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // With inserts refused, both calls return false and no row is written.
    QVERIFY(!m_store->updateEngine(item(QStringLiteral("2024-05-01 10:00:00"))));
    QVERIFY(!m_store->appendEngine(item(QStringLiteral("2024-05-01 10:00:00"))));
    QCOMPARE(rowCount(), 0);

    QVERIFY(StoreFixture::execute(
        m_path,
        QStringLiteral(
            "DROP TRIGGER refuse_insert;\n"
            "CREATE TRIGGER refuse_update BEFORE UPDATE ON engines BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // The first store of the day is an insert, which is allowed again. The second one on the same
    // day needs an update. That update is refused, so the row keeps rank 3.
    QVERIFY(m_store->updateEngine(item(QStringLiteral("2024-05-01 10:00:00"), 3)));
    QVERIFY(!m_store->updateEngine(item(QStringLiteral("2024-05-01 11:00:00"), 1)));
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT nup_rank FROM engines")), (QList<QVariantList>{{3}}));
}

void TestSqlDbResults::yesterdayRank()
{
    // With no rows at all, the yesterday rank is 0.
    QCOMPARE(m_store->engineYesterdayRank(item(QStringLiteral("2024-05-02 10:00:00"))), 0);
    QVERIFY(m_store->updateEngine(item(QStringLiteral("2024-05-01 10:00:00"), 6)));
    QVERIFY(m_store->updateEngine(item(QStringLiteral("2024-05-02 10:00:00"), 2)));
    // A check on 2024-05-02 at 18:00 gets 6, the rank stored on 2024-05-01. It does not get 2, the
    // rank stored the same day.
    QCOMPARE(m_store->engineYesterdayRank(item(QStringLiteral("2024-05-02 18:00:00"))), 6);
}

void TestSqlDbResults::removalsStayNarrow()
{
    // Five rows. Each differs from the first in one of these: language, day, keyword or profile.
    QVERIFY(StoreFixture::execute(
        m_path, QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, nup_time, pro_url) VALUES"
                               "('red shoes', 'Google', 'USA_English', '2024-05-01 10:00:00', 'example.com'),"
                               "('red shoes', 'Google', 'Canada_French', '2024-05-01 11:00:00', 'example.com'),"
                               "('red shoes', 'Google', 'USA_English', '2024-05-02 00:00:00', 'example.com'),"
                               "('blue hats', 'Google', 'USA_English', '2024-05-01 10:00:00', 'example.com'),"
                               "('red shoes', 'Google', 'USA_English', '2024-05-01 10:00:00', 'other.com')")));

    // The next day's midnight row belongs to the next day.
    m_store->removeEngineItemOfDay(QStringLiteral("example.com"), QStringLiteral("red shoes"), QStringLiteral("Google"),
                                   QStringLiteral("2024-05-01"));
    // removeEngineItemOfDay takes no language, so both the USA_English and the Canada_French rows
    // of 2024-05-01 are gone. The next day's midnight row, the other keyword and the other profile
    // stay.
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT keyword_id, language, nup_time, pro_url FROM engines "
                                                       "ORDER BY id")),
             (QList<QVariantList>{{"red shoes", "USA_English", "2024-05-02 00:00:00", "example.com"},
                                  {"blue hats", "USA_English", "2024-05-01 10:00:00", "example.com"},
                                  {"red shoes", "USA_English", "2024-05-01 10:00:00", "other.com"}}));

    // Only the item's own profile, keyword and variant.
    EngineItem* target = item(QStringLiteral("2024-05-02 00:00:00"));
    // The only row left for this profile and keyword is the one at 2024-05-02 00:00:00, and
    // removeEngine takes it. The other keyword's row and the other profile's row stay, so two rows
    // remain.
    m_store->removeEngine(target);
    QCOMPARE(rowCount(), 2);
    QCOMPARE(rowCount(QStringLiteral("keyword_id='red shoes' AND pro_url='example.com'")), 0);

    // Removes every row of example.com on 2024-05-01, whatever the keyword. The blue hats row
    // goes, and only other.com is left.
    m_store->removeEngineFromProfileByDay(QStringLiteral("example.com"), QStringLiteral("2024-05-01"));
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT pro_url FROM engines")),
             (QList<QVariantList>{{"other.com"}}));
}

// Asks SQLite for the query plans of three statements shaped like the store's lookups. In the
// UPDATE, the nup_time range lets the index narrow the search, and substr then keeps only times
// whose first ten characters are that day.
void TestSqlDbResults::dayLookupUsesTheNewestRowIndex()
{
    // The start-up load and the store step must not walk a keyword's history.
    for (const char* sql :
         {"EXPLAIN QUERY PLAN SELECT * FROM (SELECT * FROM engines WHERE pro_url='a' AND keyword_id='k' AND "
          "engine_name='Google' AND language='USA_English' ORDER BY nup_time DESC LIMIT 1)",
          "EXPLAIN QUERY PLAN UPDATE engines SET nup_rank=1 WHERE id=(SELECT max(id) FROM engines WHERE "
          "pro_url='a' AND keyword_id='k' AND engine_name='Google' AND language='USA_English' AND "
          "nup_time>='2024-05-01' AND nup_time<='2024-05-02' AND substr(nup_time, 1, 10)='2024-05-01')",
          "EXPLAIN QUERY PLAN INSERT INTO engines(nup_time, keyword_id) SELECT 'x', 'k' WHERE NOT EXISTS "
          "(SELECT 1 FROM engines WHERE pro_url='a' AND keyword_id='k' AND engine_name='Google' AND "
          "language='USA_English' AND nup_time>='2024-05-01' AND nup_time<='2024-05-02')"}) {
        QString plan;
        // In EXPLAIN QUERY PLAN output, column 3 is the detail text of each step. Each plan must
        // name engines_newest_index, and no step may be "SCAN engines", which would mean reading
        // the whole table.
        for (const QVariantList& row : StoreFixture::rows(m_path, QLatin1String(sql)))
            plan += row.value(3).toString() + QLatin1Char('\n');
        QVERIFY2(plan.contains(QStringLiteral("engines_newest_index")), qPrintable(plan));
        QVERIFY2(!plan.contains(QStringLiteral("SCAN engines")), qPrintable(plan));
    }
}

void TestSqlDbResults::checkpointLeavesEverythingInTheDataFile()
{
    // Days 1 to 3 give 2024-05-01 to 2024-05-03 at 10:00. That makes three rows, one per day.
    for (int day = 1; day <= 3; ++day)
        QVERIFY(m_store->updateEngine(item(QStringLiteral("2024-05-0%1 10:00:00").arg(day))));
    // The checkpoint must move every row out of the log. Then a copy of data.db without its -wal
    // file still counts 3.
    QVERIFY(m_store->checkpoint());
    // A copy of data.db alone, as a backup would take it.
    const QString copy = m_dir->filePath(QStringLiteral("copy.db"));
    QVERIFY(QFile::copy(m_path, copy));
    QCOMPARE(StoreFixture::rows(copy, QStringLiteral("SELECT count(*) FROM engines")).value(0).value(0), 3);
}

void TestSqlDbResults::resultsReachTheDataFileDuringALongRun()
{
    // Hundreds of results stored one by one, as a long check run does: the
    // log is folded into data.db beside the writes, without being asked,
    // and long before the log reaches the size at which the storing
    // connection would have to do it itself. The fold starts after five
    // hundred results and takes what is in the log by then (about 54 pages
    // for those rows); a reader of that moment can hold a few back, and a
    // slow machine may fold before the last hundred arrive, so the bound
    // leaves room below it.
    const qint64 sizeBefore = QFileInfo(m_path).size();
    // 600 different keywords, so each store inserts a new row.
    for (int i = 0; i < 600; ++i) {
        EngineItem* result = item(QStringLiteral("2024-05-01 10:00:00"));
        result->keywordId = QStringLiteral("keyword %1").arg(i);
        QVERIFY(m_store->updateEngine(result));
    }
    // Polls for up to 20 seconds until data.db has grown by more than 30 pages of 4096 bytes. 30
    // is below the roughly 54 pages the comment above expects, which leaves that room.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_path).size() > sizeBefore + 30 * 4096, 20000);
}

QTEST_GUILESS_MAIN(TestSqlDbResults)
#include "tst_sqldbresults.moc"
