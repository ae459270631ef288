// The first instance's side of the single-instance channel, in process:
// framed messages (empty ones included) arrive whole even when they come in
// pieces, each is acknowledged, oversized frames are dropped, the first
// instance cannot message itself, and a leftover socket file does not stop
// the server.

#include "app/InstanceMessageFrame.h"
#include "app/InstanceNames.h"
#include "app/SingleApplication.h"
#include "tests/support/TemporaryHome.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <memory>

namespace {

// The process id makes the key differ between concurrent runs of this test; main and every test
// build the server name from this same key, so they all reach the one server.
QString testKey()
{
    return QStringLiteral("Quorvane single test ") + QString::number(QCoreApplication::applicationPid());
}

} // namespace

class TestSingleApplication : public QObject
{
    Q_OBJECT

public:
    // Every test shares the one SingleApplication made in main, so its server stays up for the
    // whole run.
    explicit TestSingleApplication(SingleApplication* app) : m_app(app) {}

private slots:
    void firstInstanceCannotMessageItself();
    void messageArrivesWhole_data();
    void messageArrivesWhole();
    void oversizedFrameIsDropped();
    void namesCarryTheUser();

private:
    SingleApplication* m_app;
};

void TestSingleApplication::firstInstanceCannotMessageItself()
{
    // Although a socket file already sat at the server's path, this process still counts as the
    // first instance.
    QVERIFY(!m_app->isRunning());
    // With no earlier instance to hand the message to, sending fails.
    QVERIFY(!m_app->sendMessage(QStringLiteral("hello")));
}

void TestSingleApplication::messageArrivesWhole_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("firstPiece"); // bytes written before a pause
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QString() << 0 << QString();
    QTest::newRow("arguments") << QStringLiteral("a\nb\n") << 0 << QStringLiteral("a\nb\n");
    // Cutting after 2 bytes splits the 4-byte length header, so the server must wait for the rest
    // of the header before it knows the length.
    QTest::newRow("header split") << QStringLiteral("x\n") << 2 << QStringLiteral("x\n");
    // Cutting after 7 bytes gets past the header into the text; the second piece completes the
    // message.
    QTest::newRow("text split") << QStringLiteral("Grüße ✓\n") << 7 << QStringLiteral("Grüße ✓\n");
    // The message handed on stops at the first zero character, so "cd" is lost.
    QTest::newRow("zero byte ends it") << QStringLiteral("ab") + QChar(0) + QStringLiteral("cd") << 0
                                       << QStringLiteral("ab");
}

void TestSingleApplication::messageArrivesWhole()
{
    QFETCH(QString, message);
    QFETCH(int, firstPiece);
    QFETCH(QString, expected);

    // The spy is made before connecting so that no emission is missed.
    QSignalSpy received(m_app, &SingleApplication::messageAvailable);
    QLocalSocket client;
    client.connectToServer(InstanceNames::serverName(testKey()));
    QTRY_COMPARE(client.state(), QLocalSocket::ConnectedState);

    const QByteArray frame = InstanceMessageFrame::encode(message);
    if (firstPiece > 0) {
        client.write(frame.left(firstPiece));
        client.flush();
        QTest::qWait(50);
        // After a 50 ms pause a partial frame must still have produced no message.
        QCOMPARE(received.size(), 0);
        client.write(frame.mid(firstPiece));
    } else {
        client.write(frame);
    }
    client.flush();
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(0).toString(), expected);
    QTRY_VERIFY(client.bytesAvailable() > 0);
    // The reply is a single acknowledgement byte, sent after the message is emitted.
    QCOMPARE(client.read(1), QByteArray(1, InstanceMessageFrame::acknowledgement));
}

void TestSingleApplication::oversizedFrameIsDropped()
{
    QSignalSpy received(m_app, &SingleApplication::messageAvailable);
    QLocalSocket client;
    client.connectToServer(InstanceNames::serverName(testKey()));
    QTRY_COMPARE(client.state(), QLocalSocket::ConnectedState);
    QByteArray header(4, '\0');
    // The header claims one byte more than maxPayload, and only 1024 bytes follow; the server must
    // drop the client on the header alone.
    qToBigEndian<quint32>(quint32(InstanceMessageFrame::maxPayload + 1), header.data());
    client.write(header + QByteArray(1024, 'x'));
    client.flush();
    // The server closing the connection is the only sign that the frame was refused.
    QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(received.size(), 0);
}

void TestSingleApplication::namesCarryTheUser()
{
    const QString name = InstanceNames::serverName(QStringLiteral("Quorvane 3.5.0"));
    QVERIFY(name.contains(QStringLiteral("uid")));
    QVERIFY(name.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")));
    // Keys that differ only in version give different server names, so those instances do not find
    // each other.
    QVERIFY(InstanceNames::serverName(QStringLiteral("Quorvane 3.5.1")) != name);
}

int main(int argc, char* argv[])
{
    // The offscreen platform lets the test run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TemporaryHome home;
    // A socket file left by a crashed instance.
    {
        // A plain file is created at the server's path before the application starts; exit code 2
        // marks a failed setup rather than a failed test.
        QFile stale(InstanceNames::serverName(testKey()));
        if (!stale.open(QIODevice::WriteOnly))
            return 2;
    }
    SingleApplication app(argc, argv, testKey());
    TestSingleApplication test(&app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleapplication.moc"
