// The schedule: the due test with given clock values (on time, catch-up,
// periods below one day, unreadable times), the thread's ticking and its
// end, and the window's start-up duties: once per program start, one
// schedule after any number of data loads, the start-up update.

#include "ChecksFixture.h"

#include "app/ScheduleItem.h"
#include "app/ScheduleThread.h"
#include "gui/ModalSeam.h"
#include "net/UpdateAddress.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>

using namespace checks;

namespace {

// A fixed clock value keeps every due-test row the same on every run; the rows build all their
// times from its date with at().
const QDateTime nineOClock(QDate(2026, 3, 10), QTime(9, 0));

// Returns the given time on the day that lies the given number of days after the fixed date, so
// at(-3, 9:00) is three days before it and at(1, 9:00) is the next day.
QDateTime at(int days, const QTime& time)
{
    return QDateTime(nineOClock.date().addDays(days), time);
}

// Finds the status bar button by the start of its text, since its label names either the next due
// time or that the schedule is off; it returns null when neither label is present.
QPushButton* scheduleButton(MainWindow* window)
{
    for (QPushButton* button : window->statusBar()->findChildren<QPushButton*>())
        if (button->text().startsWith(QLatin1String("Next schedule time")) ||
            button->text().startsWith(QLatin1String("Schedule is disabled")))
            return button;
    return nullptr;
}

} // namespace

class TestSchedule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void dueTest_data();
    void dueTest();
    void ticksAroundTheDueTimeRunOnce();
    void unreadableDueTimeNeverFires();
    void threadTicksAndEndsWithItsObject();

    void scheduleRunsOncePerDueTimeAfterReloads();
    void missedDueTimeWithPeriodZeroCatchesUpOnce();
    void startupUpdateRunsOncePerStart_data();
    void startupUpdateRunsOncePerStart();
    void updateCheckRunsOncePerStart();
    void startupCheckWithoutServerStaysSilent();

private:
    void setSchedule(bool enabled, const QString& due, int period, bool startupUpdate);
    // The tests count one full run as three requests to this route: after one run the count must
    // be exactly 3, and a second run would raise it.
    int askRequests() const { return m_engines.requestsTo(domainForAsk(QStringLiteral("USA"))).size(); }

    checks::WindowBench m_bench;
    // Binds to the bench's server; it relies on m_bench being declared first, so the bench already
    // exists when the reference is set.
    FixtureHttpServer& m_engines = m_bench.engines;
};

void TestSchedule::initTestCase()
{
    QVERIFY(m_bench.start());
}

void TestSchedule::init()
{
    m_bench.startCase();
}

void TestSchedule::cleanup()
{
    const QString unexpectedBoxes = m_bench.finishCase();
    QVERIFY2(unexpectedBoxes.isEmpty(), qPrintable(unexpectedBoxes));
}

void TestSchedule::cleanupTestCase()
{
    UpdateAddress::setOverride(QString());
    m_bench.stop();
}

// Stores the four options and saves them, so a window loaded afterwards reads this schedule; the
// due time goes in as text, which lets rows pass an empty or unreadable value.
void TestSchedule::setSchedule(bool enabled, const QString& due, int period, bool startupUpdate)
{
    ProgramOptions* options = ProgramOptions::instance();
    options->setScheduleEnabled(enabled);
    options->setLastScheduleTime(due);
    options->setCheckForScheduleEvery(period);
    options->setAutoUpdateOnStartup(startupUpdate);
    options->save();
}

