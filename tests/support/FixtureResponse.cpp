/*
 * Implements the static makers and chained setters of FixtureResponse. Each maker starts from a
 * default response (200, Answer mode, no body) and sets only its own fields. Each with...() setter
 * changes one aspect and returns the same object, so calls chain in any order. The file maker
 * stores only a path, resolved against the test data folder, and never reads the file. The build
 * stops unless QUORVANE_TEST_DATA_DIR is defined.
 */
#include "tests/support/FixtureResponse.h"

#include <QDir>

#ifndef QUORVANE_TEST_DATA_DIR
#error "QUORVANE_TEST_DATA_DIR must name the tests/data folder"
#endif

FixtureResponse FixtureResponse::bytes(const QByteArray& body, const QByteArray& contentType)
{
    FixtureResponse response;
    response.body = body;
    response.contentType = contentType;
    return response;
}

FixtureResponse FixtureResponse::file(const QString& path, const QByteArray& contentType)
{
    FixtureResponse response;
    // A relative name such as "checking/google_page1.html" is joined under the data folder here;
    // an empty or absolute path is stored unchanged.
    response.bodyFile = resolveDataPath(path);
    response.contentType = contentType;
    return response;
}

FixtureResponse FixtureResponse::answer(int status, const QByteArray& body)
{
    FixtureResponse response;
    response.status = status;
    response.body = body;
    return response;
}

FixtureResponse FixtureResponse::redirect(const QByteArray& location, int status)
{
    FixtureResponse response;
    response.status = status;
    // The location is not rewritten, so "/other" stays relative; there is no body, so contentType
    // stays empty.
    response.headers.append({QByteArrayLiteral("Location"), location});
    return response;
}

FixtureResponse FixtureResponse::stall()
{
    FixtureResponse response;
    response.mode = Mode::Stall;
    return response;
}

FixtureResponse FixtureResponse::drop()
{
    FixtureResponse response;
    response.mode = Mode::Drop;
    return response;
}

FixtureResponse& FixtureResponse::withHeader(const QByteArray& name, const QByteArray& value)
{
    // Headers are appended, never replaced, so naming a header twice sends it twice, as with
    // several Set-Cookie lines.
    headers.append({name, value});
    return *this;
}

FixtureResponse& FixtureResponse::withCookie(const QByteArray& setCookieValue)
{
    return withHeader(QByteArrayLiteral("Set-Cookie"), setCookieValue);
}

FixtureResponse& FixtureResponse::withDelay(int ms)
{
    delayMs = ms;
    return *this;
}

// The mode setters overwrite each other, so the last of withCutBody and withHeadersThenStall wins;
// cutAfterBytes stays set either way.
FixtureResponse& FixtureResponse::withCutBody(int bytesSent)
{
    mode = Mode::CutBody;
    cutAfterBytes = bytesSent;
    return *this;
}

FixtureResponse& FixtureResponse::withHeadersThenStall()
{
    mode = Mode::HeadersThenStall;
    return *this;
}

FixtureResponse& FixtureResponse::withChunked(bool on)
{
    chunked = on;
    return *this;
}

FixtureResponse& FixtureResponse::withPacing(int bytes, int intervalMs)
{
    paceBytes = bytes;
    paceIntervalMs = intervalMs;
    return *this;
}

FixtureResponse& FixtureResponse::withRanges(bool on)
{
    acceptRanges = on;
    return *this;
}

FixtureResponse& FixtureResponse::withClose(bool on)
{
    closeConnection = on;
    return *this;
}

FixtureResponse& FixtureResponse::withReason(const QByteArray& phrase)
{
    reason = phrase;
    return *this;
}

QString FixtureResponse::resolveDataPath(const QString& path)
{
    // An empty path must stay empty, since an empty bodyFile means the inline body is used.
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    // With a data folder of "/x/tests/data", "a/b.html" becomes "/x/tests/data/a/b.html".
    return QDir(QStringLiteral(QUORVANE_TEST_DATA_DIR)).filePath(path);
}
