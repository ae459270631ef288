/*
 * Holds cookies in a list in arrival order. addCookie drops values whose domain attribute does not
 * cover the sending host. getCookies(url) filters each cookie through matches and domainMatches.
 * Copying and assignment append the other jar's cookies after clearing this one.
 */
#include "net/CookieController.h"

CookieController::CookieController(const CookieController& other)
{
    copyCookies(other);
}

CookieController& CookieController::operator=(const CookieController& other)
{
    if (this != &other) {
        clear();
        copyCookies(other);
    }
    return *this;
}

CookieController::~CookieController()
{
    clear();
}

bool CookieController::addCookie(const QString& value, const QString& originHost)
{
    Cookie cookie(value, originHost);
    // Only values that carry both an origin host and a domain attribute are checked; cookies the
    // program adds itself, or ones with no domain, are always kept.
    if (!originHost.isEmpty() && !cookie.getDomain().isEmpty() && !domainMatches(originHost, cookie.getDomain()))
        return false;
    m_cookies.append(cookie);
    return true;
}

QString CookieController::getCookies(const QUrl& url) const
{
    QString result;
    for (const Cookie& cookie : m_cookies) {
        if (matches(cookie, url))
            result += cookie.getCookieBoddy() + QLatin1Char(';');
    }
    return result;
}

QString CookieController::getCookies(bool fullValues, const QString& separator) const
{
    QString result;
    for (const Cookie& cookie : m_cookies)
        result += (fullValues ? cookie.getCookieInf() : cookie.getCookieBoddy()) + separator;
    if (!result.isEmpty())
        result.chop(1);
    return result;
}

void CookieController::clear()
{
    m_cookies.clear();
}

void CookieController::copyCookies(const CookieController& other)
{
    // Copied first, so that copying a jar into itself doubles it safely.
    const QList<Cookie> copies = other.m_cookies;
    m_cookies.append(copies);
}

bool CookieController::domainMatches(const QString& host, const QString& domain)
{
    QString bare = domain.toLower();
    if (bare.startsWith(QLatin1Char('.')))
        bare.remove(0, 1);
    // A domain of just "." or "" covers no host at all.
    if (bare.isEmpty())
        return false;
    const QString lowerHost = host.toLower();
    return lowerHost == bare || lowerHost.endsWith(QLatin1Char('.') + bare);
}

bool CookieController::matches(const Cookie& cookie, const QUrl& url)
{
    const QString path = cookie.getPath();
    // The path must be "/" or equal the request path exactly: a cookie with path "/a" goes to "/a"
    // but not to "/a/b", and an empty path matches only an empty request path.
    if (path != QLatin1String("/") && path != url.path())
        return false;
    if (!cookie.getDomain().isEmpty())
        return domainMatches(url.host(), cookie.getDomain());
    // No domain attribute: only the host that set it (any host for cookies
    // the program added itself).
    return cookie.getOriginHost().isEmpty() || cookie.getOriginHost().compare(url.host(), Qt::CaseInsensitive) == 0;
}