void TestSchedule::dueTest_data()
{
    QTest::addColumn<QDateTime>("due");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QDateTime>("next"); // invalid: no signal

    // One interval of 400 ms after the due time is on time: the signal carries the next day's due
    // time and the item moves to it.
    QTest::newRow("on time") << nineOClock << nineOClock.addMSecs(400) << 1 << true << at(1, QTime(9, 0));
    // 600 ms before the due time still fires, so a tick may come up to a second early, while the
    // two-second-early row below fires nothing.
    QTest::newRow("within a second before")
        << nineOClock << nineOClock.addMSecs(-600) << 1 << true << at(1, QTime(9, 0));
    QTest::newRow("ahead") << nineOClock << nineOClock.addSecs(-2) << 1 << true << QDateTime();
    // Catch-up fires once, with the first due time after now: due three days ago at 9:00 and now
    // 12:00 gives the next day at 9:00.
    QTest::newRow("three days missed") << at(-3, QTime(9, 0)) << at(0, QTime(12, 0)) << 1 << true << at(1, QTime(9, 0));
    // Steps of seven days: -10 days at 10:00, then -3, then +4, the first one after today's 12:00.
    QTest::newRow("weekly, ten days late")
        << at(-10, QTime(10, 0)) << at(0, QTime(12, 0)) << 7 << true << at(4, QTime(10, 0));
    QTest::newRow("period 0 counts as one day")
        << at(-2, QTime(9, 0)) << at(0, QTime(12, 0)) << 0 << true << at(1, QTime(9, 0));
    QTest::newRow("negative period") << at(-2, QTime(9, 0)) << at(0, QTime(12, 0)) << -3 << true << at(1, QTime(9, 0));
    // After ten years the first step after now is still today, since 9:00 comes after the 8:00
    // clock.
    QTest::newRow("years asleep") << at(-3650, QTime(9, 0)) << at(0, QTime(8, 0)) << 1 << true << at(0, QTime(9, 0));
    // A disabled item at its time still fires once, but with its own time, and the item keeps that
    // time.
    QTest::newRow("disabled item at its time") << nineOClock << nineOClock << 1 << false << nineOClock;
}

void TestSchedule::dueTest()
{
    QFETCH(QDateTime, due);
    QFETCH(QDateTime, now);
    QFETCH(int, period);
    QFETCH(bool, enabled);
    QFETCH(QDateTime, next);

    // The due test is called directly with a given clock, so no thread is started here.
    ScheduleThread thread;
    ScheduleItem item;
    item.setEnable(enabled);
    item.setLastUpdateTime(due);
    thread.setScheduleItem(&item);
    thread.setScheduleDuration(period);
    QSignalSpy fired(&thread, &ScheduleThread::scheduleTimeOut);
    thread.checkScheduleAt(now);
    // With no next time expected, nothing may fire and the item must keep its old due time.
    if (!next.isValid()) {
        QCOMPARE(fired.size(), 0);
        QCOMPARE(item.lastUpdateTime(), due);
        return;
    }
    QCOMPARE(fired.size(), 1);
    QCOMPARE(fired.at(0).at(0).toDateTime(), next);
    QCOMPARE(item.lastUpdateTime(), next);
}

void TestSchedule::ticksAroundTheDueTimeRunOnce()
{
    ScheduleThread thread;
    ScheduleItem item;
    item.setEnable(true);
    item.setLastUpdateTime(nineOClock);
    thread.setScheduleItem(&item);
    thread.setScheduleDuration(1);
    QSignalSpy fired(&thread, &ScheduleThread::scheduleTimeOut);
    // Ticks at -1.5 s (too early), -0.5 s (fires and moves the item a day on), then +0.5 s, +1.5 s
    // and +60 s, which are all before the new time, so exactly one signal results.
    for (int ms : {-1500, -500, 500, 1500, 60000})
        thread.checkScheduleAt(nineOClock.addMSecs(ms));
    QCOMPARE(fired.size(), 1);
    QCOMPARE(item.lastUpdateTime(), at(1, QTime(9, 0)));
}

void TestSchedule::unreadableDueTimeNeverFires()
{
    ScheduleThread thread;
    ScheduleItem item;
    item.setEnable(true);
    // An invalid time stands for a stored value that could not be read; two ticks around the fixed
    // time must not fire.
    item.setLastUpdateTime(QDateTime());
    thread.setScheduleItem(&item);
    QSignalSpy fired(&thread, &ScheduleThread::scheduleTimeOut);
    thread.checkScheduleAt(nineOClock);
    thread.checkScheduleAt(nineOClock.addSecs(1));
    QCOMPARE(fired.size(), 0);
}

