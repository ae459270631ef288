#include "dialogs/liveresults/OwnSiteMatcher.h"

#include <QRegularExpression>
#include <QUrl>

OwnSiteMatcher::OwnSiteMatcher(const QString& profileAddress) : m_host(withoutSchemeAndWww(profileAddress.toLower()))
{
    if (!m_host.isEmpty() && !m_host.endsWith(QLatin1Char('/')) && QUrl(m_host).path().isEmpty())
        m_host.append(QLatin1Char('/'));
}

bool OwnSiteMatcher::isOwnAddress(const QString& address) const
{
    // Without a host every address would "contain" it.
    if (m_host.isEmpty() || !address.contains(m_host, Qt::CaseInsensitive))
        return false;
    const QString plain = withoutSchemeAndWww(address).toLower();
    if (plain.isEmpty() || plain.at(0) != m_host.at(0))
        return false;
    const qsizetype found = plain.indexOf(m_host);
    if (found < 0)
        return true;
    const qsizetype after = found + m_host.size();
    return after >= plain.size() || plain.at(after) != QLatin1Char('.');
}

QString OwnSiteMatcher::withoutSchemeAndWww(const QString& text)
{
    // Every occurrence goes, not only a leading one, and "." stands for any
    // character: "wwwx" is removed as well as "www.".
    static const QRegularExpression prefixes(QStringLiteral("(?:http://|https://|www.|http://www.|https://www.)?"),
                                             QRegularExpression::CaseInsensitiveOption);
    return QString(text).remove(prefixes);
}
