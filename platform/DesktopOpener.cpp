#include "platform/DesktopOpener.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace {

// "example.com:8080/page" reads as the scheme "example.com": a name with a
// dot followed by a port is a host, not a scheme.
bool startsWithHostAndPort(const QString& text)
{
    static const QRegularExpression hostAndPort(QStringLiteral("^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+:[0-9]+([/?#]|$)"));
    return hostAndPort.match(text).hasMatch();
}

} // namespace

bool DesktopOpener::isWebAddress(const QUrl& address)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool DesktopOpener::openWebAddress(const QUrl& address)
{
    if (!isWebAddress(address))
        return false;
    return QDesktopServices::openUrl(address);
}

bool DesktopOpener::openWebAddress(const QString& address)
{
    return openWebAddress(QUrl(address.trimmed(), QUrl::TolerantMode));
}

QUrl DesktopOpener::webAddressOfFound(const QString& address)
{
    const QString text = address.trimmed();
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.scheme().isEmpty() && !startsWithHostAndPort(text))
        return url;
    // No scheme of its own: a web address, as the engine listed it.
    const QString scheme = text.startsWith(QLatin1String("//")) ? QStringLiteral("http:") : QStringLiteral("http://");
    return QUrl(scheme + text, QUrl::TolerantMode);
}

bool DesktopOpener::openFoundAddress(const QString& address)
{
    return openWebAddress(webAddressOfFound(address));
}

bool DesktopOpener::openFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
