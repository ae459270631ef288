// Writing profile data files and importing them from disk in steps: the
// export's exact bytes, a round trip that keeps every stored text, and files
// that are refused or cancelled halfway leaving the data file as it was.
#include "core/store/ProfileDataExport.h"
#include "core/store/ProfileDataFile.h"
#include "core/store/ProfileDataImport.h"
#include "core/store/SqlDb.h"
#include "tests/store/StoreFixture.h"
#include "tests/store_competitors_proxies/ProfileDataFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// Both profile names are used across the tests; kShop is deliberately listed before kExample in
// some exports so that output order must follow the given list rather than the order rows were
// stored.
const QString kExample = QStringLiteral("www.example.com");
const QString kShop = QStringLiteral("shop.example.org/path");

// A file of one profile with rows result rows, and a statement of the
// caller's before its "COMMIT;".
QByteArray bulkFile(int rows, const QByteArray& beforeCommit = QByteArray())
{
    QByteArray text = "BEGIN TRANSACTION;\r\ninsert or ignore into projects (\"pro_url\", \"create_time\") values "
                      "('bulk.example', '2024-01-01(00:00:00)');\r\n";
    // Reserving only sizes the buffer up front for large row counts; it changes nothing in the
    // bytes produced.
    text.reserve(qsizetype(rows) * 330);
    // Keyword names repeat every 500 rows and nup_time moves one day on every 500 rows: row 1234
    // gives "keyword 234" and date 2024-01-03 (1234 / 500 = 2 days after January 1).
    for (int row = 0; row < rows; ++row) {
        text += "insert or ignore into engines (\"keyword_id\", \"engine_name\", \"language\", \"lup_rank\", "
                "\"lup_url\", \"lup_time\", \"nup_rank\", \"nup_url\", \"nup_time\", \"pro_url\", \"note\", "
                "\"compe\") values ('keyword " +
                QByteArray::number(row % 500) + "', 'Google', 'USA_English', '4', 'http://bulk.example/a', " +
                "'2024-01-01 08:00:00', '3', 'http://bulk.example/b', '2024-" +
                QDate(2024, 1, 1).addDays(row / 500).toString(QStringLiteral("MM-dd")).toLatin1() +
                " 08:00:00', 'bulk.example', NULL, NULL);\r\n";
    }
    return text + beforeCommit + "COMMIT;\r\n";
}

// What the export wrote when it read each profile's rows with one
// "WHERE <profile>=? ORDER BY id" a table, every value quoted by SQLite.
QByteArray profileByProfileText(const QString& dataFile, const QStringList& profiles, const QString& from,
                                const QString& to)
{
    // The expected text is built independently of the exporter, by having SQLite quote every
    // value, so the comparison checks the exporter's own quoting.
    QByteArray text = "BEGIN TRANSACTION;\r\n";
    for (const QString& profile : profiles) {
        for (const QString& table : ProfileDataFile::tables()) {
            const QStringList columns = ProfileDataFile::columnsOf(table);
            QStringList values;
            // Each column becomes one SQL expression: NULL becomes the bare word NULL, a blob
            // becomes X'...' in lowercase hex, and anything else is cast to text and wrapped in
            // single quotes with inner quotes doubled, so o'reilly comes out as 'o''reilly'.
            for (const QString& column : columns)
                values << QStringLiteral("CASE WHEN %1 IS NULL THEN 'NULL' WHEN typeof(%1)='blob' THEN 'X''' || "
                                         "lower(hex(%1)) || '''' ELSE '''' || replace(CAST(%1 AS TEXT), '''', "
                                         "'''''') || '''' END")
                              .arg(column);
            // keywords rows belong to a profile through pro_id; projects and engines rows belong
            // through pro_url.
            const QString profileColumn =
                table == QLatin1String("keywords") ? QStringLiteral("pro_id") : QStringLiteral("pro_url");
            // Only engines rows are limited by the day range; an empty from means every day.
            const bool ranged = table == QLatin1String("engines") && !from.isEmpty();
            QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3=?")
                              .arg(values.join(QStringLiteral(" || ', ' || ")), table, profileColumn);
            QVariantList bound{profile};
            if (ranged) {
                // The bounds are bound as strings and compared with nup_time as text, so a time on
                // the to day itself sorts after the bare date; with to = 2024-05-03, a row at
                // "2024-05-03 10:00:00" is left out.
                sql += QStringLiteral(" AND nup_time>=? AND nup_time<=?");
                bound << from << to;
            }
            // Every row of one table shares the same insert prefix with the quoted column list;
            // only the values part differs.
            const QByteArray start = "insert or ignore into " + table.toUtf8() + " (\"" +
                                     columns.join(QStringLiteral("\", \"")).toUtf8() + "\") values (";
            // All quoted values arrive joined into the single first column, in id order within
            // each profile and table, so gaps left by deleted ids do not matter.
            for (const QVariantList& row : StoreFixture::rows(dataFile, sql + QStringLiteral(" ORDER BY id"), bound))
                text += start + row.at(0).toString().toUtf8() + ");\r\n";
        }
    }
    // The expected text is the same wrapper the exporter writes: BEGIN first, COMMIT last, CRLF
    // after every line.
    return text + "COMMIT;\r\n";
}

} // namespace

