/*
 * Serves one accepted socket of a test HTTP server. Incoming bytes are buffered and parsed into
 * one request at a time. Each request is handed to the shared state, which records it and returns
 * a scripted response, and the response is then sent: delayed, paced, chunked, cut short, stalled
 * or dropped. m_busy keeps a single request in flight, so pipelined requests wait in the buffer
 * until finishAnswer clears it and calls processNext again. Closing sets both m_busy and
 * m_closing, and the socket's disconnected signal deletes the connection.
 */
#include "tests/support/FixtureHttpConnection.h"

#include "tests/support/FixtureHttpState.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

namespace {

// Bounds that keep a confused client from making the server buffer forever.
constexpr int maxHeaderBytes = 64 * 1024;
constexpr int maxBodyBytes = 16 * 1024 * 1024;
// Twice the largest body allows one full request plus pipelined data behind it before the
// connection is aborted.
constexpr int maxBufferedBytes = 2 * maxBodyBytes;
// This is the piece size for chunked bodies when no pacing is set, so a 10000-byte body goes out
// as pieces of 4096, 4096 and 1808 bytes.
constexpr int chunkPieceBytes = 4096;

QByteArray standardReason(int status)
{
    static const QHash<int, QByteArray> reasons = {
        {200, "OK"},
        {201, "Created"},
        {204, "No Content"},
        {206, "Partial Content"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {407, "Proxy Authentication Required"},
        {413, "Payload Too Large"},
        {416, "Range Not Satisfiable"},
        {431, "Request Header Fields Too Large"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
    };
    // A status missing from the table gets the reason "Status".
    return reasons.value(status, QByteArrayLiteral("Status"));
}

bool hasResponseHeader(const FixtureResponse& response, const QByteArray& name)
{
    // Names are compared without case, so a scripted header in any case suppresses the default one
    // of that name.
    for (const auto& field : response.headers) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// "bytes=a-b", "bytes=a-" or "bytes=-n" against a body of total bytes.
bool parseRange(const QByteArray& value, qint64 total, qint64& first, qint64& last)
{
    QByteArray rangeText = value.trimmed();
    // Only a single range is accepted; a list such as "bytes=0-1,5-9" is refused and leads to a
    // 416.
    if (!rangeText.toLower().startsWith("bytes=") || rangeText.contains(','))
        return false;
    rangeText = rangeText.mid(6).trimmed();
    const int dash = rangeText.indexOf('-');
    if (dash < 0)
        return false;
    const QByteArray from = rangeText.left(dash).trimmed();
    const QByteArray to = rangeText.mid(dash + 1).trimmed();
    bool okFrom = true;
    bool okTo = true;
    if (from.isEmpty()) {
        const qint64 suffix = to.toLongLong(&okTo);
        if (!okTo || suffix <= 0 || total == 0)
            return false;
        // A suffix range counts from the end. With a 1000-byte body, "bytes=-200" gives 800..999,
        // and a suffix larger than the body starts at 0.
        first = qMax<qint64>(0, total - suffix);
        last = total - 1;
        return true;
    }
    first = from.toLongLong(&okFrom);
    // An open end or an end past the body is clamped to the last byte: "bytes=900-2000" on 1000
    // bytes gives 900..999.
    last = to.isEmpty() ? total - 1 : qMin(to.toLongLong(&okTo), total - 1);
    // A start at or past the end, such as "bytes=1000-" on 1000 bytes, fails here and becomes a
    // 416.
    return okFrom && okTo && first >= 0 && first < total && last >= first;
}

QByteArray chunkFrame(const QByteArray& piece)
{
    // The chunk size is written in hex, so a 4096-byte piece is framed as "1000\r\n", the bytes,
    // then "\r\n".
    return QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
}

} // namespace

FixtureHttpConnection::FixtureHttpConnection(QTcpSocket* socket, std::shared_ptr<FixtureHttpState> state,
                                             QObject* parent)
    : QObject(parent), m_socket(socket), m_state(std::move(state)), m_connectionId(m_state->nextConnectionId())
{
    // Parenting the socket to this object makes it go away together with the connection.
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { readAvailable(); });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { deleteLater(); });
    // Bytes that arrived before the signals were connected are read now, since no readyRead would
    // come for them.
    readAvailable();
}

void FixtureHttpConnection::readAvailable()
{
    m_buffer += m_socket->readAll();
    if (m_buffer.size() > maxBufferedBytes) {
        // The request is not parsed and no response is sent; the connection is simply aborted.
        m_socket->abort();
        deleteLater();
        return;
    }
    processNext();
}

void FixtureHttpConnection::processNext()
{
    // While busy or closing, new bytes only accumulate, so pipelined requests are kept for later.
    if (m_busy || m_closing || m_buffer.isEmpty())
        return;
    FixtureRequest request;
    int consumed = 0;
    const Parse parse = parseRequest(request, consumed);
    if (parse == Parse::Incomplete)
        return;
    if (parse == Parse::Invalid) {
        // An invalid request is not removed from the buffer, but refuse closes the connection, so
        // the buffer is never parsed again.
        refuse(400);
        return;
    }
    // Only a complete request's bytes are consumed, so a partial one is parsed again from the
    // start once more bytes arrive.
    m_buffer.remove(0, consumed);
    request.arrival = QDateTime::currentDateTimeUtc();
    request.elapsedMs = m_state->elapsedMs();
    request.localPort = m_socket->localPort();
    request.connectionId = m_connectionId;
    // The index counts the requests of this connection from 0, in the order they were read.
    request.indexOnConnection = m_requestsSeen++;
    const FixtureResponse response = m_state->record(request);
    // Busy is set before a delayed answer, so requests arriving during the delay wait for it. The
    // lambda captures copies of the request and the response.
    m_busy = true;
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, Qt::PreciseTimer, this,
                           [this, request, response] { answer(request, response); });
    else
        answer(request, response);
}

