#pragma once

#include "app/commands/CommandFamily.h"

// The profile file commands: profile data files (".pd") and profile list
// files, between the data file and the disk. An import runs in steps between
// turns of the event loop; while it runs the guard refuses commands that write.
class ProfileFileCommands : public CommandFamily
{
    Q_OBJECT

public:
    using CommandFamily::CommandFamily;

    void exportDataFile();
    void importDataFile();
    void exportListFile();
    void importListFile();

signals:
    // A data file was imported: the profiles are loaded anew, their results
    // are still to be read.
    void resultsLoadRequested();
};
