// Loading profiles, keywords and their newest results, with the order rules
// the options choose.
#include "core/model/EngineItem.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "tests/store/StoreFixture.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Reduces profiles to their addresses so a whole loader result compares as one text list, in the
// order the loader returned it.
QStringList urlsOf(const QList<KeywordProject*>& projects)
{
    QStringList urls;
    for (const KeywordProject* project : projects)
        urls.append(project->url());
    return urls;
}

// Writes each keyword as "profile/name", e.g. keyword y of a.com gives "a.com/y", so a keyword put
// under the wrong profile fails the comparison.
QStringList namesOf(const QList<Keyword*>& keywords)
{
    QStringList names;
    for (const Keyword* keyword : keywords)
        names.append(keyword->projectUrl() + QLatin1Char('/') + keyword->name());
    return names;
}

// Rebuilds each item's key in the same form the projects' engine lists use: engine name,
// underscore, language, e.g. "Google" and "USA_English" give "Google_USA_English".
QStringList keysOf(const QList<EngineItem*>& items)
{
    QStringList keys;
    for (const EngineItem* item : items)
        keys.append(item->engineName + QLatin1Char('_') + item->language);
    return keys;
}

} // namespace

// Each test gets a fresh data file in its own temporary directory and a store opened on it; rows
// are put in through the fixture's separate connection, then read back through the store's
// loaders.
class TestSqlDbLoading : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyFileLoadsEmpty();
    void newestRowPerKeyAndEmptyItems();
    void keysOutsideTheListAreNotLoaded();
    void keyListFallsBackToResultRows();
    void groupEngineMode_data();
    void groupEngineMode();
    void emptyAndNullRanksReadAsZero();
    void oddKeysFollowTheRowWalk();
    void orderRules_data();
    void orderRules();
    void equalSortValuesKeepTheStoredOrder();
    void repeatedRowsMakeOneObject();
    void averageEngineCount_data();
    void averageEngineCount();
    void storeAndReloadGivesTheSameObjects();
    void keywordEnginesFollowTheKeyList();
    void loadersWithoutCallers();

private:
    // A failed QVERIFY here records the failure but returns only from this helper, so the calling
    // test keeps running.
    void execute(const QString& statements) { QVERIFY(StoreFixture::execute(m_path, statements)); }
    void addResult(const QString& keyword, const QString& engineName, const QString& language, int rank,
                   const QString& time, const QString& url = QStringLiteral("a.com"));

    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    // Set in init from the fixture; no test deletes it.
    SqlDb* m_store = nullptr;
};

void TestSqlDbLoading::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("data.db"));
    m_store = m_fixture->openStore(m_path);
    QVERIFY(m_store->isOpen());
    // The options are one shared instance that tests change, so each test starts again from
    // profile order 0, keyword order 99 and group mode off.
    ProgramOptions* options = ProgramOptions::instance();
    options->setSortProfileListBy(0);
    options->sortKeywordsBy = 99;
    options->isEnableGroupEngineMode = false;
}

// The fixture goes first, so whatever it opened on the file is gone before the directory and the
// file are removed.
void TestSqlDbLoading::cleanup()
{
    m_fixture.reset();
    m_dir.reset();
}

void TestSqlDbLoading::addResult(const QString& keyword, const QString& engineName, const QString& language, int rank,
                                 const QString& time, const QString& url)
{
    QVERIFY(StoreFixture::rows(m_path,
                               QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, nup_rank, "
                                              "nup_url, nup_time, lup_time, pro_url, compe) "
                                              "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                               {keyword, engineName, language, rank, QStringLiteral("http://a.com/%1").arg(rank), time,
                                time, url, QStringLiteral("r.com( # )%1,,s.com( # )0").arg(rank)})
                .isEmpty());
}

