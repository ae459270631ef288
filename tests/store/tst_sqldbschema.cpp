// The data file: creation, migration of earlier layouts, the column lists,
// clearing, refusing a file that cannot be used, telling of long work at
// start, and the write-ahead log folded in and removed.
#include "core/BusyNotice.h"
#include "core/store/SqlDb.h"
#include "tests/store/StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

// Returns the file's text decoded as UTF-8. If the file cannot be opened it returns an empty
// string, so the expected schema list comes out empty and the comparison fails.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Joins the store folder under QUORVANE_TEST_DATA_DIR, a string macro that the preprocessor glues
// onto the literal, with the file name.
QString testData(const QString& name)
{
    return QStringLiteral(QUORVANE_TEST_DATA_DIR "/store/") + name;
}

// Reads the file's mode with stat and masks it with 07777, which keeps the permission bits plus
// setuid, setgid and sticky. An owner-only file gives 0600. When stat fails, for example on a
// missing -wal, it returns -1, which never equals an expected mode.
int unixMode(const QString& path)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return static_cast<int>(status.st_mode & 07777);
}

// Records what the store said it was busy with and whether the indexes it
// builds existed at that moment.
class RecordingBusyNotice : public BusyNotice
{
public:
    // Makes this object the BusyNotice instance for as long as it lives. The destructor sets the
    // instance back to null, so it must outlive the open it watches.
    explicit RecordingBusyNotice(const QString& path) : m_path(path) { BusyNotice::setInstance(this); }
    ~RecordingBusyNotice() override { BusyNotice::setInstance(nullptr); }

    // Records the event and its message. It also counts the two indexes in the file at this very
    // moment, which shows whether the notice came before any index was built.
    void begin(const QString& message) override
    {
        events.append(QStringLiteral("begin"));
        messages.append(message);
        indexesAtBegin = indexCount();
    }
    void end() override { events.append(QStringLiteral("end")); }

    // Counts how many of engines_newest_index and engines_profile_variant_index exist. It reads
    // sqlite_master of the file at m_path directly, so the result is between 0 and 2.
    int indexCount() const
    {
        return StoreFixture::rows(m_path, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND "
                                                         "name IN ('engines_newest_index', "
                                                         "'engines_profile_variant_index')"))
            .value(0)
            .value(0)
            .toInt();
    }

    QStringList events;
    QStringList messages;
    // Stays -1 until begin runs, which tells "never told" apart from "told while no index
    // existed".
    int indexesAtBegin = -1;

private:
    QString m_path;
};

// rows result rows of an earlier version: no index beyond the row ids.
bool writeOldResultRows(const QString& path, int rows)
{
    // Creates engines in an older layout, without note and compe, and fills it using a recursive
    // count. i runs from 0 to rows - 1, hence the arg(rows - 1). Keywords cycle through 200
    // values, and the date moves on one day every 200 rows. For example, i = 450 gives "keyword
    // 50" on 2024-01-03.
    return StoreFixture::execute(
        path, QStringLiteral("CREATE TABLE engines(id INTEGER PRIMARY KEY AUTOINCREMENT, keyword_id VARCHAR(100) NOT "
                             "NULL, engine_name VARCHAR(10), language VARCHAR(20), lup_rank INTEGER, lup_url "
                             "VARCHAR(100), lup_time VARCHAR(20), nup_rank INTEGER, nup_url VARCHAR(100), nup_time "
                             "VARCHAR(20) NOT NULL, pro_url VARCHAR(100));\n"
                             "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_time, pro_url) "
                             "SELECT 'keyword ' || (i % 200), 'Google', 'USA_English', i % 100, "
                             "date('2024-01-01', '+' || (i / 200) || ' days') || ' 10:00:00', 'example.com' FROM n")
                  .arg(rows - 1));
}

// count result rows of day (yyyy-MM-dd), a second apart, for the keywords
// "keyword 0" to "keyword 499", so that their index entries spread over
// many pages.
bool writeResultRows(const QString& path, int count, const QString& day)
{
    // i * 7 % 500 spreads the keywords out. Because 7 and 500 share no factor, any 500 consecutive
    // values of i hit each keyword exactly once. The time adds i seconds to 08:00:00, so i = 1
    // gives "keyword 7" at 08:00:01 and i = 3600 gives 09:00:00.
    return StoreFixture::execute(
        path, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_url, nup_time, "
                             "pro_url) SELECT 'keyword ' || (i * 7 % 500), 'Google', 'USA_English', i % 100, "
                             "'http://example.com/page-' || i, '%2 ' || time('08:00:00', '+' || i || ' seconds'), "
                             "'example.com' FROM n")
                  .arg(count - 1)
                  .arg(day));
}

