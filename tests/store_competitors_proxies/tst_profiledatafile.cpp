// Reading profile data files: the export's format is read as data, and
// anything else, truncated or garbled, is refused without harm.
#include "core/store/ProfileDataFile.h"
#include "core/store/ProfileDataReader.h"
#include "tests/store_competitors_proxies/ProfileDataFixture.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

// Checks the two readers of profile data files: ProfileDataFile::parse, which takes a whole text
// and returns a Result with ok, rows and error, and ProfileDataReader, which is fed byte pieces
// with read() into one Batch and then closed with finish(). The exported fixture must read into
// the expected rows and values, and spelling variants of the same statements must read alike. The
// rows must not depend on how the bytes are cut into pieces. Bad, truncated or randomly garbled
// input must give an error naming a line and no rows, and must never crash or hang.
class TestProfileDataFile : public QObject
{
    Q_OBJECT

private slots:
    void readsTheExportFormat();
    void quotedValuesKeepTheirText();
    void acceptedSpellings_data();
    void acceptedSpellings();
    void piecesOfAnySizeReadAlike_data();
    void piecesOfAnySizeReadAlike();
    void refusalsNameTheLine_data();
    void refusalsNameTheLine();
    void truncatedFileIsRefusedUntilItsCommit();
    void garbledVariantsNeverCrashOrHang();
};

void TestProfileDataFile::readsTheExportFormat()
{
    const ProfileDataFile::Result result = ProfileDataFile::parse(ProfileDataFixture::text());
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.rows.size(), ProfileDataFixture::allRows);
    QStringList tables;
    for (const ProfileDataFile::Row& row : result.rows) {
        tables.append(row.table);
        // Each row carries the complete column list of its table in the table's own order, with
        // one value for each column.
        QCOMPARE(row.columns, ProfileDataFile::columnsOf(row.table));
        QCOMPARE(row.values.size(), row.columns.size());
    }
    // The rows come back in file order, so the nine tables listed here also fix which row index
    // later tests use.
    QCOMPARE(tables, QStringList({"projects", "keywords", "keywords", "engines", "engines", "engines", "projects",
                                  "keywords", "engines"}));
}

void TestProfileDataFile::quotedValuesKeepTheirText()
{
    const ProfileDataFile::Result result = ProfileDataFile::parse(ProfileDataFixture::text());
    QVERIFY(result.ok);
    // Values are indexed by column position, so index 3 and index 6 refer to the table's fourth
    // and seventh columns from columnsOf("projects").
    const QVariantList project = result.rows.at(0).values;
    // NULL and the empty text stay apart.
    QVERIFY(project.at(3).isNull());
    QCOMPARE(project.at(6).toString(), QStringLiteral(""));
    QVERIFY(!project.at(6).isNull());
    // A semicolon inside quotes is part of the value and does not end the statement.
    QCOMPARE(project.at(7).toString(), QStringLiteral("Shop; main site"));
    QCOMPARE(result.rows.at(1).values.at(2).toString(), QStringLiteral("o'reilly books"));
    QCOMPARE(result.rows.at(2).values.at(2).toString(), QStringLiteral("red; blue"));
    // A line break inside a quoted value is kept byte for byte, CRLF included.
    QCOMPARE(result.rows.at(2).values.at(4).toString(), QStringLiteral("line one\r\nline two"));
    // Statement text inside a value stays plain text; only the table and values reach the row.
    QCOMPARE(result.rows.at(7).values.at(4).toString(), QStringLiteral("'); DROP TABLE projects; --"));
    // A semicolon inside a URL value does not split the statement either.
    QCOMPARE(result.rows.at(8).values.at(7).toString(), QStringLiteral("http://shop.example.org/path?q=1;2"));
}

void TestProfileDataFile::acceptedSpellings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");
    const QString begin = QStringLiteral("BEGIN TRANSACTION;\r\n");
    const QString commit = QStringLiteral("COMMIT;\r\n");
    // Each row holds one statement with a single column, and the second column of the row is the
    // value expected for it.
    QTest::newRow("export spelling") << begin + "insert or ignore into projects (\"extra\") values ('a;;b');" + commit
                                     << QVariant(QStringLiteral("a;;b"));
    // Keywords in any case, bare names, LF-only line ends, tabs as blanks and no space before
    // VALUES all give the same row.
    QTest::newRow("letter case, bare names, LF only, tabs")
        << QStringLiteral("begin\ttransaction;\nINSERT Or IGNORE INTO Projects(Extra)VALUES('x');\ncommit;")
        << QVariant(QStringLiteral("x"));
    QTest::newRow("blank statements between")
        << begin + ";; insert or ignore into projects (\"extra\") values ('x');;" + commit
        << QVariant(QStringLiteral("x"));
    // An x'..' literal becomes a QByteArray, and its hex digits can be upper or lower case.
    QTest::newRow("byte value") << begin + "insert or ignore into projects (\"extra\") values (x'41fF');" + commit
                                << QVariant(QByteArray("\x41\xff", 2));
    // A number comes back as its text, here the string "-1", not as an integer.
    QTest::newRow("plain number") << begin + "insert or ignore into engines (\"nup_rank\") values (-1);" + commit
                                  << QVariant(QStringLiteral("-1"));
    QTest::newRow("null in capitals") << begin + "insert or ignore into keywords (\"extra\") values (NULL);" + commit
                                      << QVariant(QMetaType::fromType<QString>());
}

