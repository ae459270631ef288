#pragma once

#include "dialogs/profiles/MetaKeywordsPage.h"

#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <memory>

class Http;
template <typename T> class QFutureWatcher;

// One fetch of a site's home page for its keywords meta tag, without holding
// up the window: the page travels through the program's HTTP client on the
// GUI thread's event loop while a worker of the fetch's own waits for it,
// decodes it and reads the tag. finished() tells the outcome on the GUI
// thread.
//
// The whole fetch is bounded in time, redirects are followed by hand (a
// relative target resolved against the address asked for, only to http or
// https, at most a few times), and the page's size is bounded by the client.
class MetaKeywordFetch : public QObject
{
    Q_OBJECT

public:
    struct Limits
    {
        // For the whole fetch, redirects included.
        int deadlineMs = 30000;
        int maxRedirects = 10;
    };

    enum class Outcome {
        Keywords,   // the page has a keywords tag (whose words may all be blank)
        NoKeywords, // the page came, without such a tag
        Failed,     // no page: bad address, network error, error status, time-out, too many redirects
    };
    Q_ENUM(Outcome)

    // Without parent: a fetch given up while its worker waits outlives its
    // starter until the worker has ended (see abandon()).
    explicit MetaKeywordFetch(const Limits& limits);
    ~MetaKeywordFetch() override;

    // Starts fetching the page of the typed address (see
    // MetaKeywordsPage::addressToFetch); finished() follows in every case,
    // after start() has returned. One fetch per object.
    void start(const QString& typedAddress);
    bool isRunning() const;

    // Ends the starter's use of the fetch, running or not: a running fetch
    // stops and finished() is not emitted any more. The object deletes
    // itself, at once or as soon as its worker has ended. Use it instead of
    // delete.
    void abandon();

signals:
    void finished(MetaKeywordFetch::Outcome outcome, const QStringList& words);

private:
    void workerDone();
    void finish(Outcome outcome, const QStringList& words);

    Limits m_limits;
    Http* m_http = nullptr;
    QThreadPool m_pool;
    QFutureWatcher<MetaKeywordsPage::Words>* m_watcher = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    bool m_running = false;
    bool m_abandoned = false;
};
