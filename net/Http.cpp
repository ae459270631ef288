/*
 * Runs HTTP transfers through a QNetworkAccessManager in the object's own thread: blocking page
 * fetches (GET, POST, HEAD) and file downloads or resumes reported by signals. jumpToURL sends
 * each request and each redirect. The reply's header is judged once by handleResponseHeader, from
 * onMetaDataChanged or else from onFinished. Body chunks go through onReadyRead into the target
 * file or m_pageBytes, and onFinished turns the outcome into an error code for finishFileTransfer
 * or finishPageOperation. m_reply names the one live reply, so handlers of a replaced reply return
 * at once.
 */
#include "net/Http.h"

#include "net/TextHelpers.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>

#include <limits>
#include <memory>

namespace {

// Shared by every object without a user agent of its own.
QString HTTP_GLOBAL_USER_AGENT;
// Guards the shared user agent, which setGlobalUserAgent and requestFields may reach from
// different threads.
QMutex globalUserAgentMutex;

// A page fetch keeps its body in memory; nothing the program fetches comes
// near this, so a larger answer is treated as a failure.
constexpr qint64 MaxPageBytes = 64 * 1024 * 1024;
// How long a waiting worker gives the owner thread to wind up an aborted fetch.
constexpr int AbortGraceMs = 5000;
// Tries to find a free numbered name when another process keeps taking them.
constexpr int MaxRenameTries = 1000;

// Only these statuses go to followRedirect; any other status except 200 and 206 is refused by
// acceptResponse.
bool isObjectMoved(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307;
}

// Narrows Qt's 64-bit byte counts for the int fields: 3,000,000,000 becomes 2,147,483,647.
int clampToInt(qint64 value)
{
    return int(qBound(qint64(std::numeric_limits<int>::min()), value, qint64(std::numeric_limits<int>::max())));
}

// Plain http addresses as the helpers define them, plus https ones.
bool acceptsFileUrl(const QUrl& url)
{
    const QString text = url.toString();
    if (validURL(text, false))
        return true;
    return text.startsWith(QLatin1String("https://")) && QUrl(text).isValid();
}

// Page text stops at the first zero byte: the body "ab\0cd" is returned as "ab".
QByteArray bodyUpToFirstZero(const QByteArray& bytes)
{
    const int zero = int(bytes.indexOf('\0'));
    return zero < 0 ? bytes : bytes.left(zero);
}

void addField(QList<QPair<QByteArray, QByteArray>>& fields, const QByteArray& name, const QByteArray& value)
{
    fields.append(qMakePair(name, value));
}

// Replaces the first field whose name matches ignoring case, else appends. A user parameter
// "user-agent|X" therefore overrides the built-in User-Agent instead of sending it twice.
void setField(QList<QPair<QByteArray, QByteArray>>& fields, const QByteArray& name, const QByteArray& value)
{
    for (auto& field : fields) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0) {
            field.second = value;
            return;
        }
    }
    addField(fields, name, value);
}

} // namespace

Http::Http(bool speedMeasurement, QObject* parent) : QObject(parent), m_speedMeasurement(speedMeasurement)
{
    // The manager and time-out timer are created as children of this object, so they live in its
    // thread and die with it.
    initClass();
}

// A copy takes only settings and cookies, never a running transfer, and gets no parent; the speed
// flag set here is overwritten by takeSettingsFrom.
Http::Http(const Http& other) : QObject(nullptr), m_speedMeasurement(true)
{
    initClass();
    takeSettingsFrom(other);
}

Http& Http::operator=(const Http& other)
{
    // Cookies are appended behind the ones this object already holds; the other settings are
    // overwritten.
    if (this != &other)
        takeSettingsFrom(other);
    return *this;
}

Http::~Http()
{
    // A running file transfer is paused (its file kept) or cancelled (its file removed) before the
    // reply is torn down.
    if (isDownloading()) {
        if (m_pauseOnDestroy)
            pause();
        else
            cancel();
    }
    // The reply is disconnected before abort, so no handler runs on the half-destroyed object; a
    // file still open is closed and kept.
    if (m_reply)
        detachReply(m_reply);
    releaseTargetFile(false);
    deinitTimer();
}

void Http::initClass()
{
    setObjectName(QStringLiteral("Http"));
    m_manager = new QNetworkAccessManager(this);
    m_timeOutTimer = new QTimer(this);
    // Single-shot and restarted on every header and data chunk, so it fires after a stretch of
    // silence, not after a total time.
    m_timeOutTimer->setSingleShot(true);
    connect(m_timeOutTimer, &QTimer::timeout, this, &Http::timeOutCheckout);
    initRetriesData();
    initData();
}

