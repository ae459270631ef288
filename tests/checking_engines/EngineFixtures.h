#pragma once

// Shared set-up of the engine check tests: options in a temporary home, the
// loopback fixture server standing in for the internet (and a second one for
// a user's proxy), items, and the saved pages under tests/data/checking_engines.

#include "core/checking/CheckDataSnapshot.h"
#include "core/checking/CheckTiming.h"
#include "core/checking/EngineCheck.h"
#include "core/checking/EngineServiceHosts.h"
#include "core/checking/KeywordCheckService.h"
#include "core/model/EngineItem.h"
#include "core/options/ProgramOptions.h"
#include "tests/support/FixtureHttpServer.h"
#include "tests/support/TemporaryHome.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QMutex>
#include <QNetworkProxy>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <memory>

namespace engines {

inline ProgramOptions& options()
{
    return *ProgramOptions::instance();
}

inline QByteArray identity()
{
    return EngineCheck::browserIdentity().second;
}

inline bool isRecent(const QString& time)
{
    const QDateTime stamp = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return stamp.isValid() && qAbs(stamp.secsTo(QDateTime::currentDateTime())) < 60;
}

// A saved page or answer of this area.
inline FixtureResponse page(const QString& file)
{
    return FixtureResponse::file(QStringLiteral("checking_engines/") + file);
}

inline std::unique_ptr<EngineItem> makeItem(const QString& engine, const QString& language,
                                            const QString& site = QStringLiteral("example.com"),
                                            const QString& keyword = QStringLiteral("blue widgets"))
{
    auto item = std::make_unique<EngineItem>();
    item->engineName = engine;
    item->language = language;
    item->keywordId = keyword;
    item->proUrl = site;
    return item;
}

// The values of one query item over every request, in order.
inline QStringList itemValues(const QList<FixtureRequest>& requests, const QString& key)
{
    QStringList values;
    for (const FixtureRequest& request : requests)
        values.append(request.queryItem(key));
    return values;
}

// The columns every positions table ends with: the pages or answers served
// in order (a status number such as "503" stands for a failed request), the
// item's site, and the rank, address and request count the check must end
// with.
inline void addPositionColumns(const char* servedColumn)
{
    QTest::addColumn<QStringList>(servedColumn);
    QTest::addColumn<QString>("site");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("requests");
}

struct ExpectedPosition
{
    QString site;
    int rank = 0;
    QString url;
    int requests = 0;
};

// The current row's columns after the served list (see addPositionColumns).
inline ExpectedPosition fetchExpectedPosition()
{
    QFETCH(QString, site);
    QFETCH(int, rank);
    QFETCH(QString, url);
    QFETCH(int, requests);
    return {site, rank, url, requests};
}

// A saved page, or the bare status of a failed request for an entry such as "503".
inline FixtureResponse servedResponse(const QString& entry)
{
    bool isStatus = false;
    const int status = entry.toInt(&isStatus);
    return isStatus ? FixtureResponse::answer(status) : page(entry);
}

// Serves the entries in order: the index-th answers at host and path when
// the query item key holds valueOf(index).
template <typename ValueOf>
void serveInOrder(FixtureHttpServer& server, const QString& host, const QString& path, const QString& key,
                  const QStringList& entries, ValueOf valueOf)
{
    for (int index = 0; index < entries.size(); ++index) {
        server.addRoute(FixtureRoute::at(host, path).withQueryItem(key, QString::number(valueOf(index))),
                        servedResponse(entries.at(index)));
    }
}

enum class CheckTime { StampedNow, NotChecked };

// What a positions row expects of the checked item and the server.
inline void verifyPosition(const EngineItem& item, const ExpectedPosition& expected, const FixtureHttpServer& server,
                           CheckTime time)
{
    QCOMPARE(item.nupRank, expected.rank);
    QCOMPARE(item.nupUrl, expected.url);
    if (time == CheckTime::StampedNow)
        QVERIFY(isRecent(item.nupTime));
    QCOMPARE(server.requestCount(), expected.requests);
}

// Collects what the checks write to the debug output while it lives.
class DebugCapture
{
public:
    DebugCapture()
    {
        QMutexLocker lock(&mutex());
        lines().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("quorvane.checking.debug=true"));
        m_previous = qInstallMessageHandler(&DebugCapture::record);
    }
    ~DebugCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QStringLiteral("quorvane.checking.debug=false"));
    }
    static QStringList captured()
    {
        QMutexLocker lock(&mutex());
        return lines();
    }

private:
    static QMutex& mutex()
    {
        static QMutex lock;
        return lock;
    }
    static QStringList& lines()
    {
        static QStringList all;
        return all;
    }
    static void record(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        QMutexLocker lock(&mutex());
        lines().append(message);
    }
    QtMessageHandler m_previous = nullptr;
};

// The servers and data of a test class: "the internet" is the application
// proxy, so every request of a check without a proxy of its own lands there.
class EngineBench
{
public:
    bool start()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("quorvane.checking.debug=false"));
        // The 120 s deadline becomes 1.2 s, Google's 3 to 8 s wait 30 to 80 ms.
        CheckTiming::setScale(0.01);
        CheckTiming::setRandomSource([](int) { return 0; });
        // The loopback fixture speaks no TLS.
        EngineServiceHosts::setInterfaceScheme(QStringLiteral("http"));
        if (!home.isValid() || !internet.start() || !userProxy.start())
            return false;
        QNetworkProxy::setApplicationProxy(internet.proxy());
        return true;
    }

    // Before every test function: the program's options with depth 30 and
    // every search interface off, servers without routes or requests.
    void reset()
    {
        ProgramOptions& o = options();
        o.setResultDepth(30);
        o.setIsProxyMode(false);
        o.setApplyDelayIndex(0);
        o.setCheckKeywordDelay(3);
        o.isEnableCompetitorMode = false;
        o.setIsUseGoogleApi(false);
        o.setGoogleApi(QString());
        o.setIsUseYahooApi(false);
        o.setYahooApi(QString());
        o.setIsUseBingApi(false);
        o.setBingApi(QString());
        for (FixtureHttpServer* server : {&internet, &userProxy}) {
            server->clearRoutes();
            server->clearRequests();
            server->clearProxyAuthentication();
            server->setDefaultResponse(FixtureResponse::answer(404));
        }
        data = std::make_shared<CheckDataSnapshot>();
    }

    void stop()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy());
        CheckTiming::setScale(1.0);
        CheckTiming::resetRandomSource();
        EngineServiceHosts::setInterfaceScheme(QStringLiteral("https"));
        ProgramOptions::destroyInstance();
    }

    // Runs the item's engine check as the worker would, through the
    // service's check of that engine; proxies, when given, are the list.
    void check(EngineItem& item, const QList<ProxyItem*>& proxies = {})
    {
        KeywordCheckService service;
        service.setProxyItems(proxies);
        service.setDataSource(data);
        int returned = -2;
        if (item.engineName == QLatin1String("Google"))
            returned = service.checkGoogleRank(item);
        else if (item.engineName == QLatin1String("Yahoo"))
            returned = service.checkYahooRank(item);
        else if (item.engineName == QLatin1String("Bing"))
            returned = service.checkBingRank(item);
        else if (item.engineName == QLatin1String("AOL"))
            returned = service.checkAolRank(item);
        QCOMPARE(returned, 0);
        QVERIFY(item.pageSource.isNull());
    }

    TemporaryHome home;
    FixtureHttpServer internet;
    FixtureHttpServer userProxy;
    std::shared_ptr<CheckDataSnapshot> data;
};

} // namespace engines
