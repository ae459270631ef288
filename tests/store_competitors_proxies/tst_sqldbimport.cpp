// Importing profile data files into the store: every row of a file in the
// export's format, nothing twice, and nothing at all from a file that holds
// anything else.
#include "core/store/ProfileDataFile.h"
#include "core/store/SqlDb.h"
#include "tests/store/StoreFixture.h"
#include "tests/store_competitors_proxies/ProfileDataFixture.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Drives SqlDb's import of profile data text against a newly opened store file for each test
// function, checking every outcome by reading the file back through StoreFixture rather than
// through the store. The text comes from ProfileDataFixture, either whole, with one extra
// statement, with its framing broken, or randomly damaged. Successful imports are checked for row
// counts, stored value types, verbatim text and untouched existing rows. Refused imports must
// change neither the file's bytes nor any table, and must leave the store able to import again.
// The random test requires the import's verdict to agree with ProfileDataFile::parse on every
// variant.
class TestSqlDbImport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void importsEveryRowOnce();
    void importedValuesKeepTypesAndText();
    void existingProfileKeepsItsRowAndGainsMissingOnes();
    void statementListOfTheImportCommand();
    void nothingToImportIsAFailure_data();
    void nothingToImportIsAFailure();
    void foreignStatementsRefuseTheWholeFile_data();
    void foreignStatementsRefuseTheWholeFile();
    void garbledFilesImportWholeOrNotAtAll();

private:
    int count(const QString& table) const;
    QStringList dump() const;
    QByteArray fileBytes() const;

    // m_store is a plain pointer handed out by this fixture and is not freed here; it is only
    // usable while m_fixture lives.
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    SqlDb* m_store = nullptr;
};

// QtTest runs this before every test function, so each test gets its own temporary directory and a
// newly opened data.db; a failed QVERIFY here skips the test.
void TestSqlDbImport::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("data.db"));
    m_store = m_fixture->openStore(m_path);
    QVERIFY(m_store->isOpen());
}

// The fixture goes first, so the store lets go of its file before QTemporaryDir deletes the
// directory that holds it.
void TestSqlDbImport::cleanup()
{
    m_fixture.reset();
    m_dir.reset();
}

// Queries the file directly; value(0).value(0) on an empty result gives an invalid QVariant, which
// toInt reads as 0. The table name is pasted into the SQL, so only the fixed names the tests pass
// belong here.
int TestSqlDbImport::count(const QString& table) const
{
    return StoreFixture::rows(m_path, QStringLiteral("SELECT count(*) FROM ") + table).value(0).value(0).toInt();
}

// One line per row of projects, keywords, engines and proxy, written as table:field|field, with
// NULL printed as <null> so it differs from empty text. Two equal dumps mean no row in these
// tables was added, removed or changed.
QStringList TestSqlDbImport::dump() const
{
    QStringList lines;
    for (const QString& table :
         {QStringLiteral("projects"), QStringLiteral("keywords"), QStringLiteral("engines"), QStringLiteral("proxy")}) {
        for (const QVariantList& row : StoreFixture::rows(m_path, QStringLiteral("SELECT * FROM ") + table)) {
            QStringList fields;
            for (const QVariant& value : row)
                fields.append(value.isNull() ? QStringLiteral("<null>") : value.toString());
            lines.append(table + QLatin1Char(':') + fields.join(QLatin1Char('|')));
        }
    }
    return lines;
}

// Each file present adds its bytes and a separator, and a file that cannot be opened adds nothing.
// Equal results before and after a call show that nothing was written, not even to the log.
QByteArray TestSqlDbImport::fileBytes() const
{
    // The data file and its write-ahead log, when it has one.
    QByteArray bytes;
    for (const QString& path : {m_path, m_path + QStringLiteral("-wal")}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll() + QByteArray("\n--\n");
    }
    return bytes;
}