void Http::takeSettingsFrom(const Http& other)
{
    m_speedMeasurement = other.m_speedMeasurement;
    m_maxRetries = other.m_maxRetries;
    m_timeOutMs = other.m_timeOutMs;
    m_pauseOnDestroy = other.m_pauseOnDestroy;
    m_maxPageBytes = other.m_maxPageBytes;
    m_maxFileBytes = other.m_maxFileBytes;
    m_cookies.copyCookies(other.m_cookies);
    m_headerParameters = other.m_headerParameters;
}

void Http::initData()
{
    // Resets per-transfer state only; settings, cookies, the open target file and the attempt
    // count survive, which lets download open the file before calling this.
    m_lastStopReason = StopNone;
    m_timeRemaining = 0;
    m_downloadSpeed = 0;
    m_total = 0;
    m_position = 0;
    m_lastSample = 0;
    m_resumeOffset = 0;
    m_rangeReadable = false;
    m_rangeTotal = 0;
    m_fileSize = 0;
    m_sizeNotAnnounced = false;
    m_url.clear();
    m_jumps = 0;
    m_resumeMode = false;
    m_restartIfRefused = false;
    m_restartNow = false;
    m_waiting = false;
    m_method = MethodGet;
    m_postData.clear();
    m_pageBytes.clear();
    m_pageResult = PageResult();
    m_progressActive = false;
    m_headerHandled = false;
    m_refused = false;
    m_writeFailed = false;
    m_bytesReceived = 0;
}

// --- Blocking page operations ----------------------------------------------

QString Http::downloadWebpage(const QUrl& url, bool utf8)
{
    // Any failure gives "", which a caller cannot tell from an empty page.
    const PageResult result = runPageOperation(MethodGet, url, QString());
    if (!result.ok)
        return QString();
    return utf8 ? QString::fromUtf8(result.body) : QString::fromLatin1(result.body);
}

QString Http::downloadWebpagePost(const QUrl& url, const QString& postData, bool utf8)
{
    const PageResult result = runPageOperation(MethodPost, url, postData);
    if (!result.ok)
        return QString();
    return utf8 ? QString::fromUtf8(result.body) : QString::fromLatin1(result.body);
}

HttpResponseHeader Http::head(const QUrl& url)
{
    // The header is whatever the last handled response carried, even when the fetch failed; it is
    // empty when no response arrived in time.
    return runPageOperation(MethodHead, url, QString()).header;
}

Http::PageResult Http::runPageOperation(Method method, const QUrl& url, const QString& postData)
{
    // Blocking in the owner thread would stall the replies, so that case spins a local event loop,
    // and other threads wait on a semaphore instead.
    if (QThread::currentThread() == thread())
        return waitInOwnThread(method, url, postData);
    return waitFromOtherThread(method, url, postData);
}

Http::PageResult Http::waitInOwnThread(Method method, const QUrl& url, const QString& postData)
{
    PageResult result;
    bool done = false;
    QEventLoop loop;
    // Connected before the start so a completion that arrives at any point is caught; done also
    // guards against a loop left for another reason.
    const QMetaObject::Connection connection = connect(this, &Http::pageOperationDone, &loop, [&] {
        result = m_pageResult;
        done = true;
        loop.quit();
    });
    // When the start is refused (busy or invalid URL), the default result is returned at once.
    if (startPageOperation(method, url, postData) && !done) {
        QTimer deadline;
        deadline.setSingleShot(true);
        // On the deadline, the abort makes onFinished run and emit pageOperationDone, which ends
        // the loop; m_waiting keeps it from touching a file transfer.
        connect(&deadline, &QTimer::timeout, this, [this] {
            if (m_waiting) {
                m_lastStopReason = StopTimedOut;
                abortCurrent();
            }
        });
        deadline.start(m_waitDeadlineMs.load());
        while (!done)
            loop.exec();
    }
    disconnect(connection);
    return result;
}

