// The start's result items come from a heap that asks for huge pages: the
// objects made after the advice lie on them, where the system gives them.
#include "platform/HugePageHeap.h"

#include <QFile>
#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// An item with its texts takes some 400 bytes; the start makes 50,000.
constexpr std::size_t kObjectBytes = 400;
constexpr int kObjectCount = 40000;

bool hugePagesOnRequest()
{
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!setting.open(QIODevice::ReadOnly))
        return false;
    const QByteArray chosen = setting.readAll();
    return chosen.contains("[always]") || chosen.contains("[madvise]");
}

// KiB of huge pages the kernel reports for the mappings that overlap
// [from, to).
qint64 hugePageKiBBetween(std::uintptr_t from, std::uintptr_t to)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // Read whole: a file of /proc tells no size, so it seems at its end.
    const QList<QByteArray> lines = smaps.readAll().split('\n');
    qint64 total = 0;
    bool overlaps = false;
    for (const QByteArray& line : lines) {
        // A mapping's first line begins with its range, "start-end ".
        const QByteArray first = line.left(line.indexOf(' '));
        const int dash = first.indexOf('-');
        bool startRead = false;
        bool endRead = false;
        const std::uintptr_t start = first.left(dash).toULongLong(&startRead, 16);
        const std::uintptr_t end = first.mid(dash + 1).toULongLong(&endRead, 16);
        if (dash > 0 && startRead && endRead) {
            overlaps = start < to && end > from;
        } else if (overlaps && line.startsWith("AnonHugePages:")) {
            total += line.mid(int(qstrlen("AnonHugePages:"))).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return total;
}

// Makes the start's number of small objects, written to as items are, and
// tells the span they lie in.
struct MadeObjects
{
    std::vector<std::unique_ptr<char[]>> objects;
    std::uintptr_t lowest = UINTPTR_MAX;
    std::uintptr_t highest = 0;

    void make()
    {
        objects.reserve(kObjectCount);
        for (int i = 0; i < kObjectCount; ++i) {
            objects.emplace_back(new char[kObjectBytes]);
            std::memset(objects.back().get(), 1, kObjectBytes);
            const auto at = reinterpret_cast<std::uintptr_t>(objects.back().get());
            lowest = std::min(lowest, at);
            highest = std::max(highest, at + kObjectBytes);
        }
    }
};

} // namespace

class TestHugePageHeap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void objectsMadeAfterTheAdviceLieOnHugePages_data();
    void objectsMadeAfterTheAdviceLieOnHugePages();
};

void TestHugePageHeap::initTestCase()
{
    if (!hugePagesOnRequest())
        QSKIP("this system gives no transparent huge pages on request");
    // Once, first, as the program's main() does.
    QVERIFY(HugePageHeap::adviseProcessHeap());
}

void TestHugePageHeap::objectsMadeAfterTheAdviceLieOnHugePages_data()
{
    QTest::addColumn<bool>("onAThreadOfItsOwn");
    QTest::newRow("the main heap") << false;
    // A reader of the start: its arena is a heap apart.
    QTest::newRow("a thread's heap") << true;
}

void TestHugePageHeap::objectsMadeAfterTheAdviceLieOnHugePages()
{
    QFETCH(bool, onAThreadOfItsOwn);
    MadeObjects made;
    if (onAThreadOfItsOwn) {
        bool advised = false;
        std::thread reader([&] {
            advised = HugePageHeap::adviseThreadHeap();
            made.make();
        });
        reader.join();
        QVERIFY(advised);
    } else {
        made.make();
    }
    // 16 MB of objects: several whole 2 MiB spans, whatever the advice's
    // first span leaves out.
    const qint64 hugeKiB = hugePageKiBBetween(made.lowest, made.highest);
    QVERIFY2(hugeKiB >= 4096, qPrintable(QStringLiteral("%1 KiB of huge pages under the objects").arg(hugeKiB)));
}

QTEST_GUILESS_MAIN(TestHugePageHeap)
#include "tst_hugepageheap.moc"