// Each test gets a fresh store in a new temporary directory, so exports, imports and leftover
// files never carry over between tests.
class TestProfileDataExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportWritesTheFormatByteForByte();
    void interleavedProfilesComeOutAsReadProfileByProfile_data();
    void interleavedProfilesComeOutAsReadProfileByProfile();
    void manyChunksComeOutWhole();
    void roundTripKeepsEveryStoredText();
    void dayRangeLimitsResultRowsOnly();
    void cancelledExportLeavesNoFile();
    void folderThatIsAFileCannotBeWritten();

    void fileImportedInSteps();
    void refusedOrCancelledHalfwayChangesNothing_data();
    void refusedOrCancelledHalfwayChangesNothing();
    void largeFileLeavesTheLogOnlyWhileImporting();

private:
    // Runs one export to completion and turns its result into a single outcome that the tests can
    // compare.
    ProfileDataExport::Outcome exportTo(const QString& file, const QStringList& profiles, const QString& from = {},
                                        const QString& to = {});
    // Returns the written path, or an empty string if the file could not be opened or was written
    // only in part.
    QString writeFile(const QString& name, const QByteArray& bytes) const;

    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    // Points at whichever store the fixture opened last; roundTripKeepsEveryStoredText moves it to
    // a second file partway through.
    SqlDb* m_store = nullptr;
};

void TestProfileDataExport::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("data.db"));
    m_store = m_fixture->openStore(m_path);
    QVERIFY(m_store->isOpen());
}

void TestProfileDataExport::cleanup()
{
    // The fixture is released before the temporary directory, so the store it opened is torn down
    // while its file still exists.
    m_fixture.reset();
    m_dir.reset();
}

ProfileDataExport::Outcome TestProfileDataExport::exportTo(const QString& file, const QStringList& profiles,
                                                           const QString& from, const QString& to)
{
    ProfileDataExport exporter;
    // The spy is attached before start, so a finished signal emitted early is still recorded.
    QSignalSpy finished(&exporter, &ProfileDataExport::finished);
    exporter.start({m_path, file, profiles, from, to});
    // A timeout is reported as Running, which never equals Written, so the caller's QCOMPARE fails
    // instead of hanging.
    if (!finished.wait(60000))
        return ProfileDataExport::Outcome::Running;
    // Written counts only if every counted row was written; a short count is turned into Failed.
    if (exporter.outcome() == ProfileDataExport::Outcome::Written)
        return exporter.rowsWritten() == exporter.rowsTotal() ? ProfileDataExport::Outcome::Written
                                                              : ProfileDataExport::Outcome::Failed;
    return exporter.outcome();
}

QString TestProfileDataExport::writeFile(const QString& name, const QByteArray& bytes) const
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void TestProfileDataExport::exportWritesTheFormatByteForByte()
{
    // The fixture is written as the export writes: importing it and
    // exporting its profiles in the same order gives the same bytes.
    QVERIFY(m_store->importFromSqlFormatText(ProfileDataFixture::text()));
    const QString file = m_dir->filePath(QStringLiteral("out.pd"));
    // Profiles are exported in the order the fixture stores them, which is what makes a
    // byte-for-byte match possible.
    QCOMPARE(exportTo(file, {kExample, kShop}), ProfileDataExport::Outcome::Written);
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), ProfileDataFixture::bytes());
}