Http::PageResult Http::waitFromOtherThread(Method method, const QUrl& url, const QString& postData)
{
    // The transfer runs in the owner thread; this thread only waits for the
    // completion, which hands over its result before releasing the semaphore.
    struct Waiter
    {
        QSemaphore done;
        PageResult result;
    };
    // Shared so the queued lambda and its completion slot can still use the semaphore and result
    // after this function has given up and returned.
    auto waiter = std::make_shared<Waiter>();
    // Snapshot of the cancel count: a cancel that lands before the queued start raises it and
    // makes the start skip the request.
    const unsigned cancelsBefore = m_cancelCount.load();

    QMetaObject::invokeMethod(
        this,
        [this, waiter, method, url, postData, cancelsBefore] {
            // A cancel between the request and its start here found nothing
            // running to stop; without this check the request would still go
            // out and run until its time-out.
            if (m_cancelCount.load() != cancelsBefore) {
                m_lastStopReason = StopCanceled;
                waiter->done.release();
                return;
            }
            auto connection = std::make_shared<QMetaObject::Connection>();
            *connection = connect(this, &Http::pageOperationDone, this, [this, waiter, connection] {
                waiter->result = m_pageResult;
                disconnect(*connection);
                waiter->done.release();
            });
            // A refused start releases at once with the default, failed result.
            if (!startPageOperation(method, url, postData)) {
                disconnect(*connection);
                waiter->done.release();
            }
        },
        Qt::QueuedConnection);

    const QDeadlineTimer deadline(m_waitDeadlineMs.load());
    // Waits at most the wait deadline, counted from here, for the owner thread to finish.
    if (waiter->done.tryAcquire(1, int(deadline.remainingTime())))
        return waiter->result;

    // After the deadline, asks the owner thread to abort; the completion then usually releases the
    // semaphore within the grace period.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_waiting) {
                m_lastStopReason = StopTimedOut;
                abortCurrent();
            }
        },
        Qt::QueuedConnection);
    if (waiter->done.tryAcquire(1, AbortGraceMs))
        return waiter->result;
    // No completion even then: the caller gets a failed result, while the shared waiter keeps any
    // late completion harmless.
    return PageResult();
}

bool Http::startPageOperation(Method method, const QUrl& url, const QString& postData)
{
    // One transfer at a time; m_waiting then marks this as a page operation for the deadline
    // handlers.
    if (isDownloading() || !url.isValid())
        return false;
    initData();
    m_waiting = true;
    m_method = method;
    if (method == MethodPost)
        m_postData = postData;
    m_url = url;
    jumpToURL(url);
    return true;
}

// --- File transfers --------------------------------------------------------

int Http::download(const QUrl& url, const QString& folder, const QString& fileName, bool autoRename)
{
    // The checks run in this order, so a busy object reports AlreadyDownloading even for a bad URL
    // or folder.
    const QString cleanFolder = QDir::cleanPath(folder);
    if (isDownloading())
        return AlreadyDownloading;
    if (!acceptsFileUrl(url))
        return InvalidUrl;
    if (cleanFolder.isEmpty() || (!QDir(cleanFolder).exists() && !QDir().mkpath(cleanFolder)))
        return FolderNotCreatable;

    // Only the name part of fileName is used and unsafe characters are replaced; an empty, "." or
    // ".." name falls back to "download.file".
    QString name = cleanFileName(extractFileName(fileName), QStringLiteral(" "));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("download.file");
    const QString requested =
        cleanFolder.endsWith(QLatin1Char('/')) ? cleanFolder + name : cleanFolder + QLatin1Char('/') + name;
    const QString path = autoRename ? uniqueFileName(requested) : requested;

    // An existing file counts as done: downloadFinished is emitted before download returns, so its
    // slot runs inside this call.
    if (m_skipExistentFiles && QFileInfo::exists(path)) {
        m_destination = QFileInfo(path);
        emit downloadFinished(m_destination);
        return Started;
    }
    if (!openTargetFile(requested, path, autoRename))
        return FileNotWritable;

    // initData runs after the file is opened because it leaves m_targetFile and m_destination
    // alone; each call counts as one attempt toward m_maxRetries.
    initData();
    m_url = url;
    initTimer();
    ++m_attempts;
    jumpToURL(url);
    return Started;
}

int Http::resume(const QUrl& url, const QString& filePath, bool restartIfRefused)
{
    if (isDownloading())
        return AlreadyDownloading;
    if (!acceptsFileUrl(url))
        return InvalidUrl;
    const QFileInfo info(filePath);
    if (!info.exists())
        return ResumeFileMissing;
    // The existing file is opened for reading and writing without truncation; its current size
    // becomes the Range start in requestFields.
    auto* file = new QFile(filePath, this);
    if (info.isDir() || !file->open(QIODevice::ReadWrite)) {
        delete file;
        return ResumeFileNotAppendable;
    }
    m_targetFile = file;
    m_destination = info;

    initData();
    m_resumeMode = true;
    m_url = url;
    m_restartIfRefused = restartIfRefused;
    initTimer();
    ++m_attempts;
    jumpToURL(url);
    return Started;
}

