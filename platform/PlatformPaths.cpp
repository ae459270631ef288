/*
 * Gives each of the program's folders for the running platform and creates it on demand with
 * owner-only rights. The data folder, the private temp folder and, outside macOS, the options
 * folder pass through ensured(), which calls makePrivateFolder() before returning the path.
 * languagesFolder() looks first at an override that setLanguagesFolderOverride() can change under
 * a mutex, then at an environment variable, then at folders near the executable. restrictToOwner()
 * and createPrivateFile() give files the same owner-only rights.
 */
#include "platform/PlatformPaths.h"

#include "config/BuildConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

namespace {

constexpr auto kAppFolderName = "Quorvane";

// Guards languagesOverride, which setLanguagesFolderOverride() writes and languagesFolder() reads,
// possibly from different threads.
QMutex overrideMutex;
QString languagesOverride;

QString homeFolder()
{
    return QDir::homePath();
}

// Mode 0700 for folders and 0600 for files.
const QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
const QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

// The path comes back whether or not makePrivateFolder() managed to create the folder.
QString PlatformPaths::ensured(const QString& folder)
{
    makePrivateFolder(folder);
    return folder;
}

QString PlatformPaths::dataFolder()
{
#ifdef Q_OS_MACOS
    return ensured(homeFolder() + QStringLiteral("/Library/Quorvane"));
#else
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return ensured(base + QLatin1Char('/') + QLatin1String(kAppFolderName));
#endif
}

QString PlatformPaths::optionsFolder()
{
#ifdef Q_OS_MACOS
    // Returned as it is: neither created nor made private.
    return homeFolder() + QStringLiteral("/Library/Preferences");
#else
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return ensured(base + QLatin1Char('/') + QLatin1String(kAppFolderName));
#endif
}

QString PlatformPaths::languagesFolder()
{
    {
        // The inner braces release the lock before the environment and the file system are
        // consulted.
        QMutexLocker lock(&overrideMutex);
        if (!languagesOverride.isEmpty())
            return languagesOverride;
    }
    const QString fromEnvironment = qEnvironmentVariable("QUORVANE_LANGUAGES_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
#ifdef Q_OS_MACOS
    return applicationFolder() + QStringLiteral("/../Resources/languages");
#else
    // The build tree, then the install tree the program runs from (installed
    // under any prefix), then the prefix the build was configured for.
    const QString besideProgram = applicationFolder() + QStringLiteral("/languages");
    if (QFileInfo(besideProgram).isDir())
        return besideProgram;
    // cleanPath folds the relative part into an absolute path: with the executable in /opt/q/bin
    // and a relative value such as "../share", this is /opt/q/share/quorvane/languages.
    const QString installedBeside = QDir::cleanPath(applicationFolder() + QLatin1Char('/') +
                                                    QStringLiteral(QUORVANE_DATADIR_FROM_BINDIR "/quorvane/languages"));
    if (QFileInfo(installedBeside).isDir())
        return installedBeside;
    // The last resort, returned without checking that it exists.
    return QStringLiteral(QUORVANE_INSTALL_DATADIR) + QStringLiteral("/quorvane/languages");
#endif
}

QString PlatformPaths::documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty location from Qt falls back to the home folder.
    return documents.isEmpty() ? homeFolder() : documents;
}

QString PlatformPaths::privateTempFolder()
{
    // Under the user's cache folder rather than the shared /tmp, where another
    // user could have created the name first.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return ensured(base + QLatin1Char('/') + QLatin1String(kAppFolderName) + QStringLiteral("/tmp"));
}

QString PlatformPaths::applicationFolder()
{
    // applicationDirPath() needs an application object; before one exists the working folder is
    // used, which need not be the executable's.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString PlatformPaths::updateToolsFolder()
{
#ifdef Q_OS_MACOS
    return applicationFolder() + QStringLiteral("/../Resources/tools");
#else
    // Empty outside macOS: callers must treat an empty path as "no updater".
    return QString();
#endif
}

void PlatformPaths::setLanguagesFolderOverride(const QString& folder)
{
    QMutexLocker lock(&overrideMutex);
    languagesOverride = folder;
}

bool PlatformPaths::makePrivateFolder(const QString& folder)
{
    // An empty path is refused rather than created relative to the working folder.
    if (folder.isEmpty())
        return false;
    QFileInfo info(folder);
    // An existing path keeps its rights; a file of that name gives false.
    if (info.exists())
        return info.isDir();
    if (!QDir().mkpath(folder))
        return false;
    // mkpath may create several parents, but only this final folder gets mode 0700 here.
    return QFile::setPermissions(folder, kPrivateFolder);
}

bool PlatformPaths::restrictToOwner(const QString& filePath)
{
    // Only the rights of others go: a file its owner made read-only stays
    // read-only.
    const QFileInfo file(filePath);
    if (!file.exists())
        return false;
    const QFileDevice::Permissions current = file.permissions();
    const QFileDevice::Permissions ownerOnly =
        current & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Nothing is written when group and others already have no rights. For example, 0644 becomes
    // 0600, while 0400 stays 0400.
    if (!(current & others))
        return true;
    return QFile::setPermissions(filePath, ownerOnly);
}

bool PlatformPaths::createPrivateFile(const QString& filePath)
{
    // An existing file is left as it is, contents included; true only if it is a regular file.
    if (QFileInfo::exists(filePath))
        return QFileInfo(filePath).isFile();
    QFile file(filePath);
    // NewOnly makes the open fail if the file appeared since the check, so an existing file is
    // never truncated; 0600 is set at creation.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFile))
        return false;
    file.close();
    return true;
}