void TestProfileDataExport::interleavedProfilesComeOutAsReadProfileByProfile_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("every day") << QString() << QString();
    QTest::newRow("a day range") << QStringLiteral("2024-05-02") << QStringLiteral("2024-05-04");
}

void TestProfileDataExport::interleavedProfilesComeOutAsReadProfileByProfile()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    // Check runs store both profiles' results turn by turn, and deleted
    // rows leave gaps in the row numbers: each profile's rows lie scattered
    // over the file in stretches of every length.
    QVERIFY(m_store->importFromSqlFormatText(ProfileDataFixture::text()));
    QSqlQuery query(m_store->database());
    QVERIFY(
        query.prepare(QStringLiteral("INSERT INTO engines (keyword_id, engine_name, language, nup_rank, nup_url, "
                                     "nup_time, pro_url, note) VALUES (?, 'Google', 'USA_English', ?, ?, ?, ?, ?)")));
    for (int row = 0; row < 300; ++row) {
        // Rows go to kExample when row % 7 < 3 or row % 11 == 0, so row 0 goes to kExample, row 3
        // to kShop and row 11 to kExample, giving runs of uneven length.
        const QString& profile = (row % 7 < 3 || row % 11 == 0) ? kExample : kShop;
        query.addBindValue(QStringLiteral("keyword '%1'").arg(row));
        // Every fifth nup_rank is the text "12abc" and the rest are integers, so text stored in a
        // number column must survive the export.
        query.addBindValue(row % 5 == 0 ? QVariant(QStringLiteral("12abc")) : QVariant(row % 40));
        query.addBindValue(row % 9 == 0 ? QVariant() : QVariant(QStringLiteral("http://a.example/%1").arg(row)));
        query.addBindValue(QStringLiteral("2024-05-0%1 08:00:00").arg(1 + row % 6));
        query.addBindValue(profile);
        // Every fourth note is a blob, which exercises the X'...' form of the expected text.
        query.addBindValue(row % 4 == 0 ? QVariant(QByteArray("\x01'\xfe", 3)) : QVariant(QStringLiteral("n")));
        QVERIFY(query.exec());
    }
    // Deleting ids by two unrelated moduli leaves irregular gaps in the ids of both profiles.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM engines WHERE id % 17 = 3 OR id % 23 = 0")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO keywords (pro_id, keyword_name) VALUES ('www.example.com', 'k1'), "
                                      "('shop.example.org/path', 'k2'), ('www.example.com', 'k3')")));
    query.finish();

    const QStringList profiles{kShop, kExample};
    const QString file = m_dir->filePath(QStringLiteral("interleaved.pd"));
    QCOMPARE(exportTo(file, profiles, from, to), ProfileDataExport::Outcome::Written);
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray expected = profileByProfileText(m_path, profiles, from, to);
    // Makes sure enough engine rows remain after the day range for the comparison to mean
    // something.
    QVERIFY(expected.count("into engines") > 50);
    QCOMPARE(written.readAll(), expected);
}

void TestProfileDataExport::manyChunksComeOutWhole()
{
    // A profile of several megabytes between two small ones: its text goes
    // to the file in many chunks, each in a buffer written before.
    QVERIFY(m_store->importFromSqlFormatText(ProfileDataFixture::text()));
    // Importing the 20000-row bulk file adds a third profile of several megabytes.
    const QString bulk = writeFile(QStringLiteral("bulk.pd"), bulkFile(20000));
    QFile source(bulk);
    QVERIFY(source.open(QIODevice::ReadOnly));
    ProfileDataImport import(m_store);
    QVERIFY(import.start(&source));
    // A step limit of 0 is passed on every call, and the loop runs until step reports that nothing
    // is left.
    while (import.step(0)) {
    }
    QCOMPARE(import.outcome(), ProfileDataImport::Outcome::Imported);

    // The large profile sits between the two small ones, so chunks of it must join cleanly with
    // the text before and after.
    const QStringList profiles{kShop, QStringLiteral("bulk.example"), kExample};
    const QString file = m_dir->filePath(QStringLiteral("all.pd"));
    QCOMPARE(exportTo(file, profiles), ProfileDataExport::Outcome::Written);
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // Checks that the output really is large enough to need many chunks.
    QVERIFY(bytes.size() > 6 * 1024 * 1024);
    QVERIFY(bytes == profileByProfileText(m_path, profiles, {}, {}));
}