bool Http::openTargetFile(const QString& requested, const QString& path, bool autoRename)
{
    // Created exclusively: never writes through a file or link someone else
    // put there, and never shares a name with another download. A numbered
    // name taken meanwhile makes way for the next free one.
    QString candidate = path;
    for (int tries = 0; tries < MaxRenameTries; ++tries) {
        // Without auto-rename the name is reused: a file or link already there is removed first,
        // and a real directory makes the open fail.
        if (!autoRename) {
            const QFileInfo existing(candidate);
            if (existing.isDir() && !existing.isSymLink())
                return false;
            if ((existing.exists() || existing.isSymLink()) && !QFile::remove(candidate))
                return false;
        }
        auto* file = new QFile(candidate, this);
        // NewOnly fails when the name exists, so the file written is always one this call created.
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_targetFile = file;
            m_destination = QFileInfo(candidate);
            return true;
        }
        delete file;
        // Only a name taken by something else is worth another try, and only with auto-rename,
        // which asks uniqueFileName for the next free name, up to MaxRenameTries times.
        const bool taken = QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink();
        if (!taken || !autoRename)
            return false;
        candidate = uniqueFileName(requested);
    }
    return false;
}

void Http::releaseTargetFile(bool remove)
{
    if (!m_targetFile)
        return;
    m_targetFile->close();
    // Removal is for cancelled or failed transfers, so no partial file is left behind.
    if (remove)
        m_targetFile->remove();
    delete m_targetFile;
    m_targetFile = nullptr;
}

void Http::cancel()
{
    // Requests from other threads are queued to the owner thread, where the reply lives.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &Http::cancel, Qt::QueuedConnection);
        return;
    }
    // Counted even when idle, so a page request queued by waitFromOtherThread but not yet started
    // sees the cancel.
    ++m_cancelCount;
    if (!isDownloading())
        return;
    m_lastStopReason = StopCanceled;
    abortCurrent();
}

void Http::pause()
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &Http::pause, Qt::QueuedConnection);
        return;
    }
    if (!isDownloading())
        return;
    // The stop reason is what finishFileTransfer reads once the abort ends the reply; a pause
    // keeps the partial file.
    m_lastStopReason = StopPaused;
    abortCurrent();
}

void Http::timeOutCheckout()
{
    m_lastStopReason = StopTimedOut;
    abortCurrent();
}

void Http::restartDownloadSignal()
{
    const QUrl url = m_url;
    const QFileInfo destination = m_destination;
    // A retry is a fresh, whole download to the same name, never a resume, because the failed file
    // was already removed.
    const int result = download(url, destination.absolutePath(), destination.fileName(), false);
    // A refused retry must still end the transfer with a signal.
    if (result != Started)
        emit downloadError(result);
}

// --- Sending ---------------------------------------------------------------

void Http::jumpToURL(const QUrl& url)
{
    // Each sent request raises m_jumps. With a limit of 5, the first request and five redirects go
    // out, and the next redirect stops the transfer.
    if (m_jumps > m_maxAutoJumps) {
        m_lastStopReason = StopTooManyRedirects;
        abortCurrent();
        return;
    }

    const QByteArray body = m_method == MethodPost ? m_postData.toLatin1() : QByteArray();
    QNetworkRequest request(url);
    // Redirects, cookies and caching are all handled here, by followRedirect and the cookie jar,
    // not by Qt.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    for (const auto& field : requestFields(url, body))
        request.setRawHeader(field.first, field.second);

    // The previous reply, a redirect, is dropped before the next one starts, so only one reply is
    // ever live.
    if (m_reply)
        detachReply(m_reply);
    m_timeOutTimer->stop();
    m_currentUrl = url;
    m_headerHandled = false;
    m_refused = false;
    m_progressActive = false;
    m_bytesReceived = 0;
    m_pageBytes.clear();
    m_lastError = NoError;

    QNetworkReply* reply = nullptr;
    switch (m_method) {
    case MethodPost:
        reply = m_manager->post(request, body);
        break;
    case MethodHead:
        reply = m_manager->head(request);
        break;
    default:
        reply = m_manager->get(request);
        break;
    }
    m_reply = reply;
    m_running = true;
    // Each lambda captures its reply so the handlers can compare it with m_reply and ignore
    // replies already replaced.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { onMetaDataChanged(reply); });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { onReadyRead(reply); });
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, reply](qint64 received, qint64 total) { onDownloadProgress(reply, received, total); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });

    m_timeOutTimer->start(m_timeOutMs);
    // Redirects after a POST are followed with GET and without body.
    if (m_method == MethodPost)
        m_method = MethodGet;
    ++m_jumps;
}

