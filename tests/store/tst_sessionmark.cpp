// The log of the program's writes begins at a mark that only the data file
// carries. Before the first write of a session, and the first after another
// connection committed to the file, a new mark goes into the file itself
// alone and the log is emptied; the writes stay in the log, which begins at
// the file's mark. A session that only reads leaves the file as it was. A
// reader that keeps the mark in the log keeps the writes waiting with it,
// the log holding nothing but the mark, until the mark is in the file; the
// wait names another program only when another program reads.

#include "core/store/DataFileMark.h"
#include "core/store/SqlDb.h"
#include "core/store/WriteAheadLog.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/ShellReader.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString site = QStringLiteral("widgets-shop.com");

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The marks in the data file as it lies on the disk, whatever its log holds.
DataFileMark::Marks marksOnDisk(const QString& path)
{
    return DataFileMark::of(bytesOf(path).left(100));
}

QList<QByteArray> logImagesOf(const QString& path)
{
    WriteAheadLog log(path + QStringLiteral("-wal"));
    return log.firstPageImages();
}

bool logHasPages(const QString& path)
{
    return WriteAheadLog(path + QStringLiteral("-wal")).hasPages();
}

// The notes of the profile the file holds for the day of January 2026.
int notesOfDay(const QString& path, int day)
{
    return StoreFixture::rows(path, QStringLiteral("SELECT count(*) FROM note WHERE create_date='2026-01-%1'")
                                        .arg(day, 2, 10, QLatin1Char('0')))
        .value(0)
        .value(0)
        .toInt();
}

} // namespace

class TestSessionMark : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstWriteOfASessionBeginsTheLogAtANewMarkInTheFile();
    void writeAfterAnotherConnectionsWork_data();
    void writeAfterAnotherConnectionsWork();
    void readerKeepsWritesWaitingWithTheMarkAloneInTheLog_data();
    void readerKeepsWritesWaitingWithTheMarkAloneInTheLog();

private:
    // A file the program wrote and closed, then changed by another program
    // with its marks left as they were.
    QString preparedFile();
    // A note of the profile for day: one write of the program's.
    bool writeNote(SqlDb* store, int day);

    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSessionMark::init()
{
    m_fixture = std::make_unique<StoreFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSessionMark::cleanup()
{
    m_fixture.reset();
    m_dir.reset();
}

QString TestSessionMark::preparedFile()
{
    const QString path = m_dir->filePath(QStringLiteral("data.db"));
    SqlDb* store = m_fixture->openStore(path);
    writeNote(store, 1);
    store->closeAtExit();
    StoreFixture::execute(path, QStringLiteral("INSERT INTO projects(pro_url) VALUES('outside.com')"));
    return path;
}

bool TestSessionMark::writeNote(SqlDb* store, int day)
{
    return store->appendProfileNote(site, QStringLiteral("2026-01-%1").arg(day, 2, 10, QLatin1Char('0')),
                                    QStringLiteral("note %1").arg(day));
}

void TestSessionMark::firstWriteOfASessionBeginsTheLogAtANewMarkInTheFile()
{
    const QString path = preparedFile();
    const QByteArray before = bytesOf(path);
    const DataFileMark::Marks earlier = marksOnDisk(path);
    QVERIFY(DataFileMark::isProgramMark(earlier.mark));

    SqlDb* store = m_fixture->openStore(path);
    QCOMPARE(store->profilesList().size(), 1);
    QCOMPARE(bytesOf(path), before);

    QVERIFY(writeNote(store, 2));
    const DataFileMark::Marks first = marksOnDisk(path);
    QVERIFY(DataFileMark::isProgramMark(first.mark));
    QVERIFY(first.mark != earlier.mark);
    QCOMPARE(first.from, earlier.mark);
    QList<QByteArray> images = logImagesOf(path);
    QCOMPARE(images.size(), 1);
    QCOMPARE(DataFileMark::of(images.first()).from, first.mark);

    QVERIFY(writeNote(store, 3));
    QCOMPARE(marksOnDisk(path).mark, first.mark);
    images = logImagesOf(path);
    QCOMPARE(images.size(), 2);
    QCOMPARE(DataFileMark::of(images.first()).from, first.mark);
    QVERIFY(m_fixture->criticals.isEmpty());
}

void TestSessionMark::writeAfterAnotherConnectionsWork_data()
{
    QTest::addColumn<QString>("statements");
    QTest::addColumn<bool>("intoFile");
    QTest::newRow("an insert") << QStringLiteral("INSERT INTO projects(pro_url) VALUES('another.com')") << true;
    QTest::newRow("a delete and VACUUM") << QStringLiteral("DELETE FROM note WHERE create_date='2026-01-02';\nVACUUM")
                                         << true;
    // Harmless work that changes no row still starts another log or leaves
    // the log's first state: neither makes two states share a mark.
    QTest::newRow("a truncating checkpoint") << QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)") << true;
    QTest::newRow("a passive checkpoint") << QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)") << false;
    QTest::newRow("a read") << QStringLiteral("SELECT count(*) FROM note") << false;
}