void TestProfileDataFile::acceptedSpellings()
{
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    const ProfileDataFile::Result result = ProfileDataFile::parse(text);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.rows.size(), 1);
    QCOMPARE(result.rows.at(0).values.at(0), value);
    // A QVariant comparison treats a null QString as equal to an empty one, so nullness is checked
    // on its own.
    QCOMPARE(result.rows.at(0).values.at(0).isNull(), value.isNull());
}

namespace {

// Every row read, one text a row, values in brackets (NULL apart).
QStringList rowsOf(const ProfileDataReader& reader, const ProfileDataReader::Batch& batch)
{
    // A row's values sit side by side in batch.values, starting at firstValue, with one value for
    // each entry of its column list. A row reads as "table:column=[text]column=NULL" using numeric
    // table and column ids.
    QStringList rows;
    for (const ProfileDataReader::Row& row : batch.rows) {
        QString text = QString::number(row.table) + QLatin1Char(':');
        for (std::size_t i = 0; i < reader.columns(row.columnList).size(); ++i) {
            const ProfileDataReader::Value& value = batch.values[std::size_t(row.firstValue) + i];
            text += QString::number(reader.columns(row.columnList)[i]) + QLatin1Char('=') +
                    (value.kind == ProfileDataReader::ValueKind::Null
                         ? QStringLiteral("NULL")
                         : QLatin1Char('[') + QString::fromUtf8(batch.bytesOf(value)) + QLatin1Char(']'));
        }
        rows.append(text);
    }
    return rows;
}

QStringList readInPieces(const QByteArray& bytes, qsizetype pieceSize, QString* error = nullptr)
{
    ProfileDataReader reader;
    ProfileDataReader::Batch batch;
    bool ok = true;
    // The pieces are pieceSize bytes long and the last one is shorter. For example, 10 bytes in
    // pieces of 3 are read as 3, 3, 3 and 1 bytes. pieceSize must be above zero or the loop never
    // moves on, and reading stops at the first refused piece.
    for (qsizetype at = 0; ok && at < bytes.size(); at += pieceSize)
        ok = reader.read(QByteArrayView(bytes).sliced(at, std::min(pieceSize, bytes.size() - at)), batch);
    // finish() runs only when every piece was accepted. It checks what the pieces cannot, such as
    // a missing COMMIT at the end.
    ok = ok && reader.finish(batch);
    if (error)
        *error = reader.error();
    // On refusal the result is an empty list, so callers tell failure apart by emptiness and by
    // the error text.
    return ok ? rowsOf(reader, batch) : QStringList();
}

} // namespace

void TestProfileDataFile::piecesOfAnySizeReadAlike_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("as exported") << ProfileDataFixture::bytes();
    // A leading UTF-8 byte-order mark is skipped and yields the same rows.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + ProfileDataFixture::bytes();
}

void TestProfileDataFile::piecesOfAnySizeReadAlike()
{
    QFETCH(QByteArray, bytes);
    // Reading everything in one piece gives the reference that every cut must match exactly.
    const QStringList whole = readInPieces(bytes, bytes.size());
    QCOMPARE(whole.size(), ProfileDataFixture::allRows);
    // Row 2 holds the value with the line break and row 1 the value with the apostrophe. These are
    // the values that cuts inside quotes would break first.
    QVERIFY(whole.at(2).contains(QStringLiteral("[line one\r\nline two]")));
    QVERIFY(whole.at(1).contains(QStringLiteral("[o'reilly books]")));
    // Pieces that end inside a quote, between two quotes of a doubled one,
    // inside the byte-order mark or a statement's known beginning.
    for (qsizetype size : {1, 2, 3, 5, 7, 64, 333, 4096})
        QCOMPARE(readInPieces(bytes, size), whole);
}

void TestProfileDataFile::refusalsNameTheLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    const QByteArray fixture = ProfileDataFixture::bytes();
    QByteArray latin1 = fixture;
    // The single byte 0xE9 is not valid UTF-8 on its own, so the error points at the fixture line
    // that holds this text.
    latin1.replace("summer sale", "caf\xe9 sale");
    QTest::newRow("not UTF-8") << latin1 << QStringLiteral("line 10: the text is not UTF-8");
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE") + QString::fromUtf8(fixture).toUtf8()
                            << QStringLiteral("line 1: the text is not UTF-8");
    QByteArray endless = fixture.left(fixture.indexOf("COMMIT;"));
    endless += "insert or ignore into projects (\"extra\") values ('";
    endless += QByteArray(ProfileDataReader::maxStatementBytes, 'x');
    // The quote opened where COMMIT stood never closes, so the statement exceeds
    // maxStatementBytes. It is refused instead of being buffered without end.
    QTest::newRow("endless quote") << endless << QStringLiteral("line 12: a statement longer than 16777216 bytes");
    QByteArray late = fixture;
    late.insert(fixture.indexOf("COMMIT;"), "DROP TABLE engines;\r\n");
    QTest::newRow("after a value with a line break") << late << QStringLiteral("line 12: \"insert\" expected");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("line 1: the file holds no statement");
    QTest::newRow("cut off") << fixture.left(fixture.indexOf("COMMIT;"))
                             << QStringLiteral("line 11: \"COMMIT;\" expected last");
}