QList<QPair<QByteArray, QByteArray>> Http::requestFields(const QUrl& url, const QByteArray& body) const
{
    QList<QPair<QByteArray, QByteArray>> fields;
    // The object's own agent wins over the shared one; with neither set, no User-Agent field is
    // sent.
    const QString userAgent = !m_userAgent.isEmpty() ? m_userAgent : globalUserAgent();
    if (!userAgent.isEmpty())
        addField(fields, "User-Agent", userAgent.toLatin1());
    if (m_method == MethodPost) {
        addField(fields, "Content-Type", "application/x-www-form-urlencoded");
        addField(fields, "Content-Length", QByteArray::number(body.size()));
    }
    addField(fields, "Connection", "Keep-Alive");
    addField(fields, "Accept-Ranges", "bytes");
    const QString cookies = m_cookies.getCookies(url);
    if (!cookies.isEmpty()) {
        addField(fields, "Cookie", cookies.toLatin1());
        addField(fields, "Cookie2", "$Version=1");
    }
    // Asks for the rest of the file: a held file of 1000 bytes sends "bytes=1000-".
    if (m_resumeMode && m_targetFile)
        addField(fields, "Range", "bytes=" + QByteArray::number(m_targetFile->size()) + '-');
    // Sizes must match Content-Length, so nothing is compressed on the way.
    addField(fields, "Accept-Encoding", "identity");

    const QString bar = QStringLiteral("|");
    // Parameters are "name|value" strings added last, so they can override any built-in field
    // through setField.
    for (const QString& parameter : m_headerParameters) {
        const QString name = getToken(parameter, bar, 0);
        if (name.isEmpty())
            continue; // a nameless field would break the request head
        setField(fields, name.toLatin1(), getToken(parameter, bar, 1).toLatin1());
    }
    return fields;
}

void Http::detachReply(QNetworkReply* reply)
{
    // Disconnected before abort so the reply's finished signal never reaches onFinished for a
    // reply that was replaced on purpose.
    disconnect(reply, nullptr, this, nullptr);
    if (reply->isRunning())
        reply->abort();
    reply->deleteLater();
    if (m_reply == reply)
        m_reply = nullptr;
}

void Http::abortCurrent()
{
    if (m_reply)
        m_reply->abort();
}

// --- Receiving -------------------------------------------------------------

void Http::onMetaDataChanged(QNetworkReply* reply)
{
    // Only the first header that carries a status is judged; later metadata changes and stale
    // replies are ignored.
    if (reply != m_reply || m_headerHandled)
        return;
    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return;
    m_headerHandled = true;
    if (handleResponseHeader(reply) != HeaderOutcome::Refused)
        return;
    m_refused = true;
    // Stopped once Qt has finished reading this header: for error statuses Qt
    // has then set its own error and ends the reply by itself (the time-out
    // still bounds it); aborting there would report a second error.
    QMetaObject::invokeMethod(
        this,
        [this, reply] {
            if (reply == m_reply && reply->isRunning() && reply->error() == QNetworkReply::NoError)
                reply->abort();
        },
        Qt::QueuedConnection);
}