// Even with no profile the average engine count comes out as 1, not 0.
void TestSqlDbLoading::emptyFileLoadsEmpty()
{
    QVERIFY(m_store->profilesList().isEmpty());
    QVERIFY(m_store->keyProjectsInDb().isEmpty());
    QVERIFY(m_store->keywordsInDb().isEmpty());
    QVERIFY(m_store->keywordsInDbForProfile(QStringLiteral("a.com")).isEmpty());
    QVERIFY(m_store->keywordsContainsEnginesItemInDbOfProfile(QStringLiteral("a.com"), 0).isEmpty());
    QVERIFY(m_store->enginesInKeyword(QStringLiteral("a.com"), 0, QStringLiteral("k"), 0).isEmpty());
    QCOMPARE(m_store->keywordsCount(), 0);
    QCOMPARE(m_store->averageEngienCountInAllProfiles(), 1);
}

void TestSqlDbLoading::newestRowPerKeyAndEmptyItems()
{
    execute(QStringLiteral("INSERT INTO projects(pro_url, engines) VALUES('a.com', "
                           "'Google_USA_English,,Bing_Canada_French')"));
    addResult(QStringLiteral("k"), QStringLiteral("Google"), QStringLiteral("USA_English"), 7,
              QStringLiteral("2024-05-01 10:00:00"));
    addResult(QStringLiteral("k"), QStringLiteral("Google"), QStringLiteral("USA_English"), 3,
              QStringLiteral("2024-05-02 10:00:00"));
    addResult(QStringLiteral("k"), QStringLiteral("Google"), QStringLiteral("USA_English"), 9,
              QStringLiteral("2024-04-30 10:00:00"));

    const QList<EngineItem*> items = m_store->enginesInKeyword(QStringLiteral("a.com"), 4, QStringLiteral("k"), 6);
    QCOMPARE(items.size(), 2);

    // Items follow the key list, so Google comes first with engineIndex 0; the profile and keyword
    // indexes 4 and 6 are the values passed in, copied onto each item.
    const EngineItem* google = items.at(0);
    QCOMPARE(google->parent(), m_store);
    QCOMPARE(google->nupRank, 3);
    QCOMPARE(google->nupTime, QStringLiteral("2024-05-02 10:00:00"));
    QCOMPARE(google->nupUrl, QStringLiteral("http://a.com/3"));
    QCOMPARE(google->compe, (QStringList{"r.com( # )3", "s.com( # )0"}));
    // addResult never fills lup_url, so the NULL column reads as a null string.
    QVERIFY(google->lupUrl.isNull());
    QCOMPARE(google->proUrl, QStringLiteral("a.com"));
    QCOMPARE(google->keywordId, QStringLiteral("k"));
    QCOMPARE(google->projectIndex, 4);
    QCOMPARE(google->keywordIndex, 6);
    QCOMPARE(google->engineIndex, 0);

    // Bing has no row, so its item is built from the key alone: ranks 0 and every text empty but
    // not null.
    const EngineItem* bing = items.at(1);
    QCOMPARE(bing->engineName, QStringLiteral("Bing"));
    QCOMPARE(bing->language, QStringLiteral("Canada_French"));
    QCOMPARE(bing->keywordId, QStringLiteral("k"));
    QCOMPARE(bing->proUrl, QStringLiteral("a.com"));
    QCOMPARE(bing->nupRank, 0);
    QCOMPARE(bing->lupRank, 0);
    // No time: no check has stored a result for it.
    for (const QString& emptyText : {bing->lupUrl, bing->nupUrl, bing->lupTime, bing->nupTime, bing->note}) {
        QVERIFY(!emptyText.isNull());
        QVERIFY(emptyText.isEmpty());
    }
    QCOMPARE(bing->engineIndex, 1);
    QCOMPARE(bing->keywordIndex, 6);
    // An empty item is not written.
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT count(*) FROM engines")).value(0).value(0), 3);
}

// A row whose key is not in the profile's list is skipped, even though it is the newest row for k.
void TestSqlDbLoading::keysOutsideTheListAreNotLoaded()
{
    execute(QStringLiteral("INSERT INTO projects(pro_url, engines) VALUES('a.com', 'Bing_Canada_French')"));
    addResult(QStringLiteral("k"), QStringLiteral("Google"), QStringLiteral("USA_English"), 7,
              QStringLiteral("2024-05-02 10:00:00"));
    addResult(QStringLiteral("k"), QStringLiteral("Bing"), QStringLiteral("Canada_French"), 2,
              QStringLiteral("2024-05-01 10:00:00"));
    const QList<EngineItem*> items = m_store->enginesInKeyword(QStringLiteral("a.com"), 0, QStringLiteral("k"), 0);
    QCOMPARE(keysOf(items), QStringList{"Bing_Canada_French"});
    QCOMPARE(items.first()->nupRank, 2);
}

