// Standard descriptors a launcher left closed are opened on /dev/null at the
// start, so that the first file or connection the program opens never takes
// their numbers; those left open stay as they were.
#include "platform/StandardDescriptors.h"

#include <QList>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the child found, as bits of its exit status.
enum Finding {
    // Bits 0 to 2: that descriptor is not what it should be.
    NextFileTookAStandardNumber = 1 << 3,
    CallFailed = 1 << 4,
};

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_rdev == b.st_rdev;
}

// In a child process, so that this test keeps its own descriptors: closes
// the given ones, makes the call and opens a file as the program's start
// would next. Its exit status holds the findings.
int findingsAfterClosing(const QList<int>& closed)
{
    struct stat null = {};
    if (::stat("/dev/null", &null) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        struct stat before[3] = {};
        for (int descriptor = 0; descriptor < 3; ++descriptor)
            ::fstat(descriptor, &before[descriptor]);
        for (const int descriptor : closed)
            ::close(descriptor);
        int findings = StandardDescriptors::openClosedOnNull() ? 0 : CallFailed;
        for (int descriptor = 0; descriptor < 3; ++descriptor) {
            struct stat now = {};
            const struct stat& expected = closed.contains(descriptor) ? null : before[descriptor];
            if (::fstat(descriptor, &now) != 0 || !sameFile(now, expected))
                findings |= 1 << descriptor;
        }
        const int next = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
        if (next >= 0 && next <= STDERR_FILENO)
            findings |= NextFileTookAStandardNumber;
        ::_exit(findings);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

class TestStandardDescriptors : public QObject
{
    Q_OBJECT

private slots:
    void closedOnesAreOpenedOnNull_data();
    void closedOnesAreOpenedOnNull();
};

void TestStandardDescriptors::closedOnesAreOpenedOnNull_data()
{
    QTest::addColumn<QList<int>>("closed");
    QTest::newRow("standard error (2>&-)") << QList<int>{2};
    QTest::newRow("standard input and error") << QList<int>{0, 2};
    QTest::newRow("all three") << QList<int>{0, 1, 2};
    QTest::newRow("none") << QList<int>{};
}

void TestStandardDescriptors::closedOnesAreOpenedOnNull()
{
    QFETCH(QList<int>, closed);
    QCOMPARE(findingsAfterClosing(closed), 0);
}

QTEST_GUILESS_MAIN(TestStandardDescriptors)
#include "tst_standarddescriptors.moc"