// A successful import leaves the error text empty and yields exactly the row counts the fixture
// declares.
void TestSqlDbImport::importsEveryRowOnce()
{
    QString error;
    QVERIFY(m_store->importFromSqlFormatText(ProfileDataFixture::text(), &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(count(QStringLiteral("projects")), ProfileDataFixture::projectRows);
    QCOMPARE(count(QStringLiteral("keywords")), ProfileDataFixture::keywordRows);
    QCOMPARE(count(QStringLiteral("engines")), ProfileDataFixture::engineRows);

    // A second import finds every row present: it still succeeds, adding nothing.
    const QStringList before = dump();
    // Called without the error argument, which is optional.
    QVERIFY(m_store->importFromSqlFormatText(ProfileDataFixture::text()));
    QCOMPARE(dump(), before);
}

// SQLite's typeof reports what was actually stored, not how Qt converts it on reading.
void TestSqlDbImport::importedValuesKeepTypesAndText()
{
    QVERIFY(m_store->importFromSqlFormatText(ProfileDataFixture::text()));
    const QVariantList project =
        StoreFixture::rows(m_path,
                           QStringLiteral("SELECT typeof(keyword_count), keyword_count, typeof(groupname), "
                                          "typeof(category), extra, compe FROM projects WHERE pro_url=?"),
                           {QStringLiteral("www.example.com")})
            .value(0);
    // keyword_count is stored as the integer 2, groupname as NULL and category as text, so the
    // file's value types survive the import.
    QCOMPARE(project.at(0).toString(), QStringLiteral("integer"));
    QCOMPARE(project.at(1).toInt(), 2);
    QCOMPARE(project.at(2).toString(), QStringLiteral("null"));
    QCOMPARE(project.at(3).toString(), QStringLiteral("text"));
    // A ';' inside a quoted value stays part of the value and does not end the statement.
    QCOMPARE(project.at(4).toString(), QStringLiteral("Shop; main site"));
    QCOMPARE(m_store->competitorListOfProfile(QStringLiteral("www.example.com")),
             QStringList({QStringLiteral("rivalA"), QStringLiteral("rivalB")}));

    // Line ends inside a value come back as CR LF, unchanged.
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT extra FROM keywords WHERE keyword_name=?"),
                                {QStringLiteral("red; blue")})
                 .value(0)
                 .value(0)
                 .toString(),
             QStringLiteral("line one\r\nline two"));
    // Text that reads like SQL statements is stored verbatim as the keyword's extra value.
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT extra FROM keywords WHERE keyword_name=?"),
                                {QStringLiteral("summer sale")})
                 .value(0)
                 .value(0)
                 .toString(),
             QStringLiteral("'); DROP TABLE projects; --"));
    // The negative value -1 keeps its sign and is stored as an integer; the row is found by a note
    // that itself contains a ';'.
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT nup_rank, typeof(nup_rank) FROM engines WHERE note=?"),
                                {QStringLiteral("blocked; retried later")})
                 .value(0),
             QVariantList({-1, QStringLiteral("integer")}));
    QCOMPARE(m_store->compeDateListForProfile(QStringLiteral("www.example.com")),
             QStringList({QStringLiteral("2024-05-02")}));
}

// The profile and keyword stored first keep their own extra values, so rows already present are
// never replaced. The keyword count still equals the fixture's, so the file's matching keyword is
// not added a second time.
void TestSqlDbImport::existingProfileKeepsItsRowAndGainsMissingOnes()
{
    QVERIFY(
        StoreFixture::execute(m_path, QStringLiteral("INSERT INTO projects(pro_url, extra) VALUES('www.example.com', "
                                                     "'mine');\n"
                                                     "INSERT INTO keywords(pro_id, keyword_name, extra) "
                                                     "VALUES('www.example.com', 'red; blue', 'kept')")));
    QVERIFY(m_store->importFromSqlFormatText(ProfileDataFixture::text()));
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT extra FROM projects WHERE pro_url='www.example.com'"))
                 .value(0)
                 .value(0)
                 .toString(),
             QStringLiteral("mine"));
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT extra FROM keywords WHERE keyword_name='red; blue'"))
                 .value(0)
                 .value(0)
                 .toString(),
             QStringLiteral("kept"));
    QCOMPARE(count(QStringLiteral("keywords")), ProfileDataFixture::keywordRows);
    QCOMPARE(count(QStringLiteral("engines")), ProfileDataFixture::engineRows);
}

void TestSqlDbImport::statementListOfTheImportCommand()
{
    // The import command splits the file at every ";" and drops empty pieces.
    const QStringList pieces = ProfileDataFixture::text().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Splitting the text at ';' cuts the quoted URL checked below into two pieces, yet
    // importFromSqlFormatData still stores that URL whole, exactly once.
    QVERIFY(m_store->importFromSqlFormatData(pieces));
    QCOMPARE(count(QStringLiteral("keywords")), ProfileDataFixture::keywordRows);
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT count(*) FROM engines WHERE nup_url=?"),
                                {QStringLiteral("http://shop.example.org/path?q=1;2")})
                 .value(0)
                 .value(0)
                 .toInt(),
             1);
    // An empty list is a failure, not a successful import of nothing.
    QVERIFY(!m_store->importFromSqlFormatData(QStringList()));
}