// With no engine list and no rows the keyword has no items at all.
void TestSqlDbLoading::keyListFallsBackToResultRows()
{
    execute(QStringLiteral("INSERT INTO projects(pro_url) VALUES('a.com')"));
    QVERIFY(m_store->enginesInKeyword(QStringLiteral("a.com"), 0, QStringLiteral("k"), 0).isEmpty());

    // The key list now comes from the profile's result rows of every keyword, "other" included,
    // each key once, Google first as its row was stored first; k has no Bing row, so that item has
    // rank 0, and Google's newest row gives rank 5.
    addResult(QStringLiteral("k"), QStringLiteral("Google"), QStringLiteral("USA_English"), 7,
              QStringLiteral("2024-05-01 10:00:00"));
    addResult(QStringLiteral("other"), QStringLiteral("Bing"), QStringLiteral("Canada_French"), 2,
              QStringLiteral("2024-05-01 10:00:00"));
    addResult(QStringLiteral("k"), QStringLiteral("Google"), QStringLiteral("USA_English"), 5,
              QStringLiteral("2024-05-02 10:00:00"));
    QCOMPARE(m_store->fullEngineListByProject(QStringLiteral("a.com")),
             (QStringList{"Google_USA_English", "Bing_Canada_French"}));
    const QList<EngineItem*> items = m_store->enginesInKeyword(QStringLiteral("a.com"), 0, QStringLiteral("k"), 0);
    QCOMPARE(keysOf(items), (QStringList{"Google_USA_English", "Bing_Canada_French"}));
    QCOMPARE(items.at(0)->nupRank, 5);
    QCOMPARE(items.at(1)->nupRank, 0);
}

// A null group list means no groups row is written; an empty list writes a row with empty text.
// Both fall back to the profile's own keys, as does mode off whatever the group holds.
void TestSqlDbLoading::groupEngineMode_data()
{
    QTest::addColumn<bool>("groupMode");
    QTest::addColumn<QString>("groupEngines");
    QTest::addColumn<QStringList>("keys");
    const QStringList profileKeys{"Google_USA_English", "Bing_Canada_French"};
    QTest::newRow("mode off") << false << "Yahoo_USA_English" << profileKeys;
    QTest::newRow("group with its own list")
        << true << "Yahoo_USA_English,,Google_USA_English" << QStringList{"Yahoo_USA_English", "Google_USA_English"};
    QTest::newRow("group without a row") << true << QString() << profileKeys;
    QTest::newRow("group with an empty list") << true << "" << profileKeys;
}

void TestSqlDbLoading::groupEngineMode()
{
    QFETCH(bool, groupMode);
    QFETCH(QString, groupEngines);
    QFETCH(QStringList, keys);
    ProgramOptions::instance()->isEnableGroupEngineMode = groupMode;
    // Here a single comma separates the profile's keys, where other tests use ",,"; both give two
    // keys.
    execute(QStringLiteral("INSERT INTO projects(pro_url, engines) VALUES('a.com', "
                           "'Google_USA_English,Bing_Canada_French');\n"
                           "INSERT INTO keywords(pro_id, keyword_name, groupname) VALUES('a.com', 'k', 'shoes')"));
    if (!groupEngines.isNull())
        QVERIFY(StoreFixture::rows(m_path,
                                   QStringLiteral("INSERT INTO groups(group_name, pro_url, engines) VALUES(?, ?, ?)"),
                                   {QStringLiteral("shoes"), QStringLiteral("a.com"), groupEngines})
                    .isEmpty());
    QCOMPARE(keysOf(m_store->enginesInKeyword(QStringLiteral("a.com"), 0, QStringLiteral("k"), 0)), keys);
}

