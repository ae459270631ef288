// Reads off the GUI thread: answered on the GUI thread, in order, and only
// to receivers that still exist.
#include "dialogs/storereads/BackgroundReads.h"
#include "tests/viewers/ViewerFixture.h"

#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

class TestBackgroundReads : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets its own fixture and data file.
    void init() { m_fixture = std::make_unique<ViewerFixture>(); }
    // Destroying the fixture waits for outstanding reads before its store goes.
    void cleanup() { m_fixture.reset(); }

    void readsRunOffTheGuiThreadAndAnswerOnIt();
    void readsAnswerInTheOrderPosted();
    void aReceiverGoneHearsNothing();

private:
    std::unique_ptr<ViewerFixture> m_fixture;
};

void TestBackgroundReads::readsRunOffTheGuiThreadAndAnswerOnIt()
{
    // One profile, so the read has a row to return.
    m_fixture->addProfile(QStringLiteral("a.com"), {QStringLiteral("Google_USA_English")});
    QObject receiver;
    QThread* readThread = nullptr;
    QThread* answerThread = nullptr;
    QString read;
    BackgroundReads::post(
        &receiver,
        [&readThread] {
            readThread = QThread::currentThread();
            // The read uses BackgroundReads' own connection: a Qt SQL connection may be used only
            // from the thread that made it.
            QSqlQuery query(BackgroundReads::connection());
            return query.exec(QStringLiteral("SELECT pro_url FROM projects")) && query.next()
                       ? query.value(0).toString()
                       : QString();
        },
        [&](const QString& url) {
            answerThread = QThread::currentThread();
            read = url;
        });
    // The wait runs the event loop, so the answer has been delivered before the checks.
    QVERIFY(ViewerFixture::waitForReads());
    QCOMPARE(read, QStringLiteral("a.com"));
    // thread() is the test object's thread, which is the GUI thread under QTEST_MAIN.
    QVERIFY(readThread && readThread != thread());
    QCOMPARE(answerThread, thread());
}

void TestBackgroundReads::readsAnswerInTheOrderPosted()
{
    QObject receiver;
    QList<int> answers;
    // Twenty posts to one receiver; the answers must come back as 0 to 19.
    for (int i = 0; i < 20; ++i)
        BackgroundReads::post(
            &receiver, [i] { return i; }, [&answers](int n) { answers.append(n); });
    QVERIFY(ViewerFixture::waitForReads());
    QList<int> expected;
    for (int i = 0; i < 20; ++i)
        expected.append(i);
    QCOMPARE(answers, expected);
}

void TestBackgroundReads::aReceiverGoneHearsNothing()
{
    bool answered = false;
    {
        // This receiver is destroyed before any event loop runs, so its answer has nowhere to go.
        QObject receiver;
        BackgroundReads::post(
            &receiver, [] { return 1; }, [&answered](int) { answered = true; });
    }
    auto receiver = std::make_unique<QObject>();
    std::atomic<bool> read{false};
    // Gone after the read ran, before the answer is handed over.
    BackgroundReads::post(
        receiver.get(),
        [&read] {
            read = true;
            return 2;
        },
        [&answered](int) { answered = true; });
    // Waits without running the event loop, which would hand the answer over.
    QDeadlineTimer deadline(10000);
    // Polls every 1 ms for up to 10 s. read is atomic because the worker thread sets it.
    while (!read && !deadline.hasExpired())
        QThread::msleep(1);
    QVERIFY(read);
    receiver.reset();
    // The wait runs the event loop, which would deliver both answers if gone receivers were not
    // skipped. answered stays false only if both answers are dropped.
    QVERIFY(ViewerFixture::waitForReads());
    QVERIFY(!answered);
}

QTEST_MAIN(TestBackgroundReads)
#include "tst_backgroundreads.moc"
