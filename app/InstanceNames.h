#pragma once

#include <QString>

// Names of the single-instance shared-memory segment and message socket.
// Both are system-wide on Linux, so they carry the user: another user's
// launch neither sees this user's instance nor can take its names. The
// socket lives in the user's private runtime folder when there is one.
class InstanceNames
{
public:
    // The key with the user appended.
    static QString userScopedKey(const QString& key);
    // Full path (or plain name) under which the message server listens.
    static QString serverName(const QString& key);
    // Key of the shared-memory segment that marks a running instance.
    static QString memoryKey(const QString& key);
};
