/*
 * Hands out the fixed engine host names and builds the two that depend on the catalog: Google's
 * result-page host from the area's domain ending, and Bing's from bingDomain(). The interface
 * scheme is the only changeable state, a process-wide string behind one mutex, read by
 * interfaceScheme and onInterfaceScheme and replaced by setInterfaceScheme.
 */
#include "core/checking/EngineServiceHosts.h"

#include "core/catalog/EngineHosts.h"
#include "core/catalog/GoogleCodes.h"

#include <QMutex>

namespace {

const char* const googleWebPrefix = "www.google.";
const char* const googleHongKong = "www.google.com.hk";
const char* const googleInterface = "ajax.googleapis.com";
const char* const yahooInterface = "boss.yahooapis.com";
const char* const bingMainLabel = "www.";
const char* const bingInterface = "api.bing.net";

// Guards scheme, so a reader on a worker thread gets the whole old or the whole new text.
QMutex schemeLock;
QString scheme = QStringLiteral("https");

} // namespace

QString EngineServiceHosts::googleWebHost(const QString& area)
{
    return QLatin1String(googleWebPrefix) + domainForLang(area);
}

QString EngineServiceHosts::googleHongKongHost()
{
    return QLatin1String(googleHongKong);
}

QString EngineServiceHosts::googleInterfaceHost()
{
    return QLatin1String(googleInterface);
}

QString EngineServiceHosts::yahooInterfaceHost()
{
    return QLatin1String(yahooInterface);
}

QString EngineServiceHosts::bingMainHost()
{
    return QLatin1String(bingMainLabel) + bingDomain();
}

QString EngineServiceHosts::bingInterfaceHost()
{
    return QLatin1String(bingInterface);
}

QString EngineServiceHosts::interfaceScheme()
{
    QMutexLocker lock(&schemeLock);
    return scheme;
}

void EngineServiceHosts::setInterfaceScheme(const QString& newScheme)
{
    QMutexLocker lock(&schemeLock);
    scheme = newScheme;
}

QUrl EngineServiceHosts::onInterfaceScheme(QUrl url)
{
    // Only the scheme changes; the host, path and query stay as built.
    url.setScheme(interfaceScheme());
    return url;
}
