// Competitor lists of profiles and competitor results of result rows.
#include "core/store/SqlDb.h"
#include "tests/store/StoreFixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Tests how SqlDb keeps a comma-joined competitor list in the compe column of projects, and the
// competitor results kept per result row in the compe column of engines. Before each test, init()
// opens a store in a new temporary directory with two profiles. The tests then check the list:
// appends that ignore case, exact-case removal, NULL once the list is empty, empty parts skipped
// on read, and names holding a comma or the "( # )" separator refused. The result tests use rows
// added directly through SQL and check the dates of rows that hold results and the per-row write
// and read.
class TestSqlDbCompetitors : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void addAndRemoveKeepOrderAndIgnoreCase();
    void lastRemovalStoresNull();
    void readerSkipsEmptyParts();
    void unknownProfileHasNoCompetitors();
    void namesTheFormatCannotCarryAreRefused_data();
    void namesTheFormatCannotCarryAreRefused();
    void removingOnlyTakesTheExactEntry();
    void datesOfRowsWithCompetitorResults();
    void rowResultsWriteAndRead();
    void removedCompetitorStaysInOldResults();

private:
    // storedList() returns the raw compe text of one profile. A NULL value and a missing row both
    // read as an empty string, because value(0) falls back to a default.
    QString storedList(const QString& url = QStringLiteral("site.example"));
    // addResultRow() adds an engines row with keyword "shoes", engine "Google" and language
    // "USA_English". A null QString QVariant as compe binds SQL NULL.
    void addResultRow(const QString& time, const QVariant& compe, const QString& url = QStringLiteral("site.example"));

    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    SqlDb* m_store = nullptr;
};

void TestSqlDbCompetitors::init()
{
    // init() runs before every test, so each test starts from a fresh store and a fresh directory.
    m_fixture = std::make_unique<StoreFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("data.db"));
    m_store = m_fixture->openStore(m_path);
    QVERIFY(m_store->isOpen());
    QVERIFY(StoreFixture::execute(m_path, QStringLiteral("INSERT INTO projects(pro_url) VALUES('site.example');\n"
                                                         "INSERT INTO projects(pro_url) VALUES('other.example')")));
}

void TestSqlDbCompetitors::cleanup()
{
    // The fixture is reset before the directory, which is removed along with data.db when
    // QTemporaryDir is destroyed.
    m_fixture.reset();
    m_dir.reset();
}

QString TestSqlDbCompetitors::storedList(const QString& url)
{
    return StoreFixture::rows(m_path, QStringLiteral("SELECT compe FROM projects WHERE pro_url=?"), {url})
        .value(0)
        .value(0)
        .toString();
}

void TestSqlDbCompetitors::addResultRow(const QString& time, const QVariant& compe, const QString& url)
{
    // The row is written through the store's own connection, outside the competitor methods under
    // test.
    QSqlQuery query(m_store->database());
    query.prepare(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, nup_time, pro_url, compe) "
                                 "VALUES('shoes', 'Google', 'USA_English', ?, ?, ?)"));
    query.addBindValue(time);
    query.addBindValue(url);
    query.addBindValue(compe);
    QVERIFY(query.exec());
}

void TestSqlDbCompetitors::addAndRemoveKeepOrderAndIgnoreCase()
{
    QVERIFY(m_store->appendCompetitorForProfile(QStringLiteral("rivalA"), QStringLiteral("site.example")));
    QCOMPARE(storedList(), QStringLiteral("rivalA"));
    QVERIFY(m_store->appendCompetitorForProfile(QStringLiteral("rivalB"), QStringLiteral("site.example")));
    // A new name is added at the end after a comma, so the order of adding is kept.
    QCOMPARE(storedList(), QStringLiteral("rivalA,rivalB"));
    // A repeat in another letter case writes nothing, and is no failure.
    QVERIFY(m_store->appendCompetitorForProfile(QStringLiteral("RIVALA"), QStringLiteral("site.example")));
    QCOMPARE(storedList(), QStringLiteral("rivalA,rivalB"));
    QCOMPARE(m_store->competitorListOfProfile(QStringLiteral("site.example")),
             QStringList({QStringLiteral("rivalA"), QStringLiteral("rivalB")}));
    // The other profile is untouched.
    QVERIFY(m_store->competitorListOfProfile(QStringLiteral("other.example")).isEmpty());

    QVERIFY(m_store->removeCompetitorForProfile(QStringLiteral("rivalA"), QStringLiteral("site.example")));
    // Removing the first entry leaves no leading comma.
    QCOMPARE(storedList(), QStringLiteral("rivalB"));
}

