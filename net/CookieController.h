#pragma once

#include "net/Cookie.h"

#include <QList>
#include <QString>
#include <QUrl>

// The in-memory cookie store of one HTTP client. Keeps every value in the
// order received (same names are neither merged nor replaced, expiry is not
// applied) and builds the Cookie field for each request.
//
// Cookies go only where they belong: a cookie without a domain attribute is
// sent back only to the host that set it, and a domain attribute matches the
// host itself or its subdomains, never a longer name that merely contains it.
class CookieController
{
public:
    CookieController() = default;
    CookieController(const CookieController& other);
    CookieController& operator=(const CookieController& other);
    ~CookieController();

    // Stores one Set-Cookie value. A value received from `originHost` whose
    // domain attribute does not cover that host is ignored (returns false),
    // so one site cannot plant cookies for another.
    bool addCookie(const QString& value, const QString& originHost = QString());
    // The Cookie field for a request to `url`: "name=value;" per matching
    // cookie, oldest first, no blanks; "" when nothing matches.
    QString getCookies(const QUrl& url) const;
    // Every cookie's full value (or body) joined by `separator`, with the last
    // character removed.
    QString getCookies(bool fullValues, const QString& separator) const;
    void clear();
    // Appends copies of the other jar's cookies behind the ones held here.
    void copyCookies(const CookieController& other);

    int count() const { return int(m_cookies.size()); }

    // True when a cookie domain attribute covers `host`.
    static bool domainMatches(const QString& host, const QString& domain);

private:
    static bool matches(const Cookie& cookie, const QUrl& url);

    QList<Cookie> m_cookies;
};
