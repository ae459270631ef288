#pragma once

#include "tests/support/FixtureRequest.h"
#include "tests/support/FixtureResponse.h"
#include "tests/support/FixtureRoute.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

class FixtureHttpState;
class QTcpSocket;

// One accepted connection of the fixture server, living on the server's
// thread. It reads requests one after another (keep-alive, pipelining),
// records each and answers it as its route says.
class FixtureHttpConnection : public QObject
{
public:
    FixtureHttpConnection(QTcpSocket* socket, std::shared_ptr<FixtureHttpState> state, QObject* parent);

    // Answers the request that a stall() kept waiting on this connection,
    // when it matches route, as response says.
    void answerStalled(const FixtureRoute& route, const FixtureResponse& response);

private:
    enum class Parse { Incomplete, Complete, Invalid };

    void readAvailable();
    void processNext();
    Parse parseRequest(FixtureRequest& request, int& consumed) const;
    bool parseTarget(FixtureRequest& request) const;
    static Parse parseChunkedBody(const QByteArray& data, int from, QByteArray& body, int& end);
    void answer(const FixtureRequest& request, FixtureResponse response);
    QByteArray headBlock(const FixtureRequest& request, const FixtureResponse& response, qint64 contentLength,
                         bool close) const;
    void sendPieces(QList<QByteArray> pieces, int intervalMs, bool finishChunked, bool cut, bool close);
    void finishAnswer(bool close);
    void refuse(int status);
    void closeGracefully();

    QTcpSocket* m_socket;
    std::shared_ptr<FixtureHttpState> m_state;
    QByteArray m_buffer;
    int m_connectionId;
    int m_requestsSeen = 0;
    bool m_busy = false; // answering (or stalled on) a request: later bytes wait in the buffer
    bool m_closing = false;
    // The request a stall() keeps waiting, until answerStalled().
    std::optional<FixtureRequest> m_stalled;
};