// The same rows written by the program's store, as its own writes are.
bool storeResultRows(int count, const QString& day)
{
    // Runs the same insert through the store's own connection inside runInTransaction. It returns
    // whatever runInTransaction makes of the lambda's exec result.
    SqlDb* store = SqlDb::instance();
    return store->runInTransaction([&] {
        QSqlQuery query(store->database());
        return query.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                         "%1) INSERT INTO engines(keyword_id, engine_name, language, nup_rank, "
                                         "nup_url, nup_time, pro_url) SELECT 'keyword ' || (i * 7 % 500), 'Google', "
                                         "'USA_English', i % 100, 'http://example.com/page-' || i, '%2 ' || "
                                         "time('08:00:00', '+' || i || ' seconds'), 'example.com' FROM n")
                              .arg(count - 1)
                              .arg(day));
    });
}

// Returns the whole file, or an empty array when it cannot be opened. A missing file therefore
// compares equal to an empty one.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The target is removed first because QFile::copy does not overwrite an existing file. A failed
// copy is recorded as a test failure, but the return only leaves this helper, and the caller goes
// on.
void copyInto(const QString& from, const QString& to)
{
    QFile::remove(to);
    QVERIFY2(QFile::copy(from, to), qPrintable(from));
}

// "ok" when the file reads whole after SQLite folded whatever log lies
// beside it.
QString integrityOf(const QString& path)
{
    return StoreFixture::rows(path, QStringLiteral("PRAGMA integrity_check")).value(0).value(0).toString();
}

} // namespace

// Qt test cases for opening the data file: creating it, migrating it, its modes, refusing files it
// cannot use, and handling the write-ahead log.
class TestSqlDbSchema : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newFileHasTheLayout();
    void existingEmptyFileIsTightenedAndLaidOut();
    void secondStartChangesNothing();
    void earlierLayoutGainsColumnsAndKeepsRows();
    void duplicateRowsLeaveUniqueIndexMissing();
    void clearDbKeepsOtherTables();
    void unopenableFileEndsTheProgram_data();
    void unopenableFileEndsTheProgram();
    void readOnlyPlaceIsRefusedAndKeepsItsMode_data();
    void readOnlyPlaceIsRefusedAndKeepsItsMode();
    void longIndexBuildIsToldFirst_data();
    void longIndexBuildIsToldFirst();
    void closeAtExitFoldsAndRemovesTheLog();
    void leftoverLogIsFoldedInAtOpen_data();
    void leftoverLogIsFoldedInAtOpen();
    void leftoverLogOfAnotherStateIsRefused_data();
    void leftoverLogOfAnotherStateIsRefused();

private:
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSqlDbSchema::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    // Without a usable temporary folder, no test function could place its files, so the test
    // function stops here.
    QVERIFY(m_dir->isValid());
}

void TestSqlDbSchema::cleanup()
{
    m_fixture.reset();
    m_dir.reset();
}

