/*
 * Splits a Set-Cookie value once, at construction, into its body, expires, domain and path; the
 * added ";" closes the last part, so "a=1; path=/" gives path "/".
 */
#include "net/Cookie.h"

#include "net/TextHelpers.h"

Cookie::Cookie(const QString& value, const QString& originHost) : m_full(value), m_originHost(originHost)
{
    const QString work = value + QLatin1Char(';');
    const QString semicolon = QStringLiteral(";");
    m_body = getToken(work, semicolon, 0);
    m_expires = copyBetween(work, QStringLiteral("expires="), semicolon);
    m_domain = copyBetween(work, QStringLiteral("domain="), semicolon);
    m_path = copyBetween(work, QStringLiteral("path="), semicolon);
}
