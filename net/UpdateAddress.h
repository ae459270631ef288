#pragma once

#include <QString>
#include <QUrl>

// Where the update file lives. The host is fixed when the program is built
// (CMake cache variable QUORVANE_UPDATE_HOST, empty by default because this
// build has no update server); the path names this platform's file. A setting
// can replace the whole address: setOverride() in the program or the tests,
// or the environment variable QUORVANE_UPDATE_URL for whole-program runs.
// The override wins over the environment, which wins over the build host.
class UpdateAddress
{
public:
    // "/updates/Quorvane-linux.update" or "/updates/Quorvane-mac.update".
    static QString updateFilePath();
    // The address to fetch; empty when no update server is configured or the
    // configured text is not an absolute http or https address.
    static QUrl updateFileUrl();
    // An empty text removes the override.
    static void setOverride(const QString& address);
    static QString override();

    // The build host joined with the file path; a host written without a
    // scheme gets https. Empty host, empty result.
    static QString addressFromHost(const QString& host);
    // Absolute http or https address with a host, else an empty QUrl.
    static QUrl checkedAddress(const QString& text);
};