FixtureHttpConnection::Parse FixtureHttpConnection::parseRequest(FixtureRequest& request, int& consumed) const
{
    const int headerEnd = m_buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return m_buffer.size() > maxHeaderBytes ? Parse::Invalid : Parse::Incomplete;
    if (headerEnd > maxHeaderBytes)
        return Parse::Invalid;
    // Lines are split on LF, and a trailing CR is removed from each, so lines ending in a bare LF
    // are also read.
    const QList<QByteArray> lines = m_buffer.left(headerEnd).split('\n');
    request.requestLine = lines.first();
    if (request.requestLine.endsWith('\r'))
        request.requestLine.chop(1);
    const QList<QByteArray> parts = request.requestLine.split(' ');
    if (parts.size() != 3 || parts.at(0).isEmpty() || parts.at(1).isEmpty() || !parts.at(2).startsWith("HTTP/"))
        return Parse::Invalid;
    request.method = parts.at(0);
    request.target = parts.at(1);
    request.version = parts.at(2);
    for (int i = 1; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        const int colon = line.indexOf(':');
        // A line with no colon, or with nothing before it, makes the whole request invalid.
        if (colon <= 0)
            return Parse::Invalid;
        request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    if (!parseTarget(request))
        return Parse::Invalid;

    const int bodyStart = headerEnd + 4;
    // A chunked body is used even when Content-Length is also present.
    if (request.header("Transfer-Encoding").toLower().contains("chunked")) {
        int end = 0;
        const Parse chunks = parseChunkedBody(m_buffer, bodyStart, request.body, end);
        consumed = end;
        return chunks;
    }
    qint64 length = 0;
    // Without a Content-Length header the length stays 0, so the request has an empty body.
    if (request.hasHeader("Content-Length")) {
        bool ok = false;
        length = request.header("Content-Length").toLongLong(&ok);
        if (!ok || length < 0 || length > maxBodyBytes)
            return Parse::Invalid;
    }
    if (m_buffer.size() - bodyStart < length)
        return Parse::Incomplete;
    // length is at most maxBodyBytes at this point, so the int casts keep its value.
    request.body = m_buffer.mid(bodyStart, int(length));
    consumed = bodyStart + int(length);
    return Parse::Complete;
}

bool FixtureHttpConnection::parseTarget(FixtureRequest& request) const
{
    const QByteArray& target = request.target;
    QByteArray scheme = QByteArrayLiteral("http");
    QByteArray authority;
    QByteArray rest;
    // For CONNECT the whole target is the authority, and a tunnel request counts as going through
    // a proxy.
    if (request.method == "CONNECT") {
        // Authority form: the client wants a tunnel; recorded, never opened.
        request.viaProxy = true;
        scheme = QByteArrayLiteral("https");
        authority = target;
    } else if (target.startsWith('/') || target == "*") {
        authority = request.header("Host");
        rest = target;
    } else {
        const int sep = target.indexOf("://");
        if (sep <= 0)
            return false;
        scheme = target.left(sep).toLower();
        if (scheme != "http" && scheme != "https")
            return false;
        request.viaProxy = true;
        int end = sep + 3;
        // The authority runs up to the first '/', '?' or '#' after "://".
        while (end < target.size() && target.at(end) != '/' && target.at(end) != '?' && target.at(end) != '#')
            ++end;
        authority = target.mid(sep + 3, end - sep - 3);
        rest = target.mid(end);
    }
    const int hash = rest.indexOf('#');
    // A fragment is dropped before the query is split off, so it reaches neither the path nor the
    // query.
    if (hash >= 0)
        rest.truncate(hash);
    const int question = rest.indexOf('?');
    // hasQuery separates "/p?" (an empty query) from "/p" (none at all).
    request.hasQuery = question >= 0;
    request.path = QString::fromLatin1(question >= 0 ? rest.left(question) : rest);
    request.query = question >= 0 ? QString::fromLatin1(rest.mid(question + 1)) : QString();
    // An empty path becomes "/", except for CONNECT, which has no path.
    if (request.path.isEmpty() && request.method != "CONNECT")
        request.path = QStringLiteral("/");

    const QUrl base(QString::fromLatin1(scheme + "://" + authority));
    request.host = base.host().toLower();
    // With no port given, the port comes from the scheme: 443 for https, 80 otherwise.
    request.port = base.port(scheme == "https" ? 443 : 80);
    request.url = QUrl::fromEncoded(scheme + "://" + authority + request.pathAndQuery().toLatin1());
    return true;
}

FixtureHttpConnection::Parse FixtureHttpConnection::parseChunkedBody(const QByteArray& data, int from, QByteArray& body,
                                                                     int& end)
{
    int pos = from;
    while (true) {
        const int lineEnd = data.indexOf("\r\n", pos);
        if (lineEnd < 0)
            return data.size() - pos > 1024 ? Parse::Invalid : Parse::Incomplete;
        QByteArray sizeText = data.mid(pos, lineEnd - pos);
        const int extension = sizeText.indexOf(';');
        if (extension >= 0)
            sizeText.truncate(extension);
        bool ok = false;
        const qint64 size = sizeText.trimmed().toLongLong(&ok, 16);
        // The limit counts the body collected so far plus this chunk, so many small chunks cannot
        // pass it either.
        if (!ok || size < 0 || body.size() + size > maxBodyBytes)
            return Parse::Invalid;
        pos = lineEnd + 2;
        if (size == 0) {
            // Trailers, if any, end with an empty line.
            if (data.mid(pos, 2) == "\r\n") {
                end = pos + 2;
                return Parse::Complete;
            }
            const int trailersEnd = data.indexOf("\r\n\r\n", pos);
            if (trailersEnd < 0)
                return Parse::Incomplete;
            end = trailersEnd + 4;
            return Parse::Complete;
        }
        // The chunk's data and its CRLF must both have arrived before any of it is taken.
        if (data.size() < pos + size + 2)
            return Parse::Incomplete;
        body += data.mid(pos, int(size));
        pos += int(size) + 2;
    }
}

void FixtureHttpConnection::answer(const FixtureRequest& request, FixtureResponse response)
{
    using Mode = FixtureResponse::Mode;
    if (response.mode == Mode::Stall) {
        // Stays busy: nothing more is read or answered on this connection
        // unless the test answers it at last.
        m_stalled = request;
        // m_busy stays set, so nothing more is read or answered until answerStalled, or the socket
        // closes.
        return;
    }
    if (response.mode == Mode::Drop) {
        closeGracefully();
        return;
    }

    if (!response.bodyFile.isEmpty()) {
        QFile file(response.bodyFile);
        if (file.open(QIODevice::ReadOnly)) {
            // The body file is read at answer time, so a file missing then turns into a 500 with a
            // short text body.
            response.body = file.readAll();
        } else {
            qWarning("FixtureHttpServer: cannot read fixture file %s", qPrintable(response.bodyFile));
            response.status = 500;
            response.body = "fixture file missing: " + response.bodyFile.toUtf8();
        }
    }

    if (response.acceptRanges) {
        response.headers.append({QByteArrayLiteral("Accept-Ranges"), QByteArrayLiteral("bytes")});
        const QByteArray range = request.header("Range");
        // A range is applied only to a 200 response, and Accept-Ranges is sent whether or not the
        // request had a Range header.
        if (!range.isEmpty() && response.status == 200) {
            const qint64 total = response.body.size();
            qint64 first = 0;
            qint64 last = 0;
            if (parseRange(range, total, first, last)) {
                response.status = 206;
                response.body = response.body.mid(int(first), int(last - first + 1));
                response.headers.append({QByteArrayLiteral("Content-Range"), "bytes " + QByteArray::number(first) +
                                                                                 '-' + QByteArray::number(last) + '/' +
                                                                                 QByteArray::number(total)});
            } else {
                response.status = 416;
                response.body.clear();
                response.headers.append({QByteArrayLiteral("Content-Range"), "bytes */" + QByteArray::number(total)});
            }
        }
    }

    const QByteArray connectionHeader = request.header("Connection").toLower();
    // The connection closes when the script asks for it, when the client sends "close", for
    // CONNECT, and for HTTP/1.0 unless it asked for keep-alive.
    bool close = response.closeConnection || connectionHeader.contains("close") || request.method == "CONNECT" ||
                 (request.version == "HTTP/1.0" && !connectionHeader.contains("keep-alive"));
    // A HEAD request gets the same headers, including the full Content-Length, but no body.
    const bool sendBody = request.method != "HEAD";
    const bool cut = response.mode == Mode::CutBody;
    if (cut)
        close = true;

    // Content-Length is the full body size even for CutBody, so the client receives fewer bytes
    // than announced before the close.
    m_socket->write(headBlock(request, response, response.body.size(), close));
    if (response.mode == Mode::HeadersThenStall) {
        m_socket->flush();
        // The headers are sent and the connection stays busy with no body; only answerStalled or a
        // close ends this, and answerStalled acts only on m_stalled.
        return;
    }

    QByteArray payload = sendBody ? response.body : QByteArray();
    // cutAfterBytes is bounded to 0..payload size, so a negative value sends no body and an
    // oversized one sends all of it.
    if (cut)
        payload.truncate(qBound(0, response.cutAfterBytes, int(payload.size())));
    const int pieceBytes = response.paceBytes > 0 ? response.paceBytes : (response.chunked ? chunkPieceBytes : 0);
    QList<QByteArray> pieces;
    // With neither pacing nor chunking, the body goes out as a single write; an empty body writes
    // nothing.
    if (pieceBytes <= 0) {
        if (!payload.isEmpty())
            pieces.append(payload);
    } else {
        for (int at = 0; at < payload.size(); at += pieceBytes)
            pieces.append(payload.mid(at, pieceBytes));
    }
    // HEAD responses get no chunk framing and no final zero chunk, even when chunked.
    const bool chunkFraming = response.chunked && sendBody;
    if (chunkFraming) {
        for (QByteArray& piece : pieces)
            piece = chunkFrame(piece);
    }
    // The interval applies only when pacing is set; plain chunking sends every piece at once.
    sendPieces(pieces, response.paceBytes > 0 ? response.paceIntervalMs : 0, chunkFraming, cut, close);
}

QByteArray FixtureHttpConnection::headBlock(const FixtureRequest& request, const FixtureResponse& response,
                                            qint64 contentLength, bool close) const
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                      (response.reason.isEmpty() ? standardReason(response.status) : response.reason) + "\r\n";
    for (const auto& field : response.headers)
        head += field.first + ": " + field.second + "\r\n";
    if (!hasResponseHeader(response, "Content-Type")) {
        // A scripted content type is used first; otherwise text/html is named only when there is a
        // body.
        if (!response.contentType.isEmpty())
            head += "Content-Type: " + response.contentType + "\r\n";
        else if (contentLength > 0)
            head += "Content-Type: text/html\r\n";
    }
    // A chunked response gets no Content-Length from here.
    if (response.chunked) {
        if (!hasResponseHeader(response, "Transfer-Encoding"))
            head += "Transfer-Encoding: chunked\r\n";
    } else if (!hasResponseHeader(response, "Content-Length")) {
        head += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    }
    if (!hasResponseHeader(response, "Connection"))
        head += close ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    // Requests that came through a proxy also get a Proxy-Connection header that matches the close
    // decision.
    if (request.viaProxy && !hasResponseHeader(response, "Proxy-Connection"))
        head += close ? "Proxy-Connection: close\r\n" : "Proxy-Connection: keep-alive\r\n";
    return head + "\r\n";
}