void TestSqlDbCompetitors::lastRemovalStoresNull()
{
    m_store->appendCompetitorForProfile(QStringLiteral("rivalB"), QStringLiteral("site.example"));
    QVERIFY(m_store->removeCompetitorForProfile(QStringLiteral("rivalB"), QStringLiteral("site.example")));
    QVERIFY(m_store->competitorListOfProfile(QStringLiteral("site.example")).isEmpty());
    // Removing the last entry writes SQL NULL, not empty text, which typeof() reports as "null".
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT typeof(compe) FROM projects WHERE pro_url=?"),
                                {QStringLiteral("site.example")})
                 .value(0)
                 .value(0)
                 .toString(),
             QStringLiteral("null"));
}

void TestSqlDbCompetitors::readerSkipsEmptyParts()
{
    QVERIFY(StoreFixture::execute(m_path, QStringLiteral("UPDATE projects SET compe=',rivalA,,rivalB,' "
                                                         "WHERE pro_url='site.example'")));
    // Leading, doubled and trailing commas give no empty entries.
    QCOMPARE(m_store->competitorListOfProfile(QStringLiteral("site.example")),
             QStringList({QStringLiteral("rivalA"), QStringLiteral("rivalB")}));
}

void TestSqlDbCompetitors::unknownProfileHasNoCompetitors()
{
    QVERIFY(m_store->competitorListOfProfile(QStringLiteral("nobody.example")).isEmpty());
    // Appending to a profile with no row writes no row at all, so no compe value becomes non-NULL.
    // The call's result is not checked.
    m_store->appendCompetitorForProfile(QStringLiteral("rivalA"), QStringLiteral("nobody.example"));
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT count(*) FROM projects WHERE compe IS NOT NULL"))
                 .value(0)
                 .value(0)
                 .toInt(),
             0);
}

void TestSqlDbCompetitors::namesTheFormatCannotCarryAreRefused_data()
{
    QTest::addColumn<QString>("competitor");
    // A comma would split the name into two list entries.
    QTest::newRow("comma") << QStringLiteral("rival.example/a,b");
    // "( # )" separates name from rank in result entries, so a name holding it is refused.
    QTest::newRow("entry separator") << QStringLiteral("rival( # )7");
    QTest::newRow("only a comma") << QStringLiteral(",");
}

void TestSqlDbCompetitors::namesTheFormatCannotCarryAreRefused()
{
    QFETCH(QString, competitor);
    m_store->appendCompetitorForProfile(QStringLiteral("rivalA"), QStringLiteral("site.example"));
    QVERIFY(!SqlDb::isValidCompetitorName(competitor));
    // The refusal must log a warning matching "competitor refused", or the test fails.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("competitor refused")));
    QVERIFY(!m_store->appendCompetitorForProfile(competitor, QStringLiteral("site.example")));
    QCOMPARE(storedList(), QStringLiteral("rivalA"));
    // Parentheses, "#" and blanks on their own are fine.
    QVERIFY(SqlDb::isValidCompetitorName(QStringLiteral("rival (#) example.com/#top")));
}

void TestSqlDbCompetitors::removingOnlyTakesTheExactEntry()
{
    QVERIFY(StoreFixture::execute(m_path, QStringLiteral("UPDATE projects SET compe='rivalA,RivalA,rivalB' "
                                                         "WHERE pro_url='site.example'")));
    // Held in another letter case only: the list is written back unchanged.
    QVERIFY(m_store->removeCompetitorForProfile(QStringLiteral("RIVALA"), QStringLiteral("site.example")));
    QCOMPARE(storedList(), QStringLiteral("rivalA,RivalA,rivalB"));
    // Only the entry in the exact case is taken out: the others, including one differing only by
    // case, stay in place.
    QVERIFY(m_store->removeCompetitorForProfile(QStringLiteral("RivalA"), QStringLiteral("site.example")));
    QCOMPARE(storedList(), QStringLiteral("rivalA,rivalB"));
    // Not held at all: nothing changes.
    QVERIFY(m_store->removeCompetitorForProfile(QStringLiteral("rivalC"), QStringLiteral("site.example")));
    QCOMPARE(storedList(), QStringLiteral("rivalA,rivalB"));
}

