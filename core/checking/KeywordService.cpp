#include "core/checking/KeywordService.h"

#include "core/catalog/CatalogTables.h"
#include "core/catalog/EngineHosts.h"
#include "core/catalog/GoogleCodes.h"
#include "core/checking/BoundedWait.h"
#include "core/checking/CheckTiming.h"
#include "core/checking/CheckingLog.h"
#include "core/checking/EngineAddress.h"
#include "core/checking/EngineCheck.h"
#include "core/checking/ReplySizeLimit.h"
#include "core/checking/EngineServiceHosts.h"
#include "core/checking/Regex.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTextCodec>

#include <memory>

namespace {

struct LivePage
{
    QString label;
    QString area;
    QString language;
    QString keyword;
    QString page;
    int index;
};

QUrl liveAddress(const char* base, const QString& host, const EngineAddress::QueryItems& items)
{
    const QUrl url(QCoreApplication::translate("KeywordService", base).arg(host));
    return EngineAddress::withQueryItems(url, items);
}

// A host without the "search." and "www." parts that labels leave out.
QString labelOfHost(QString host)
{
    host.remove(QLatin1String("search."));
    host.remove(QLatin1String("www."));
    return host;
}

// The catalog's host whose label this is: a label drops "search." wherever it
// stands ("uk.search.yahoo.com" -> "uk.yahoo.com"), so putting it back in front
// would name a host the engine does not have. Labels the catalog does not know
// get the usual form, prefix + label.
template <std::size_t N>
QString catalogHostForLabel(const catalog::HostRow (&rows)[N], const QString& label, const QString& prefix)
{
    for (const catalog::HostRow& row : rows) {
        const QString host = QString::fromLatin1(row.host);
        if (!host.isEmpty() && labelOfHost(host) == label)
            return host;
    }
    return prefix + label;
}

QUrl googleLivePage(const LivePage& page)
{
    return liveAddress(QT_TRANSLATE_NOOP("KeywordService", "http://www.%1/search?"), page.label,
                       {{QStringLiteral("hl"), googleHlForLang(page.language)},
                        {QStringLiteral("start"), QString::number(10 * page.index)},
                        {QStringLiteral("num"), QStringLiteral("10")},
                        {QStringLiteral("as_dpr"), QStringLiteral("all")},
                        {QStringLiteral("sa"), QStringLiteral("N")},
                        {QStringLiteral("q"), page.keyword}});
}

QUrl bingLivePage(const LivePage& page)
{
    return liveAddress(QT_TRANSLATE_NOOP("KeywordService", "http://%1/search?"), EngineServiceHosts::bingMainHost(),
                       {{QStringLiteral("go"), QString()},
                        {QStringLiteral("form"), QStringLiteral("W0FD")},
                        {QStringLiteral("mkt"), areaForBing(page.area, page.language)},
                        {QStringLiteral("filt"), QStringLiteral("all")},
                        {QStringLiteral("first"), QString::number(10 * page.index + 1)},
                        {QStringLiteral("q"), page.keyword}});
}

QUrl yahooLivePage(const LivePage& page)
{
    return liveAddress(QT_TRANSLATE_NOOP("KeywordService", "http://%1/search?"),
                       catalogHostForLabel(catalog::yahooTable, page.label, QStringLiteral("search.")),
                       {{QStringLiteral("ei"), QStringLiteral("UTF-8")},
                        {QStringLiteral("b"), QString::number(10 * page.index + 1)},
                        {QStringLiteral("p"), page.keyword}});
}

QUrl askLivePage(const LivePage& page)
{
    return liveAddress(QT_TRANSLATE_NOOP("KeywordService", "http://%1/web?"), page.label,
                       {{QStringLiteral("qsrc"), QStringLiteral("2417")},
                        {QStringLiteral("frstpgo"), QStringLiteral("0")},
                        {QStringLiteral("o"), QStringLiteral("0")},
                        {QStringLiteral("l"), QStringLiteral("dir")},
                        {QStringLiteral("page"), page.page},
                        {QStringLiteral("q"), page.keyword}});
}

QUrl aolLivePage(const LivePage& page)
{
    return liveAddress(QT_TRANSLATE_NOOP("KeywordService", "http://%1/aol/search?"),
                       catalogHostForLabel(catalog::aolTable, page.label, QStringLiteral("search.")),
                       {{QStringLiteral("query"), page.keyword},
                        {QStringLiteral("count_override"), QStringLiteral("10")},
                        {QStringLiteral("page"), page.page}});
}

struct LiveEngineRow
{
    const char* word;
    QUrl (*build)(const LivePage&);
};

// The first word the label contains, in any letter case, picks the engine.
const LiveEngineRow liveEngines[] = {
    {"google", &googleLivePage}, {"bing", &bingLivePage}, {"yahoo", &yahooLivePage},
    {"ask", &askLivePage},       {"aol", &aolLivePage},
};

bool isGoogleLabel(const QString& label)
{
    return label.contains(QLatin1String("google"), Qt::CaseInsensitive);
}

// Google's Hong Kong host as a label (the Google builder puts "www." back).
QString hongKongLabel()
{
    return labelOfHost(EngineServiceHosts::googleHongKongHost());
}

// The page's own charset (byte-order mark or meta element), else Latin-1.
QString decodePage(const QByteArray& body)
{
    return QTextCodec::codecForHtml(body)->toUnicode(body);
}

} // namespace