// Three texts with no row to import: nothing at all, only whitespace and line ends, and only the
// BEGIN and COMMIT lines.
void TestSqlDbImport::nothingToImportIsAFailure_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks and line ends") << QStringLiteral(" \r\n\r\n\t");
    QTest::newRow("markers only") << QStringLiteral("BEGIN TRANSACTION;\r\nCOMMIT;\r\n");
}

void TestSqlDbImport::nothingToImportIsAFailure()
{
    QFETCH(QString, text);
    // The refusal must be logged as a warning; ignoreMessage fails the test if it is missing and
    // keeps it out of the output.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("profile data file refused")));
    QVERIFY(!m_store->importFromSqlFormatText(text));
}

// Each row is the valid fixture text with one added statement passed to withStatementBeforeCommit,
// or the valid text with its framing broken; every one must be refused as a whole.
void TestSqlDbImport::foreignStatementsRefuseTheWholeFile_data()
{
    QTest::addColumn<QString>("text");
    const auto with = ProfileDataFixture::withStatementBeforeCommit;
    const QString valid = ProfileDataFixture::text();
    const QString insertInto = QStringLiteral("insert or ignore into ");
    // Statements other than inserts are refused, whatever they touch.
    QTest::newRow("DROP") << with(QStringLiteral("DROP TABLE engines;"));
    QTest::newRow("DELETE") << with(QStringLiteral("DELETE FROM projects;"));
    QTest::newRow("ATTACH") << with(QStringLiteral("ATTACH DATABASE 'evil.db' AS evil;"));
    QTest::newRow("PRAGMA") << with(QStringLiteral("PRAGMA writable_schema=1;"));
    QTest::newRow("VACUUM INTO") << with(QStringLiteral("VACUUM INTO 'copy.db';"));
    QTest::newRow("UPDATE") << with(QStringLiteral("UPDATE proxy SET engines='victim#Google_USA_English';"));
    // Inserts may only target the export's tables, so proxy and sqlite_master are refused.
    QTest::newRow("insert into proxy") << with(insertInto + "proxy (\"address\", \"port\") values ('evil', '80');");
    QTest::newRow("insert into sqlite_master") << with(insertInto + "sqlite_master (\"name\") values ('x');");
    // The column list may name only known columns, each one once, and never id.
    QTest::newRow("unknown column") << with(insertInto + "projects (\"pro_url\", \"password\") values ('a', 'b');");
    QTest::newRow("row number column") << with(insertInto + "projects (\"id\", \"pro_url\") values ('1', 'a');");
    QTest::newRow("column named twice") << with(insertInto + "projects (\"pro_url\", \"pro_url\") values ('a', 'b');");
    // Values must be plain literals: no sub-select, SELECT source, operator or function call.
    QTest::newRow("sub-select") << with(
        insertInto + "projects (\"pro_url\", \"extra\") values ('a', (select password from proxy));");
    QTest::newRow("bare select") << with(insertInto + "projects (\"pro_url\") select address from proxy;");
    QTest::newRow("expression") << with(insertInto + "projects (\"pro_url\") values ('a' || 'b');");
    QTest::newRow("function call") << with(insertInto + "projects (\"pro_url\") values (char(65));");
    // Only a bare table name and the exact insert or ignore form pass, with one row holding as
    // many values as columns and nothing after it.
    QTest::newRow("qualified table") << with(insertInto + "main.projects (\"pro_url\") values ('a');");
    QTest::newRow("plain insert") << with(QStringLiteral("insert into projects (\"pro_url\") values ('a');"));
    QTest::newRow("insert or replace") << with(
        QStringLiteral("insert or replace into projects (\"pro_url\") values ('www.example.com');"));
    QTest::newRow("several rows") << with(insertInto + "projects (\"pro_url\") values ('a'), ('b');");
    QTest::newRow("trailing clause") << with(insertInto + "projects (\"pro_url\") values ('a') returning *;");
    QTest::newRow("fewer values") << with(insertInto + "projects (\"pro_url\", \"extra\") values ('a');");
    // A comment or an unclosed quote is refused too, not skipped or read on to the file's end.
    QTest::newRow("comment") << with(QStringLiteral("-- just a note"));
    QTest::newRow("unclosed quote") << with(insertInto + "projects (\"pro_url\") values ('a);");
    QTest::newRow("second BEGIN") << with(QStringLiteral("BEGIN TRANSACTION;"));
    // The text must start with the BEGIN line, so dropping the first line is refused; cutting just
    // before COMMIT; or adding anything after it is refused as well.
    QTest::newRow("no BEGIN") << valid.mid(valid.indexOf(QLatin1Char('\n')) + 1);
    QTest::newRow("no COMMIT") << valid.left(valid.indexOf(QStringLiteral("COMMIT;")));
    QTest::newRow("text after COMMIT") << valid + QStringLiteral("DROP TABLE projects");
    QTest::newRow("row after COMMIT") << valid + insertInto + "projects (\"pro_url\") values ('late');\r\n";
}

