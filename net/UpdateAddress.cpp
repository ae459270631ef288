/*
 * Builds and checks the address of the update file. updateFileUrl takes the first non-empty text
 * among the in-program override, the QUORVANE_UPDATE_URL environment variable and the build host
 * joined with this platform's file path. The chosen text then goes through checkedAddress. The
 * override is one namespace-level string behind a mutex, so setOverride and override may run in
 * different threads.
 */
#include "net/UpdateAddress.h"

#include "config/BuildConfig.h"
#include "config/ProgramVersion.h"

#include <QMutex>

namespace {

QMutex overrideMutex;
QString addressOverride;

} // namespace

QString UpdateAddress::updateFilePath()
{
    // CURRENT_OS is compared as text; every platform other than MACOSX gets the Linux file.
    if (QLatin1String(CURRENT_OS) == QLatin1String("MACOSX"))
        return QStringLiteral("/updates/Quorvane-mac.update");
    return QStringLiteral("/updates/Quorvane-linux.update");
}

QUrl UpdateAddress::updateFileUrl()
{
    const QString overridden = override();
    // A non-empty override that fails checkedAddress gives an empty address; it does not fall back
    // to the environment or the build host.
    if (!overridden.isEmpty())
        return checkedAddress(overridden);
    const QString fromEnvironment = qEnvironmentVariable("QUORVANE_UPDATE_URL").trimmed();
    if (!fromEnvironment.isEmpty())
        return checkedAddress(fromEnvironment);
    return checkedAddress(addressFromHost(QStringLiteral(QUORVANE_UPDATE_HOST)));
}

void UpdateAddress::setOverride(const QString& address)
{
    QMutexLocker lock(&overrideMutex);
    addressOverride = address.trimmed();
}

QString UpdateAddress::override()
{
    QMutexLocker lock(&overrideMutex);
    return addressOverride;
}

QString UpdateAddress::addressFromHost(const QString& host)
{
    QString base = host.trimmed();
    if (base.isEmpty())
        return QString();
    // Trailing slashes go first, so "host/" joined with "/updates/…" gives no double slash.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // The file decides what the program offers to install, so a bare host
    // goes over https rather than plain http.
    if (!base.contains(QLatin1String("://")))
        base.prepend(QLatin1String("https://"));
    return base + updateFilePath();
}

QUrl UpdateAddress::checkedAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    return url;
}
