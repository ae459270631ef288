#pragma once

#include <QString>

// Answers every "where does this file live" question of the program, so that
// the rest of the code never builds a platform folder by hand.
//
// Folders are created on first use, private to the user (0700); files the
// program keeps for the user (data, options) are made 0600 with restrictToOwner.
class PlatformPaths
{
public:
    // Folder of the data file "data.db".
    static QString dataFolder();
    // Folder of the options store "settings.db" and of older option files.
    static QString optionsFolder();
    // Folder of the ".language" description files and their translations.
    static QString languagesFolder();
    // Default folder of automatic report exports.
    static QString documentsFolder();
    // A folder only this user can read, for downloads and scratch files.
    static QString privateTempFolder();
    // Folder of the running executable.
    static QString applicationFolder();
    // Folder of an outside updater; empty where the platform has none.
    static QString updateToolsFolder();

    // Points languagesFolder() somewhere else (tests, portable installs);
    // an empty text restores the default. The environment variable
    // QUORVANE_LANGUAGES_DIR does the same for whole-program runs.
    static void setLanguagesFolderOverride(const QString& folder);

    // Creates the folder with its parents; new folders and the folder itself
    // get mode 0700. Returns false when the folder cannot be made.
    static bool makePrivateFolder(const QString& folder);
    // Takes every right of group and others from an existing file (0644
    // becomes 0600); the owner's own rights stay as they are, so a file
    // the user made read-only is never made writable.
    static bool restrictToOwner(const QString& filePath);
    // Creates an empty file with mode 0600 unless it exists already.
    static bool createPrivateFile(const QString& filePath);

private:
    static QString ensured(const QString& folder);
};
