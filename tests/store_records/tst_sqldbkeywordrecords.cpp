// Keyword records and keyword groups: adding and removing keywords, their
// values and ordered name lists, the group list and the groups' engine lists.
#include "core/model/Keyword.h"
#include "tests/store_records/RecordsFixture.h"

#include <QRegularExpression>
#include <QtTest>

// Each slot works on a fresh RecordsFixture that init builds and cleanup releases, so no keyword,
// group or result row carries over from one test to the next.
class TestSqlDbKeywordRecords : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_db.reset(); }

    void keywordExistsOnlyLetterForLetterInItsProfile();
    void appendAndAddNewKeywordsWriteNewNamesOnce();
    void keywordValuesRoundTrip_data();
    void keywordValuesRoundTrip();
    void addKeywordsToProfilesWritesPlaceholderRows();
    void addKeywordsToProfilesStoresAwkwardTexts_data();
    void addKeywordsToProfilesStoresAwkwardTexts();
    void addKeywordsToProfilesFailureChangesNothing();
    void removeKeywordsTakesTheirResultRows();
    void groupListGrowsInOrder();
    void groupNamesThatWouldSplitAreRefused_data();
    void groupNamesThatWouldSplitAreRefused();
    void removeGroupClearsItsMembersAndEngines();
    void setEngineForGroupKeepsOneRow();
    void orderedNameLists_data();
    void orderedNameLists();
    void unusedOperations();

private:
    // Owns the fixture for the current test. It is replaced in each init and reset in cleanup, so
    // the store it hands out is only valid inside one test function.
    std::unique_ptr<RecordsFixture> m_db;
};

void TestSqlDbKeywordRecords::init()
{
    m_db = std::make_unique<RecordsFixture>();
    // Both inserts run in one execute call, separated by a newline. The first profile gets two
    // comma-separated engine keys and the second gets one. addKeywordsToProfiles later writes one
    // result row per key of a profile's list.
    QVERIFY(
        m_db->execute(QStringLiteral("INSERT INTO projects(pro_url, engines) VALUES('a.com', "
                                     "'Google_USA_English,Bing_Canada_French');\n"
                                     "INSERT INTO projects(pro_url, engines) VALUES('b.com', 'Google_USA_English')")));
}

// A keyword is found by name and profile together, and letter case counts. The same name in
// another capitalisation, or in the other profile, is not found.
void TestSqlDbKeywordRecords::keywordExistsOnlyLetterForLetterInItsProfile()
{
    SqlDb* store = m_db->store();
    QVERIFY(store->addNewKeywords({QStringLiteral("seo tools")}, QStringLiteral("a.com")));
    QVERIFY(store->isKeywordExist(QStringLiteral("seo tools"), QStringLiteral("a.com")));
    QVERIFY(!store->isKeywordExist(QStringLiteral("SEO tools"), QStringLiteral("a.com")));
    QVERIFY(!store->isKeywordExist(QStringLiteral("seo tools"), QStringLiteral("b.com")));
}

// appendKeyword keeps the row already stored for a name. addNewKeywords skips names that are
// already stored or repeated in its own list, and it does not trim them.
void TestSqlDbKeywordRecords::appendAndAddNewKeywordsWriteNewNamesOnce()
{
    SqlDb* store = m_db->store();
    Keyword keyword;
    keyword.setProjectUrl(QStringLiteral("a.com"));
    keyword.setName(QStringLiteral("b"));
    keyword.setCreateTime(QStringLiteral("2024-05-01 10:00:00"));
    QVERIFY(store->appendKeyword(&keyword));
    // The second append uses a later time. Only the first time remains afterwards, so the existing
    // row was not overwritten and no second row was added.
    keyword.setCreateTime(QStringLiteral("2030-01-01 00:00:00"));
    QVERIFY(store->appendKeyword(&keyword));
    QCOMPARE(m_db->column(QStringLiteral("SELECT create_time FROM keywords")),
             QStringList{QStringLiteral("2024-05-01 10:00:00")});

    // From a, b, a and ' c ': b is already stored and the second a repeats the first. Only a and '
    // c ' are written, which gives three rows in id order, and the blanks around c are kept.
    QVERIFY(
        store->addNewKeywords({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral(" c ")},
                              QStringLiteral("a.com")));
    QCOMPARE(m_db->column(QStringLiteral("SELECT keyword_name FROM keywords ORDER BY id")),
             (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral(" c ")}));
    // New keywords leave group, extra info and sort position NULL rather than empty. DISTINCT
    // folds every row into the single string only when all rows agree.
    QCOMPARE(m_db->column(QStringLiteral("SELECT DISTINCT typeof(groupname) || typeof(extra) || typeof(sort_id) "
                                         "FROM keywords")),
             QStringList{QStringLiteral("nullnullnull")});
    // The added keywords get no result rows here; the first check writes them.
    QCOMPARE(m_db->count(QStringLiteral("engines")), 0);
}

