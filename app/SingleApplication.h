#pragma once

#include <QApplication>
#include <QSharedMemory>
#include <QString>

class QLocalServer;
class QLocalSocket;

// An application object that finds out whether another instance with the
// same key runs (a shared-memory segment held by the first instance) and
// passes text messages to it over a local socket.
//
// Names are private to the user; a segment or socket left behind by a
// crashed instance is cleared, so a crash never blocks later launches. The
// first instance reads messages as they arrive, without blocking its event
// loop, and answers each whole message with an acknowledgement, so a sender
// knows that the message was taken.
class SingleApplication : public QApplication
{
    Q_OBJECT

public:
    SingleApplication(int& argc, char* argv[], const QString& key);
    ~SingleApplication() override;

    // True when another instance already held the segment at start.
    bool isRunning() const;
    // Hands the message to the instance that runs the server; false when
    // there is none or it did not take the message within the time-outs.
    bool sendMessage(const QString& message);

public slots:
    // Takes the pending connections of the server.
    void receiveMessage();

signals:
    void messageAvailable(QString message);

protected:
    // The same within timeoutMs in all (connecting, writing, the answer).
    bool sendMessageWithin(const QString& message, int timeoutMs);
    // Takes the segment and starts the server, unless another live instance
    // holds the segment. True when this process is now the first instance.
    bool becomeFirstInstance();
    bool isFirstInstance() const;

private:
    void readFrom(QLocalSocket* socket);
    void clearStaleSegment();

    bool instanceRunning = false;
    QString instanceKey;
    QSharedMemory instanceMemory;
    QLocalServer* messageServer = nullptr;
};
