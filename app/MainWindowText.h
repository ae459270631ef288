#pragma once

#include <QCoreApplication>

// The texts the main window shows through helpers of its own (its commands,
// its rank cells) are the window's texts: they are translated in its
// context, "MainWindow", where language files have them, whichever class
// now shows them. Extract them with the source root on lupdate's include
// path (-I), so that it sees this context.
class MainWindowText
{
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
};