void TestProfileDataExport::roundTripKeepsEveryStoredText()
{
    QVERIFY(m_store->importFromSqlFormatText(ProfileDataFixture::text()));
    // Values the format must carry: quotes, ";" and ";;", every line end,
    // NULL beside the empty text, text in number columns, letters beyond
    // ASCII, bytes.
    QSqlQuery query(m_store->database());
    // Nine placeholders take, in order: keyword_id, lup_rank "12abc", lup_url as empty text,
    // nup_rank -1, nup_url, nup_time, pro_url, note with every kind of line end, and a blob in
    // compe.
    QVERIFY(query.prepare(QStringLiteral("INSERT INTO engines (keyword_id, engine_name, language, lup_rank, lup_url, "
                                         "nup_rank, nup_url, nup_time, pro_url, note, compe) "
                                         "VALUES (?, 'Bing', 'USA_English', ?, ?, ?, ?, ?, ?, ?, ?)")));
    const QVariantList values = {QStringLiteral("o'reilly;; \"books\""),
                                 QStringLiteral("12abc"),
                                 QStringLiteral(""),
                                 -1,
                                 QStringLiteral("http://www.example.com/a;b?c=';--"),
                                 QStringLiteral("2024-05-03 10:00:00"),
                                 kExample,
                                 QStringLiteral("first\r\nsecond\nthird\rfourth;;"),
                                 QByteArray("\x00\xff;'", 4)};
    for (const QVariant& value : values)
        query.addBindValue(value);
    QVERIFY(query.exec());
    QVERIFY(query.exec(QStringLiteral("INSERT INTO keywords (pro_id, keyword_name, extra) "
                                      "VALUES ('www.example.com', 'caf\u00e9 \u6771\u4eac;', NULL)")));
    query.finish();
    const QStringList before = ProfileDataFixture::storedRows(m_path);

    const QString file = m_dir->filePath(QStringLiteral("all.pd"));
    QCOMPARE(exportTo(file, {kExample, kShop}), ProfileDataExport::Outcome::Written);
    const QString other = m_dir->filePath(QStringLiteral("other.db"));
    // The export is imported into a new empty store at other.db; from here on m_store refers to
    // that store.
    m_store = m_fixture->openStore(other);
    QFile source(file);
    QVERIFY(source.open(QIODevice::ReadOnly));
    ProfileDataImport import(m_store);
    QVERIFY(import.start(&source));
    // A limit of 20 per step forces the import to run over many steps.
    while (import.step(20)) {
    }
    QCOMPARE(import.outcome(), ProfileDataImport::Outcome::Imported);
    // Every exported row is added, so no row was dropped by "insert or ignore" or lost in the
    // text.
    QCOMPARE(import.rowsAdded(), qint64(before.size()));
    // Rows come back grouped by profile; each profile's in the order stored.
    QStringList after = ProfileDataFixture::storedRows(other);
    QStringList expected = before;
    // Sorting both lists removes the difference in order between the stored interleaving and the
    // profile-by-profile export.
    std::sort(after.begin(), after.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(after, expected);
}

void TestProfileDataExport::dayRangeLimitsResultRowsOnly()
{
    QVERIFY(m_store->importFromSqlFormatText(ProfileDataFixture::text()));
    const QString file = m_dir->filePath(QStringLiteral("range.pd"));
    QCOMPARE(exportTo(file, {kExample}, QStringLiteral("2024-05-02"), QStringLiteral("2024-05-03")),
             ProfileDataExport::Outcome::Written);
    const ProfileDataFile::Result read = [&file] {
        QFile written(file);
        return written.open(QIODevice::ReadOnly) ? ProfileDataFile::parse(QString::fromUtf8(written.readAll()))
                                                 : ProfileDataFile::Result();
    }();
    QVERIFY(read.ok);
    QStringList tables;
    // In the engines column order that bulkFile writes, index 8 is nup_time.
    for (const ProfileDataFile::Row& row : read.rows) {
        tables.append(row.table);
        if (row.table == QLatin1String("engines"))
            QVERIFY(row.values.at(8).toString().startsWith(QStringLiteral("2024-05-02")));
    }
    // The only exported engines row is on 2024-05-02, while the project and both keywords rows of
    // the profile come through whatever the range.
    QCOMPARE(tables, QStringList({"projects", "keywords", "keywords", "engines"}));
}

void TestProfileDataExport::cancelledExportLeavesNoFile()
{
    // A 60000-row profile is large enough that the export is still running when the cancel
    // arrives.
    QVERIFY(m_store->importFromSqlFormatText(QString::fromUtf8(bulkFile(60000))));
    const QString file = m_dir->filePath(QStringLiteral("big.pd"));
    // A file with known content already sits at the target path, so a cancel has to leave it
    // untouched.
    QVERIFY(!writeFile(QStringLiteral("big.pd"), "an earlier export").isEmpty());
    const QStringList before = QDir(m_dir->path()).entryList(QDir::Files);
    {
        ProfileDataExport exporter;
        QSignalSpy finished(&exporter, &ProfileDataExport::finished);
        exporter.start({m_path, file, {QStringLiteral("bulk.example")}, {}, {}});
        // Cancelled as soon as the first rows are written: a wait of the
        // event loop's usual steps lets two cores write every row first.
        QDeadlineTimer deadline(20000);
        // The loop yields the thread rather than running the event loop, so the exporter's thread
        // can make progress while this thread watches for the first written rows.
        while (exporter.rowsWritten() == 0 && !deadline.hasExpired())
            QThread::yieldCurrentThread();
        QVERIFY(exporter.rowsWritten() > 0);
        exporter.cancel();
        QVERIFY(finished.wait(20000));
        QCOMPARE(exporter.outcome(), ProfileDataExport::Outcome::Cancelled);
        // Fewer rows written than counted shows that the cancel stopped the export before its end.
        QVERIFY(exporter.rowsWritten() < exporter.rowsTotal());
    }
    // The file listing is unchanged, so no partial or temporary file is left beside the earlier
    // export.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), before);
    QFile kept(file);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("an earlier export"));
}