Http::HeaderOutcome Http::handleResponseHeader(QNetworkReply* reply)
{
    // A header counts as activity for the time-out.
    m_timeOutTimer->start(m_timeOutMs);
    const HttpResponseHeader header = HttpResponseHeader::fromReply(reply);
    m_pageResult.header = header;
    const int status = header.statusCode();

    // Judged per response: a redirect without a length must not hide a short
    // final answer.
    if (header.hasContentLength()) {
        bool ok = false;
        // Read leniently: "1234;" gives 1234. An unreadable length counts as unannounced, which
        // later skips the size check.
        const int length = header.value("Content-Length").remove(QLatin1Char(';')).trimmed().toInt(&ok);
        if (ok)
            m_fileSize = length;
        m_sizeNotAnnounced = !ok;
    } else {
        m_sizeNotAnnounced = true;
    }

    // "bytes 1000-1999/2000" gives offset 1000 and total 2000; m_lastSample starts at the offset,
    // so the first speed sample counts only newly received bytes.
    if (m_resumeMode) {
        const QString range = header.value("Content-Range");
        m_resumeOffset = copyBetween(range, QStringLiteral("bytes "), QStringLiteral("-")).toInt(&m_rangeReadable);
        const int slash = int(range.indexOf(QLatin1Char('/')));
        m_rangeTotal = slash < 0 ? 0 : range.mid(slash + 1).toInt();
        m_lastSample = m_resumeOffset;
    }

    // Cookies are stored from every response, redirects included, and tied to the host that sent
    // them.
    for (const QByteArray& value : header.allValues("Set-Cookie"))
        m_cookies.addCookie(QString::fromLatin1(value), m_currentUrl.host());

    if (isObjectMoved(status))
        return followRedirect(reply) ? HeaderOutcome::Redirected : HeaderOutcome::Refused;
    if (!acceptResponse(status))
        return HeaderOutcome::Refused;

    m_progressActive = true;
    if (m_resumeMode)
        emit downloadResumed();
    else
        emit downloadStarted();
    return HeaderOutcome::Accepted;
}

bool Http::followRedirect(QNetworkReply* reply)
{
    const QByteArray location = reply->rawHeader("Location");
    const QUrl next = m_currentUrl.resolved(QUrl(QString::fromUtf8(location)));
    const QString scheme = next.scheme().toLower();
    const bool webAddress = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    // Never from https down to plain http: cookies and content would travel in clear.
    const bool downgrade = m_currentUrl.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
                           scheme == QLatin1String("http");
    if (!next.isValid() || !webAddress || downgrade || next.host().isEmpty())
        return false;
    jumpToURL(next);
    return true;
}

bool Http::acceptResponse(int status)
{
    if (status != 200 && status != 206) {
        // A refused answer to a resume asks for a restart from scratch only when the caller
        // allowed it.
        m_restartNow = m_resumeMode && m_restartIfRefused;
        return false;
    }
    if (m_resumeMode && status == 200) {
        // The server ignored the range.
        m_restartNow = m_restartIfRefused;
        return false;
    }
    if (!m_targetFile)
        return true;
    if (m_resumeMode) {
        // Without a readable range start, or with one beyond what we hold,
        // the body cannot be placed without corrupting the file.
        if (!m_rangeReadable || m_resumeOffset > m_targetFile->size()) {
            m_restartNow = m_restartIfRefused;
            return false;
        }
        // Bytes beyond the range start are cut off: a held file of 1500 bytes and a range starting
        // at 1000 is trimmed to 1000 and written from there.
        m_targetFile->resize(m_resumeOffset);
        return m_targetFile->seek(m_resumeOffset);
    }
    // A fresh download, even one answered with 206, writes from the start of an emptied file.
    m_targetFile->resize(0);
    return m_targetFile->seek(0);
}

void Http::onReadyRead(QNetworkReply* reply)
{
    if (reply != m_reply || !reply->isOpen())
        return;
    // Read even when it is dropped, so the buffer of a redirect or refused reply does not fill up.
    const QByteArray data = reply->readAll();
    if (!m_headerHandled || !m_progressActive || data.isEmpty())
        return; // bodies of redirects and refused answers are dropped
    m_timeOutTimer->start(m_timeOutMs);
    m_bytesReceived += data.size();
    if (m_targetFile) {
        // The limit covers the whole file, resumed part included: resuming at 1000 with a limit of
        // 1500 fails after 501 new bytes.
        if (m_maxFileBytes > 0 && m_resumeOffset + m_bytesReceived > m_maxFileBytes) {
            m_writeFailed = true;
            abortCurrent();
            return;
        }
        // A short write is a failure, so the file never silently loses bytes.
        if (m_targetFile->write(data) != data.size()) {
            m_writeFailed = true;
            abortCurrent();
        }
        return;
    }
    // A page body that would pass m_maxPageBytes ends the fetch as a failure rather than being
    // cut.
    if (m_pageBytes.size() + data.size() > m_maxPageBytes) {
        m_writeFailed = true;
        abortCurrent();
        return;
    }
    m_pageBytes += data;
}

void Http::onDownloadProgress(QNetworkReply* reply, qint64 received, qint64 total)
{
    if (reply != m_reply || !m_progressActive)
        return;
    // Qt reports the received count as total at the end of an unannounced
    // body; callers are told 0 throughout.
    const int announced = (total < 0 || m_sizeNotAnnounced) ? 0 : clampToInt(total);
    // For example, a resume with offset 1000, range total 2000 and 300 bytes received reports
    // position 1300 of 2000.
    m_total = m_rangeTotal != 0 ? m_rangeTotal : announced;
    m_position = announced != 0 ? clampToInt(received + m_resumeOffset) : 0;
    emit downloadEvent(m_position, m_total);
}

