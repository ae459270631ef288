#pragma once

#include <QString>

// One Set-Cookie value split into the parts the cookie jar works with.
// Attribute names are matched as written ("path=", not "Path="), and the first
// occurrence counts wherever it stands.
class Cookie
{
public:
    Cookie() = default;
    // `originHost` is the host whose response carried the value; empty for
    // values the program adds itself.
    explicit Cookie(const QString& value, const QString& originHost = QString());

    // The Set-Cookie value exactly as received.
    QString getCookieInf() const { return m_full; }
    // The part before the first ";" (as a rule name=value).
    QString getCookieBoddy() const { return m_body; }
    QString getExpires() const { return m_expires; }
    QString getDomain() const { return m_domain; }
    QString getPath() const { return m_path; }
    QString getOriginHost() const { return m_originHost; }

private:
    QString m_full;
    QString m_body;
    QString m_expires;
    QString m_domain;
    QString m_path;
    QString m_originHost;
};