void TestProfileDataFile::refusalsNameTheLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    // The error must not depend on the cut: both 1000-byte pieces and one piece larger than the
    // file give the same text.
    for (qsizetype size : {qsizetype(1000), bytes.size() + 1}) {
        QString reason;
        QVERIFY(readInPieces(bytes, size, &reason).isEmpty());
        QCOMPARE(reason, error);
    }
}

void TestProfileDataFile::truncatedFileIsRefusedUntilItsCommit()
{
    const QString full = ProfileDataFixture::text();
    // Seven is the length of "COMMIT;", so complete is the prefix length that ends just after its
    // semicolon. If COMMIT; begins at index 500, then complete is 507.
    const qsizetype complete = full.indexOf(QStringLiteral("COMMIT;")) + 7;
    for (qsizetype length = 0; length <= full.size(); ++length) {
        const ProfileDataFile::Result result = ProfileDataFile::parse(full.left(length));
        // Every shorter prefix is refused and every prefix from that length on is accepted, so
        // anything after the commit, such as the final line break, is optional.
        QVERIFY2(result.ok == (length >= complete), qPrintable(QString::number(length)));
        // Acceptance is all or nothing: a refused text yields no rows, never the rows read before
        // the failure.
        QVERIFY(result.ok ? result.rows.size() == ProfileDataFixture::allRows : result.rows.isEmpty());
        QVERIFY(result.ok || !result.error.isEmpty());
    }
}

void TestProfileDataFile::garbledVariantsNeverCrashOrHang()
{
    const QString full = ProfileDataFixture::text();
    // These are the format's own syntax characters, plus characters outside ASCII that test the
    // UTF-8 handling.
    const QString interesting = QStringLiteral("'\";(),xX- \r\n0\u00e9\u20ac");
    // A fixed seed makes every run try the same variants, so a failure can be repeated.
    QRandomGenerator random(20240501);
    QElapsedTimer timer;
    timer.start();
    int accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        QString variant = full;
        // bounded(4) yields 0 to 3, so each variant gets 1 to 4 edits.
        const int edits = 1 + random.bounded(4);
        // The loop stops once the text is empty, since bounded() needs a positive bound.
        for (int e = 0; e < edits && !variant.isEmpty(); ++e) {
            const int at = random.bounded(int(variant.size()));
            switch (random.bounded(5)) {
            case 0:
                variant[at] = interesting.at(random.bounded(int(interesting.size())));
                break;
            case 1:
                // One to forty characters are removed, and remove() stops at the end of the text.
                variant.remove(at, 1 + random.bounded(40));
                break;
            case 2:
                variant.insert(at, interesting.at(random.bounded(int(interesting.size()))));
                break;
            case 3:
                // A slice of up to 79 characters is copied from elsewhere in the text, which can
                // duplicate whole statements or quotes.
                variant.insert(at, variant.mid(random.bounded(int(variant.size())), random.bounded(80)));
                break;
            default:
                // Code units 1 to 0xD7FE exclude zero and the surrogate range, so the text stays
                // valid UTF-16.
                variant[at] = QChar(char16_t(random.bounded(1, 0xd7ff)));
                break;
            }
        }
        const ProfileDataFile::Result result = ProfileDataFile::parse(variant);
        if (!result.ok) {
            QVERIFY(result.rows.isEmpty());
            QVERIFY(!result.error.isEmpty());
            continue;
        }
        ++accepted;
        for (const ProfileDataFile::Row& row : result.rows) {
            // An accepted variant may name only known tables and columns, with one value for each
            // column.
            QVERIFY(ProfileDataFile::tables().contains(row.table));
            QCOMPARE(row.values.size(), row.columns.size());
            for (const QString& column : row.columns)
                QVERIFY(ProfileDataFile::columnsOf(row.table).contains(column));
        }
    }
    // Edits inside quoted values keep a file valid; most others do not.
    QVERIFY(accepted > 0);
    // At least one variant must be accepted and at least one refused, so the run proves both paths
    // were taken.
    QVERIFY(accepted < 4000);
    // The time bound catches a hang that the loop alone would never report.
    QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
}

QTEST_GUILESS_MAIN(TestProfileDataFile)
#include "tst_profiledatafile.moc"
