#pragma once

#include <QString>
#include <QUrl>

// The address of the engine's result page on which a stored rank is listed,
// for the user to look at in the browser. Pure: it depends only on its
// arguments and the catalog's lookups. Result pages hold ten results, and each
// engine names a page by a value of its own, derived from the rank here.
class ResultPageAddress
{
public:
    // engine is compared exactly with "Google", "Caffeine", "Yahoo", "Bing",
    // "Ask" and "AOL"; any other name gives an empty address. area and
    // language are the variant's parts ("United Kingdom", "English"); rank is
    // a position greater than 0.
    static QUrl forEngine(const QString& engine, const QString& keyword, const QString& area, const QString& language,
                          int rank);

    // Google's sandbox index ("Caffeine") for an area, on Google's domain
    // ending of that area.
    static QString googleSandboxHost(const QString& area);

    // Google's "start" (0 for ranks 1-10, 10 for 11-20, ... 90 for 91-100).
    static int startValue(int rank);
    // Yahoo's "b" and Bing's "first" (1, 11, ... 91).
    static int firstResultValue(int rank);
    // Ask's and AOL's "page" (1 to 10).
    static int pageNumber(int rank);
    // The sandbox's "start"; the same page as Google's.
    static int sandboxStartValue(int rank);
};

// The name the main window calls it by.
inline QUrl resultPageForEngine(const QString& engine, const QString& keyword, const QString& area,
                                const QString& language, int rank)
{
    return ResultPageAddress::forEngine(engine, keyword, area, language, rank);
}