KeywordService::KeywordService(QObject* parent) : QObject(parent) {}

KeywordService::~KeywordService() = default;

QUrl KeywordService::queryUrlForEngine(const QString& engine, const QString& keyword, const QString& page)
{
    LivePage livePage;
    livePage.label = engine;
    livePage.area = engine.section(QLatin1Char('_'), 0, 0).trimmed();
    livePage.language = engine.section(QLatin1Char('_'), -1).trimmed();
    livePage.keyword = keyword;
    livePage.page = page;
    livePage.index = page.toInt(); // 0 for text that is no number

    for (const LiveEngineRow& row : liveEngines) {
        if (engine.contains(QLatin1String(row.word), Qt::CaseInsensitive)) {
            const QUrl address = row.build(livePage);
            qCDebug(lcChecking).noquote() << engine << address.toString();
            return address;
        }
    }
    return QUrl();
}

void KeywordService::getTempResultsForKeyword(const QString& keyword, const QString& engine)
{
    // The window may be closed while a page loads; the nested loops would
    // then return into a deleted service.
    const QPointer<KeywordService> self(this);
    QString pages;
    {
        // No proxy is set: "no proxy" is the default one, so the user's
        // environment decides, as everywhere in the program.
        QNetworkAccessManager manager;
        manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        // One bound for the whole fetch, as for a rank check; every wait ends
        // by it, also a wait that begins after it has passed.
        const QDeadlineTimer deadline(CheckTiming::checkTimeout());
        for (int index = 0; index < pageCount; ++index) {
            pages += fetchPage(manager, deadline, keyword, engine, index);
            if (!self)
                return;
        }
    }
    Regex regex;
    const QStringList results = regex.allURLResults(engine, pages);
    emit keywordCheckFinished(results);
}

QString KeywordService::fetchPage(QNetworkAccessManager& manager, const QDeadlineTimer& deadline,
                                  const QString& keyword, const QString& engine, int index)
{
    const QString page = QString::number(index);
    QUrl address = queryUrlForEngine(engine, keyword, page);
    if (address.isEmpty())
        return QString();

    std::unique_ptr<QNetworkReply> reply(getWithin(manager, address, deadline));
    if (reply) {
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (!target.isEmpty()) {
            // One redirect per page. Wherever Google sends the visitor (a
            // country host, a consent page), the same page is asked of its
            // Hong Kong host instead.
            address =
                isGoogleLabel(engine) ? queryUrlForEngine(hongKongLabel(), keyword, page) : address.resolved(target);
            reply.reset(getWithin(manager, address, deadline));
        }
    }
    if (!reply) {
        qCDebug(lcChecking).noquote() << "live page timed out" << address.toString();
        return QString();
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    qCDebug(lcChecking).noquote() << reply->errorString() << status << address.toString();
    // Only a whole page counts: an error page, a second redirect or a body
    // cut short adds nothing.
    if (status != 200 || reply->error() != QNetworkReply::NoError)
        return QString();
    return decodePage(reply->readAll());
}

QNetworkReply* KeywordService::getWithin(QNetworkAccessManager& manager, const QUrl& address,
                                         const QDeadlineTimer& deadline)
{
    if (deadline.hasExpired())
        return nullptr;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const auto identity = EngineCheck::browserIdentity();
    request.setRawHeader(identity.first, identity.second);
    QNetworkReply* reply = manager.get(request);
    // An oversized page is aborted, and so adds nothing.
    new ReplySizeLimit(reply, ReplySizeLimit::resultPageBytes);
    // The wait listens to this reply alone: a reply that comes late can never
    // end the wait of another page.
    if (BoundedWait::forReply(reply, deadline, nullptr) != BoundedWait::Outcome::Finished) {
        reply->abort();
        delete reply;
        return nullptr;
    }
    return reply;
}
