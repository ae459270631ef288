#include "platform/DesktopOpener.h"

#include <QDesktopServices>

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

bool DesktopOpener::openFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