void TestSqlDbKeywordRecords::keywordValuesRoundTrip_data()
{
    addAwkwardTextRows();
}

// One awkward text serves as keyword name, extra info and the tail of the group name. Every setter
// and getter must therefore store and return it letter for letter.
void TestSqlDbKeywordRecords::keywordValuesRoundTrip()
{
    QFETCH(QString, text);
    SqlDb* store = m_db->store();
    const QString url = QStringLiteral("a.com");
    // The second keyword, plain, is only there to show that the setters change the named row
    // alone.
    QVERIFY(store->addNewKeywords({text, QStringLiteral("plain")}, url));
    QVERIFY(store->setExtraInfoForKeyword(url, text, text));
    QVERIFY(store->setGroupForKeyword(url, text, QStringLiteral("G ") + text));
    // setKeywordId writes the sort_id column. The fixture's column helper reads it back as the
    // text 4.
    QVERIFY(store->setKeywordId(url, text, 4));

    QStringList names = store->keywordsStringListInProfile(url);
    names.sort(); // that statement has no ordering clause
    QStringList expectedNames{text, QStringLiteral("plain")};
    expectedNames.sort();
    QCOMPARE(names, expectedNames);
    QCOMPARE(store->extraInfoOfKeyword(url, text), text);
    QCOMPARE(store->groupNameOfKeyword(url, text), QStringLiteral("G ") + text);
    QCOMPARE(store->keywordsListInGroup(url, QStringLiteral("G ") + text), QStringList{text});
    // plain is the only keyword still outside a group, because the text keyword was just given
    // one.
    QCOMPARE(store->keywordsListNotInGroup(url), QStringList{QStringLiteral("plain")});
    // The text keyword exists in one profile only, so the lookup by name returns that one address.
    QCOMPARE(store->profileListForSameKeyword(text), QStringList{url});
    QCOMPARE(m_db->column(QStringLiteral("SELECT sort_id FROM keywords WHERE keyword_name=?"), {text}),
             QStringList{QStringLiteral("4")});
    // Only the named keyword changed.
    QCOMPARE(store->extraInfoOfKeyword(url, QStringLiteral("plain")), QStringLiteral(""));
}

// The second profile already holds the keyword. The input lists it padded, empty and plain. Names
// are trimmed, empty names dropped and repeats collapsed. Only the first profile gains a keyword
// row, and only that new row gets result rows.
void TestSqlDbKeywordRecords::addKeywordsToProfilesWritesPlaceholderRows()
{
    SqlDb* store = m_db->store();
    QVERIFY(store->addNewKeywords({QStringLiteral("seo tools")}, QStringLiteral("b.com")));
    QVERIFY(
        store->addKeywordsToProfiles({QStringLiteral("  seo tools "), QStringLiteral(""), QStringLiteral("seo tools")},
                                     {QStringLiteral("a.com"), QStringLiteral("b.com")}));

    // Rows come in id order: the earlier row of the second profile, then the single new row of the
    // first. The padded and plain copies collapsed into that one row.
    QCOMPARE(m_db->column(QStringLiteral("SELECT pro_id || '/' || keyword_name FROM keywords ORDER BY id")),
             (QStringList{QStringLiteral("b.com/seo tools"), QStringLiteral("a.com/seo tools")}));
    // The store fills create_time with the current moment, so only its shape is checked: date, a
    // space, then the time.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                .match(m_db->column(QStringLiteral("SELECT create_time FROM keywords WHERE pro_id='a.com'")).value(0))
                .hasMatch());
    // Each engine key is split at its first underscore into engine name and language. The first
    // profile's two keys give two rows, in the order of its list.
    QCOMPARE(m_db->column(QStringLiteral("SELECT pro_url || '/' || keyword_id || '/' || engine_name || '/' || "
                                         "language FROM engines ORDER BY id")),
             (QStringList{QStringLiteral("a.com/seo tools/Google/USA_English"),
                          QStringLiteral("a.com/seo tools/Bing/Canada_French")}));
    // The six rank, address and time columns hold empty text, so their concatenation is empty.
    // typeof(nup_rank) then yields text and typeof(note) yields null. A NULL in any of the six
    // would make the whole string NULL, so a single textnull value proves every row holds empty
    // text there.
    QCOMPARE(m_db->column(QStringLiteral("SELECT DISTINCT lup_rank || lup_url || lup_time || nup_rank || nup_url || "
                                         "nup_time || typeof(nup_rank) || typeof(note) FROM engines")),
             QStringList{QStringLiteral("textnull")});
}

