// Who holds locks of a file, read from the system's list of every process's
// locks: another process's lock in the range asked about counts, this
// process's, one outside the range and one still waiting to be granted do
// not; a file the list does not name at all cannot be told.

#include "platform/FileLockHolders.h"
#include "tests/support/ShellReader.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

constexpr qint64 thisProcess = 4242;

// The file as the list names it: "major:minor:inode", the device in hex.
QByteArray listedAs(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QByteArray();
    return QString::asprintf("%02x:%02x:%llu", major(status.st_dev), minor(status.st_dev),
                             static_cast<unsigned long long>(status.st_ino))
        .toLatin1();
}

} // namespace

class TestFileLockHolders : public QObject
{
    Q_OBJECT

private slots:
    void listedLocks_data();
    void listedLocks();
    void readerOfAnotherProgram();
};

void TestFileLockHolders::listedLocks_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("answer");
    const int none = int(FileLockHolders::Answer::NoOtherProcess);
    const int other = int(FileLockHolders::Answer::AnotherProcess);
    const int unknown = int(FileLockHolders::Answer::Unknown);
    // %1 stands for the file, asked about bytes 120 to 127.
    QTest::newRow("nothing listed") << QByteArray() << unknown;
    QTest::newRow("only another file") << QByteArray("1: POSIX  ADVISORY  READ 77 fe:00:1 123 123\n") << unknown;
    QTest::newRow("this process reads") << QByteArray("1: POSIX  ADVISORY  READ 4242 %1 123 123\n") << none;
    QTest::newRow("another process has it open") << QByteArray("1: POSIX  ADVISORY  READ 77 %1 128 128\n"
                                                               "2: POSIX  ADVISORY  READ 4242 %1 124 124\n")
                                                 << none;
    QTest::newRow("another process reads") << QByteArray("1: POSIX  ADVISORY  READ 4242 %1 128 128\n"
                                                         "2: POSIX  ADVISORY  READ 77 %1 124 124\n")
                                           << other;
    QTest::newRow("another process writes") << QByteArray("1: POSIX  ADVISORY  WRITE 77 %1 120 120\n") << other;
    QTest::newRow("a lock to the end, from before") << QByteArray("1: POSIX  ADVISORY  WRITE 77 %1 100 EOF\n") << other;
    QTest::newRow("a lock that waits") << QByteArray("1: POSIX  ADVISORY  READ 4242 %1 128 128\n"
                                                     "1: -> POSIX  ADVISORY  WRITE 77 %1 120 120\n")
                                       << none;
    QTest::newRow("a lock of an open file description")
        << QByteArray("1: OFDLCK ADVISORY  WRITE -1 %1 121 121\n") << other;
    QTest::newRow("a line cut short") << QByteArray("1: POSIX  ADVISORY  WRITE 77 %1 121\n") << unknown;
}

void TestFileLockHolders::listedLocks()
{
    QFETCH(QByteArray, list);
    QFETCH(int, answer);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("data.db-shm"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    list.replace("%1", listedAs(path));
    QCOMPARE(int(FileLockHolders::ofRange(path, 120, 8, list, thisProcess)), answer);
}

// The system's own list: the sqlite3 shell's read holds a lock of the log's
// index; once it lets go, only its mark of having the file open stays.
void TestFileLockHolders::readerOfAnotherProgram()
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty() || !QFile::exists("/proc/locks"))
        QSKIP("needs the sqlite3 shell and the system's list of locks");
    QTemporaryDir folder;
    const QString data = folder.filePath(QStringLiteral("data.db"));
    QProcess create;
    create.start(
        QStringLiteral("sqlite3"),
        {data, QStringLiteral("PRAGMA journal_mode=WAL; CREATE TABLE engines(x); INSERT INTO engines VALUES(1);")});
    QVERIFY(create.waitForFinished(20000) && create.exitCode() == 0);
    ShellReader reader;
    QVERIFY(reader.hold(data));
    const QString index = data + QStringLiteral("-shm");
    QCOMPARE(FileLockHolders::ofRange(index, 120, 8), FileLockHolders::Answer::AnotherProcess);
    QVERIFY(reader.letGo());
    QCOMPARE(FileLockHolders::ofRange(index, 120, 8), FileLockHolders::Answer::NoOtherProcess);
}

QTEST_GUILESS_MAIN(TestFileLockHolders)
#include "tst_filelockholders.moc"