// Ranks stored as empty text or left NULL both read as 0.
void TestSqlDbLoading::emptyAndNullRanksReadAsZero()
{
    execute(QStringLiteral(
        "INSERT INTO projects(pro_url, engines) VALUES('a.com', 'Google_USA_English,Yahoo_USA_English');\n"
        "INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, lup_time, nup_rank, nup_url, "
        "nup_time, pro_url) VALUES('k', 'Google', 'USA_English', '', '', '', '', '', '', 'a.com');\n"
        "INSERT INTO engines(keyword_id, engine_name, language, nup_time, pro_url) "
        "VALUES('k', 'Yahoo', 'USA_English', '2024-05-01 10:00:00', 'a.com')"));
    const QList<EngineItem*> items = m_store->enginesInKeyword(QStringLiteral("a.com"), 0, QStringLiteral("k"), 0);
    QCOMPARE(items.size(), 2);
    for (const EngineItem* item : items) {
        QCOMPARE(item->nupRank, 0);
        QCOMPARE(item->lupRank, 0);
    }
    // The Google row stores empty times, which stay empty strings; the Yahoo row left lup_time and
    // compe NULL, giving a null time and no competitors.
    QCOMPARE(items.at(0)->nupTime, QStringLiteral(""));
    QVERIFY(items.at(1)->lupTime.isNull());
    QVERIFY(items.at(1)->compe.isEmpty());
}

// Each key splits at its first underscore: "Google_" is engine Google with an empty language, and
// "Bing_Canada_French" is Bing with language "Canada_French".
void TestSqlDbLoading::oddKeysFollowTheRowWalk()
{
    // A key whose language part is empty matches a row with an empty language
    // exactly as the key text says.
    execute(QStringLiteral("INSERT INTO projects(pro_url, engines) VALUES('a.com', 'Google_,Bing_Canada_French')"));
    addResult(QStringLiteral("k"), QStringLiteral("Google"), QStringLiteral(""), 4,
              QStringLiteral("2024-05-01 10:00:00"));
    addResult(QStringLiteral("k"), QStringLiteral("Bing"), QStringLiteral("Canada_French"), 6,
              QStringLiteral("2024-05-01 10:00:00"));
    const QList<EngineItem*> items = m_store->enginesInKeyword(QStringLiteral("a.com"), 0, QStringLiteral("k"), 0);
    QCOMPARE(keysOf(items), (QStringList{"Google_", "Bing_Canada_French"}));
    QCOMPARE(items.at(0)->nupRank, 4);
    QCOMPARE(items.at(1)->nupRank, 6);
}

// Profile sort_id values are b=3, a=2, c=1 and keyword sort_id values a/y=4, a/x=2, b/y=3, a/z=1,
// so order 2 lists by rising sort_id, e.g. c, a, b and z, x, b/y, a/y. Keyword order 0 sorts by
// create_time (b/y, a/y, a/z, a/x); order 99 sorts by keyword name, equal names keeping stored
// order, so a/y precedes b/y.
void TestSqlDbLoading::orderRules_data()
{
    QTest::addColumn<int>("profileOrder");
    QTest::addColumn<int>("keywordOrder");
    QTest::addColumn<QStringList>("profiles");
    QTest::addColumn<QStringList>("allKeywords");
    QTest::addColumn<QStringList>("profileKeywords");
    QTest::addColumn<QStringList>("keywordsWithResults");

    // Rows are inserted b.com, a.com, c.com; keywords of a.com: y, x, z.
    const QStringList byName{"a.com/x", "a.com/y", "a.com/z"};
    QTest::newRow("creation order") << 0 << 99 << QStringList{"b.com", "a.com", "c.com"}
                                    << QStringList{"a.com/x", "a.com/y", "b.com/y", "a.com/z"} << byName << byName;
    QTest::newRow("by address") << 1 << 99 << QStringList{"a.com", "b.com", "c.com"}
                                << QStringList{"a.com/x", "a.com/y", "b.com/y", "a.com/z"} << byName << byName;
    QTest::newRow("customised") << 2 << 99 << QStringList{"c.com", "a.com", "b.com"}
                                << QStringList{"a.com/z", "a.com/x", "b.com/y", "a.com/y"}
                                << QStringList{"a.com/z", "a.com/x", "a.com/y"}
                                << QStringList{"a.com/z", "a.com/x", "a.com/y"};
    QTest::newRow("keywords by creation time")
        << 0 << 0 << QStringList{"b.com", "a.com", "c.com"} << QStringList{"b.com/y", "a.com/y", "a.com/z", "a.com/x"}
        << QStringList{"a.com/y", "a.com/z", "a.com/x"} << byName;
    // The creation time wins over the customised order, except for the
    // loader that brings the results.
    QTest::newRow("customised and creation time")
        << 2 << 0 << QStringList{"c.com", "a.com", "b.com"} << QStringList{"b.com/y", "a.com/y", "a.com/z", "a.com/x"}
        << QStringList{"a.com/y", "a.com/z", "a.com/x"} << QStringList{"a.com/z", "a.com/x", "a.com/y"};
}

