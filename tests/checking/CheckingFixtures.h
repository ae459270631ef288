#pragma once

// Shared set-up of the checking tests: options in a temporary home, items,
// Ask routes on the loopback fixture server and a prompter that answers
// from a queue.

#include "core/UserPrompter.h"
#include "core/catalog/EngineHosts.h"
#include "core/checking/CheckTiming.h"
#include "core/model/EngineItem.h"
#include "core/options/ProgramOptions.h"
#include "tests/support/FixtureHttpServer.h"

#include <QList>
#include <QNetworkProxy>
#include <QString>
#include <QStringList>

#include <memory>

namespace checking {

inline ProgramOptions& options()
{
    return *ProgramOptions::instance();
}

// The options every test starts from: depth 30, no proxy or competitor
// mode, the Google-only delay, no advanced delay.
inline void resetOptions()
{
    ProgramOptions& o = options();
    o.setResultDepth(30);
    o.setIsProxyMode(false);
    o.setApplyDelayIndex(0);
    o.setCheckKeywordDelay(3);
    o.isEnableCompetitorMode = false;
    o.isUseAdvancedDelay = false;
    o.numberOfKeywordsInCycle = 50;
    o.minutesOfPerCycle = 5;
}

inline std::unique_ptr<EngineItem> askItem(const QString& keyword, const QString& site = QStringLiteral("example.com"),
                                           const QString& language = QStringLiteral("USA_English"))
{
    auto item = std::make_unique<EngineItem>();
    item->engineName = QStringLiteral("Ask");
    item->language = language;
    item->keywordId = keyword;
    item->proUrl = site;
    return item;
}

inline QString askHost(const QString& area = QStringLiteral("USA"))
{
    return domainForAsk(area);
}

// Page p of the Ask result pages answers with file (under tests/data).
inline void serveAskPage(FixtureHttpServer& server, int page, const QString& file,
                         const QString& area = QStringLiteral("USA"))
{
    server.addRoute(FixtureRoute::at(askHost(area), QStringLiteral("/web"))
                        .withQueryItem(QStringLiteral("page"), QString::number(page)),
                    FixtureResponse::file(QStringLiteral("checking/") + file));
}

inline QStringList pagesAsked(const FixtureHttpServer& server)
{
    QStringList pages;
    for (const FixtureRequest& request : server.requests())
        pages.append(request.queryItem(QStringLiteral("page")));
    return pages;
}

// Answers questions from a queue (true = yes) and records them.
class QueuedPrompter final : public UserPrompter
{
public:
    QueuedPrompter() { UserPrompter::setInstance(this); }
    ~QueuedPrompter() override { UserPrompter::setInstance(nullptr); }
    void critical(const QString& title, const QString& text) override { asked.append({title, text}); }
    void information(const QString& title, const QString& text) override { asked.append({title, text}); }
    bool question(const QString& title, const QString& text, bool defaultYes) override
    {
        asked.append({title, text});
        defaults.append(defaultYes);
        return answers.isEmpty() ? defaultYes : answers.takeFirst();
    }
    QList<QPair<QString, QString>> asked;
    QList<bool> defaults;
    QList<bool> answers;
};

} // namespace checking
