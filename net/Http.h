#pragma once

#include "net/ArrayAvg.h"
#include "net/CookieController.h"
#include "net/HttpResponseHeader.h"

#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// The program's HTTP client: blocking page fetches (GET, POST, HEAD) and file
// downloads with redirects, time-outs, retries, resume, pause and cancel.
//
// One transfer runs at a time. The object, its connection and its timers
// belong to the thread that created it; the page fetches may be called from
// any thread (a worker waits while the owner thread serves the transfer), the
// file operations only from the owner thread. Redirects are followed by this
// class itself (never by Qt), cookies come from its own jar, and the user's
// proxy settings apply.
class Http : public QObject
{
    Q_OBJECT

public:
    // Why the last transfer stopped (getLastStopReason).
    enum StopReason {
        StopNone = 100,
        StopCanceled = 102,
        StopPaused = 103,
        StopTimedOut = 104,
        StopTooManyRedirects = 105,
    };

    // Results of download() and resume(); 24 only reaches downloadError.
    enum Result {
        Started = 0,
        FolderNotCreatable = 20,
        FileNotWritable = 21,
        InvalidUrl = 22,
        AlreadyDownloading = 23,
        FileIncomplete = 24,
        ResumeFileMissing = 25,
        ResumeFileNotAppendable = 27,
    };

    // Connection error codes (getLastError, downloadError).
    enum ConnectionError {
        NoError = 0,
        UnknownError = 1,
        HostNotFound = 2,
        ConnectionRefused = 3,
        UnexpectedClose = 4,
        InvalidResponseHeader = 5,
        WrongContentLength = 6,
        Aborted = 7,
        AuthenticationRequired = 8,
        ProxyAuthenticationRequired = 9,
    };

    static constexpr int DefaultTimeOutMs = 10000;
    static constexpr int DefaultMaxRetries = 3;
    static constexpr int DefaultMaxAutoJumps = 5;
    static constexpr int RetryDelayMs = 500;
    static constexpr int SpeedTickMs = 1000;
    static constexpr int SpeedWindow = 100;
    static constexpr int DefaultWaitDeadlineMs = 120000;

    explicit Http(bool speedMeasurement = false, QObject* parent = nullptr);
    // Takes the other's settings, cookies and header fields; no transfer state.
    Http(const Http& other);
    Http& operator=(const Http& other);
    // A running transfer is paused or cancelled (pauseOnDestroy), with its signals.
    ~Http() override;

    // Blocking fetches; "" (or an invalid header) on any failure, while
    // another transfer runs, or for an invalid URL.
    QString downloadWebpage(const QUrl& url, bool utf8 = false);
    QString downloadWebpagePost(const QUrl& url, const QString& postData, bool utf8 = false);
    HttpResponseHeader head(const QUrl& url);

    // File transfers; return a Result and report the outcome by signal.
    int download(const QUrl& url, const QString& folder, const QString& fileName, bool autoRename = false);
    int resume(const QUrl& url, const QString& filePath, bool restartIfRefused = false);
    void cancel();
    void pause();
    bool isDownloading() const { return m_running.load(); }

    void addHeaderParameter(const QString& name, const QString& value);
    void addHeaderParameters(const QString& text, const QString& separator);
    void clearHeaderParameters();

    void addCookie(const QString& value);
    void addCookies(const QString& text, const QString& separator);
    QString getCookies(const QString& separator) const;
    void clearCookies();

    void setUserAgent(const QString& userAgent);
    // The User-Agent of every object without its own ("Quorvane-<version>").
    static void setGlobalUserAgent(const QString& userAgent);
    static QString globalUserAgent();

    void setMaxRetries(int maxRetries);
    void setTimeOut(int seconds);
    void setTimeOutMilliseconds(int milliseconds);
    void setMaxAutoJumps(int maxAutoJumps);
    void setSkipExistentFiles(bool skip);
    void pauseOnDestroy(bool pause);
    // Upper bound for one blocking fetch, whatever the server does.
    void setWaitDeadline(int milliseconds);
    // The most a page fetched into memory may hold (64 MiB unless set); a
    // bigger page fails without being read on.
    void setMaxPageBytes(qint64 bytes);
    // The most a file download may hold, 0 for no limit (the default); a
    // bigger body fails and its file is removed.
    void setMaxFileBytes(qint64 bytes);