void TestProfileDataExport::folderThatIsAFileCannotBeWritten()
{
    QVERIFY(m_store->importFromSqlFormatText(ProfileDataFixture::text()));
    // "plain" is an ordinary file, so no file can be created under it as if it were a folder.
    const QString notAFolder = writeFile(QStringLiteral("plain"), "x");
    QCOMPARE(exportTo(notAFolder + QStringLiteral("/All Profiles.pd"), {kExample}),
             ProfileDataExport::Outcome::CannotCreate);
}

void TestProfileDataExport::fileImportedInSteps()
{
    // Several pieces of the file, each step writing what it read.
    const QString path = writeFile(QStringLiteral("bulk.pd"), bulkFile(20000));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    ProfileDataImport import(m_store);
    QVERIFY(import.start(&file));
    int steps = 0;
    // A limit of 0 is passed on every call; the loop counts the calls that report more work to do.
    while (import.step(0))
        ++steps;
    QVERIFY2(steps >= 4, qPrintable(QString::number(steps)));
    QCOMPARE(import.outcome(), ProfileDataImport::Outcome::Imported);
    // The whole file was consumed.
    QCOMPARE(import.bytesRead(), file.size());
    // 20001 rows are one projects row plus 20000 engines rows.
    QCOMPARE(import.rowsRead(), qint64(20001));
    QCOMPARE(import.rowsAdded(), qint64(20001));
    // The nup_rank values, written quoted in the file, come back with typeof integer.
    QCOMPARE(StoreFixture::rows(m_path, QStringLiteral("SELECT count(*), typeof(nup_rank) FROM engines")).value(0),
             QVariantList({20000, QStringLiteral("integer")}));
}