// Profile order is set after the rows exist, so each loader applies the option at call time rather
// than at open.
void TestSqlDbLoading::orderRules()
{
    QFETCH(int, profileOrder);
    QFETCH(int, keywordOrder);
    QFETCH(QStringList, profiles);
    QFETCH(QStringList, allKeywords);
    QFETCH(QStringList, profileKeywords);
    QFETCH(QStringList, keywordsWithResults);
    execute(QStringLiteral("INSERT INTO projects(pro_url, sort_id) VALUES('b.com', 3), ('a.com', 2), ('c.com', 1);\n"
                           "INSERT INTO keywords(pro_id, keyword_name, create_time, sort_id) VALUES"
                           "('a.com', 'y', '2024-01-02 00:00:00', 4), ('a.com', 'x', '2024-01-04 00:00:00', 2),"
                           "('b.com', 'y', '2024-01-01 00:00:00', 3), ('a.com', 'z', '2024-01-03 00:00:00', 1)"));
    ProgramOptions::instance()->setSortProfileListBy(profileOrder);
    ProgramOptions::instance()->sortKeywordsBy = keywordOrder;

    // Both profile lists, position by position: the windows pair them.
    QCOMPARE(urlsOf(m_store->keyProjectsInDb()), profiles);
    QCOMPARE(m_store->profilesList(), profiles);
    // The keyword list of the dialogs keeps the order the keywords were stored in.
    QCOMPARE(m_store->keywordsForProfile(QStringLiteral("a.com")), (QStringList{"y", "x", "z"}));
    QCOMPARE(namesOf(m_store->keywordsInDb()), allKeywords);
    QCOMPARE(namesOf(m_store->keywordsInDbForProfile(QStringLiteral("a.com"))), profileKeywords);
    QCOMPARE(namesOf(m_store->keywordsContainsEnginesItemInDbOfProfile(QStringLiteral("a.com"), 0)),
             keywordsWithResults);
    // The count covers every profile's keywords, four rows here.
    QCOMPARE(m_store->keywordsCount(), 4);
}

// Every sort value ties here, NULL sort_id for the profiles and one create_time for the keywords,
// so each list keeps insertion order.
void TestSqlDbLoading::equalSortValuesKeepTheStoredOrder()
{
    // Profiles without a customised place and keywords stored within one
    // second: every list shows them as they were stored.
    execute(QStringLiteral("INSERT INTO projects(pro_url) VALUES('z.com'), ('m.com'), ('a.com');\n"
                           "INSERT INTO keywords(pro_id, keyword_name, create_time) VALUES"
                           "('m.com', 'c', '2024-01-01 00:00:00'), ('m.com', 'a', '2024-01-01 00:00:00'),"
                           "('m.com', 'b', '2024-01-01 00:00:00')"));
    ProgramOptions::instance()->setSortProfileListBy(2);
    const QStringList stored{"z.com", "m.com", "a.com"};
    QCOMPARE(urlsOf(m_store->keyProjectsInDb()), stored);
    QCOMPARE(m_store->profilesList(), stored);
    const QStringList keywords{"m.com/c", "m.com/a", "m.com/b"};
    // With keyword order still 99 this loader keeps the stored order c, a, b rather than the name
    // order a, b, c that the other lists use under 99.
    QCOMPARE(namesOf(m_store->keywordsContainsEnginesItemInDbOfProfile(QStringLiteral("m.com"), 1)), keywords);
    ProgramOptions::instance()->sortKeywordsBy = 0;
    QCOMPARE(namesOf(m_store->keywordsInDb()), keywords);
    QCOMPARE(namesOf(m_store->keywordsInDbForProfile(QStringLiteral("m.com"))), keywords);
}