void TestSqlDbSchema::newFileHasTheLayout()
{
    // The default data file must not exist before the open. So the open itself creates the file
    // and its layout.
    const QString path = m_fixture->defaultDataFile();
    QVERIFY(!QFileInfo::exists(path));
    SqlDb* store = m_fixture->openStore(path);
    QVERIFY(store->isOpen());
    QVERIFY(m_fixture->criticals.isEmpty());

    // The expected schema is one line per entry in new-file-schema.txt. Blank lines are dropped so
    // that a trailing newline does not count.
    const QStringList expected =
        readText(testData(QStringLiteral("new-file-schema.txt"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(StoreFixture::schema(path), expected);

    // The header lists fix the column order that callers read each table's columns in.
    QCOMPARE(store->tableProjectsHeaders(), (QStringList{"id", "pro_url", "create_time", "keyword_count", "groupname",
                                                         "color", "engines", "category", "extra", "sort_id", "compe"}));
    QCOMPARE(store->tableKeywordsHeaders(),
             (QStringList{"id", "pro_id", "create_time", "keyword_name", "groupname", "extra", "sort_id"}));
    QCOMPARE(store->tableEnginesHeaders(),
             (QStringList{"id", "keyword_id", "engine_name", "language", "lup_rank", "lup_url", "lup_time", "nup_rank",
                          "nup_url", "nup_time", "pro_url", "note", "compe"}));

    // The file holds proxy passwords: only its owner may read it.
    QCOMPARE(unixMode(path), 0600);
    // The write-ahead log and its index hold the same data.
    QCOMPARE(StoreFixture::rows(path, QStringLiteral("PRAGMA journal_mode")).value(0).value(0), QStringLiteral("wal"));
    // Both files beside data.db must be owner-only as well.
    for (const char* companion : {"-wal", "-shm"})
        QCOMPARE(unixMode(path + QLatin1String(companion)), 0600);
    // The folder holding the file must be 0700, so only its owner can list or enter it.
    QCOMPARE(unixMode(QFileInfo(path).path()), 0700);
}

// An empty file that already exists, with mode 0644, is treated as a new file. It gets the full
// layout, which the 7 keywords columns show, and its mode is tightened to 0600.
void TestSqlDbSchema::existingEmptyFileIsTightenedAndLaidOut()
{
    const QString path = m_dir->filePath(QStringLiteral("data.db"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                QFileDevice::ReadOther));
    SqlDb* store = m_fixture->openStore(path);
    QVERIFY(store->isOpen());
    QVERIFY(m_fixture->criticals.isEmpty());
    QCOMPARE(unixMode(path), 0600);
    QCOMPARE(store->tableKeywordsHeaders().size(), 7);
}

void TestSqlDbSchema::secondStartChangesNothing()
{
    const QString path = m_dir->filePath(QStringLiteral("data.db"));
    m_fixture->openStore(path);
    QVERIFY(StoreFixture::execute(
        path,
        QStringLiteral("INSERT INTO projects(pro_url, create_time) VALUES('example.com', '2024-05-01(10:00:00)')")));
    const QStringList schemaBefore = StoreFixture::schema(path);
    // SQLite raises schema_version on every schema change. If it is equal after the second open,
    // no CREATE, ALTER or DROP ran.
    const auto versionBefore = StoreFixture::rows(path, QStringLiteral("PRAGMA schema_version"));
    const auto rowsBefore = StoreFixture::rows(path, QStringLiteral("SELECT * FROM projects"));

    SqlDb* store = m_fixture->openStore(path);
    QVERIFY(store->isOpen());
    QCOMPARE(StoreFixture::schema(path), schemaBefore);
    QCOMPARE(StoreFixture::rows(path, QStringLiteral("PRAGMA schema_version")), versionBefore);
    QCOMPARE(StoreFixture::rows(path, QStringLiteral("SELECT * FROM projects")), rowsBefore);
}

void TestSqlDbSchema::earlierLayoutGainsColumnsAndKeepsRows()
{
    const QString path = m_dir->filePath(QStringLiteral("data.db"));
    // earlier-layout.sql builds a file in an older layout, with two engines rows.
    QVERIFY(StoreFixture::execute(path, readText(testData(QStringLiteral("earlier-layout.sql")))));
    const auto enginesBefore = StoreFixture::rows(path, QStringLiteral("SELECT * FROM engines ORDER BY id"));
    QCOMPARE(enginesBefore.size(), 2);

    SqlDb* store = m_fixture->openStore(path);
    QVERIFY(store->isOpen());
    const QStringList expected =
        readText(testData(QStringLiteral("new-file-schema.txt"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Same layout as a new file: the old result-row indexes are gone.
    QCOMPARE(StoreFixture::schema(path), expected);

    // Every row kept, added columns at the end holding NULL.
    const auto enginesAfter = StoreFixture::rows(path, QStringLiteral("SELECT * FROM engines ORDER BY id"));
    QCOMPARE(enginesAfter.size(), enginesBefore.size());
    for (int i = 0; i < enginesAfter.size(); ++i) {
        // The first 11 columns of each row are unchanged. note and compe are added as columns 12
        // and 13.
        QCOMPARE(enginesAfter[i].mid(0, 11), enginesBefore[i]);
        QCOMPARE(enginesAfter[i].size(), 13);
    }
    QCOMPARE(StoreFixture::rows(path, QStringLiteral("SELECT typeof(note), typeof(compe) FROM engines")).value(0),
             (QVariantList{QStringLiteral("null"), QStringLiteral("null")}));
    QCOMPARE(StoreFixture::rows(path, QStringLiteral("SELECT pro_url, keyword_count, typeof(groupname), "
                                                     "typeof(sort_id), typeof(compe) FROM projects")),
             (QList<QVariantList>{{QStringLiteral("example.com"), 2, QStringLiteral("null"), QStringLiteral("null"),
                                   QStringLiteral("null")}}));
    QCOMPARE(StoreFixture::rows(path, QStringLiteral("SELECT count(*) FROM keywords")).value(0).value(0), 2);
    // The proxy table gains a password column, which is NULL for the existing row.
    QCOMPARE(StoreFixture::rows(path, QStringLiteral("SELECT address, typeof(password) FROM proxy")),
             (QList<QVariantList>{{QStringLiteral("10.0.0.1"), QStringLiteral("null")}}));
}

void TestSqlDbSchema::duplicateRowsLeaveUniqueIndexMissing()
{
    // Rows that break a unique index are kept; the start goes on without it.
    const QString path = m_dir->filePath(QStringLiteral("data.db"));
    // Two projects rows share one pro_url, so a unique index on pro_url cannot be created.
    QVERIFY(StoreFixture::execute(
        path,
        QStringLiteral("CREATE TABLE projects(id INTEGER PRIMARY KEY AUTOINCREMENT, pro_url VARCHAR(100) NOT NULL, "
                       "create_time VARCHAR(20), keyword_count INTEGER);\n"
                       "INSERT INTO projects(pro_url) VALUES('twice.com');\n"
                       "INSERT INTO projects(pro_url) VALUES('twice.com')")));
    SqlDb* store = m_fixture->openStore(path);
    QVERIFY(store->isOpen());
    QCOMPARE(StoreFixture::rows(path, QStringLiteral("SELECT count(*) FROM projects")).value(0).value(0), 2);
    // project_index is missing but newIndex2 is there. The open went on past the failed index and
    // kept both rows.
    QVERIFY(StoreFixture::rows(path, QStringLiteral("SELECT name FROM sqlite_master WHERE name='project_index'"))
                .isEmpty());
    QCOMPARE(StoreFixture::rows(path, QStringLiteral("SELECT name FROM sqlite_master WHERE name='newIndex2'")).size(),
             1);
}

void TestSqlDbSchema::clearDbKeepsOtherTables()
{
    const QString path = m_dir->filePath(QStringLiteral("data.db"));
    SqlDb* store = m_fixture->openStore(path);
    QVERIFY(StoreFixture::execute(
        path, QStringLiteral("INSERT INTO projects(pro_url) VALUES('a.com');\n"
                             "INSERT INTO keywords(pro_id, keyword_name) VALUES('a.com', 'k');\n"
                             "INSERT INTO engines(keyword_id, nup_time) VALUES('k', '2024-05-01 10:00:00');\n"
                             "INSERT INTO proxy(address) VALUES('10.0.0.1');\n"
                             "INSERT INTO note(create_date, pro_url) VALUES('2024-05-01', 'a.com');\n"
                             "INSERT INTO category(category) VALUES('shops');\n"
                             "INSERT INTO groups(group_name) VALUES('g')")));
    // clearDb empties projects, keywords and engines. Each of proxy, note, category and groups
    // keeps its one row.
    QVERIFY(store->clearDb());
    for (const char* table : {"projects", "keywords", "engines"})
        QCOMPARE(StoreFixture::rows(path, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))
                     .value(0)
                     .value(0),
                 0);
    for (const char* table : {"proxy", "note", "category", "groups"})
        QCOMPARE(StoreFixture::rows(path, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))
                     .value(0)
                     .value(0),
                 1);
}

// kind chooses how the path is unusable. damaged selects the message that names the file as
// damaged.
void TestSqlDbSchema::unopenableFileEndsTheProgram_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("damaged"); // told as damaged, naming the file
    QTest::newRow("folder missing") << "missing-folder" << false;
    QTest::newRow("path is a folder") << "folder" << false;
    QTest::newRow("not an SQLite file") << "foreign" << true;
    QTest::newRow("short foreign file") << "short-foreign" << true;
    QTest::newRow("SQLite file cut to 50 bytes") << "cut" << true;
    // Its first page reads; pages its tables lead to are gone.
    QTest::newRow("data file cut to half its pages") << "half" << true;
    // The list of tables on the first page written over.
    QTest::newRow("bytes written over") << "overwritten" << true;
    // An empty path gets the same message as a missing folder.
    QTest::newRow("no path") << "empty" << false;
}

void TestSqlDbSchema::unopenableFileEndsTheProgram()
{
    QFETCH(QString, kind);
    QFETCH(bool, damaged);
    QString path = m_dir->filePath(QStringLiteral("data.db"));
    QByteArray foreignContent;
    if (kind == QLatin1String("missing-folder")) {
        path = m_dir->filePath(QStringLiteral("no-such-folder/data.db"));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("empty")) {
        path.clear();
    } else if (kind == QLatin1String("cut")) {
        // A WAL-mode SQLite file with one table. Its first 50 bytes become the expected content,
        // and the file is then cut to exactly those 50 bytes.
        QVERIFY(StoreFixture::execute(path, QStringLiteral("PRAGMA journal_mode=WAL;\nCREATE TABLE t(x)")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        foreignContent = file.read(50);
        file.close();
        QVERIFY(file.resize(50));
        // Mode 0644 is set so the check below can show that the refused file was not tightened to
        // 0600.
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther));
    } else if (kind == QLatin1String("half") || kind == QLatin1String("overwritten")) {
        // A data file of this program, closed cleanly.
        m_fixture->openStore(path);
        QVERIFY(writeResultRows(path, 3000, QStringLiteral("2024-01-01")));
        SqlDb::resetInstance();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (kind == QLatin1String("half")) {
            // Cuts the file to half its size, rounded down to whole 4096-byte pages. For example,
            // 409600 bytes become 204800, which is 50 pages.
            QVERIFY(file.resize(file.size() / 2 / 4096 * 4096));
        } else {
            // Offset 100 is just past SQLite's 100-byte file header, so 1000 bytes of 0x55 cover
            // the start of the first page's table list.
            QVERIFY(file.seek(100));
            file.write(QByteArray(1000, '\x55'));
        }
        file.close();
        foreignContent = bytesOf(path);
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther));
    } else {
        // "foreign" writes 24 bytes of comma-separated text 200 times, 4800 bytes in all.
        // "short-foreign" writes the 5 bytes "hello".
        foreignContent = kind == QLatin1String("foreign") ? QByteArray("name,rank\nexample.com,3\n").repeated(200)
                                                          : QByteArray("hello");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(foreignContent);
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther));
    }
    // The modification time and permissions are taken now, so the test can show the refused open
    // changed neither.
    const QDateTime modifiedBefore = QFileInfo(path).lastModified();
    const QFileDevice::Permissions permissionsBefore = QFileInfo(path).permissions();

    SqlDb* store = m_fixture->openStore(path);

    QVERIFY(!store->isOpen());
    // A refused file ends the program with status 1 and exactly one critical message.
    QCOMPARE(m_fixture->exitStatuses, QList<int>{1});
    QCOMPARE(m_fixture->criticals.size(), 1);
    QCOMPARE(m_fixture->criticals.first().first, QStringLiteral("Cannot open database"));
    const QString text = m_fixture->criticals.first().second;
    if (damaged) {
        QVERIFY2(text.startsWith(QStringLiteral("The data file %1 is damaged or is not a Quorvane data file. Quorvane "
                                                "has left it as it is.\n")
                                     .arg(QDir::toNativeSeparators(path))),
                 qPrintable(text));
        QVERIFY2(text.endsWith(QLatin1String("\n\nClick Cancel to exit.")), qPrintable(text));
    } else if (kind == QLatin1String("folder")) {
        QCOMPARE(text, QStringLiteral("The data file %1 is a folder, not a file. Quorvane has left it as it is.\nMove "
                                      "that folder away (or put your data file in its place) and start Quorvane "
                                      "again.\n\nClick Cancel to exit.")
                           .arg(QDir::toNativeSeparators(path)));
    } else {
        QCOMPARE(text, QStringLiteral("Unable to establish a database connection.\nThis program needs SQLite support. "
                                      "\n\nClick Cancel to exit."));
    }
    // Only kinds that wrote a file get these checks. Its bytes, time and mode must be unchanged,
    // and the folder must hold data.db alone, with no -wal, -shm or journal created.
    if (!foreignContent.isEmpty()) {
        QCOMPARE(bytesOf(path), foreignContent);
        QCOMPARE(QFileInfo(path).lastModified(), modifiedBefore);
        QCOMPARE(QFileInfo(path).permissions(), permissionsBefore);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"data.db"});
    }
    // The store must not create the missing folder.
    if (kind == QLatin1String("missing-folder"))
        QVERIFY(!QFileInfo::exists(QFileInfo(path).path()));
}

