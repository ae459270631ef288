// Profile records: the projects row and its values, categories, engine lists
// and colours, and creating, removing, renaming and duplicating profiles.
#include "core/model/KeywordProject.h"
#include "tests/store_records/RecordsFixture.h"

#include <QRegularExpression>
#include <QtTest>

// Each slot works on a fresh fixture made in init, so profile, keyword, note, group, result and
// proxy rows never carry over.
class TestSqlDbProfileRecords : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_db = std::make_unique<RecordsFixture>(); }
    void cleanup() { m_db.reset(); }

    void profileValuesRoundTrip_data();
    void profileValuesRoundTrip();
    void unknownProfileGivesNoneValues();
    void appendKeyProjectKeepsAnExistingProfile();
    void removeKeyProjectTakesItsRowsAndKeepsNotes();
    void renameMovesEveryRow_data();
    void renameMovesEveryRow();
    void renameRefusesEmptyOrExistingAddress_data();
    void renameRefusesEmptyOrExistingAddress();
    void renameFailurePartWayChangesNothing();
    void duplicateWritesEachNewAddressOnce();
    void duplicateStoresAwkwardTexts_data();
    void duplicateStoresAwkwardTexts();
    void duplicateWithoutKeysWritesNoResultRows();
    void duplicateFailurePartWayChangesNothing();
    void fullEngineList_data();
    void fullEngineList();
    void colorForEngine_data();
    void colorForEngine();
    void categories();
    void clearedCategoryDiffersFromNone();
    void engineNameListsAndAllEnginesSet();

private:
    // Creates a profile through the store with a parenthesised create time and a keyword count of
    // 3, so later checks can tell whether these values survive.
    void addProfile(const QString& url)
    {
        KeywordProject project;
        project.setUrl(url);
        project.setCreateTime(QStringLiteral("2024-05-01(10:00:00)"));
        project.setKeywordCount(3);
        QVERIFY(m_db->store()->appendKeyProject(&project));
    }
    // Every row of the tables that name a profile, with the address column
    // replaced by a marker, so that two addresses' contents can be compared.
    QStringList contentsOf(const QString& url) const;

    std::unique_ptr<RecordsFixture> m_db;
};

// Rows are read table by table in id order. The first column, the id, is dropped because copies
// get new ids. Any value equal to the whole address becomes <url>, so two addresses' rows compare
// equal.
QStringList TestSqlDbProfileRecords::contentsOf(const QString& url) const
{
    QStringList contents;
    const QList<QPair<QString, QString>> tables{{QStringLiteral("projects"), QStringLiteral("pro_url")},
                                                {QStringLiteral("keywords"), QStringLiteral("pro_id")},
                                                {QStringLiteral("engines"), QStringLiteral("pro_url")},
                                                {QStringLiteral("note"), QStringLiteral("pro_url")},
                                                {QStringLiteral("groups"), QStringLiteral("pro_url")}};
    for (const auto& [table, column] : tables) {
        for (const QVariantList& row :
             m_db->rows(QStringLiteral("SELECT * FROM %1 WHERE %2=? ORDER BY id").arg(table, column), {url})) {
            QStringList values{table};
            for (const QVariant& value : row.mid(1))
                values.append(value.toString() == url ? QStringLiteral("<url>") : value.toString());
            contents.append(values.join(QLatin1Char('|')));
        }
    }
    return contents;
}

void TestSqlDbProfileRecords::profileValuesRoundTrip_data()
{
    addAwkwardTextRows();
}