void TestProfileDataExport::refusedOrCancelledHalfwayChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("cancelsAfterRows");
    QTest::addColumn<QString>("error");
    QTest::newRow("statement of another kind at the end")
        << bulkFile(20000, "DELETE FROM projects;\r\n") << false << QStringLiteral("line 20003: \"insert\" expected");
    QTest::newRow("row of another table at the end")
        << bulkFile(20000, "insert or ignore into proxy (\"address\") values ('x');\r\n") << false
        << QStringLiteral("line 20003: unknown table \"proxy\"");
    QTest::newRow("cut off before COMMIT")
        << bulkFile(20000).chopped(9) << false << QStringLiteral("line 20002: \"COMMIT;\" expected last");
    // An empty error marks this row as a cancel; it is expected to end Cancelled with no error
    // text.
    QTest::newRow("cancelled") << bulkFile(20000) << true << QString();
}

void TestProfileDataExport::refusedOrCancelledHalfwayChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, cancelsAfterRows);
    QFETCH(QString, error);
    QVERIFY(m_store->importFromSqlFormatText(ProfileDataFixture::text()));
    const QStringList before = ProfileDataFixture::storedRows(m_path);
    const QString path = writeFile(QStringLiteral("halfway.pd"), bytes);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    {
        // Refusals print one warning that starts with this prefix; declaring it expected stops it
        // from failing the test.
        if (!error.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^profile data file refused: ")));
        ProfileDataImport import(m_store);
        QVERIFY(import.start(&file));
        // The loop stops when step returns false or, for the cancel row only, as soon as any row
        // has been read.
        while (import.step(10) && !(cancelsAfterRows && import.rowsRead() > 0)) {
        }
        if (cancelsAfterRows) {
            QVERIFY(import.rowsRead() > 0);
            // Fewer than all 20001 rows read shows the cancel came partway through.
            QVERIFY(import.rowsRead() < 20001);
            import.cancel();
        }
        QCOMPARE(import.outcome(),
                 error.isEmpty() ? ProfileDataImport::Outcome::Cancelled : ProfileDataImport::Outcome::Refused);
        QCOMPARE(import.error(), error);
    }
    // Rows read before the refusal or cancel were not kept: the stored rows match the snapshot
    // taken before the import.
    QCOMPARE(ProfileDataFixture::storedRows(m_path), before);
    // Nothing is left open: the next import goes through.
    QVERIFY(m_store->importFromSqlFormatText(QString::fromUtf8(bulkFile(3))));
}

void TestProfileDataExport::largeFileLeavesTheLogOnlyWhileImporting()
{
    const QString path = writeFile(QStringLiteral("large.pd"), bulkFile(210000));
    // The file is at least rollbackJournalFromBytes long, so the import is expected to change
    // journal mode for its run.
    QVERIFY(QFileInfo(path).size() >= ProfileDataImport::rollbackJournalFromBytes);
    const auto journalMode = [this] {
        QSqlQuery query(m_store->database());
        return query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next() ? query.value(0).toString()
                                                                                 : QString();
    };
    const QStringList before = ProfileDataFixture::storedRows(m_path);
    // The same check runs twice: once with no other connection, then with a second connection open
    // on the file.
    for (bool withReader : {false, true}) {
        // A reader's open connection keeps the log: it may not be left then.
        const QString readerName = QStringLiteral("reader");
        if (withReader) {
            QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), readerName);
            reader.setDatabaseName(m_path);
            QVERIFY(reader.open());
            // SQLite opens lazily: the connection joins the file at its first read.
            QVERIFY(QSqlQuery(reader).exec(QStringLiteral("SELECT count(*) FROM projects")));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        ProfileDataImport import(m_store);
        QVERIFY(import.start(&file));
        // One step is enough for the import to have set the journal mode it uses while importing.
        QVERIFY(import.step(0));
        // Without a reader the mode becomes delete during the import; with a reader it stays wal.
        QCOMPARE(journalMode(), withReader ? QStringLiteral("wal") : QStringLiteral("delete"));
        import.cancel();
        // After the cancel the mode is back to wal in both cases, and the stored rows are
        // unchanged.
        QCOMPARE(journalMode(), QStringLiteral("wal"));
        QCOMPARE(ProfileDataFixture::storedRows(m_path), before);
        // The reader's QSqlDatabase handle went out of scope at the end of the if block, so the
        // connection can be removed here.
        if (withReader)
            QSqlDatabase::removeDatabase(readerName);
    }
}

// Runs the test with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestProfileDataExport)
#include "tst_profiledataexport.moc"