void TestSqlDbKeywordRecords::addKeywordsToProfilesStoresAwkwardTexts_data()
{
    addAwkwardTextRows();
}

// The profile address contains the awkward text, so the address also has to survive both the raw
// insert and the store's own queries.
void TestSqlDbKeywordRecords::addKeywordsToProfilesStoresAwkwardTexts()
{
    QFETCH(QString, text);
    const QString url = QStringLiteral("www.") + text + QStringLiteral(".com");
    // execute takes plain SQL text, so single quotes are doubled to form a valid literal; for
    // example it's becomes 'it''s'.
    QVERIFY(m_db->execute(QStringLiteral("INSERT INTO projects(pro_url, engines) VALUES(%1, 'Google_USA_English')")
                              .arg(QStringLiteral("'") + QString(url).replace(QLatin1Char('\''), QStringLiteral("''")) +
                                   QStringLiteral("'"))));
    QVERIFY(m_db->store()->addKeywordsToProfiles({text}, {url}));
    QVERIFY(m_db->store()->isKeywordExist(text, url));
    QCOMPARE(m_db->column(QStringLiteral("SELECT keyword_id FROM engines WHERE pro_url=?"), {url}), QStringList{text});
    // Three profiles: the two from init plus the one inserted here. addKeywordsToProfiles created
    // no profile row of its own.
    QCOMPARE(m_db->count(QStringLiteral("projects")), 3);
}