// Every profile setter is applied to one address that holds the awkward text, and each getter must
// return the value unchanged.
void TestSqlDbProfileRecords::profileValuesRoundTrip()
{
    QFETCH(QString, text);
    SqlDb* store = m_db->store();
    const QString url = QStringLiteral("www.") + text + QStringLiteral(".com");
    addProfile(url);
    QVERIFY(store->isKeyProjectExist(url));
    QVERIFY(store->setExtraInfoForProfile(url, text));
    QVERIFY(store->setEnginesForProfile(url, QStringLiteral("Google_USA_English,Bing_Canada_French")));
    QVERIFY(store->setEngineColor(url, QStringLiteral("Google_USA_English:#ff0000")));
    // setCategoryForProfile trims the category, so the check compares against text.trimmed() in
    // case the text itself has edge blanks.
    QVERIFY(store->setCategoryForProfile(url, QStringLiteral("  ") + text + QStringLiteral(" ")));
    QVERIFY(store->setProfileId(url, 7));

    QCOMPARE(store->extraInfoOfProfile(url), text);
    QCOMPARE(store->createDateForProfile(url), QStringLiteral("2024-05-01(10:00:00)"));
    QCOMPARE(store->enginesForProfile(url), QStringLiteral("Google_USA_English,Bing_Canada_French"));
    // colorForEngine returns the part after key: in the stored colour list.
    QCOMPARE(store->colorForEngine(url, QStringLiteral("Google_USA_English")), QStringLiteral("#ff0000"));
    QCOMPARE(store->categoryOfProfile(url), text.trimmed());
    QCOMPARE(store->profileListInCategory(text.trimmed()), QStringList{url});
    // setProfileId writes the sort_id column.
    QCOMPARE(m_db->column(QStringLiteral("SELECT sort_id FROM projects")), QStringList{QStringLiteral("7")});
    // Nothing else was touched: the tables still hold exactly one profile.
    QCOMPARE(m_db->count(QStringLiteral("projects")), 1);
}

void TestSqlDbProfileRecords::unknownProfileGivesNoneValues()
{
    SqlDb* store = m_db->store();
    const QString url = QStringLiteral("nowhere.com");
    // Each getter must return an empty string that is not null for an address without a projects
    // row.
    for (const QString& value : {store->extraInfoOfProfile(url), store->createDateForProfile(url),
                                 store->engineColor(url), store->categoryOfProfile(url), store->enginesForProfile(url),
                                 store->colorForEngine(url, QStringLiteral("G_x"))}) {
        QVERIFY(!value.isNull());
        QVERIFY(value.isEmpty());
    }
    QVERIFY(!store->isKeyProjectExist(url));
    QVERIFY(store->fullEngineListByProject(url).isEmpty());
    QVERIFY(store->distinctEngineListByProject(url).isEmpty());
    // Updates of a missing profile change nothing, and that is no failure.
    QVERIFY(store->setExtraInfoForProfile(url, QStringLiteral("x")));
    QCOMPARE(m_db->count(QStringLiteral("projects")), 0);
}

// appendKeyProject on an address already stored returns true but keeps the first row. The earlier
// time and count 3 remain, and the three columns never set stay NULL.
void TestSqlDbProfileRecords::appendKeyProjectKeepsAnExistingProfile()
{
    addProfile(QStringLiteral("a.com"));
    KeywordProject again;
    again.setUrl(QStringLiteral("a.com"));
    again.setCreateTime(QStringLiteral("2030-01-01(00:00:00)"));
    again.setKeywordCount(99);
    QVERIFY(m_db->store()->appendKeyProject(&again));

    const QList<QVariantList> rows = m_db->rows(
        QStringLiteral("SELECT create_time, keyword_count, typeof(engines), typeof(category), typeof(groupname) "
                       "FROM projects"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0), (QVariantList{QStringLiteral("2024-05-01(10:00:00)"), 3, QStringLiteral("null"),
                                       QStringLiteral("null"), QStringLiteral("null")}));
    // The address is the profile's identity letter for letter.
    QVERIFY(!m_db->store()->isKeyProjectExist(QStringLiteral("A.com")));
}

