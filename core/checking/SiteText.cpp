#include "core/checking/SiteText.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// Greedy and unanchored on purpose: an address may carry a second scheme in
// its query, and stored sites are compared in the same stripped form.
const QRegularExpression& prefixPattern()
{
    thread_local const QRegularExpression pattern(QStringLiteral("(?:http://|https://|www.|http://www.|https://www.)?"),
                                                  QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

QString SiteText::removePrefix(const QString& text)
{
    QString stripped = text;
    return stripped.remove(prefixPattern());
}

QString SiteText::bareSite(const QString& site)
{
    return removePrefix(site.toLower());
}

QString SiteText::siteText(const QString& site)
{
    QString text = bareSite(site);
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('/')) && QUrl(text).path().isEmpty())
        text += QLatin1Char('/');
    return text;
}

bool SiteText::accepts(const QString& address, const QString& siteText)
{
    if (siteText.isEmpty() || !address.contains(siteText, Qt::CaseInsensitive))
        return false;
    return bareSite(address).startsWith(siteText);
}