// The trigger aborts result-row inserts for the second profile only, so the call fails after the
// first profile's rows may already have been written. Zero rows in both tables show that the whole
// call is undone.
void TestSqlDbKeywordRecords::addKeywordsToProfilesFailureChangesNothing()
{
    QVERIFY(m_db->execute(QStringLiteral("CREATE TRIGGER refuse_row BEFORE INSERT ON engines WHEN "
                                         "NEW.pro_url='b.com' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    QVERIFY(!m_db->store()->addKeywordsToProfiles({QStringLiteral("k")},
                                                  {QStringLiteral("a.com"), QStringLiteral("b.com")}));
    QCOMPARE(m_db->count(QStringLiteral("keywords")), 0);
    QCOMPARE(m_db->count(QStringLiteral("engines")), 0);
}

// Each of the three profiles holds k and keep, each with one result row. Removing k from the first
// profile and keep from the second must drop exactly those keyword rows and their result rows.
void TestSqlDbKeywordRecords::removeKeywordsTakesTheirResultRows()
{
    SqlDb* store = m_db->store();
    // The third profile has no engine list. The result rows below are added through the fixture,
    // so they do not depend on one.
    QVERIFY(m_db->execute(QStringLiteral("INSERT INTO projects(pro_url) VALUES('c.com')")));
    for (const char* url : {"a.com", "b.com", "c.com"}) {
        QVERIFY(store->addNewKeywords({QStringLiteral("k"), QStringLiteral("keep")}, QLatin1String(url)));
        for (const char* keyword : {"k", "keep"})
            m_db->addResult(QLatin1String(url), QLatin1String(keyword), QStringLiteral("Google_USA_English"), 1,
                            QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("note"));
    }
    Keyword ofA, ofB;
    ofA.setProjectUrl(QStringLiteral("a.com"));
    ofA.setName(QStringLiteral("k"));
    ofB.setProjectUrl(QStringLiteral("b.com"));
    ofB.setName(QStringLiteral("keep"));
    QVERIFY(store->removeKeywords({&ofA, &ofB}));

    // The same four profile/keyword pairs are expected from both tables. Keyword and result rows
    // were therefore matched by profile as well as by name and removed together.
    const QStringList expected{QStringLiteral("a.com/keep"), QStringLiteral("b.com/k"), QStringLiteral("c.com/k"),
                               QStringLiteral("c.com/keep")};
    QCOMPARE(m_db->column(QStringLiteral("SELECT pro_id || '/' || keyword_name FROM keywords ORDER BY 1")), expected);
    QCOMPARE(m_db->column(QStringLiteral("SELECT pro_url || '/' || keyword_id FROM engines ORDER BY 1")), expected);
    // An empty list removes nothing and still counts as success.
    QVERIFY(store->removeKeywords({}));
}

// A profile's groups are kept as one string joined by '#', in the order they were added. Appending
// an existing name changes nothing but returns true. Names compare case-sensitively, so a is added
// next to A.
void TestSqlDbKeywordRecords::groupListGrowsInOrder()
{
    SqlDb* store = m_db->store();
    const QString url = QStringLiteral("a.com");
    // A profile without a projects row gives an empty group list, not a failure.
    QCOMPARE(store->groupListFromProfile(QStringLiteral("nowhere.com")), QStringLiteral(""));
    const QList<QPair<QString, QString>> steps{{QStringLiteral("A"), QStringLiteral("A")},
                                               {QStringLiteral("B"), QStringLiteral("A#B")},
                                               {QStringLiteral("A"), QStringLiteral("A#B")},
                                               {QStringLiteral("a"), QStringLiteral("A#B#a")},
                                               {QStringLiteral("Long tail"), QStringLiteral("A#B#a#Long tail")}};
    for (const auto& [group, list] : steps) {
        QVERIFY(store->appendGroupForProfile(url, group));
        QCOMPARE(store->groupListFromProfile(url), list);
    }
    QVERIFY(store->isGroupExist(url, QStringLiteral("Long tail")));
    QVERIFY(!store->isGroupExist(url, QStringLiteral("long tail")));
    // Four distinct groups: A, B, a and Long tail. The repeated A was not counted twice.
    QCOMPARE(store->groupCountInProfile(url), 4);
}

void TestSqlDbKeywordRecords::groupNamesThatWouldSplitAreRefused_data()
{
    // Each name would either split into more than one entry or add an empty entry once the
    // '#'-joined list is split again.
    QTest::addColumn<QString>("group");
    QTest::newRow("hash inside") << QStringLiteral("Brand#Local");
    QTest::newRow("hash alone") << QStringLiteral("#");
    QTest::newRow("empty") << QStringLiteral("");
}

void TestSqlDbKeywordRecords::groupNamesThatWouldSplitAreRefused()
{
    QFETCH(QString, group);
    SqlDb* store = m_db->store();
    // A valid group is stored first, so the last check shows that the refused append left the list
    // exactly as it was.
    QVERIFY(store->appendGroupForProfile(QStringLiteral("a.com"), QStringLiteral("Brand")));
    // The static check and appendGroupForProfile must agree on every refused name.
    QVERIFY(!SqlDb::isValidGroupName(group));
    QVERIFY(!store->appendGroupForProfile(QStringLiteral("a.com"), group));
    QCOMPARE(store->groupListFromProfile(QStringLiteral("a.com")), QStringLiteral("Brand"));
}

// Groups A, B and C; k1 in B, k2 in A, and engine lists for B and A. Removing B must drop it from
// the list, clear k1's group and delete only B's engine row.
void TestSqlDbKeywordRecords::removeGroupClearsItsMembersAndEngines()
{
    SqlDb* store = m_db->store();
    const QString url = QStringLiteral("a.com");
    for (const char* group : {"A", "B", "C"})
        QVERIFY(store->appendGroupForProfile(url, QLatin1String(group)));
    QVERIFY(store->addNewKeywords({QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3")}, url));
    QVERIFY(store->setGroupForKeyword(url, QStringLiteral("k1"), QStringLiteral("B")));
    QVERIFY(store->setGroupForKeyword(url, QStringLiteral("k2"), QStringLiteral("A")));
    QVERIFY(store->setEngineForGroup(url, QStringLiteral("B"), {QStringLiteral("Google_USA_English")}));
    QVERIFY(store->setEngineForGroup(url, QStringLiteral("A"), {QStringLiteral("Google_USA_English")}));

    QVERIFY(store->removeGroupFromProfile(url, QStringLiteral("B")));
    QCOMPARE(store->groupListFromProfile(url), QStringLiteral("A#C"));
    // k1 had its group cleared and k3 never had one. Both count as ungrouped, so an empty group
    // and a NULL group are treated alike here.
    QCOMPARE(store->keywordsListNotInGroup(url), (QStringList{QStringLiteral("k1"), QStringLiteral("k3")}));
    // The cleared group is stored as empty text, not NULL.
    QCOMPARE(m_db->column(QStringLiteral("SELECT groupname FROM keywords WHERE keyword_name='k1'")),
             QStringList{QStringLiteral("")});
    QVERIFY(!store->isGroupEngineExist(url, QStringLiteral("B")));
    QVERIFY(store->isGroupEngineExist(url, QStringLiteral("A")));
    // Removing a group that does not exist succeeds and leaves the list unchanged.
    QVERIFY(store->removeGroupFromProfile(url, QStringLiteral("not there")));
    QCOMPARE(store->groupListFromProfile(url), QStringLiteral("A#C"));
}

// A second call for the same profile and group replaces the engine list in place. The groups table
// keeps one row, and the list comes back in the order it was given.
void TestSqlDbKeywordRecords::setEngineForGroupKeepsOneRow()
{
    SqlDb* store = m_db->store();
    // With no row for the group, the engine list is empty.
    QVERIFY(store->engineListOfGroup(QStringLiteral("a.com"), QStringLiteral("G")).isEmpty());
    QVERIFY(
        store->setEngineForGroup(QStringLiteral("a.com"), QStringLiteral("G"), {QStringLiteral("Google_USA_English")}));
    QVERIFY(store->setEngineForGroup(QStringLiteral("a.com"), QStringLiteral("G"),
                                     {QStringLiteral("Bing_Canada_French"), QStringLiteral("Google_USA_English")}));
    QCOMPARE(m_db->count(QStringLiteral("groups")), 1);
    QCOMPARE(store->engineListOfGroup(QStringLiteral("a.com"), QStringLiteral("G")),
             (QStringList{QStringLiteral("Bing_Canada_French"), QStringLiteral("Google_USA_English")}));
    // setEngineForGroup leaves the url and color columns NULL.
    QCOMPARE(m_db->column(QStringLiteral("SELECT typeof(url) || typeof(color) FROM groups")),
             QStringList{QStringLiteral("nullnull")});
}

void TestSqlDbKeywordRecords::orderedNameLists_data()
{
    // profileOrder is handed to setSortProfileListBy. 0 sorts by name, and 2 sorts by sort_id
    // ascending, where SQLite puts NULL before any number.
    QTest::addColumn<int>("profileOrder");
    QTest::addColumn<QStringList>("inProfile");
    QTest::addColumn<QStringList>("notInGroup");
    // sort_id: a 2, b 1, c 0, d NULL (added after the last reorder).
    QTest::newRow("by name") << 0 << QStringList{"a", "b", "c", "d"} << QStringList{"a", "d"};
    // Ascending sort ids put d (NULL) first, then c 0, b 1 and a 2. Of the ungrouped a and d, d
    // comes first for the same reason.
    QTest::newRow("customised: NULL positions first") << 2 << QStringList{"d", "c", "b", "a"} << QStringList{"d", "a"};
}

void TestSqlDbKeywordRecords::orderedNameLists()
{
    QFETCH(int, profileOrder);
    QFETCH(QStringList, inProfile);
    QFETCH(QStringList, notInGroup);
    SqlDb* store = m_db->store();
    const QString url = QStringLiteral("a.com");
    // Adding the keywords in reverse order makes the insertion order differ from both expected
    // orders, so neither can pass by accident.
    QVERIFY(store->addNewKeywords({"d", "c", "b", "a"}, url));
    QVERIFY(store->setKeywordId(url, QStringLiteral("b"), 1));
    QVERIFY(store->setKeywordId(url, QStringLiteral("c"), 0));
    QVERIFY(store->setKeywordId(url, QStringLiteral("a"), 2));
    QVERIFY(store->setGroupForKeyword(url, QStringLiteral("b"), QStringLiteral("G")));
    QVERIFY(store->setGroupForKeyword(url, QStringLiteral("c"), QStringLiteral("G")));
    // The store picks up the ordering option from the ProgramOptions instance when it runs the
    // lists, so the option is set before any list is fetched.
    ProgramOptions::instance()->setSortProfileListBy(profileOrder);

    QCOMPARE(store->keywordsListInProfile(url), inProfile);
    QCOMPARE(store->keywordsListNotInGroup(url), notInGroup);
    QStringList inGroup = store->keywordsListInGroup(url, QStringLiteral("G"));
    if (profileOrder != 2)
        inGroup.sort(); // that statement has no ordering clause
    // Under the customised order the group list follows sort_id, c 0 before b 1. In the other case
    // it was sorted by name above.
    const QStringList expectedInGroup = profileOrder == 2 ? QStringList{"c", "b"} : QStringList{"b", "c"};
    QCOMPARE(inGroup, expectedInGroup);
}

// Covers store calls used nowhere else in these tests: the result query for one keyword, the
// keyword counter, updateKeyword and removeKeyword.
void TestSqlDbKeywordRecords::unusedOperations()
{
    SqlDb* store = m_db->store();
    const QString url = QStringLiteral("a.com");
    QVERIFY(store->addNewKeywords({QStringLiteral("k")}, url));
    m_db->addResult(url, QStringLiteral("k"), QStringLiteral("Google_USA_English"), 4,
                    QStringLiteral("2024-05-01 10:00:00"));
    m_db->addResult(url, QStringLiteral("k"), QStringLiteral("Google_USA_English"), 2,
                    QStringLiteral("2024-05-02 10:00:00"));

    // The first row returned is the later of the two results. Column 0 holds its time and column 5
    // its rank, 2.
    QSqlQuery query = store->queryForProfile(url, QStringLiteral("k"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("2024-05-02 10:00:00"));
    QCOMPARE(query.value(5).toInt(), 2);
    // Ends the open statement before the writes that follow.
    query.finish();

    // The count is added to the stored value, not assigned to it. Starting from the unset count, 3
    // and then 2 give 5.
    QVERIFY(store->addNewKeywordsCount(3, url));
    QVERIFY(store->addNewKeywordsCount(2, url));
    QCOMPARE(m_db->column(QStringLiteral("SELECT keyword_count FROM projects WHERE pro_url='a.com'")),
             QStringList{QStringLiteral("5")});

    Keyword keyword;
    keyword.setProjectUrl(url);
    keyword.setName(QStringLiteral("k"));
    keyword.setCreateTime(QStringLiteral("2020-01-01 00:00:00"));
    // Unlike appendKeyword, updateKeyword overwrites create_time on the existing row.
    QVERIFY(store->updateKeyword(&keyword));
    QCOMPARE(m_db->column(QStringLiteral("SELECT create_time FROM keywords")),
             QStringList{QStringLiteral("2020-01-01 00:00:00")});
    // Removing the keyword also removes its two result rows, so both tables end up empty.
    QVERIFY(store->removeKeyword(&keyword));
    QCOMPARE(m_db->count(QStringLiteral("keywords")), 0);
    QCOMPARE(m_db->count(QStringLiteral("engines")), 0);
}

QTEST_GUILESS_MAIN(TestSqlDbKeywordRecords)
#include "tst_sqldbkeywordrecords.moc"