// Dropping both unique indexes lets exact duplicates in.
void TestSqlDbLoading::repeatedRowsMakeOneObject()
{
    // Files that lost their unique indexes can hold a profile or keyword twice.
    execute(QStringLiteral(
        "DROP INDEX project_index;\n"
        "DROP INDEX keyword_index;\n"
        "INSERT INTO projects(pro_url, create_time, keyword_count) VALUES('a.com', 'first', 1), ('a.com', 'second', "
        "2), ('A.com', 'upper', 3);\n"
        "INSERT INTO keywords(pro_id, keyword_name, create_time, groupname) VALUES"
        "('a.com', 'k', '2024-01-01 00:00:00', 'g1'), ('a.com', 'k', '2024-01-02 00:00:00', 'g2'),"
        "('a.com', 'K', '2024-01-03 00:00:00', NULL)"));
    // The plain address list shows every row, duplicates included.
    QCOMPARE(m_store->profilesList(), (QStringList{"a.com", "a.com", "A.com"}));
    const QList<KeywordProject*> projects = m_store->keyProjectsInDb();
    // The object loaders keep one object per exact address or name, built from the first row, e.g.
    // createTime "first" and keywordCount 1; "A.com" and "K" differ only in case and stay
    // separate.
    QCOMPARE(urlsOf(projects), (QStringList{"a.com", "A.com"}));
    QCOMPARE(projects.first()->createTime(), QStringLiteral("first"));
    QCOMPARE(projects.first()->keywordCount(), 1);
    QCOMPARE(projects.first()->parent(), m_store);
    // The profile object comes back with no keywords attached.
    QVERIFY(projects.first()->keywords().isEmpty());

    ProgramOptions::instance()->sortKeywordsBy = 0;
    const QList<Keyword*> keywords = m_store->keywordsInDb();
    QCOMPARE(namesOf(keywords), (QStringList{"a.com/k", "a.com/K"}));
    QCOMPARE(keywords.first()->group(), QStringLiteral("g1"));
    QCOMPARE(keywords.first()->createTime(), QStringLiteral("2024-01-01 00:00:00"));
    // A NULL groupname reads as a null string.
    QVERIFY(keywords.last()->group().isNull());
    QCOMPARE(m_store->keywordsForProfile(QStringLiteral("a.com")).size(), 2);
    // The count goes by rows, three, while the name list above holds two distinct names.
    QCOMPARE(m_store->keywordsCount(), 3);
    // The unused single-profile loader: the last row wins.
    QCOMPARE(m_store->keywordProjectByName(QStringLiteral("a.com"))->createTime(), QStringLiteral("second"));
}

// The expected averages are pinned case by case; e.g. one profile with five keys gives 6 and two
// lists of two and three keys give 3.
void TestSqlDbLoading::averageEngineCount_data()
{
    QTest::addColumn<QStringList>("engineLists");
    QTest::addColumn<int>("average");
    QTest::newRow("4, 0 and 0 keys") << QStringList{"G_a_b,G_c_d,G_e_f,,G_g_h", "", QString()} << 1;
    QTest::newRow("one profile, 5 keys") << QStringList{"G_a_b,G_c_d,G_e_f,G_g_h,G_i_j"} << 6;
    QTest::newRow("two without lists") << QStringList{QString(), QString()} << 1;
    QTest::newRow("2 and 3 keys") << QStringList{"G_a_b,G_c_d", "G_a_b,G_c_d,G_e_f"} << 3;
}