void FixtureHttpConnection::sendPieces(QList<QByteArray> pieces, int intervalMs, bool finishChunked, bool cut,
                                       bool close)
{
    if (intervalMs <= 0) {
        for (const QByteArray& piece : pieces)
            m_socket->write(piece);
        pieces.clear();
    } else if (!pieces.isEmpty()) {
        // One piece is sent now, and the rest are passed by copy to the next timer call, so each
        // call sends one piece.
        m_socket->write(pieces.takeFirst());
        if (!pieces.isEmpty()) {
            QTimer::singleShot(intervalMs, Qt::PreciseTimer, this,
                               [=] { sendPieces(pieces, intervalMs, finishChunked, cut, close); });
            return;
        }
    }
    if (cut) {
        // A cut body ends with a close and never with the zero chunk, so the client sees the
        // stream end early.
        closeGracefully();
        return;
    }
    // The zero-size chunk with its empty trailer line ends a chunked body.
    if (finishChunked)
        m_socket->write("0\r\n\r\n");
    finishAnswer(close);
}

void FixtureHttpConnection::answerStalled(const FixtureRoute& route, const FixtureResponse& response)
{
    // This acts only when a request is stalled and the route matches it; otherwise the call is
    // ignored.
    if (!m_stalled || !route.matches(*m_stalled))
        return;
    // Clearing m_stalled makes a second call for the same request do nothing. m_busy stays set
    // until this answer finishes.
    const FixtureRequest request = *std::exchange(m_stalled, std::nullopt);
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, Qt::PreciseTimer, this,
                           [this, request, response] { answer(request, response); });
    else
        answer(request, response);
}

void FixtureHttpConnection::finishAnswer(bool close)
{
    if (close) {
        closeGracefully();
        return;
    }
    // Clearing busy and calling processNext answers any pipelined request already in the buffer.
    m_busy = false;
    processNext();
}

void FixtureHttpConnection::refuse(int status)
{
    // The refusal carries no body and always asks for the close that follows.
    m_socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + standardReason(status) +
                    "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    closeGracefully();
}

void FixtureHttpConnection::closeGracefully()
{
    m_closing = true;
    // Setting busy as well as closing makes processNext ignore any further bytes.
    // disconnectFromHost waits for pending writes before the socket closes.
    m_busy = true;
    m_socket->disconnectFromHost();
}