void TestSqlDbSchema::readOnlyPlaceIsRefusedAndKeepsItsMode_data()
{
    QTest::addColumn<bool>("folderOnly");
    QTest::newRow("read-only file") << false;
    // SQLite could write the file, but not make its log beside it.
    QTest::newRow("read-only folder of a writable file") << true;
}

void TestSqlDbSchema::readOnlyPlaceIsRefusedAndKeepsItsMode()
{
    QFETCH(bool, folderOnly);
    const QString folder = m_dir->filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/data.db");
    // Creates a real SQLite file with one table before the file or its folder is made read-only.
    QVERIFY(StoreFixture::execute(path, QStringLiteral("CREATE TABLE projects(id INTEGER PRIMARY KEY, pro_url TEXT)")));
    // Gives the owner full rights on the folder again at scope exit, whichever branch ran, so the
    // temporary folder can be deleted.
    const auto writableAgain = qScopeGuard([&] {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    if (folderOnly)
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    else
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const int fileMode = unixMode(path);
    const int folderMode = unixMode(folder);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    file.close();

    SqlDb* store = m_fixture->openStore(path);

    QVERIFY(!store->isOpen());
    QCOMPARE(m_fixture->exitStatuses, QList<int>{1});
    QCOMPARE(m_fixture->criticals.size(), 1);
    QCOMPARE(m_fixture->criticals.first().first, QStringLiteral("Cannot open database"));
    // A read-only folder of a writable file is told as a folder problem, and a read-only file as a
    // file problem. Both messages name the native path.
    const QString told = folderOnly
                             ? QStringLiteral("The folder %1 that holds the data file is read-only.")
                                   .arg(QDir::toNativeSeparators(folder))
                             : QStringLiteral("The data file %1 is read-only.").arg(QDir::toNativeSeparators(path));
    QVERIFY2(m_fixture->criticals.first().second.startsWith(told), qPrintable(m_fixture->criticals.first().second));
    // Neither made writable nor tightened: the file and its folder are the
    // user's to set.
    QCOMPARE(unixMode(path), fileMode);
    QCOMPARE(unixMode(folder), folderMode);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
    // No log or shared-memory file was left beside data.db.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"data.db"});
}

void TestSqlDbSchema::longIndexBuildIsToldFirst_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("upToDate");
    QTest::addColumn<bool>("told");
    // The same 60000 rows give a notice only when the indexes still have to be built. 1000 older
    // rows build without one.
    QTest::newRow("large older file") << 60000 << false << true;
    QTest::newRow("large current file") << 60000 << true << false;
    QTest::newRow("small older file") << 1000 << false << false;
}

void TestSqlDbSchema::longIndexBuildIsToldFirst()
{
    QFETCH(int, rows);
    QFETCH(bool, upToDate);
    QFETCH(bool, told);
    const QString path = m_dir->filePath(QStringLiteral("data.db"));
    QVERIFY(writeOldResultRows(path, rows));
    // Opening once beforehand leaves a current file, so the second open has no indexes to build.
    if (upToDate)
        m_fixture->openStore(path);

    // Registered after that first open, so only the open below is recorded.
    RecordingBusyNotice notice(path);
    SqlDb* store = m_fixture->openStore(path);
    QVERIFY(store->isOpen());
    QCOMPARE(notice.indexCount(), 2);
    // However the indexes were built, the file is left in its usual mode.
    QCOMPARE(StoreFixture::rows(path, QStringLiteral("PRAGMA journal_mode")).value(0).value(0), QStringLiteral("wal"));
    // The indexes may be built in another journal mode, but the file must be back in WAL mode,
    // with no rollback journal left behind.
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    if (!told) {
        QVERIFY(notice.events.isEmpty());
        return;
    }
    // Told once, before the first index was built, and over afterwards.
    QCOMPARE(notice.events, (QStringList{QStringLiteral("begin"), QStringLiteral("end")}));
    // 0 shows that begin came before either of the two indexes existed.
    QCOMPARE(notice.indexesAtBegin, 0);
    QVERIFY2(notice.messages.first().startsWith(QStringLiteral("Quorvane is updating the data file")),
             qPrintable(notice.messages.first()));
}

void TestSqlDbSchema::closeAtExitFoldsAndRemovesTheLog()
{
    const QString path = m_dir->filePath(QStringLiteral("data.db"));
    SqlDb* store = m_fixture->openStore(path);
    // The row is written through the fixture's direct access. The existing -wal shows it still
    // sits in the log.
    QVERIFY(StoreFixture::execute(path, QStringLiteral("INSERT INTO projects(pro_url) VALUES('a.com')")));
    QVERIFY(QFileInfo::exists(path + QStringLiteral("-wal")));

    store->closeAtExit();

    QVERIFY(!store->isOpen());
    // After closeAtExit, the folder holds only data.db, and data.db alone holds the row.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"data.db"});
    QCOMPARE(StoreFixture::rows(path, QStringLiteral("SELECT pro_url FROM projects")).value(0).value(0),
             QStringLiteral("a.com"));
}

void TestSqlDbSchema::leftoverLogIsFoldedInAtOpen_data()
{
    QTest::addColumn<QString>("moment");
    QTest::newRow("killed during a run") << "run";
    // A fold of the log (the program makes them during a run) had copied
    // part of it into the file.
    QTest::newRow("killed after part of the log was folded in") << "folded";
    // Everything of the new file, its tables too, is still in the log.
    QTest::newRow("killed right after the first start") << "first";
}

void TestSqlDbSchema::leftoverLogIsFoldedInAtOpen()
{
    QFETCH(QString, moment);
    // What a killed program leaves: data.db with its log beside it.
    const QString path = m_dir->filePath(QStringLiteral("data.db"));
    const QString left = m_dir->filePath(QStringLiteral("left.db"));
    // In every moment, the store has laid out data.db before anything is written.
    m_fixture->openStore(path);
    int rows = 0;
    if (moment != QLatin1String("first")) {
        // 3000 rows are checkpointed into data.db, and 2000 more stay only in the log.
        QVERIFY(writeResultRows(path, 3000, QStringLiteral("2024-01-01")));
        QVERIFY(SqlDb::instance()->checkpoint());
        QVERIFY(writeResultRows(path, 2000, QStringLiteral("2024-01-02")));
        rows = 5000;
        if (moment == QLatin1String("folded")) {
            // The first column of wal_checkpoint is the busy flag. 0 means the passive checkpoint
            // ran unblocked, copying part of the log into the file before 500 more rows are added.
            QCOMPARE(StoreFixture::rows(path, QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")).value(0).value(0), 0);
            QVERIFY(writeResultRows(path, 500, QStringLiteral("2024-01-03")));
            rows += 500;
        }
    }
    // Every moment ends with a projects row that exists only in the log.
    QVERIFY(StoreFixture::execute(path, QStringLiteral("INSERT INTO projects(pro_url) VALUES('a.com')")));
    QVERIFY(QFileInfo(path + QStringLiteral("-wal")).size() > 0);
    // Copies the pair while the store is still open, the same files a killed program would leave.
    copyInto(path, left);
    copyInto(path + QStringLiteral("-wal"), left + QStringLiteral("-wal"));

    SqlDb* store = m_fixture->openStore(left);
    QVERIFY(store->isOpen());
    QVERIFY(m_fixture->criticals.isEmpty());

    // data.db alone holds every row again, and reads whole; the log holds
    // at most the new log's first frame.
    QVERIFY(QFileInfo(left + QStringLiteral("-wal")).size() <= 32 + 24 + 4096);
    const QString copy = m_dir->filePath(QStringLiteral("copy.db"));
    // A copy made without the log proves the rows and the projects row are now in left.db itself.
    QVERIFY(QFile::copy(left, copy));
    QCOMPARE(StoreFixture::rows(copy, QStringLiteral("SELECT pro_url FROM projects")).value(0).value(0),
             QStringLiteral("a.com"));
    QCOMPARE(StoreFixture::rows(copy, QStringLiteral("SELECT count(*) FROM engines")).value(0).value(0), rows);
    QCOMPARE(integrityOf(copy), QStringLiteral("ok"));
}

void TestSqlDbSchema::leftoverLogOfAnotherStateIsRefused_data()
{
    QTest::addColumn<bool>("anotherFile");
    // A copy of data.db from before the crash, put back with the crash's
    // log still beside it.
    QTest::newRow("copy put back after a crash") << false;
    QTest::newRow("log of another data file") << true;
}

void TestSqlDbSchema::leftoverLogOfAnotherStateIsRefused()
{
    QFETCH(bool, anotherFile);
    const QString path = m_dir->filePath(QStringLiteral("data.db"));
    const QString copy = m_dir->filePath(QStringLiteral("copy.db"));
    const QString crashed = m_dir->filePath(QStringLiteral("crashed.db"));
    m_fixture->openStore(path);
    // 3000 rows, checkpointed, so data.db alone is complete. The copy of it taken next stands for
    // the backup.
    QVERIFY(storeResultRows(3000, QStringLiteral("2024-01-01")));
    QVERIFY(SqlDb::instance()->checkpoint());
    // The copy of a backup: data.db alone, complete.
    copyInto(path, copy);
    if (anotherFile) {
        // Closes data.db and writes a separate file, crashed.db: 4000 rows checkpointed, then 300
        // rows only in its log.
        SqlDb::resetInstance();
        m_fixture->openStore(crashed);
        QVERIFY(storeResultRows(4000, QStringLiteral("2023-06-01")));
        QVERIFY(SqlDb::instance()->checkpoint());
        QVERIFY(storeResultRows(300, QStringLiteral("2023-06-02")));
    } else {
        // Days of results later, the program is killed during a run.
        QVERIFY(storeResultRows(3000, QStringLiteral("2024-01-02")));
        QVERIFY(SqlDb::instance()->checkpoint());
        QVERIFY(storeResultRows(300, QStringLiteral("2024-01-03")));
        copyInto(path, crashed);
    }
    const QString log = m_dir->filePath(QStringLiteral("log"));
    // The log comes either from crashed.db or from data.db itself, as the row chooses.
    copyInto((anotherFile ? crashed : path) + QStringLiteral("-wal"), log);
    // Closes the store and drops what earlier opens recorded, so only the restored open is
    // counted.
    SqlDb::resetInstance();
    m_fixture->criticals.clear();
    m_fixture->exitStatuses.clear();

    // The user's folder: the copy as data.db, the crash's log beside it.
    QDir folder(m_dir->filePath(QStringLiteral("restored")));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    const QString restored = folder.filePath(QStringLiteral("data.db"));
    copyInto(copy, restored);
    copyInto(log, restored + QStringLiteral("-wal"));
    // SQLite would fold the log in and damage the file.
    const QString tried = m_dir->filePath(QStringLiteral("tried.db"));
    copyInto(restored, tried);
    copyInto(log, tried + QStringLiteral("-wal"));
    QVERIFY(integrityOf(tried) != QStringLiteral("ok"));

    SqlDb* store = m_fixture->openStore(restored);

    QVERIFY(!store->isOpen());
    QCOMPARE(m_fixture->exitStatuses, QList<int>{1});
    QCOMPARE(m_fixture->criticals.size(), 1);
    QCOMPARE(m_fixture->criticals.first().first, QStringLiteral("Cannot open database"));
    const QString text = m_fixture->criticals.first().second;
    QVERIFY2(text.startsWith(QStringLiteral("The data file %1 does not match the log data.db-wal beside it.")
                                 .arg(QDir::toNativeSeparators(restored))),
             qPrintable(text));
    // Both files as the user left them, and nothing beside them.
    QCOMPARE(bytesOf(restored), bytesOf(copy));
    QCOMPARE(bytesOf(restored + QStringLiteral("-wal")), bytesOf(log));
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList({"data.db", "data.db-wal"}));

    // With the log kept elsewhere, the copy opens as it was.
    QVERIFY(QFile::rename(restored + QStringLiteral("-wal"), m_dir->filePath(QStringLiteral("kept-wal"))));
    m_fixture->criticals.clear();
    QVERIFY(m_fixture->openStore(restored)->isOpen());
    QVERIFY(m_fixture->criticals.isEmpty());
    QCOMPARE(StoreFixture::rows(restored, QStringLiteral("SELECT count(*) FROM engines")).value(0).value(0), 3000);
}

QTEST_GUILESS_MAIN(TestSqlDbSchema)
#include "tst_sqldbschema.moc"
