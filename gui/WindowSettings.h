#pragma once

#include <QSettings>

#include <memory>

// The program's window settings (the main window's place and splitters, the
// folder a report was last written to): the platform settings store of
// organisation and application "Quorvane", whatever names the running
// application object carries.
class WindowSettings
{
public:
    static std::unique_ptr<QSettings> open();
    // Writes what was set and keeps the file private like every other file
    // of the program.
    static void save(QSettings& settings);
};
