#pragma once

#include <QString>
#include <QUrl>

// The hosts of the engine services that are not a country's result-page host
// (those come from the catalog), and the scheme of the search interfaces.
// One place, so that the checks and whatever else builds engine addresses
// agree, and tests read the expected host from here instead of repeating it.
class EngineServiceHosts
{
public:
    // Google's result-page host of an area: "www.google." and the catalog's
    // domain ending of that area ("com" for an area it does not know).
    static QString googleWebHost(const QString& area);
    // Google's Hong Kong site, where Google sends some result pages.
    static QString googleHongKongHost();
    static QString googleInterfaceHost();
    static QString yahooInterfaceHost();
    // Bing's one result-page host, the same for every market.
    static QString bingMainHost();
    static QString bingInterfaceHost();

    // The search interfaces carry the user's own key in their query, so they
    // are asked over https. Tests switch to "http" to reach the loopback
    // fixture proxy, which speaks no TLS; set it before a run, not during one.
    static QString interfaceScheme();
    static void setInterfaceScheme(const QString& scheme);
    // url with the interface scheme.
    static QUrl onInterfaceScheme(QUrl url);
};