void TestSessionMark::writeAfterAnotherConnectionsWork()
{
    QFETCH(QString, statements);
    QFETCH(bool, intoFile);
    const QString path = preparedFile();
    SqlDb* store = m_fixture->openStore(path);
    QVERIFY(writeNote(store, 2));
    QVERIFY(writeNote(store, 3));
    QVERIFY(logHasPages(path));

    QVERIFY(StoreFixture::execute(path, statements));
    const DataFileMark::Marks beforeWrite = marksOnDisk(path);
    QVERIFY(writeNote(store, 4));
    const DataFileMark::Marks afterWrite = marksOnDisk(path);
    if (intoFile) {
        QVERIFY(DataFileMark::isProgramMark(afterWrite.mark));
        QVERIFY(afterWrite.mark != beforeWrite.mark);
        QCOMPARE(logImagesOf(path).size(), 1);
    } else {
        QCOMPARE(afterWrite.mark, beforeWrite.mark);
    }
    // The log the write joined begins at the mark the file carries.
    QCOMPARE(DataFileMark::of(logImagesOf(path).first()).from, afterWrite.mark);
    QCOMPARE(notesOfDay(path, 4), 1);
}

void TestSessionMark::readerKeepsWritesWaitingWithTheMarkAloneInTheLog_data()
{
    QTest::addColumn<bool>("anotherProgram");
    QTest::addColumn<int>("cause");
    // The sqlite3 shell, as a backup script.
    QTest::newRow("another program's read") << true << int(StoreProblem::FileInUse);
    // A connection of the program's own (a window reading off the GUI thread).
    QTest::newRow("a read of the program's own") << false << int(StoreProblem::OwnRead);
}

void TestSessionMark::readerKeepsWritesWaitingWithTheMarkAloneInTheLog()
{
    QFETCH(bool, anotherProgram);
    QFETCH(int, cause);
    const QString path = preparedFile();
    const QByteArray before = bytesOf(path);
    const DataFileMark::Marks earlier = marksOnDisk(path);
    SqlDb* store = m_fixture->openStore(path);
    ShellReader shell;
    {
        // The file is read from before the first write on.
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        QSqlQuery read(reader);
        if (anotherProgram) {
            QVERIFY(shell.hold(path, QStringLiteral("projects")));
        } else {
            reader.setDatabaseName(path);
            QVERIFY(reader.open());
            QVERIFY(reader.transaction());
            read = QSqlQuery(reader);
            QVERIFY(read.exec(QStringLiteral("SELECT count(*) FROM projects")) && read.next());
        }

        // The writes wait as for a lock, and name who reads.
        for (int day : {2, 3}) {
            QVERIFY(!writeNote(store, day));
            QCOMPARE(int(store->lastWriteProblem()), cause);
        }
        // The file is as it was; its log holds the new mark alone, once.
        QCOMPARE(bytesOf(path), before);
        WriteAheadLog log(path + QStringLiteral("-wal"));
        QCOMPARE(log.firstTransactionPages(), QList<quint32>{1});
        const QList<QByteArray> images = log.firstPageImages();
        QCOMPARE(images.size(), 1);
        QCOMPARE(DataFileMark::of(images.first()).from, earlier.mark);
        if (anotherProgram) {
            QVERIFY(shell.letGo());
        } else {
            read.finish();
            QVERIFY(reader.commit());
            reader.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));

    // Tried again every few moments, the mark reaches the file before the
    // next write comes.
    QTRY_VERIFY_WITH_TIMEOUT(marksOnDisk(path).mark != earlier.mark, 20000);
    const DataFileMark::Marks later = marksOnDisk(path);
    QVERIFY(DataFileMark::isProgramMark(later.mark));
    QCOMPARE(later.from, earlier.mark);
    QVERIFY(!logHasPages(path));
    QVERIFY(writeNote(store, 2));
    QCOMPARE(DataFileMark::of(logImagesOf(path).first()).from, later.mark);
    QCOMPARE(notesOfDay(path, 2), 1);
}

QTEST_GUILESS_MAIN(TestSessionMark)
#include "tst_sessionmark.moc"