void TestSqlDbCompetitors::datesOfRowsWithCompetitorResults()
{
    const QString entries = QStringLiteral("rivalA( # )7,rivalB( # )0");
    addResultRow(QStringLiteral("2024-05-01 08:00:00"), entries);
    addResultRow(QStringLiteral("2024-05-01 09:00:00"), entries);
    addResultRow(QStringLiteral("2024-05-01 10:00:00"), entries);
    addResultRow(QStringLiteral("2024-05-02 08:00:00"), QStringLiteral(""));
    addResultRow(QStringLiteral("2024-05-03 08:00:00"), QVariant(QMetaType::fromType<QString>()));
    addResultRow(QStringLiteral("2024-05-04 08:00:00"), entries, QStringLiteral("other.example"));
    // Only rows of this profile with non-empty compe count: empty text, NULL and the other
    // profile's row are left out. Each row gives its own date, so three rows on one day give that
    // day three times.
    QCOMPARE(m_store->compeDateListForProfile(QStringLiteral("site.example")),
             QStringList(3, QStringLiteral("2024-05-01")));
}

void TestSqlDbCompetitors::rowResultsWriteAndRead()
{
    const QString time = QStringLiteral("2024-05-01 08:00:00");
    addResultRow(time, QVariant(QMetaType::fromType<QString>()));
    addResultRow(QStringLiteral("2024-05-02 08:00:00"), QVariant(QMetaType::fromType<QString>()));
    // The write targets the one row matching profile, keyword, engine, language and time. The
    // empty part between the doubled comma does not come back on read.
    QVERIFY(m_store->setCompetitorRankForEngine(QStringLiteral("rivalA( # )7,,rivalB( # )0"),
                                                QStringLiteral("site.example"), QStringLiteral("shoes"),
                                                QStringLiteral("Google"), QStringLiteral("USA_English"), time));
    QCOMPARE(m_store->competitorRankListOfEngine(QStringLiteral("site.example"), QStringLiteral("shoes"),
                                                 QStringLiteral("Google"), QStringLiteral("USA_English"), time),
             QStringList({QStringLiteral("rivalA( # )7"), QStringLiteral("rivalB( # )0")}));
    // Only that one row was written.
    QCOMPARE(m_store->compeDateListForProfile(QStringLiteral("site.example")),
             QStringList({QStringLiteral("2024-05-01")}));
    // No row has engine "Bing", so the read finds nothing and returns an empty list.
    QVERIFY(m_store
                ->competitorRankListOfEngine(QStringLiteral("site.example"), QStringLiteral("shoes"),
                                             QStringLiteral("Bing"), QStringLiteral("USA_English"), time)
                .isEmpty());
}

void TestSqlDbCompetitors::removedCompetitorStaysInOldResults()
{
    m_store->appendCompetitorForProfile(QStringLiteral("rivalA"), QStringLiteral("site.example"));
    addResultRow(QStringLiteral("2024-05-01 08:00:00"), QStringLiteral("rivalA( # )3"));
    // Removing a name from the profile's list leaves the result entries already stored in engines
    // rows untouched.
    m_store->removeCompetitorForProfile(QStringLiteral("rivalA"), QStringLiteral("site.example"));
    QVERIFY(m_store->competitorListOfProfile(QStringLiteral("site.example")).isEmpty());
    QCOMPARE(m_store->competitorRankListOfEngine(QStringLiteral("site.example"), QStringLiteral("shoes"),
                                                 QStringLiteral("Google"), QStringLiteral("USA_English"),
                                                 QStringLiteral("2024-05-01 08:00:00")),
             QStringList({QStringLiteral("rivalA( # )3")}));
}

QTEST_GUILESS_MAIN(TestSqlDbCompetitors)
#include "tst_sqldbcompetitors.moc"