void TestSqlDbLoading::averageEngineCount()
{
    QFETCH(QStringList, engineLists);
    QFETCH(int, average);
    for (int i = 0; i < engineLists.size(); ++i)
        QVERIFY(StoreFixture::rows(m_path, QStringLiteral("INSERT INTO projects(pro_url, engines) VALUES(?, ?)"),
                                   {QStringLiteral("p%1.com").arg(i), engineLists.at(i)})
                    .isEmpty());
    QCOMPARE(m_store->averageEngienCountInAllProfiles(), average);
}

// Both keywords share one create_time; under keyword order 99 they load by name, blue before red.
void TestSqlDbLoading::storeAndReloadGivesTheSameObjects()
{
    execute(QStringLiteral(
        "INSERT INTO projects(pro_url, create_time, keyword_count, engines) VALUES('a.com', '2024-05-01(10:00:00)', 2, "
        "'Google_United Kingdom_English,Bing_USA_English');\n"
        "INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES('a.com', '2024-05-01 10:00:00', 'red'),"
        "('a.com', '2024-05-01 10:00:00', 'blue')"));
    const QList<Keyword*> loaded = m_store->keywordsContainsEnginesItemInDbOfProfile(QStringLiteral("a.com"), 3);
    QCOMPARE(namesOf(loaded), (QStringList{"a.com/blue", "a.com/red"}));

    // A check on each item, stored the way the main window stores it.
    int rank = 1;
    for (Keyword* keyword : loaded) {
        for (EngineItem* item : keyword->engines()) {
            // The old newest result moves into the lup fields before the new one is set, so the
            // reload also proves lup values are stored.
            item->lupRank = item->nupRank;
            item->lupUrl = item->nupUrl;
            item->lupTime = item->nupTime;
            item->nupRank = rank++;
            item->nupUrl = QStringLiteral("http://a.com/") + item->keywordId;
            item->nupTime = QStringLiteral("2024-05-02 08:00:00");
            item->compe = QStringList{QStringLiteral("r.com( # )%1").arg(rank)};
            QVERIFY(m_store->updateEngine(item));
        }
    }

    const QList<Keyword*> reloaded = m_store->keywordsContainsEnginesItemInDbOfProfile(QStringLiteral("a.com"), 3);
    QCOMPARE(reloaded.size(), loaded.size());
    for (int k = 0; k < reloaded.size(); ++k) {
        const QList<EngineItem*> before = loaded.at(k)->engines();
        const QList<EngineItem*> after = reloaded.at(k)->engines();
        QCOMPARE(after.size(), 2);
        QCOMPARE(reloaded.at(k)->name(), loaded.at(k)->name());
        QCOMPARE(reloaded.at(k)->createTime(), loaded.at(k)->createTime());
        for (int e = 0; e < after.size(); ++e) {
            const EngineItem* a = before.at(e);
            const EngineItem* b = after.at(e);
            // The reload builds new objects, yet every stored field and all three indexes match,
            // projectIndex being the 3 passed in.
            QVERIFY(a != b);
            QCOMPARE(b->keywordId, a->keywordId);
            QCOMPARE(b->engineName, a->engineName);
            QCOMPARE(b->language, a->language);
            QCOMPARE(b->lupRank, a->lupRank);
            QCOMPARE(b->lupUrl, a->lupUrl);
            QCOMPARE(b->lupTime, a->lupTime);
            QCOMPARE(b->nupRank, a->nupRank);
            QCOMPARE(b->nupUrl, a->nupUrl);
            QCOMPARE(b->nupTime, a->nupTime);
            QCOMPARE(b->proUrl, a->proUrl);
            QCOMPARE(b->compe, a->compe);
            QCOMPARE(b->projectIndex, 3);
            QCOMPARE(b->keywordIndex, k);
            QCOMPARE(b->engineIndex, e);
        }
    }
    // A language with a space, "United Kingdom_English", survives since only the first underscore
    // splits the key.
    QCOMPARE(keysOf(reloaded.first()->engines()), (QStringList{"Google_United Kingdom_English", "Bing_USA_English"}));
}

