#include "dialogs/profiles/MetaKeywordFetch.h"

#include "net/Http.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

MetaKeywordFetch::MetaKeywordFetch(const Limits& limits)
    : m_limits(limits), m_cancelled(std::make_shared<std::atomic<bool>>(false))
{
    m_pool.setMaxThreadCount(1);
    m_http = new Http(false, this);
    // One bound for the whole fetch: the client's idle time-out must not
    // end it earlier, nor let it run longer.
    m_http->setWaitDeadline(limits.deadlineMs);
    m_http->setTimeOutMilliseconds(limits.deadlineMs);
    // The client counts the first request among its jumps.
    m_http->setMaxAutoJumps(limits.maxRedirects);
    m_watcher = new QFutureWatcher<MetaKeywordsPage::Words>(this);
    connect(m_watcher, &QFutureWatcher<MetaKeywordsPage::Words>::finished, this, &MetaKeywordFetch::workerDone);
}

MetaKeywordFetch::~MetaKeywordFetch()
{
    m_cancelled->store(true);
    m_pool.waitForDone();
}

bool MetaKeywordFetch::isRunning() const
{
    return m_running;
}

void MetaKeywordFetch::start(const QString& typedAddress)
{
    if (m_running)
        return;
    m_running = true;
    const QUrl url = MetaKeywordsPage::addressToFetch(typedAddress);
    if (!url.isValid()) {
        QTimer::singleShot(0, this, [this] { finish(Outcome::Failed, {}); });
        return;
    }
    Http* http = m_http;
    const std::shared_ptr<std::atomic<bool>> cancelled = m_cancelled;
    m_watcher->setFuture(QtConcurrent::run(&m_pool, [http, url, cancelled] {
        if (cancelled->load())
            return MetaKeywordsPage::Words();
        // The client serves the transfer on the GUI thread while this worker
        // waits. Decoded as Latin-1 it is one character per byte, so the
        // bytes come back unchanged for the page's own character set.
        const QString page = http->downloadWebpage(url, false);
        return MetaKeywordsPage::keywords(MetaKeywordsPage::decode(page.toLatin1()));
    }));
}

void MetaKeywordFetch::abandon()
{
    m_abandoned = true;
    m_cancelled->store(true);
    if (!m_running) {
        deleteLater();
        return;
    }
    m_http->cancel();
    // The worker may have handed the request over without the client having
    // started it yet: this cancel comes after the start.
    QMetaObject::invokeMethod(m_http, &Http::cancel, Qt::QueuedConnection);
}

void MetaKeywordFetch::workerDone()
{
    if (m_abandoned || m_http->getLastError() != Http::NoError) {
        finish(Outcome::Failed, {});
        return;
    }
    const MetaKeywordsPage::Words words = m_watcher->result();
    finish(words.tagFound ? Outcome::Keywords : Outcome::NoKeywords, words.words);
}

void MetaKeywordFetch::finish(Outcome outcome, const QStringList& words)
{
    m_running = false;
    if (m_abandoned) {
        deleteLater();
        return;
    }
    emit finished(outcome, words);
}