// removeKeyProject deletes the profile's projects, keywords, groups and result rows but keeps its
// notes. The other profile's rows stay identical, and each proxy list loses the removed profile's
// 'profile#key' entries.
void TestSqlDbProfileRecords::removeKeyProjectTakesItsRowsAndKeepsNotes()
{
    SqlDb* store = m_db->store();
    addProfile(QStringLiteral("a.com"));
    addProfile(QStringLiteral("b.com"));
    QVERIFY(m_db->execute(
        QStringLiteral("INSERT INTO keywords(pro_id, keyword_name) VALUES('a.com', 'k');\n"
                       "INSERT INTO keywords(pro_id, keyword_name) VALUES('b.com', 'k');\n"
                       "INSERT INTO note(pro_url, create_date, content) VALUES('a.com', '2024-05-01', 'n');\n"
                       "INSERT INTO groups(group_name, pro_url, engines) VALUES('g', 'a.com', 'Google_USA_English');\n"
                       "INSERT INTO groups(group_name, pro_url, engines) VALUES('g', 'b.com', 'Google_USA_English');\n"
                       "INSERT INTO proxy(address, port, engines) VALUES('p1', 1, "
                       "'a.com#Google_USA_English,b.com#Google_USA_English,a.com#Bing_USA_English');\n"
                       "INSERT INTO proxy(address, port, engines) VALUES('p2', 2, 'a.com#Google_USA_English')")));
    m_db->addResult(QStringLiteral("a.com"), QStringLiteral("k"), QStringLiteral("Google_USA_English"), 3,
                    QStringLiteral("2024-05-01 10:00:00"));
    m_db->addResult(QStringLiteral("b.com"), QStringLiteral("k"), QStringLiteral("Google_USA_English"), 4,
                    QStringLiteral("2024-05-01 10:00:00"));
    const QStringList otherBefore = contentsOf(QStringLiteral("b.com"));

    KeywordProject project;
    project.setUrl(QStringLiteral("a.com"));
    QVERIFY(store->removeKeyProject(&project));

    QVERIFY(!store->isKeyProjectExist(QStringLiteral("a.com")));
    QCOMPARE(contentsOf(QStringLiteral("a.com")),
             QStringList{QStringLiteral("note|2024-05-01|n|<url>")}); // notes stay behind
    QCOMPARE(contentsOf(QStringLiteral("b.com")), otherBefore);
    // p1 had three entries, two of them for the removed profile, so one is left. p2 had only that
    // profile's entry and becomes empty text.
    QCOMPARE(m_db->column(QStringLiteral("SELECT engines FROM proxy ORDER BY id")),
             (QStringList{QStringLiteral("b.com#Google_USA_English"), QStringLiteral("")}));
}

void TestSqlDbProfileRecords::renameMovesEveryRow_data()
{
    addAwkwardTextRows();
}

// Five rows name the old address: project, keyword, note, group and result. After the rename they
// must appear under the new address with every other column unchanged.
void TestSqlDbProfileRecords::renameMovesEveryRow()
{
    QFETCH(QString, text);
    SqlDb* store = m_db->store();
    const QString oldUrl = QStringLiteral("old.com");
    // The new address is the awkward text itself, so the rename must carry it into every table.
    const QString newUrl = text;
    addProfile(oldUrl);
    addProfile(QStringLiteral("other.com"));
    QVERIFY(store->setEnginesForProfile(oldUrl, QStringLiteral("Google_USA_English")));
    QVERIFY(m_db->execute(QStringLiteral(
        "INSERT INTO keywords(pro_id, keyword_name, groupname) VALUES('old.com', 'k', 'g');\n"
        "INSERT INTO note(pro_url, create_date, content) VALUES('old.com', '2024-05-01', 'n');\n"
        "INSERT INTO groups(group_name, pro_url, engines) VALUES('g', 'old.com', 'Google_USA_English');\n"
        "INSERT INTO proxy(address, port, engines) VALUES('p1', 1, 'other.com#Google_USA_English')")));
    m_db->addResult(oldUrl, QStringLiteral("k"), QStringLiteral("Google_USA_English"), 3,
                    QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("result note"));
    const QStringList before = contentsOf(oldUrl);
    // 5 = one row each in projects, keywords, note, groups and engines.
    QCOMPARE(before.size(), 5);

    QVERIFY(store->renameProfile(oldUrl, newUrl));

    QCOMPARE(contentsOf(newUrl), before);
    QVERIFY(contentsOf(oldUrl).isEmpty());
    // The keyword group still finds its engine list under the new address.
    QCOMPARE(store->engineListOfGroup(newUrl, QStringLiteral("g")), QStringList{QStringLiteral("Google_USA_English")});
    // Every proxy assignment is reset, other profiles' too.
    QCOMPARE(m_db->column(QStringLiteral("SELECT engines FROM proxy")), QStringList{QStringLiteral("")});
}

void TestSqlDbProfileRecords::renameRefusesEmptyOrExistingAddress_data()
{
    // Empty, blank-only, another stored profile and the profile's own address must each be
    // refused.
    QTest::addColumn<QString>("newUrl");
    QTest::newRow("empty") << QStringLiteral("");
    QTest::newRow("blanks") << QStringLiteral("  ");
    QTest::newRow("existing profile") << QStringLiteral("b.com");
    QTest::newRow("itself") << QStringLiteral("a.com");
}

