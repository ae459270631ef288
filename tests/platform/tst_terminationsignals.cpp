// The system's requests to end (SIGTERM, SIGINT, SIGHUP) reach the program
// as a Qt signal from its event loop, and the handlers go with the object.
#include "platform/TerminationSignals.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

namespace {

volatile sig_atomic_t s_foreignHandlerCalls = 0;

extern "C" void foreignHandler(int)
{
    s_foreignHandlerCalls = s_foreignHandlerCalls + 1;
}

} // namespace

class TestTerminationSignals : public QObject
{
    Q_OBJECT

private slots:
    void signalArrivesThroughTheEventLoop_data();
    void signalArrivesThroughTheEventLoop();
    void signalsInQuickSuccessionEachArrive();
    void previousHandlerComesBack();
};

void TestTerminationSignals::signalArrivesThroughTheEventLoop_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestTerminationSignals::signalArrivesThroughTheEventLoop()
{
    QFETCH(int, signalNumber);
    TerminationSignals signals_;
    QVERIFY(signals_.isActive());
    QSignalSpy spy(&signals_, &TerminationSignals::terminationRequested);

    // The process survives the signal; the notice waits for the event loop.
    QCOMPARE(::raise(signalNumber), 0);
    QCOMPARE(spy.count(), 0);
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toInt(), signalNumber);
}

void TestTerminationSignals::signalsInQuickSuccessionEachArrive()
{
    TerminationSignals signals_;
    QSignalSpy spy(&signals_, &TerminationSignals::terminationRequested);
    ::raise(SIGTERM);
    ::raise(SIGHUP);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 5000);
    QCOMPARE(spy.at(0).first().toInt(), int(SIGTERM));
    QCOMPARE(spy.at(1).first().toInt(), int(SIGHUP));
}

void TestTerminationSignals::previousHandlerComesBack()
{
    struct sigaction foreign = {};
    foreign.sa_handler = foreignHandler;
    sigemptyset(&foreign.sa_mask);
    struct sigaction original = {};
    QCOMPARE(::sigaction(SIGHUP, &foreign, &original), 0);
    {
        TerminationSignals signals_;
        // A second object would take the first one's handlers: it stays idle.
        TerminationSignals second;
        QVERIFY(signals_.isActive());
        QVERIFY(!second.isActive());
        ::raise(SIGHUP);
        QCOMPARE(int(s_foreignHandlerCalls), 0);
    }
    ::raise(SIGHUP);
    QCOMPARE(int(s_foreignHandlerCalls), 1);
    ::sigaction(SIGHUP, &original, nullptr);
}

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