void Http::onFinished(QNetworkReply* reply)
{
    if (reply != m_reply)
        return;
    bool refused = false;
    // A reply can finish without an earlier metadata signal; its header is judged here, and a
    // redirect started there replaces m_reply.
    if (!m_headerHandled && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        m_headerHandled = true;
        const HeaderOutcome outcome = handleResponseHeader(reply);
        if (reply != m_reply)
            return; // a redirect took over, or the completion already ran
        refused = outcome != HeaderOutcome::Accepted;
    }
    refused = refused || m_refused;
    // Drains the last buffered chunk before the reply is deleted.
    if (!refused && m_progressActive && reply->isOpen())
        onReadyRead(reply);
    m_timeOutTimer->stop();

    // A refused answer reports Aborted, whatever Qt said about it.
    const int error = refused ? int(Aborted) : completionError(reply);
    disconnect(reply, nullptr, this, nullptr);
    reply->deleteLater();
    m_reply = nullptr;
    m_running = false;
    m_lastError = error;

    if (m_targetFile)
        finishFileTransfer(error);
    else
        finishPageOperation(error);
}

int Http::completionError(QNetworkReply* reply) const
{
    // Checked first, so an abort caused by a failed write or an over-limit body reports
    // UnknownError, not Aborted.
    if (m_writeFailed)
        return UnknownError;
    switch (reply->error()) {
    case QNetworkReply::NoError:
        return NoError;
    case QNetworkReply::OperationCanceledError:
        return Aborted;
    case QNetworkReply::RemoteHostClosedError:
        // A file cut short after some of its bytes came is judged by its size
        // (error 24, no retry), as a completed transfer would be.
        if (m_targetFile && m_progressActive && m_bytesReceived > 0 && !m_sizeNotAnnounced &&
            m_bytesReceived < m_fileSize)
            return NoError;
        return UnexpectedClose;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
        return HostNotFound;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
        return ConnectionRefused;
    case QNetworkReply::ProxyConnectionClosedError:
        return UnexpectedClose;
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
        return InvalidResponseHeader;
    case QNetworkReply::AuthenticationRequiredError:
        return AuthenticationRequired;
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return ProxyAuthenticationRequired;
    default:
        return UnknownError;
    }
}

void Http::finishFileTransfer(int error)
{
    // The file is settled and released before any signal, so a slot sees the
    // final state and may start the next transfer at once.
    const QFileInfo destination = m_destination;
    // Only a cancel deletes a file with no retry; a time-out or redirect limit also aborts, but
    // falls through to the error branch below.
    if (error == Aborted && m_lastStopReason == StopCanceled) {
        releaseTargetFile(true);
        deinitTimer();
        emit downloadCanceled();
        return;
    }
    if (error == Aborted && m_lastStopReason == StopPaused) {
        releaseTargetFile(false);
        deinitTimer();
        emit downloadPaused(destination);
        return;
    }
    if (error != NoError) {
        releaseTargetFile(true);
        deinitTimer();
        // A failure is retried after RetryDelayMs while m_attempts, raised by each download and
        // resume, is below m_maxRetries, or when a refused resume asked for a restart.
        if (m_restartNow || m_attempts < m_maxRetries)
            QTimer::singleShot(RetryDelayMs, this, &Http::restartDownloadSignal);
        else
            emit downloadError(error);
        return;
    }

    m_targetFile->flush();
    const qint64 size = m_targetFile->size();
    // A resumed file must reach the range start plus the announced length.
    const qint64 expected = qint64(m_resumeOffset) + m_fileSize;
    if (m_sizeNotAnnounced || size >= expected) {
        initRetriesData();
        releaseTargetFile(false);
        deinitTimer();
        emit downloadFinished(destination);
        return;
    }
    releaseTargetFile(true);
    deinitTimer();
    emit downloadError(FileIncomplete);
}

void Http::finishPageOperation(int error)
{
    m_pageResult.ok = error == NoError;
    // A failed fetch hands over no body, and the buffer is freed either way.
    m_pageResult.body = m_pageResult.ok ? bodyUpToFirstZero(m_pageBytes) : QByteArray();
    m_pageBytes.clear();
    m_waiting = false;
    emit pageOperationDone(QPrivateSignal());
}

