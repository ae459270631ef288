#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

// What the fixture server answers to one request. Build it with the static
// makers and chain the with...() setters:
//
//   FixtureResponse::file("checking/google_page1.html").withHeader("Set-Cookie", "a=1")
//   FixtureResponse::redirect("/other", 302).withDelay(200)
//   FixtureResponse::bytes("0123456789").withCutBody(4)
struct FixtureResponse
{
    enum class Mode {
        Answer,           // status line, headers and body
        Stall,            // read the request, never answer (the connection stays open)
        Drop,             // close the connection without answering
        HeadersThenStall, // status line and headers (with the full Content-Length), then nothing
        CutBody,          // full Content-Length, only cutAfterBytes of the body, then close
    };

    Mode mode = Mode::Answer;
    int status = 200;
    QByteArray reason;                            // empty: the standard phrase of the status
    QList<QPair<QByteArray, QByteArray>> headers; // sent in order; repeats allowed (several Set-Cookie)
    QByteArray body;
    QString bodyFile;             // when set, the body is read from this file at answer time (see resolveDataPath)
    QByteArray contentType;       // empty: "text/html" when there is a body, none otherwise
    int delayMs = 0;              // wait before answering (or stalling, or dropping)
    int cutAfterBytes = 0;        // CutBody: body bytes sent before the close
    bool chunked = false;         // Transfer-Encoding: chunked instead of Content-Length
    int paceBytes = 0;            // > 0: send the body in pieces of this size ...
    int paceIntervalMs = 0;       // ... with this pause between pieces (slow transfers, progress)
    bool acceptRanges = false;    // honour "Range: bytes=a-[b]" with 206 + Content-Range (416 when out of range)
    bool closeConnection = false; // "Connection: close" and close after the answer

    // 200 with the given body.
    static FixtureResponse bytes(const QByteArray& body, const QByteArray& contentType = QByteArray());
    // 200 with the body read from a file; a relative path is taken below tests/data.
    static FixtureResponse file(const QString& path, const QByteArray& contentType = QByteArray());
    // Any status with an optional body.
    static FixtureResponse answer(int status, const QByteArray& body = QByteArray());
    // A redirect to location (sent verbatim, so relative locations stay relative).
    static FixtureResponse redirect(const QByteArray& location, int status = 302);
    static FixtureResponse stall();
    static FixtureResponse drop();

    FixtureResponse& withHeader(const QByteArray& name, const QByteArray& value);
    FixtureResponse& withCookie(const QByteArray& setCookieValue);
    FixtureResponse& withDelay(int ms);
    FixtureResponse& withCutBody(int bytesSent);
    FixtureResponse& withHeadersThenStall();
    FixtureResponse& withChunked(bool on = true);
    FixtureResponse& withPacing(int bytes, int intervalMs);
    FixtureResponse& withRanges(bool on = true);
    FixtureResponse& withClose(bool on = true);
    FixtureResponse& withReason(const QByteArray& phrase);

    // A relative path is resolved below the project's tests/data folder.
    static QString resolveDataPath(const QString& path);
};

// Usable as a column of QtTest data tables.
Q_DECLARE_METATYPE(FixtureResponse)
