#pragma once

#include <QString>

// The forms in which a site address is compared with result addresses:
// "http://", "https://" and "www" + one character removed wherever they
// stand, letter case ignored. One place, because the result patterns and
// the request frame must strip exactly alike.
class SiteText
{
public:
    // Every match of the prefix pattern removed (the text's case is kept).
    static QString removePrefix(const QString& text);
    // Lower-cased, prefix removed: "http://www.Example.com/" gives "example.com/".
    static QString bareSite(const QString& site);
    // The bare site, with "/" appended when QUrl reads it as having no path.
    // A bare host name reads as a path, so "example.com" stays as it is.
    static QString siteText(const QString& site);
    // The request frame's test: the address holds the site text (case
    // ignored) and its stripped form begins with it. An empty site text
    // accepts nothing: such a site could otherwise match every address.
    static bool accepts(const QString& address, const QString& siteText);
};