void TestSqlDbLoading::keywordEnginesFollowTheKeyList()
{
    execute(
        QStringLiteral("INSERT INTO projects(pro_url, engines) VALUES('a.com', 'Bing_Canada_French');\n"
                       "INSERT INTO keywords(pro_id, keyword_name, groupname) VALUES('a.com', 'k', 'g');\n"
                       "INSERT INTO groups(group_name, pro_url, engines) VALUES('g', 'a.com', 'Google_USA_English')"));
    // The items are children of this stack keyword, so they are deleted with it at the end of the
    // test.
    Keyword keyword;
    keyword.setProjectUrl(QStringLiteral("a.com"));
    keyword.setName(QStringLiteral("k"));
    QVERIFY(keyword.engines().isEmpty());
    auto* google = new EngineItem(&keyword);
    google->engineName = QStringLiteral("Google");
    google->language = QStringLiteral("USA_English");
    auto* bing = new EngineItem(&keyword);
    bing->engineName = QStringLiteral("Bing");
    bing->language = QStringLiteral("Canada_French");
    keyword.appendEngine(google);
    keyword.appendEngine(bing);

    // The same appended items are filtered anew on each call: the profile's list keeps only Bing,
    // and once group mode is on, group g's list keeps only Google.
    QCOMPARE(keyword.engines(), QList<EngineItem*>{bing});
    ProgramOptions::instance()->isEnableGroupEngineMode = true;
    QCOMPARE(keyword.engines(), QList<EngineItem*>{google});
}

// Four rows for one keyword, only the first two matching the profile's single key
// Google_USA_English.
void TestSqlDbLoading::loadersWithoutCallers()
{
    execute(QStringLiteral("INSERT INTO projects(pro_url, engines) VALUES('a.com', 'Google_USA_English');\n"
                           "INSERT INTO keywords(pro_id, keyword_name) VALUES('a.com', 'k')"));
    addResult(QStringLiteral("k"), QStringLiteral("Google"), QStringLiteral("USA_English"), 1,
              QStringLiteral("2024-05-01 10:00:00"));
    addResult(QStringLiteral("k"), QStringLiteral("Google"), QStringLiteral("USA_English"), 2,
              QStringLiteral("2024-05-03 10:00:00"));
    addResult(QStringLiteral("k"), QStringLiteral("Caffeine"), QStringLiteral("USA_English"), 3,
              QStringLiteral("2024-05-02 10:00:00"));
    addResult(QStringLiteral("k"), QStringLiteral("Bing"), QStringLiteral("USA_English"), 4,
              QStringLiteral("2024-05-02 10:00:00"));

    // This loader returns every row; the first item is the Bing row, stored last, and it carries
    // no competitors though the row has them.
    const QList<EngineItem*> all = m_store->enginesInDb();
    QCOMPARE(all.size(), 4);
    QCOMPARE(all.first()->nupRank, 4);
    QVERIFY(all.first()->compe.isEmpty());

    // One key times one keyword: only the newest row is read.
    const QList<EngineItem*> inProfile = m_store->enginesInProfile(QStringLiteral("a.com"));
    QCOMPARE(inProfile.size(), 1);
    QCOMPARE(inProfile.first()->nupRank, 2);

    Keyword keyword;
    keyword.setProjectUrl(QStringLiteral("a.com"));
    keyword.setName(QStringLiteral("k"));
    // The count is 2 here although the profile lists one key.
    QCOMPARE(m_store->engineCountFromKeyword(&keyword), 2);

    // An unknown profile still gives an object, owned by the store, whose address is null.
    const KeywordProject* missing = m_store->keywordProjectByName(QStringLiteral("none.com"));
    QVERIFY(missing->url().isNull());
    QCOMPARE(missing->parent(), m_store);
}

// Runs without a GUI application; the moc include is needed because the test class is declared in
// this file.
QTEST_GUILESS_MAIN(TestSqlDbLoading)
#include "tst_sqldbloading.moc"