void TestSchedule::threadTicksAndEndsWithItsObject()
{
    QObject owner;
    auto* thread = new ScheduleThread(&owner);
    auto* item = new ScheduleItem(&owner);
    item->setEnable(true);
    // Due one second ahead, so the started thread's own ticking has to reach it within the wait.
    item->setLastUpdateTime(QDateTime::currentDateTime().addSecs(1));
    thread->setScheduleItem(item);
    QSignalSpy fired(thread, &ScheduleThread::scheduleTimeOut);
    thread->start(QThread::LowestPriority);
    // The tick reaches the due test on this thread.
    QVERIFY(fired.wait(30000));
    QCOMPARE(fired.size(), 1);
    QVERIFY(thread->isRunning());
    // Destroyed with its owner while ticking: it ends instead of aborting the program.
    QPointer<ScheduleThread> watched(thread);
    delete thread;
    QVERIFY(watched.isNull());
}

void TestSchedule::scheduleRunsOncePerDueTimeAfterReloads()
{
    // Due three seconds ahead, which leaves room for two reloads before the schedule's run.
    const QDateTime due = QDateTime::currentDateTime().addSecs(3);
    const QString dueText = due.toString(Qt::ISODate);
    setSchedule(true, dueText, 1, false);
    auto window = loadedWindow();
    // Loading the window starts the schedule's thread; the reloads below must not add another.
    QCOMPARE(window->findChildren<ScheduleThread*>().size(), 1);
    // Two more loads (an import, a new order) before the due time.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(QMetaObject::invokeMethod(window.get(), "slotLoadData"));
        QVERIFY(waitForLoadEnd(window.get()));
    }
    QCOMPARE(window->findChildren<ScheduleThread*>().size(), 1);
    // A busy machine may have taken the loads past the due time.
    if (QDateTime::currentDateTime() < QDateTime::fromString(dueText, Qt::ISODate))
        QCOMPARE(askRequests(), 0);

    // The schedule's run sends its three requests; the wait after the run ends gives later ticks
    // time to start a second run, which the unchanged count rules out.
    QTRY_COMPARE_WITH_TIMEOUT(askRequests(), 3, 30000);
    QVERIFY(waitForRunEnd(window.get()));
    QTest::qWait(1500);
    QCOMPARE(askRequests(), 3);
    // After the run the stored due time and the button both move on by exactly one period, one
    // day.
    const QDateTime next = QDateTime::fromString(dueText, Qt::ISODate).addDays(1);
    QCOMPARE(ProgramOptions::instance()->getLastScheduleTime(), next.toString(Qt::ISODate));
    QCOMPARE(scheduleButton(window.get())->text(),
             QStringLiteral("Next schedule time: %1  ").arg(next.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
}

void TestSchedule::missedDueTimeWithPeriodZeroCatchesUpOnce()
{
    // Two days ago plus an hour with period 0, which counts as one day: the steps are -1 day+1 h,
    // then +1 h, the first after now, so only one catch-up run is made and the new time is due
    // plus two days.
    const QDateTime due = QDateTime::currentDateTime().addDays(-2).addSecs(3600);
    setSchedule(true, due.toString(Qt::ISODate), 0, true);
    auto window = loadedWindow();
    // The start-up update leaves the run to the schedule's first tick.
    QTRY_COMPARE_WITH_TIMEOUT(askRequests(), 3, 30000);
    QVERIFY(waitForRunEnd(window.get()));
    QTest::qWait(1200);
    QCOMPARE(askRequests(), 3);
    const QString next = due.addDays(2).toString(Qt::ISODate);
    QCOMPARE(ProgramOptions::instance()->getLastScheduleTime(), next);
}

void TestSchedule::startupUpdateRunsOncePerStart_data()
{
    QTest::addColumn<bool>("scheduleOn");
    QTest::addColumn<QString>("due");
    QTest::addColumn<int>("threads");

    // The column of threads expects a schedule thread only when the schedule is on and its stored
    // time can be read.
    QTest::newRow("schedule off") << false << "" << 0;
    QTest::newRow("schedule on, no stored time") << true << "" << 0;
    QTest::newRow("schedule on, unreadable time") << true << "next tuesday" << 0;
    QTest::newRow("schedule on, due tomorrow")
        << true << QDateTime::currentDateTime().addDays(1).toString(Qt::ISODate) << 1;
}

void TestSchedule::startupUpdateRunsOncePerStart()
{
    QFETCH(bool, scheduleOn);
    QFETCH(QString, due);
    QFETCH(int, threads);

    // The start-up update is on in every row, so in each row the one run the window makes comes
    // from it.
    setSchedule(scheduleOn, due, 1, true);
    auto window = loadedWindow();
    QCOMPARE(window->findChildren<ScheduleThread*>().size(), threads);
    QVERIFY(waitForRunEnd(window.get()));
    QCOMPARE(askRequests(), 3);

    // A further data load must neither start a second run nor add or drop a schedule thread.
    QVERIFY(QMetaObject::invokeMethod(window.get(), "slotLoadData"));
    QVERIFY(waitForLoadEnd(window.get()));
    QTest::qWait(400);
    QCOMPARE(askRequests(), 3);
    QCOMPARE(window->findChildren<ScheduleThread*>().size(), threads);
}

void TestSchedule::updateCheckRunsOncePerStart()
{
    const QString path = UpdateAddress::updateFilePath();
    // The update file answers 404, and the status still says the check finished.
    m_engines.addRoute(FixtureRoute::at(QStringLiteral("127.0.0.1"), path), FixtureResponse::answer(404));
    UpdateAddress::setOverride(m_engines.url(path).toString());
    ProgramOptions* options = ProgramOptions::instance();
    options->setCheckForUpdatesOnStartup(true);
    // Checked today already: the start-up check runs all the same.
    options->setLastUpdate(QDate::currentDate());
    options->setCheckForUpdatesEvery(7);
    options->save();
    setSchedule(true, QDateTime::currentDateTime().addDays(1).toString(Qt::ISODate), 1, false);

    auto window = loadedWindow();
    QTRY_COMPARE_WITH_TIMEOUT(m_engines.requestsTo(QStringLiteral("127.0.0.1"), path).size(), 1, 30000);
    // The schedule starts once the check has finished.
    QTRY_COMPARE_WITH_TIMEOUT(window->findChildren<ScheduleThread*>().size(), 1, 30000);
    QCOMPARE(statusLabel(window.get())->text(), QStringLiteral("Check updates finished!"));

    // A reload after the check must not ask the update server again.
    QVERIFY(QMetaObject::invokeMethod(window.get(), "slotLoadData"));
    QVERIFY(waitForLoadEnd(window.get()));
    QTest::qWait(400);
    QCOMPARE(m_engines.requestsTo(QStringLiteral("127.0.0.1"), path).size(), 1);
    QCOMPARE(window->findChildren<ScheduleThread*>().size(), 1);
    UpdateAddress::setOverride(QString());
}

void TestSchedule::startupCheckWithoutServerStaysSilent()
{
    UpdateAddress::setOverride(QString());
    // With the override and this variable both cleared, only the build itself could still name an
    // update address, and the case is skipped when it does.
    qunsetenv("QUORVANE_UPDATE_URL");
    if (!UpdateAddress::updateFileUrl().isEmpty())
        QSKIP("this build names an update host");
    ProgramOptions* options = ProgramOptions::instance();
    options->setCheckForUpdatesOnStartup(true);
    // An old date makes any recording of a check visible, so it must be the same in memory and
    // after the options are read back from storage.
    const QDate lastChecked(2020, 2, 2);
    options->setLastUpdate(lastChecked);
    options->save();
    setSchedule(true, QDateTime::currentDateTime().addDays(1).toString(Qt::ISODate), 1, false);

    auto window = loadedWindow();
    // The schedule starts as after a check, but no check is told as done.
    QTRY_COMPARE_WITH_TIMEOUT(window->findChildren<ScheduleThread*>().size(), 1, 30000);
    QVERIFY2(!statusLabel(window.get())->text().contains(QLatin1String("update"), Qt::CaseInsensitive),
             qPrintable(statusLabel(window.get())->text()));
    QCOMPARE(options->getLastUpdate(), lastChecked);
    options->load();
    QCOMPARE(options->getLastUpdate(), lastChecked);
}

QTEST_MAIN(TestSchedule)
#include "tst_schedule.moc"
