// The window's views catch up with a running check a few times a second:
// results arriving in a burst show together, once each, within the interval
// of the first; items freed meanwhile are left out; the end of a run shows
// what waits at once.
#include "app/StoredResultBatch.h"
#include "core/model/EngineItem.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>
#include <vector>

class TestStoredResultBatch : public QObject
{
    Q_OBJECT

private slots:
    void burstShowsOnceWithinTheInterval();
    void freedItemsAreLeftOut();
    void flushShowsAtOnce();
};

namespace {

struct Shown
{
    QList<QList<EngineItem*>> batches;
    QList<qint64> atMs;
    QElapsedTimer clock;

    StoredResultBatch::Show recorder()
    {
        clock.start();
        return [this](const QList<EngineItem*>& items) {
            batches.append(items);
            atMs.append(clock.elapsed());
        };
    }
};

std::vector<std::unique_ptr<EngineItem>> makeItems(int count)
{
    std::vector<std::unique_ptr<EngineItem>> items;
    for (int i = 0; i < count; ++i)
        items.push_back(std::make_unique<EngineItem>());
    return items;
}

} // namespace

void TestStoredResultBatch::burstShowsOnceWithinTheInterval()
{
    Shown shown;
    StoredResultBatch batch(shown.recorder(), 100);
    const auto items = makeItems(500);
    // 500 results, one of them reported twice (a keyword checked again).
    for (const auto& item : items)
        batch.add(item.get());
    batch.add(items.front().get());
    QVERIFY(shown.batches.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(shown.batches.size(), 1, 2000);
    QCOMPARE(shown.batches.front().size(), 500);
    QCOMPARE(shown.batches.front().front(), items.front().get());
    QCOMPARE(shown.batches.front().back(), items.back().get());
    QVERIFY2(shown.atMs.front() >= 90, qPrintable(QString::number(shown.atMs.front())));
    QVERIFY(batch.isEmpty());

    // The next result starts the next batch.
    batch.add(items.at(7).get());
    QTRY_COMPARE_WITH_TIMEOUT(shown.batches.size(), 2, 2000);
    QCOMPARE(shown.batches.at(1), QList<EngineItem*>{items.at(7).get()});
    QTest::qWait(250);
    QCOMPARE(shown.batches.size(), 2);
}

void TestStoredResultBatch::freedItemsAreLeftOut()
{
    Shown shown;
    StoredResultBatch batch(shown.recorder(), 50);
    auto items = makeItems(3);
    for (const auto& item : items)
        batch.add(item.get());
    batch.add(nullptr);
    // The profile was removed before the views caught up.
    items.at(1).reset();
    QTRY_COMPARE_WITH_TIMEOUT(shown.batches.size(), 1, 2000);
    QCOMPARE(shown.batches.front(), (QList<EngineItem*>{items.at(0).get(), items.at(2).get()}));

    // Nothing left at all: nothing to show.
    batch.add(items.at(0).get());
    items.at(0).reset();
    QTest::qWait(150);
    QCOMPARE(shown.batches.size(), 1);
}

void TestStoredResultBatch::flushShowsAtOnce()
{
    Shown shown;
    StoredResultBatch batch(shown.recorder(), 10000);
    const auto items = makeItems(2);
    batch.add(items.at(0).get());
    batch.add(items.at(1).get());
    batch.flush();
    QCOMPARE(shown.batches.size(), 1);
    QCOMPARE(shown.batches.front().size(), 2);
    // The timer of the flushed batch shows nothing more.
    batch.flush();
    QCOMPARE(shown.batches.size(), 1);
}

QTEST_GUILESS_MAIN(TestStoredResultBatch)
#include "tst_storedresultbatch.moc"