// --- Speed -----------------------------------------------------------------

void Http::initTimer()
{
    if (!m_speedMeasurement)
        return;
    if (m_speedTimerId != 0)
        killTimer(m_speedTimerId);
    // Restarts the tick timer if one is already running, so one transfer never has two.
    m_speedTimerId = startTimer(SpeedTickMs);
}

void Http::deinitTimer()
{
    if (m_speedTimerId == 0)
        return;
    killTimer(m_speedTimerId);
    m_speedTimerId = 0;
}

void Http::timerEvent(QTimerEvent* event)
{
    // Timers other than the speed tick go to QObject.
    if (m_speedTimerId == 0 || event->timerId() != m_speedTimerId) {
        QObject::timerEvent(event);
        return;
    }
    if (!isDownloading() || !m_progressActive)
        return;
    // Speed is bytes per tick, averaged over the recent samples. For example, total 10000,
    // position 4000 and speed 2000 leave 3 ticks.
    m_downloadSpeed = int(m_speedAverage.add(float(m_position - m_lastSample)));
    if (m_downloadSpeed != 0)
        m_timeRemaining = (m_total - m_position) / m_downloadSpeed;
    m_lastSample = m_position;
}

// --- Request extras and settings -------------------------------------------

void Http::addHeaderParameter(const QString& name, const QString& value)
{
    m_headerParameters.append(name + QLatin1Char('|') + value);
}

void Http::addHeaderParameters(const QString& text, const QString& separator)
{
    // Each "name=value" part becomes one parameter: "A=1;B" with ";" gives A|1 and a nameless |B,
    // which requestFields skips.
    for (const QString& part : text.split(separator, Qt::KeepEmptyParts)) {
        const int equals = int(part.indexOf(QLatin1Char('=')));
        if (equals < 0)
            addHeaderParameter(QString(), part);
        else
            addHeaderParameter(part.left(equals), part.mid(equals + 1));
    }
}

void Http::clearHeaderParameters()
{
    m_headerParameters.clear();
}

void Http::addCookie(const QString& value)
{
    m_cookies.addCookie(value);
}

void Http::addCookies(const QString& text, const QString& separator)
{
    for (const QString& part : text.split(separator, Qt::KeepEmptyParts))
        addCookie(part);
}

QString Http::getCookies(const QString& separator) const
{
    return m_cookies.getCookies(true, separator);
}

void Http::clearCookies()
{
    m_cookies.clear();
}

void Http::setUserAgent(const QString& userAgent)
{
    m_userAgent = userAgent;
}

void Http::setGlobalUserAgent(const QString& userAgent)
{
    QMutexLocker locker(&globalUserAgentMutex);
    HTTP_GLOBAL_USER_AGENT = userAgent;
}

QString Http::globalUserAgent()
{
    QMutexLocker locker(&globalUserAgentMutex);
    return HTTP_GLOBAL_USER_AGENT;
}

void Http::setMaxRetries(int maxRetries)
{
    m_maxRetries = maxRetries;
}

void Http::setTimeOut(int seconds)
{
    // Seconds become milliseconds, clamped to 1 ms through INT_MAX: 0 gives 1 ms.
    setTimeOutMilliseconds(int(qBound(qint64(1), qint64(seconds) * 1000, qint64(std::numeric_limits<int>::max()))));
}

void Http::setTimeOutMilliseconds(int milliseconds)
{
    m_timeOutMs = qMax(1, milliseconds);
}

void Http::setMaxAutoJumps(int maxAutoJumps)
{
    // A negative limit becomes 0, which allows the first request and no redirect.
    m_maxAutoJumps = qMax(0, maxAutoJumps);
}

void Http::setSkipExistentFiles(bool skip)
{
    m_skipExistentFiles = skip;
}

void Http::pauseOnDestroy(bool pause)
{
    m_pauseOnDestroy = pause;
}

void Http::setWaitDeadline(int milliseconds)
{
    m_waitDeadlineMs = qMax(1, milliseconds);
}

void Http::setMaxPageBytes(qint64 bytes)
{
    // Zero or a negative value restores the 64 MiB default.
    m_maxPageBytes = bytes > 0 ? bytes : MaxPageBytes;
}

void Http::setMaxFileBytes(qint64 bytes)
{
    // Zero, also for negative input, means no limit, since onReadyRead only checks a positive
    // m_maxFileBytes.
    m_maxFileBytes = std::max<qint64>(bytes, 0);
}
