#pragma once

#include "core/checking/Regex.h"

#include <QDeadlineTimer>
#include <QNetworkRequest>
#include <QStringList>

class CheckRun;
class EngineCheck;
class EngineItem;
class ProxyItem;
class QNetworkAccessManager;
class QNetworkReply;
struct PageRequest;

// The body shared by every engine check: fetch the engine's page plan page by
// page through one network manager, with one deadline for the whole check,
// accumulate the pages in the item's page buffer, read the positions of the
// site (and, in competitor mode, of the competitors) and write the outcome
// into the item: a position, 0 when the site is not listed, -1 when the check
// failed. Runs wholly on the calling (worker) thread.
class EngineRequestFrame
{
public:
    explicit EngineRequestFrame(CheckRun& run);

    void check(const EngineCheck& engine, EngineItem& item);

    // The failure values: -1, no address, now.
    static void writeFailure(EngineItem& item);
    static QString now();

private:
    enum class Fetch {
        Page,      // status 200, body complete
        Failed,    // any other status, no answer, a second redirect, the deadline
        Cancelled, // the run was cancelled
    };

    Fetch fetch(QNetworkAccessManager& manager, const EngineCheck& engine, const PageRequest& page, QByteArray& body);
    Fetch waitForReply(QNetworkReply* reply);
    void applyHeaders(const PageRequest& page);
    // Returns true when the check ends after this page.
    bool readPage(const EngineCheck& engine, EngineItem& item, bool lastPage);
    void searchCompetitors(EngineItem& item);
    void writeCompetitors(EngineItem& item) const;
    void fail(EngineItem& item);

    CheckRun& m_run;
    QDeadlineTimer m_deadline;
    QNetworkRequest m_request;
    Regex m_regex;
    ProxyItem* m_proxy = nullptr;
    bool m_siteRecorded = false;
    QStringList m_competitors;
    QStringList m_foundCompetitors;
    QStringList m_foundEntries;
};
