#include "app/InstanceNames.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// Socket file names keep to letters, digits and a few marks.
QString fileSafe(const QString& text)
{
    QString safe;
    for (const QChar c : text)
        safe += (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-')) ? c : QLatin1Char('_');
    return safe;
}

} // namespace

QString InstanceNames::userScopedKey(const QString& key)
{
    return key + QStringLiteral("-uid") + QString::number(::getuid());
}

QString InstanceNames::serverName(const QString& key)
{
    const QString name = fileSafe(userScopedKey(key));
    // The runtime folder is private to the user (0700), so no other user can
    // even reach the socket file there.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(name);
    return name;
}

QString InstanceNames::memoryKey(const QString& key)
{
    // The server path names the runtime folder too, so two sessions with
    // different runtime folders (tests, nested desktops) stay apart.
    return serverName(key);
}
