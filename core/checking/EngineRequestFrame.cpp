#include "core/checking/EngineRequestFrame.h"

#include "core/ProgramClock.h"
#include "core/checking/BoundedWait.h"
#include "core/checking/CheckNetworkManager.h"
#include "core/checking/CheckRun.h"
#include "core/checking/CheckTiming.h"
#include "core/checking/CheckingLog.h"
#include "core/checking/EngineCheck.h"
#include "core/checking/EngineItemKey.h"
#include "core/checking/ReplySizeLimit.h"
#include "core/checking/SiteText.h"
#include "core/model/EngineItem.h"
#include "core/model/ProxyItem.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTextCodec>

#include <memory>

namespace {

const QString competitorSeparator = QStringLiteral("( # )");
const QString competitorNotFound = QStringLiteral("0");

// What a check wrote is taken back when the run is cancelled under it: an
// interrupted check decided nothing.
struct ItemResult
{
    explicit ItemResult(const EngineItem& item)
        : rank(item.nupRank), url(item.nupUrl), time(item.nupTime), competitors(item.compe)
    {}
    void restore(EngineItem& item) const
    {
        item.nupRank = rank;
        item.nupUrl = url;
        item.nupTime = time;
        item.compe = competitors;
    }
    int rank;
    QString url;
    QString time;
    QStringList competitors;
};

// The page's own charset (byte-order mark or meta element), else Latin-1.
QString decodePage(const QByteArray& body)
{
    return QTextCodec::codecForHtml(body)->toUnicode(body);
}

// The first pair of the list whose address belongs to the site, or nullptr.
const QPair<int, QString>* acceptedPair(const Regex::ResultList& results, const QString& siteText)
{
    for (const auto& pair : results) {
        if (SiteText::accepts(pair.second, siteText))
            return &pair;
    }
    return nullptr;
}

// A page may list far more results than the check asked for (an engine that
// ignores the page size, a page of thousands of links): a position past the
// depth was never looked for and counts as not listed.
Regex::ResultList withinDepth(Regex::ResultList results, int depth)
{
    results.removeIf([depth](const QPair<int, QString>& pair) { return pair.first > depth; });
    return results;
}

QString describe(const Regex::ResultList& results)
{
    QStringList lines;
    for (const auto& pair : results)
        lines.append(QString::number(pair.first) + QLatin1Char(' ') + pair.second);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

EngineRequestFrame::EngineRequestFrame(CheckRun& run) : m_run(run) {}

QString EngineRequestFrame::now()
{
    return ProgramClock::nowText();
}

void EngineRequestFrame::writeFailure(EngineItem& item)
{
    item.nupRank = -1;
    item.nupUrl = QStringLiteral("");
    item.nupTime = now();
}

void EngineRequestFrame::check(const EngineCheck& engine, EngineItem& item)
{
    const ItemResult before(item);
    const CheckOptions& options = m_run.options();
    item.pageSource = QStringLiteral("");
    if (options.isEnableCompetitorMode)
        m_competitors = m_run.data().competitorListOfProfile(item.proUrl);

    const qint64 ownWait = engine.waitBeforeRequests(item, options);
    const QList<PageRequest> plan = engine.pagePlan(item, options);
    if (ownWait > 0 && BoundedWait::forTime(ownWait, &m_run) == BoundedWait::Outcome::Cancelled) {
        before.restore(item);
    } else if (plan.isEmpty()) {
        // Nothing was checked, but the item was rolled over to today: leaving
        // the old values would store them on the old day's row.
        writeFailure(item);
    } else {
        CheckNetworkManager network;
        QNetworkAccessManager& manager = network.manager();
        m_deadline = QDeadlineTimer(CheckTiming::checkTimeout());
        if (options.isProxyMode) {
            const QString engineKey = EngineItemKey::engineKey(item);
            if (m_run.data().isProxyAssigned(item.proUrl, engineKey))
                m_proxy = m_run.chooseProxy(engineKey, manager);
        }
        for (qsizetype index = 0; index < plan.size(); ++index) {
            engine.beforePage(manager, int(index), options);
            QByteArray body;
            const Fetch fetched = fetch(manager, engine, plan.at(index), body);
            if (fetched == Fetch::Cancelled) {
                before.restore(item);
                break;
            }
            if (fetched == Fetch::Failed) {
                fail(item);
                break;
            }
            item.pageSource += decodePage(body);
            if (readPage(engine, item, index == plan.size() - 1))
                break;
        }
    }
    item.pageSource = QString();
}

EngineRequestFrame::Fetch EngineRequestFrame::fetch(QNetworkAccessManager& manager, const EngineCheck& engine,
                                                    const PageRequest& page, QByteArray& body)
{
    if (!page.debugLine.isEmpty())
        qCDebug(lcChecking).noquote() << page.debugLine;
    m_request.setUrl(page.url);
    m_request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    applyHeaders(page);
    // The manager outlives the check: each reply goes when its page is read.
    std::unique_ptr<QNetworkReply> reply(manager.get(m_request));
    Fetch waited = waitForReply(reply.get());
    if (waited != Fetch::Page)
        return waited;

    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (!target.isEmpty()) {
        // One redirect per page; a relative target is taken from the address asked.
        m_request.setUrl(engine.redirectAddress(m_request.url().resolved(target), page, m_run.options()));
        applyHeaders(page);
        reply.reset(manager.get(m_request));
        waited = waitForReply(reply.get());
        if (waited != Fetch::Page)
            return waited;
        if (!reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl().isEmpty())
            return Fetch::Failed;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200 || reply->error() != QNetworkReply::NoError)
        return Fetch::Failed;
    body = reply->readAll();
    return Fetch::Page;
}

EngineRequestFrame::Fetch EngineRequestFrame::waitForReply(QNetworkReply* reply)
{
    const auto* limit = new ReplySizeLimit(reply, ReplySizeLimit::resultPageBytes);
    switch (BoundedWait::forReply(reply, m_deadline, &m_run)) {
    case BoundedWait::Outcome::Finished:
        // A page too big to be one is a failed check, never read.
        return limit->exceeded() ? Fetch::Failed : Fetch::Page;
    case BoundedWait::Outcome::TimedOut:
        // A page cut off by the deadline is a failed check, never "not found".
        reply->abort();
        return Fetch::Failed;
    case BoundedWait::Outcome::Cancelled:
        reply->abort();
        return Fetch::Cancelled;
    }
    return Fetch::Failed;
}

void EngineRequestFrame::applyHeaders(const PageRequest& page)
{
    for (const auto& header : page.headers)
        m_request.setRawHeader(header.first, header.second);
}

bool EngineRequestFrame::readPage(const EngineCheck& engine, EngineItem& item, bool lastPage)
{
    engine.beforeRead(m_regex, item, m_run.options());
    const Regex::ResultList results = withinDepth(
        m_regex.getResultsMatch(item.engineName, item.pageSource, item.proUrl), m_run.options().resultDepth);
    const bool anyResult = m_regex.lastResultCount() > 0;
    const QPair<int, QString>* found = acceptedPair(results, SiteText::siteText(item.proUrl));
    if (found)
        qCDebug(lcChecking).noquote() << describe(results);
    const bool competitorMode = m_run.options().isEnableCompetitorMode;

    if (found && !m_siteRecorded) {
        item.nupUrl = found->second;
        item.nupRank = found->first;
        item.nupTime = now();
        if (!competitorMode)
            return true;
        m_siteRecorded = true;
    } else if (!found && lastPage) {
        // No page of the check held any result link: a block or error page,
        // or a layout the patterns no longer read. That is no "not found".
        if (!anyResult) {
            fail(item);
            return true;
        }
        item.nupUrl = QStringLiteral("");
        item.nupRank = 0;
        item.nupTime = now();
    }
    if (!competitorMode)
        return false;

    searchCompetitors(item);
    if (lastPage || m_foundEntries.size() == m_competitors.size()) {
        writeCompetitors(item);
        return found != nullptr || lastPage;
    }
    return false;
}

void EngineRequestFrame::searchCompetitors(EngineItem& item)
{
    for (const QString& competitor : std::as_const(m_competitors)) {
        const Regex::ResultList results = withinDepth(
            m_regex.getResultsMatch(item.engineName, item.pageSource, competitor), m_run.options().resultDepth);
        const QString siteText = SiteText::siteText(competitor);
        for (const auto& pair : results) {
            if (m_foundCompetitors.size() >= m_competitors.size() ||
                m_foundCompetitors.contains(competitor, Qt::CaseInsensitive))
                break;
            if (SiteText::accepts(pair.second, siteText)) {
                m_foundCompetitors.append(competitor);
                m_foundEntries.append(competitor + competitorSeparator + QString::number(pair.first));
            }
        }
    }
}

void EngineRequestFrame::writeCompetitors(EngineItem& item) const
{
    QStringList entries;
    for (const QString& competitor : m_competitors) {
        QString entry = competitor + competitorSeparator + competitorNotFound;
        for (const QString& found : m_foundEntries) {
            if (found.section(competitorSeparator, 0, 0) == competitor) {
                entry = found;
                break;
            }
        }
        entries.append(entry);
    }
    item.compe = entries;
}

void EngineRequestFrame::fail(EngineItem& item)
{
    writeFailure(item);
    if (m_proxy)
        m_proxy->isFailed.store(true);
}