// A refused rename changes nothing. That includes the proxy lists, which a successful rename
// resets for every profile.
void TestSqlDbProfileRecords::renameRefusesEmptyOrExistingAddress()
{
    QFETCH(QString, newUrl);
    addProfile(QStringLiteral("a.com"));
    addProfile(QStringLiteral("b.com"));
    QVERIFY(m_db->execute(
        QStringLiteral("INSERT INTO keywords(pro_id, keyword_name) VALUES('a.com', 'k');\n"
                       "INSERT INTO proxy(address, port, engines) VALUES('p1', 1, 'a.com#Google_USA_English')")));
    const QStringList a = contentsOf(QStringLiteral("a.com"));
    const QStringList b = contentsOf(QStringLiteral("b.com"));

    QVERIFY(!m_db->store()->renameProfile(QStringLiteral("a.com"), newUrl));

    QCOMPARE(contentsOf(QStringLiteral("a.com")), a);
    QCOMPARE(contentsOf(QStringLiteral("b.com")), b);
    QCOMPARE(m_db->column(QStringLiteral("SELECT engines FROM proxy")),
             QStringList{QStringLiteral("a.com#Google_USA_English")});
}

// The trigger makes every note update fail, so the rename fails while it runs. The checks show
// that the projects, keyword and result changes and the proxy reset are all undone.
void TestSqlDbProfileRecords::renameFailurePartWayChangesNothing()
{
    addProfile(QStringLiteral("a.com"));
    QVERIFY(m_db->execute(
        QStringLiteral("INSERT INTO keywords(pro_id, keyword_name) VALUES('a.com', 'k');\n"
                       "INSERT INTO note(pro_url, create_date, content) VALUES('a.com', '2024-05-01', 'n');\n"
                       "INSERT INTO proxy(address, port, engines) VALUES('p1', 1, 'a.com#Google_USA_English');\n"
                       "CREATE TRIGGER refuse_note BEFORE UPDATE ON note BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    m_db->addResult(QStringLiteral("a.com"), QStringLiteral("k"), QStringLiteral("Google_USA_English"), 3,
                    QStringLiteral("2024-05-01 10:00:00"));
    const QStringList before = contentsOf(QStringLiteral("a.com"));

    QVERIFY(!m_db->store()->renameProfile(QStringLiteral("a.com"), QStringLiteral("b.com")));

    QCOMPARE(contentsOf(QStringLiteral("a.com")), before);
    QVERIFY(contentsOf(QStringLiteral("b.com")).isEmpty());
    QCOMPARE(m_db->column(QStringLiteral("SELECT engines FROM proxy")),
             QStringList{QStringLiteral("a.com#Google_USA_English")});
}

// Addresses and keywords are paired by position and both are trimmed. The empty pair is skipped,
// and the second site-a pair adds k2 to the profile the first pair created. The pair for the
// already stored profile adds nothing, which gives 2 keyword rows.
void TestSqlDbProfileRecords::duplicateWritesEachNewAddressOnce()
{
    addProfile(QStringLiteral("stored.com"));
    const QStringList keys{QStringLiteral("Google_USA_English"), QStringLiteral("Google_United Kingdom_English"),
                           QStringLiteral("Google_USA_English")};
    QVERIFY(m_db->store()->duplicateProfiles(
        {QStringLiteral("  site-a "), QStringLiteral(""), QStringLiteral("site-a"), QStringLiteral("stored.com")},
        {QStringLiteral(" k1 "), QStringLiteral(""), QStringLiteral("k2"), QStringLiteral("k1")}, keys));

    QCOMPARE(m_db->column(QStringLiteral("SELECT pro_url FROM projects ORDER BY id")),
             (QStringList{QStringLiteral("stored.com"), QStringLiteral("site-a")}));
    // The new profile's time uses the parenthesised form, and its keyword_count is left NULL.
    const QList<QVariantList> profile = m_db->rows(
        QStringLiteral("SELECT create_time, engines, typeof(keyword_count) FROM projects WHERE pro_url='site-a'"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d\\(\\d\\d:\\d\\d:\\d\\d\\)$"))
                .match(profile.at(0).at(0).toString())
                .hasMatch());
    // The key list is stored exactly as given, with the repeated key kept.
    QCOMPARE(profile.at(0).at(1).toString(), keys.join(QLatin1Char(',')));
    QCOMPARE(profile.at(0).at(2).toString(), QStringLiteral("null"));

    const QList<QVariantList> keywords =
        m_db->rows(QStringLiteral("SELECT keyword_name, create_time FROM keywords ORDER BY id"));
    QCOMPARE(keywords.size(), 2);
    QCOMPARE(keywords.at(0).at(0).toString(), QStringLiteral("k1"));
    QCOMPARE(keywords.at(1).at(0).toString(), QStringLiteral("k2"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                .match(keywords.at(0).at(1).toString())
                .hasMatch());

    // One placeholder row per distinct key and keyword, '' in the six
    // rank, address and time columns.
    QCOMPARE(
        m_db->column(QStringLiteral("SELECT keyword_id || '/' || engine_name || '/' || language FROM engines "
                                    "ORDER BY id")),
        (QStringList{QStringLiteral("k1/Google/USA_English"), QStringLiteral("k1/Google/United Kingdom_English"),
                     QStringLiteral("k2/Google/USA_English"), QStringLiteral("k2/Google/United Kingdom_English")}));
    // nup_time is empty text and pro_url is site-a. A NULL in any of the six columns would show as
    // null, so the single distinct value covers all four rows.
    QCOMPARE(m_db->column(QStringLiteral("SELECT DISTINCT typeof(lup_rank) || typeof(lup_url) || typeof(lup_time) || "
                                         "typeof(nup_rank) || typeof(nup_url) || nup_time || typeof(nup_time) || "
                                         "pro_url FROM engines")),
             QStringList{QStringLiteral("texttexttexttexttexttextsite-a")});
}

void TestSqlDbProfileRecords::duplicateStoresAwkwardTexts_data()
{
    addAwkwardTextRows();
}

// Both the address and the keyword contain the awkward text. Duplicating must write them literally
// and leave the proxy table untouched.
void TestSqlDbProfileRecords::duplicateStoresAwkwardTexts()
{
    QFETCH(QString, text);
    const QString url = QStringLiteral("www.") + text + QStringLiteral(".com");
    QVERIFY(m_db->store()->duplicateProfiles({url}, {text}, {QStringLiteral("Google_USA_English")}));
    QCOMPARE(m_db->column(QStringLiteral("SELECT pro_url FROM projects")), QStringList{url});
    QCOMPARE(m_db->column(QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id=?"), {url}),
             QStringList{text});
    QCOMPARE(m_db->column(QStringLiteral("SELECT keyword_id FROM engines WHERE pro_url=?"), {url}), QStringList{text});
    QCOMPARE(m_db->count(QStringLiteral("proxy")), 0);
}

// With no keys, the engines column becomes empty text rather than NULL. The keyword is still
// written, but no result rows are.
void TestSqlDbProfileRecords::duplicateWithoutKeysWritesNoResultRows()
{
    QVERIFY(m_db->store()->duplicateProfiles({QStringLiteral("a.com")}, {QStringLiteral("k")}, {}));
    QCOMPARE(m_db->rows(QStringLiteral("SELECT engines, typeof(engines) FROM projects")).value(0),
             (QVariantList{QStringLiteral(""), QStringLiteral("text")}));
    QCOMPARE(m_db->count(QStringLiteral("keywords")), 1);
    QCOMPARE(m_db->count(QStringLiteral("engines")), 0);
}

// The trigger refuses only the second keyword. The first pair's profile, keyword and result rows
// must be undone along with it.
void TestSqlDbProfileRecords::duplicateFailurePartWayChangesNothing()
{
    QVERIFY(m_db->execute(QStringLiteral("CREATE TRIGGER refuse_keyword BEFORE INSERT ON keywords WHEN "
                                         "NEW.keyword_name='boom' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    QVERIFY(!m_db->store()->duplicateProfiles({QStringLiteral("a.com"), QStringLiteral("b.com")},
                                              {QStringLiteral("fine"), QStringLiteral("boom")},
                                              {QStringLiteral("Google_USA_English")}));
    QCOMPARE(m_db->count(QStringLiteral("projects")), 0);
    QCOMPARE(m_db->count(QStringLiteral("keywords")), 0);
    QCOMPARE(m_db->count(QStringLiteral("engines")), 0);
}

// The stored list is split at commas and empty parts are dropped; for example "x,,y" gives x and
// y. Without a stored list, the keys of the profile's result rows are used, each once.
void TestSqlDbProfileRecords::fullEngineList_data()
{
    QTest::addColumn<QString>("storedKeys");
    QTest::addColumn<bool>("withRows");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("stored list, empty part skipped")
        << QStringLiteral("Google_USA_English,,Bing_Canada_French") << true
        << QStringList{QStringLiteral("Google_USA_English"), QStringLiteral("Bing_Canada_French")};
    // Rows come in no stated order, so neither do their keys (compared sorted).
    QTest::newRow("no stored list: keys of the rows, each once")
        << QString() << true << QStringList{QStringLiteral("Bing_Canada_French"), QStringLiteral("Google_USA_English")};
    QTest::newRow("neither") << QString() << false << QStringList{};
}

void TestSqlDbProfileRecords::fullEngineList()
{
    QFETCH(QString, storedKeys);
    QFETCH(bool, withRows);
    QFETCH(QStringList, expected);
    addProfile(QStringLiteral("a.com"));
    // A null string in the data marks rows where the engines column is never set.
    if (!storedKeys.isNull())
        QVERIFY(m_db->store()->setEnginesForProfile(QStringLiteral("a.com"), storedKeys));
    if (withRows) {
        // Two rows share one key on different days, so the fallback must remove the repeat.
        m_db->addResult(QStringLiteral("a.com"), QStringLiteral("k"), QStringLiteral("Google_USA_English"), 1,
                        QStringLiteral("2024-05-01 10:00:00"));
        m_db->addResult(QStringLiteral("a.com"), QStringLiteral("k"), QStringLiteral("Google_USA_English"), 1,
                        QStringLiteral("2024-05-02 10:00:00"));
        m_db->addResult(QStringLiteral("a.com"), QStringLiteral("k"), QStringLiteral("Bing_Canada_French"), 1,
                        QStringLiteral("2024-05-02 10:00:00"));
    }
    QStringList keys = m_db->store()->fullEngineListByProject(QStringLiteral("a.com"));
    if (storedKeys.isNull())
        keys.sort();
    QCOMPARE(keys, expected);
}

void TestSqlDbProfileRecords::colorForEngine_data()
{
    // The stored list holds key:colour entries separated by commas.
    QTest::addColumn<QString>("colours");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("last entry of the key wins")
        << QStringLiteral("Google_USA_English:#ff0000,Bing_USA_English:#00ff00,Google_USA_English:#0000ff")
        << QStringLiteral("Google_USA_English") << QStringLiteral("#0000ff");
    // Only the first colon separates key from colour, so later colons stay in the colour.
    QTest::newRow("colour keeps a further colon")
        << QStringLiteral("Google_USA_English:#ff0000:x") << QStringLiteral("Google_USA_English")
        << QStringLiteral("#ff0000:x");
    QTest::newRow("key without entry") << QStringLiteral("Google_USA_English:#ff0000")
                                       << QStringLiteral("Bing_USA_English") << QStringLiteral("");
    // Keys match case-sensitively.
    QTest::newRow("exact key only") << QStringLiteral("google_USA_English:#ff0000")
                                    << QStringLiteral("Google_USA_English") << QStringLiteral("");
}

void TestSqlDbProfileRecords::colorForEngine()
{
    QFETCH(QString, colours);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    addProfile(QStringLiteral("a.com"));
    QVERIFY(m_db->store()->setEngineColor(QStringLiteral("a.com"), colours));
    // engineColor returns the stored list unchanged, whatever colorForEngine makes of it.
    QCOMPARE(m_db->store()->engineColor(QStringLiteral("a.com")), colours);
    QCOMPARE(m_db->store()->colorForEngine(QStringLiteral("a.com"), key), expected);
}

// categoryList drops empty and repeated rows and sorts by code point. addCategory skips a name
// already present, and removeCategory deletes every copy of a name.
void TestSqlDbProfileRecords::categories()
{
    SqlDb* store = m_db->store();
    QVERIFY(m_db->execute(QStringLiteral("INSERT INTO category(category) VALUES('b');\n"
                                         "INSERT INTO category(category) VALUES('a');\n"
                                         "INSERT INTO category(category) VALUES('a');\n"
                                         "INSERT INTO category(category) VALUES('')")));
    // From b, a, a and empty text it gives a, b.
    QCOMPARE(store->categoryList(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    QVERIFY(store->addCategory(QStringLiteral("b")));
    // Still the four raw rows: b already exists, so nothing was added.
    QCOMPARE(m_db->count(QStringLiteral("category")), 4);
    QVERIFY(store->addCategory(QStringLiteral("B")));
    QVERIFY(store->isCategoryExist(QStringLiteral("B")));
    // B sorts before a because uppercase letters come first by code point.
    QCOMPARE(store->categoryList(), (QStringList{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")}));
    QVERIFY(store->removeCategory(QStringLiteral("a")));
    // a had two rows, and both are gone.
    QVERIFY(!store->isCategoryExist(QStringLiteral("a")));
}

// Clearing a category sets it to empty text, and only such rows count as the empty category. A
// profile whose category was never set keeps NULL and is not counted.
void TestSqlDbProfileRecords::clearedCategoryDiffersFromNone()
{
    SqlDb* store = m_db->store();
    for (const char* url : {"a.com", "b.com", "c.com", "never.com"})
        addProfile(QLatin1String(url));
    for (const char* url : {"a.com", "b.com", "c.com"})
        QVERIFY(store->setCategoryForProfile(QLatin1String(url), QStringLiteral("Shops")));
    QVERIFY(store->setCategoryForProfile(QStringLiteral("c.com"), QStringLiteral("Other")));
    // c moved to Other, so two profiles remain in Shops.
    QCOMPARE(store->profileCountInCategory(QStringLiteral("Shops")), 2);

    // The category dialog removes a category and clears it everywhere.
    QVERIFY(store->removeCategory(QStringLiteral("Shops")));
    QVERIFY(store->clearCategoryForAllProfiles(QStringLiteral("Shops")));
    QCOMPARE(store->profileListInCategory(QStringLiteral("")),
             (QStringList{QStringLiteral("a.com"), QStringLiteral("b.com")}));
    // The profile without a category is not counted, because NULL does not match empty text.
    QCOMPARE(store->profileCountInCategory(QStringLiteral("")), 2);
    QCOMPARE(
        m_db->column(QStringLiteral("SELECT typeof(category) FROM projects ORDER BY id")),
        (QStringList{QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("null")}));
    QCOMPARE(store->categoryOfProfile(QStringLiteral("c.com")), QStringLiteral("Other"));
}

// isAllEnginesSet is true with no profiles at all and false once a profile lacks an engine list.
// It is true again after setEnginesForAllProfiles fills every profile.
void TestSqlDbProfileRecords::engineNameListsAndAllEnginesSet()
{
    SqlDb* store = m_db->store();
    QVERIFY(store->isAllEnginesSet());
    addProfile(QStringLiteral("a.com"));
    addProfile(QStringLiteral("b.com"));
    QVERIFY(!store->isAllEnginesSet());
    QVERIFY(store->setEnginesForAllProfiles(QStringLiteral("Google_USA_English")));
    QVERIFY(store->isAllEnginesSet());
    QCOMPARE(store->enginesForProfile(QStringLiteral("b.com")), QStringLiteral("Google_USA_English"));

    for (const char* time : {"2024-05-01 10:00:00", "2024-05-02 10:00:00"})
        m_db->addResult(QStringLiteral("a.com"), QStringLiteral("k"), QStringLiteral("Google_USA_English"), 1,
                        QLatin1String(time));
    m_db->addResult(QStringLiteral("a.com"), QStringLiteral("k2"), QStringLiteral("Bing_USA_English"), 1,
                    QStringLiteral("2024-05-01 10:00:00"));
    // Engine names are the part of each result key before the first underscore, each listed once
    // for the profile.
    QStringList names = store->distinctEngineListByProject(QStringLiteral("a.com"));
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("Bing"), QStringLiteral("Google")}));
    // Only k's rows count: two rows of one engine give that name once.
    QCOMPARE(store->distinctEngineListInKeyword(QStringLiteral("a.com"), QStringLiteral("k")),
             QStringList{QStringLiteral("Google")});
    // enginesForKeyword gives one name per result row, so k's two rows give the same name twice.
    QCOMPARE(store->enginesForKeyword(QStringLiteral("a.com"), QStringLiteral("k")),
             (QStringList{QStringLiteral("Google"), QStringLiteral("Google")}));

    KeywordProject changed;
    changed.setUrl(QStringLiteral("a.com"));
    changed.setCreateTime(QStringLiteral("2020-01-01(00:00:00)"));
    changed.setKeywordCount(5);
    // Unlike appendKeyProject, updateKeyProject overwrites the stored create time.
    QVERIFY(store->updateKeyProject(&changed));
    QCOMPARE(store->createDateForProfile(QStringLiteral("a.com")), QStringLiteral("2020-01-01(00:00:00)"));
}

QTEST_GUILESS_MAIN(TestSqlDbProfileRecords)
#include "tst_sqldbprofilerecords.moc"