    int getFileSize() const { return m_fileSize; }
    int getDownloadSpeed() const { return m_downloadSpeed; }
    int getTimeRemaining() const { return m_timeRemaining; }
    int getLastStopReason() const { return m_lastStopReason; }
    int getLastError() const { return m_lastError; }
    int getTimeOut() const { return m_timeOutMs; }
    int getAttemptCount() const { return m_attempts; }
    QFileInfo getDestiationFile() const { return m_destination; }

signals:
    void downloadStarted();
    void downloadResumed();
    void downloadEvent(int pos, int max);
    void downloadFinished(QFileInfo destFile);
    void downloadPaused(QFileInfo destFile);
    void downloadCanceled();
    void downloadError(int error);
    // Internal: a page, post or head fetch completed (owner thread).
    void pageOperationDone(QPrivateSignal);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    enum Method { MethodGet = 0, MethodPost = 1, MethodHead = 2 };
    enum class HeaderOutcome { Accepted, Redirected, Refused };

    struct PageResult
    {
        bool ok = false;
        QByteArray body;
        HttpResponseHeader header;
    };

    void initClass();
    void takeSettingsFrom(const Http& other);
    void initData();
    void initRetriesData() { m_attempts = 0; }

    PageResult runPageOperation(Method method, const QUrl& url, const QString& postData);
    PageResult waitInOwnThread(Method method, const QUrl& url, const QString& postData);
    PageResult waitFromOtherThread(Method method, const QUrl& url, const QString& postData);
    bool startPageOperation(Method method, const QUrl& url, const QString& postData);

    void jumpToURL(const QUrl& url);
    QList<QPair<QByteArray, QByteArray>> requestFields(const QUrl& url, const QByteArray& body) const;
    void detachReply(QNetworkReply* reply);
    void abortCurrent();

    void onMetaDataChanged(QNetworkReply* reply);
    HeaderOutcome handleResponseHeader(QNetworkReply* reply);
    bool followRedirect(QNetworkReply* reply);
    bool acceptResponse(int status);
    void onReadyRead(QNetworkReply* reply);
    void onDownloadProgress(QNetworkReply* reply, qint64 received, qint64 total);
    void onFinished(QNetworkReply* reply);
    int completionError(QNetworkReply* reply) const;
    void finishFileTransfer(int error);
    void finishPageOperation(int error);
    void timeOutCheckout();
    void restartDownloadSignal();

    bool openTargetFile(const QString& requested, const QString& path, bool autoRename);
    void releaseTargetFile(bool remove);
    void initTimer();
    void deinitTimer();

    QNetworkAccessManager* m_manager = nullptr;
    QNetworkReply* m_reply = nullptr;
    QTimer* m_timeOutTimer = nullptr;
    ArrayAvg m_speedAverage{SpeedWindow};
    CookieController m_cookies;
    QStringList m_headerParameters;

    bool m_speedMeasurement = false;
    int m_speedTimerId = 0;
    QFile* m_targetFile = nullptr;
    QFileInfo m_destination;
    std::atomic<bool> m_running{false};

    int m_lastStopReason = StopNone;
    int m_lastError = NoError;
    bool m_pauseOnDestroy = false;
    QUrl m_url;
    QUrl m_currentUrl; // address of the request now running (redirects resolve against it)
    int m_method = MethodGet;
    QString m_postData;
    PageResult m_pageResult;
    QByteArray m_pageBytes;
    qint64 m_maxPageBytes = 64 * 1024 * 1024;
    qint64 m_maxFileBytes = 0;
    bool m_headerHandled = false;
    bool m_refused = false; // the current answer was turned down
    bool m_writeFailed = false;
    qint64 m_bytesReceived = 0;

    int m_fileSize = 0;
    bool m_sizeNotAnnounced = false;
    bool m_resumeMode = false;
    bool m_restartIfRefused = false;
    bool m_restartNow = false;
    bool m_waiting = false;
    int m_maxRetries = DefaultMaxRetries;
    int m_attempts = 0;
    int m_maxAutoJumps = DefaultMaxAutoJumps;
    int m_jumps = 0;
    int m_timeOutMs = DefaultTimeOutMs;
    std::atomic<int> m_waitDeadlineMs{DefaultWaitDeadlineMs};
    // Counts the calls of cancel(): a page request of another thread that is
    // still queued when a cancel comes never starts.
    std::atomic<unsigned> m_cancelCount{0};
    bool m_progressActive = false;
    int m_total = 0;
    int m_position = 0;
    int m_lastSample = 0;
    int m_resumeOffset = 0;
    bool m_rangeReadable = false;
    int m_rangeTotal = 0;
    int m_downloadSpeed = 0;
    int m_timeRemaining = 0;
    bool m_skipExistentFiles = false;
    QString m_userAgent;
};
