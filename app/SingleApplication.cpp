#include "app/SingleApplication.h"

#include "app/InstanceMessageFrame.h"
#include "app/InstanceNames.h"
#include "app/LogVerbosity.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace {

// Each step of sendMessage() waits this long.
constexpr int stepTimeoutMs = 1000;
// A connection that has not delivered a whole message by then is dropped.
constexpr int receiveTimeoutMs = 5000;
const char* const bufferProperty = "_quorvane_frame_buffer";

} // namespace

SingleApplication::SingleApplication(int& argc, char* argv[], const QString& key)
    : QApplication(argc, argv), instanceKey(key)
{
    instanceMemory.setKey(InstanceNames::memoryKey(instanceKey));
    clearStaleSegment();
    if (instanceMemory.attach(QSharedMemory::ReadWrite)) {
        instanceRunning = true;
        return;
    }
    instanceRunning = false;
    becomeFirstInstance();
}

SingleApplication::~SingleApplication()
{
    if (messageServer)
        messageServer->close();
}

void SingleApplication::clearStaleSegment()
{
    // A segment whose owner crashed has no process attached. Attaching and
    // detaching once removes such a segment (the last detach frees it); a
    // segment of a live instance stays, since that instance is attached.
    QSharedMemory stale(instanceMemory.key());
    if (stale.attach())
        stale.detach();
}

bool SingleApplication::becomeFirstInstance()
{
    if (messageServer)
        return true;
    if (instanceMemory.isAttached())
        instanceMemory.detach();
    clearStaleSegment();
    if (!instanceMemory.create(1, QSharedMemory::ReadWrite))
        return false;

    const QString name = InstanceNames::serverName(instanceKey);
    messageServer = new QLocalServer(this);
    // Only this user may connect.
    messageServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(messageServer, &QLocalServer::newConnection, this, &SingleApplication::receiveMessage);
    // We hold the segment, so a socket file of that name is a crashed
    // instance's leftover; without removing it listen() fails.
    QLocalServer::removeServer(name);
    if (!messageServer->listen(name))
        qCInfo(lcProgram, "single instance: cannot listen on %s: %s", qPrintable(name),
               qPrintable(messageServer->errorString()));
    instanceRunning = false;
    return true;
}

bool SingleApplication::isFirstInstance() const
{
    return messageServer && messageServer->isListening();
}

bool SingleApplication::isRunning() const
{
    return instanceRunning;
}

bool SingleApplication::sendMessage(const QString& message)
{
    return sendMessageWithin(message, 2 * stepTimeoutMs);
}

bool SingleApplication::sendMessageWithin(const QString& message, int timeoutMs)
{
    if (!instanceRunning)
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(InstanceNames::serverName(instanceKey));
    if (!socket.waitForConnected(std::min<qint64>(stepTimeoutMs, deadline.remainingTime())))
        return false;
    socket.write(InstanceMessageFrame::encode(message));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime()))))
            return false;
    }
    // The answer says the running instance took the whole message; a hung
    // instance whose socket merely buffered the bytes does not count.
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            return false;
    }
    char answer = 0;
    const bool taken = socket.getChar(&answer) && answer == InstanceMessageFrame::acknowledgement;
    socket.disconnectFromServer();
    return taken;
}

void SingleApplication::receiveMessage()
{
    while (QLocalSocket* socket = messageServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(receiveTimeoutMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void SingleApplication::readFrom(QLocalSocket* socket)
{
    QByteArray buffer = socket->property(bufferProperty).toByteArray() + socket->readAll();
    QString message;
    switch (InstanceMessageFrame::take(buffer, &message)) {
    case InstanceMessageFrame::Result::Incomplete:
        socket->setProperty(bufferProperty, buffer);
        return;
    case InstanceMessageFrame::Result::Invalid:
        qCInfo(lcProgram, "single instance: dropped an oversized message");
        socket->abort();
        return;
    case InstanceMessageFrame::Result::Complete:
        break;
    }
    socket->setProperty(bufferProperty, QByteArray());
    // One message per connection: anything after it is ignored.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->putChar(InstanceMessageFrame::acknowledgement);
    socket->flush();
    socket->disconnectFromServer();
    emit messageAvailable(message);
}