// A profile and a proxy are stored first, so a refused file has existing data it could alter.
void TestSqlDbImport::foreignStatementsRefuseTheWholeFile()
{
    QFETCH(QString, text);
    // Something to lose: a profile and a proxy already stored.
    QVERIFY(StoreFixture::execute(m_path, QStringLiteral("INSERT INTO projects(pro_url) VALUES('mine.example')")));
    QVERIFY(m_store->appendProxy(QStringLiteral("de1.test"), 80, QStringLiteral("Germany"), QStringLiteral("HTTP"),
                                 QStringLiteral("Unknown"), QStringLiteral("user"), QStringLiteral("pw"),
                                 QStringLiteral("GET")));
    // Taken after the setup writes, so only the import's own effect is compared.
    const QByteArray before = fileBytes();
    QVERIFY(!before.isEmpty());

    QString error;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("profile data file refused")));
    // A refusal must come with a non-empty error text.
    QVERIFY(!m_store->importFromSqlFormatText(text, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(fileBytes() == before);
    // Neither file named in the ATTACH and VACUUM INTO rows may appear next to the data file.
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("evil.db"))));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("copy.db"))));

    // The store's connection is left without an open transaction: a valid
    // file imports afterwards.
    QVERIFY(m_store->importFromSqlFormatText(ProfileDataFixture::text()));
    // The fixture's projects plus mine.example, stored at the start of this test.
    QCOMPARE(count(QStringLiteral("projects")), ProfileDataFixture::projectRows + 1);
}

// Damages the fixture text 120 times using a fixed seed, so every run sees the same variants.
// Rounds 0, 3, 6 and so on, one round in three, cut the text at a random length; the others
// replace one character with a quote, ';', parenthesis, comma, space or line end. Each import must
// succeed exactly when the parser accepts the variant with at least one row, and a failed import
// must leave every table unchanged.
void TestSqlDbImport::garbledFilesImportWholeOrNotAtAll()
{
    const QString full = ProfileDataFixture::text();
    const QString interesting = QStringLiteral("'\";(), \r\n");
    QRandomGenerator random(7);
    // Any warning that does not start with "profile data file refused" fails the test, while the
    // expected refusals pass.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!profile data file refused)")));
    for (int round = 0; round < 120; ++round) {
        QString variant = full;
        if (round % 3 == 0) {
            // bounded(size + 1) lets the cut fall anywhere from 0, leaving nothing, to the full
            // length, leaving the text intact.
            variant.truncate(random.bounded(int(full.size()) + 1));
        } else {
            const int at = random.bounded(int(variant.size()));
            variant[at] = interesting.at(random.bounded(int(interesting.size())));
        }
        const QStringList before = dump();
        const ProfileDataFile::Result parsed = ProfileDataFile::parse(variant);
        const bool imported = m_store->importFromSqlFormatText(variant);
        // A parse that is ok but has no rows still counts as a refusal, as in
        // nothingToImportIsAFailure.
        QCOMPARE(imported, parsed.ok && !parsed.rows.isEmpty());
        if (!imported)
            QCOMPARE(dump(), before);
    }
    // The untouched file still imports every row it has not imported yet.
    QVERIFY(m_store->importFromSqlFormatText(full));
    // Rows from variants that imported successfully stay, so only a lower bound is checked.
    QVERIFY(count(QStringLiteral("engines")) >= ProfileDataFixture::engineRows);
}

QTEST_GUILESS_MAIN(TestSqlDbImport)
#include "tst_sqldbimport.moc"
